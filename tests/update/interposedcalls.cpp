/*
 * Replaces the C library's rename, link, unlink and flock for the whole test program with versions
 * that first ask a settable hook whether to fail. Each hook is a function-local static behind its
 * own accessor, so it exists on first use by any caller; the setters overwrite it. A failing hook
 * leaves errno set and the call returning -1 without touching the file system.
 */
#include "interposedcalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

InterposedCalls::Hook &renameHook()
{
    static InterposedCalls::Hook hook;
    return hook;
}

InterposedCalls::Hook &linkHook()
{
    static InterposedCalls::Hook hook;
    return hook;
}

InterposedCalls::Hook &unlinkHook()
{
    static InterposedCalls::Hook hook;
    return hook;
}

InterposedCalls::FlockHook &flockHook()
{
    static InterposedCalls::FlockHook hook;
    return hook;
}

// Returns the hook's errno, or 0 when the hook is empty or lets the call through; errno is written
// only for a nonzero answer.
int failWith(const InterposedCalls::Hook &hook, const char *from, const char *to)
{
    const int cause = hook ? hook(from, to) : 0;
    if (cause != 0)
        errno = cause;
    return cause;
}

} // namespace

void InterposedCalls::setRenameHook(Hook hook)
{
    renameHook() = std::move(hook);
}

void InterposedCalls::setLinkHook(Hook hook)
{
    linkHook() = std::move(hook);
}

void InterposedCalls::setUnlinkHook(Hook hook)
{
    unlinkHook() = std::move(hook);
}

void InterposedCalls::setFlockHook(FlockHook hook)
{
    flockHook() = std::move(hook);
}

// The real calls go through the *at forms, which no one here replaces.
extern "C" int rename(const char *from, const char *to) noexcept
{
    if (failWith(renameHook(), from, to) != 0)
        return -1;
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int link(const char *from, const char *to) noexcept
{
    if (failWith(linkHook(), from, to) != 0)
        return -1;
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int unlink(const char *path) noexcept
{
    if (failWith(unlinkHook(), path, nullptr) != 0)
        return -1;
    return ::unlinkat(AT_FDCWD, path, 0);
}

// flock has no other form: the system call itself.
extern "C" int flock(int fd, int operation) noexcept
{
    // The same rule as failWith, written out because this hook takes a descriptor and an operation
    // instead of paths.
    if (const int cause = flockHook() ? flockHook()(fd, operation) : 0) {
        errno = cause;
        return -1;
    }
    // syscall returns long; the cast keeps flock's int result, -1 with errno set on failure.
    return int(::syscall(SYS_flock, fd, operation));
}
