/*
 * Drops boulders onto cells of a small test level and checks what is left on the cell, in the
 * combat log, among the played cues and in the recorded tile bursts. The drops go through the
 * static dropBoulder, which settles the creature on the cell first and a crushable feature after
 * it, as the order of the log lines shows. Level, hero, output, log and view are shared through
 * the fixture, so the table tests rebuild the level and clear recorded effects for each row.
 * Scripted draws fix the dice and the other random choices.
 */
#include "dungeons/Boulder.h"

#include "FallingTestLevel.h"

#include "creatures/Statistics.h"
#include "dungeons/Lever.h"
#include "dungeons/Snareable.h"
#include "dungeons/Spawner.h"
#include "dungeons/Trainer.h"
#include "equipment/Tool.h"
#include "logic/Dice.h"
#include "support/game/TestTile.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::Draw;
using test::FakeGameAnimation;
using test::ScriptedRandom;

// Target cell shared by the drop tests. A creature that steps aside from here is expected at (5,
// 5), one cell away on both axes.
constexpr int BX = 6;
constexpr int BY = 6;
const std::string DROP = "sounds/actions/dropBoulder.wav";

// A snare that holds whatever it can catch with the given difficulty.
class HoldingSnare : public test::TestTile, public Snareable {
public:
    explicit HoldingSnare(int hold) : TestTile("trap"), difficulty(hold) {}
    // The answer does not depend on the creature, so the table row alone decides whether the snare
    // holds: with Dice::HARD a guard that rolls two sixes stays pinned, with Dice::AUTOMATIC the
    // same roll gets it away.
    int getSnareDifficulty(const std::shared_ptr<Creature>&) override { return difficulty; }
    void setSnareDifficulty(int value) override { difficulty = value; }
    bool canSnareFloaters() override { return false; }
    bool canDamageEthereals() override { return false; }
    bool requiresClimbCheck() override { return false; }
    bool requiresSwimCheck() override { return false; }
    // Null damage and the empty texts below give the snare nothing of its own to deal or say, so
    // the log lines of a drop can be compared exactly.
    std::shared_ptr<Damage> getSnareDamage() override { return nullptr; }
    std::optional<std::string> onMoveOutSuccess() override { return std::nullopt; }
    std::optional<std::string> onMoveOutFailure() override { return std::nullopt; }
    std::optional<std::string> onMoveOutCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onMoveOutFatigue() override { return std::nullopt; }
    std::optional<std::string> onMoveOutCauseOfDeath() override { return std::nullopt; }
    std::optional<std::string> onRestSuccess() override { return std::nullopt; }
    std::optional<std::string> onRestFailure() override { return std::nullopt; }
    std::optional<std::string> onRestCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onRestCauseOfDeath() override { return std::nullopt; }

private:
    int difficulty;
};

// A feature the boulder removes and shatters with: it leaves no boulder.
class FragileTile : public test::TestTile, public Crushable {
public:
    FragileTile() : TestTile("extra") {}
    // Differs from the boulder's picture 123, so the two bursts can be told apart and their order
    // checked.
    int getImageIndex() const override { return 300; }
    // The flag picks the opening of the line. With a huge guard above, the table expects "The
    // boulder lands on", the wording for a boulder that has already met a creature.
    std::optional<std::string> onCrush(bool hit) override {
        return std::string(hit ? "The boulder lands on " : "A boulder falls down on ") +
               "a vase and smashes it.";
    }
    bool breakOnCrush() override { return false; }
    // Removal without breaking or triggering is the combination that leaves the cell bare:
    // afterwards tilesAt finds neither this tile nor a boulder.
    bool removeOnCrush() override { return true; }
    bool triggerOnCrush() override { return false; }
};

// Adds a view of a cell's whole stack, where level->getTile(x, y) yields a single tile.
class BoulderTest : public test::FallingTestLevel {
protected:
    // The tiles of the cell, bottom first, by kind word.
    std::vector<std::string> tilesAt(int x, int y) const {
        std::vector<std::string> kinds;
        // Walks the level's tile list in its own order, so comparing the result checks the
        // stacking as well as the presence: trap then boulder is not equal to boulder then trap.
        for (int i = 0; i < level->getTileCount(); ++i) {
            const auto tile = level->getTile(i);
            if (tile->getX() == x && tile->getY() == y) {
                kinds.push_back(tile->getType());
            }
        }
        return kinds;
    }
};

