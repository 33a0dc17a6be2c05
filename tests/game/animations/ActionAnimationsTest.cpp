/*
 * Checks the animations for casting, shooting, throwing and moving: their angles, their positions
 * over time, the events they send and the sounds of a cast. A test gives an animation its data,
 * calls animate() with pixel positions and a duration, then moves a manual clock and draws frames.
 * The start event comes from animate() itself, while a flight normally ends in the first drawn
 * frame at or after its duration. The listener records the events in order, and several tests
 * reuse one animation for successive flights.
 */
#include "animations/CastAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"
#include "platform/Clock.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// The view's side of the animations: what it heard, and the cast data at the moment it heard
// the end, as its resolution would read it.
struct Heard : AnimationListener {
    void handleAnimationEvent(AnimationEvent& event) override {
        // The value -1 marks a source that is not a cast. The spell is read during the call, since
        // by the time a test looks the animation may already hold the next cast.
        int spell = -1;
        if (auto* cast = dynamic_cast<CastAnimation*>(event.getSource())) {
            spell = cast->getSpell();
        }
        events.emplace_back(event.getID(), spell);
    }
    std::vector<std::pair<int, int>> events;
};

class ActionAnimationsTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        hero = Player::create();
        hero->setLocation(5, 5);
        layer = std::make_shared<LayerAnimation>(0, 0, 640, 480);
        layer->setVisible(true);
        surface = std::make_unique<Sequencer>(64, 64);
        surface->setRoot(layer);
    }
    void frameAfter(std::int64_t ms) {
        // The order matters: the frame shows the time after the step. Steps add up, so 75, 74 and
        // 1 land on 150.
        clock.advance(ms);
        surface->drawFrame();
    }
    template <typename Kind>
    std::shared_ptr<Kind> make() {
        // The node keeps a pointer to the fixture's listener and is drawn because it joins the
        // visible layer under the surface's root.
        auto node = std::make_shared<Kind>(&heard);
        layer->addChild(node);
        return node;
    }

    static constexpr int STARTED = AnimationEvent::ANIMATION_STARTED;
    static constexpr int ENDED = AnimationEvent::ANIMATION_ENDED;

    ManualClock clock;
    // Declared before the layer and the surface, so it is destroyed after them and outlives the
    // nodes that point to it.
    Heard heard;
    std::shared_ptr<LayerAnimation> layer;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<Player> hero;
};

TEST_F(ActionAnimationsTest, ProjectilesTurnToFaceTheirTarget) {
    struct Case {
        int dx, dy;
        int cast, shot, largeThrow;
    };
    // Pictures point up; an arrow lies diagonally, a large weapon is held 30 degrees past.
    const Case cases[] = {
        {0, -64, 0, 45, 30},     {64, 0, 90, 135, 120},   {0, 64, 180, 225, 210},
        {-64, 0, 270, 315, 300}, {64, -64, 45, 90, 75},   {-64, 64, 225, 270, 255},
        {-64, -64, 315, 0, 345}, {96, -32, 71, 116, 101},
    };
    auto weapon = std::make_shared<Weapon>();
    weapon->setAttributes(Weapon::THROWN | Weapon::LARGE);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        auto cast = make<CastAnimation>();
        cast->setData(hero, Spells::FROZEN_ORB, 0, 0, 0, 1);
        cast->animate(100, 100, 100 + c.dx, 100 + c.dy, 200);
        EXPECT_EQ(cast->getAngle(), c.cast);
        auto shot = make<ShootAnimation>();
        shot->animate(100, 100, 100 + c.dx, 100 + c.dy, 200);
        EXPECT_EQ(shot->getAngle(), c.shot);
        auto thrown = make<ThrowAnimation>();
        thrown->setData(hero, weapon, 0, 0, 0, 0);
        thrown->animate(100, 100, 100 + c.dx, 100 + c.dy, 200);
        // Halfway through the flight a turning item would have moved on by 180 degrees, so the
        // check shows that a large weapon does not turn.
        frameAfter(100);
        EXPECT_EQ(thrown->getAngle(), c.largeThrow) << "held fixed in flight";
    }

    // Anything else makes one full turn per flight.
    auto thrown = make<ThrowAnimation>();
    thrown->setData(hero, std::make_shared<Scroll>(), 0, 0, 0, 0);
    thrown->animate(0, 0, 64, 0, 200);
    // A quarter of the 200 ms flight is a quarter turn, 90 degrees; the next step reaches 150 ms
    // and so 270.
    frameAfter(50);
    EXPECT_EQ(thrown->getAngle(), 90);
    frameAfter(100);
    EXPECT_EQ(thrown->getAngle(), 270);
}

