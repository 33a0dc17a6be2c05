/*
 * Looks up the image paths ImageDefines returns, and a list of sound paths, in AssetManifest, then
 * checks that a regular file lies at the same path under the client folder. The tile size is
 * shared state inside ImageDefines, so the first test sets it before asking for any path. Lookups
 * assert a non-null entry before its fields are read.
 */
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "defines/ImageDefines.h"
#include "defines/SoundDefines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

// The paths the game builds itself, at both tile sizes, lead to generated files of the sizes
// the widgets expect.
TEST(GamePaths, TheInterfaceLookFindsItsSheetsAtBothTileSizes) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        const std::vector<std::string> paths = {
            ImageDefines::getDefaultButtonPath(),     ImageDefines::getDefaultCheckBoxPath(),
            ImageDefines::getDefaultScrollBarPath(),  ImageDefines::getDefaultTextFieldPath(),
            ImageDefines::getDefaultValueFieldPath(), ImageDefines::getDefaultSelectFieldPath(),
            ImageDefines::getDefaultWindowPath(),     ImageDefines::getDefaultCursorPath(),
        };
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            const AssetEntry* entry = AssetManifest::find(path);
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(std::filesystem::is_regular_file(test::clientDir() / path));
        }
        const AssetEntry* button = AssetManifest::find(ImageDefines::getDefaultButtonPath());
        ASSERT_NE(button, nullptr);
        // The sheet height is divided by three to get one row: 156 gives 52 at tile 48, and 120
        // gives 40 at tile 32.
        EXPECT_EQ(button->height / 3, tile == 48 ? 52 : 40);
    }
    // The tile size outlives the loop, which ends on 48, so later tests in this process would
    // otherwise start from that.
    ImageDefines::setTileSize(32);
}

TEST(GamePaths, TheSpellHitSoundsAndInterfaceSoundsExist) {
    // Copies the whole table, so a path added to SPELLS is checked with no change here.
    std::vector<std::string> paths(std::begin(SoundDefines::SPELLS),
                                   std::end(SoundDefines::SPELLS));
    for (const char* name : {"defaultClick", "defaultCheck", "defaultTab", "defaultTyped"}) {
        paths.push_back(std::string("sounds/interface/") + name + ".wav");
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const AssetEntry* entry = AssetManifest::find(path);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, AssetKind::Sound);
        EXPECT_TRUE(std::filesystem::is_regular_file(test::clientDir() / path));
    }
}

} // namespace
} // namespace quarn
