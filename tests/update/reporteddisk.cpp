#include "reporteddisk.h"

#include <atomic>
#include <dlfcn.h>
#include <sys/statvfs.h>

namespace {

std::atomic<bool> reporting{false};
std::atomic<qint64> reportedTotal{0};
std::atomic<qint64> reportedAvailable{0};

} // namespace

ReportedDisk::ReportedDisk(qint64 total, qint64 available)
{
    reportedTotal = total;
    reportedAvailable = available;
    reporting = true;
}

ReportedDisk::~ReportedDisk()
{
    reporting = false;
}

// Defined in the test program, this comes before the C library's (and the
// sanitizer's) for every caller in the process.
extern "C" int statvfs64(const char *__restrict file, struct statvfs64 *__restrict buf) __THROW
{
    using Real = int (*)(const char *, struct statvfs64 *);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "statvfs64"));
    const int result = real ? real(file, buf) : -1;
    if (result == 0 && reporting) {
        buf->f_frsize = 1; // blocks of one byte
        buf->f_blocks = fsblkcnt64_t(reportedTotal.load());
        buf->f_bfree = buf->f_bavail = fsblkcnt64_t(reportedAvailable.load());
    }
    return result;
}
