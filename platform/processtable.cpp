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

QString ProcessTable::exeNameFromLink(const QString &linkTarget)
{
    QString target = linkTarget;
    // The kernel marks an executable whose file was removed or replaced.
    static const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    const int slash = target.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? target : target.mid(slash + 1);
}

qint64 ProcessTable::parentPidFromStat(const QByteArray &stat)
{
    // "pid (comm) state ppid ...": comm may hold blanks and ')' itself, so the
    // fields after it start behind the last ')'.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const qint64 ppid = fields.at(1).toLongLong(&ok);
    return ok ? ppid : -1;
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

        const qint64 ppid = parentPidFromStat(readSmallFile(dir + QStringLiteral("/stat")));
        if (ppid < 0)
            continue; // ended between the listing and now

        QString name;
        const QString link = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        if (!link.isEmpty())
            name = exeNameFromLink(link);
        if (name.isEmpty()) // kernel threads, zombies, other users' processes
            name = QString::fromLocal8Bit(readSmallFile(dir + QStringLiteral("/comm"))).trimmed();
        if (name.isEmpty())
            continue;

        out.append({pid, ppid, name});
    }
    std::sort(out.begin(), out.end(),
              [](const ProcessInfo &a, const ProcessInfo &b) { return a.pid < b.pid; });
    return out;
}
