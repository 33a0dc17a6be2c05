/*
 * Exercises the overlay in which a trainer offers talents to the hero. setSubType() picks the
 * trainer and fills the rows from the hero's level and known talents, setVisible() opens the
 * window, and ticks and button presses are passed in as action events. Accept teaches the ticked
 * talent and fades the window, while cancel slides it down. Both animations depend on a manual
 * clock, so they move only when a test calls advance(). Results are read from the creature events,
 * the combat log and the logged sound cues.
 */
#include "screens/TalentGainScreen.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "gfx/Mutator.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "knowledge/Talents.h"
#include "platform/Clock.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarn::test {
namespace {

// Records the events the hero sends out, in order. The old value separates the overlay's own
// events from those of the hero, which may have the same ID.
class TalentEvents : public CreatureListener {
public:
    void handleCreatureEvent(const CreatureEvent& event) override {
        ids.push_back(event.getID());
        if (event.getOldValue() == 0) {
            overlay.push_back(event.getID());
        }
    }
    std::vector<int> ids;
    // The events the overlay posted itself (old value 0).
    std::vector<int> overlay;
};

// Holds a level 3 hero with no talents and an overlay that has not been opened; tests choose the
// trainer themselves.
class TalentGainScreenTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        hero = Player::create();
        hero->setLevel(3); // one talent choice
        Singletons::player = hero;
        hero->addCreatureListener(&events);
        screen = std::make_unique<TalentGainScreen>(960, 600);
    }
    void TearDown() override {
        // The overlay goes first, while the hero is still set up. The listener must then be
        // removed, because the hero holds a plain pointer to events, a member that is destroyed
        // before the hero member is.
        screen.reset();
        hero->removeCreatureListener(&events);
        GameTest::TearDown();
    }
    // One row's state as a value, so that a whole trainer can be compared in a single expectation.
    // The initialisers below follow this order: shown, enabled, checked, indented.
    struct Row {
        bool shown;
        bool enabled;
        bool checked;
        bool indented;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows() const {
        std::vector<Row> out;
        for (int i = 0; i < TalentGainScreen::ROWS; ++i) {
            const auto& box = screen->getCheckBox(i);
            out.push_back(
                {box->isVisible(), box->isEnabled(), box->isChecked(), screen->isIndented(i)});
        }
        return out;
    }
    // Setting the box alone does not tell the overlay anything, so the action event that goes with
    // a toggle is sent by hand afterwards.
    void tick(int row, bool on) {
        const auto& box = screen->getCheckBox(row);
        box->setChecked(on);
        ActionEvent toggled(box.get(), 0, std::string("FOCUS_TRAVERSE_SELECT"));
        screen->actionPerformed(toggled);
    }
    void press(const std::shared_ptr<ButtonAnimation>& button) {
        ActionEvent pressed(button.get(), 0, std::nullopt);
        screen->actionPerformed(pressed);
    }
    // Moves the clock first and then updates the window's mutators with the new time. Calling it
    // with 0 gives a freshly started animation its first update before time passes.
    void advance(int ms) {
        clock.advance(ms);
        const auto& w = screen->getWindow();
        for (int i = 0; i < w->getMutators(); ++i) {
            w->getMutator(i)->update(Clock::millis());
        }
    }
    int cues(const std::string& path) const {
        int n = 0;
        for (const auto& line : logLines("playManagedSound")) {
            // Adds 1 for a line that ends in the path. The leading space keeps a longer path with
            // the same ending from being counted.
            n += line.ends_with(" " + path);
        }
        return n;
    }

    ManualClock clock;
    std::shared_ptr<Player> hero;
    TalentEvents events;
    std::unique_ptr<TalentGainScreen> screen;
};

TEST_F(TalentGainScreenTest, TheTrainingDummyLocksTheBlowsThatNeedCrushingBlow) {
    using R = Row;
    screen->setSubType(0);
    EXPECT_EQ(screen->getSubType(), 0);
    EXPECT_EQ(screen->getTalent(2), Talents::KILLING_BLOW);
    // Rows 2 and 3 are indented and locked because they depend on row 1 above them. Connector i
    // belongs to row i + 1, so connectors 1 and 2 are visible and connector 0 is not.
    EXPECT_EQ(rows(), (std::vector<Row>{R{true, true, false, false}, R{true, true, false, false},
                                        R{true, false, false, true}, R{true, false, false, true},
                                        R{true, true, false, false}}));
    EXPECT_FALSE(screen->getConnector(0)->isVisible());
    EXPECT_TRUE(screen->getConnector(1)->isVisible());
    EXPECT_TRUE(screen->getConnector(2)->isVisible());
    EXPECT_EQ(screen->getRemainingField()->getText(), std::optional<std::string>("1"));

    hero->setTalentKnown(Talents::CRUSHING_BLOW, true);
    // Level 6 allows two talents and one is now known, which leaves 1. The known row is shown
    // ticked but disabled, and the rows that depend on it open up.
    hero->setLevel(6);
    screen->setSubType(0);
    EXPECT_EQ(rows(), (std::vector<Row>{R{true, true, false, false}, R{true, false, true, false},
                                        R{true, true, false, true}, R{true, true, false, true},
                                        R{true, true, false, false}}));
    EXPECT_EQ(screen->getRemainingField()->getText(), std::optional<std::string>("1"));
}

