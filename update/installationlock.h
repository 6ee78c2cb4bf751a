#pragma once

#include <QString>

#include <sys/types.h>

// One updater at a time per installation: an exclusive flock(2) on the update
// folder itself. The folder is opened read-only, so every user who may read it
// takes the lock, whoever made the folder; the kernel drops it when the
// holder's process ends, however it ends. Deleting a file cannot pull it away.
// Only a folder removed and made anew under the same path can: the holder then
// holds the removed one, and isHeld says so.
class InstallationLock
{
public:
    enum class State {
        Held,          // this lock holds it
        HeldElsewhere, // another open lock holds it, in this process or another
        Failed,        // the folder cannot be opened or locked (see the error)
    };

    explicit InstallationLock(const QString &folder);
    // Releases the lock if held.
    ~InstallationLock();
    InstallationLock(const InstallationLock &) = delete;
    InstallationLock &operator=(const InstallationLock &) = delete;

    // Takes the lock without waiting; a held lock stays held. A lock on a
    // folder that the path no longer names is dropped, and the folder there
    // is locked instead. error: why it Failed.
    State tryLock(QString *error = nullptr);
    // Held, on the folder that the path names now.
    bool isHeld() const;
    QString path() const { return m_path; }

private:
    bool namesLocked() const;
    void release();

    QString m_path;
    int m_fd = -1;
    dev_t m_device = 0; // of the folder locked
    ino_t m_inode = 0;
};
