/*
 * Starts a detached process with all three standard streams on the null device. It first checks
 * the usual causes of a failed start itself, so the caller gets an errno value: ENOENT for an
 * empty program, the access or stat error, EACCES for a folder, ENOTDIR for a working directory
 * that is not a folder. When QProcess still fails, the value is -1.
 */
#include "processlauncher.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QProcess reports a failed start without the system's reason; the usual
// reasons are checked here beforehand so the caller can log a real error number.
int precheck(const QString &program, const QString &workingDir)
{
    // Only paths are checked here; a bare program name is left to QProcess to find.
    if (program.contains(QLatin1Char('/'))) {
        const QByteArray path = QFile::encodeName(program);
        if (::access(path.constData(), X_OK) != 0)
            return errno;
        struct stat st;
        // access() with X_OK can succeed for a folder, hence the extra stat.
        if (::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return EACCES;
    }
    if (!workingDir.isEmpty()) {
        const QByteArray dir = QFile::encodeName(workingDir);
        struct stat st;
        if (::stat(dir.constData(), &st) != 0)
            return errno;
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
    }
    return 0;
}

} // namespace

bool ProcessLauncher::startDetached(const QString &program, const QStringList &arguments,
                                    const QString &workingDir, qint64 *pid, int *errorCode)
{
    if (errorCode)
        *errorCode = 0;
    if (program.isEmpty()) {
        if (errorCode)
            *errorCode = ENOENT;
        return false;
    }
    if (const int err = precheck(program, workingDir)) {
        if (errorCode)
            *errorCode = err;
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached(pid)) {
        if (errorCode)
            *errorCode = -1;
        return false;
    }
    return true;
}
