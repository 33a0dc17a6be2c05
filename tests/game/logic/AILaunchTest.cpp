/*
 * Checks how a creature carries out a decision to cast, shoot, throw, zap or read. The fixture
 * builds a room with one actor and a view that records launches; a test plans the random draws,
 * calls AI::act with an offset from the actor, and then reads the animation records. A launch the
 * hero watches is started, and act returns true to wait for it. One that is unseen or skipped
 * lands within the call, leaving a stop event and a false result. A false result alone therefore
 * does not tell a landed launch from a rest or a refusal.
 */
#include "animations/CastAnimation.h"
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/AI.h"
#include "logic/Damage.h"
#include "logic/Decision.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::PlannedRandom;
using test::TestCreature;

// Draws after the planned ones come from a seeded source; a launch's 2D6 of 6 and 5 hits.
std::vector<double> plan(std::vector<double> first) {
    // The case's own draws come first because choices such as which spell to use are made before
    // the attack roll. So plan({0.0}) yields 0.0, then the dice 6 and 5, a total of 11. Leaving
    // out or adding a draw in a case shifts the dice onto the wrong question.
    first.push_back(D6.shows(6).value);
    first.push_back(D6.shows(5).value);
    return first;
}

// Ranged and arrow-using are both needed for the shooting tests, where arm() puts arrows beside
// this bow.
std::shared_ptr<Weapon> bow() {
    auto w = std::make_shared<Weapon>();
    w->setName("Bow");
    w->setSize(1, 3);
    w->setAttributes(Weapon::RANGED | Weapon::USES_ARROWS);
    w->setDamage(std::make_shared<Damage>("2"));
    return w;
}

std::shared_ptr<Arrow> arrows(int count) {
    auto a = std::make_shared<Arrow>();
    a->setName("Arrow");
    a->setSize(1, 1);
    // Marks the missile as an arrow, the kind that a bow with USES_ARROWS accepts.
    a->setArrow(true);
    a->setDamage(std::make_shared<Damage>("3"));
    a->setItemCount(count);
    return a;
}

std::shared_ptr<Weapon> knife() {
    auto k = std::make_shared<Weapon>();
    k->setName("Knife");
    k->setSize(1, 1);
    // The thrown flag is the whole attribute word, so the knife is an item to throw and not a
    // ranged weapon.
    k->setAttributes(Weapon::THROWN);
    k->setDamage(std::make_shared<Damage>("1"));
    return k;
}

// The charge count is left to the caller because a wand with none must be passed over, as the item
// test checks.
std::shared_ptr<Wand> wand(int charges) {
    auto w = std::make_shared<Wand>();
    w->setEffect(Wands::BURNING);
    w->setCharges(charges);
    return w;
}

std::shared_ptr<Scroll> scroll(int effect) {
    auto s = std::make_shared<Scroll>();
    s->setEffect(effect);
    return s;
}

