#include "filereplacer.h"

#include "update_package.h"

#include <common/mwprocess.h>
#include <common/mwstaticclass.h>
#include <platform/processtable.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Where folder lies once the existing part of it is resolved, or empty when
// that leaves the installation or enters one of the updater's own folders.
QString resolvedFolder(const QString &folder, QString *error)
{
    const QString root = FileReplacer::installationRoot();
    QString current = root;
    const QStringList parts = folder == QLatin1String("./")
        ? QStringList()
        : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            fail(error, QStringLiteral("the folder %1 has a \".\" or \"..\" part").arg(folder));
            return {};
        }
        const QString next = current + QLatin1Char('/') + part;
        const QFileInfo info(next);
        if (info.exists() || info.isSymLink()) {
            const QString canonical = info.canonicalFilePath();
            if (canonical.isEmpty() || !info.isDir()) {
                fail(error, QStringLiteral("%1 is not a folder").arg(next));
                return {};
            }
            current = canonical;
        } else {
            current = next; // made later by makePath, below a checked parent
        }
        if (current != root && !current.startsWith(root + QLatin1Char('/'))) {
            fail(error, QStringLiteral("%1 leads outside the installation").arg(next));
            return {};
        }
    }
    const QString inside = current.mid(root.size() + 1);
    if (!inside.isEmpty()
        && update_package::isWorkFolder(inside.section(QLatin1Char('/'), 0, 0))) {
        fail(error, QStringLiteral("%1 lies in the updater's own folders").arg(folder));
        return {};
    }
    return current;
}

} // namespace

QString FileReplacer::installationRoot()
{
    const QString app = CMwStaticClass::appDirPath();
    const QString canonical = QFileInfo(app).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(app) : canonical;
}

bool FileReplacer::targetPath(const QString &folder, const QString &name, QString *target,
                              QString *error)
{
    QString reason;
    if (update_package::checkEntry(name, folder, &reason) != update_package::EntryCheck::Accepted)
        return fail(error, QStringLiteral("%1%2 is no file the updater installs: %3")
                               .arg(folder, name,
                                    reason.isEmpty() ? QStringLiteral("the package list itself") : reason));
    const QString resolved = resolvedFolder(folder, error);
    if (resolved.isEmpty())
        return false;
    if (resolved == installationRoot() && update_package::isWorkFolder(name))
        return fail(error, QStringLiteral("%1 is one of the updater's own folders").arg(name));
    *target = resolved + QLatin1Char('/') + name;
    return true;
}

bool FileReplacer::makePath(const QString &folder, QString *error, QStringList *made)
{
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString relative;
    for (const QString &part : parts) {
        relative += part + QLatin1Char('/');
        const QString resolved = resolvedFolder(relative, error);
        if (resolved.isEmpty())
            return false;
        if (QFileInfo(resolved).isDir())
            continue;
        if (!CMwStaticClass::makeDir(resolved))
            return fail(error, QStringLiteral("Create folder [%1] failed.").arg(resolved));
        if (made)
            made->append(resolved);
    }
    return true;
}

bool FileReplacer::checkWorkFolder(const QString &relative, QString *error)
{
    const QString folder = CMwStaticClass::appDirPath() + relative;
    struct stat st = {};
    // lstat: a link there is refused, wherever it points.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(error, QStringLiteral("%1 is not a folder").arg(folder));
    if (QFileInfo(folder).canonicalFilePath() != installationRoot() + QLatin1Char('/') + relative)
        return fail(error, QStringLiteral("%1 is not below the installation").arg(folder));
    return true;
}

bool FileReplacer::checkUpdateFolder(QString *error)
{
    return checkWorkFolder(QStringLiteral("update"), error);
}

qint64 FileReplacer::availableBytes()
{
    // The folder itself answers: the mount table need not show its file system
    // (inside a chroot it often does not).
    struct statvfs st = {};
    if (::statvfs(QFile::encodeName(CMwStaticClass::appDirPath()).constData(), &st) != 0)
        return -1;
    const quint64 unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    if (unit == 0)
        return -1;
    const quint64 blocks = st.f_bavail;
    if (blocks > quint64(std::numeric_limits<qint64>::max()) / unit)
        return std::numeric_limits<qint64>::max();
    return qint64(blocks * unit);
}

qint64 FileReplacer::downloadBound(qint64 available)
{
    if (available < 0)
        return MaxFileBytes;
    return qBound(qint64(0), available - FreeMarginBytes, MaxFileBytes);
}

qint64 FileReplacer::downloadBound()
{
    return downloadBound(availableBytes());
}

QList<qint64> FileReplacer::processesRunning(const QString &path)
{
    // The folder is resolved, the last component is not: a link there names a
    // file no process runs, so nothing is stopped through it.
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString exact = (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/')
        + info.fileName();
    const qint64 self = QCoreApplication::applicationPid();
    QList<qint64> pids;
    const QVector<ProcessInfo> processes = ProcessTable().processes();
    for (const ProcessInfo &p : processes) {
        // Unreadable executables (other users' programs) are never matched.
        if (p.pid != self && !p.exePath.isEmpty() && p.exePath == exact)
            pids.append(p.pid);
    }
    return pids;
}

bool FileReplacer::stopRunning(const QString &path, int graceMs)
{
    const QList<qint64> pids = processesRunning(path);
    if (pids.isEmpty())
        return true;
    mwProcess process;
    return process.killProcesses(pids, graceMs);
}

bool FileReplacer::install(const QString &copy, const QString &target, QString *error)
{
    QFile::Permissions permissions;
    const QFileInfo old(target);
    if (old.exists()) {
        if (old.isDir())
            return fail(error, QStringLiteral("a folder is in the way of %1").arg(target));
        permissions = old.permissions();
    } else {
        permissions = QFile(copy).permissions();
        if (target.endsWith(QLatin1String(".exe")))
            permissions |= QFile::ExeOwner | QFile::ExeUser;
    }
    if (!QFile::setPermissions(copy, permissions))
        return fail(error, QStringLiteral("cannot set the permissions of %1").arg(copy));
    // rename(2) replaces the target atomically; QFile::rename would refuse an
    // existing one and fall back to copying.
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(error, QStringLiteral("Bridge file [%1] replace Target file [%2] failed: %3")
                               .arg(copy, target, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

bool FileReplacer::replaceSelf(const QString &newCopy, const QString &own, const QString &md5,
                               QString *error)
{
    if (md5.isEmpty() || CMwStaticClass::fileMd5(newCopy) != md5)
        return fail(error, QStringLiteral("%1 does not match its listed digest").arg(newCopy));
    const QString bridge = update_package::bridgeName(own);
    if (QFileInfo::exists(bridge) && !QFile::remove(bridge))
        return fail(error, QStringLiteral("Remove file [%1] failed.").arg(bridge));
    // The running file stays under its name until the rename; the link only
    // marks the old version for the next start to remove.
    if (::link(QFile::encodeName(own).constData(), QFile::encodeName(bridge).constData()) != 0)
        qWarning().noquote() << "cannot keep" << own << "as" << bridge << ":" << std::strerror(errno);
    // The copy's bytes on disk before the rename, the rename in the folder after
    // it: a crash leaves the old updater or the whole new one.
    if (!CMwStaticClass::syncToDisk(newCopy, error) || !install(newCopy, own, error))
        return false;
    QString unflushed;
    if (!CMwStaticClass::syncToDisk(QFileInfo(own).absolutePath(), &unflushed))
        qWarning().noquote() << unflushed;
    return true;
}
