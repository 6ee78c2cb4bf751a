/*
 * File helpers for both programs and the updater: an overridable application folder, existence
 * checks, line counting, disk sync, Latin-1 warnings, append writes, MD5, and a tree removal.
 * removeTree opens the base, then descends one folder descriptor at a time with openat and never
 * follows a link below the base. It hands the last name to removeEntry, which empties folders
 * through emptyFolder, the two recursing into each other. Each outcome is Removed, Absent, Refused
 * or Failed, with the reason written to why when given.
 */
#include "mwstaticclass.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString &appDirOverride()
{
    // Function-local static holding the override; empty means none, which is why setAppDirPath
    // with an empty path restores the default.
    static QString path;
    return path;
}

// A folder below a trusted one: never a link, never waited on (a FIFO).
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

struct Descriptor
{
    // Owns fd and closes it on destruction when it is non-negative; copying is deleted so it is
    // closed once.
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

// openat refuses a link with O_NOFOLLOW, and anything but a folder with O_DIRECTORY.
bool isNoFolder(int cause)
{
    // With FolderFlags, openat gives ELOOP for a link and ENOTDIR for a non-folder; any other
    // errno is a real failure.
    return cause == ELOOP || cause == ENOTDIR;
}

bool failed(QString *why, const QString &text)
{
    // Always returns false, so callers can return its result directly; why may be null.
    if (why)
        *why = text;
    return false;
}

bool failedWith(QString *why, const QString &path, int cause)
{
    return failed(why, QStringLiteral("cannot remove %1: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(cause))));
}

// What stands at name in the folder open at parent, a link not followed.
QString whatIs(int parent, const QByteArray &name, const QString &path)
{
    // When fstatat itself fails, the message also says "not a folder".
    struct stat st = {};
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return QStringLiteral("%1 is a link").arg(path);
    return QStringLiteral("%1 is not a folder").arg(path);
}

using Removal = CMwStaticClass::Removal;
using InPlace = CMwStaticClass::InPlace;

// Declared ahead because emptyFolder and removeEntry call each other.
Removal removeEntry(int parent, const QByteArray &name, const QString &path, InPlace inPlace,
                    QString *why);

// Removes everything in the folder open at fd.
bool emptyFolder(int fd, const QString &path, QString *why)
{
    // A descriptor of its own: readdir moves its offset.
    const int listing = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If fdopendir fails, listing is not owned by a DIR yet and is closed by hand. errno is saved
    // first, so close cannot change the reported cause.
    DIR *dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        const int cause = errno;
        if (listing >= 0)
            ::close(listing);
        return failedWith(why, path, cause);
    }
    // Names first: entries removed while reading may be skipped.
    QList<QByteArray> names;
    // readdir returns null both at the end and on error; resetting errno before each call tells
    // the two apart.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
        errno = 0;
    }
    const int cause = errno;
    ::closedir(dir);
    if (cause != 0)
        return failedWith(why, path, cause);
    for (const QByteArray &name : qAsConst(names)) {
        // Used only for messages, e.g. "a/b" plus "c" gives "a/b/c".
        const QString inner = path + QLatin1Char('/') + QFile::decodeName(name);
        // Inside a folder being emptied, links and files always go as themselves; Absent, meaning
        // gone meanwhile, is not an error.
        const Removal removal = removeEntry(fd, name, inner, InPlace::Remove, why);
        if (removal != Removal::Removed && removal != Removal::Absent)
            return false;
    }
    return true;
}

Removal refusedAt(int parent, const QByteArray &name, const QString &path, QString *why)
{
    failed(why, whatIs(parent, name, path));
    return Removal::Refused;
}

Removal cannotRemove(const QString &path, int cause, QString *why)
{
    // ENOENT means already gone: the result is Absent and why is left unchanged.
    if (cause == ENOENT)
        return Removal::Absent;
    failedWith(why, path, cause);
    return Removal::Failed;
}

// Removes the entry name of the folder open at parent: a folder with all it
// holds, through its own descriptor; anything else as itself, or refused. A
// name swapped for another kind meanwhile is taken as what it is now.
Removal removeEntry(int parent, const QByteArray &name, const QString &path, InPlace inPlace,
                    QString *why)
{
    struct stat st = {};
    // Links are not followed, so a link to a folder is S_ISLNK rather than S_ISDIR and is never
    // entered.
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return cannotRemove(path, errno, why);
    if (S_ISDIR(st.st_mode)) {
        // If name was swapped for a link or a non-folder since fstatat, this open fails with ELOOP
        // or ENOTDIR, and the entry falls through to be handled as a non-folder.
        const Descriptor folder(::openat(parent, name.constData(), FolderFlags));
        if (folder.fd >= 0) {
            if (!emptyFolder(folder.fd, path, why))
                return Removal::Failed;
            // ENOTDIR here means the name stopped being a folder after it was emptied, so it also
            // falls through.
            if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0)
                return Removal::Removed;
            if (errno != ENOTDIR)
                return cannotRemove(path, errno, why);
        } else if (!isNoFolder(errno)) {
            return cannotRemove(path, errno, why);
        }
    }
    // Only removeTree's own target can be refused, since emptyFolder always passes
    // InPlace::Remove.
    if (inPlace == InPlace::Refuse)
        return refusedAt(parent, name, path, why);
    if (::unlinkat(parent, name.constData(), 0) == 0)
        return Removal::Removed;
    return cannotRemove(path, errno, why);
}

} // namespace

