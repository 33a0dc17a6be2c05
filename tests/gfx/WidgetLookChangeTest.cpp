// Every setter of every widget, walked in order on a live surface: a change that shows draws a
// new frame that differs from the last, and a call that changes nothing on screen draws no frame
// at all. Catches both halves of a change that was only half made: a stale picture in a new
// frame, or a new picture that no frame shows.

#include "gfx/Sequencer.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "platform/Clock.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace quarn {
namespace {

// The surface, the root layer and the pixel loop share these two sizes, so a read-back covers the
// whole frame of 320 * 160 = 51200 pixels.
constexpr int W = 320;
constexpr int H = 160;

// What a step must lead to when the surface is next asked to draw if anything changed.
enum class Shows { NewFrame, NoFrame };

// One setter call and its expected effect. The steps of a list are not independent: each starts
// from the state the earlier ones left, so moving or dropping one can change what a later one
// should show. The calls capture the test's locals by reference, which holds because walk runs
// them before it returns.
struct Step {
    const char* name;
    std::function<void()> call;
    Shows shows;
};

// Holds one surface with one root layer. The tests build widgets as locals and pass them to walk,
// which puts them under the root one at a time.
class WidgetLookChangeTest : public ::testing::Test {
protected:
    WidgetLookChangeTest() : surface(W, H) {
        root = std::make_shared<LayerAnimation>(0, 0, W, H);
        root->setVisible(true);
        surface.setRoot(root);
        // Every frame starts from black, so a frame shows only what is drawn into it and not
        // what an older frame left in its buffer.
        surface.setFillColor(Color(0, 0, 0));
    }

    // Flattens the surface's current frame row by row, so that two frames can be compared as plain
    // vectors; pixel (5, 2) lands at index 2 * 320 + 5 = 645. A missing frame is reported as a
    // failure and gives an empty vector instead of a null access.
    std::vector<std::uint32_t> pixels() {
        std::shared_ptr<Image> frame = surface.takeFrame();
        EXPECT_NE(frame, nullptr);
        std::vector<std::uint32_t> out;
        if (!frame) {
            return out;
        }
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                out.push_back(frame->getRGB(x, y));
            }
        }
        return out;
    }

    // Shows the widget alone, then walks the steps in order.
    void walk(const std::shared_ptr<Animation>& widget, const std::vector<Step>& steps) {
        // A copy of the child list, because the loop below takes children out of the layer while
        // it goes through them.
        const std::vector<std::shared_ptr<Animation>> shown = root->children();
        for (const auto& child : shown) {
            root->removeChild(child);
        }
        // The tests do not make their widgets visible themselves, so it has to happen before the
        // first frame.
        widget->setVisible(true);
        root->addChild(widget);
        // This frame is the picture the first step is compared with. A failed ASSERT leaves only
        // walk, and the test goes on with its next widget.
        ASSERT_TRUE(surface.drawFrameIfChanged());
        std::vector<std::uint32_t> last = pixels();
        // Without this check a widget that keeps asking for frames would pass every NewFrame
        // request on its own account, whatever the setter did.
        ASSERT_FALSE(surface.drawFrameIfChanged()) << "the widget rests before the first step";
        for (const Step& step : steps) {
            // Adds the widget's name and the step to each failure message, since all steps fail on
            // the same few lines.
            SCOPED_TRACE(widget->getName() + ": " + step.name);
            step.call();
            // Asked once per step, and the answer is kept, because the call itself draws and uses
            // up the change.
            const bool drawn = surface.drawFrameIfChanged();
            if (step.shows == Shows::NoFrame) {
                EXPECT_FALSE(drawn) << "a frame for nothing new";
                // An unwanted frame is still read, so that the next step is compared with the
                // picture shown last and one failure does not distort the following ones.
                if (drawn) {
                    last = pixels();
                }
                continue;
            }
            // Fatal, because there is no new picture to compare and the later steps build on this
            // one.
            ASSERT_TRUE(drawn) << "the change shows in no frame";
            std::vector<std::uint32_t> now = pixels();
            // Compared with the frame just before, not with the first one, so a step may bring
            // back an older look and still pass.
            EXPECT_NE(now, last) << "a new frame with the old picture";
            last = std::move(now);
            // One change is worth one frame. A mark left over here would otherwise be blamed on a
            // following NoFrame step.
            EXPECT_FALSE(surface.drawFrameIfChanged()) << "the widget rests again";
        }
    }

    // Declared first, so the base path is switched to the test's folder before the other members
    // are built and switched back after they are gone.
    test::SheetFolder sheets;
    Sequencer surface;
    std::shared_ptr<LayerAnimation> root;
    test::ActionRecorder listener;
    // Shared by all steps, so that setting the same font again passes the very same object.
    std::shared_ptr<Font> big = std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 22);
};

