/*
 * Drives the ability and talent overlays by handing them action events and checks what reaches the
 * hero, the focus, the sound cues and the combat log. A test prepares the hero first, then fills
 * the overlay with setAbilities or setSubType, then shows it, because what the overlay offers
 * depends on the hero's level, sex and known talents. Tests about movement hang the overlay under
 * the fixture's root and step a manual clock frame by frame, while others read its state straight
 * after an event.
 */
#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "knowledge/Talents.h"
#include "platform/Clock.h"
#include "platform/FontMetrics.h"
#include "screens/AbilityGainScreen.h"
#include "screens/TalentGainScreen.h"
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::EventRecorder;

// Both overlays on an offscreen surface with a hand-driven clock, and a hero that is listened to.
class GainOverlays : public test::GameTest {
protected:
    // The overlays are never handed a hero, so it has to stand in Singletons::player as well as in
    // the fixture. The tile size is global and one test below changes it, so each test starts
    // again from 32.
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        hero = Player::create();
        hero->setName("Ann");
        hero->addCreatureListener(&heard);
        Singletons::player = hero;
        surface = std::make_unique<Sequencer>(960, 600);
        root = std::make_shared<LayerAnimation>(0, 0, 960, 600);
        root->setVisible(true);
        surface->setRoot(root);
    }
    // The hero was given the address of heard, which is declared after hero and therefore
    // destroyed before it. Unhooking it here keeps the hero from calling a recorder that is gone.
    void TearDown() override {
        hero->removeCreatureListener(&heard);
        surface.reset();
        GameTest::TearDown();
    }
    // Time moves before the frame is drawn, so the frame shows the state at the new time. Ends of
    // animations are checked after one more frame of 1 ms, which gives the screen a frame in which
    // to act on the finished movement.
    void frameAfter(std::int64_t ms) {
        clock.advance(ms);
        surface->drawFrame();
    }
    // Calls the listener directly, without passing through the control, so even a disabled Accept
    // button can be "pressed". No command stands for a plain press; the focus commands are passed
    // by name. The event lives only for the duration of this call.
    static void send(ActionListener& to, Animation* source,
                     std::optional<std::string> command = std::nullopt) {
        ActionEvent event(source, ActionEvent::ACTION_PERFORMED, std::move(command));
        to.actionPerformed(event);
    }
    // The newest focus request, or null when there has been none since the list was last cleared.
    std::shared_ptr<Animation> lastFocus() const {
        return client->focusRequests.empty() ? nullptr : client->focusRequests.back();
    }

    ManualClock clock;
    std::shared_ptr<Player> hero;
    EventRecorder heard;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<LayerAnimation> root;
};

// ---- ability points ----

struct Ranges {
    // In field order: strength, agility, stamina, charisma. The flags in raisable follow the same
    // order.
    std::array<int, 4> abilities;
    bool female;
    int level;
    std::array<bool, 4> raisable;
};

// Raising 9 to 10 beside three sixes would put it 4 above the lowest score, which is refused at
// level 19 and allowed at 20. With 5, 6, 6, 8 a ninth point of charisma is 4 above strength,
// refused for a man but allowed for a woman. With 5, 5, 6, 8 agility is just as low as strength,
// and the woman is refused too.
TEST_F(GainOverlays, TheRuleOfThreeDecidesWhichAbilitiesMayRise) {
    const std::vector<Ranges> cases = {
        {{6, 6, 6, 6}, false, 3, {true, true, true, true}},
        {{9, 6, 6, 6}, false, 19, {false, true, true, true}},
        {{9, 6, 6, 6}, false, 20, {true, true, true, true}},
        {{5, 6, 6, 8}, true, 3, {true, true, true, true}},
        {{5, 6, 6, 8}, false, 3, {true, true, true, false}},
        {{5, 5, 6, 8}, true, 3, {true, true, true, false}},
    };
    // One overlay serves all six cases, so setAbilities must also undo the limits left by the case
    // before.
    AbilityGainScreen overlay(960, 600);
    for (const Ranges& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.abilities[0] << c.abilities[1] << c.abilities[2] << c.abilities[3]
                     << " female " << c.female << " level " << c.level);
        // The overlay is told only the scores. Sex and level reach it through the hero, so both
        // are set before setAbilities.
        hero->setFemale(c.female);
        hero->setLevel(c.level);
        overlay.setAbilities(c.abilities[0], c.abilities[1], c.abilities[2], c.abilities[3]);
        for (int i = 0; i < 4; ++i) {
            const auto& field = overlay.getField(i);
            EXPECT_EQ(field->getValue(), c.abilities[std::size_t(i)]);
            // The minimum is the score the hero came with: the overlay can add points but not take
            // back old ones.
            EXPECT_EQ(field->getMinimumValue(), c.abilities[std::size_t(i)]);
            EXPECT_EQ(field->isAdjustable(), c.raisable[std::size_t(i)]) << i;
        }
    }
}

