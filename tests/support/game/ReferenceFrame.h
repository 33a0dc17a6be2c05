#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quarn {
class Image;
class ManualClock;
class Sequencer;
} // namespace quarn

namespace quarn::test {

// Compares a drawn frame with the stored picture of that name in the test data folder. Channels
// may differ a little and up to one pixel in a hundred more, as text and turned edges do between
// library versions; a frame that differs more is saved as "actual_<name>" in the temporary folder.
// With QUARN_UPDATE_REFERENCES set the frame becomes the stored picture instead.
void expectFrame(const Image& frame, const std::string& name);

// The surface's next frame, 20 ms on, copied: the surface draws the frame after it into the buffer
// it handed over.
std::shared_ptr<Image> shootNextFrame(Sequencer& surface, ManualClock& clock);

// The frames one above the other at the left edge, each in a band the size of the first frame
// there is; a missing frame leaves its band empty.
std::shared_ptr<Image> stackFrames(const std::vector<std::shared_ptr<Image>>& frames);

} // namespace quarn::test
