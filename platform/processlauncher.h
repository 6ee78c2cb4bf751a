#pragma once

#include <QString>
#include <QStringList>

// Starts programs that outlive the caller: no pipes, no waiting, and the started
// process is not the caller's child (nothing to reap).
class ProcessLauncher
{
public:
    // Starts program with the arguments in workingDir (the caller's current folder
    // when empty); no shell is involved. On failure returns false and sets
    // *errorCode to an errno value describing why (-1 when the cause is unknown).
    static bool startDetached(const QString &program, const QStringList &arguments,
                              const QString &workingDir, qint64 *pid = nullptr,
                              int *errorCode = nullptr);
};
