/*
 * Draws the background node into small off-screen images and compares single pixels with colours
 * worked out by hand. A test paints PNG files under a temporary base path and then constructs the
 * node; the pictures are fitted and reported during construction, so they have to be on disk
 * before it. Afterwards setBackground selects an identifier and draw renders one frame of it. The
 * image cache goes by path and would hand a test the pictures of an earlier one, so the fixture
 * empties it on both sides of a test, and tests that repaint a picture empty it in between.
 */
#include "support/game/GameTest.h"

#include "animations/BackgroundAnimation.h"
#include "gfx/ImageManager.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quarn::test {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;
constexpr std::uint32_t kPurple = 0xFF8000FFu;
constexpr std::uint32_t kGrey = 0xFF373737u; // 55, 55, 55

int red(std::uint32_t p) {
    return int((p >> 16) & 0xFF);
}
int green(std::uint32_t p) {
    return int((p >> 8) & 0xFF);
}
int blue(std::uint32_t p) {
    return int(p & 0xFF);
}

// The colour without its alpha: the engine's bilinear scaling leaves the outermost pixels of a
// scaled picture partly transparent.
std::uint32_t colourOf(std::uint32_t p) {
    return p & 0xFFFFFFu;
}

using Painter = std::function<std::uint32_t(int x, int y)>;

// Pictures written below a temporary base path; the image cache forgets them before and after.
class BackgroundAnimationTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        forgetPictures();
    }
    void TearDown() override {
        forgetPictures();
        RegistryTest::TearDown();
    }

    // An identifier inside the range may have no picture; getPicturePath then gives nothing and
    // the identifier is skipped.
    static void forgetPictures() {
        for (int id = 0; id < BackgroundAnimation::PICTURES; ++id) {
            if (auto path = BackgroundAnimation::getPicturePath(id)) {
                ImageManager::unloadManagedImage(*path);
            }
        }
    }

    // Dereferences the path unchecked, so id must be one that has a picture.
    std::filesystem::path fileOf(int id) const {
        return dir / *BackgroundAnimation::getPicturePath(id);
    }

    // The painter is asked once per pixel for a full ARGB value. A failed save leaves only this
    // helper, because ASSERT_TRUE returns from the function it stands in; the calling test carries
    // on with the failure recorded.
    void writePicture(int id, int width, int height, const Painter& paint) {
        auto image = Image::create(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image->setRGB(x, y, paint(x, y));
            }
        }
        std::filesystem::create_directories(fileOf(id).parent_path());
        ASSERT_TRUE(image->savePng(fileOf(id).string()));
    }

    void writeSolid(int id, int width, int height, std::uint32_t colour) {
        writePicture(id, width, height, [colour](int, int) { return colour; });
    }

    // Two frames stacked: the final view above the opening one.
    void writeFrames(int id, int width, int frameHeight) {
        // With a frameHeight of 10 the picture has 20 rows: 0 to 9 are yellow, 10 to 19 purple.
        writePicture(id, width, 2 * frameHeight,
                     [frameHeight](int, int y) { return y < frameHeight ? kYellow : kPurple; });
    }

    // Renders one frame at the clock's present time. The target has exactly the node's size, so
    // pixel coordinates in the tests are node coordinates, and the graphics are flushed before the
    // pixels are handed out for reading.
    static std::shared_ptr<Image> draw(BackgroundAnimation& node) {
        auto target = Image::create(node.getWidth(), node.getHeight());
        Graphics g(target);
        node.update(g);
        g.flush();
        return target;
    }
};

TEST_F(BackgroundAnimationTest, APictureOfTheWindowsSizeIsUsedUnscaled) {
    // The gradient gives each pixel a colour of its own, so a shift or a blend would show. The
    // factors keep both channels within a byte: 39 * 6 is 234 and 24 * 10 is 240. Pixel (17, 9)
    // gets red 102 and blue 90.
    writePicture(BackgroundAnimation::LOGIN_SCREEN, 40, 25,
                 [](int x, int y) { return 0xFF000000u | std::uint32_t(x * 6 << 16 | y * 10); });
    BackgroundAnimation node(40, 25);
    // Compares the pointers: a picture that already fits is the cached image itself, not a scaled
    // copy.
    EXPECT_EQ(node.getImage(0), ImageManager::getManagedImage("images/shared/loginScreen.png"));
    auto frame = draw(node);
    for (auto [x, y] : {std::pair{0, 0}, {39, 24}, {17, 9}}) {
        EXPECT_EQ(frame->getRGB(x, y), 0xFF000000u | std::uint32_t(x * 6 << 16 | y * 10));
    }
    EXPECT_EQ(node.getName(), "BackgroundAnimation");
    EXPECT_TRUE(node.isVisible());
    EXPECT_EQ(node.getBackground(), 0);
}