TEST_F(ActionAnimationsTest, AFlightEndsOnTimeOrWhenStoppedAndAZeroFlightInTheNextFrame) {
    auto cast = make<CastAnimation>();
    cast->setData(hero, Spells::HEALING_TOUCH, 5, 5, 0, 1);
    // Start and end are the same and the duration is 0, yet the end is not reported inside
    // animate(). The cast stays visible until a frame is drawn.
    cast->animate(160, 160, 160, 160, 0);
    EXPECT_TRUE(cast->isVisible());
    EXPECT_EQ(heard.events, (std::vector<std::pair<int, int>>{{STARTED, Spells::HEALING_TOUCH}}));
    frameAfter(1);
    EXPECT_FALSE(cast->isVisible());
    EXPECT_EQ(heard.events.back(), std::make_pair(ENDED, int(Spells::HEALING_TOUCH)));

    // 50 ms per cell over three cells: still in flight at 149 ms, landed at 150.
    heard.events.clear();
    auto shot = make<ShootAnimation>();
    shot->animate(0, 0, 96, 0, 150);
    frameAfter(75);
    // 75 of 150 ms is half the way, and half of 96 pixels is 48.
    EXPECT_EQ(shot->getLocation(), (Animation::Point{48, 0}));
    frameAfter(74);
    EXPECT_TRUE(shot->isRunning());
    frameAfter(1);
    EXPECT_FALSE(shot->isRunning());
    EXPECT_FALSE(shot->isVisible());
    EXPECT_EQ(shot->getLocation(), (Animation::Point{96, 0}));

    // A stopped flight ends like a finished one, once.
    heard.events.clear();
    shot->animate(0, 0, 96, 0, 150);
    shot->stop();
    shot->stop();
    // Draws past the planned end of the flight, so a second end event from the clock would be
    // recorded too.
    frameAfter(200);
    EXPECT_EQ(heard.events, (std::vector<std::pair<int, int>>{{STARTED, -1}, {ENDED, -1}}));
    EXPECT_FALSE(shot->isVisible());
}

TEST_F(ActionAnimationsTest, ANewCastWhileOneFliesResolvesTheOldOneWithItsOwnData) {
    auto cast = make<CastAnimation>();
    cast->setData(hero, Spells::FLAMING_ORB, 8, 5, 0, 2);
    cast->animate(0, 0, 96, 0, 150);
    frameAfter(50);
    // The old flight has 100 ms left. It must end inside this call, before the new data is stored,
    // because the listener reads the spell at that moment and has to find FLAMING_ORB.
    cast->setData(hero, Spells::FROZEN_ORB, 9, 5, 0, 3);
    cast->animate(0, 0, 128, 0, 200);
    EXPECT_EQ(heard.events, (std::vector<std::pair<int, int>>{{STARTED, Spells::FLAMING_ORB},
                                                              {ENDED, Spells::FLAMING_ORB},
                                                              {STARTED, Spells::FROZEN_ORB}}));
    frameAfter(200);
    EXPECT_EQ(heard.events.back(), std::make_pair(ENDED, int(Spells::FROZEN_ORB)));
    EXPECT_EQ(heard.events.size(), 4u);
    EXPECT_EQ(cast->getStopX(), 9);
    EXPECT_EQ(cast->getPowerLevel(), 3);
}

