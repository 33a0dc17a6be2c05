#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace quarn {

// The memory of a tree while the reader builds it: one bump allocation per node and attribute
// list instead of one heap allocation each, released at once when the last node made in it and
// the builder's hold are gone (a count of its own, so a node costs no extra shared count). Once the
// reader is done the arena is sealed: later allocations (a list growing on an edited node) go to
// the heap and are given back there, so a sealed arena is never written again and nodes of one read
// tree may end up in trees that other threads change.
class XMLArena final : public std::pmr::memory_resource {
public:
    // Sized for a text of that many bytes; more blocks follow when needed.
    explicit XMLArena(std::size_t textSize);
    XMLArena(const XMLArena&) = delete;
    XMLArena& operator=(const XMLArena&) = delete;
    ~XMLArena() override = default;

    void seal() { sealed_ = true; }
    void retain() noexcept { users_.fetch_add(1, std::memory_order_relaxed); }
    // The last release deletes the arena.
    void release() noexcept;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
    bool owns(const void* p) const;

    struct Block {
        std::unique_ptr<std::byte[]> memory;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t nextBlockSize_;
    bool sealed_ = false;
    // Set by the first heap allocation after sealing; until then everything given back is ours.
    std::atomic<bool> heapUsed_{false};
    // The builder's hold and one per node made in the arena.
    std::atomic<std::size_t> users_{1};
};

// A builder's hold on a new arena: seals it and lets go of it when the building is done.
class XMLArenaHold {
public:
    explicit XMLArenaHold(std::size_t textSize)
        : arena_(std::make_unique<XMLArena>(textSize).release()) {}
    XMLArenaHold(const XMLArenaHold&) = delete;
    XMLArenaHold& operator=(const XMLArenaHold&) = delete;
    ~XMLArenaHold() {
        arena_->seal();
        arena_->release();
    }
    XMLArena* get() const { return arena_; }

private:
    XMLArena* arena_;
};

// Allocates shared nodes in an arena; every node holds the arena until it is given back.
template <typename T>
class XMLArenaAllocator {
public:
    using value_type = T;

    explicit XMLArenaAllocator(XMLArena* arena) : arena_(arena) {}
    template <typename U>
    XMLArenaAllocator(const XMLArenaAllocator<U>& other) : arena_(other.arena()) {}

    T* allocate(std::size_t count) {
        void* p = arena_->allocate(count * sizeof(T), alignof(T));
        arena_->retain();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t count) {
        XMLArena* arena = arena_;
        arena->deallocate(p, count * sizeof(T), alignof(T));
        // May delete the arena, and with it the memory this allocator was copied from.
        arena->release();
    }
    XMLArena* arena() const { return arena_; }

    template <typename U>
    bool operator==(const XMLArenaAllocator<U>& other) const {
        return arena_ == other.arena();
    }

private:
    XMLArena* arena_;
};

} // namespace quarn