// A picture with a coloured band at each end of its long side: cut evenly, the window's two
// edges keep an equal sliver of each band and the rest of them is gone.
TEST_F(BackgroundAnimationTest, PicturesOfAnotherShapeAreCutEvenly) {
    {
        SCOPED_TRACE("4:3 picture in a 16:9 window: scaled to the width, cut top and bottom");
        // Doubling 32x24 gives 64x48, 12 rows too many, so 6 go at the top and 6 at the bottom. A
        // band of 4 rows becomes 8 and keeps 2: window rows 0 and 1 are red, rows 34 and 35 blue.
        writePicture(BackgroundAnimation::LOGIN_SCREEN, 32, 24, [](int, int y) {
            return y < 4 ? kRed : y >= 20 ? kBlue : kGreen;
        });
        BackgroundAnimation node(64, 36);
        auto frame = draw(node);
        EXPECT_EQ(colourOf(frame->getRGB(30, 0)), colourOf(kRed));
        EXPECT_EQ(colourOf(frame->getRGB(30, 35)), colourOf(kBlue));
        EXPECT_EQ(colourOf(frame->getRGB(30, 3)), colourOf(kGreen));
        EXPECT_EQ(colourOf(frame->getRGB(30, 32)), colourOf(kGreen));
        // Rows 1 and 34 lie where a band meets the green and may be blended. Their exact shade is
        // left open; an even cut only needs both edges to be blended alike.
        EXPECT_EQ(red(frame->getRGB(30, 1)), blue(frame->getRGB(30, 34)));
        EXPECT_EQ(colourOf(frame->getRGB(0, 18)), colourOf(kGreen));
        EXPECT_EQ(colourOf(frame->getRGB(63, 18)), colourOf(kGreen));
    }
    // The next block writes another picture under the same path, which the cache would otherwise
    // answer with the old one.
    forgetPictures();
    {
        SCOPED_TRACE("16:9 picture in a 4:3 window: scaled to the height, cut left and right");
        // Scaling by 0.75 gives 48x27, 12 columns too many, so 6 go on each side. A band of 12
        // columns becomes 9 and keeps 3: columns 0 to 2 are red and 33 to 35 blue.
        writePicture(BackgroundAnimation::LOGIN_SCREEN, 64, 36, [](int x, int) {
            return x < 12 ? kRed : x >= 52 ? kBlue : kGreen;
        });
        BackgroundAnimation node(36, 27);
        auto frame = draw(node);
        EXPECT_EQ(colourOf(frame->getRGB(0, 13)), colourOf(kRed));
        EXPECT_EQ(colourOf(frame->getRGB(35, 13)), colourOf(kBlue));
        EXPECT_EQ(colourOf(frame->getRGB(5, 13)), colourOf(kGreen));
        EXPECT_EQ(colourOf(frame->getRGB(30, 13)), colourOf(kGreen));
        EXPECT_EQ(red(frame->getRGB(2, 13)), blue(frame->getRGB(33, 13)));
        EXPECT_EQ(colourOf(frame->getRGB(18, 0)), colourOf(kGreen));
        EXPECT_EQ(colourOf(frame->getRGB(18, 26)), colourOf(kGreen));
    }
    forgetPictures();
    {
        SCOPED_TRACE("same shape: scaled to fit exactly");
        writeSolid(BackgroundAnimation::LOGIN_SCREEN, 20, 10, kGreen);
        BackgroundAnimation node(40, 20);
        // Fatal on purpose, as the size checks below dereference the image.
        ASSERT_TRUE(node.getImage(0));
        EXPECT_EQ(node.getImage(0)->getWidth(), 40);
        EXPECT_EQ(node.getImage(0)->getHeight(), 20);
        EXPECT_EQ(colourOf(draw(node)->getRGB(39, 19)), colourOf(kGreen));
    }
}