// Covers the boulder as a thing to push, without a level. The push outcomes are called directly,
// so no dice are involved.
TEST_F(BoulderTest, ABoulderIsPushedAgainstTenWithoutHarm) {
    Boulder boulder;
    EXPECT_EQ(boulder.getType(), "boulder");
    EXPECT_EQ(boulder.getName(), "boulder");
    EXPECT_TRUE(boulder.isImpassable());
    EXPECT_EQ(boulder.getImageIndex(), 123);
    EXPECT_EQ(boulder.onLook(), "You see a boulder.");
    EXPECT_EQ(boulder.onEntry(), std::nullopt);
    EXPECT_EQ(boulder.getPushDifficulty(), 10);
    // The setter has no effect on a boulder: the difficulty reads 10 before and after storing 2.
    boulder.setPushDifficulty(2);
    EXPECT_EQ(boulder.getPushDifficulty(), 10);
    EXPECT_EQ(boulder.getPushDamage(), nullptr);
    EXPECT_EQ(boulder.onPushFailure(), "You fail to push the boulder.");
    EXPECT_EQ(boulder.onPushCriticalFailure(), "You fail to push the boulder.");
    EXPECT_EQ(boulder.onPushCauseOfDeath(), std::nullopt);
    // The failure lines must leave no cue behind. Taking the output also empties it, so the next
    // take holds the cue of the successful push alone.
    EXPECT_TRUE(output->take().empty());
    EXPECT_EQ(boulder.onPushSuccess(), "You push the boulder.");
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/moveBoulder.wav"});

    boulder.setLocation(3, 4);
    // The location is set first so that the text compared below carries coordinates too. Both the
    // tile read back and the duplicate must write exactly this text.
    const std::string first = boulder.toXMLTree()->toString();
    const auto back = Tile::createSubClass(boulder.toXMLTree()->getRoot());
    ASSERT_NE(dynamic_cast<Boulder*>(back.get()), nullptr);
    EXPECT_EQ(back->toXMLTree()->toString(), first);
    EXPECT_EQ(boulder.duplicate()->toXMLTree()->toString(), first);
}

TEST_F(BoulderTest, WithoutALevelNothingHappensNotEvenTheCue) {
    // The script holds no draws, since a drop without a level has to end before it needs a random
    // number.
    ScriptedRandom none{};
    Boulder::dropBoulder(nullptr, BX, BY);
    EXPECT_TRUE(output->take().empty());
    EXPECT_TRUE(view->tileBursts.empty());
}

TEST_F(BoulderTest, OnAnEmptyCellABoulderLandsSeenOrNot) {
    // An item and a corpse are put on the cell beforehand to show that the landing boulder
    // destroys both; the item count and the dead creature are checked after the drop.
    level->addItem(std::make_shared<Tool>(), BX, BY);
    place("Corpse", BX, BY)->setHealth(0);
    Boulder::dropBoulder(level, BX, BY);
    EXPECT_EQ(output->take(), std::vector<std::string>{DROP});
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"A boulder falls down from the ceiling."});
    EXPECT_EQ(tilesAt(BX, BY), std::vector<std::string>{"boulder"});
    // A burst records the cell and a picture number, here 123, the boulder's own.
    EXPECT_EQ(view->tileBursts, (std::vector<FakeGameAnimation::TileBurst>{{BX, BY, 123}}));
    EXPECT_EQ(level->getItemCountAt(BX, BY), 0);
    EXPECT_EQ(level->getDeadCreature(BX, BY), nullptr);

    // Behind a wall: silently, the cue still plays.
    level->setFloor(4, HERO_Y, false);
    Boulder::dropBoulder(level, 8, 6);
    EXPECT_EQ(output->take(), std::vector<std::string>{DROP});
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_EQ(tilesAt(8, 6), std::vector<std::string>{"boulder"});
}

