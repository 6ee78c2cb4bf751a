#pragma once

#include <QString>
#include <QVector>

struct ProcessInfo
{
    qint64 pid = 0;
    qint64 parentPid = 0;
    QString exeName; // file name with extension, no folder
    QString exePath; // absolute path of the executable; empty when unreadable
};

// The running processes as the kernel lists them under /proc. Each call of
// processes() reads a fresh snapshot; processes come in ascending pid order.
class ProcessTable
{
public:
    // procRoot is the proc file system to read; another folder with the same
    // layout serves for tests.
    explicit ProcessTable(const QString &procRoot = QStringLiteral("/proc"));

    // Empty when procRoot cannot be read. A process whose executable name cannot
    // be read (it ended meanwhile, or belongs to nobody we can see) is left out,
    // and so is one that has ended but is not yet reaped (state Z or X): it runs
    // no program any more, though the kernel still lists it by name.
    QVector<ProcessInfo> processes() const;

    // Basename of the /proc/PID/exe link target, falling back to /proc/PID/comm.
    static QString exeNameFromLink(const QString &linkTarget);
    // The /proc/PID/exe link target without the kernel's " (deleted)" mark.
    static QString exePathFromLink(const QString &linkTarget);
    // Parent pid from the text of /proc/PID/stat, -1 when it cannot be parsed.
    static qint64 parentPidFromStat(const QByteArray &stat);
    // State letter from the text of /proc/PID/stat ('R', 'S', 'Z', ...), 0 when it
    // cannot be parsed.
    static char stateFromStat(const QByteArray &stat);
    // False for the states of a process that has ended: zombie and dead.
    static bool isRunningState(char state);

private:
    QString m_root;
};
