/*
 * Checks what a creature may aim at and which magic counts as hostile to whom. The fixture builds
 * a small torchlit room with a caster and a target three cells apart, and the aiming tests change
 * one condition at a time: range, spell, light, visibility or life. The hostility tests need no
 * aim; they ask the rules for spells, scrolls, amulets and wands directly, with a creature or with
 * none. Several expectations rely on the state left by the lines before them, so their order
 * matters.
 */
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/Target.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TestCreature;

class CreatureAimTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A lit room with one dark cell at its east end (8, 1).
        level = test::levelOf({"##########", "#........#", "#........#", "##########"});
        auto torch = test::TestTile::make("torch");
        torch->setLightRadius(5);
        level->addTile(torch, 2, 1);
        // The light is worked out after the torch is in place. It stands at (2, 1) with radius 5,
        // so (7, 1) is the last cell of its row within the radius, and (8, 1), six cells away,
        // stays dark.
        level->createShadows();
        caster = TestCreature::make("Caster");
        level->addCreature(caster, 1, 1);
        target = TestCreature::make("Target");
        level->addCreature(target, 4, 1);
    }
    std::shared_ptr<Area> level;
    std::shared_ptr<TestCreature> caster;
    std::shared_ptr<TestCreature> target;
};

TEST_F(CreatureAimTest, ACellTargetFollowsTheCreatureStandingOnIt) {
    // An aim at an occupied cell takes hold of the creature, so its coordinates change with the
    // creature's from (4, 1) to (5, 2). An aim at a bare floor cell keeps the cell it was given.
    Target onCreature(level, 4, 1);
    ASSERT_TRUE(onCreature.isCreature());
    target->setLocation(5, 2);
    EXPECT_EQ(onCreature.getX(), 5);
    EXPECT_EQ(onCreature.getY(), 2);
    Target onFloor(level, 3, 2);
    EXPECT_FALSE(onFloor.isCreature());
    EXPECT_EQ(onFloor.getX(), 3);
    // Without a level there is nowhere to look a creature up, so the aim stays a plain cell.
    Target nowhere(nullptr, 3, 2);
    EXPECT_FALSE(nowhere.isCreature());
}

