#include "mwprocess.h"

#include <platform/processlauncher.h>
#include <platform/processtable.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>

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
