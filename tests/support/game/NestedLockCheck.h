#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace quarn::test {

// While it lives, the creature locks taken while another creature's is held are recorded here
// instead of failing the running test (which they do everywhere else in the test programs).
// One recorder at a time; the reports of every thread are kept.
class NestedLockRecorder {
public:
    NestedLockRecorder();
    ~NestedLockRecorder();
    NestedLockRecorder(const NestedLockRecorder&) = delete;
    NestedLockRecorder& operator=(const NestedLockRecorder&) = delete;

    // The reports so far, and forgets them.
    std::vector<std::string> take();
};

} // namespace quarn::test