// A lit room with the actor at (2, 3) and no hero unless a test places one, so that every launch
// is unseen and lands through the view's stop event.
class CreatureLaunches : public test::GameTest {
protected:
    // The view must be installed before build(), which clears its records.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        build();
    }
    // Both values are static and would reach into the next test, so they are put back before the
    // base fixture is taken down.
    void TearDown() override {
        AI::skipAllAnimations = false;
        Singletons::player = nullptr;
        GameTest::TearDown();
    }

    // A fresh room, actor and view records, for each case of a table.
    void build() {
        AI::skipAllAnimations = false;
        Singletons::player = nullptr;
        hero = nullptr;
        // The view itself stays; just its event list and counters are cleared. The animation
        // records keep what the last case wrote, so a test that reads one should first compare its
        // source with the new actor.
        view->stopEvents.clear();
        view->castStarts = view->shootStarts = view->throwStarts = 0;
        level = test::levelOf({"################", "#..............#", "#..............#",
                               "#..............#", "#..............#", "#..............#",
                               "#..............#", "################"});
        actor = TestCreature::make("Actor");
        actor->setAbilities(7, 9, 30, 7); // agility modifier 2 for a multi shot
        // Zero resistances keep the actor's own defences out of the results.
        actor->setResistances(0, 0, 0, 0, 0, 0);
        level->addCreature(actor, 2, 3);
        // Filling comes after the abilities are set, so energy and health are brought up to the
        // final maximums.
        fill(*actor);
    }

    static void fill(Creature& c) {
        // adjustEnergy takes a difference, so the missing amount is added: with 10 of 30, the call
        // passes 20. Health is set directly.
        c.adjustEnergy(c.getMaxEnergy() - c.getEnergy());
        c.setHealth(c.getMaxHealth());
    }

    // Uses the current level and actor, so it has to be called after build() or after a test has
    // swapped the level. Enmity is entered on both creatures.
    std::shared_ptr<TestCreature> foeAt(int x, int y) {
        auto foe = TestCreature::make("Foe");
        foe->setResistances(0, 0, 0, 0, 0, 0);
        level->addCreature(foe, x, y);
        fill(*foe);
        foe->addEnemy(actor);
        actor->addEnemy(foe);
        return foe;
    }

    // Puts a hero in the room, which turns launches in view into watched ones. Call it after
    // build(), which removes the hero again.
    void watchFrom(int x, int y) {
        hero = Player::create();
        Singletons::player = hero;
        level->addCreature(hero, x, y);
    }

    // Bow in the main hand, arrows in the off hand. The ASSERT ends this helper alone and not the
    // calling test, though the failure is still reported.
    void arm() {
        actor->getEquipment()->setItem(Equipment::PRI_MH, bow());
        actor->getEquipment()->setItem(Equipment::PRI_OH, arrows(12));
        ASSERT_TRUE(AI::hasRangedWeaponEquipped(actor));
    }

    // A bow waiting to be re-armed is ready again after a rest and nothing else readies it, so
    // it tells whether the actor rested.
    std::shared_ptr<Weapon> restTell() {
        // Takes the same main-hand slot as arm(), so a test uses one or the other. The bow comes
        // without arrows and serves just as a sign.
        auto w = bow();
        w->setSlowed(true);
        actor->getEquipment()->setItem(Equipment::PRI_MH, w);
        return w;
    }

    // The view hands out general animations; the casts give access to spell, talent or item, and
    // would yield null for a record of another type.
    std::shared_ptr<CastAnimation> castRecord() const {
        return std::dynamic_pointer_cast<CastAnimation>(view->getCastAnimation());
    }
    std::shared_ptr<ShootAnimation> shootRecord(int i) const {
        return std::dynamic_pointer_cast<ShootAnimation>(view->getShootAnimation(i));
    }
    std::shared_ptr<ThrowAnimation> throwRecord() const {
        return std::dynamic_pointer_cast<ThrowAnimation>(view->getThrowAnimation());
    }

    // The target is given as an offset: with the actor at (2, 3), dx 4 and dy 0 mean the cell (6,
    // 3).
    bool act(int action, int dx, int dy) {
        return AI::act(level, actor, std::make_shared<Decision>(action, dx, dy, 100));
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<TestCreature> actor;
    std::shared_ptr<Player> hero;
};