TEST_F(GainOverlays, OnePointRaisedFixesTheOthersAndAcceptAppliesIt) {
    // The creation total spent, one point earned.
    hero->setAbilities(7, 7, 7, 7);
    hero->setLevel(2);
    // Guards the premise of the test: 28 points are already placed as four sevens, and level 2
    // must leave exactly one more. With two points the other fields would not lock after a single
    // raise.
    ASSERT_EQ(hero->getBaseAbilityScore() + hero->getAbilityChoices() - 28, 1);
    AbilityGainScreen overlay(960, 600);
    overlay.setAbilities(7, 7, 7, 7);
    overlay.setVisible(true);
    EXPECT_EQ(lastFocus(), overlay.getField(0));
    EXPECT_FALSE(overlay.getAcceptButton()->isEnabled());

    const auto& agility = overlay.getField(1);
    // The value is changed and then announced by hand, because the overlay recounts the points
    // when it handles the event.
    agility->setValue(8);
    send(overlay, agility.get());
    EXPECT_TRUE(overlay.getAcceptButton()->isEnabled());
    for (int i : {0, 2, 3}) {
        EXPECT_FALSE(overlay.getField(i)->isAdjustable()) << i;
    }
    EXPECT_TRUE(agility->isAdjustable());

    // Taken back: every field may rise again and Accept waits.
    agility->setValue(7);
    send(overlay, agility.get());
    EXPECT_FALSE(overlay.getAcceptButton()->isEnabled());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(overlay.getField(i)->isAdjustable()) << i;
    }

    // Forward from charisma wraps to strength before it reaches Accept.
    client->focusRequests.clear();
    // The focus list was cleared just before, so the request read next can only come from this
    // event.
    send(overlay, overlay.getField(3).get(), Animation::FOCUS_TRAVERSE_FORWARD);
    EXPECT_EQ(lastFocus(), overlay.getField(0));

    overlay.getField(2)->setValue(8);
    send(overlay, overlay.getField(2).get());
    // Empties the recorder so that the count below covers the press of Accept and nothing earlier.
    heard.take();
    send(overlay, overlay.getAcceptButton().get());
    EXPECT_EQ(hero->getStamina(), 8);
    EXPECT_EQ(hero->getStrength(), 7);
    EXPECT_EQ(hero->getAgility(), 7);
    EXPECT_EQ(hero->getCharisma(), 7);
    int gained = 0;
    for (const auto& h : heard.take()) {
        gained += h.id == CreatureEvent::ABILITY_GAINED ? 1 : 0;
    }
    EXPECT_EQ(gained, 1);
    // Accept disables the overlay at once. Visibility is not checked here, since it ends only
    // after a fade and this test draws no frames.
    EXPECT_FALSE(overlay.isEnabled());
}

// With points still open, Accept must leave the total at 4 x 6 = 24. Without a player there is
// nobody to apply the scores to, and the press must still be harmless.
TEST_F(GainOverlays, AcceptWithPointsLeftOrWithoutAHeroOnlyCloses) {
    hero->setAbilities(6, 6, 6, 6);
    hero->setLevel(2);
    AbilityGainScreen overlay(960, 600);
    overlay.setAbilities(6, 6, 6, 6);
    overlay.setVisible(true);
    send(overlay, overlay.getAcceptButton().get());
    EXPECT_EQ(hero->getStrength() + hero->getAgility() + hero->getStamina() + hero->getCharisma(),
              24);
    EXPECT_FALSE(overlay.isEnabled());

    // Empties only the global pointer. The fixture keeps the hero alive, so its strength can still
    // be read and must be 6, although the field says 7.
    Singletons::player.reset();
    overlay.setVisible(true);
    overlay.getField(0)->setValue(7);
    send(overlay, overlay.getAcceptButton().get());
    EXPECT_EQ(hero->getStrength(), 6);
}