TEST_F(WidgetLookChangeTest, LabelsButtonsAndCheckBoxes) {
    // A label without a background. The text comes first in its list because a colour, font or
    // alignment has nothing to show on an empty label, and it is removed last for the same reason.
    auto plain = std::make_shared<LabelAnimation>(10, 10, 200, 30);
    walk(plain,
         {
             {"text", [&] { plain->setText("gold"); }, Shows::NewFrame},
             {"colour", [&] { plain->setColor(Color(255, 0, 0)); }, Shows::NewFrame},
             {"the same colour", [&] { plain->setColor(Color(255, 0, 0)); }, Shows::NoFrame},
             {"font", [&] { plain->setFont(big); }, Shows::NewFrame},
             {"the same font", [&] { plain->setFont(big); }, Shows::NoFrame},
             {"centred", [&] { plain->setAlign(LabelAnimation::ALIGN_CENTER); }, Shows::NewFrame},
             {"centred again", [&] { plain->setAlign(LabelAnimation::ALIGN_CENTER); },
              Shows::NoFrame},
             {"moved", [&] { plain->setLocation(20, 10); }, Shows::NewFrame},
             {"moved where it is", [&] { plain->setLocation(20, 10); }, Shows::NoFrame},
             {"no text", [&] { plain->setText(std::nullopt); }, Shows::NewFrame},
         });

    // A label over a one-cell sheet of 120 x 30 pixels. The picture decides its size, so the later
    // request for 10 x 10 must leave the screen as it is.
    auto backed =
        std::make_shared<LabelAnimation>(sheets.sheet("label.png", 1, 1, 120, 30), 10, 10);
    walk(backed,
         {
             {"text", [&] { backed->setText("gold"); }, Shows::NewFrame},
             {"the same text over a new background",
              [&] {
                  // Paints the top pixel row of the label's own image white behind its back, then
                  // sets the text it already has. The step expects a new frame, so a label that
                  // skips an equal text fails here, unlike the button below, whose repeated
                  // caption must draw nothing.
                  const auto& image = backed->getImage();
                  for (int x = 0; x < image->getWidth(); ++x) {
                      image->setRGB(x, 0, 0xFFFFFFFFu);
                  }
                  backed->setText("gold");
              },
              Shows::NewFrame},
             {"a size the background overrules", [&] { backed->setSize(10, 10); }, Shows::NoFrame},
         });

    auto button = std::make_shared<ButtonAnimation>(sheets.sheet("button.png", 3, 3, 30, 30), 10,
                                                    10, 200, &listener);
    // Enabled and focused before the walk, because the focus colour and focus frame are expected
    // to show on it. Disabling is left until those steps are done.
    button->setEnabled(true);
    FocusEvent gained = test::focus(FocusEvent::FOCUS_GAINED);
    button->handleFocusEvent(gained);
    // Click area, command and listener only matter for input, so they must not cost a frame. The
    // two calls of setBounds differ only in height, 99 and then 5; the second draws nothing, so
    // the given height has no say in the look, while the width going from 200 to 240 does.
    walk(button,
         {
             {"caption", [&] { button->setText("Go"); }, Shows::NewFrame},
             {"the same caption", [&] { button->setText("Go"); }, Shows::NoFrame},
             {"colour", [&] { button->setColor(Color(0, 255, 0)); }, Shows::NewFrame},
             {"font", [&] { button->setFont(big); }, Shows::NewFrame},
             {"focus colour", [&] { button->setFocusColor(255, 0, 255, 255); }, Shows::NewFrame},
             {"focus frame", [&] { button->setFocusBounds(4, 4, 100, 20); }, Shows::NewFrame},
             {"click area", [&] { button->setClickBounds(2, 2, 50, 20); }, Shows::NoFrame},
             {"command", [&] { button->setActionCommand("GO"); }, Shows::NoFrame},
             {"listener", [&] { button->setActionListener(nullptr); }, Shows::NoFrame},
             {"wider", [&] { button->setBounds(10, 10, 240, 99); }, Shows::NewFrame},
             {"the same bounds", [&] { button->setBounds(10, 10, 240, 5); }, Shows::NoFrame},
             {"disabled", [&] { button->setEnabled(false); }, Shows::NewFrame},
             {"disabled again", [&] { button->setEnabled(false); }, Shows::NoFrame},
             {"no caption", [&] { button->setText(std::nullopt); }, Shows::NewFrame},
         });

    // One column of four cells, 24 x 24 pixels each. As with the button, the box is enabled and
    // focused before the walk, and the event made for the button serves again.
    auto box = std::make_shared<CheckBoxAnimation>(sheets.sheet("box.png", 1, 4, 24, 24), 10, 10,
                                                   200, &listener);
    box->setEnabled(true);
    box->handleFocusEvent(gained);
    walk(box, {
                  {"title", [&] { box->setTitle("Sound"); }, Shows::NewFrame},
                  {"checked", [&] { box->setChecked(true); }, Shows::NewFrame},
                  {"checked again", [&] { box->setChecked(true); }, Shows::NoFrame},
                  {"colour", [&] { box->setColor(Color(0, 0, 255)); }, Shows::NewFrame},
                  {"font", [&] { box->setFont(big); }, Shows::NewFrame},
                  {"focus frame", [&] { box->setFocusBounds(0, 0, 150, 23); }, Shows::NewFrame},
                  {"focus colour", [&] { box->setFocusColor(0, 255, 255, 255); }, Shows::NewFrame},
                  {"command", [&] { box->setActionCommand("X"); }, Shows::NoFrame},
                  {"disabled", [&] { box->setEnabled(false); }, Shows::NewFrame},
              });
}