TEST_F(CreatureAimTest, SpellsReachThreeCellsOnlyWithDivineReachOrFocusedCast) {
    // The target's cell must be lit, or the refusals below could come from the dark instead of the
    // spell's reach.
    ASSERT_TRUE(level->isLit(4, 1));
    struct Case {
        const char* what;
        int spell;
        bool reach, focused;
        bool aims;
    };
    const std::vector<Case> cases = {
        {"no spell", 0, false, false, true},
        {"a spell at touch range only", Spells::FLAMING_ORB, false, false, false},
        {"divine reach", Spells::FLAMING_ORB, true, false, true},
        {"focused cast", Spells::FLAMING_ORB, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new source for each case keeps one case's effect or talent out of the next. It stands
        // at (1, 1) and the target at (4, 1), which gives the distance of 3.
        auto source = TestCreature::make("Source");
        level->addCreature(source, 1, 1);
        if (c.reach) {
            source->addStatusEffect(Effects::DIVINE_REACH);
        }
        source->setKnownTalents(c.focused ? Talents::FOCUSED_CAST : 0);
        Target aim(target);
        EXPECT_EQ(aim.canBeTargeted(level, source, 8, c.spell), c.aims);
        // The range passed in still limits the aim: neither divine reach nor focused cast gets
        // past it.
        EXPECT_FALSE(aim.canBeTargeted(level, source, 2, c.spell)) << "3 cells is beyond 2";
    }
}

TEST_F(CreatureAimTest, TheDeadTheInvisibleTheSourceAndTheDarkCannotBeAimedAt) {
    Target aim(target);
    // The plain case succeeds first, so each refusal below is due to the one thing changed.
    EXPECT_TRUE(aim.canBeTargeted(level, caster, 8));
    EXPECT_FALSE(aim.canBeTargeted(nullptr, caster, 8));
    EXPECT_FALSE(aim.canBeTargeted(level, nullptr, 8));
    EXPECT_FALSE(Target(caster).canBeTargeted(level, caster, 8)) << "not oneself";
    target->setHidden(true);
    EXPECT_FALSE(aim.canBeTargeted(level, caster, 8));
    // Shown again before the health drops to 0, so that the next refusal comes from death alone.
    target->setHidden(false);
    target->setHealth(0);
    EXPECT_FALSE(aim.canBeTargeted(level, caster, 8));

    ASSERT_FALSE(level->isLit(8, 1));
    // The cell is 7 away from the caster at (1, 1), within the range of 8, so distance is not the
    // reason for the refusal.
    EXPECT_FALSE(Target(8, 1).canBeTargeted(level, caster, 8)) << "an unlit cell";
    auto beside = TestCreature::make("Beside");
    level->addCreature(beside, 8, 2);
    // From (7, 1) to (8, 2) is a single diagonal step, so being next to a creature does not make
    // up for the missing light.
    caster->setLocation(7, 1);
    EXPECT_FALSE(Target(beside).canBeTargeted(level, caster, 8)) << "even adjacent, in the dark";
    // An aim without any location is refused as well.
    EXPECT_FALSE(Target(std::optional<Location>()).canBeTargeted(level, caster, 8));
}

TEST_F(CreatureAimTest, WhichSpellsAndScrollsHarmWhom) {
    auto daemon = TestCreature::make("Daemon");
    daemon->setDaemon(true);
    auto undead = TestCreature::make("Zombie");
    undead->setUndead(true);
    struct Case {
        const char* what;
        int spell;
        const Creature* on;
        bool hostile;
    };
    // Asked before the effect is added: enslaving is hostile to a free daemon, while the table
    // below holds the answer for one already enslaved.
    EXPECT_TRUE(Spells::isHostileAgainst(Spells::ENSLAVE_DAEMON, daemon.get()));
    daemon->addStatusEffect(Effects::ENSLAVE_DAEMON);
    const std::vector<Case> cases = {
        {"no creature", Spells::FLAMING_ORB, nullptr, false},
        {"enslaved daemon", Spells::ENSLAVE_DAEMON, daemon.get(), false},
        {"banish an enslaved daemon", Spells::BANISH_DAEMON, daemon.get(), true},
        {"banish a man", Spells::BANISH_DAEMON, target.get(), false},
        {"turn undead", Spells::TURN_UNDEAD, undead.get(), true},
        {"turn the living", Spells::TURN_UNDEAD, target.get(), false},
        {"orb", Spells::VENOMOUS_ORB, target.get(), true},
        {"dispel without magic", Spells::DISPEL_MAGIC, target.get(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Spells::isHostileAgainst(c.spell, c.on), c.hostile) << c.what;
    }
    // The table has just shown that dispelling is not hostile to a creature without magic; one
    // magic effect on the same target turns the answer round for both the spell and the scroll.
    target->getEffects()->addMagicEffect(Effects::DIVINE_MIGHT, 10, 1, std::nullopt);
    EXPECT_TRUE(Spells::isHostileAgainst(Spells::DISPEL_MAGIC, target.get()));
    EXPECT_TRUE(Scrolls::isHostileAgainst(Scrolls::DISPEL, target.get()));
    // Added while Divine Might is still active, so the polymorph has to outweigh an effect that
    // could otherwise be dispelled.
    target->addStatusEffect(Effects::POLYMORPHED);
    EXPECT_FALSE(Spells::isHostileAgainst(Spells::DISPEL_MAGIC, target.get()))
        << "a polymorphed creature is not dispelled, even with Divine Might";
    EXPECT_TRUE(Scrolls::isHostileAgainst(Scrolls::POLYMORPH, target.get()));
    EXPECT_FALSE(Scrolls::isHostileAgainst(Scrolls::POLYMORPH, nullptr));
}

TEST_F(CreatureAimTest, WhichAmuletsAndWandsHarmWhom) {
    struct Case {
        int amulet;
        bool hostile;
    };
    const std::vector<Case> cases = {
        {Amulets::CONJURATION, true},
        {Amulets::EVOCATION, true},
        {Amulets::ILLUSION, true},
        {Amulets::NECROMANCY, false},
        {Amulets::ABJURATION, false},
        {Amulets::DIVINATION, false},
        {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amulet);
        EXPECT_EQ(Amulets::isHostileAgainst(c.amulet, target.get()), c.hostile);
        EXPECT_FALSE(Amulets::isHostileAgainst(c.amulet, nullptr));
    }
    // Unlike an amulet, a wand counts as hostile whatever its kind, even with the number 0.
    for (int wand : {Wands::WISHING, Wands::CHANNELING, Wands::ZAPPING, 0}) {
        EXPECT_TRUE(Wands::isHostileAgainst(wand, target.get())) << wand;
    }
}

} // namespace
} // namespace quarn
