/*
 * Checks a fixed-capacity buffer that drops its oldest entry when a new one arrives and the slots
 * are full. Entries are read by index either from the oldest end or from the newest, and a bad
 * index gives a null pointer. A helper collects the entries from oldest to newest so that whole
 * contents can be compared.
 */
#include "util/RingBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

std::vector<std::string> contents(const RingBuffer<std::string>& buffer) {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(buffer.getSize()));
    for (int k = 0; k < buffer.getSize(); ++k) {
        // k stays below getSize, so getObject does not return null here.
        entries.push_back(*buffer.getObject(k));
    }
    return entries;
}

TEST(RingBufferTest, OverwritesTheOldestWhenFull) {
    RingBuffer<std::string> buffer(3);
    EXPECT_EQ(buffer.getMaxSize(), 3);
    for (const char* entry : {"a", "b", "c", "d"}) {
        buffer.addObject(entry);
    }
    EXPECT_EQ(buffer.getSize(), 3);
    EXPECT_EQ(contents(buffer), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(*buffer.getObject(0), "b");
    EXPECT_EQ(*buffer.getLastObject(0), "d");
    EXPECT_EQ(*buffer.getLastObject(2), "b");

    // Replaces the newest entry in place: d becomes e and b is not pushed out.
    buffer.setLastObject("e");
    EXPECT_EQ(contents(buffer), (std::vector<std::string>{"b", "c", "e"}));
    EXPECT_EQ(buffer.toString(), "RingBuffer:\n  b\n  c\n  e\n");
}

TEST(RingBufferTest, KeepsOrderOverManyWrapsAndRejectsBadIndexes) {
    RingBuffer<std::string> buffer(4);
    // Eleven entries go through four slots, so the last four, 7 to 10, remain. The check at i == 1
    // covers a buffer that is only part full.
    for (int i = 0; i < 11; ++i) {
        buffer.addObject(std::to_string(i));
        if (i == 1) {
            EXPECT_EQ(contents(buffer), (std::vector<std::string>{"0", "1"}));
        }
    }
    EXPECT_EQ(contents(buffer), (std::vector<std::string>{"7", "8", "9", "10"}));
    for (int k : {-1, 4, 100}) {
        EXPECT_EQ(buffer.getObject(k), nullptr) << k;
        EXPECT_EQ(buffer.getLastObject(k), nullptr) << k;
    }
}

TEST(RingBufferTest, RemoveAllEmptiesEverySlot) {
    RingBuffer<std::shared_ptr<int>> buffer(2);
    auto held = std::make_shared<int>(1);
    buffer.addObject(held);
    buffer.addObject(std::make_shared<int>(2));
    // The buffer holds two, so this third entry displaces held, whose count falls from 2 back to
    // 1.
    buffer.addObject(std::make_shared<int>(3));
    EXPECT_EQ(held.use_count(), 1); // overwritten entries are let go
    buffer.removeAll();
    EXPECT_EQ(buffer.getSize(), 0);
    EXPECT_EQ(buffer.getObject(0), nullptr);
    EXPECT_EQ(buffer.getLastObject(0), nullptr);
    EXPECT_EQ(buffer.toString(), "RingBuffer:\n");
    buffer.addObject(held);
    EXPECT_EQ(*buffer.getObject(0), held);
    EXPECT_EQ(buffer.toString(), "RingBuffer:\n  1\n");
}

TEST(RingBufferTest, SetLastObjectOnAnEmptyBufferAddsTheEntry) {
    RingBuffer<std::string> buffer(2);
    buffer.setLastObject("only");
    EXPECT_EQ(contents(buffer), std::vector<std::string>{"only"});
}

TEST(RingBufferTest, CapacityIsAtLeastOne) {
    // A requested capacity of 0 is raised to 1, so y displaces x.
    RingBuffer<std::string> buffer(0);
    EXPECT_EQ(buffer.getMaxSize(), 1);
    buffer.addObject("x");
    buffer.addObject("y");
    EXPECT_EQ(contents(buffer), std::vector<std::string>{"y"});
}

} // namespace
} // namespace quarn
