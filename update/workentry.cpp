/*
 * Opens and reads the updater's own entries without following a final link and without blocking on
 * a FIFO. open does the flagged open, the fstat and the type test, and hands out a descriptor only
 * when all three succeed. read builds on open and refuses a file that exceeds the limit, either by
 * its fstat size or by what reading actually returns. Each failure path closes what it opened and
 * reports either a strerror text or a short reason through the optional error string.
 */
#include "workentry.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns false so callers can write "return fail(...)". A null error only skips the message.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString errorText(int cause)
{
    return QString::fromLocal8Bit(std::strerror(cause));
}

} // namespace

int WorkEntry::open(const QString &path, Kind kind, struct stat *st, QString *error)
{
    // O_NOFOLLOW refuses a link as the last part; O_NONBLOCK lets a FIFO open
    // at once instead of waiting for a writer, to be refused below.
    int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    if (kind == Kind::Folder)
        flags |= O_DIRECTORY;
    // encodeName gives the path in the local 8-bit encoding that the system calls expect.
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        fail(error, errorText(errno));
        return -1;
    }
    // Once open has succeeded, every later failure must close fd, so that a descriptor leaves this
    // function only on success.
    if (::fstat(fd, st) != 0) {
        fail(error, errorText(errno));
        ::close(fd);
        return -1;
    }
    // The type is checked on the opened descriptor, not on the path, so the entry tested is the
    // entry that will be read.
    const bool expected = kind == Kind::Folder ? S_ISDIR(st->st_mode) : S_ISREG(st->st_mode);
    if (!expected) {
        fail(error, kind == Kind::Folder ? QStringLiteral("it is not a folder")
                                         : QStringLiteral("it is not a file"));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WorkEntry::read(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    struct stat st = {};
    const int fd = open(path, Kind::File, &st, error);
    if (fd < 0)
        return false;
    auto tooLarge = [&] {
        ::close(fd);
        return fail(error, QStringLiteral("it is larger than %1 bytes").arg(maxBytes));
    };
    if (st.st_size > maxBytes)
        return tooLarge();
    // The size is only what it was at fstat: the file may still grow.
    QByteArray read;
    char block[65536];
    // The loop reads at most one byte past the limit, which is enough to tell "too large". With
    // maxBytes 100, want is min(65536, 101) = 101; if 101 bytes arrive, the loop ends and tooLarge
    // refuses the file.
    while (read.size() <= maxBytes) {
        const qint64 want = qMin<qint64>(sizeof block, maxBytes + 1 - read.size());
        const ssize_t n = ::read(fd, block, size_t(want));
        // A read interrupted by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // errno is saved first because close may overwrite it.
            const int cause = errno;
            ::close(fd);
            return fail(error, errorText(cause));
        }
        if (n == 0)
            break;
        // n is at most sizeof block, so the int conversion cannot overflow.
        read.append(block, int(n));
    }
    if (read.size() > maxBytes)
        return tooLarge();
    ::close(fd);
    *bytes = read;
    return true;
}
