/*
 * Exercises the mushroom patch through its whole life: the random look it gets when built, the
 * lines for stepping on it and harvesting it, and the single item it yields. Saved XML text serves
 * as the measure of equality, so copies and reloaded tiles are compared by what they would write.
 * Lines about entry and death depend on the global player, which a test therefore sets before
 * asking for them. Sounds collect in the shared output and are taken after the call that caused
 * them.
 */
#include "dungeons/Shroom.h"

#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Item.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedRandom;
using Line = std::optional<std::string>;

class ShroomTest : public test::GameTest {};

std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

// The four draws fall in different quarters: 0.26 * 4 = 1.04 gives the second look. The pictures
// lie 64 apart, so that look is 62 + 64 = 126.
TEST_F(ShroomTest, ANewPatchDrawsItsLookOnceAndKeepsItInCopiesAndSaves) {
    const std::vector<std::pair<double, int>> looks = {
        {0.0, 62}, {0.26, 126}, {0.5, 190}, {0.999, 254}};
    for (const auto& [draw, image] : looks) {
        SCOPED_TRACE(draw);
        std::unique_ptr<Shroom> patch;
        {
            // The script covers the constructor alone. Copying and reloading happen after it has
            // gone, and they must carry the look over instead of drawing a new one.
            ScriptedRandom script{draw};
            patch = std::make_unique<Shroom>();
        }
        EXPECT_EQ(patch->getType(), "shroom");
        EXPECT_EQ(patch->getName(), "mushroom patch");
        EXPECT_FALSE(patch->isImpassable());
        EXPECT_EQ(patch->getImageIndex(), image);
        patch->setLocation(5, 6);
        const std::string once = written(*patch);
        EXPECT_EQ(written(*patch->duplicate()), once);
        const auto back = Tile::createSubClass(XMLTree(once).getRoot());
        // The factory returns a plain Tile pointer; the cast proves that it chose the right class
        // from the saved element.
        ASSERT_NE(dynamic_cast<Shroom*>(back.get()), nullptr);
        EXPECT_EQ(back->getImageIndex(), image);
        EXPECT_EQ(written(*back), once);
    }
    // A look beyond the four (a damaged save) draws nothing rather than a picture off the sheet.
    Shroom odd(
        XMLTree("<shroom name=\"mushroom patch\" x=\"1\" y=\"1\" status=\"60\"/>").getRoot());
    // The saved status 60 is 15 * 4 and comes back as subtype 15, kept as read and not forced into
    // range.
    EXPECT_EQ(odd.getSubType(), 15);
    EXPECT_EQ(odd.getImageIndex(), -1);
}

// An empty line means that nothing is reported, which is expected only when the hero neither
// touches the patch nor sees it.
struct EntryRow {
    bool levitating;
    bool blinded;
    Line line;
};

TEST_F(ShroomTest, TheEntryLineDependsOnFloatingAndSight) {
    const std::vector<EntryRow> rows = {
        {false, false, "You step on a mushroom patch."},
        {false, true, "You step on something squishy."},
        {true, false, "You float over a mushroom patch."},
        {true, true, std::nullopt},
    };
    for (const EntryRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.levitating) + std::to_string(row.blinded));
        auto hero = Player::create();
        if (row.levitating) {
            hero->addStatusEffect(Effects::LEVITATED);
        }
        if (row.blinded) {
            hero->addStatusEffect(Effects::BLINDED);
        }
        Singletons::player = hero;
        // Building a patch consumes a draw for its look, so the script must exist before the patch
        // does.
        ScriptedRandom script{0.1};
        Shroom patch;
        EXPECT_EQ(patch.onEntry(), row.line);
        // The look line is the same in all four rows: neither floating nor blindness changes it.
        EXPECT_EQ(patch.onLook(), "You see a mushroom patch.");
    }
}

TEST_F(ShroomTest, HarvestingLinesCuesAndSpores) {
    Shroom patch;
    EXPECT_EQ(patch.getUseDifficulty(Player::create()), Dice::VERY_EASY);
    EXPECT_EQ(patch.getUseDifficulty(test::TestCreature::make()), Dice::VERY_EASY);
    patch.setUseDifficulty(12);
    // The 12 set just before has no effect, and the answer needs no user: a null one gets the same
    // difficulty as a hero or another creature.
    EXPECT_EQ(patch.getUseDifficulty(nullptr), Dice::VERY_EASY);
    const auto spores = patch.getUseDamage();
    ASSERT_NE(spores, nullptr);
    EXPECT_EQ(spores->getExpression(), "D3");
    EXPECT_EQ(spores->getProperties(), Damage::POISON);

    // Empties the sound list first, so that the exact comparisons below see only the cues of the
    // call before them.
    output->take();
    EXPECT_EQ(patch.onUseSuccess(), "You harvest a bloodcap from the mushroom patch.");
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/useShrooms.wav"});
    EXPECT_EQ(patch.onUseFailure(), "You fail to harvest the mushroom patch.");
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/useShrooms.wav"});
    EXPECT_EQ(patch.onUseCriticalFailure(),
              "You attempt to harvest the mushroom patch but it spews spores on your face.");
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/failShrooms.wav"});
    // Even the success line leaves the patch untriggered. Taking the item is what spends it, as
    // the next test shows.
    EXPECT_FALSE(patch.isTriggered()) << "a failed harvest leaves the patch fresh";

    auto hero = Player::create();
    // The pronoun in the death line follows this flag: a hero who is not humanoid becomes "It".
    hero->setHumanoid(false);
    Singletons::player = hero;
    EXPECT_EQ(patch.onUseCauseOfDeath(),
              "It died of poison damage resulting from inhaling mushroom spores.");
}

TEST_F(ShroomTest, APatchGivesOneBloodCapAndIsThenRemoved) {
    Shroom patch;
    EXPECT_TRUE(patch.removeTileAfterLooting());
    EXPECT_EQ(patch.getLootableItemCount(), 1);
    // This call has a lasting effect: it hands out the item and marks the patch as triggered,
    // after which the count is 0 and a second call gives null.
    const auto cap = patch.getLootableItem();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->getName(), "Blood Cap");
    EXPECT_EQ(cap->getType(), "food");
    EXPECT_TRUE(patch.isTriggered());
    EXPECT_EQ(patch.getLootableItemCount(), 0);
    EXPECT_EQ(patch.getLootableItem(), nullptr);

    // The harvest survives a save.
    const auto back = Tile::createSubClass(XMLTree(written(patch)).getRoot());
    // A cast to a reference throws on the wrong class, so a tile reloaded as something else fails
    // the test too.
    EXPECT_EQ(dynamic_cast<Shroom&>(*back).getLootableItemCount(), 0);
}

} // namespace
} // namespace quarn