QString CMwStaticClass::appDirPath()
{
    // The override wins, with a slash added only when missing: "/tmp/app" gives "/tmp/app/", and
    // "/tmp/app/" stays as it is.
    const QString &own = appDirOverride();
    if (!own.isEmpty())
        return own.endsWith(QLatin1Char('/')) ? own : own + QLatin1Char('/');
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void CMwStaticClass::setAppDirPath(const QString &path)
{
    appDirOverride() = path;
}

bool CMwStaticClass::fileExists(const QString &path)
{
    return QFile::exists(path);
}

bool CMwStaticClass::dirExists(const QString &path)
{
    return QDir(path).exists();
}

bool CMwStaticClass::makeDir(const QString &path)
{
    return QDir().mkdir(path);
}

int CMwStaticClass::countLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&file);
    int lines = 0;
    while (!in.atEnd()) {
        in.readLine();
        ++lines;
    }
    return lines;
}

bool CMwStaticClass::syncToDisk(const QString &path, QString *error)
{
    // A folder opens read-only as well; fsync then writes out its entries.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // errno is read right after fsync, before close can change it; it is used only when the sync
    // failed.
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int cause = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced && error)
        *error = QStringLiteral("cannot flush %1 to disk: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(cause)));
    return synced;
}

void CMwStaticClass::SWarning(const QString &message, const char *file, int line)
{
    // Through Latin-1 and back: what it cannot hold becomes "?", the rest stays.
    const QString text = QString::fromLatin1(message.toLatin1());
    // A null file pointer becomes an empty location.
    const QString where = QString::fromLatin1(QString::fromUtf8(file ? file : "").toLatin1());
    qWarning("File:(%s) Line:(%d): %s", qUtf8Printable(where), line, qUtf8Printable(text));
}

bool CMwStaticClass::createFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool CMwStaticClass::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Append mode, so repeated calls accumulate; on a short write the bytes already written stay
    // in the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    // Buffered bytes can still fail on the way to the disk.
    return file.flush();
}

QString CMwStaticClass::fileMd5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SWarning(QStringLiteral("Md5 file [%1] open error.").arg(path), __FILE__, __LINE__);
        return QString();
    }
    // Reading stops at the size seen at open, so bytes appended meanwhile are not hashed; a failed
    // read ends early and hashes what was read.
    const qint64 size = file.size();
    QCryptographicHash hash(QCryptographicHash::Md5);
    char block[4096];
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(block, qMin<qint64>(sizeof block, size - done));
        if (n <= 0)
            break;
        hash.addData(block, int(n));
        done += n;
    }
    return QString::fromLatin1(hash.result().toHex());
}

CMwStaticClass::Removal CMwStaticClass::removeTree(const QString &base, const QString &relative,
                                                   InPlace inPlace, QString *why)
{
    // SkipEmptyParts collapses slashes, e.g. "a//b/" gives a and b. Rejecting "." and ".." keeps
    // the target below base.
    const QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty() || names.contains(QStringLiteral(".")) || names.contains(QStringLiteral(".."))) {
        failed(why, QStringLiteral("%1 names no entry below %2").arg(relative, base));
        return Removal::Failed;
    }
    QString path = QDir::cleanPath(base);
    // The one path that is followed.
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return cannotRemove(path, errno, why);
    // Every name but the last is descended into: "a/b/c" opens a, then b, and c is removed from b.
    for (int i = 0; i + 1 < names.size(); ++i) {
        const QByteArray name = QFile::encodeName(names.at(i));
        const int next = ::openat(fd, name.constData(), FolderFlags);
        // errno is saved and the refusal text built while fd is still open, before close can
        // overwrite either.
        const int cause = errno;
        const QString refused = next < 0 && isNoFolder(cause)
            ? whatIs(fd, name, path + QLatin1Char('/') + names.at(i))
            : QString();
        ::close(fd);
        path += QLatin1Char('/') + names.at(i);
        if (next < 0) {
            if (refused.isEmpty())
                return cannotRemove(path, cause, why);
            failed(why, refused + QStringLiteral(", nothing below it is removed"));
            return Removal::Refused;
        }
        fd = next;
    }
    // Closes the last folder once removeEntry returns.
    const Descriptor parent(fd);
    path += QLatin1Char('/') + names.last();
    return removeEntry(parent.fd, QFile::encodeName(names.last()), path, inPlace, why);
}
