/*
 * Drives the game view one frame at a time and checks what it does in them and what it draws or
 * floats. Each test builds its own view, mostly a recording fake, over the level and hero that the
 * fixture makes afresh. Control runs from a frame into the view's update, which may draw a pending
 * repaint, step the current turn-loop state or replay held input, so the number of frames between
 * two checks is part of what is tested. The later tests leave the frames aside and call the view
 * directly, for its offsets, its particle layer and its answers to the hero's events.
 */
#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "states/CreatureLoopState.h"
#include "states/WaitForInputState.h"
#include "support/game/GameTest.h"
#include "util/State.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

// A turn-loop state that counts its steps and may ask for a repaint in one, as the hero's
// actions do.
class CountingState : public State {
public:
    CountingState(StateMachine& machine, std::string name) : State(machine, std::move(name)) {}
    void proceed() override {
        // Counted before the callback runs, so a step that switches the state away is still
        // counted here.
        ++steps;
        if (step) {
            step();
        }
    }
    // Entry and exit do nothing, so the count moves only when the view really steps the state.
    void handleStateEntry(State*) override {}
    void handleStateExit(State*) override {}
    int steps = 0;
    std::function<void()> step;
};

// The view with its key and mouse handlers recording what reaches them.
class RecordingView : public test::FakeGameAnimation {
public:
    // The event is noted and goes no further: a replayed key leaves its mark in the list without
    // setting off a game command.
    void handleKeyEvent(KeyEvent& event) override { handled.push_back("key " + code(event)); }
    void handleMouseEvent(MouseEvent& event) override {
        handled.push_back("mouse " + std::to_string(event.getX()));
    }
    static std::string code(const KeyEvent& event) { return std::to_string(event.getKeyCode()); }
    std::vector<std::string> handled;
};

// Gives each test a new level with the hero standing at (5, 5). The expected corner positions and
// the places of the floating texts below are worked out from that tile and from the tile size of
// 32.
class GameViewDriverTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        hero = Player::create();
        level = std::make_shared<Area>(1, 1);
        level->addCreature(hero, 5, 5);
        hero->setArea(level);
    }
    // Runs one frame as the surface would. The graphics are deferred, so update only queues its
    // drawing and the flush carries it out on the image, which therefore has to live until then.
    // The picture itself is thrown away; the tests look at the view's state.
    void frame(GameAnimation& view) {
        auto out = Image::create(64, 48);
        Graphics g = Graphics::deferred(out);
        view.update(g);
        g.flush();
    }
    static KeyEvent key(int code) { return KeyEvent(KeyEvent::KEY_PRESSED, 0, 0, code, U'a'); }
    // The x coordinate doubles as the event's label, since the recording view notes nothing else
    // of a click: click(7) turns up as "mouse 7".
    static MouseEvent click(int x) {
        return MouseEvent(MouseEvent::MOUSE_PRESSED, 0, 0, x, 0, 1, false, MouseEvent::BUTTON1);
    }

    std::shared_ptr<Player> hero;
    std::shared_ptr<Area> level;
};

// Counts steps to tell drawing frames from stepping ones. A repaint that is pending when a frame
// begins uses up that frame, while one requested by the step itself costs no extra frame.
TEST_F(GameViewDriverTest, AStepWaitsForTheRepaintItAskedFor) {
    RecordingView view;
    CountingState waiting(view.getStateMachine(), "wait");
    view.getStateMachine().setState(&waiting);
    view.setArea(level); // asks for a full repaint
    frame(view);
    EXPECT_EQ(waiting.steps, 0) << "the first frame draws the level";
    frame(view);
    EXPECT_EQ(waiting.steps, 1);
    // A repaint asked for between frames (by a key, say) is drawn before the next step.
    view.repaintAll(false);
    frame(view);
    EXPECT_EQ(waiting.steps, 1) << "the frame only draws";
    frame(view);
    EXPECT_EQ(waiting.steps, 2);
    // The repaint a step asks for is drawn in the step's own frame.
    waiting.step = [&view] { view.repaintAll(false); };
    // Nothing is pending when this frame begins, so it steps. The repaint requested in that step
    // must be gone by the end of the same frame, or the count would fall one behind in the next.
    frame(view);
    EXPECT_EQ(waiting.steps, 3);
    EXPECT_EQ(view.getRepaint(), std::nullopt);
    // With the callback removed, the next frame must step straight away and take the count from 3
    // to 4, which shows that no draw-only frame was left over.
    waiting.step = nullptr;
    frame(view);
    EXPECT_EQ(waiting.steps, 4);

    // Without a level nothing at all happens.
    view.setArea(nullptr);
    // Two frames, because a single one without a step could also be a frame spent on drawing.
    frame(view);
    frame(view);
    EXPECT_EQ(waiting.steps, 4);
}

