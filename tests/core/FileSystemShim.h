#pragma once

// This test program's own flock and close, which stand in for the C library's (the program's
// definitions come first for every caller in it) and pass every call on unless a test asks
// otherwise: so a test can make the file system refuse locks, as some network and FUSE file
// systems do, fail a close the way a network file system may report a late error, and see the
// permissions a file had at the moment its writer took its lock.

#include <sys/types.h>

#include <vector>

namespace quarn::test {

// From now on flock fails with this error; 0 gives the real flock back.
void refuseLocks(int error);
// The permission bits (07777) of each file at the moment flock was asked for it, in order, since
// the last call; clears the record.
std::vector<mode_t> modesAtLock();
// The next close of the descriptor flock was last asked for closes it and then fails with EIO.
void failNextCloseOfLocked();

} // namespace quarn::test
