#pragma once

#include <cstddef>
#include <string>

namespace quarn {

// Writes a file's new content beside it and renames it over the old one only once everything
// is written and flushed, so the target always holds either the old or the new content.
// Destroyed uncommitted, it removes its temporary file.
//
// The temporary is named "." + the target's name + "." + process id + "." + counter + ".tmp"
// and stays locked (flock) by its writer until it is renamed. A writer that was killed leaves
// its temporary unlocked; the next successful save of the same target removes every such
// leftover, while temporaries of other files and of writers still at work stay untouched.
class AtomicWriter {
public:
    explicit AtomicWriter(const std::string& target);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool write(const void* data, std::size_t size);
    // Flushes, renames the temporary over the target and sweeps the leftovers of earlier
    // writers of the target; false when the target was not replaced.
    bool commit();

    // True when `name` is the name of a temporary file of a writer of `targetName` (both plain
    // file names, no folders).
    static bool isTemporaryOf(const std::string& name, const std::string& targetName);
    // Writes all `size` bytes to `fd`, going on after an interrupted or partial write.
    static bool writeAll(int fd, const void* data, std::size_t size);

private:
    bool open();
    void sweep() const;

    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

} // namespace quarn