// The first two outcomes leave the creature alive on its cell, the third moves it alive to a
// neighbouring cell, and the last kills it. Only the last two are given dice in the script.
enum class Fate { CATCHES, PASSES, STEPS_ASIDE, FLATTENED };

struct DropCase {
    const char* what;
    bool isHero;
    bool huge;
    bool ethereal;
    bool undead;
    int snare; // 0 for none
    bool nimble;
    bool hidden;
    // Empty means that the log must stay empty, which is how the rows out of the hero's sight are
    // written.
    std::optional<std::string> line;
    Fate fate;
};

// Runs one drop per row and derives the expected draws, position, statistics and tile stack from
// the row's flags and fate, so a new row needs no code of its own as long as it fits these rules.
TEST_F(BoulderTest, TheCreatureBeneathCatchesPassesStepsAsideOrIsFlattened) {
    const std::vector<DropCase> cases = {
        {"huge guard", false, true, false, false, 0, false, false,
         "A boulder falls down from the ceiling but a guard catches it before it can do any "
         "damage.",
         Fate::CATCHES},
        {"huge guard out of sight", false, true, false, false, 0, false, true, std::nullopt,
         Fate::CATCHES},
        {"ethereal hero", true, false, true, false, 0, false, false,
         "A boulder falls down from the ceiling but it just passes through you.", Fate::PASSES},
        {"ethereal guard on a snare", false, false, true, false, Dice::HARD, false, false,
         "A boulder falls down from the ceiling on a guard but it just passes through the "
         "guard.",
         Fate::PASSES},
        {"nimble hero", true, false, false, false, 0, true, false,
         "A boulder falls down on you but you step aside before being flattened.",
         Fate::STEPS_ASIDE},
        {"nimble guard", false, false, false, false, 0, true, false,
         "A boulder falls down on a guard but the guard steps aside before being flattened.",
         Fate::STEPS_ASIDE},
        {"nimble guard on a snare that does not hold", false, false, false, false, Dice::AUTOMATIC,
         true, false,
         "A boulder falls down on a guard but the guard steps aside before being flattened.",
         Fate::STEPS_ASIDE},
        {"nimble guard pinned by a snare", false, false, false, false, Dice::HARD, true, false,
         "A boulder falls down from the ceiling and flattens a guard.", Fate::FLATTENED},
        {"slow guard out of sight", false, false, false, false, 0, false, true, std::nullopt,
         Fate::FLATTENED},
        {"slow undead", false, false, false, true, 0, false, false,
         "A boulder falls down from the ceiling and flattens a guard.", Fate::FLATTENED},
        {"slow hero", true, false, false, false, 0, false, false,
         "A boulder falls down from the ceiling and flattens you.", Fate::FLATTENED},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh level removes the boulder, snare and creatures of the row before. The recorded
        // lists are cleared as well, because the texts are counted below and must belong to this
        // row.
        buildLevel();
        view->bloodSpatters.clear();
        view->combatTexts.clear();
        view->tileBursts.clear();
        if (c.snare != 0) {
            // The snare goes in before the drop, which puts it under the boulder in the expected
            // stack.
            level->addTile(std::make_shared<HoldingSnare>(c.snare), BX, BY);
        }
        std::shared_ptr<Creature> under;
        if (c.isHero) {
            // The hero already stands elsewhere on the level, so the old entry is removed before
            // the hero is added on the target cell; otherwise the level could hold the same
            // creature twice.
            level->removeCreature(hero);
            level->addCreature(hero, BX, BY);
            under = hero;
        } else {
            under = place("Guard", BX, BY);
        }
        under->setHuge(c.huge);
        under->setEthereal(c.ethereal);
        under->setUndead(c.undead);
        if (c.hidden) {
            level->setFloor(4, HERO_Y, false);
        }
        std::vector<Draw> draws;
        // A huge or ethereal creature is settled without a roll and gets an empty script.
        // Otherwise two dice decide: 6 + 6 = 12 for a nimble creature, 2 + 2 = 4 for a slow one.
        if (c.fate == Fate::STEPS_ASIDE || c.fate == Fate::FLATTENED) {
            draws = c.nimble ? std::vector<Draw>{D6.shows(6), D6.shows(6)}
                             : std::vector<Draw>{D6.shows(2), D6.shows(2)};
            // The draw for the free cell is listed for flattened creatures too, so it does not
            // depend on the creature getting away. The pinned guard rolls 12, has this draw, and
            // is still flattened.
            draws.emplace_back(0.0, "the free cell (5, 5)");
            if (c.fate == Fate::FLATTENED) {
                draws.emplace_back(0.0, "the cue of lost health, within hearing");
            }
            // An undead creature bleeds no pool, so it has one draw fewer. The order matters, as
            // the script hands its values out in sequence: dice, cell, cue, blood.
            if (c.fate == Fate::FLATTENED && !c.undead) {
                draws.emplace_back(0.0, "the blood pool's look");
            }
        }
        // Discards cues from the set-up, so that the first one taken after the drop belongs to the
        // boulder.
        output->take();
        {
            // The inner block limits the script to the drop itself; the checks that follow do not
            // run under it.
            ScriptedRandom script(draws);
            Boulder::dropBoulder(level, BX, BY);
        }
        // Only the first cue is compared, because a flattened creature can add a cue of lost
        // health after it.
        EXPECT_EQ(output->take().front(), DROP);
        const auto lines = combatLog->takePlainLines();
        if (c.line) {
            EXPECT_EQ(lines, std::vector<std::string>{*c.line});
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // The boulder lies on the cell whatever happened to the creature.
        const auto top = level->getTile(BX, BY);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->getType(), "boulder");
        EXPECT_EQ(level->getDeadCreature(BX, BY), nullptr);

        const bool alive = c.fate != Fate::FLATTENED;
        EXPECT_EQ(under->isDead(), !alive);
        // Being dead is not enough: the flattened creature must also be gone from the level's
        // list, and it leaves no corpse, as the check above shows.
        EXPECT_EQ(listed(under), alive);
        if (c.fate == Fate::STEPS_ASIDE) {
            EXPECT_TRUE(under->isAt(5, 5));
        } else if (alive) {
            EXPECT_TRUE(under->isAt(BX, BY));
        }
        // The reflex save and the text beside the hero are credited to the hero's own escape
        // alone. A guard that steps aside leaves both counts at 0.
        EXPECT_EQ(hero->getStatistic(Statistics::REFLEX_SAVES),
                  c.isHero && c.fate == Fate::STEPS_ASIDE ? 1 : 0);
        EXPECT_EQ(view->textsBesideWounds().size(),
                  c.isHero && c.fate == Fate::STEPS_ASIDE ? 1U : 0U);
        // Builds the expected stack bottom first. The pinned guard gives blood, trap, boulder,
        // with the pool beneath the snare although the snare was there earlier; the slow undead
        // gives just the boulder.
        std::vector<std::string> kinds;
        if (c.fate == Fate::FLATTENED && !c.undead) {
            kinds.push_back("blood");
        }
        if (c.snare != 0) {
            kinds.push_back("trap");
        }
        kinds.push_back("boulder");
        EXPECT_EQ(tilesAt(BX, BY), kinds);
        EXPECT_EQ(hero->getCauseOfDeath(),
                  c.isHero && c.fate == Fate::FLATTENED
                      ? std::optional<std::string>("He died of an acute lack of intact bones "
                                                   "caused by a falling boulder.")
                      : std::nullopt);
    }
}

