/*
 * Checks the composed hero picture pixel by pixel against two small sprite sheets painted by the
 * tests. SetUp writes both sheets as PNG files under the temporary base path, a test sets looks on
 * a HeroAnimation, and draw renders it into an image whose pixels are compared with the colours of
 * the expected cells. Sheets are managed by path, which is the same in every test, so they are
 * unloaded before they are written or removed and again in TearDown. The setters' ranges and
 * missing sheets are covered as well.
 */
#include "support/game/GameTest.h"

#include "animations/HeroAnimation.h"
#include "defines/ImageDefines.h"
#include "defines/RewardDefines.h"
#include "gfx/ImageManager.h"
#include "platform/Graphics.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace quarn::test {
namespace {

// A cell has just enough rows to keep the layers apart: hair in row 0, the back cloak alone in row
// 1, the body in rows 2 and 3, front cloak pieces in row 5.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 6;
constexpr std::uint32_t kClear = 0;

// Every cell of both sheets has its own colour, so a pixel tells which cell was drawn there.
std::uint32_t heroColour(int column, int row) {
    // Both channels stay within a byte: column 15 gives red 235 and row 4 gives green 170. Blue is
    // 0 here and at least 60 in the cloak colours, so the two sheets share no colour.
    return 0xFF000000u | std::uint32_t(10 + column * 15) << 16 | std::uint32_t(10 + row * 40) << 8;
}
std::uint32_t cloakColour(int column, int row, bool rightHalf) {
    // Only the right half of a back cloak sets red, to 0x80; green tells the row and blue the
    // column.
    return 0xFF000000u | std::uint32_t(20 + row * 30) << 8 | std::uint32_t(60 + column * 60) |
           (rightHalf ? 0x00800000u : 0u);
}

// Hair cells cover only their top row, body cells rows 2 and 3, front cloak pieces the bottom
// row; the back cloak covers its whole cell, its left half in another shade than its right, so
// every layer and half can be seen in the composed picture.
class HeroAnimationTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        ImageDefines::setTileSize(32);
        writeSheet(HeroAnimation::HERO_SHEET, 16, 5, [](int c, int r, int x, int y) {
            (void)x;
            const bool covered = r < 4 ? y == 0 : (y == 2 || y == 3);
            return covered ? heroColour(c, r) : kClear;
        });
        writeSheet(HeroAnimation::CLOAK_SHEET, 3, 7, [](int c, int r, int x, int y) {
            // Column 2 is the back cloak, split at x = 4; columns 0 and 1 are the left and right
            // front pieces.
            if (c == 2) {
                return cloakColour(c, r, x >= kCellWidth / 2);
            }
            return y == kCellHeight - 1 ? cloakColour(c, r, false) : kClear;
        });
    }
    void TearDown() override {
        for (const char* name : {HeroAnimation::HERO_SHEET, HeroAnimation::CLOAK_SHEET}) {
            ImageManager::unloadManagedImage(*ImageDefines::getImagePath(name));
        }
        RegistryTest::TearDown();
    }

    void writeSheet(const char* name, int columns, int rows,
                    const std::function<std::uint32_t(int, int, int, int)>& paint) {
        const std::string path = *ImageDefines::getImagePath(name);
        ImageManager::unloadManagedImage(path);
        auto image = Image::create(columns * kCellWidth, rows * kCellHeight);
        for (int y = 0; y < rows * kCellHeight; ++y) {
            for (int x = 0; x < columns * kCellWidth; ++x) {
                // The quotients pick the cell and the remainders the pixel inside it: x = 19 is
                // column 2, pixel 3.
                image->setRGB(
                    x, y, paint(x / kCellWidth, y / kCellHeight, x % kCellWidth, y % kCellHeight));
            }
        }
        std::filesystem::create_directories((dir / path).parent_path());
        // A failed assertion leaves only this helper, but a fatal failure during SetUp keeps the
        // test body from running.
        ASSERT_TRUE(image->savePng((dir / path).string()));
    }

    // The target has the hero's size and its corner at 0,0, so the position given to the
    // constructor must not move the picture.
    static std::shared_ptr<Image> draw(HeroAnimation& hero) {
        auto target = Image::create(hero.getWidth(), hero.getHeight());
        Graphics g(target);
        hero.update(g);
        g.flush();
        return target;
    }
};

struct CloakCase {
    int style;
    std::uint32_t backLeft;  // row 1, left half: only the back cloak can show there
    std::uint32_t backRight; // row 1, right half
    std::uint32_t front;     // bottom row
};