TEST_F(WidgetLookChangeTest, TextFieldsTextAreasAndToolTips) {
    // Focused before the walk so that the caret and the selection can be seen.
    auto field = std::make_shared<TextFieldAnimation>(sheets.sheet("field.png", 3, 1, 20, 40), 10,
                                                      10, 280, &listener);
    field->setEnabled(true);
    FocusEvent gained = test::focus(FocusEvent::FOCUS_GAINED);
    field->handleFocusEvent(gained);
    // The text has to come first: caret 1 and selection index 0 are places in "ann". Its colour,
    // font, alignment and margin are changed while the letters are still readable, and the mask
    // follows. Switching a filter leaves the text already in the field alone, so it draws nothing.
    walk(field,
         {
             {"text", [&] { field->setText("ann"); }, Shows::NewFrame},
             {"caret", [&] { field->setCaretIndex(1); }, Shows::NewFrame},
             {"selection", [&] { field->setSelectionIndex(0); }, Shows::NewFrame},
             {"caret colour", [&] { field->setCaretColor(Color(0, 255, 0)); }, Shows::NewFrame},
             {"colour", [&] { field->setColor(Color(255, 0, 0)); }, Shows::NewFrame},
             {"font", [&] { field->setFont(big); }, Shows::NewFrame},
             {"centred", [&] { field->setAlign(TextFieldAnimation::ALIGN_CENTER); },
              Shows::NewFrame},
             {"margin", [&] { field->setMargin(-1, 4); }, Shows::NewFrame},
             {"masked", [&] { field->setEchoChar(U'*'); }, Shows::NewFrame},
             {"filters", [&] { field->setCyrillic(true); }, Shows::NoFrame},
             {"command", [&] { field->setActionCommand("X"); }, Shows::NoFrame},
             {"disabled", [&] { field->setEnabled(false); }, Shows::NewFrame},
         });

    // The area is 60 pixels high and gets six lines, so that there is something to scroll to at
    // 40. The thumb's colour, outline and thickness are tried before the bars are taken away, as
    // they could not show afterwards.
    auto area = std::make_shared<TextAreaAnimation>(sheets.sheet("bar.png", 6, 3, 20, 20), 10, 10,
                                                    200, 60, &listener);
    area->setEnabled(true);
    walk(area,
         {
             {"text", [&] { area->setText("one\ntwo\nthree\nfour\nfive\nsix"); }, Shows::NewFrame},
             {"colour", [&] { area->setColor(Color(0, 255, 0)); }, Shows::NewFrame},
             {"centred", [&] { area->setAlign(TextAreaAnimation::ALIGN_CENTER); }, Shows::NewFrame},
             {"centred again", [&] { area->setAlign(TextAreaAnimation::ALIGN_CENTER); },
              Shows::NoFrame},
             {"scrolled", [&] { area->setViewportY(40); }, Shows::NewFrame},
             {"scrolled where it is", [&] { area->setViewportY(40); }, Shows::NoFrame},
             {"thumb colour", [&] { area->setEnabledColor(Color(255, 0, 0)); }, Shows::NewFrame},
             {"thumb outline", [&] { area->setBorderColor(Color(0, 0, 255)); }, Shows::NewFrame},
             {"thinner thumb", [&] { area->setScrollBarThickness(6); }, Shows::NewFrame},
             {"disabled", [&] { area->setEnabled(false); }, Shows::NewFrame},
             {"no bars", [&] { area->setScrollBar(ViewportAnimation::NO_BARS); }, Shows::NewFrame},
             {"increment", [&] { area->setIncrement(5); }, Shows::NoFrame},
             {"command", [&] { area->setActionCommand("X"); }, Shows::NoFrame},
             {"font, then the text again",
              [&] {
                  // Both calls form one step, so they are judged together by a single frame; the
                  // list makes no claim about the font alone.
                  area->setFont(big);
                  area->setText("one");
              },
              Shows::NewFrame},
         });

    auto tip = std::make_shared<ToolTipAnimation>(200, 100);
    // Setting the default margin on a fresh tip changes nothing. Bounds of 50 x 50 are refused,
    // and since no frame may follow, the tip has to keep its place as well as its size; only then
    // is it moved to 40, 20.
    walk(tip,
         {
             {"text", [&] { tip->setText("A sword"); }, Shows::NewFrame},
             {"fill", [&] { tip->setFillColor(Color(0, 0, 255, 255)); }, Shows::NewFrame},
             {"the same fill", [&] { tip->setFillColor(Color(0, 0, 255, 255)); }, Shows::NoFrame},
             {"outline", [&] { tip->setBorderColor(Color(255, 0, 0)); }, Shows::NewFrame},
             {"the same margin", [&] { tip->setMargin(ToolTipAnimation::DEFAULT_MARGIN); },
              Shows::NoFrame},
             {"too small to take", [&] { tip->setBounds(0, 0, 50, 50); }, Shows::NoFrame},
             {"moved", [&] { tip->setLocation(40, 20); }, Shows::NewFrame},
         });
}