// One feature on the cell and what a boulder makes of it. A row's line is the feature's own,
// without the line of a catching guard, and the bursts are picture numbers in the order they
// appear.
struct CrushCase {
    const char* what;
    std::shared_ptr<Tile> tile;
    bool withCreature;
    std::optional<std::string> line;
    std::vector<std::string> kindsAfter;
    std::vector<int> bursts;
};

// Varies the feature and whether a huge guard stands above it. The guard catches the boulder, yet
// the feature is still crushed afterwards, with the wording for a boulder that lands.
TEST_F(BoulderTest, ACrushableFeatureReactsAndTheBoulderLandsOnItOrInItsPlace) {
    // A lever or trainer that is already broken does not react again. The drop then gives the
    // plain ceiling line, or nothing beyond the catch when a guard is above.
    auto brokenLever = std::make_shared<Lever>();
    brokenLever->setBroken(true);
    auto spent = std::make_shared<Trainer>(Trainer::CAMP_FIRE);
    spent->setBroken(true);
    const std::vector<CrushCase> cases = {
        {"lever",
         std::make_shared<Lever>(),
         false,
         "A boulder falls down on a lever and breaks it.",
         {"lever", "boulder"},
         {123}},
        {"lever under a huge guard",
         std::make_shared<Lever>(),
         true,
         "The boulder lands on a lever and breaks it.",
         {"lever", "boulder"},
         {123}},
        {"broken lever",
         brokenLever,
         false,
         "A boulder falls down from the ceiling.",
         {"lever", "boulder"},
         {123}},
        {"trainer",
         std::make_shared<Trainer>(Trainer::CAMP_FIRE),
         false,
         "A boulder falls down on a camp fire and breaks it.",
         {"trainer", "boulder"},
         {123}},
        {"broken trainer under a huge guard",
         spent,
         true,
         std::nullopt,
         {"trainer", "boulder"},
         {123}},
        {"pit",
         std::make_shared<Spawner>(),
         false,
         "A boulder falls down on a pit and seals it shut.",
         {"boulder"},
         {271}},
        {"vase under a huge guard",
         std::make_shared<FragileTile>(),
         true,
         "The boulder lands on a vase and smashes it.",
         {},
         {300, 123}},
    };
    for (const CrushCase& c : cases) {
        SCOPED_TRACE(c.what);
        buildLevel();
        view->tileBursts.clear();
        level->addTile(c.tile, BX, BY);
        if (c.withCreature) {
            place("Guard", BX, BY)->setHuge(true);
        }
        ScriptedRandom none{};
        Boulder::dropBoulder(level, BX, BY);
        auto lines = combatLog->takePlainLines();
        if (c.withCreature) {
            // Stops the test before the erase below, which is undefined behaviour on an empty
            // vector.
            ASSERT_FALSE(lines.empty());
            lines.erase(lines.begin()); // the catch
        }
        EXPECT_EQ(lines, c.line ? std::vector<std::string>{*c.line} : std::vector<std::string>{});
        EXPECT_EQ(tilesAt(BX, BY), c.kindsAfter);
        std::vector<FakeGameAnimation::TileBurst> bursts;
        for (int image : c.bursts) {
            bursts.push_back({BX, BY, image});
        }
        // The order of the list counts. The vase bursts as 300 before the boulder bursts as 123,
        // while the pit gives a single burst of 271 and leaves one boulder tile in its place.
        EXPECT_EQ(view->tileBursts, bursts);
    }
}

// Looks at the crushed tiles themselves, which the test keeps pointers to, instead of the log. The
// lever becomes broken and loses its trigger action; the trainer is marked as triggered and not as
// broken, gives no more light and changes its picture.
TEST_F(BoulderTest, ALeverOrTrainerBeneathIsBrokenOrUsedUp) {
    auto lever = std::make_shared<Lever>();
    level->addTile(lever, BX, BY);
    auto fire = std::make_shared<Trainer>(Trainer::CAMP_FIRE);
    level->addTile(fire, 8, 8);
    Boulder::dropBoulder(level, BX, BY);
    Boulder::dropBoulder(level, 8, 8);
    EXPECT_TRUE(lever->isBroken());
    EXPECT_EQ(lever->getTriggerAction(), 0);
    EXPECT_TRUE(fire->isTriggered());
    EXPECT_FALSE(fire->isBroken());
    EXPECT_EQ(fire->getLightRadius(), 0);
    EXPECT_EQ(fire->getImageIndex(), 253);
}

} // namespace
} // namespace quarn
