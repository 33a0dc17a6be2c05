/*
 * Covers both halves of a creature's turn: AI::observe looks around and returns a list of
 * decisions with chances, and AI::act carries out one decision. The fixture keeps one observer at
 * (3, 3) in a walled room, and many tests run several cases on it, so each case has to undo the
 * enemies, items and effects it added. Observing is not free of side effects: it can spend energy,
 * change flags, drop or replace the target and put an item into the pack. Chance is fixed by
 * planning the first draws, and the order of these draws is part of what the tests rely on.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Wand.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/AI.h"
#include "logic/Decision.h"
#include "logic/Target.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D6;
using test::PlannedRandom;
using test::ScriptedRandom;
using test::TestCreature;

// adjustEnergy works with differences, so the energy is first brought down to zero and then raised
// by the amount. A creature at 60 that should have 100 gets -60 and then +100, and its starting
// value does not matter.
void energise(Creature& c, int amount) {
    c.adjustEnergy(-c.getEnergy());
    c.adjustEnergy(amount);
}

// dx and dy are offsets from the observer, not cells of the level. The chances of one list add up
// to 100.
struct Expected {
    int action;
    int dx, dy;
    int chance;
};

// An open room (no hero on it, so nothing is shown) with the observer at (3, 3).
class AIObserve : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        AI::skipAllAnimations = false;
        level = test::levelOf({"############", "#..........#", "#..........#", "#..........#",
                               "#..........#", "#..........#", "#..........#", "############"});
        self = TestCreature::make("Observer");
        level->addCreature(self, 3, 3);
        energise(*self, self->getMaxEnergy());
    }

    // The enmity is set on the observer's side only, which is the side that observing looks at
    // here.
    std::shared_ptr<TestCreature> enemyAt(int x, int y) {
        auto e = TestCreature::make("Foe");
        level->addCreature(e, x, y);
        self->addEnemy(e);
        return e;
    }

    // Observes with invisibility not ignored and every further draw left to a seeded source.
    std::optional<std::vector<std::shared_ptr<Decision>>> observe() {
        // The first draw settles the question of invisibility, so the planned value has to be in
        // first place. The plan must also stay alive until the observation has returned.
        PlannedRandom plan({0.0});
        return AI::observe(level, self);
    }

    // Order counts as well as content. The assertions on presence and size come first because the
    // loop indexes the list; if one fails, it leaves this helper only, and the calling test goes
    // on.
    static void expectList(const std::optional<std::vector<std::shared_ptr<Decision>>>& list,
                           const std::vector<Expected>& expected) {
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE((*list)[i]->toString());
            EXPECT_EQ((*list)[i]->getAction(), expected[i].action);
            EXPECT_EQ((*list)[i]->getRelativeX(), expected[i].dx);
            EXPECT_EQ((*list)[i]->getRelativeY(), expected[i].dy);
            EXPECT_EQ((*list)[i]->getChance(), expected[i].chance);
        }
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<TestCreature> self;
};

TEST_F(AIObserve, MoodsComeFirstExceptForTheImmobile) {
    struct Case {
        const char* name;
        int effect;
        bool immobile;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {"blinded", Effects::BLINDED, false, {Decision::CONFUSED, 0, 0, 100}},
        {"confused", Effects::CONFUSED, false, {Decision::CONFUSED, 0, 0, 100}},
        {"afraid", Effects::AFRAID, false, {Decision::AFRAID, 0, 0, 100}},
        {"blinded but immobile", Effects::BLINDED, true, {Decision::REST, 0, 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same observer serves all cases, so the effect is taken off again at the end of the
        // round. Otherwise a blinded creature would go on into the case of the confused one.
        self->addStatusEffect(c.effect);
        self->setImmobile(c.immobile);
        expectList(observe(), {c.expected});
        self->removeStatusEffect(c.effect);
    }
    // Without a level or a creature there is no list at all, which is different from a list that
    // says rest.
    EXPECT_FALSE(AI::observe(nullptr, self).has_value());
    EXPECT_FALSE(AI::observe(level, nullptr).has_value());
}

TEST_F(AIObserve, AFollowerRestsBesideItsMasterAndWalksUpOtherwise) {
    auto master = TestCreature::make("Master");
    // (4, 4) touches (3, 3) only at the corner, and that already counts as beside.
    level->addCreature(master, 4, 4);
    self->addFriend(master);
    self->setTarget(std::make_shared<Target>(master));
    expectList(observe(), {{Decision::REST, 0, 0, 100}});
    // Two cells off it walks up, by whichever of the equally short steps.
    master->setLocation(5, 3);
    auto list = observe();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->getAction(), Decision::MOVE);
    EXPECT_EQ((*list)[0]->getRelativeX(), 1);
    EXPECT_EQ((*list)[0]->getChance(), 100);
}

TEST_F(AIObserve, AFollowerNeverZapsItsMasterButZapsAFoe) {
    // A literate creature with a charged wand three cells from the one it meets: a foe is zapped
    // on a six, a master who counts it as a friend never is, whatever the dice.
    for (const bool follower : {false, true}) {
        SCOPED_TRACE(follower ? "follower" : "foe");
        auto other = TestCreature::make(follower ? "Master" : "Foe");
        level->addCreature(other, 6, 3);
        if (follower) {
            other->addFriend(self);
            self->addFriend(other);
        } else {
            self->addEnemy(other);
        }
        self->setTarget(std::make_shared<Target>(other));
        self->setTalentKnown(Talents::LITERACY_COMMON, true);
        auto wand = std::make_shared<Wand>();
        wand->setEffect(Wands::BURNING);
        wand->setCharges(3);
        ASSERT_TRUE(self->getItemArray()->addItem(wand));
        // All 64 planned draws show a six, so however many dice the observation throws within that
        // number, each one favours zapping. The follower's result therefore cannot be put down to
        // luck.
        PlannedRandom sixes(std::vector<double>(64, D6.shows(6).value));
        const auto list = AI::observe(level, self);
        ASSERT_TRUE(list.has_value());
        ASSERT_FALSE(list->empty());
        // Both sides are truth values: for the foe the first decision must be a zap, for the
        // master it must not. The loop below extends the second half to the whole list.
        EXPECT_EQ((*list)[0]->getAction() == Decision::ZAP, !follower) << (*list)[0]->toString();
        for (const auto& decision : *list) {
            if (follower) {
                EXPECT_NE(decision->getAction(), Decision::ZAP) << decision->toString();
            }
        }
        // Wand, ties and creature are all removed, so the second round starts with a single wand
        // and with nobody else on the level.
        self->getItemArray()->removeItem(wand);
        self->removeFriend(other);
        self->removeEnemy(other);
        level->removeCreature(other);
    }
}

TEST_F(AIObserve, ARangedCasterSplitsBetweenFleeingAndCasting) {
    self->setCaster(true);
    self->setRanged(true);
    self->setKnownSpells(Spells::FROZEN_ORB);
    self->setKnownTalents(Talents::FOCUSED_CAST);
    // A flight carries the foe's offset with the sign turned: a foe on (6, 3) is at (3, 0) from
    // the observer, so fleeing is (-3, 0) and casting (3, 0). The wounded foe next to it gives an
    // even split, the unhurt one at three cells gives 25 to 75, and at five cells only the spell
    // is left.
    struct Case {
        const char* name;
        int ex, ey;
        bool wounded;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        {"d = 1, wounded enemy",
         4,
         3,
         true,
         {{Decision::FLEE, -1, 0, 50}, {Decision::CAST, 1, 0, 50}}},
        {"d = 3, unhurt enemy",
         6,
         3,
         false,
         {{Decision::FLEE, -3, 0, 25}, {Decision::CAST, 3, 0, 75}}},
        {"d = 5: no flight", 8, 3, false, {{Decision::CAST, 5, 0, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto foe = enemyAt(c.ex, c.ey);
        if (c.wounded) {
            // One missing point is enough to make the foe count as wounded.
            foe->setHealth(foe->getMaxHealth() - 1);
        }
        expectList(observe(), c.expected);
        // Clears the enmity before the foe leaves the level, so the next case sees one enemy only.
        self->removeAllEnemies(level);
        level->removeCreature(foe);
    }
}

TEST_F(AIObserve, AnArcherFleesOrShootsAndAQuickShotFleesFirst) {
    auto hero = Player::create();
    Singletons::player = hero;
    level->addCreature(hero, 10, 6);
    self->setRanged(true);
    ASSERT_TRUE(self->getItemArray()->addItem(Item::createItem("Bow", true)));
    ASSERT_TRUE(self->getItemArray()->addItem(Item::createItem("Arrow", true)));
    // Bow and arrows have to be in hand, not just in the pack. If equipping failed, the shots
    // expected below would fail for the wrong reason.
    ASSERT_TRUE(AI::equipItem(level, self));
    ASSERT_TRUE(AI::equipArrows(level, self));
    ASSERT_TRUE(AI::hasRangedWeaponEquipped(self));
    enemyAt(5, 3);
    expectList(observe(), {{Decision::FLEE, -2, 0, 50}, {Decision::SHOOT, 2, 0, 50}});

    self->setKnownTalents(Talents::QUICK_SHOT);
    // Read before observing, because with the talent the observation itself pays one point of
    // energy.
    const int energy = self->getEnergy();
    expectList(observe(), {{Decision::FLEE, -2, 0, 100}});
    // The flag marks a flight that is to be followed by a shot; it is set while deciding, before
    // anything has moved.
    EXPECT_TRUE(self->isQuickMoving());
    EXPECT_EQ(self->getEnergy(), energy - 1);
    // The follow-up turn shoots, and the flag is spent.
    self->setQuickMoving(false);
    // The state of the second turn is set by hand. The talent is taken away as well, so the sure
    // shot can come only from this flag and not from a new quick move. Without the flag the same
    // position gave 50 to 50.
    self->setQuickShooting(true);
    self->setKnownTalents(0);
    expectList(observe(), {{Decision::SHOOT, 2, 0, 100}});
    EXPECT_FALSE(self->isQuickShooting());
    Singletons::player = nullptr;
}

TEST_F(AIObserve, AnImmobileThrowerMakesItsOwnRock) {
    self->setImmobile(true);
    enemyAt(6, 3);
    // Makes sure that the rock found after the observation was created by it.
    ASSERT_FALSE(self->getItemArray()->contains(std::string("Rock")));
    auto list = observe();
    ASSERT_TRUE(self->getItemArray()->contains(std::string("Rock")));
    EXPECT_TRUE(self->getItemArray()->getFirstItem("Rock")->isStatic());
    ASSERT_TRUE(list.has_value());
    // The rock is thrown if the rules let it, else the creature rests; no second rock next time.
    const int action = (*list)[0]->getAction();
    EXPECT_TRUE(action == Decision::THROW || action == Decision::REST);
    // The result is of no interest here; the call only shows that a creature which still has its
    // rock gets no other.
    observe();
    EXPECT_EQ(self->getItemArray()->getItemCount(), 1);
}

TEST_F(AIObserve, AnEnemyWalledOffOnEverySideGivesNothing) {
    level = test::levelOf({"#######", "#.#...#", "###.#.#", "#######"});
    // The observer is placed on the new map too, in a cell enclosed by walls even at its corners.
    // With no way to the foe the outcome is no list, not a decision to rest.
    level->addCreature(self, 1, 1);
    auto foe = TestCreature::make("Foe");
    level->addCreature(foe, 3, 1);
    self->addEnemy(foe);
    self->setTarget(std::make_shared<Target>(foe));
    EXPECT_FALSE(observe().has_value());
}

// A place target (an item, a corpse, a wandering goal) does not stop an armed creature from
// looking for enemies, but an unarmed one keeps walking to it and looks for nobody.
TEST_F(AIObserve, OnlyAnArmedCreatureLooksForFoesWhileItHasAPlaceToGoTo) {
    // Seen from (3, 3) the foe in the niche is at (0, 1) and the way to the place starts with (1,
    // 0), so the direction of the step alone tells which goal won.
    struct Case {
        const char* name;
        bool armed;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {"armed: goes for the foe beside it", true, {Decision::MOVE, 0, 1, 100}},
        {"unarmed: keeps going to the place", false, {Decision::MOVE, 1, 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A corridor, so that the step towards the place is the only short one, and the foe in
        // a niche beside the creature.
        level = test::levelOf({"############", "############", "############", "#..........#",
                               "###.########", "############"});
        level->addCreature(self, 3, 3);
        // Passing null empties the main hand, which clears the sword of the armed case before the
        // unarmed one.
        self->setEquippedItem(Equipment::PRI_MH,
                              c.armed ? Item::createItem("Sword", true) : nullptr);
        enemyAt(3, 4);
        const auto place = std::make_shared<Target>(8, 3);
        self->setTarget(place);
        expectList(observe(), {c.expected});
        // The very same target object must still be set, even in the case where the creature turns
        // to the foe first.
        EXPECT_EQ(self->getTarget(), place);
    }
}

// With nothing to loot, eat or equip on the cell of its target, a creature wanders off on a 4
// and otherwise forgets the target and rests.
TEST_F(AIObserve, OnItsTargetsCellACreatureWandersOnAFourElseForgetsTheTarget) {
    for (int face = 1; face <= 6; ++face) {
        SCOPED_TRACE(face);
        // Set anew in each round, since the observation before has either replaced or dropped the
        // target. The creature itself has not moved, because observing only decides.
        self->setTarget(std::make_shared<Target>(3, 3));
        // Two draws are planned here: the one for invisibility, as in observe(), and then the die
        // that chooses between wandering and resting.
        PlannedRandom plan({0.0, D6.shows(face).value});
        const auto list = AI::observe(level, self);
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), 1u);
        if (face == 4) {
            EXPECT_EQ((*list)[0]->getAction(), Decision::MOVE);
            ASSERT_NE(self->getTarget(), nullptr);
            // The new goal must differ from the cell the creature stands on, or the next turn
            // would end up here again.
            EXPECT_FALSE(self->getTarget()->getX() == 3 && self->getTarget()->getY() == 3);
        } else {
            EXPECT_EQ((*list)[0]->getAction(), Decision::REST);
            EXPECT_EQ(self->getTarget(), nullptr);
        }
    }
}

// Takes over the room and the observer unchanged, so the tests of acting start from the same
// position.
class AIAct : public AIObserve {};

TEST_F(AIAct, AStepOntoAFriendRestsAndOntoAFoeAttacks) {
    auto buddy = TestCreature::make("Buddy");
    level->addCreature(buddy, 4, 3);
    self->addFriend(buddy);
    const int before = buddy->getHealth();
    // The offset (1, 0) leads to (4, 3), where the friend stands. The move becomes a rest: nobody
    // is hurt and nobody changes cells.
    EXPECT_FALSE(AI::act(level, self, std::make_shared<Decision>(Decision::MOVE, 1, 0, 100)));
    EXPECT_EQ(buddy->getHealth(), before);
    EXPECT_TRUE(self->isAt(3, 3));
    // A missing decision or level is accepted and gives false, so the caller has nothing to wait
    // for.
    EXPECT_FALSE(AI::act(level, self, nullptr));
    EXPECT_FALSE(AI::act(nullptr, self, std::make_shared<Decision>(Decision::REST, 100)));
}

TEST_F(AIAct, TheSkipFlagCarriesAWatchedStepOutAtOnce) {
    auto hero = Player::create();
    Singletons::player = hero;
    level->addCreature(hero, 6, 5);
    // waits is the expected return value: true means that an animation is under way. x is the
    // column the observer ends on, and the cases build on each other, from 3 to 4 and then from 4
    // to 5, so their order matters.
    struct Case {
        const char* name;
        bool skip;
        bool waits;
        int x;
    };
    const std::vector<Case> cases = {
        {"watched", false, true, 4},
        {"skipped", true, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AI::skipAllAnimations = c.skip;
        EXPECT_EQ(AI::act(level, self, std::make_shared<Decision>(Decision::MOVE, 1, 0, 100)),
                  c.waits);
        // The unseen step has happened by the time act returns.
        if (!c.waits) {
            EXPECT_TRUE(self->isAt(c.x, 3));
        }
        // Puts the observer on the cell where its step ends, so that the skipped step starts from
        // x = 4 whatever state the watched one is in.
        self->setLocation(c.x, 3);
    }
    AI::skipAllAnimations = false;
    Singletons::player = nullptr;
}

TEST_F(AIAct, ADriedUpWandRestsTheZapper) {
    auto wand = std::make_shared<Wand>();
    wand->setCharges(0);
    self->getItemArray()->addItem(wand);
    enemyAt(6, 3);
    // The script holds no draws, as a wand without charges leaves nothing to throw for.
    ScriptedRandom none{};
    EXPECT_FALSE(AI::act(level, self, std::make_shared<Decision>(Decision::ZAP, 3, 0, 100)));
    EXPECT_TRUE(self->isAt(3, 3));
}

TEST_F(AIAct, ACreatureThatCannotRestSearchesOnFiveOrSix) {
    // The hero's search is the one that is heard; full energy and health leave it nothing to
    // rest for.
    auto hero = Player::create();
    Singletons::player = hero;
    level->addCreature(hero, 6, 5);
    hero->setHealth(hero->getMaxHealth());
    energise(*hero, hero->getMaxEnergy());
    // The search is tried only by a creature that has nothing to rest for. If the hero could still
    // rest, the die would not be what decides.
    ASSERT_FALSE(AI::canRest(hero));
    struct Case {
        const char* name;
        int code;
        int face;
        bool searches;
    };
    const std::vector<Case> cases = {
        {"rest, 4", Decision::REST, 4, false},
        {"rest, 5", Decision::REST, 5, true},
        {"rest, 6", Decision::REST, 6, true},
        // A code that is not an action is a rest.
        {"code 40, 1", 40, 1, false},
        {"code 40, 6", 40, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the output, so a search heard in an earlier case is not counted in this one.
        output->take();
        auto decision = std::make_shared<Decision>(Decision::REST, 100);
        // The code is set afterwards so that the same path serves real actions and the value 40,
        // which is none.
        decision->setAction(c.code);
        // The die that decides about searching comes first; the zeros after it give fixed values
        // to whatever the turn draws next.
        PlannedRandom plan({D6.shows(c.face).value, 0.0, 0.0, 0.0, 0.0});
        EXPECT_FALSE(AI::act(level, hero, decision));
        bool searched = false;
        // The search is known only by its sound, and other cues may come with it, so the whole
        // output is looked through.
        for (const auto& cue : output->take()) {
            searched = searched || cue.find("sounds/actions/search") != std::string::npos;
        }
        EXPECT_EQ(searched, c.searches);
        EXPECT_TRUE(hero->isAt(6, 5));
    }
}

} // namespace
} // namespace quarn
