/*
 * Renders small scenes through a Sequencer and compares each finished frame, pixel by pixel, with
 * a PNG kept in the test data directory. Each test builds a Stage, hangs visible nodes below its
 * root, draws one frame and hands it to expectMatchesReference. The image tests first write the
 * generated sheet to a temporary path and load their cells from there, so the input pixels are
 * known exactly.
 */
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"

#include "GfxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quarn {
namespace {

// Compares a frame with the stored reference image. Text and rotated edges may differ by a
// few levels between library versions, so channels may differ a little and a few pixels more.
// QUARN_UPDATE_REFERENCES=1 rewrites the references instead.
void expectMatchesReference(const Image& frame, const std::string& name) {
    std::string file = std::string(QUARN_TEST_DATA) + "/" + name;
    if (std::getenv("QUARN_UPDATE_REFERENCES")) {
        // In update mode nothing is compared: the test passes as soon as the frame is written, so
        // the new images have to be looked at by eye.
        std::filesystem::create_directories(QUARN_TEST_DATA);
        ASSERT_TRUE(frame.savePng(file));
        return;
    }
    auto reference = Image::load(file);
    ASSERT_TRUE(reference) << "missing reference " << file;
    // The sizes must agree before the loop, which reads both images with the frame's coordinates.
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(reference->getWidth(), frame.getWidth());
    ASSERT_EQ(reference->getHeight(), frame.getHeight());
    int off = 0;
    int worst = 0;
    for (int y = 0; y < frame.getHeight(); ++y) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            std::uint32_t a = frame.getRGB(x, y);
            std::uint32_t b = reference->getRGB(x, y);
            int diff = 0;
            // The pixel's difference is that of its worst channel, alpha included. For 0xFFE04040
            // against 0xFFE05048 the four differences are 0, 0, 16 and 8, so diff is 16 and the
            // pixel does not yet count as off.
            for (int shift : {24, 16, 8, 0}) {
                diff =
                    std::max(diff, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            }
            worst = std::max(worst, diff);
            off += diff > 16 ? 1 : 0;
        }
    }
    // One pixel in a hundred may be off, rounded down: a 160 x 28 frame has 4480 pixels and
    // tolerates 44.
    int area = frame.getWidth() * frame.getHeight();
    EXPECT_LE(off, area / 100) << name << ": " << off << " pixels differ, worst by " << worst;
    // EXPECT_LE does not return, so a frame that failed is still saved to the temporary directory
    // for comparison with the reference.
    if (off > area / 100) {
        frame.savePng((std::filesystem::temp_directory_path() / ("actual_" + name)).string());
    }
}

// A 4 x 2 sheet of 12 x 12 cells: each cell a coloured square with a darker diagonal.
std::shared_ptr<Image> sheet() {
    auto image = Image::create(48, 24);
    const std::uint32_t colours[8] = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xFFE0E040,
                                      0xFFE040E0, 0xFF40E0E0, 0xFFE0A040, 0xFFA0A0A0};
    for (int i = 0; i < 8; ++i) {
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                std::uint32_t c = x == y ? 0xFF202020 : colours[i];
                // The two left columns and two top rows become half transparent white. This also
                // overwrites the diagonal at (0,0) and (1,1), so it shows from (2,2) on.
                if (x < 2 || y < 2) {
                    c = 0x80FFFFFF;
                }
                // Cells run row by row: cell 6 has column 2 and row 1, so its corner is at
                // (24,12).
                image->setRGB((i % 4) * 12 + x, (i / 4) * 12 + y, c);
            }
        }
    }
    return image;
}

// The root covers the whole surface and is made visible, because an invisible node would hide
// everything below it. Nodes must be added before frame(), which draws once and takes that image.
struct Stage {
    Stage(int w, int h) : surface(w, h) {
        root = std::make_shared<LayerAnimation>(0, 0, w, h, "root");
        root->setVisible(true);
        surface.setRoot(root);
        surface.setFillColor(Color(40, 30, 20));
    }
    std::shared_ptr<Image> frame() {
        surface.drawFrame();
        return surface.takeFrame();
    }
    Sequencer surface;
    std::shared_ptr<LayerAnimation> root;
};

TEST(ReferenceImageTest, LabelWithColourCodesAndShadow) {
    Stage stage(160, 28);
    auto label = std::make_shared<LabelAnimation>(0, 0, 160, 28);
    label->setText("$4Gold $1red$$ $3+7 $Sx");
    label->setVisible(true);
    stage.root->addChild(label);
    expectMatchesReference(*stage.frame(), "label.png");
}

TEST(ReferenceImageTest, ImageStripCellTurnedAndTranslucent) {
    test::TempBasePath base;
    std::string path = base.write("sheet.png", *sheet());
    Stage stage(40, 40);
    // The 4 and 2 match the columns and rows of sheet(), which gives cells of 12 x 12.
    auto cell = std::make_shared<ImageAnimation>(path, 14, 14, 4, 2);
    cell->setImageIndex(6);
    cell->setVisible(true);
    auto turned = std::make_shared<ImageAnimation>(path, 2, 2, 4, 2);
    turned->setImageIndex(1);
    // With the pivot in the middle the cell turns and grows around (8,8). Its side becomes 18,
    // enough to cover (14,14), the corner of the other cell, so the image also shows translucent
    // blending where they overlap.
    turned->setPivot(0.5);
    turned->setAngle(30);
    turned->setScale(1.5);
    turned->setOpacity(0.6);
    turned->setVisible(true);
    stage.root->addChild(cell);
    stage.root->addChild(turned);
    expectMatchesReference(*stage.frame(), "imagestrip.png");
    ImageManager::unloadManagedImage(path);
}

TEST(ReferenceImageTest, LayerCarriesItsChildrenAndOpacity) {
    test::TempBasePath base;
    std::string path = base.write("sheet.png", *sheet());
    Stage stage(64, 40);
    // The layer has no area of its own, yet its children must appear, shifted by (8,4) and at half
    // opacity.
    auto layer = std::make_shared<LayerAnimation>(8, 4, 0, 0);
    layer->setOpacity(0.5);
    layer->setVisible(true);
    for (int i = 0; i < 4; ++i) {
        auto cell = std::make_shared<ImageAnimation>(path, i * 13, (i % 2) * 10, 4, 2);
        cell->setImageIndex(i + 2);
        cell->setVisible(true);
        layer->addChild(cell);
    }
    auto opaque = std::make_shared<LayerAnimation>(0, 24, 64, 16);
    opaque->setVisible(true);
    // Lands at (26,26), right below the lower cells of the first layer, which end at y 25. It must
    // stay opaque: one layer's opacity may not leak into its sibling.
    auto last = std::make_shared<ImageAnimation>(path, 26, 2, 4, 2);
    last->setVisible(true);
    opaque->addChild(last);
    stage.root->addChild(layer);
    stage.root->addChild(opaque);
    expectMatchesReference(*stage.frame(), "layer.png");
    ImageManager::unloadManagedImage(path);
}

} // namespace
} // namespace quarn