// Held input has one slot for a key and one for a mouse event. The slots are emptied one per
// frame, the key first, and only in frames that begin in the state the view knows as its wait for
// input.
TEST_F(GameViewDriverTest, HeldInputIsReplayedWhileTheHeroIsAwaitedKeysFirst) {
    RecordingView view;
    CountingState waiting(view.getStateMachine(), "wait");
    CountingState creatures(view.getStateMachine(), "creatures");
    // Makes the counting state the one the view compares with when it decides whether the hero is
    // awaited; without this, held input would not be replayed in it.
    view.setWaitForInputState(&waiting);
    view.setArea(level);
    view.getStateMachine().setState(&creatures);
    EXPECT_TRUE(view.holdKeyEvent(key(65)));
    EXPECT_TRUE(view.holdMouseEvent(click(7)));
    EXPECT_FALSE(view.holdKeyEvent(key(66))) << "a second key is dropped";
    EXPECT_FALSE(view.holdMouseEvent(click(8)));
    // The first frame goes to drawing the level and the second steps the creatures' state, so the
    // input is seen to stay held in both kinds of frame.
    frame(view);
    frame(view);
    EXPECT_TRUE(view.handled.empty()) << "held while the creatures act";

    view.getStateMachine().setState(&waiting);
    frame(view);
    EXPECT_EQ(view.handled, std::vector<std::string>{"key 65"});
    frame(view);
    EXPECT_EQ(view.handled, (std::vector<std::string>{"key 65", "mouse 7"}));
    frame(view);
    EXPECT_EQ(view.handled.size(), 2u) << "each is replayed once";
    EXPECT_TRUE(view.holdKeyEvent(key(67))) << "room again for one key";

    // A frame that begins elsewhere and ends waiting for the hero does not replay yet.
    view.getStateMachine().setState(&creatures);
    // The switch happens inside the frame's step. What counts is the state at the beginning of the
    // frame, so key 67 stays held through this one and comes out in the next.
    creatures.step = [&] { view.getStateMachine().setState(&waiting); };
    frame(view);
    EXPECT_EQ(view.handled.size(), 2u);
    frame(view);
    EXPECT_EQ(view.handled.back(), "key 67");
}

// The death message needs three things together: health at 0 or below, no animation being waited
// for, and a repaint drawn in that frame. The test supplies them one after another and expects
// silence until the last.
TEST_F(GameViewDriverTest, DeathIsToldOnceAfterTheLastAnimationEndedAndTheMapWasRedrawn) {
    test::FakeGameAnimation view;
    view.setArea(level);
    frame(view);
    // The hero dies only after a first frame has used up the repaint that setArea asked for;
    // otherwise that repaint would still be pending in the checks below.
    hero->setHealth(0);
    ASSERT_LE(hero->getHealth(), 0);
    view.setWaitingForAnimation(true); // an arrow still flies
    view.repaintAll(false);
    frame(view);
    EXPECT_TRUE(combatLog->getLines().empty());
    view.setWaitingForAnimation(false); // the arrow landed
    frame(view);
    EXPECT_TRUE(combatLog->getLines().empty()) << "nothing repainted yet";
    view.repaintAll(false);
    frame(view);
    EXPECT_EQ(combatLog->getLines(),
              std::vector<std::string>{"You die. Press $7[Enter]$0 to continue."});
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::SAVE_HERO_BUTTON});
    EXPECT_EQ(view.tutorials, std::vector<int>{-1});
    EXPECT_TRUE(view.isWaitingForDeath());
    // Another repaint meets the same conditions again, but the view is already waiting for death,
    // so neither the line nor the button code may appear a second time.
    view.repaintAll(true);
    frame(view);
    EXPECT_EQ(combatLog->getLines().size(), 1u);
    EXPECT_EQ(client->codes.size(), 1u);
}

