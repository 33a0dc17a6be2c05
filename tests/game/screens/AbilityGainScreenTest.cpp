/*
 * Drives the ability gain screen without a frame loop: the tests send it the events its fields and
 * buttons would send and move a manual clock by hand. Hero and screen are given the same four
 * abilities, in the order strength, agility, stamina, charisma; the screen then settles which
 * fields can move, and Accept carries the raised one over to the hero. Focus requests, sound cues
 * and creature events are recorded and read back.
 */
#include "screens/AbilityGainScreen.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "gfx/Mutator.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Clock.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quarn::test {
namespace {

class EventLog : public CreatureListener {
public:
    void handleCreatureEvent(const CreatureEvent& event) override { ids.push_back(event.getID()); }
    std::vector<int> ids;
};

class AbilityGainScreenTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        hero = Player::create();
        Singletons::player = hero;
        hero->addCreatureListener(&events);
    }
    // The hero holds the address of the events member, so the listener is taken off before the
    // fixture is destroyed.
    void TearDown() override {
        hero->removeCreatureListener(&events);
        GameTest::TearDown();
    }
    // A hero with these base abilities and one increase to spend, and the overlay loaded.
    void load(AbilityGainScreen& screen, std::array<int, 4> v, bool female, int level) {
        hero->setFemale(female);
        hero->setLevel(level);
        hero->setAbilities(v[0], v[1], v[2], v[3]);
        screen.setAbilities(v[0], v[1], v[2], v[3]);
    }
    // A male hero with exactly one point to spend: the base score of 28 and the level's
    // choices less what the four abilities hold, charisma out of reach.
    void oneToSpend(AbilityGainScreen& screen) {
        // The base of 28 and the choices, less one and less the three sixes, leave charisma at 9
        // plus the number of choices. The four then add up to one point below what the hero may
        // hold, and charisma is too far above the sixes to be raised.
        hero->setFemale(false);
        hero->setLevel(1);
        ASSERT_EQ(hero->getBaseAbilityScore(), 28);
        charisma = 28 + hero->getAbilityChoices() - 1 - 18;
        hero->setAbilities(6, 6, 6, charisma);
        screen.setAbilities(6, 6, 6, charisma);
        ASSERT_FALSE(screen.getField(3)->isAdjustable());
    }
    // Tells whether a field can move at all, not just upwards: a field that was raised still
    // counts, since its point can be taken back.
    std::array<bool, 4> raisable(const AbilityGainScreen& screen) const {
        std::array<bool, 4> out{};
        for (int i = 0; i < 4; ++i) {
            out[i] = screen.getField(i)->isAdjustable();
        }
        return out;
    }
    // Changes the value and then sends the event by hand, with the field as its source, so that
    // the screen settles the other fields and the Accept button anew.
    static void step(AbilityGainScreen& screen, int field, int delta) {
        const auto& f = screen.getField(field);
        f->setValue(f->getValue() + delta);
        ActionEvent changed(f.get(), 0, std::nullopt);
        screen.actionPerformed(changed);
    }
    // The clock has to move first, because the mutators are updated with the new time. The step is
    // added to the time already passed; it is not a total.
    void advance(AbilityGainScreen& screen, int ms) {
        clock.advance(ms);
        const auto& w = screen.getWindow();
        for (int i = 0; i < w->getMutators(); ++i) {
            w->getMutator(i)->update(Clock::millis());
        }
    }

    // How often the sound manager was asked for the cue.
    int cues(const std::string& path) const {
        int n = 0;
        // The space before the path makes the match start where the name starts, so a longer path
        // with the same ending does not count.
        for (const auto& line : logLines("playManagedSound")) {
            n += line.ends_with(" " + path);
        }
        return n;
    }

    ManualClock clock;
    std::shared_ptr<Player> hero;
    EventLog events;
    int charisma = 0;
};

TEST_F(AbilityGainScreenTest, TheRuleOfThreeDecidesWhatMayBeRaised) {
    struct Case {
        std::array<int, 4> abilities;
        bool female;
        int level;
        std::array<bool, 4> raisable;
    };
    // An ability may not end up more than three above the lowest: 9 beside 6 would become 10, four
    // above. At level 20 the same scores pass. For a female hero strength 5 does not hold back a
    // charisma of 8, while agility 5 does.
    const Case cases[] = {
        {{6, 6, 6, 6}, false, 4, {true, true, true, true}},
        {{9, 6, 6, 6}, false, 19, {false, true, true, true}},
        {{9, 6, 6, 6}, false, 20, {true, true, true, true}},
        {{5, 6, 6, 8}, true, 4, {true, true, true, true}},
        {{5, 6, 6, 8}, false, 4, {true, true, true, false}},
        {{5, 5, 6, 8}, true, 4, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.abilities) + (c.female ? " female" : " male") +
                     " level " + std::to_string(c.level));
        AbilityGainScreen screen(960, 600);
        load(screen, c.abilities, c.female, c.level);
        EXPECT_EQ(raisable(screen), c.raisable);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(screen.getField(i)->getValue(), c.abilities[i]);
        }
    }
}

