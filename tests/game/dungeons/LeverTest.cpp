/*
 * Checks how a lever behaves intact and broken: its messages, image, difficulties, trigger action
 * and saved XML. A test builds one Lever, reads its answers, changes a condition with a setter and
 * reads them again, so the order of calls within a test matters. The hero is not passed to the
 * message methods; lines that depend on sex or blindness find it through shared game state. The
 * XML cases go from text to tile with read and back with written.
 */
#include "dungeons/Lever.h"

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

// The tree is a temporary that lasts until the end of this statement, which covers the whole call
// that builds the tile from its root.
std::shared_ptr<Tile> read(const std::string& text) {
    return Tile::createSubClass(XMLTree::create(text)->getRoot());
}

class LeverTest : public test::GameTest {};

TEST_F(LeverTest, AnIntactLeverTogglesItsTargetAndABrokenOneNothing) {
    Lever lever;
    EXPECT_EQ(lever.getType(), "lever");
    EXPECT_EQ(lever.getName(), "lever");
    EXPECT_TRUE(lever.isImpassable());
    EXPECT_EQ(lever.getImageIndex(), 58);
    EXPECT_EQ(lever.onLook(), "You see a lever.");
    EXPECT_EQ(lever.getTriggerAction(), Triggerable::TOGGLE_CLOSED);
    EXPECT_EQ(lever.getTriggerTarget(), std::nullopt);
    EXPECT_EQ(lever.getUseDifficulty(nullptr), Dice::AUTOMATIC);
    EXPECT_EQ(lever.getBreakDifficulty(), 12);
    EXPECT_EQ(lever.onUseSuccess(), "You crank the lever.");

    lever.setTriggerTarget(Location(8, 3));
    EXPECT_EQ(lever.getTriggerTarget(), Location(8, 3));
    // The setters of the interfaces change nothing.
    lever.setTriggerAction(Triggerable::CRUSH_ON_USE);
    lever.setUseDifficulty(10);
    lever.setBreakDifficulty(4);
    EXPECT_EQ(lever.getTriggerAction(), Triggerable::TOGGLE_CLOSED);
    EXPECT_EQ(lever.getUseDifficulty(nullptr), Dice::AUTOMATIC);
    EXPECT_EQ(lever.getBreakDifficulty(), 12);

    // Breaking switches the image from 58 to 59 and the action to 0, but the target (8, 3) stays
    // stored. The lever goes dead through its action and difficulties, not by losing its link.
    lever.setBroken(true);
    EXPECT_FALSE(lever.isImpassable());
    EXPECT_EQ(lever.getImageIndex(), 59);
    EXPECT_EQ(lever.onLook(), "You see a broken lever.");
    EXPECT_EQ(lever.getTriggerAction(), 0);
    EXPECT_EQ(lever.getTriggerTarget(), Location(8, 3));
    EXPECT_EQ(lever.getUseDifficulty(nullptr), Dice::IMPOSSIBLE);
    EXPECT_EQ(lever.getBreakDifficulty(), Dice::IMPOSSIBLE);
    EXPECT_EQ(lever.onUseFailure(), "You can't seem to figure out a way to use the broken lever.");

    lever.setTriggerTarget(std::nullopt);
    EXPECT_EQ(lever.getTriggerTarget(), std::nullopt);
}

TEST_F(LeverTest, AnIndestructibleLeverCannotBeKicked) {
    Lever lever;
    // The subtype affects kicking alone: the lever can still be used automatically.
    lever.setSubType(Lever::INDESTRUCTIBLE);
    EXPECT_EQ(lever.getBreakDifficulty(), Dice::IMPOSSIBLE);
    EXPECT_EQ(lever.getUseDifficulty(nullptr), Dice::AUTOMATIC);
    // So no check against it ever succeeds.
    test::ScriptedRandom none{};
    EXPECT_EQ(Dice::strengthCheck(*Player::create(), lever.getBreakDifficulty()), Dice::FAILURE);
    // Another subtype brings back the ordinary difficulty of 12, so the block depends on the
    // current subtype and leaves no trace.
    lever.setSubType(2);
    EXPECT_EQ(lever.getBreakDifficulty(), 12);
}

