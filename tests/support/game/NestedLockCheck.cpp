// In every program that links the game test kit, a creature lock taken while this thread holds
// another creature's fails the running test, on whatever thread it happens.
#include "support/game/NestedLockCheck.h"

#include "creatures/CreatureLock.h"

#include <gtest/gtest.h>

#include <utility>

namespace quarn::test {

namespace {

void failTheTest(const std::string& report) {
    ADD_FAILURE() << report;
}

std::mutex recordedMutex;
std::vector<std::string> recorded;

void record(const std::string& report) {
    std::lock_guard guard(recordedMutex);
    recorded.push_back(report);
}

struct FailOnNestedLocks {
    FailOnNestedLocks() { CreatureLock::setNestingHandler(&failTheTest); }
};

const FailOnNestedLocks installed;

} // namespace

NestedLockRecorder::NestedLockRecorder() {
    take();
    CreatureLock::setNestingHandler(&record);
}

NestedLockRecorder::~NestedLockRecorder() {
    CreatureLock::setNestingHandler(&failTheTest);
    take();
}

std::vector<std::string> NestedLockRecorder::take() {
    std::lock_guard guard(recordedMutex);
    return std::exchange(recorded, {});
}

} // namespace quarn::test
