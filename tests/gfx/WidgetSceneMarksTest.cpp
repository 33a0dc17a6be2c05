// The widgets keep no frame of the surface busy while they are at rest: each says that it does
// not change by itself, so each change of its look has to mark the scene.

#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/ParticleAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quarn {
namespace {

// Whether the call marked the scene changed.
bool marks(const std::function<void()>& change) {
    // The revision is one counter for all animations, not one per widget, so the call must touch
    // nothing but the widget under test. Only a difference counts: a setter that marks the scene
    // twice passes like one that marks it once.
    const std::uint64_t before = Animation::getSceneRevision();
    change();
    return Animation::getSceneRevision() != before;
}

// Works without a surface: no widget here is added to a layer, so the mark has to come from the
// setter itself and not from a parent or from drawing.
TEST(WidgetSceneMarksTest, EveryChangeOfALookMarksTheSceneAndTheSameValueDoesNot) {
    auto label = std::make_shared<LabelAnimation>(0, 0, 100, 20);
    // Given a text up front, so that the first case changes one text into another and does not
    // start from an empty label.
    label->setText("gold");
    auto button = std::make_shared<ButtonAnimation>("missing.png", 0, 0, 100, nullptr);
    auto box = std::make_shared<CheckBoxAnimation>("missing.png", 0, 0, 100, nullptr);
    auto field = std::make_shared<TextFieldAnimation>("missing.png", 0, 0, 100, nullptr);
    auto area = std::make_shared<TextAreaAnimation>(std::nullopt, 0, 0, 100, 50, nullptr);
    auto selection = std::make_shared<SelectionFieldAnimation>("missing.png", 0, 0, 100, nullptr);
    auto tip = std::make_shared<ToolTipAnimation>();
    auto image = std::make_shared<ImageAnimation>("missing.png", 0, 0);
    // A call and whether it has to move the revision.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool marked;
    };
    // Building the table runs none of the calls; the loop below runs them in this order. The order
    // counts: a repeated value is only a repeat after the case above it, and caret 1 needs the
    // text "ann" to be there.
    const Case cases[] = {
        {"label text", [&] { label->setText("silver"); }, true},
        // The same text is set again over a background that may have changed under it.
        {"label: the same text", [&] { label->setText("silver"); }, true},
        {"label colour", [&] { label->setColor(Color(1, 2, 3)); }, true},
        {"label: the same colour", [&] { label->setColor(Color(1, 2, 3)); }, false},
        {"label moved", [&] { label->setLocation(5, 5); }, true},
        {"label moved where it is", [&] { label->setLocation(5, 5); }, false},
        {"button text", [&] { button->setText("Go"); }, true},
        {"button disabled", [&] { button->setEnabled(true); }, true},
        {"check box ticked", [&] { box->setChecked(true); }, true},
        {"check box title", [&] { box->setTitle("Sound"); }, true},
        {"text field text", [&] { field->setText("ann"); }, true},
        {"text field caret", [&] { field->setCaretIndex(1); }, true},
        {"text field mask", [&] { field->setEchoChar(U'*'); }, true},
        {"text area text", [&] { area->setText("a\nb"); }, true},
        {"text area colour", [&] { area->setColor(Color(9, 9, 9)); }, true},
        {"selection index", [&] { selection->setIndex(2); }, true},
        {"selection title", [&] { selection->setTitle("Offline"); }, true},
        {"tool tip text", [&] { tip->setText("A sword"); }, true},
        {"image cell that does not exist", [&] { image->setImageIndex(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not fatal, so one wrong setter does not hide the results of the others.
        EXPECT_EQ(marks(c.change), c.marked);
    }
    // Checked after all the changes, so the widgets are asked with their texts, tick and mask in
    // place and not just as built. The list only borrows the pointers; the shared pointers above
    // keep the widgets alive.
    for (Animation* still :
         std::initializer_list<Animation*>{label.get(), button.get(), box.get(), field.get(),
                                           area.get(), selection.get(), tip.get(), image.get()}) {
        EXPECT_FALSE(still->changesByItself()) << still->getName();
    }
    // An empty layer, with no child that could make it change.
    LayerAnimation layer(0, 0, 10, 10);
    EXPECT_FALSE(layer.changesByItself());
}

TEST(WidgetSceneMarksTest, AParticleEffectChangesByItselfOnlyWhileItRuns) {
    // A small effect built from text: one emitter with three particles and a mutation lasting 100.
    ParticleAnimation effect(
        XMLTree::create("<anim width=\"32\" height=\"32\">\n  <emitter particles=\"3\">\n"
                        "    <mutation distance=\"4\" duration=\"100\"/>\n  </emitter>\n"
                        "</anim>\n"));
    EXPECT_FALSE(effect.changesByItself());
    // Starting needs a mark of its own, because the effect was at rest until then and a resting
    // scene draws no frame that could notice it.
    EXPECT_TRUE(marks([&] { effect.start(); }));
    EXPECT_TRUE(effect.changesByItself());
    // Stopped by hand, so the answer must fall back at once, without any frame being drawn in
    // between.
    effect.stop();
    EXPECT_FALSE(effect.changesByItself());
}

} // namespace
} // namespace quarn