TEST_F(LeverTest, KickingLinesNameTheHerosSex) {
    Lever lever;
    EXPECT_EQ(lever.onBreakFailure(), "You kick the lever but it doesn't seem to budge.");
    const auto damage = lever.getBreakDamage();
    // A fatal assertion, because the pointer is dereferenced on the next lines.
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->getExpression(), "D3");
    EXPECT_EQ(damage->getProperties(), Damage::PHYSICAL);

    // Without a hero and with a male one alike.
    EXPECT_EQ(lever.onBreakCriticalFailure(),
              "You kick the lever but it revolves back and hits you in the nuts.");
    const auto hero = Player::create();
    EXPECT_EQ(lever.onBreakCauseOfDeath(),
              "He died of a high-pitched voice after being hit in the nuts by a lever.");
    // The same lever changes its wording as soon as the hero changes, so the sex is looked up at
    // the time of the call.
    hero->setFemale(true);
    EXPECT_EQ(lever.onBreakCriticalFailure(),
              "You kick the lever but it springs back and throws you on the floor.");
    EXPECT_EQ(lever.onBreakCauseOfDeath(),
              "She died of a sprained back after being violently jerked by a lever.");

    // Nothing may have been played by the kicks so far; otherwise the single sound expected below
    // could not be tied to the breaking.
    EXPECT_TRUE(output->take().empty());
    lever.setBroken(true);
    EXPECT_EQ(lever.onBreakSuccess(), "You kick the lever causing it to be stuck for good.");
    EXPECT_FALSE(lever.isImpassable());
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/breakSolid.wav"});
}

TEST_F(LeverTest, TheHeroBumpsIntoItOnlyBlindedAndWhileItStands) {
    Lever lever;
    EXPECT_EQ(lever.onEntry(), std::nullopt);
    const auto hero = Player::create();
    hero->addStatusEffect(Effects::BLINDED);
    EXPECT_EQ(lever.onEntry(), "You bump into something that feels like a lever.");
    lever.setBroken(true);
    EXPECT_EQ(lever.onEntry(), std::nullopt);
}

TEST_F(LeverTest, ABoulderBreaksAnIntactLeverAndLiesOnIt) {
    Lever lever;
    // Both wordings come from the same lever, so onCrush just returns a line and does not break
    // it. The breaking is announced separately by breakOnCrush, and a lever that is already broken
    // yields no line.
    EXPECT_EQ(lever.onCrush(true), "The boulder lands on a lever and breaks it.");
    EXPECT_EQ(lever.onCrush(false), "A boulder falls down on a lever and breaks it.");
    EXPECT_TRUE(lever.breakOnCrush());
    EXPECT_FALSE(lever.removeOnCrush());
    EXPECT_FALSE(lever.triggerOnCrush());
    lever.setBroken(true);
    EXPECT_EQ(lever.onCrush(true), std::nullopt);
}

// One XML element, the target it should give and the exact text it should be written back as.
struct ElementCase {
    const char* what;
    std::string text;
    std::optional<Location> target;
    std::string rewritten;
};

TEST_F(LeverTest, TheTargetTravelsAsTxAndTyAndSurvivesDamage) {
    const std::vector<ElementCase> cases = {
        {"linked", R"(<lever name="lever" x="2" y="3" status="1073741824" tx="9" ty="4"/>)",
         Location(9, 4),
         "<lever name=\"lever\" x=\"2\" y=\"3\" status=\"1073741824\" tx=\"9\" ty=\"4\"/>\n"},
        {"no target attributes", R"(<lever x="2" y="3" status="1073741824"/>)", std::nullopt,
         "<lever x=\"2\" y=\"3\" status=\"1073741824\" tx=\"-1\" ty=\"-1\"/>\n"},
        {"only one coordinate", R"(<lever x="2" y="3" status="0" tx="9"/>)", std::nullopt,
         "<lever x=\"2\" y=\"3\" status=\"0\" tx=\"9\" ty=\"-1\"/>\n"},
        {"malformed", R"(<lever x="2" y="3" status="x" tx="nine" ty="4"/>)", std::nullopt,
         "<lever x=\"2\" y=\"3\" status=\"-2147483648\" tx=\"-2147483648\" ty=\"4\"/>\n"},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tile = read(c.text);
        auto* lever = dynamic_cast<Lever*>(tile.get());
        ASSERT_NE(lever, nullptr);
        // A target needs both coordinates to be usable. With tx 9 and no ty the pair is (9, -1),
        // which gives no target, although the 9 is still written back.
        EXPECT_EQ(lever->getTriggerTarget(), c.target);
        EXPECT_EQ(written(*lever), c.rewritten);
        // A second pass must reproduce the first output exactly, including the -1 of a missing
        // number and the -2147483648 of an unreadable one.
        EXPECT_EQ(written(*read(written(*lever))), c.rewritten);
        EXPECT_EQ(written(*lever->duplicate()), c.rewritten);
    }
}

} // namespace
} // namespace quarn
