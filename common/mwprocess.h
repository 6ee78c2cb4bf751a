#pragma once

#include <QList>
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

    // Asks the process to end (SIGTERM, never SIGKILL) and waits up to graceMs for
    // it to go; a zombie counts as ended. Meanwhile events are processed except
    // user input, so the window repaints but takes no click or close. True when
    // it ended, false when it still runs (or the id is not a process we may
    // signal: pids <= 0 and our own are refused).
    static constexpr int DefaultGraceMs = 30000;
    bool killProcess(qint64 pid, int graceMs = DefaultGraceMs);
    // The same for several processes: all are signalled first, then one wait.
    // True when every one of them ended.
    bool killProcesses(const QList<qint64> &pids, int graceMs = DefaultGraceMs);
};
