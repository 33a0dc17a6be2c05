#pragma once

#include <string>

namespace quarn {
class Image;
}

namespace quarn::test {

// Compares a drawn frame with the stored picture of that name in the test data folder. Channels
// may differ a little and up to one pixel in a hundred more, as text and turned edges do between
// library versions; a frame that differs more is saved as "actual_<name>" in the temporary folder.
// With QUARN_UPDATE_REFERENCES set the frame becomes the stored picture instead.
void expectFrame(const Image& frame, const std::string& name);

} // namespace quarn::test