TEST_F(WidgetLookChangeTest, ArrowFieldsAndImages) {
    auto selection = std::make_shared<SelectionFieldAnimation>(
        sheets.sheet("arrows.png", 3, 3, 30, 30), 10, 10, 200, &listener);
    selection->setEnabled(true);
    // The index is read when the step runs and handed straight back, so the step holds whatever
    // choice the field starts with.
    walk(selection, {
                        {"title", [&] { selection->setTitle("Offline"); }, Shows::NewFrame},
                        {"the same title", [&] { selection->setTitle("Offline"); }, Shows::NoFrame},
                        {"colour", [&] { selection->setColor(Color(0, 255, 0)); }, Shows::NewFrame},
                        {"font", [&] { selection->setFont(big); }, Shows::NewFrame},
                        {"the same choice", [&] { selection->setIndex(selection->getIndex()); },
                         Shows::NoFrame},
                        {"disabled", [&] { selection->setEnabled(false); }, Shows::NewFrame},
                    });

    auto value = std::make_shared<ValueFieldAnimation>(sheets.sheet("values.png", 3, 3, 30, 30), 10,
                                                       10, 200, &listener);
    value->setEnabled(true);
    // The range is set before the walk, so it is part of the first picture and 5 lies inside it
    // when the value step runs.
    value->setRange(0, 10);
    walk(value, {
                    {"value", [&] { value->setValue(5); }, Shows::NewFrame},
                    {"the same value", [&] { value->setValue(5); }, Shows::NoFrame},
                    {"colour", [&] { value->setColor(Color(255, 0, 0)); }, Shows::NewFrame},
                });

    // Two cells side by side, so only the indexes 0 and 1 exist. Their red parts are 30 and 70,
    // which makes the switch to cell 1 visible. Index 7 is past the end and must leave cell 1 on
    // screen.
    auto image =
        std::make_shared<ImageAnimation>(sheets.sheet("cells.png", 2, 1, 30, 30), 10, 10, 2, 1);
    walk(image,
         {
             {"next cell", [&] { image->setImageIndex(1); }, Shows::NewFrame},
             {"the same cell", [&] { image->setImageIndex(1); }, Shows::NoFrame},
             {"a cell that does not exist", [&] { image->setImageIndex(7); }, Shows::NoFrame},
         });
}

