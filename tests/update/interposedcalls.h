#pragma once

#include <functional>

// rename(2), link(2), unlink(2) and flock(2) of the whole test program pass
// through here, so that a test can make one fail as a file system would: the
// tests run as root too, for whom a read-only folder fails nothing. The
// sanitizers intercept none of them, so this definition is the one every
// caller of the program reaches.
namespace InterposedCalls {

// Called before the real call with its paths (to is null for unlink): an
// errno to fail it with, or 0 to let it through. An empty hook lets every call
// through.
using Hook = std::function<int(const char *from, const char *to)>;

void setRenameHook(Hook hook);
void setLinkHook(Hook hook);
void setUnlinkHook(Hook hook);

// Called before the real flock(2) with its descriptor and operation; an errno
// or 0, as above.
using FlockHook = std::function<int(int fd, int operation)>;
void setFlockHook(FlockHook hook);

} // namespace InterposedCalls