TEST_F(CreatureLaunches, ASpellThatFindsNoRoomMakesWayForAnotherOrARest) {
    struct Case {
        const char* name;
        int spells;
        bool dark; // no lit cell anywhere: nothing can be placed
        int foeDx;
        std::vector<double> draws; // the spell draws before the cast's 2D6
        int cast;                  // 0: the caster rests
    };
    const std::vector<Case> cases = {
        // The image is drawn first, finds no room, and the orb is drawn from what is left.
        {"orb after the image",
         Spells::MIRROR_IMAGE | Spells::FROZEN_ORB,
         true,
         5,
         {0.99, 0.0},
         Spells::FROZEN_ORB},
        // Both placing spells fail in turn; with nothing left the redraw ends in a rest.
        {"image and daemon, no room",
         Spells::MIRROR_IMAGE | Spells::SUMMON_DAEMON,
         true,
         5,
         {0.0, 0.0},
         0},
        {"shift, no room", Spells::PLANE_SHIFT, true, 2, {0.0}, 0},
        {"image with room", Spells::MIRROR_IMAGE, false, 6, {0.0, 0.0}, Spells::MIRROR_IMAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new room and actor per case, so neither darkness nor spent energy carries over.
        build();
        auto foe = foeAt(2 + c.foeDx, 3);
        actor->setKnownSpells(c.spells);
        auto tell = restTell();
        if (c.dark) {
            // Darkness is what takes away the room for placing spells; the check on the
            // neighbouring cell makes sure that the case really tests that.
            level->createShadows();
            ASSERT_FALSE(level->isLit(3, 3));
        }
        {
            // The inner block limits the planned draws to the act itself, so nothing after it can
            // use them up.
            PlannedRandom dice(plan(c.draws));
            EXPECT_FALSE(act(Decision::CAST, c.foeDx, 0));
        }
        // The bow is ready again exactly when the actor rested, so this tells a rest from a launch
        // where act returns false for both.
        EXPECT_EQ(!tell->isSlowed(), c.cast == 0) << "rests only with no spell left";
        if (c.cast == 0) {
            EXPECT_TRUE(view->stopEvents.empty());
            // The record may still hold the caster of an earlier case. As build() made a new
            // actor, a differing source shows that this one cast nothing.
            EXPECT_NE(castRecord()->getSource(), actor) << "nothing was cast";
            continue;
        }
        ASSERT_EQ(castRecord()->getSource(), actor);
        EXPECT_EQ(castRecord()->getSpell(), c.cast);
        // One event, and it belongs to the cast record: the spell landed once, and the failed
        // tries before it left no event.
        ASSERT_EQ(view->stopEvents, std::vector<Animation*>{view->getCastAnimation().get()});
        if (c.cast == Spells::MIRROR_IMAGE) {
            // Aimed near the middle of the way, not at the foe.
            EXPECT_LE(std::abs(castRecord()->getStopX() - (2 + c.foeDx / 2)), 2);
            EXPECT_NE(castRecord()->getStopX(), foe->getX());
        } else {
            EXPECT_EQ(castRecord()->getStopX(), foe->getX());
        }
    }
}

TEST_F(CreatureLaunches, HelpingSpellsGoToTheCreatureThereOrTheCasterRests) {
    // The ally stands one cell to the right of the actor, which is offset (1, 0) in the table.
    // Offset (3, 2) is the cell (5, 5), where nobody stands.
    auto ally = TestCreature::make("Ally");
    level->addCreature(ally, 3, 3);
    fill(*ally);
    actor->addFriend(ally);
    struct Case {
        const char* name;
        int action;
        int spells;
        int dx, dy;
        bool allyWounded;
        int cast; // 0: the caster rests
    };
    const std::vector<Case> cases = {
        {"heal the wounded ally", Decision::HEAL, Spells::HEALING_TOUCH, 1, 0, true,
         Spells::HEALING_TOUCH},
        {"heal a whole ally", Decision::HEAL, Spells::HEALING_TOUCH, 1, 0, false, 0},
        {"heal nobody", Decision::HEAL, Spells::HEALING_TOUCH, 3, 2, true, 0},
        {"buff itself", Decision::BUFF, Spells::DIVINE_GRACE, 0, 0, false, Spells::DIVINE_GRACE},
        {"buff nobody", Decision::BUFF, Spells::DIVINE_GRACE, 3, 2, false, 0},
        {"damage nobody", Decision::CAST, Spells::FROZEN_ORB, 3, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The room is not rebuilt between these cases, so the ally is healed first and then
        // wounded if the case asks for it. The actor is not refilled, so rows added here draw on
        // the same energy.
        fill(*ally);
        if (c.allyWounded) {
            ally->setHealth(1);
        }
        actor->setKnownSpells(c.spells);
        // Each case gets a newly slowed bow, otherwise one rest would make the later cases look
        // rested too.
        auto tell = restTell();
        view->stopEvents.clear();
        // Taken before the act: the checks below expect the view's existing record to be filled
        // in, not replaced by another.
        CastAnimation* record = castRecord().get();
        {
            PlannedRandom dice(plan({0.0}));
            EXPECT_FALSE(act(c.action, c.dx, c.dy));
        }
        EXPECT_EQ(!tell->isSlowed(), c.cast == 0);
        // In the resting cases the record is left unread, since it can still describe the cast of
        // an earlier row.
        if (c.cast == 0) {
            EXPECT_TRUE(view->stopEvents.empty());
            continue;
        }
        EXPECT_EQ(record->getSpell(), c.cast);
        // The target column follows the offset: 3 for the ally and 2 for the caster itself.
        EXPECT_EQ(record->getStopX(), 2 + c.dx);
        EXPECT_EQ(view->stopEvents, std::vector<Animation*>{record});
    }
}

TEST_F(CreatureLaunches, AWatchedLaunchIsDrawnAndAnUnseenOneLandsAtOnce) {
    struct Case {
        const char* name;
        int action;
    };
    const std::vector<Case> kinds = {
        {"cast", Decision::CAST}, {"shoot", Decision::SHOOT}, {"throw", Decision::THROW},
        {"zap", Decision::ZAP},   {"read", Decision::READ},
    };
    // Each of the five launches runs once watched and once skipped, ten cases in all, with the
    // same hero looking on both times.
    for (bool skip : {false, true}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + (skip ? ", skipped" : ", watched"));
            build();
            watchFrom(1, 6);
            foeAt(6, 3);
            // The actor gets everything it needs for all five actions, so the decision alone
            // settles which launch happens.
            arm();
            actor->setKnownSpells(Spells::FROZEN_ORB);
            actor->getItemArray()->addItem(knife());
            actor->getItemArray()->addItem(wand(3));
            actor->getItemArray()->addItem(scroll(Scrolls::POLYMORPH));
            // Set after build(), which turns skipping off.
            AI::skipAllAnimations = skip;
            {
                PlannedRandom dice(plan({0.0}));
                EXPECT_EQ(act(k.action, 4, 0), !skip) << "only a watched launch waits";
            }
            // Casting, zapping and reading all fly through the cast record; shooting and throwing
            // have their own.
            Animation* flight =
                k.action == Decision::SHOOT   ? static_cast<Animation*>(shootRecord(0).get())
                : k.action == Decision::THROW ? static_cast<Animation*>(throwRecord().get())
                                              : static_cast<Animation*>(castRecord().get());
            const int starts = view->castStarts + view->shootStarts + view->throwStarts;
            if (skip) {
                // Skipping wins over the watching hero: no flight is started, and the stop event
                // comes at once.
                EXPECT_EQ(starts, 0);
                EXPECT_EQ(view->stopEvents, std::vector<Animation*>{flight});
            } else {
                // A total of 1 together with 1 on the expected counter shows that no other kind of
                // flight was started.
                EXPECT_EQ(starts, 1);
                EXPECT_EQ(k.action == Decision::SHOOT   ? view->shootStarts
                          : k.action == Decision::THROW ? view->throwStarts
                                                        : view->castStarts,
                          1);
                // The flight is still under way, so its landing has not been reported.
                EXPECT_TRUE(view->stopEvents.empty());
            }
        }
    }
}

