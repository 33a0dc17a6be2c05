/*
 * Replaces flock and close for the test program and passes calls on to the next definition, looked
 * up once through dlsym with RTLD_NEXT. flock records the file's mode and the descriptor before it
 * decides whether to refuse; close compares its argument with that descriptor, so a requested
 * failure waits for the descriptor flock saw last.
 */
#include "FileSystemShim.h"

#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace quarn::test {
namespace {

std::atomic<int> refusal{0};
std::atomic<int> lastLocked{-1};
std::atomic<bool> closeFails{false};
std::mutex recordLock;
std::vector<mode_t> recorded;

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void refuseLocks(int error) {
    refusal = error;
}

std::vector<mode_t> modesAtLock() {
    std::lock_guard lock(recordLock);
    std::vector<mode_t> modes;
    modes.swap(recorded);
    return modes;
}

void failNextCloseOfLocked() {
    closeFails = true;
}

} // namespace quarn::test

extern "C" int flock(int fd, int operation) noexcept {
    using namespace quarn::test;
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        std::lock_guard lock(recordLock);
        recorded.push_back(info.st_mode & 07777);
    }
    lastLocked = fd;
    if (const int error = refusal.load()) {
        errno = error;
        return -1;
    }
    static const auto next = real<int (*)(int, int)>("flock");
    return next(fd, operation);
}

extern "C" int close(int fd) {
    using namespace quarn::test;
    static const auto next = real<int (*)(int)>("close");
    if (fd >= 0 && fd == lastLocked.load() && closeFails.exchange(false)) {
        lastLocked = -1;
        next(fd);
        // Set after the real close, which may change errno itself. The descriptor is released all
        // the same, although the caller sees a failure.
        errno = EIO;
        return -1;
    }
    if (fd == lastLocked.load()) {
        lastLocked = -1;
    }
    return next(fd);
}