// The surface draws the view only while it changes: the turn loop steps in the frames, so the
// view must say so until the hero's command is awaited.
TEST_F(GameViewDriverTest, TheViewChangesByItselfUntilTheHerosCommandIsAwaited) {
    Singletons::player = hero;
    test::FakeGameAnimation view;
    EXPECT_FALSE(view.changesByItself()) << "without a level";
    WaitForInputState* waiting = view.getWaitForInputState();
    view.setArea(level);
    view.getStateMachine().setState(waiting);
    EXPECT_TRUE(view.changesByItself()) << "the level waits to be drawn";
    frame(view); // draws the level
    EXPECT_TRUE(view.changesByItself()) << "the hero's turn has not begun";
    frame(view); // the turn begins: the command is awaited
    frame(view); // the picture of the level is composed once
    ASSERT_EQ(waiting->getState(), WaitForInputState::READY);
    EXPECT_FALSE(view.changesByItself()) << "at rest while the player thinks";

    EXPECT_TRUE(view.holdKeyEvent(key(65)));
    EXPECT_TRUE(view.changesByItself()) << "a held key waits for its frame";
    frame(view);
    view.repaintAll(false);
    EXPECT_TRUE(view.changesByItself()) << "a repaint waits for its frame";
    frame(view);
    frame(view);
    EXPECT_FALSE(view.changesByItself());
    // No repaint or held input is pending here, so the change of state alone has to make the view
    // report itself as changing.
    view.getStateMachine().setState(view.getCreatureLoopState());
    EXPECT_TRUE(view.changesByItself()) << "the creatures act in the frames";
    Singletons::player.reset();
}

// The layer's corner is the centre tile's place on the screen less the centre location in pixels.
// In a 960 by 600 view with tiles of 32 the centre tile starts at (960 - 32) / 2 = 464 and (600 -
// 32) / 2 = 284, so the hero at (5, 5) puts the corner at 304 and 124.
TEST_F(GameViewDriverTest, TheParticleLayerFollowsTheLevelsCorner) {
    GameAnimation view(960, 600);
    auto layer = view.getParticleEffects();
    view.setCenterLocation(3, 3); // no level: nothing moves
    EXPECT_EQ(layer->getX(), 0);
    view.setArea(level); // centred on the hero at (5, 5)
    EXPECT_EQ(layer->getX(), 464 - 5 * 32);
    EXPECT_EQ(layer->getY(), 284 - 5 * 32);
    // Column 99 is cut back to 30, which gives 464 - 960 = -496; row 0 is within the level and is
    // kept.
    view.setCenterLocation(99, 0); // kept inside the level
    EXPECT_EQ(layer->getX(), 464 - 30 * 32);
    EXPECT_EQ(layer->getY(), 284);
}

// Extra height is shared evenly above and below: 100 pixels more raise both bottom offsets by 50,
// as from 104 to 154. The minimum width and the two horizontal offsets depend on the tile size and
// stay the same for both heights.
TEST_F(GameViewDriverTest, TheWindowsStandByTheViewsHeight) {
    struct Case {
        int tile, height;
        int vertical, actionBar, minimum, horizontal, left;
    };
    const Case cases[] = {
        {32, 600, 104, 133, 960, 4, 260},
        {32, 700, 154, 183, 960, 4, 260},
        {48, 900, 145, 195, 1440, 13, 391},
        {48, 1000, 195, 245, 1440, 13, 391},
    };
    for (const Case& c : cases) {
        ImageDefines::setTileSize(c.tile);
        GameAnimation view(c.tile == 32 ? 960 : 1440, c.height);
        EXPECT_EQ(view.getVerticalWindowOffset(), c.vertical) << c.height;
        EXPECT_EQ(view.getActionBarBottomOffset(), c.actionBar) << c.height;
        EXPECT_EQ(view.getMinimumWindowWidth(), c.minimum) << c.height;
        EXPECT_EQ(view.getHorizontalWindowOffset(), c.horizontal) << c.height;
        EXPECT_EQ(view.getActionBarLeftOffset(), c.left) << c.height;
    }
    // The tile size is shared by the whole process, so the last case's 48 must not stay behind.
    ImageDefines::setTileSize(32);
}

