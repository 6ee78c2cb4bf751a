#pragma once

#include <QObject>
#include <QStringList>

// Process helpers shared by both programs. Callers make a short-lived instance
// for one call; it holds no state.
class mwProcess : public QObject
{
    Q_OBJECT
public:
    explicit mwProcess(QObject *parent = nullptr);
    ~mwProcess() override;

    // Appends "pid,parentPid,exeName" per running process; returns how many.
    int listProcesses(QStringList &list);
    // True when a process other than this one runs an executable named exactly
    // exeName (case-sensitive); pid and parentPid then hold its ids.
    bool isProcessRunning(int &pid, int &parentPid, const QString &exeName);
    // The path ends in ".exe" (case-sensitive).
    bool isExecutable(const QString &path);
    // Checks folder + exeName and starts commandPath with the arguments, detached.
    // Failures are only logged; always returns 0.
    int SystemExec(const QString &commandPath, const QString &exeName,
                   const QString &arguments, const QString &folder);
};