// The root has no children here, so each frame that drawFrameIfChanged draws can only come from
// the readout or from switching it off.
TEST_F(WidgetLookChangeTest, TheFrameRateReadoutFollowsTheRateWhileTheSceneRests) {
    ManualClock clock;
    surface.setSleepTime(5);
    surface.setFpsShown(true);
    // The clock is not advanced in this loop, so all hundred frames fall on the same moment
    // however fast the machine is. drawFrame is used because nothing in the scene would ask for
    // them.
    for (int i = 0; i < 100; ++i) {
        surface.drawFrame();
    }
    // The pixels are dropped: this picture dates from before the rate is worked out, and the
    // comparison starts with the next frame.
    pixels();
    // A hundred frames in the first second: the next frame shows it, asked for by the readout.
    clock.advance(1000);
    ASSERT_TRUE(surface.drawFrameIfChanged());
    const std::vector<std::uint32_t> fast = pixels();
    // Within a second of the last frame the figure waits.
    clock.advance(500);
    EXPECT_FALSE(surface.drawFrameIfChanged());
    // Twenty seconds of rest: the figure falls, redrawn at most once a second.
    int drawn = 0;
    // Starts as the fast picture, so that the last comparison also fails if the loop draws
    // nothing.
    std::vector<std::uint32_t> last = fast;
    for (int i = 0; i < 200; ++i) {
        clock.advance(100);
        if (surface.drawFrameIfChanged()) {
            ++drawn;
            last = pixels();
        }
    }
    // 200 steps of 100 ms make 20 seconds, and half a second had already passed since the last
    // frame. One redraw a second gives 20 frames over these 20.5 seconds, so 21 leaves one to
    // spare, and the lower bound asks for a figure that falls in several stages.
    EXPECT_GE(drawn, 5);
    EXPECT_LE(drawn, 21);
    EXPECT_NE(last, fast) << "the readout froze";
    // Without the readout a resting scene draws nothing.
    surface.setFpsShown(false);
    // Hiding the readout is a change of the picture itself, so it is owed exactly one frame.
    EXPECT_TRUE(surface.drawFrameIfChanged());
    pixels();
    // Three seconds, well beyond the one-second pace of the readout, so a readout still at work in
    // secret would be caught.
    for (int i = 0; i < 30; ++i) {
        clock.advance(100);
        EXPECT_FALSE(surface.drawFrameIfChanged());
    }
}

} // namespace
} // namespace quarn