// Times count from the first frame after showing. The window waits below the surface at y 600 for
// 1000 ms, then swings around its rest at 600 - 272 - 104 = 224: 208 at 1200 ms, 232 at 1300 ms,
// 220 at 1350 ms, and settles after 1400 ms. The stop cue belongs to the settling, so there must
// be no sound between the two cues.
TEST_F(GainOverlays, TheAbilityWindowSlidesInWithItsCuesAndFadesOut) {
    AbilityGainScreen overlay(960, 600);
    root->addChild(overlay.getScreenRoot());
    overlay.setAbilities(6, 6, 6, 6);
    output->take();
    overlay.setVisible(true);
    surface->drawFrame();
    EXPECT_EQ(output->take(), std::vector<std::string>{AbilityGainScreen::START_SOUND});
    const auto& window = overlay.getWindow();
    const int restY = 600 - 272 - 104;
    EXPECT_EQ(window->getX(), (960 - 332) / 2);
    EXPECT_EQ(window->getY(), 600);
    frameAfter(1000);
    EXPECT_EQ(window->getY(), 600);
    frameAfter(200);
    EXPECT_EQ(window->getY(), restY - 16);
    frameAfter(100);
    EXPECT_EQ(window->getY(), restY + 8);
    frameAfter(50);
    EXPECT_EQ(window->getY(), restY - 4);
    EXPECT_TRUE(output->take().empty());
    frameAfter(50);
    frameAfter(1);
    EXPECT_EQ(window->getY(), restY);
    EXPECT_EQ(output->take(), std::vector<std::string>{AbilityGainScreen::STOP_SOUND});

    // Hiding starts a fade of 500 ms instead of removing the window: half opaque after 250 ms,
    // still visible until then, and gone once the frame after 501 ms has been drawn.
    overlay.setVisible(false);
    surface->drawFrame();
    frameAfter(250);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_NEAR(window->getOpacity(), 0.5, 0.05);
    frameAfter(251);
    frameAfter(1);
    EXPECT_FALSE(overlay.isVisible());
}

// ---- trainers ----

// The points line is read whole at both tile sizes: its caption fits its label and ends before
// the count beside it begins.
TEST_F(GainOverlays, ThePointsLineFitsBesideItsCount) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        TalentGainScreen overlay(tile == 48 ? 1440 : 960, tile == 48 ? 900 : 600);
        std::shared_ptr<LabelAnimation> caption;
        const auto& window = overlay.getWindow();
        // The caption has no getter, so it is found by its text among the window's children. If
        // the wording changes, the ASSERT below stops the test before a null caption is used.
        for (int i = 0; i < window->countChildren(); ++i) {
            auto label = std::dynamic_pointer_cast<LabelAnimation>(window->getChild(i));
            if (label && label->getText() == std::optional<std::string>("Points remaining:")) {
                caption = label;
            }
        }
        ASSERT_TRUE(caption);
        const FontMetrics metrics(caption->getFont());
        const int textWidth = metrics.stringWidth("Points remaining:");
        EXPECT_LE(textWidth, caption->getWidth());
        const auto& count = overlay.getRemainingField();
        // Both texts are centred in their labels, so the caption ends half the spare width before
        // its label does: a text of 80 in a label of 100 at x 0 ends at (100 + 80) / 2 = 90. The
        // count starts half its own spare width in, measured with one digit.
        const int captionEnd = caption->getX() + (caption->getWidth() + textWidth) / 2;
        const int countStart =
            count->getX() +
            (count->getWidth() - FontMetrics(count->getFont()).stringWidth("9")) / 2;
        EXPECT_LT(captionEnd, countStart);
    }
    ImageDefines::setTileSize(32);
}

// Row 1 is the blow the two indented rows below it depend on. Connector n belongs to row n + 1, so
// connectors 1 and 2 join rows 2 and 3, and they show whether or not the blow is known.
TEST_F(GainOverlays, ATrainingDummyTeachesTheFollowUpBlowsOnlyAfterCrushingBlow) {
    TalentGainScreen overlay(960, 600);
    for (const bool knows : {false, true}) {
        SCOPED_TRACE(knows);
        hero->setTalentKnown(Talents::CRUSHING_BLOW, knows);
        // Called again after each change to the hero, since this is where the rows are ticked and
        // enabled from the known talents. A known talent is ticked and locked, so it cannot be
        // chosen twice.
        overlay.setSubType(0);
        EXPECT_EQ(overlay.getTalent(0), Talents::BLADE_FLURRY);
        EXPECT_EQ(overlay.getTalent(2), Talents::KILLING_BLOW);
        EXPECT_EQ(overlay.getTalent(3), Talents::SWEEPING_BLOW);
        EXPECT_TRUE(overlay.isIndented(2));
        EXPECT_TRUE(overlay.isIndented(3));
        EXPECT_FALSE(overlay.isIndented(4));
        EXPECT_EQ(overlay.getCheckBox(1)->isChecked(), knows);
        EXPECT_EQ(overlay.getCheckBox(1)->isEnabled(), !knows);
        EXPECT_EQ(overlay.getCheckBox(2)->isEnabled(), knows);
        EXPECT_EQ(overlay.getCheckBox(3)->isEnabled(), knows);
        EXPECT_TRUE(overlay.getConnector(1)->isVisible());
        EXPECT_TRUE(overlay.getConnector(2)->isVisible());
        EXPECT_FALSE(overlay.getConnector(0)->isVisible());
    }
    // The camp fire has four rows: the fifth and its connector are hidden.
    overlay.setSubType(4);
    EXPECT_FALSE(overlay.getCheckBox(4)->isVisible());
    EXPECT_FALSE(overlay.getConnector(3)->isVisible());
    EXPECT_EQ(overlay.getTalent(4), 0);
    // A kind no trainer has leaves every box unticked and disabled.
    overlay.setSubType(7);
    for (int row = 0; row < TalentGainScreen::ROWS; ++row) {
        EXPECT_FALSE(overlay.getCheckBox(row)->isEnabled());
        EXPECT_FALSE(overlay.getCheckBox(row)->isChecked());
    }
}

