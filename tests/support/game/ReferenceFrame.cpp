/*
 * Checks drawn frames against stored pictures and prepares frames for that check. A test can take
 * single frames from a surface, stack several into one image and compare the result in one go.
 */
#include "support/game/ReferenceFrame.h"

#include "gfx/Sequencer.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace quarn::test {

void expectFrame(const Image& frame, const std::string& name) {
    const std::string file = std::string(QUARN_TEST_DATA) + "/" + name;
    // Any value switches this on, even an empty one, and nothing is compared in that run.
    if (std::getenv("QUARN_UPDATE_REFERENCES")) {
        ASSERT_TRUE(frame.savePng(file));
        return;
    }
    auto reference = Image::load(file);
    ASSERT_TRUE(reference) << "missing reference " << file;
    // The sizes must agree before the loop, which reads both images at the same coordinates.
    ASSERT_EQ(reference->getWidth(), frame.getWidth());
    ASSERT_EQ(reference->getHeight(), frame.getHeight());
    int off = 0;
    for (int y = 0; y < frame.getHeight(); ++y) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            const std::uint32_t a = frame.getRGB(x, y), b = reference->getRGB(x, y);
            int diff = 0;
            // A pixel is judged by its worst channel, alpha included: a blue of 0x30 against 0x41
            // differs by 17 and counts, while a difference of 16 passes.
            for (int shift : {24, 16, 8, 0}) {
                diff =
                    std::max(diff, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            }
            off += diff > 16 ? 1 : 0;
        }
    }
    // Whole-number division: 640 by 480 pixels allow 3072 to differ, and a frame under 100 pixels
    // allows none.
    const int area = frame.getWidth() * frame.getHeight();
    EXPECT_LE(off, area / 100) << name << ": " << off << " pixels differ";
    if (off > area / 100) {
        frame.savePng((std::filesystem::temp_directory_path() / ("actual_" + name)).string());
    }
}

std::shared_ptr<Image> shootNextFrame(Sequencer& surface, ManualClock& clock) {
    clock.advance(20);
    surface.drawFrame();
    auto frame = surface.takeFrame();
    auto copy = Image::create(frame->getWidth(), frame->getHeight());
    Graphics g(copy);
    g.drawImage(*frame, 0, 0);
    g.flush();
    return copy;
}

std::shared_ptr<Image> stackFrames(const std::vector<std::shared_ptr<Image>>& frames) {
    // The first frame present sets the width and band height; with no frame at all there is
    // nothing to measure and the result is null.
    const auto first = std::find_if(frames.begin(), frames.end(),
                                    [](const std::shared_ptr<Image>& frame) { return frame; });
    if (first == frames.end()) {
        return nullptr;
    }
    const int width = (*first)->getWidth();
    const int band = (*first)->getHeight();
    auto all = Image::create(width, band * static_cast<int>(frames.size()));
    Graphics g(all);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i]) {
            // The place follows the index, gaps included: with bands of 48 pixels, frame 2 starts
            // at 96 even if frame 1 is missing.
            g.drawImage(*frames[i], 0, band * static_cast<int>(i));
        }
    }
    g.flush();
    return all;
}

} // namespace quarn::test