// Each case changes the hero and then sends the event by hand. The view compares the value passed
// in with the hero's present one, so a loss of energy can be staged by passing 3 more than the
// hero has, without touching the hero.
TEST_F(GameViewDriverTest, TheHerosChangesFloatOverTheHero) {
    using Text = test::FakeGameAnimation::CombatText;
    struct Case {
        std::string name;
        std::function<int()> change; // makes the change, returns the event's old value
        int event;
        std::vector<Text> texts;
    };
    const std::vector<Case> cases = {
        {"healed at full health",
         [this] { return hero->getHealth(); },
         CreatureEvent::HEALTH_MODIFIED,
         {{"$2+0", 5, 5, 1500}}},
        {"wounded by 7",
         [this] {
             // The old health has to be read before it is lowered; the text "-7" is the difference
             // between the two.
             int old = hero->getHealth();
             hero->setHealth(old - 7);
             return old;
         },
         CreatureEvent::HEALTH_MODIFIED,
         {{"$1-7", 5, 5, 3500}}},
        {"energy spent",
         [this] { return hero->getEnergy() + 3; },
         CreatureEvent::ENERGY_MODIFIED,
         {}},
        {"energy gained",
         [this] { return hero->getEnergy() - 2; },
         CreatureEvent::ENERGY_MODIFIED,
         {{"$3+2", 5, 5, 1000}}},
        {"experience",
         [this] { return hero->getExperience() - 40; },
         CreatureEvent::EXPERIENCE_GAINED,
         {{"$0+40", 5, 5, 1000}}},
        {"friend gained",
         [] { return 0; },
         CreatureEvent::FRIEND_GAINED,
         {{"$2Friend Gained", 5, 5, 3500}}},
        {"friend lost",
         [] { return 0; },
         CreatureEvent::FRIEND_LOST,
         {{"$1Friend Lost", 5, 5, 2500}}},
        {"thirst to a comfortable level",
         [this] {
             // For a status event the number returned tells which status changed and is no old
             // value: the thirst cases return 1, the hunger case 0, and the last case 2, which is
             // neither. The thirst of 1090 set here is a level that earns no text, unlike the 10
             // in the next case.
             hero->setThirst(3 * 360 + 10);
             return 1;
         },
         CreatureEvent::STATUS_CHANGED,
         {}},
        {"thirst to parched",
         [this] {
             hero->setThirst(10);
             return 1;
         },
         CreatureEvent::STATUS_CHANGED,
         {{"$1Parched", 5, 5, 3500}}},
        {"hunger to bloated",
         [this] {
             hero->setHunger(5 * 360 + 10);
             return 0;
         },
         CreatureEvent::STATUS_CHANGED,
         {{"$0Bloated", 5, 5, 2500}}},
        {"a change of some other status", [] { return 2; }, CreatureEvent::STATUS_CHANGED, {}},
    };
    for (const Case& c : cases) {
        // A new view for each case, so that the list holds the texts of this one event alone.
        test::FakeGameAnimation view;
        view.setArea(level);
        int old = c.change();
        view.handleCreatureEvent(CreatureEvent(c.event, hero.get(), old));
        EXPECT_EQ(view.combatTexts, c.texts) << c.name;
    }
    // Another creature's changes are not the view's.
    test::FakeGameAnimation view;
    // The event is of a kind that floated a text for the hero in the table above, so here only its
    // source differs from the hero.
    Player other;
    view.handleCreatureEvent(CreatureEvent(CreatureEvent::FRIEND_LOST, &other, 0));
    EXPECT_TRUE(view.combatTexts.empty());
}

// Heritages are unlocked by the level event, and only once the hero stands at the top level. Two
// earned challenges are set, so unlocking just the first one found would fail.
TEST_F(GameViewDriverTest, TheLastLevelUnlocksEveryHeritageTheHeroEarned) {
    hero->setChallenge(Player::STRANGE_TRIP, true);
    hero->setChallenge(Player::PANDAMONIUM, true);
    test::FakeGameAnimation view;
    hero->setLevel(Creature::MAX_LEVEL - 1);
    // The same event one level too early must leave the key configuration as it was.
    view.handleCreatureEvent(CreatureEvent(CreatureEvent::LEVEL_GAINED, hero.get(), 0));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::ONE_STRANGE_TRIP)) << "not yet at 19";
    hero->setLevel(Creature::MAX_LEVEL);
    ASSERT_EQ(hero->getLevel(), Creature::MAX_LEVEL);
    view.handleCreatureEvent(CreatureEvent(CreatureEvent::LEVEL_GAINED, hero.get(), 0));
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::ONE_STRANGE_TRIP));
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::THE_PANDAMONIUM));
    EXPECT_FALSE(keyConfig->getChallenge(RewardDefines::THE_DWELLER));
}

} // namespace
} // namespace quarn
