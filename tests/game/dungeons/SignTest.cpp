/*
 * Checks how a sign reads, breaks and survives saving. Nearly everything hangs on two pieces of
 * state, the optional text and the broken flag: the table sets both and compares the picture,
 * lines, difficulties and passability that result. Kicking is tested as two separate steps,
 * setting the flag and asking for the outcome line, because the flag alone must free the cell. The
 * saving test compares written XML after one and two round trips and after a copy.
 */
#include "dungeons/Sign.h"

#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

// Goes through the same XML form as a save. The temporary tree lasts until the end of this
// statement, so the new tile is built while its source still exists.
std::shared_ptr<Tile> readBack(const Tile& tile) {
    return Tile::createSubClass(tile.toXMLTree()->getRoot());
}

class SignTest : public test::GameTest {};

// An empty text stands for a blank sign; reading holds the line given on a successful use.
struct ReadCase {
    const char* what;
    std::optional<std::string> text;
    bool broken;
    int image;
    std::string look;
    std::optional<std::string> reading;
    int useDifficulty;
    int breakDifficulty;
};

// Breaking hides the text from a look but does not erase it: onUseSuccess still returns it, and it
// is the impossible difficulty that stands in the way of reading.
TEST_F(SignTest, ReadingAndLookingFollowTheTextAndTheState) {
    const std::vector<ReadCase> cases = {
        {"with a text", "Identify items for 20 gold coins!", false, 240,
         "You see a sign that says: Identify items for 20 gold coins!",
         "The sign says: Identify items for 20 gold coins!", Dice::AUTOMATIC, 6},
        {"blank", std::nullopt, false, 240, "You see a blank sign.", "The sign is blank.",
         Dice::AUTOMATIC, 6},
        {"broken with a text", "Beware", true, 241, "You see a broken sign.",
         "The sign says: Beware", Dice::IMPOSSIBLE, Dice::IMPOSSIBLE},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sign sign;
        sign.setDesc(c.text);
        sign.setBroken(c.broken);
        EXPECT_EQ(sign.getImageIndex(), c.image);
        EXPECT_EQ(sign.onLook(), c.look);
        EXPECT_EQ(sign.onUseSuccess(), c.reading);
        EXPECT_EQ(sign.getUseDifficulty(nullptr), c.useDifficulty);
        EXPECT_EQ(sign.getBreakDifficulty(), c.breakDifficulty);
        // Passability is the exact opposite of the broken flag.
        EXPECT_EQ(sign.isImpassable(), !c.broken);
        // Reading has no failure lines and no damage, in contrast to breaking, which has both.
        EXPECT_EQ(sign.onUseFailure(), std::nullopt);
        EXPECT_EQ(sign.onUseCriticalFailure(), std::nullopt);
        EXPECT_EQ(sign.getUseDamage(), nullptr);
    }
}

TEST_F(SignTest, ANewSignIsANamedImpassableTileThatIgnoresDifficultySetters) {
    Sign sign;
    EXPECT_EQ(sign.getType(), "sign");
    EXPECT_EQ(sign.getName(), "sign");
    EXPECT_TRUE(sign.isImpassable());
    EXPECT_FALSE(sign.isBroken());
    // The values 12 and 2 are meant to differ from the expected answers, so a setter that took
    // effect would show up.
    sign.setUseDifficulty(12);
    sign.setBreakDifficulty(2);
    EXPECT_EQ(sign.getUseDifficulty(nullptr), Dice::AUTOMATIC);
    EXPECT_EQ(sign.getBreakDifficulty(), 6);
}

TEST_F(SignTest, KickingItDownOpensTheCellWhoeverKicks) {
    Sign sign;
    EXPECT_EQ(sign.onBreakFailure(), "You kick the sign but it doesn't seem to budge.");
    EXPECT_EQ(sign.onBreakCriticalFailure(),
              "You headbutt the sign but it appears to be more durable than your skull.");
    // The two failed attempts above must leave no sound behind; this also empties the list before
    // the successful kick.
    EXPECT_TRUE(output->take().empty());

    // The hero's kick: the rules mark it broken, then print the success line.
    sign.setBroken(true);
    EXPECT_EQ(sign.onBreakSuccess(), "You kick the sign and it cracks to pieces.");
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/breakSolid.wav"});
    EXPECT_FALSE(sign.isImpassable());

    // Another creature's kick calls no outcome: the flag alone must open the cell.
    Sign other;
    other.setBroken(true);
    EXPECT_FALSE(other.isImpassable());
    // The flag works in both directions: clearing it blocks the cell again, so passability cannot
    // be a one-time change.
    other.setBroken(false);
    EXPECT_TRUE(other.isImpassable());
}

TEST_F(SignTest, AHeadbuttHurtsByD3AndNamesTheHerosSex) {
    Sign sign;
    const auto damage = sign.getBreakDamage();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->getExpression(), "D3");
    EXPECT_EQ(damage->getProperties(), Damage::PHYSICAL);
    // The first object is still held here, so its address cannot be reused and different pointers
    // really mean different objects.
    EXPECT_NE(sign.getBreakDamage(), damage); // a new one each time

    const auto hero = Player::create();
    hero->setHumanoid(true);
    EXPECT_EQ(sign.onBreakCauseOfDeath(), "He died of a fractured skull after headbutting a sign.");
    // The same hero is changed between the calls, so the pronoun must be worked out anew at the
    // time of the call.
    hero->setFemale(true);
    EXPECT_EQ(sign.onBreakCauseOfDeath(),
              "She died of a fractured skull after headbutting a sign.");
}

TEST_F(SignTest, TheBrokenSignIsDescribedUnderfootUnlessTheHeroIsBlinded) {
    Sign sign;
    // An intact sign gives no entry line; the broken one does so even before a hero exists, so the
    // sight check has to cope with there being none.
    EXPECT_EQ(sign.onEntry(), std::nullopt);
    sign.setBroken(true);
    EXPECT_EQ(sign.onEntry(), "You see a broken sign here.");
    // He is not passed to the sign: the blinded case relies on creation alone making him the hero
    // whom the sign consults.
    const auto hero = Player::create();
    EXPECT_EQ(sign.onEntry(), "You see a broken sign here.");
    hero->addStatusEffect(Effects::BLINDED);
    EXPECT_EQ(sign.onEntry(), std::nullopt);
}

TEST_F(SignTest, TheTextSurvivesSavingReadingAndCopyingEntitiesIncluded) {
    Sign sign;
    sign.setLocation(4, 9);
    // The text holds the characters that XML has to escape, in both quote styles.
    sign.setDesc(std::string("Keep <out> & \"mind\" the 'gap'"));
    const std::string first = written(sign);
    const auto back = readBack(sign);
    ASSERT_NE(dynamic_cast<Sign*>(back.get()), nullptr);
    EXPECT_EQ(back->getDesc(), sign.getDesc());
    EXPECT_EQ(written(*back), first);
    // The second round trip catches escaping that piles up: an ampersand escaped twice would make
    // this text differ from the first.
    EXPECT_EQ(written(*readBack(*back)), first);

    const auto copy = sign.duplicate();
    ASSERT_NE(dynamic_cast<Sign*>(copy.get()), nullptr);
    EXPECT_EQ(written(*copy), first);
    // Reading the copy shows that the text comes out in plain form, without entities, and not
    // merely that the saves match.
    EXPECT_EQ(dynamic_cast<Sign&>(*copy).onUseSuccess(),
              "The sign says: Keep <out> & \"mind\" the 'gap'");
}

} // namespace
} // namespace quarn
