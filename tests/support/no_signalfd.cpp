// Preloaded (LD_PRELOAD) into the real program by a test: a system that makes no signalfd, as
// a sandbox that refuses the call does.
#include <cerrno>
#include <sys/signalfd.h>

extern "C" int signalfd(int, const sigset_t*, int) noexcept {
    errno = ENOSYS;
    return -1;
}
