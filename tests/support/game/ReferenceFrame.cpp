#include "support/game/ReferenceFrame.h"

#include "platform/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace quarn::test {

void expectFrame(const Image& frame, const std::string& name) {
    const std::string file = std::string(QUARN_TEST_DATA) + "/" + name;
    if (std::getenv("QUARN_UPDATE_REFERENCES")) {
        ASSERT_TRUE(frame.savePng(file));
        return;
    }
    auto reference = Image::load(file);
    ASSERT_TRUE(reference) << "missing reference " << file;
    ASSERT_EQ(reference->getWidth(), frame.getWidth());
    ASSERT_EQ(reference->getHeight(), frame.getHeight());
    int off = 0;
    for (int y = 0; y < frame.getHeight(); ++y) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            const std::uint32_t a = frame.getRGB(x, y), b = reference->getRGB(x, y);
            int diff = 0;
            for (int shift : {24, 16, 8, 0}) {
                diff =
                    std::max(diff, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            }
            off += diff > 16 ? 1 : 0;
        }
    }
    const int area = frame.getWidth() * frame.getHeight();
    EXPECT_LE(off, area / 100) << name << ": " << off << " pixels differ";
    if (off > area / 100) {
        frame.savePng((std::filesystem::temp_directory_path() / ("actual_" + name)).string());
    }
}

} // namespace quarn::test