// Ticking a box is provisional: it lowers the shown count, unlocks Accept and locks box 0, and
// unticking puts all three back. The hero learns the talent when Accept is pressed.
TEST_F(GainOverlays, TickingCountsThePointAndAcceptTeachesTheTalentOnce) {
    hero->setLevel(6);
    const int remaining = hero->getTalentChoices() - hero->getNumberOfKnownTalents();
    ASSERT_GT(remaining, 0);
    TalentGainScreen overlay(960, 600);
    root->addChild(overlay.getScreenRoot());
    overlay.setSubType(2);
    overlay.setVisible(true);
    EXPECT_EQ(lastFocus(), overlay.getCheckBox(0));
    EXPECT_EQ(overlay.getRemainingField()->getText(), std::to_string(remaining));

    const auto& box = overlay.getCheckBox(1);
    box->setChecked(true);
    send(overlay, box.get(), Animation::FOCUS_TRAVERSE_SELECT);
    EXPECT_EQ(overlay.getRemainingField()->getText(), std::to_string(remaining - 1));
    EXPECT_TRUE(overlay.getAcceptButton()->isEnabled());
    EXPECT_FALSE(overlay.getCheckBox(0)->isEnabled());

    box->setChecked(false);
    send(overlay, box.get(), Animation::FOCUS_TRAVERSE_SELECT);
    EXPECT_EQ(overlay.getRemainingField()->getText(), std::to_string(remaining));
    EXPECT_FALSE(overlay.getAcceptButton()->isEnabled());
    EXPECT_TRUE(overlay.getCheckBox(0)->isEnabled());

    box->setChecked(true);
    send(overlay, box.get(), Animation::FOCUS_TRAVERSE_SELECT);
    // Drops the events and sounds of opening and ticking, so that exactly one notice and one cue
    // can be expected from Accept.
    heard.take();
    output->take();
    send(overlay, overlay.getAcceptButton().get());
    EXPECT_TRUE(hero->isTalentKnown(Talents::KEEN_EYE));
    int learnt = 0;
    for (const auto& h : heard.take()) {
        learnt += h.id == CreatureEvent::TALENT_LEARNED ? 1 : 0;
    }
    EXPECT_EQ(learnt, 1);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You have learned a new talent."});
    EXPECT_EQ(output->take(), std::vector<std::string>{TalentGainScreen::LEARNT_SOUND});
    frameAfter(501);
    frameAfter(1);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(GainOverlays, CancelSlidesOutAndLeavesTheTrainerUsable) {
    TalentGainScreen overlay(960, 600);
    root->addChild(overlay.getScreenRoot());
    overlay.setSubType(1);
    overlay.setVisible(true);
    // Lets the slide-in finish and then discards its cues and events, so that what follows belongs
    // to Cancel.
    frameAfter(0);
    frameAfter(400);
    frameAfter(1);
    output->take();
    heard.take();

    send(overlay, overlay.getCancelButton().get());
    // Cancelling plays the start cue at once and the stop cue when the window has left, just over
    // 200 ms later. The hero sends a single notice, and nothing is written to the log.
    EXPECT_EQ(output->take(), std::vector<std::string>{TalentGainScreen::START_SOUND});
    const auto events = heard.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, CreatureEvent::TRAINER_CANCELLED);
    surface->drawFrame();
    frameAfter(201);
    frameAfter(1);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(output->take(), std::vector<std::string>{TalentGainScreen::STOP_SOUND});
    EXPECT_TRUE(combatLog->takePlainLines().empty());

    // When nothing can be learnt, the focus starts on Cancel.
    for (int bit : {Talents::AIMED_SHOT, Talents::STEADY_SHOT, Talents::DEADLY_THROW,
                    Talents::MULTI_SHOT, Talents::QUICK_SHOT}) {
        hero->setTalentKnown(bit, true);
    }
    // The same overlay is used again after Cancel. setSubType reads the hero afresh and finds the
    // five talents known, so there is no box left to take the focus.
    overlay.setSubType(1);
    overlay.setVisible(true);
    EXPECT_EQ(lastFocus(), overlay.getCancelButton());
    // Accept without a ticked box that can be chosen does nothing.
    send(overlay, overlay.getAcceptButton().get());
    EXPECT_TRUE(overlay.isEnabled());
}

} // namespace
} // namespace quarn
