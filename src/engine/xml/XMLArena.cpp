#include "xml/XMLArena.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>

namespace quarn {

namespace {

constexpr std::size_t MIN_BLOCK = 1024;
// Blocks stay below the size the C library maps from the system one by one, so the memory of
// one tree is reused for the next without fresh page faults.
constexpr std::size_t MAX_BLOCK = std::size_t{64} * 1024;

void* heapAllocate(std::size_t bytes, std::size_t alignment) {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        return ::operator new(bytes, std::align_val_t(alignment));
    }
    return ::operator new(bytes);
}

void heapDeallocate(void* p, std::size_t alignment) {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        ::operator delete(p, std::align_val_t(alignment));
    } else {
        ::operator delete(p);
    }
}

} // namespace

XMLArena::XMLArena(std::size_t textSize)
    : nextBlockSize_(std::clamp(textSize * 2, MIN_BLOCK, MAX_BLOCK)) {}

void XMLArena::release() noexcept {
    if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The arena owns itself from its hold's start on; the last user ends it.
        std::unique_ptr<XMLArena> last(this);
    }
}

void* XMLArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (sealed_) {
        heapUsed_.store(true, std::memory_order_relaxed);
        return heapAllocate(bytes, alignment);
    }
    // Alignments are powers of two.
    auto padding = [alignment](const std::byte* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        return static_cast<std::size_t>((~address + 1) & (alignment - 1));
    };
    if (next_ == nullptr || padding(next_) + bytes > static_cast<std::size_t>(end_ - next_)) {
        const std::size_t size = std::max(nextBlockSize_, bytes + alignment);
        Block block{std::make_unique_for_overwrite<std::byte[]>(size), size};
        next_ = block.memory.get();
        end_ = next_ + size;
        // Kept in address order for owns().
        const std::less<const std::byte*> before;
        auto at = std::upper_bound(
            blocks_.begin(), blocks_.end(), next_,
            [&](const std::byte* p, const Block& b) { return before(p, b.memory.get()); });
        blocks_.insert(at, std::move(block));
        nextBlockSize_ = std::min(size * 2, MAX_BLOCK);
    }
    std::byte* p = next_ + padding(next_);
    next_ = p + bytes;
    return p;
}

void XMLArena::do_deallocate(void* p, std::size_t /*bytes*/, std::size_t alignment) {
    // Arena memory goes back all at once with the arena.
    if (heapUsed_.load(std::memory_order_relaxed) && !owns(p)) {
        heapDeallocate(p, alignment);
    }
}

bool XMLArena::owns(const void* p) const {
    const auto* byte = static_cast<const std::byte*>(p);
    const std::less<const std::byte*> before;
    // The last block that starts at or before p.
    auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), byte,
        [&](const std::byte* q, const Block& b) { return before(q, b.memory.get()); });
    if (after == blocks_.begin()) {
        return false;
    }
    const Block& block = *std::prev(after);
    return before(byte, block.memory.get() + block.size);
}

} // namespace quarn
