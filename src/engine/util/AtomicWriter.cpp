#include "util/AtomicWriter.h"

#include "util/Debugger.h"
#include "util/FalseAlarms.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace quarn {

namespace {

namespace fs = std::filesystem;

constexpr const char* SUFFIX = ".tmp";

// The answers of a file system that offers no locks at all, as against a lock someone holds.
// (EOPNOTSUPP is also ENOTSUP here.)
bool locksUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

// Said once per run, for whoever reads the log: the player's saves go on as before.
void noteLocksRefused(int error) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        Debugger::println(std::string("AtomicWriter: the file system refuses file locks (") +
                              std::strerror(error) +
                              "); saves go on without them and leave leftovers of killed "
                              "writers in place",
                          Debugger::DEBUG);
    }
}

// True for a run of one or more decimal digits.
bool isNumber(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Removes one leftover temporary when no writer holds it any more. The lock tells a live writer
// from a dead one whatever became of its process id; the inode check makes sure that what is
// unlinked is the file that was found unlocked.
void removeIfAbandoned(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return;
    }
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

} // namespace

AtomicWriter::AtomicWriter(const std::string& target, std::optional<mode_t> mode)
    : target_(target) {
    if (!mode) {
        struct stat old {};
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            mode = old.st_mode & 07777; // the replacement keeps the old permissions
        }
    }
    open(mode);
}

AtomicWriter::~AtomicWriter() {
    if (fd_ >= 0) {
        ::unlink(temp_.c_str());
        ::close(fd_);
    }
}

std::string AtomicWriter::temporaryFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const fs::path path(target);
    // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
    QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    const std::string name = "." + path.filename().string() + "." + std::to_string(::getpid()) +
                             "." + std::to_string(counter++) + SUFFIX;
    QUARN_GCC_FALSE_ALARM_END
    return (path.parent_path() / name).string();
}

bool AtomicWriter::open(std::optional<mode_t> mode) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp_ = temporaryFor(target_);
        // Created with the final permissions (the umask may take some away, which fchmod gives
        // back): never wider than the finished file, not even for a moment.
        const int fd =
            ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        bool usable = true;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
        } else if (locksUnsupported(errno)) {
            noteLocksRefused(errno);
            locked_ = false;
        } else {
            usable = false;
        }
        usable = usable && (!mode || ::fchmod(fd, *mode) == 0);
        // A sweeper may have found the fresh file before it was locked and removed it: a file
        // that is no longer linked is given up for a new name.
        struct stat info {};
        if (usable && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            fd_ = fd;
            return true;
        }
        // The name is this writer's alone (process id and counter), so removing it can only
        // remove this attempt's file, when a sweeper has not already done so.
        ::unlink(temp_.c_str());
        ::close(fd);
    }
    return false;
}

bool AtomicWriter::write(const void* data, std::size_t size) {
    return fd_ >= 0 && writeAll(fd_, data, size);
}

bool AtomicWriter::commit() {
    if (fd_ < 0) {
        return false;
    }
    // The file stays open, and so locked, until it carries the target's name: a sweeper never
    // sees it unlocked under its temporary name.
    const bool renamed = ::fsync(fd_) == 0 && ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!renamed) {
        ::unlink(temp_.c_str());
    }
    // Once renamed, the target holds the whole flushed content: a failing close cannot take it
    // back, so it makes no failed save.
    if (::close(fd_) != 0 && renamed) {
        Debugger::println("AtomicWriter: closing " + target_ +
                              " after its replacement failed: " + std::strerror(errno),
                          Debugger::DEBUG);
    }
    fd_ = -1;
    if (renamed && locked_) {
        sweep(target_);
    }
    return renamed;
}

bool AtomicWriter::isTemporaryOf(const std::string& name, const std::string& targetName) {
    const std::string head = "." + targetName + ".";
    if (targetName.empty() || name.size() <= head.size() + 4 || !name.starts_with(head) ||
        !name.ends_with(SUFFIX)) {
        return false;
    }
    const std::string middle = name.substr(head.size(), name.size() - head.size() - 4);
    const auto dot = middle.find('.');
    return dot != std::string::npos && isNumber(middle.substr(0, dot)) &&
           isNumber(middle.substr(dot + 1));
}

void AtomicWriter::sweep(const std::string& target) {
    const fs::path path(target);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    const std::string targetName = path.filename().string();
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (isTemporaryOf(name, targetName)) {
            removeIfAbandoned((fs::path(folder) / name).string());
        }
    }
    ::closedir(listing);
}

bool AtomicWriter::writeAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace quarn
