#pragma once

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quarn {

// A fixed-capacity list that overwrites its oldest entry when full (the combat log keeps its last
// lines in one). Entries are held as given: use a shared_ptr for objects that are shared. The
// getters give a pointer to the entry held, or nullptr for none; it stays valid until the next
// change of the buffer. No lock: the owner uses it from one thread at a time.
template <typename T>
class RingBuffer {
public:
    explicit RingBuffer(int capacity)
        : objects_(static_cast<std::size_t>(capacity < 1 ? 1 : capacity)) {}

    int getSize() const { return size_; }
    int getMaxSize() const { return static_cast<int>(objects_.size()); }

    // Appends the entry as the newest; when full the oldest entry is overwritten.
    void addObject(T entry) {
        if (size_ < getMaxSize()) {
            objects_[static_cast<std::size_t>(size_)] = std::move(entry);
            ++size_;
        } else {
            objects_[static_cast<std::size_t>(offset_)] = std::move(entry);
            offset_ = (offset_ + 1) % getMaxSize();
        }
    }

    // The k-th oldest entry (0 = the oldest).
    const T* getObject(int k) const {
        if (k < 0 || k >= size_) {
            return nullptr;
        }
        return &*objects_[slot(k)];
    }

    // The k-th newest entry (0 = the newest).
    const T* getLastObject(int k) const { return getObject(size_ - 1 - k); }

    // Replaces the newest entry in place; an empty buffer takes the entry as its only one, so a
    // rewritten last line is never lost.
    void setLastObject(T entry) {
        if (size_ == 0) {
            addObject(std::move(entry));
            return;
        }
        objects_[slot(size_ - 1)] = std::move(entry);
    }

    void removeAll() {
        for (auto& object : objects_) {
            object.reset();
        }
        size_ = 0;
        offset_ = 0;
    }

    // "RingBuffer:" and a line feed, then each entry from the oldest, indented by two blanks.
    std::string toString() const {
        std::string text = "RingBuffer:\n";
        for (int k = 0; k < size_; ++k) {
            text += "  " + textOf(*getObject(k)) + "\n";
        }
        return text;
    }

private:
    std::size_t slot(int k) const { return static_cast<std::size_t>((offset_ + k) % size_); }

    template <typename U>
    static std::string textOf(const U& entry) {
        if constexpr (std::is_convertible_v<const U&, std::string>) {
            return std::string(entry);
        } else if constexpr (requires { entry.toString(); }) {
            return entry.toString();
        } else if constexpr (requires {
                                 static_cast<bool>(entry);
                                 *entry;
                             }) {
            return entry ? textOf(*entry) : std::string("null");
        } else {
            std::ostringstream out;
            out << entry;
            return out.str();
        }
    }

    std::vector<std::optional<T>> objects_;
    int size_ = 0;
    int offset_ = 0;
};

} // namespace quarn
