#include "processtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QByteArray readSmallFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096); // stat and comm are one short line
}

} // namespace

ProcessTable::ProcessTable(const QString &procRoot)
    : m_root(procRoot)
{
}

QString ProcessTable::exePathFromLink(const QString &linkTarget)
{
    QString target = linkTarget;
    // The kernel marks an executable whose file was removed or replaced.
    static const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

QString ProcessTable::exeNameFromLink(const QString &linkTarget)
{
    const QString target = exePathFromLink(linkTarget);
    const int slash = target.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? target : target.mid(slash + 1);
}

namespace {

// "pid (comm) state ppid ...": comm may hold blanks and ')' itself, so the
// fields after it start behind the last ')'. Empty when there is no ')'.
QList<QByteArray> fieldsAfterName(const QByteArray &stat)
{
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 1).simplified().split(' ');
}

} // namespace

qint64 ProcessTable::parentPidFromStat(const QByteArray &stat)
{
    const QList<QByteArray> fields = fieldsAfterName(stat);
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const qint64 ppid = fields.at(1).toLongLong(&ok);
    return ok ? ppid : -1;
}

char ProcessTable::stateFromStat(const QByteArray &stat)
{
    const QList<QByteArray> fields = fieldsAfterName(stat);
    if (fields.isEmpty() || fields.first().size() != 1)
        return 0;
    return fields.first().at(0);
}

bool ProcessTable::isRunningState(char state)
{
    return state != 'Z' && state != 'X' && state != 'x';
}

QVector<ProcessInfo> ProcessTable::processes() const
{
    QVector<ProcessInfo> out;
    const QDir root(m_root);
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    out.reserve(entries.size());
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid <= 0)
            continue;
        const QString dir = m_root + QLatin1Char('/') + entry;

        const QByteArray stat = readSmallFile(dir + QStringLiteral("/stat"));
        const qint64 ppid = parentPidFromStat(stat);
        if (ppid < 0)
            continue; // ended between the listing and now
        if (!isRunningState(stateFromStat(stat)))
            continue; // ended, waiting for its parent to reap it

        QString name;
        QString path;
        const QString link = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        if (!link.isEmpty()) {
            name = exeNameFromLink(link);
            path = exePathFromLink(link);
        }
        if (name.isEmpty()) // kernel threads, other users' processes
            name = QString::fromLocal8Bit(readSmallFile(dir + QStringLiteral("/comm"))).trimmed();
        if (name.isEmpty())
            continue;

        out.append({pid, ppid, name, path});
    }
    std::sort(out.begin(), out.end(),
              [](const ProcessInfo &a, const ProcessInfo &b) { return a.pid < b.pid; });
    return out;
}