TEST_F(HeroAnimationTest, CloakStylesDrawTheirPiecesInFrontAndBehind) {
    const int colour = RewardDefines::BLUE_CLOAK;
    const std::uint32_t left = cloakColour(2, colour, false);
    const std::uint32_t right = cloakColour(2, colour, true);
    const std::uint32_t leftPiece = cloakColour(0, colour, false);
    const std::uint32_t rightPiece = cloakColour(1, colour, false);
    // FULL_CLOAK has no front piece, so its back cloak also shows in the bottom row;
    // FULL_LEFT_CLOAK and FULL_RIGHT_CLOAK keep only the back half opposite their front piece.
    for (const CloakCase& c :
         {CloakCase{RewardDefines::NO_CLOAK, kClear, kClear, kClear},
          CloakCase{RewardDefines::FULL_CLOAK, left, right, right},
          CloakCase{RewardDefines::LEFT_CLOAK, kClear, kClear, leftPiece},
          CloakCase{RewardDefines::RIGHT_CLOAK, kClear, kClear, rightPiece},
          CloakCase{RewardDefines::FULL_LEFT_CLOAK, kClear, right, leftPiece},
          CloakCase{RewardDefines::FULL_RIGHT_CLOAK, left, kClear, rightPiece}}) {
        SCOPED_TRACE(c.style);
        HeroAnimation hero(3, 4, kCellWidth, kCellHeight);
        hero.setCloakColor(colour);
        hero.setCloakStyle(c.style);
        auto frame = draw(hero);
        EXPECT_EQ(frame->getRGB(1, 1), c.backLeft);
        EXPECT_EQ(frame->getRGB(kCellWidth - 2, 1), c.backRight);
        EXPECT_EQ(frame->getRGB(kCellWidth - 2, kCellHeight - 1), c.front);
        // The body is drawn over the back cloak, the hair over everything.
        EXPECT_EQ(frame->getRGB(1, 2), heroColour(0, 4));
        EXPECT_EQ(frame->getRGB(1, 0), heroColour(0, 3));
    }
}

// The last three fields name cells of the hero sheet. Female cells start at column 8 and the hair
// rows count down, so a female with base 7, hair style 7 and hair colour 3 takes body column 7 + 8
// = 15, hair column 15 and hair row 3 - 3 = 0.
struct LooksCase {
    const char* name;
    bool female;
    int base, hairStyle, hairColour;
    int bodyColumn, hairColumn, hairRow;
};

TEST_F(HeroAnimationTest, LooksPickTheirCells) {
    for (const LooksCase& c :
         {LooksCase{"male defaults", false, 0, 0, 0, 0, 0, 3},
          LooksCase{"male", false, 5, 2, 1, 5, 2, 2}, LooksCase{"female", true, 7, 7, 3, 15, 15, 0},
          LooksCase{"female hair colour 0", true, 0, 4, 0, 8, 12, 3}}) {
        SCOPED_TRACE(c.name);
        HeroAnimation hero(0, 0, kCellWidth, kCellHeight);
        hero.setFemale(c.female);
        hero.setBaseColor(c.base);
        hero.setHairStyle(c.hairStyle);
        hero.setHairColor(c.hairColour);
        auto frame = draw(hero);
        EXPECT_EQ(frame->getRGB(4, 0), heroColour(c.hairColumn, c.hairRow));
        EXPECT_EQ(frame->getRGB(4, 3), heroColour(c.bodyColumn, 4));
        EXPECT_EQ(frame->getRGB(4, 1), kClear);
    }
}

TEST_F(HeroAnimationTest, SettersKeepTheOldValueOutsideTheirRange) {
    HeroAnimation hero(10, 20, kCellWidth, kCellHeight);
    EXPECT_EQ(hero.getName(), "HeroAnimation");
    EXPECT_EQ(hero.getBounds(), (Animation::Rectangle{10, 20, kCellWidth, kCellHeight}));
    struct Range {
        std::function<void(int)> set;
        std::function<int()> get;
        int last;
    };
    // The last values match the sheets: 8 looks for each sex in 16 columns, 4 hair rows and 7
    // cloak rows. The lambdas refer to hero, which has to outlive the list.
    const std::vector<Range> ranges = {
        {[&](int v) { hero.setBaseColor(v); }, [&] { return hero.getBaseColor(); }, 7},
        {[&](int v) { hero.setHairStyle(v); }, [&] { return hero.getHairStyle(); }, 7},
        {[&](int v) { hero.setHairColor(v); }, [&] { return hero.getHairColor(); }, 3},
        {[&](int v) { hero.setCloakStyle(v); }, [&] { return hero.getCloakStyle(); }, 5},
        {[&](int v) { hero.setCloakColor(v); }, [&] { return hero.getCloakColor(); }, 6},
    };
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        SCOPED_TRACE(i);
        const Range& r = ranges[i];
        EXPECT_EQ(r.get(), 0);
        // The preview is drawn only in frames after a change: each look marks the scene.
        const std::uint64_t before = Animation::getSceneRevision();
        r.set(r.last);
        EXPECT_NE(Animation::getSceneRevision(), before);
        EXPECT_EQ(r.get(), r.last);
        // One step past either end must leave the last accepted value, neither clamped to 0 nor
        // wrapped.
        r.set(r.last + 1);
        r.set(-1);
        EXPECT_EQ(r.get(), r.last);
        r.set(0);
        EXPECT_EQ(r.get(), 0);
    }
    EXPECT_TRUE(hero.isMale());
    hero.setMale(false);
    EXPECT_TRUE(hero.isFemale());
    hero.setFemale(false);
    EXPECT_TRUE(hero.isMale());
}

TEST_F(HeroAnimationTest, MissingSheetsDrawNothing) {
    for (const char* name : {HeroAnimation::HERO_SHEET, HeroAnimation::CLOAK_SHEET}) {
        const std::string path = *ImageDefines::getImagePath(name);
        ImageManager::unloadManagedImage(path);
        std::filesystem::remove(dir / path);
    }
    HeroAnimation hero(0, 0, kCellWidth, kCellHeight);
    hero.setCloakStyle(RewardDefines::FULL_CLOAK);
    auto frame = draw(hero);
    // With both sheets this pixel would show the body, and with only the cloak sheet the back
    // cloak, so a clear pixel means neither was drawn.
    EXPECT_EQ(frame->getRGB(4, 2), kClear);
}

} // namespace
} // namespace quarn::test
