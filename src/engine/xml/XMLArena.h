#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace quarn {

// The memory of a tree while the reader builds it: one bump allocation per node and attribute
// list instead of one heap allocation each, released at once when the last node of the tree is
// gone. Once the reader is done the arena is sealed: later allocations (a list growing on an
// edited node) go to the heap and are given back there, so a sealed arena is never written again
// and nodes of one read tree may end up in trees that other threads change.
class XMLArena final : public std::pmr::memory_resource {
public:
    // Sized for a text of that many bytes; more blocks follow when needed.
    explicit XMLArena(std::size_t textSize);
    XMLArena(const XMLArena&) = delete;
    XMLArena& operator=(const XMLArena&) = delete;
    ~XMLArena() override = default;

    void seal() { sealed_ = true; }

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
};

// Allocates shared nodes in an arena and keeps the arena alive as long as one of them lives.
template <typename T>
class XMLArenaAllocator {
public:
    using value_type = T;

    explicit XMLArenaAllocator(std::shared_ptr<XMLArena> arena) : arena_(std::move(arena)) {}
    template <typename U>
    XMLArenaAllocator(const XMLArenaAllocator<U>& other) : arena_(other.arena()) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(arena_->allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t count) {
        arena_->deallocate(p, count * sizeof(T), alignof(T));
    }
    const std::shared_ptr<XMLArena>& arena() const { return arena_; }

    template <typename U>
    bool operator==(const XMLArenaAllocator<U>& other) const {
        return arena_ == other.arena();
    }

private:
    std::shared_ptr<XMLArena> arena_;
};

} // namespace quarn
