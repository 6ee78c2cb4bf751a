#include "mwprocess.h"

#include <platform/processlauncher.h>
#include <platform/processtable.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <climits>

#include <signal.h>

namespace {

// Gone, or a zombie waiting for its parent: either way it runs no more.
bool hasEnded(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
    return !ProcessTable::isRunningState(ProcessTable::stateFromStat(stat.read(4096)));
}

bool allEnded(const QList<qint64> &pids)
{
    for (qint64 pid : pids) {
        if (!hasEnded(pid))
            return false;
    }
    return true;
}

} // namespace

mwProcess::mwProcess(QObject *parent)
    : QObject(parent)
{
}

mwProcess::~mwProcess() = default;

int mwProcess::listProcesses(QStringList &list)
{
    const QVector<ProcessInfo> processes = ProcessTable().processes();
    for (const ProcessInfo &p : processes)
        list.append(QStringLiteral("%1,%2,%3").arg(p.pid).arg(p.parentPid).arg(p.exeName));
    return processes.size();
}

bool mwProcess::isProcessRunning(int &pid, int &parentPid, const QString &exeName)
{
    // Read the table itself rather than the text lines: a name may hold a comma.
    const qint64 self = QCoreApplication::applicationPid();
    const QVector<ProcessInfo> processes = ProcessTable().processes();
    for (const ProcessInfo &p : processes) {
        if (p.pid == self)
            continue;
        // Exactly the name: a running "date.exe" is not "Update.exe".
        if (p.exeName == exeName) {
            pid = int(p.pid);
            parentPid = int(p.parentPid);
            return true;
        }
    }
    return false;
}

bool mwProcess::isExecutable(const QString &path)
{
    return path.right(4) == QLatin1String(".exe");
}

int mwProcess::SystemExec(const QString &commandPath, const QString &exeName,
                          const QString &arguments, const QString &folder)
{
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    qDebug().noquote() << QStringLiteral("Into SystemExec[%1,%2,%3].").arg(commandPath, exeName, dir);

    QString exe = exeName;
    if (exe.right(4).toLower() != QLatin1String(".exe"))
        exe += QLatin1String(".exe");
    const QString checked = dir + exe;
    if (!QFile::exists(checked)) {
        qWarning().noquote() << QStringLiteral("File[%1] is not exists!").arg(checked);
        return 0;
    }
    if (!isExecutable(checked)) {
        qWarning().noquote() << QStringLiteral("File[%1] Permission denied!").arg(checked);
        return 0;
    }

    // The argument string is split as a command line would be, without a shell,
    // so its text never changes which program runs. A relative command path is
    // taken from the current folder, like the checks above, never from PATH.
    const QString program = QDir::current().absoluteFilePath(commandPath);
    const QStringList args = QProcess::splitCommand(arguments);
    int error = 0;
    if (!ProcessLauncher::startDetached(program, args, QDir::currentPath(), nullptr, &error))
        qWarning().noquote() << QStringLiteral("CreateProcess returned %1!").arg(error);
    return 0;
}

bool mwProcess::killProcess(qint64 pid, int graceMs)
{
    return killProcesses({pid}, graceMs);
}

bool mwProcess::killProcesses(const QList<qint64> &pids, int graceMs)
{
    const qint64 self = QCoreApplication::applicationPid();
    QList<qint64> asked;
    bool refused = false;
    for (qint64 pid : pids) {
        // kill() takes 0 and negative ids as process groups: never pass those on.
        if (pid <= 0 || pid == self || pid > qint64(INT_MAX)) {
            refused = true;
            continue;
        }
        if (::kill(pid_t(pid), SIGTERM) != 0) {
            if (errno != ESRCH) // a process that is already gone needs nothing
                refused = true;
            continue;
        }
        asked.append(pid);
    }

    QDeadlineTimer deadline(qMax(0, graceMs));
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (allEnded(asked) || deadline.hasExpired())
                loop.quit();
        });
        if (!allEnded(asked) && !deadline.hasExpired()) {
            poll.start();
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    } else {
        while (!allEnded(asked) && !deadline.hasExpired())
            QThread::msleep(20);
    }
    return !refused && allEnded(asked);
}
