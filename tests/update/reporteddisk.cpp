#include "reporteddisk.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <dlfcn.h>
#include <sys/statvfs.h>

namespace {

std::atomic<bool> reporting{false};
std::atomic<qint64> reportedTotal{0};
std::atomic<qint64> reportedAvailable{0};
QMutex askedLock;
QStringList askedPaths; // under askedLock

template<typename Buffer>
void report(const char *file, Buffer *buf)
{
    buf->f_bsize = buf->f_frsize = 1; // blocks of one byte
    buf->f_blocks = reportedTotal.load();
    buf->f_bfree = buf->f_bavail = reportedAvailable.load();
    const QMutexLocker locker(&askedLock);
    askedPaths << QFile::decodeName(file);
}

template<typename Buffer>
int answer(const char *name, const char *file, Buffer *buf)
{
    using Real = int (*)(const char *, Buffer *);
    const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, name));
    const int result = real ? real(file, buf) : -1;
    if (result == 0 && reporting)
        report(file, buf);
    return result;
}

} // namespace

ReportedDisk::ReportedDisk(qint64 total, qint64 available)
{
    {
        const QMutexLocker locker(&askedLock);
        askedPaths.clear();
    }
    reportedTotal = total;
    reportedAvailable = available;
    reporting = true;
}

ReportedDisk::~ReportedDisk()
{
    reporting = false;
}

QStringList ReportedDisk::asked() const
{
    const QMutexLocker locker(&askedLock);
    return askedPaths;
}

bool ReportedDisk::answeredFor(const QString &folder) const
{
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    const QStringList paths = asked();
    for (const QString &path : paths) {
        if (!wanted.isEmpty() && QFileInfo(path).canonicalFilePath() == wanted)
            return true;
    }
    return false;
}

// Defined in the test program, these come before the C library's (and the
// sanitizer's) for every caller in the process: statvfs64 is what Qt's own
// file-system queries call, statvfs what a program built without large-file
// names calls.
extern "C" int statvfs64(const char *__restrict file, struct statvfs64 *__restrict buf) __THROW
{
    return answer("statvfs64", file, buf);
}

#ifndef __USE_FILE_OFFSET64
extern "C" int statvfs(const char *__restrict file, struct statvfs *__restrict buf) __THROW
{
    return answer("statvfs", file, buf);
}
#endif
