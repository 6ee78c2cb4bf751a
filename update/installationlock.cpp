#include "installationlock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int cause)
{
    return QString::fromLocal8Bit(std::strerror(cause));
}

} // namespace

InstallationLock::InstallationLock(const QString &path)
    : m_path(path)
{
}

InstallationLock::~InstallationLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // drops the flock with the last descriptor of the open file
}

InstallationLock::State InstallationLock::tryLock(QString *error)
{
    if (m_fd >= 0)
        return State::Held;
    auto failed = [&](int cause) {
        if (error)
            *error = errorText(cause);
        return State::Failed;
    };
    // Never through a link, and never blocked by a FIFO put in its place.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return failed(errno);
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        const int cause = errno;
        ::close(fd);
        return failed(cause);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("it is not a file");
        return State::Failed;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK)
            return State::HeldElsewhere;
        return failed(cause);
    }
    m_fd = fd;
    return State::Held;
}
