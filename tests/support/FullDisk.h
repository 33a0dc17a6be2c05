#pragma once

// While it lives, every write of a byte to a regular file fails for the whole process, as on a
// full disk (the file size limit is 0, and its signal is ignored so that the write reports the
// failure instead of ending the program); names can still be made, linked and renamed.

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace quarn::test {

class FullDisk {
public:
    FullDisk() {
        if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) {
            throw std::runtime_error("FullDisk: no file size limit to read");
        }
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = before_;
        full.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0) {
            throw std::runtime_error("FullDisk: the file size limit cannot be set");
        }
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

} // namespace quarn::test
