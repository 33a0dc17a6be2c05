#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace quarn {

// Writes a file's new content beside it and renames it over the old one only once everything
// is written and flushed, so the target always holds either the old or the new content.
// Destroyed uncommitted, it removes its temporary file; an attempt that fails leaves none.
//
// The temporary is named "." + the target's name + "." + process id + "." + counter + ".tmp"
// and stays locked (flock) by its writer until it is renamed. A writer that was killed leaves
// its temporary unlocked; the next successful save of the same target removes every such
// leftover, while temporaries of other files and of writers still at work stay untouched.
// Where the file system refuses locks altogether (some network and FUSE file systems), the
// writer goes on without one and its save sweeps nothing: a live writer cannot be told from a
// dead one there.
//
// The temporary is created with the permissions the file is to have, so it is never readable
// by more than the finished file: the `mode` asked for, else those of the file it replaces,
// else the usual ones of a new file.
class AtomicWriter {
public:
    explicit AtomicWriter(const std::string& target, std::optional<mode_t> mode = std::nullopt);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // False while the file system refuses locks: the writer works without one.
    bool isLocked() const { return locked_; }
    bool write(const void* data, std::size_t size);
    // Flushes, renames the temporary over the target and sweeps the leftovers of earlier
    // writers of the target. True when the target now holds the new content, whatever happens
    // after the rename; false when the target was left as it was.
    bool commit();

    // True when `name` is the name of a temporary file of a writer of `targetName` (both plain
    // file names, no folders).
    static bool isTemporaryOf(const std::string& name, const std::string& targetName);
    // A name for a temporary of the target (full path) that no writer of this process has used.
    static std::string temporaryFor(const std::string& target);
    // Removes the leftovers of killed writers of the target (full path); also for whoever puts a
    // file in the target's place by other means than a writer.
    static void sweep(const std::string& target);
    // Writes all `size` bytes to `fd`, going on after an interrupted or partial write.
    static bool writeAll(int fd, const void* data, std::size_t size);

private:
    bool open(std::optional<mode_t> mode);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool locked_ = false;
};

} // namespace quarn
