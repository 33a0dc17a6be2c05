#include "AssetTestSupport.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class WidgetFit : public ::testing::Test {
protected:
    void SetUp() override { Debugger::setBasePath(test::clientDir().string()); }
    void TearDown() override {
        ImageDefines::setTileSize(32);
        Debugger::setBasePath("");
    }
};

// The engine's widgets take their sizes from the generated sheets: a 200-pixel-wide default
// widget of either tile size gets the height its layouts are drawn for.
TEST_F(WidgetFit, DefaultWidgetsTakeTheirLayoutSizesFromTheSheets) {
    struct Case {
        int tile;
        int button;
        int checkBox;
        int textField;
        int field;
        int window;
    };
    for (const Case& c : {Case{32, 40, 30, 45, 45, 48}, Case{48, 52, 45, 60, 60, 66}}) {
        SCOPED_TRACE(c.tile);
        ImageDefines::setTileSize(c.tile);
        ButtonAnimation button(ImageDefines::getDefaultButtonPath(), 0, 0, 200, nullptr);
        EXPECT_EQ(button.getWidth(), 200);
        EXPECT_EQ(button.getHeight(), c.button);
        CheckBoxAnimation box(ImageDefines::getDefaultCheckBoxPath(), 0, 0, 200, nullptr);
        EXPECT_EQ(box.getHeight(), c.checkBox);
        TextFieldAnimation text(ImageDefines::getDefaultTextFieldPath(), 0, 0, 200, nullptr);
        EXPECT_EQ(text.getHeight(), c.textField);
        SelectionFieldAnimation select(ImageDefines::getDefaultSelectFieldPath(), 0, 0, 200,
                                       nullptr);
        EXPECT_EQ(select.getHeight(), c.field);
        ValueFieldAnimation value(ImageDefines::getDefaultValueFieldPath(), 0, 0, 200, nullptr);
        EXPECT_EQ(value.getHeight(), c.field);
        WindowAnimation window(ImageDefines::getDefaultWindowPath(), 0, 0, 10, 10);
        EXPECT_EQ(window.getWidth(), c.window);
        EXPECT_EQ(window.getHeight(), c.window);
    }
}

// Drawn by the engine, a wide captioned button shows its caption in gold and its tiled middle
// without a seam where one copy of the middle piece meets the next.
TEST_F(WidgetFit, CaptionedButtonTilesCleanlyAndShowsItsCaption) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        ButtonAnimation button(ImageDefines::getDefaultButtonPath(), 0, 0, 300, nullptr);
        button.setVisible(true);
        button.setEnabled(true);
        button.setText("Okay");
        const int w = button.getWidth();
        const int h = button.getHeight();
        const std::shared_ptr<Image> target = Image::create(w, h);
        ASSERT_NE(target, nullptr);
        Graphics g(target);
        button.update(g);
        const int cap = tile == 48 ? 52 : 40;
        // Rows above and below the caption: the middle must read the same all along.
        for (int y : {cap / 8, cap / 6, h - cap / 6, h - cap / 8}) {
            for (int x = cap; x < w - cap; ++x) {
                ASSERT_EQ(target->getRGB(x, y), target->getRGB(cap, y)) << x << "," << y;
            }
        }
        int gold = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = w / 3; x < 2 * w / 3; ++x) {
                const std::uint32_t p = target->getRGB(x, y);
                gold += ((p >> 16) & 0xff) == 223 && ((p >> 8) & 0xff) == 159 && (p & 0xff) == 0;
            }
        }
        EXPECT_GT(gold, 20) << "the caption's gold";
    }
}

} // namespace
} // namespace quarn
