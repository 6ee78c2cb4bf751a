/*
 * Holds an exclusive, non-blocking flock on a folder through a descriptor opened by WorkEntry, and
 * keeps that folder's device and inode. The lock counts as held only while the path still names
 * that same folder, checked with lstat so links are not followed. A folder that was removed and
 * made anew is therefore noticed, and tryLock drops the old lock and locks the new one. release
 * closes the descriptor; the destructor calls it.
 */
#include "installationlock.h"

#include "workentry.h"

#include <QFile>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstallationLock::InstallationLock(const QString &folder)
    : m_path(folder)
{
}

InstallationLock::~InstallationLock()
{
    release();
}

void InstallationLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // drops the flock with the last descriptor of the open folder
    m_fd = -1;
}

bool InstallationLock::namesLocked() const
{
    // A link or another folder now standing at the path does not match the stored device and
    // inode.
    struct stat st = {};
    return ::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_dev == m_device && st.st_ino == m_inode;
}

bool InstallationLock::isHeld() const
{
    return m_fd >= 0 && namesLocked();
}

InstallationLock::State InstallationLock::tryLock(QString *error)
{
    if (m_fd >= 0) {
        if (namesLocked())
            return State::Held;
        qWarning().noquote() << m_path << "was made anew since this updater locked it: it locks the new one";
        release();
    }
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return State::Failed;
    };
    // The folder may be removed and made anew between the open and the flock:
    // then the new one is opened and locked again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat st = {};
        QString reason;
        const int fd = WorkEntry::open(m_path, WorkEntry::Kind::Folder, &st, &reason);
        if (fd < 0)
            return failed(reason);
        int locked;
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            // errno is saved before close, which may overwrite it.
            const int cause = errno;
            ::close(fd);
            if (cause == EWOULDBLOCK)
                return State::HeldElsewhere;
            return failed(QString::fromLocal8Bit(std::strerror(cause)));
        }
        m_fd = fd;
        m_device = st.st_dev;
        m_inode = st.st_ino;
        // The path must still name the folder this descriptor locked. If it does not, this attempt
        // locked a folder that has left the path; it is released and retried, and after three
        // attempts tryLock gives up.
        if (namesLocked())
            return State::Held;
        release();
    }
    return failed(QStringLiteral("it was replaced while it was being locked"));
}