TEST_F(BackgroundAnimationTest, TwoFramePicturesKeepTheirFramesApartWhenFitted) {
    struct Case {
        const char* name;
        int pictureWidth, frameHeight, windowWidth, windowHeight;
    };
    // The window size applies to one frame, so the prepared picture is twice as high as the
    // window. In the first case each 32x24 frame grows to 64x48 and is cut to 64x36, giving 64x72
    // in all. Cutting the stacked picture as a whole would take rows from the outer edges only and
    // move the seam away from the window's height.
    for (const Case& c :
         {Case{"taller frames", 32, 24, 64, 36}, Case{"wider frames", 64, 36, 36, 27},
          Case{"same shape", 20, 10, 40, 20}, Case{"exact", 40, 20, 40, 20}}) {
        SCOPED_TRACE(c.name);
        forgetPictures();
        writeFrames(BackgroundAnimation::KING_SCREEN, c.pictureWidth, c.frameHeight);
        BackgroundAnimation node(c.windowWidth, c.windowHeight);
        auto prepared = node.getImage(BackgroundAnimation::KING_SCREEN);
        ASSERT_TRUE(prepared);
        EXPECT_EQ(prepared->getWidth(), c.windowWidth);
        EXPECT_EQ(prepared->getHeight(), 2 * c.windowHeight);
        const int h = c.windowHeight;
        // One row beside the seam, as bilinear scaling blends the rows that meet there.
        const int x = c.windowWidth / 2;
        // For a window height of 36 the rows read are 1, 34, 37 and 70, which is just inside both
        // ends of each frame.
        EXPECT_EQ(prepared->getRGB(x, 1), kYellow);
        EXPECT_EQ(prepared->getRGB(x, h - 2), kYellow);
        EXPECT_EQ(prepared->getRGB(x, h + 1), kPurple) << "no final view in the opening one";
        EXPECT_EQ(prepared->getRGB(x, 2 * h - 2), kPurple);
    }
}

TEST_F(BackgroundAnimationTest, IdentifiersWithoutAPictureShowThePlainGrey) {
    // Only the login and town pictures exist. The grey identifiers lie outside the range or, like
    // 2, have no picture of their own, so the login picture does not stand in for them.
    writeSolid(BackgroundAnimation::LOGIN_SCREEN, 16, 10, kRed);
    writeSolid(BackgroundAnimation::TOWN_SCREEN, 16, 10, kBlue);
    BackgroundAnimation node(16, 10);
    struct Step {
        int id;
        std::uint32_t colour;
    };
    // setBackground keeps the identifier as given, even -1 or 42, and the choice of grey is made
    // for drawing. Returning to 0 at the end shows that grey frames leave the loaded pictures
    // intact.
    for (const Step& s : {Step{-1, kGrey}, Step{0, kRed}, Step{2, kGrey}, Step{5, kBlue},
                          Step{42, kGrey}, Step{8, kGrey}, Step{0, kRed}}) {
        node.setBackground(s.id);
        EXPECT_EQ(node.getBackground(), s.id);
        auto frame = draw(node);
        EXPECT_EQ(frame->getRGB(0, 0), s.colour) << "id " << s.id;
        EXPECT_EQ(frame->getRGB(15, 9), s.colour) << "id " << s.id;
    }
}