TEST_F(CreatureLaunches, AimedShotUpToFiveCellsSteadyShotFromSix) {
    struct Case {
        const char* name;
        int talents;
        int dx;
        bool tired;
        bool enemyBeside;
        bool friendBeside;
        int talent;
    };
    const int aimedSteady = Talents::AIMED_SHOT | Talents::STEADY_SHOT;
    // With both talents known, distance decides: 5 cells give the aimed shot and 6 the steady one.
    // Steady shot known alone is used even at 2 cells. A multi shot needs a second foe by the
    // target and no friend there; otherwise the actor falls back on another talent it knows, or on
    // a plain shot with talent 0.
    const std::vector<Case> cases = {
        {"aimed at 5", aimedSteady, 5, false, false, false, Talents::AIMED_SHOT},
        {"steady at 6", aimedSteady, 6, false, false, false, Talents::STEADY_SHOT},
        {"steady alone, near", Talents::STEADY_SHOT, 2, false, false, false, Talents::STEADY_SHOT},
        {"no energy, no talent", aimedSteady, 6, true, false, false, 0},
        {"multi at a crowd of foes", Talents::AIMED_SHOT | Talents::MULTI_SHOT, 4, false, true,
         false, Talents::MULTI_SHOT},
        {"no multi with a friend there", Talents::AIMED_SHOT | Talents::MULTI_SHOT, 4, false, true,
         true, Talents::AIMED_SHOT},
        {"no multi at a lone foe", Talents::MULTI_SHOT, 4, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        foeAt(2 + c.dx, 3);
        if (c.enemyBeside) {
            // The second foe stands one cell below the target, and the friend, when there is one,
            // goes one cell above it.
            foeAt(2 + c.dx, 4);
        }
        if (c.friendBeside) {
            auto ally = TestCreature::make("Ally");
            level->addCreature(ally, 2 + c.dx, 2);
            // The friendship is entered on the ally's side here, and that is enough to hold back
            // the multi shot.
            ally->addFriend(actor);
        }
        arm();
        actor->setKnownTalents(c.talents);
        if (c.tired) {
            // Takes away exactly what is left, bringing energy to zero, so that talents drop out
            // while the shot itself still goes off.
            actor->adjustEnergy(-actor->getEnergy());
        }
        {
            // No draw is planned before the dice: the talent follows from the situation and is not
            // picked at random.
            PlannedRandom dice(plan({}));
            EXPECT_FALSE(act(Decision::SHOOT, c.dx, 0));
        }
        // Records outlive a case, so the source must be the new actor before the talent read from
        // the record means anything.
        ASSERT_EQ(shootRecord(0)->getSource(), actor);
        EXPECT_EQ(shootRecord(0)->getTalent(), c.talent);
        // An unseen multi shot lands every arrow it sent, in record order.
        std::vector<Animation*> filled;
        // Record 0 carries every shot, and the others count when they have a source. The case
        // after the multi shot expects a single record again, so a new shot must also empty the
        // extra records an earlier one filled.
        for (int i = 0; i < GameAnimation::SHOOT_ANIMATIONS; ++i) {
            if (i == 0 || shootRecord(i)->getSource()) {
                filled.push_back(shootRecord(i).get());
            }
        }
        EXPECT_EQ(filled.size() > 1, c.talent == Talents::MULTI_SHOT);
        EXPECT_EQ(view->stopEvents, filled);
    }
}

TEST_F(CreatureLaunches, AWatchedMultiShotFliesEveryArrowItSentAndAThrowItsItem) {
    watchFrom(1, 6);
    foeAt(6, 3);
    // Two foes side by side make the crowd that a multi shot requires.
    foeAt(6, 4);
    arm();
    actor->setKnownTalents(Talents::MULTI_SHOT);
    {
        PlannedRandom dice(plan({}));
        ASSERT_TRUE(act(Decision::SHOOT, 4, 0));
    }
    ASSERT_EQ(shootRecord(0)->getTalent(), Talents::MULTI_SHOT);
    int flying = 0;
    for (int i = 0; i < GameAnimation::SHOOT_ANIMATIONS; ++i) {
        SCOPED_TRACE(i);
        const bool sent = shootRecord(i)->getSource() != nullptr;
        // Arrows that were sent must fly and unused records must stay still, so running has to
        // agree with having a source for each record.
        EXPECT_EQ(shootRecord(i)->isRunning(), sent);
        flying += sent ? 1 : 0;
    }
    EXPECT_GT(flying, 1);
    // The view is told once for the whole volley, not once per arrow.
    EXPECT_EQ(view->shootStarts, 1);

    // The knife is added after the shot, and the throw is made with no stop event yet received for
    // the arrows.
    actor->getItemArray()->addItem(knife());
    {
        PlannedRandom dice(plan({0.0}));
        ASSERT_TRUE(act(Decision::THROW, 4, 0));
    }
    EXPECT_TRUE(throwRecord()->isRunning());
    EXPECT_EQ(throwRecord()->getSource(), actor);
    // Covers both launches: neither the volley nor the knife has landed.
    EXPECT_TRUE(view->stopEvents.empty());
}

TEST_F(CreatureLaunches, ItemDecisionsFindTheirItemOrDoWithout) {
    auto foe = foeAt(6, 3);
    struct Case {
        const char* name;
        int action;
        std::shared_ptr<Item> carried;
        bool rests;
        bool launches;
    };
    // The items are created with the table and compared by pointer later, so the checks can tell
    // that this very item was thrown or read.
    const std::vector<Case> cases = {
        // Nothing to throw: the turn is spent without an action, not even a rest.
        {"throw, nothing to throw", Decision::THROW, nullptr, false, false},
        {"throw a knife", Decision::THROW, knife(), false, true},
        {"zap, no wand", Decision::ZAP, nullptr, true, false},
        {"zap, empty wand", Decision::ZAP, wand(0), true, false},
        {"zap a charged wand", Decision::ZAP, wand(2), false, true},
        {"read, no scroll", Decision::READ, nullptr, true, false},
        {"read a scroll", Decision::READ, scroll(Scrolls::POLYMORPH), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without emptying the pack, an item left from an earlier case could be found and used in
        // one that expects none.
        actor->getItemArray()->removeAllItems();
        if (c.carried) {
            ASSERT_TRUE(actor->getItemArray()->addItem(c.carried));
        }
        auto tell = restTell();
        view->stopEvents.clear();
        {
            PlannedRandom dice(plan({0.0}));
            EXPECT_FALSE(act(c.action, 4, 0));
        }
        // A case can end in three ways: launch, rest or neither. The two checks together tell them
        // apart, and a throw with nothing to throw is the one that shows neither.
        EXPECT_EQ(!tell->isSlowed(), c.rests);
        EXPECT_EQ(view->stopEvents.size(), c.launches ? 1u : 0u);
        if (c.action == Decision::THROW && c.launches) {
            EXPECT_EQ(throwRecord()->getItem(), c.carried);
            EXPECT_EQ(throwRecord()->getStopX(), foe->getX());
        }
        if (c.action == Decision::READ && c.launches) {
            // Reading uses up the scroll, so it must be out of the pack once the launch has
            // landed.
            EXPECT_FALSE(actor->getItemArray()->contains(c.carried)) << "read and gone";
        }
    }
}

TEST_F(CreatureLaunches, ATeleportScrollAimsAtTheShiftCellAndAPlainOneAtTheFoe) {
    auto foe = foeAt(6, 3);
    // States what the test relies on: a teleport scroll may be aimed at a place and does not need
    // a creature there.
    ASSERT_TRUE(Scrolls::canBeCastOnMapTilesOnly(Scrolls::TELEPORT) ||
                Scrolls::canBeCastOnAnyTarget(Scrolls::TELEPORT));
    // The expected cell is asked from the level before anything is launched, between the actor at
    // (2, 3) and the foe at (6, 3).
    const auto shift = level->getPlaneShiftLocation(2, 3, 6, 3, 6);
    ASSERT_TRUE(shift.has_value());
    // If both cells were the same, the two rows could not tell the two ways of aiming apart.
    ASSERT_FALSE(*shift == foe->getLocation());
    struct Case {
        const char* name;
        int effect;
        Location aim;
    };
    const std::vector<Case> cases = {
        {"teleport", Scrolls::TELEPORT, *shift},
        {"polymorph", Scrolls::POLYMORPH, foe->getLocation()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->stopEvents.clear();
        // The scroll is handed over directly, so there is no choice of item to draw for and the
        // dice come first.
        PlannedRandom dice(plan({}));
        EXPECT_FALSE(AI::castScrollAt(level, actor, 4, 0, scroll(c.effect)));
        EXPECT_EQ(castRecord()->getStopX(), c.aim.x);
        EXPECT_EQ(castRecord()->getStopY(), c.aim.y);
        EXPECT_EQ(view->stopEvents.size(), 1u);
    }
    // Without an item the launch functions give false, the same result as a launch that needs no
    // waiting.
    EXPECT_FALSE(AI::castScrollAt(level, actor, 4, 0, nullptr));
    EXPECT_FALSE(AI::throwAt(level, actor, 4, 0, nullptr));
    EXPECT_FALSE(AI::zapWandAt(level, actor, 4, 0, nullptr));
}

TEST_F(CreatureLaunches, ALaunchTheRulesRefuseSendsNoStopEvent) {
    // A pillar between the actor and its foe blocks every line of fire.
    level = test::levelOf({"#########", "#...#...#", "#########"});
    // The new level replaces the open room before foeAt() is called, as that places the foe in the
    // current level. The pillar is at column 4, with the actor at 1 and the foe at 6.
    level->addCreature(actor, 1, 1);
    auto foe = foeAt(6, 1);
    actor->setKnownSpells(Spells::FROZEN_ORB);
    actor->getItemArray()->addItem(knife());
    arm();
    // Skipping would turn any launch into a stop event at once, so an empty list below means that
    // nothing was launched, not that something is still flying.
    AI::skipAllAnimations = true;
    for (int action : {Decision::CAST, Decision::SHOOT, Decision::THROW}) {
        SCOPED_TRACE(action);
        const int energy = actor->getEnergy();
        EXPECT_FALSE(act(action, 5, 0));
        EXPECT_TRUE(view->stopEvents.empty());
        // A refused launch costs nothing and hurts nobody, which also lets the loop go on to the
        // next action without rebuilding the room.
        EXPECT_EQ(actor->getEnergy(), energy);
        EXPECT_EQ(foe->getHealth(), foe->getMaxHealth());
    }
}

} // namespace
} // namespace quarn
