/*
 * Checks the answers the AI gives about what a creature could do next: which damage, heal or buff
 * spells it may pick, whether it may drink, cast, zap, charge or blink, and what drinking changes.
 * The fixture builds one room with a caster at full energy and an enemy beside it; a test then
 * sets spells, talents, items and distance and asks a static AI method. Tables of cases mostly
 * reuse the same creatures, so whatever one case changes must be set again or undone before the
 * next. Where an answer depends on chance, a ScriptedRandom in scope supplies the draws.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Wand.h"
#include "knowledge/Potions.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/AI.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedRandom;
using test::TestCreature;

// Sets the creature's energy to the amount (within its maximum).
void energise(Creature& c, int amount) {
    // adjustEnergy takes a difference, not a target, so the present energy is taken away first and
    // the amount is then added to zero.
    c.adjustEnergy(-c.getEnergy());
    c.adjustEnergy(amount);
}

// An open room with a caster at (2, 2) and its enemy placed by each test.
class AIOptions : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        // The floor spans x 1 to 10 and y 1 to 7, which leaves eight free cells east of the caster
        // for the distance cases.
        level = test::levelOf({"############", "#..........#", "#..........#", "#..........#",
                               "#..........#", "#..........#", "#..........#", "#..........#",
                               "############"});
        caster = TestCreature::make("Caster");
        // Energy is filled here because spells, casts and charges are refused without it; tests of
        // that refusal drain it themselves.
        energise(*caster, caster->getMaxEnergy());
        level->addCreature(caster, 2, 2);
        enemy = TestCreature::make("Enemy");
        level->addCreature(enemy, 3, 2);
    }

    // Sets the coordinates outright, with no step or path involved, so the cases of a table can
    // jump between distances in any order.
    void putEnemyAt(int x, int y) { enemy->setLocation(x, y); }

    // Builds an identified potion whose name is looked up from its effect, so the two agree. A
    // test that needs an unidentified one must clear the flag afterwards.
    std::shared_ptr<Potion> potion(int effect) {
        auto p = std::make_shared<Potion>();
        p->setEffect(effect);
        p->setName(Potions::getName(effect));
        // The drinker looks for its potions by their full names.
        p->setIdentified(true);
        return p;
    }

    // Records the floating combat texts, which is how the drinking test notices a gulp.
    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<TestCreature> caster;
    std::shared_ptr<TestCreature> enemy;
};

// The caster knows three placing spells, and distance decides which of them are candidates: plane
// shift at 2, mirror image and the daemon at 4, nothing at 3. The result is a single spell flag,
// or 0 when no candidate is left.
TEST_F(AIOptions, PlacingSpellsAreOfferedOnlyAtTheirDistances) {
    caster->setKnownSpells(Spells::MIRROR_IMAGE | Spells::PLANE_SHIFT | Spells::SUMMON_DAEMON);
    struct Case {
        const char* name;
        int ex, ey;
        // Mask of spells to leave out of the choice; several flags may be joined.
        int excluded;
        double draw; // < 0: no draw expected
        int expected;
    };
    // Distances in the names follow the larger axis difference from (2, 2): (4, 4) is 2 away and
    // (6, 3) is 4 away. With two candidates a draw of 0.0 takes the first and 0.99 the last.
    // Leaving out mirror image makes the daemon the only candidate, so the same 0.0 now yields the
    // daemon, still at the cost of one draw.
    const std::vector<Case> cases = {
        {"3 away: none of them", 5, 2, 0, -1, 0},
        {"2 away: plane shift", 4, 4, 0, 0.0, Spells::PLANE_SHIFT},
        {"4 away, first draw", 6, 3, 0, 0.0, Spells::MIRROR_IMAGE},
        {"4 away, last draw", 6, 3, 0, 0.99, Spells::SUMMON_DAEMON},
        {"4 away, mirror image left out", 6, 3, Spells::MIRROR_IMAGE, 0.0, Spells::SUMMON_DAEMON},
        {"4 away, both left out", 6, 3, Spells::MIRROR_IMAGE | Spells::SUMMON_DAEMON, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putEnemyAt(c.ex, c.ey);
        std::vector<test::Draw> draws;
        // A negative value leaves the script empty, since with no candidate there is nothing to
        // choose between.
        if (c.draw >= 0) {
            draws.emplace_back(c.draw);
        }
        ScriptedRandom script(draws);
        EXPECT_EQ(AI::getRandomDamageSpell(caster, enemy, c.excluded), c.expected);
    }
}

TEST_F(AIOptions, AnOrbIsCastWhenTheMirrorImageCannotBeLeftOut) {
    // An orb cannot be excluded: only placing spells can.
    caster->setKnownSpells(Spells::MIRROR_IMAGE | Spells::FROZEN_ORB);
    putEnemyAt(7, 2);
    // One draw is scripted although both known spells are in the excluded mask, because the orb
    // stays a candidate and is still drawn.
    ScriptedRandom script{0.0};
    EXPECT_EQ(AI::getRandomDamageSpell(caster, enemy, Spells::MIRROR_IMAGE | Spells::FROZEN_ORB),
              Spells::FROZEN_ORB);
}

// Dispel magic counts as damage against a creature under a magic effect, and as a heal for a
// friend that is under none. One table checks both sides by giving the enemy and the friend the
// same state.
TEST_F(AIOptions, DispelMagicHealsFriendsAndHurtsTheEnchanted) {
    caster->setKnownSpells(Spells::DISPEL_MAGIC);
    auto friendly = TestCreature::make("Friend");
    level->addCreature(friendly, 2, 3);
    caster->addFriend(friendly);
    struct Case {
        const char* name;
        bool enchanted;
        bool damage, heal;
    };
    // The order matters: effects are added in the loop and not taken off, so the case without them
    // has to come first.
    const std::vector<Case> cases = {
        {"no magic effect", false, false, true},
        {"under a magic effect", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.enchanted) {
            enemy->addStatusEffect(Effects::DIVINE_GRACE);
            friendly->addStatusEffect(Effects::DIVINE_GRACE);
        }
        EXPECT_EQ(AI::isDamageSpellKnown(caster, enemy), c.damage);
        EXPECT_EQ(AI::isHealSpellKnown(caster, friendly), c.heal);
    }
    // Never a heal for a stranger, and nothing at all without energy.
    enemy->removeStatusEffect(Effects::DIVINE_GRACE);
    EXPECT_FALSE(AI::isHealSpellKnown(caster, enemy));
    // The effect is put back so that damage would be possible again and the lack of energy is the
    // only reason left for a no.
    enemy->addStatusEffect(Effects::DIVINE_GRACE);
    energise(*caster, 0);
    EXPECT_FALSE(AI::isDamageSpellKnown(caster, enemy));
}

// Compares two views of the same target: whether a helping spell is worth considering, and which
// heal is drawn once healing is chosen. The creature is both helper and target, so its own wounds,
// effects and caster flag decide.
TEST_F(AIOptions, HelpingSpellsFollowTheTargetsNeeds) {
    struct Case {
        const char* name;
        int spells;
        bool wounded, renewing, casterTarget, illusion;
        bool heal, buff;
        // The heal expected from the draw, or 0 if none is; it may be set even where heal is
        // false, because the draw checks less than the question does.
        int drawnHeal;
    };
    // The illusion row shows the difference: both questions answer no, yet the draw still returns
    // the healing touch. Divine reach is a buff only for a target that is itself a caster.
    const std::vector<Case> cases = {
        {"unhurt, renewing touch only", Spells::RENEWING_TOUCH, false, false, false, false, false,
         false, 0},
        {"wounded", Spells::RENEWING_TOUCH, true, false, false, false, true, false,
         Spells::RENEWING_TOUCH},
        // Asking leaves out a renewal already running; drawing does not.
        {"wounded and renewing", Spells::RENEWING_TOUCH, true, true, false, false, false, false,
         Spells::RENEWING_TOUCH},
        {"an illusion helps nobody", Spells::HEALING_TOUCH | Spells::DIVINE_GRACE, true, false,
         false, true, false, false, Spells::HEALING_TOUCH},
        {"divine reach for a non-caster", Spells::DIVINE_REACH, false, false, false, false, false,
         false, 0},
        {"divine reach for a caster", Spells::DIVINE_REACH, false, false, true, false, false, true,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new creature for each case keeps a renewal or an illusion flag from reaching the next
        // one.
        auto self = TestCreature::make("Self");
        level->addCreature(self, 5, 5);
        energise(*self, self->getMaxEnergy());
        self->setKnownSpells(c.spells);
        self->setCaster(c.casterTarget);
        self->setIllusion(c.illusion);
        // One point below the maximum is enough to count as wounded.
        self->setHealth(c.wounded ? self->getMaxHealth() - 1 : self->getMaxHealth());
        if (c.renewing) {
            self->addStatusEffect(Effects::RENEWING_TOUCH);
        }
        EXPECT_EQ(AI::isHealSpellKnown(self, self), c.heal);
        EXPECT_EQ(AI::isBuffSpellKnown(self, self), c.buff);
        {
            std::vector<test::Draw> draws;
            // The script holds a draw only where a heal is expected, so the rows with 0 also state
            // that no random number is needed.
            if (c.drawnHeal != 0) {
                draws.emplace_back(0.0);
            }
            ScriptedRandom script(draws);
            EXPECT_EQ(AI::getRandomHealSpell(self, self), c.drawnHeal);
        }
        level->removeCreature(self);
    }
}

// A wounded drinker with only a healing potion needs the enemy 2 away on both axes: (4, 4) passes,
// while (4, 2) fails because the rows are equal. With a poison lying first, the answer is yes even
// at (4, 2) or with the enemy adjacent.
TEST_F(AIOptions, DrinkingNeedsRoomOnBothAxesUnlessThePotionIsPoison) {
    caster->setHealth(caster->getMaxHealth() - 3);
    struct Case {
        const char* name;
        int ex, ey;
        bool poisonFirst;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"diagonal 2", 4, 4, false, true},
        {"straight 2", 4, 2, false, false},
        {"straight 2, poison first", 4, 2, true, true},
        {"adjacent, poison first", 3, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, or a poison from an earlier row would change the answer of a
        // later one.
        caster->getItemArray()->removeAllItems();
        if (c.poisonFirst) {
            // A mask ANDed with its own negative keeps just its lowest set bit, for example 12 &
            // -12 = 4, so the potion gets one poison effect instead of the whole mask.
            caster->getItemArray()->addItem(potion(Potions::POISON_MASK & -Potions::POISON_MASK));
        }
        caster->getItemArray()->addItem(potion(Potions::HEALING));
        putEnemyAt(c.ex, c.ey);
        EXPECT_EQ(AI::canDrinkPotion(level, caster, enemy), c.expected);
    }
    // Drinking takes the healing potion first either way, and it is used up.
    ASSERT_TRUE(AI::drinkPotion(level, caster));
    EXPECT_FALSE(caster->getItemArray()->contains(*Potions::getName(Potions::HEALING)));
    // The last case left a poison and a healing potion, so the potion still found here is the
    // poison, which was not drunk.
    EXPECT_EQ(caster->getItemArray()->getFirstItemByType("potion") != nullptr, true);
}

// Recognition must rest on the potion's effect, not on its name or on the hero's knowledge.
// Whatever the flags say, the healing potion is drunk and the insight potion ahead of it stays.
TEST_F(AIOptions, ADrinkerFindsItsPotionsByKindWhateverTheHeroCallsThem) {
    struct Case {
        const char* what;
        bool identified;
        bool heroKnowsKind;
    };
    const std::vector<Case> cases = {
        {"unidentified, kind unknown to the hero", false, false},
        {"unidentified, kind known to the hero", false, true},
        {"identified", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hero = Player::create();
        hero->setPotionKnown(Potions::HEALING, c.heroKnowsKind);
        hero->setPotionKnown(Potions::INSIGHT, c.heroKnowsKind);
        caster->getItemArray()->removeAllItems();
        // Wounded anew each time, because the drink of the previous case healed the caster.
        caster->setHealth(caster->getMaxHealth() - 3);
        auto insight = potion(Potions::INSIGHT);
        auto healing = potion(Potions::HEALING);
        // The helper marks its potions as identified, so the flag of the case has to be set after
        // they are made.
        insight->setIdentified(c.identified);
        healing->setIdentified(c.identified);
        // Another draught lies first: only its kind tells the healing one apart.
        caster->getItemArray()->addItem(insight);
        caster->getItemArray()->addItem(healing);
        // Two away on both axes, the position at which drinking is allowed without a poison.
        putEnemyAt(4, 4);
        EXPECT_TRUE(AI::canDrinkPotion(level, caster, enemy));
        ASSERT_TRUE(AI::drinkPotion(level, caster));
        // Looked up by object rather than by name, so the check holds for unidentified potions
        // too.
        EXPECT_FALSE(caster->getItemArray()->contains(healing));
        EXPECT_TRUE(caster->getItemArray()->contains(insight));
        // Confirms from the drinker's side that the insight potion had no effect on it.
        EXPECT_FALSE(caster->isInsightful());
    }
    Singletons::player = nullptr;
}

TEST_F(AIOptions, DrinkingShowsAGulpOnlyNearTheHero) {
    auto hero = Player::create();
    Singletons::player = hero;
    // From the caster at (2, 2) this is 7 columns and 5 rows away, which is too far for the gulp
    // to show.
    level->addCreature(hero, 9, 7);
    caster->setHealth(caster->getMaxHealth() - 3);
    caster->getItemArray()->addItem(potion(Potions::HEALING));
    // The wound floats its own text.
    view->combatTexts.clear();
    ASSERT_TRUE(AI::drinkPotion(level, caster));
    EXPECT_EQ(view->combatTexts.size(), 0u);
    caster->setHealth(caster->getMaxHealth() - 3);
    caster->getItemArray()->addItem(potion(Potions::HEALING));
    // One column closer, 6 instead of 7, is near enough; the two positions pin down the limit.
    hero->setLocation(8, 7);
    view->combatTexts.clear();
    ASSERT_TRUE(AI::drinkPotion(level, caster));
    // The count must be exactly one, so the list was cleared after the wound and before the drink.
    ASSERT_EQ(view->combatTexts.size(), 1u);
    EXPECT_EQ(view->combatTexts[0].text, "$2Gulp");
    // Nothing left to drink.
    caster->getItemArray()->removeAllItems();
    EXPECT_FALSE(AI::drinkPotion(level, caster));
}

// Adjacent cells are within reach of any caster with energy that is not silenced. Two cells away
// takes FOCUSED_CAST or the divine reach effect, and nine is too far even when focused.
// SILENT_CAST lifts the ban that silence imposes.
TEST_F(AIOptions, CastingReachNeedsTalentOrDivineReach) {
    caster->setCaster(true);
    struct Case {
        const char* name;
        int ex, ey;
        int talents;
        bool reach, silenced, noEnergy;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"adjacent", 3, 3, 0, false, false, false, true},
        {"two away", 4, 2, 0, false, false, false, false},
        {"two away, focused", 4, 2, Talents::FOCUSED_CAST, false, false, false, true},
        {"two away, divine reach", 4, 2, 0, true, false, false, true},
        {"nine away, focused", 11, 2, Talents::FOCUSED_CAST, false, false, false, false},
        {"silenced", 3, 3, 0, false, true, false, false},
        {"silenced with silent cast", 3, 3, Talents::SILENT_CAST, false, true, false, true},
        {"no energy", 3, 3, 0, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putEnemyAt(c.ex, c.ey);
        // Replaces the whole talent mask, so talents need no clearing at the end of a case, unlike
        // the effects below.
        caster->setKnownTalents(c.talents);
        if (c.reach) {
            caster->addStatusEffect(Effects::DIVINE_REACH);
        }
        if (c.silenced) {
            caster->addStatusEffect(Effects::SILENCED);
        }
        energise(*caster, c.noEnergy ? 0 : caster->getMaxEnergy());
        EXPECT_EQ(AI::canCastAt(level, caster, enemy), c.expected);
        caster->removeStatusEffect(Effects::DIVINE_REACH);
        caster->removeStatusEffect(Effects::SILENCED);
    }
}

// A zap needs a literate user, a charge, a suitable effect and an enemy that is neither adjacent
// nor nine away. The rows after the first each spoil one of these.
TEST_F(AIOptions, WandsAndThrowsKeepTheirDistance) {
    caster->setKnownTalents(Talents::LITERACY_COMMON);
    auto wand = std::make_shared<Wand>();
    wand->setEffect(Wands::CHANNELING * 2);
    wand->setCharges(1);
    caster->getItemArray()->addItem(wand);
    auto dagger = Item::createItem("Dagger", true);
    struct Case {
        const char* name;
        int ex, ey;
        int charges;
        int effect;
        bool zap;
    };
    const std::vector<Case> cases = {
        {"two away", 4, 2, 1, Wands::CHANNELING * 2, true},
        {"adjacent", 3, 2, 1, Wands::CHANNELING * 2, false},
        {"empty", 4, 2, 0, Wands::CHANNELING * 2, false},
        {"channeling", 4, 2, 1, Wands::CHANNELING, false},
        {"wishing", 4, 2, 1, Wands::WISHING, false},
        {"nine away", 11, 2, 1, Wands::CHANNELING * 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putEnemyAt(c.ex, c.ey);
        // The wand already in the pack is changed in place, so the pack needs no refilling between
        // cases.
        wand->setCharges(c.charges);
        wand->setEffect(c.effect);
        EXPECT_EQ(AI::canZapWandAt(level, caster, enemy), c.zap);
    }
    // Everything else goes back to the values of the first, successful row, so the missing talent
    // alone causes the refusal.
    caster->setKnownTalents(0);
    wand->setCharges(1);
    wand->setEffect(Wands::CHANNELING * 2);
    putEnemyAt(4, 2);
    EXPECT_FALSE(AI::canZapWandAt(level, caster, enemy));
}

// The cases split the straight row by length: a charge covers 2 or 3 steps, a blink 4 to 7, and an
// adjacent enemy allows neither. No tested length allows both.
TEST_F(AIOptions, ChargingAndBlinkingNeedPathsOfTheirLength) {
    caster->setKnownTalents(Talents::HEROIC_CHARGE | Talents::FOCUSED_CAST);
    caster->setKnownSpells(Spells::PLANE_SHIFT);
    struct Case {
        const char* name;
        int ex;
        bool charge, blink;
    };
    const std::vector<Case> cases = {
        {"adjacent", 3, false, false}, {"2 steps", 4, true, false}, {"3 steps", 5, true, false},
        {"4 steps", 6, false, true},   {"7 steps", 9, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putEnemyAt(c.ex, 2);
        EXPECT_EQ(AI::canChargeAt(level, caster, enemy), c.charge);
        EXPECT_EQ(AI::canBlinkAt(level, caster, enemy), c.blink);
    }
    // At 2 steps the charge was possible with full energy, so this refusal comes from the energy
    // alone.
    energise(*caster, 0);
    putEnemyAt(4, 2);
    EXPECT_FALSE(AI::canChargeAt(level, caster, enemy));
}

} // namespace
} // namespace quarn