TEST_F(BackgroundAnimationTest, EveryPictureIsReportedInOrderEvenWhenMissing) {
    writeSolid(BackgroundAnimation::LOGIN_SCREEN, 16, 10, kRed);
    BackgroundAnimation node(16, 10);
    // Constructing the node is enough for the reports; nothing has been drawn yet. Identifier 2 is
    // left out because it has no picture, whereas 1 and 3 to 7 are listed although their files are
    // absent.
    EXPECT_EQ(client->images, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
}

TEST_F(BackgroundAnimationTest, MissingOrDamagedPicturesShowTheLoginOne) {
    writeSolid(BackgroundAnimation::LOGIN_SCREEN, 16, 10, kRed);
    writeSolid(BackgroundAnimation::HERO_SCREEN, 16, 10, kGreen);
    // Half a PNG: the header reads, the pixels do not.
    const auto hero = fileOf(BackgroundAnimation::HERO_SCREEN);
    std::filesystem::resize_file(hero, std::filesystem::file_size(hero) / 2);
    // An intact picture between the failing ones: it must still be loaded and shown as itself.
    writeSolid(BackgroundAnimation::DEATH_SCREEN, 16, 10, kBlue);

    BackgroundAnimation node(16, 10);
    EXPECT_EQ(client->images, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    for (int id : {BackgroundAnimation::HERO_SCREEN, BackgroundAnimation::MENU_SCREEN}) {
        node.setBackground(id);
        EXPECT_EQ(draw(node)->getRGB(8, 5), kRed) << "id " << id;
    }
    node.setBackground(BackgroundAnimation::DEATH_SCREEN);
    EXPECT_EQ(draw(node)->getRGB(8, 5), kBlue);
    // One line for each picture that stood in: hero, menu, town, king, queen.
    const std::string log = logText();
    // Seven identifiers have a picture and two of the files can be read, login and death, which
    // leaves five lines.
    EXPECT_EQ(count(log, "BackgroundAnimation: cannot read"), 5) << log;
    EXPECT_EQ(count(log, "cannot read images/shared/heroScreen.png"), 1);
    // A victory picture that stood in by the single login picture is shown as it is.
    node.setBackground(BackgroundAnimation::KING_SCREEN);
    // A reveal would begin in black, so full red straight after the selection shows that none is
    // running.
    EXPECT_EQ(draw(node)->getRGB(8, 5), kRed);
}

TEST_F(BackgroundAnimationTest, WithoutAnyPictureEverythingIsGreyAndNothingFails) {
    // Here the login picture is missing too, so nothing can stand in and the plain grey is what
    // remains.
    BackgroundAnimation node(16, 10);
    EXPECT_EQ(client->images, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    for (int id : {0, 3, 6, 7}) {
        node.setBackground(id);
        EXPECT_EQ(draw(node)->getRGB(3, 3), kGrey) << "id " << id;
    }
}

TEST_F(BackgroundAnimationTest, VictoryPicturesRevealThemselvesOverTwentySeconds) {
    ManualClock clock;
    writeFrames(BackgroundAnimation::KING_SCREEN, 20, 10);
    // The queen's frames get colours of their own, so a frame drawn from the king's picture could
    // not pass for hers.
    writePicture(BackgroundAnimation::QUEEN_SCREEN, 20, 20,
                 [](int, int y) { return y < 10 ? kGreen : kBlue; });
    BackgroundAnimation node(20, 10);
    node.setBackground(BackgroundAnimation::KING_SCREEN);

    struct Moment {
        std::int64_t ms;
        std::uint32_t top;    // node row 0
        std::uint32_t bottom; // node row 9
    };
    const std::uint32_t halfDark = 0xFF400080u; // the opening view under black of alpha 128
    // The opening view, the lower frame, comes out of black until 6000 ms and is still in place at
    // 8000. The view then moves up the picture until only the final frame is left at 20000, where
    // it stays. The one-row differences at the ends make the top and bottom rows enough to tell
    // where the view is.
    for (const Moment& m : {Moment{0, 0xFF000000u, 0xFF000000u}, Moment{3000, halfDark, halfDark},
                            Moment{6000, kPurple, kPurple}, Moment{8000, kPurple, kPurple},
                            Moment{15000, kYellow, kPurple}, Moment{19999, kYellow, kYellow},
                            Moment{20000, kYellow, kYellow}, Moment{60000, kYellow, kYellow}}) {
        // The moments count from a clock reading of 1'000'000, which is also when the selection
        // above has to have been made for the first frame to be black.
        clock.set(1'000'000 + m.ms);
        auto frame = draw(node);
        SCOPED_TRACE(m.ms);
        // Black of alpha 128 leaves 127/255 of each channel: red 0x80 becomes about 0x40 and blue
        // 0xFF about 0x80. Rounding may go either way, hence the tolerance of 1.
        if (m.ms == 3000) {
            EXPECT_NEAR(red(frame->getRGB(5, 0)), 0x40, 1);
            EXPECT_EQ(green(frame->getRGB(5, 0)), 0);
            EXPECT_NEAR(blue(frame->getRGB(5, 9)), 0x80, 1);
            continue;
        }
        EXPECT_EQ(frame->getRGB(5, 0), m.top);
        EXPECT_EQ(frame->getRGB(5, 9), m.bottom);
    }
    // Halfway through the pan the view's top is the middle of the picture.
    clock.set(1'000'000 + 15000);
    auto halfway = draw(node);
    // The view's top is at picture row 5 here: node rows 0 to 4 show rows 5 to 9, the last yellow
    // ones, and node row 5 shows row 10, the first purple one.
    EXPECT_EQ(halfway->getRGB(5, 4), kYellow);
    EXPECT_EQ(halfway->getRGB(5, 5), kPurple);

    // Every selection starts the reveal again, the queen's too.
    node.setBackground(BackgroundAnimation::QUEEN_SCREEN);
    // No frame is drawn between the selection and this step, so the opening view in full colour
    // shows that time runs from setBackground and not from the first frame.
    clock.advance(8000);
    EXPECT_EQ(draw(node)->getRGB(5, 0), kBlue);
    node.setBackground(BackgroundAnimation::KING_SCREEN);
    EXPECT_EQ(draw(node)->getRGB(5, 0), 0xFF000000u);
}

} // namespace
} // namespace quarn::test