TEST_F(AbilityGainScreenTest, RaisingOneFixesTheOthersAndAcceptGivesExactlyThatPoint) {
    AbilityGainScreen screen(960, 600);
    oneToSpend(screen);
    screen.setVisible(true);
    EXPECT_FALSE(screen.getAcceptButton()->isEnabled());

    step(screen, 1, +1);
    EXPECT_TRUE(screen.getAcceptButton()->isEnabled());
    EXPECT_EQ(raisable(screen), (std::array<bool, 4>{false, true, false, false}));
    // Taking the point back frees the other fields again and locks Accept, so the choice stays
    // open until Accept is pressed.
    step(screen, 1, -1);
    EXPECT_FALSE(screen.getAcceptButton()->isEnabled());
    EXPECT_EQ(raisable(screen), (std::array<bool, 4>{true, true, true, false}));

    step(screen, 1, +1);
    ActionEvent accept(screen.getAcceptButton().get(), 0, std::nullopt);
    screen.actionPerformed(accept);
    EXPECT_EQ(hero->getAgility(), 7);
    EXPECT_EQ(hero->getStrength(), 6);
    EXPECT_EQ(hero->getCharisma(), charisma);
    EXPECT_EQ(std::count(events.ids.begin(), events.ids.end(), CreatureEvent::ABILITY_GAINED), 1);
    EXPECT_FALSE(screen.isEnabled());
}

TEST_F(AbilityGainScreenTest, FocusGoesRoundTheFieldsThatCanMove) {
    AbilityGainScreen screen(960, 600);
    oneToSpend(screen);
    screen.setVisible(true);
    ASSERT_FALSE(client->focusRequests.empty());
    EXPECT_EQ(client->focusRequests.back(), screen.getField(0));
    auto traverse = [&](Animation* from, const char* command) {
        ActionEvent event(from, 0, std::string(command));
        screen.actionPerformed(event);
        return client->focusRequests.back();
    };
    // Charisma cannot move: stamina goes on to strength, round the ring.
    EXPECT_EQ(traverse(screen.getField(2).get(), "FOCUS_TRAVERSE_FORWARD"), screen.getField(0));
    EXPECT_EQ(traverse(screen.getField(0).get(), "FOCUS_TRAVERSE_BACKWARD"), screen.getField(2));
    // Accept lies between the end and the start of the ring: backward leads to stamina, since
    // charisma is fixed, and forward to strength.
    EXPECT_EQ(traverse(screen.getAcceptButton().get(), "FOCUS_TRAVERSE_BACKWARD"),
              screen.getField(2));
    EXPECT_EQ(traverse(screen.getAcceptButton().get(), "FOCUS_TRAVERSE_FORWARD"),
              screen.getField(0));
    // With every field free, forward from charisma wraps to strength.
    load(screen, {6, 6, 6, 6}, false, 1);
    EXPECT_EQ(traverse(screen.getField(3).get(), "FOCUS_TRAVERSE_FORWARD"), screen.getField(0));
    oneToSpend(screen);
    // Once the point is spent only the raised field moves; forward from it reaches Accept.
    step(screen, 0, +1);
    EXPECT_EQ(traverse(screen.getField(0).get(), "FOCUS_TRAVERSE_FORWARD"),
              screen.getAcceptButton());
}

TEST_F(AbilityGainScreenTest, ItSlidesInWithItsCuesAndFadesOut) {
    AbilityGainScreen screen(960, 600);
    oneToSpend(screen);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.getWindowWidth(), 332);
    EXPECT_EQ(screen.getWindowHeight(), 272);
    screen.setVisible(true);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(cues(AbilityGainScreen::START_SOUND), 1);
    EXPECT_EQ(cues(AbilityGainScreen::STOP_SOUND), 0);
    const int y = 600 - 272 - 104;
    const int x = (960 - 332) / 2;
    advance(screen, 0);
    // During the first 1000 ms the window waits at 600, just below the bottom edge. Its place is y
    // = 600 - 272 - 104 = 224, and it swings past that by less each time, 208, 232, 220, before it
    // rests there.
    for (const auto& [ms, expected] :
         {std::pair{1000, 600}, {200, y - 16}, {100, y + 8}, {50, y - 4}, {50, y}}) {
        advance(screen, ms);
        EXPECT_EQ(screen.getWindow()->getY(), expected);
        EXPECT_EQ(screen.getWindow()->getX(), x);
    }
    EXPECT_EQ(cues(AbilityGainScreen::STOP_SOUND), 1);

    // Hiding only starts the fade: the screen is disabled at once but stays visible until 500 ms
    // have passed, with half the opacity left at 250.
    screen.setVisible(false);
    EXPECT_FALSE(screen.isEnabled());
    EXPECT_TRUE(screen.isVisible());
    advance(screen, 0);
    advance(screen, 250);
    EXPECT_NEAR(screen.getWindow()->getOpacity(), 0.5, 0.01);
    advance(screen, 250);
    EXPECT_FALSE(screen.isVisible());
}

} // namespace
} // namespace quarn::test