TEST_F(ActionAnimationsTest, AMoveCarriesItsMoverAndAChargeSplitsItsTimeBetweenTwoLegs) {
    auto mover = test::TestCreature::make();
    auto foe = test::TestCreature::make();
    auto move = make<MoveAnimation>();
    // The cells are the start 1, 1, the turning point 2, 1 and the end 4, 1. At 32 pixels a cell
    // they match the positions given to animate() below.
    move->setData(mover, foe, 1, 1, 2, 1, 4, 1);
    EXPECT_TRUE(move->isCharge());
    // Three cells at 100 ms each: 150 ms per leg, then a 50 ms pause on the end point.
    move->animate(32, 32, 64, 32, 128, 32, 300, 50);
    EXPECT_TRUE(mover->isMoving());
    // Halfway through the first leg, from 32 to 64, gives 48.
    frameAfter(75);
    EXPECT_EQ(move->getLocation(), (Animation::Point{48, 32}));
    // At 225 ms the second leg is half done: 64 to 128 gives 96. Both legs take 150 ms although
    // the second is twice as long, so the charge speeds up.
    frameAfter(150);
    EXPECT_EQ(move->getLocation(), (Animation::Point{96, 32}));
    // At 325 ms the way is done but the pause runs until 350, so the mover still counts as moving
    // and the end has not been reported.
    frameAfter(100);
    EXPECT_EQ(move->getLocation(), (Animation::Point{128, 32}));
    EXPECT_TRUE(move->isVisible());
    EXPECT_TRUE(mover->isMoving());
    frameAfter(25);
    EXPECT_FALSE(move->isVisible());
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(heard.events, (std::vector<std::pair<int, int>>{{STARTED, -1}, {ENDED, -1}}));

    // A plain step; resetting the animation lets go of the mover.
    move->setData(mover, nullptr, 4, 1, 5, 1);
    EXPECT_FALSE(move->isCharge());
    EXPECT_EQ(move->getMoveX(), 5);
    move->animate(128, 32, 160, 32, 200);
    // Set by hand so that the false below can come only from the reset.
    mover->setMoving(true);
    // Clearing the data while the step is in flight also ends it, which is why the last event
    // below is an end.
    move->setData(nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(move->getSource(), nullptr);
    EXPECT_EQ(heard.events.back(), std::make_pair(ENDED, -1));
}

TEST_F(ActionAnimationsTest, TheCastFrameAndItsSoundFollowWhatIsCast) {
    auto scroll = [](int effect) {
        auto item = std::make_shared<Scroll>();
        item->setEffect(effect);
        return item;
    };
    auto wand = [](int effect) {
        auto item = std::make_shared<Wand>();
        item->setEffect(effect);
        return item;
    };
    auto amulet = [](int effect) {
        auto item = std::make_shared<Amulet>();
        item->setEffect(effect);
        return item;
    };
    using Cast = CastAnimation;
    // Fixed numbers for two frames guard the order of the constants, since a shift would move the
    // picture shown for a cast.
    EXPECT_EQ(Cast::CYAN_BUFF_2, 44);
    EXPECT_EQ(Cast::WHITE_BLAST, 19);
    struct Case {
        const char* what;
        int frame;
        int expected;
        const char* sound;
    };
    // A frame of -1 means that the cast has no picture, and such rows have a null sound as well.
    // Two spells joined into one value give -1, because only a single spell has a frame.
    const Case cases[] = {
        {"divine reach", Cast::getSpellFrame(Spells::DIVINE_REACH), Cast::CYAN_BUFF_2,
         "spellCastBuff2"},
        {"turn undead", Cast::getSpellFrame(Spells::TURN_UNDEAD), Cast::WHITE_BLAST,
         "spellCastBlast"},
        {"capture soul", Cast::getSpellFrame(Spells::CAPTURE_SOUL), Cast::BLACK_EFFECT,
         "spellCastEffect"},
        {"mage armour", Cast::getSpellFrame(Spells::MAGE_ARMOUR), Cast::CYAN_BUFF_1,
         "spellCastBuff1"},
        {"plane shift", Cast::getSpellFrame(Spells::PLANE_SHIFT), Cast::CYAN_DISPEL,
         "spellCastDispel"},
        {"virulent orb", Cast::getSpellFrame(Spells::VIRULENT_ORB), Cast::EARTH_BLAST,
         "spellCastBlast"},
        {"two spells", Cast::getSpellFrame(Spells::CURE_POISON | Spells::CURE_DISEASE), -1,
         nullptr},
        {"evocation", Cast::getItemFrame(amulet(Amulets::EVOCATION)), Cast::MAGIC_BLAST,
         "spellCastBlast"},
        {"fire ward", Cast::getItemFrame(amulet(Amulets::FIRE_WARD)), -1, nullptr},
        {"blessing", Cast::getItemFrame(scroll(Scrolls::BLESSING)), Cast::TEAL_EFFECT,
         "spellCastEffect"},
        {"identify", Cast::getItemFrame(scroll(Scrolls::IDENTIFY)), -1, nullptr},
        {"excavation", Cast::getItemFrame(wand(Wands::EXCAVATION)), Cast::BLACK_DISPEL,
         "spellCastDispel"},
        {"zapping", Cast::getItemFrame(wand(Wands::ZAPPING)), Cast::YELLOW_DISPEL,
         "spellCastDispel"},
        {"wishing", Cast::getItemFrame(wand(Wands::WISHING)), -1, nullptr},
        {"a weapon", Cast::getItemFrame(std::make_shared<Weapon>()), -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.frame, c.expected);
        // A frame and its sound go together: a row without a sound name must get a negative index,
        // any other an index of 0 or more.
        EXPECT_EQ(Cast::getSoundIndex(c.frame) >= 0, c.sound != nullptr);
    }

    // The cast sounds at the caster's cell when it flies, and only within the hero's hearing.
    auto cast = make<CastAnimation>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows to fly are picked by their label. Renaming one of these three in the table
        // would skip its flight without failing the test.
        if (std::string(c.what) == "divine reach") {
            cast->setData(hero, Spells::DIVINE_REACH, 6, 6, 0, 1);
        } else if (std::string(c.what) == "excavation") {
            cast->setData(hero, wand(Wands::EXCAVATION), 6, 6, 0);
            // An item cast reports spell 0 and takes its picture from the item.
            EXPECT_EQ(cast->getSpell(), 0);
            EXPECT_EQ(cast->getImageIndex(), Cast::BLACK_DISPEL);
        } else if (std::string(c.what) == "wishing") {
            cast->setData(hero, wand(Wands::WISHING), 6, 6, 0);
        } else {
            continue;
        }
        cast->animate(0, 0, 32, 32, 50);
        std::vector<std::string> expected;
        if (c.sound) {
            expected.push_back(std::string("sounds/spells/") + c.sound + ".wav");
        }
        // No frame has been drawn since animate(), so the sound must start in that call. For
        // wishing the expected list is empty.
        EXPECT_EQ(output->take(), expected);
    }
    auto far = test::TestCreature::make();
    // The caster is 15 cells from the hero, too far to be heard, while the same spell sounded when
    // the hero cast it.
    far->setLocation(20, 5);
    cast->setData(far, Spells::DIVINE_REACH, 6, 6, 0, 1);
    cast->animate(0, 0, 32, 32, 50);
    EXPECT_TRUE(output->take().empty());
    // The start cell is not passed to setData() but comes from where the caster stands.
    EXPECT_EQ(cast->getStartX(), 20);
}

} // namespace
} // namespace quarn
