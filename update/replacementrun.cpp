#include "replacementrun.h"

#include "filereplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

ReplacementRun::ReplacementRun(const QString &keepFolder)
    : m_keepFolder(keepFolder)
{
    removeKeepFolder();
}

ReplacementRun::~ReplacementRun()
{
    removeKeepFolder();
}

void ReplacementRun::removeKeepFolder()
{
    struct stat st = {};
    if (::lstat(native(m_keepFolder).constData(), &st) != 0)
        return;
    // Never followed: a link there goes, not what it points to.
    if (!S_ISDIR(st.st_mode)) {
        QFile::remove(m_keepFolder);
        return;
    }
    if (!QDir(m_keepFolder).removeRecursively())
        qWarning().noquote() << "cannot remove" << m_keepFolder;
}

bool ReplacementRun::add(const QString &copy, const QString &folder, const QString &name,
                         QString *error)
{
    QString target;
    if (!FileReplacer::targetPath(folder, name, &target, error))
        return false;
    for (const Step &step : qAsConst(m_steps)) {
        if (step.target == target)
            return fail(error, QStringLiteral("%1 is listed twice").arg(target));
    }
    struct stat st = {};
    if (::lstat(native(copy).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("the copy %1 is not a file").arg(copy));
    if (folder != QLatin1String("./") && !FileReplacer::makePath(folder, error, &m_madeFolders))
        return false;
    if (QFileInfo(target).isDir())
        return fail(error, QStringLiteral("a folder is in the way of %1").arg(target));

    Step step{name, copy, target, QString()};
    struct stat old = {};
    if (::lstat(native(target).constData(), &old) == 0) {
        if (!QFileInfo(m_keepFolder).isDir() && !QDir().mkpath(m_keepFolder))
            return fail(error, QStringLiteral("cannot make %1").arg(m_keepFolder));
        step.kept = m_keepFolder + QLatin1Char('/') + QString::number(m_steps.size());
        // link(2) takes a link at target as it is, without following it.
        if (::link(native(target).constData(), native(step.kept).constData()) != 0)
            return fail(error, QStringLiteral("cannot keep %1 as %2: %3")
                                   .arg(target, step.kept, lastError()));
    }

    const int fd = ::open(native(copy).constData(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!flushed)
        return fail(error, QStringLiteral("cannot flush %1 to disk: %2").arg(copy, lastError()));
    m_steps.append(step);
    return true;
}

QStringList ReplacementRun::targets() const
{
    QStringList targets;
    for (const Step &step : m_steps)
        targets << step.target;
    return targets;
}

bool ReplacementRun::commit(QString *failedName, QString *error, bool *restored)
{
    *restored = true;
    for (int i = 0; i < m_steps.size(); ++i) {
        if (FileReplacer::install(m_steps.at(i).copy, m_steps.at(i).target, error))
            continue;
        *failedName = m_steps.at(i).name;
        *restored = putBack(i);
        return false;
    }
    m_steps.clear();
    m_madeFolders.clear();
    return true;
}

void ReplacementRun::discard()
{
    if (!removeMadeFolders())
        qWarning().noquote() << "a folder made for the update could not be removed";
    m_steps.clear();
}

bool ReplacementRun::putBack(int count)
{
    bool all = true;
    for (int i = count - 1; i >= 0; --i) {
        const Step &step = m_steps.at(i);
        const QByteArray target = native(step.target);
        const bool ok = step.kept.isEmpty() ? ::unlink(target.constData()) == 0
                                            : ::rename(native(step.kept).constData(), target.constData()) == 0;
        if (!ok) {
            qWarning().noquote() << "cannot put back" << step.target << ":" << lastError();
            all = false;
        }
    }
    m_steps.clear();
    return removeMadeFolders() && all;
}

bool ReplacementRun::removeMadeFolders()
{
    bool all = true;
    for (int i = m_madeFolders.size() - 1; i >= 0; --i) {
        if (::rmdir(native(m_madeFolders.at(i)).constData()) != 0) {
            qWarning().noquote() << "cannot remove" << m_madeFolders.at(i) << ":" << lastError();
            all = false;
        }
    }
    m_madeFolders.clear();
    return all;
}
