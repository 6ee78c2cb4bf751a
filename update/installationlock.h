#pragma once

#include <QString>

// One updater at a time per installation: an exclusive flock(2) on a file in
// update/. The kernel drops it when the holder's process ends, however it
// ends, so a crash never leaves it taken. The file itself stays: removing it
// would let two processes lock two different files of the same name.
class InstallationLock
{
public:
    enum class State {
        Held,          // this lock holds it
        HeldElsewhere, // another open lock holds it, in this process or another
        Failed,        // the file cannot be opened or locked (see the error)
    };

    explicit InstallationLock(const QString &path);
    // Releases the lock if held.
    ~InstallationLock();
    InstallationLock(const InstallationLock &) = delete;
    InstallationLock &operator=(const InstallationLock &) = delete;

    // Takes the lock without waiting, creating the file when missing; a held
    // lock stays held. error: why it Failed.
    State tryLock(QString *error = nullptr);
    bool isHeld() const { return m_fd >= 0; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