TEST_F(TalentGainScreenTest, TheCampFireHasFourRowsAndAnUnknownKindOffersNothing) {
    screen->setSubType(4);
    EXPECT_FALSE(screen->getCheckBox(4)->isVisible());
    EXPECT_EQ(screen->getCheckBox(4)->getTitle(), std::nullopt);
    EXPECT_FALSE(screen->getConnector(3)->isVisible());
    EXPECT_EQ(screen->getTalent(3), Talents::TRAP_MASTER);
    // A row without a talent reports 0, matching the hidden box and the missing title.
    EXPECT_EQ(screen->getTalent(4), 0);

    screen->setSubType(7);
    EXPECT_EQ(screen->getSubType(), 7);
    for (int i = 0; i < TalentGainScreen::ROWS; ++i) {
        EXPECT_FALSE(screen->getCheckBox(i)->isEnabled());
        EXPECT_FALSE(screen->getCheckBox(i)->isChecked());
    }
    // Accept finds nothing to teach.
    screen->setVisible(true);
    press(screen->getAcceptButton());
    EXPECT_TRUE(events.ids.empty());
    EXPECT_EQ(hero->getKnownTalents().getKnown(), 0);
}

TEST_F(TalentGainScreenTest, TickingSpendsThePointUntilUnticked) {
    screen->setSubType(1);
    screen->setVisible(true);
    EXPECT_FALSE(screen->getAcceptButton()->isEnabled());
    tick(0, true);
    EXPECT_EQ(screen->getRemainingField()->getText(), std::optional<std::string>("0"));
    EXPECT_TRUE(screen->getAcceptButton()->isEnabled());
    // The only point is spent, so the other rows must be closed even if their own requirements are
    // met.
    for (int i = 1; i < TalentGainScreen::ROWS; ++i) {
        EXPECT_FALSE(screen->getCheckBox(i)->isEnabled()) << i;
    }
    tick(0, false);
    EXPECT_EQ(screen->getRemainingField()->getText(), std::optional<std::string>("1"));
    EXPECT_FALSE(screen->getAcceptButton()->isEnabled());
    // Row 3 needs nothing but a free point, so it opens again as soon as the point is returned.
    // Row 1 also needs another talent and stays closed.
    EXPECT_TRUE(screen->getCheckBox(3)->isEnabled());
    EXPECT_FALSE(screen->getCheckBox(1)->isEnabled()) << "still needs aimed shot";
}

TEST_F(TalentGainScreenTest, AcceptTeachesTheTalentOnceAndFadesAway) {
    screen->setSubType(0);
    screen->setVisible(true);
    tick(4, true);
    press(screen->getAcceptButton());
    EXPECT_TRUE(hero->getKnownTalents().isKnown(Talents::SHIELD_BASH));
    // The hero reports the new talent (old value its bit), the overlay the end of the lesson.
    EXPECT_EQ(events.ids,
              (std::vector<int>{CreatureEvent::TALENT_LEARNED, CreatureEvent::TALENT_LEARNED}));
    EXPECT_EQ(events.overlay, std::vector<int>{CreatureEvent::TALENT_LEARNED});
    EXPECT_EQ(combatLog->getPlainLines(),
              std::vector<std::string>{"You have learned a new talent."});
    EXPECT_EQ(cues(TalentGainScreen::LEARNT_SOUND), 1);
    // The overlay is disabled at once, while it is still fading, so no further input is taken
    // during the fade.
    EXPECT_FALSE(screen->isEnabled());
    advance(0);
    advance(TalentGainScreen::FADE_TIME);
    EXPECT_FALSE(screen->isVisible());
    // A second press on the faded overlay teaches nothing more.
    press(screen->getAcceptButton());
    EXPECT_EQ(combatLog->getPlainLines().size(), 1u);
}

TEST_F(TalentGainScreenTest, CancelSlidesDownWithBothCuesAndLeavesTheTrainerUsable) {
    screen->setSubType(2);
    screen->setVisible(true);
    advance(0);
    advance(400);
    // Comes to 94 for the 600 pixel high screen, the resting place once the opening slide is over.
    const int y = 600 - 402 - 104;
    EXPECT_EQ(screen->getWindow()->getY(), y);
    EXPECT_EQ(cues(TalentGainScreen::START_SOUND), 1);
    EXPECT_EQ(cues(TalentGainScreen::STOP_SOUND), 1);
    press(screen->getCancelButton());
    EXPECT_EQ(events.ids, std::vector<int>{CreatureEvent::TRAINER_CANCELLED});
    EXPECT_EQ(cues(TalentGainScreen::START_SOUND), 2);
    advance(0);
    advance(100);
    // Halfway through the 200 ms slide the window is halfway between 94 and the bottom edge at
    // 600, which is 347.
    EXPECT_EQ(screen->getWindow()->getY(), (y + 600) / 2);
    EXPECT_TRUE(screen->isVisible());
    advance(100);
    EXPECT_FALSE(screen->isVisible());
    // Opening and closing each play a start and a stop cue, so a full round gives two of both. The
    // second stop cue goes with the end of the slide.
    EXPECT_EQ(cues(TalentGainScreen::STOP_SOUND), 2);
    EXPECT_EQ(hero->getKnownTalents().getKnown(), 0);
    // Opened again for the same trainer, every row is as before.
    screen->setSubType(2);
    screen->setVisible(true);
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(screen->getCheckBox(0)->isEnabled());
    EXPECT_TRUE(screen->getCancelButton()->isEnabled());
}

} // namespace
} // namespace quarn::test
