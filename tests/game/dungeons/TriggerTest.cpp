/*
 * Checks tripwire tiles from construction through stepping on, disarming, crushing and saving. The
 * expected result depends on the wire's own state (kind, hidden, triggered, target) and on shared
 * state: the current hero and view in Singletons, and whether the editor is on screen. Table tests
 * build a fresh wire for each row, so a row can't inherit state from the one before. Sounds gather
 * in the fixture's output until take() empties it, so a test has to drain setup noise before it
 * counts cues. The save tests compare whole XML strings, which makes attribute order and spelling
 * part of what is checked.
 */
#include "dungeons/Trigger.h"

#include "animations/EditorAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Triggerable.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::FakeGameAnimation;
using test::TestCreature;
using Line = std::optional<std::string>;

// Serialises through the Tile interface, so wires, copies and reloaded tiles can be compared as
// text.
std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

class TriggerTest : public test::GameTest {
protected:
    // Installs the new hero as the current one, replacing an earlier one, so a loop can call this
    // once per row. The effects go on before the hero is installed.
    std::shared_ptr<Player> makeHero(bool levitating = false, bool blinded = false,
                                     bool deafened = false) {
        auto hero = Player::create();
        if (levitating) {
            hero->addStatusEffect(Effects::LEVITATED);
        }
        if (blinded) {
            hero->addStatusEffect(Effects::BLINDED);
        }
        if (deafened) {
            hero->addStatusEffect(Effects::DEAFENED);
        }
        Singletons::player = hero;
        // Drops whatever the status effects sent to the output; otherwise a later take() would
        // count it among the wire's own sounds.
        output->take();
        return hero;
    }
};

struct KindRow {
    int kind;
    int action;
    // The difficulties before and after the wire is triggered. They differ for two kinds: closing
    // drops from 7 to 6 and alarm from 10 to 6, while crushing stays at 6.
    int untriggered;
    int triggered;
    // The picture once the wire is revealed; -1 means there is none, even when it is not hidden.
    int image;
    const char* look;
};

TEST_F(TriggerTest, EachKindHasItsActionDifficultiesPictureAndLook) {
    const std::vector<KindRow> rows = {
        {Trigger::CRUSH_TRIGGER, 221184, 6, 6, 120,
         "You see a tripwire that seems to release a boulder from the ceiling."},
        {Trigger::CLOSE_TRIGGER, 16385, 7, 6, 121,
         "You see a tripwire that seems to be connected to a gate nearby."},
        {Trigger::ALARM_TRIGGER, 540672, 10, 6, 122,
         "You see a tripwire that is attached to a number of alarm bells."},
        {3, 0, 16, 16, -1, "You see a tripwire but you can't seem to figure out what it does."},
        {15, 0, 16, 16, -1, "You see a tripwire but you can't seem to figure out what it does."},
    };
    // Ties the bare number in the crush row to the named flags, so a change to one of those flags
    // fails here and not just as an unexplained mismatch in the table.
    EXPECT_EQ(Triggerable::CRUSH_ON_USE | Triggerable::CRUSH_ON_ENTRY | Triggerable::REMOVE_ON_USE |
                  Triggerable::REMOVE_ON_ENTRY,
              221184);
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.kind);
        Trigger wire(row.kind);
        EXPECT_EQ(wire.getType(), "trigger");
        EXPECT_EQ(wire.getName(), "tripwire");
        EXPECT_TRUE(wire.isTriggerable() && wire.isHidable() && wire.isHidden());
        EXPECT_FALSE(wire.isImpassable());
        EXPECT_EQ(wire.getTriggerAction(), row.action);
        // The setter must have no effect on what is read back: action 1 is offered and the kind's
        // own action still comes out.
        wire.setTriggerAction(1);
        EXPECT_EQ(wire.getTriggerAction(), row.action) << "the action is the kind's";
        EXPECT_EQ(wire.getUseDifficulty(Player::create()), row.untriggered);
        // As with the action, a stored difficulty of 2 is ignored. The three difficulty calls pass
        // a hero, another creature and null, which shows that the user plays no part in the
        // result.
        wire.setUseDifficulty(2);
        EXPECT_EQ(wire.getUseDifficulty(TestCreature::make()), row.untriggered);
        EXPECT_EQ(wire.getImageIndex(), -1) << "hidden";
        // The order matters here: the picture is first asked for while the wire is still hidden,
        // as it is after construction, and then again once revealed.
        wire.setHidden(false);
        EXPECT_EQ(wire.getImageIndex(), row.image);
        EXPECT_EQ(wire.onLook(), row.look);
        wire.setTriggered(true);
        EXPECT_EQ(wire.getUseDifficulty(nullptr), row.triggered);
        EXPECT_EQ(wire.getUseDamage(), nullptr);
        EXPECT_EQ(wire.onUseCauseOfDeath(), std::nullopt);
    }
    // A wire built without a kind is an alarm wire.
    EXPECT_EQ(Trigger().getSubType(), Trigger::ALARM_TRIGGER);
}

TEST_F(TriggerTest, AHiddenWireShowsItsPictureOnlyWhileTheEditorIsOnScreen) {
    Trigger wire(Trigger::CLOSE_TRIGGER);
    // The wire is never handed the editor. It finds out by itself whether one is showing, so the
    // same hidden wire answers -1, then 121, then -1 as visibility is switched.
    const auto editor = EditorAnimation::create();
    EXPECT_EQ(wire.getImageIndex(), -1);
    editor->setVisible(true);
    EXPECT_EQ(wire.getImageIndex(), 121);
    EXPECT_EQ(Trigger(7).getImageIndex(), -1) << "no picture for another subtype";
    editor->setVisible(false);
    EXPECT_EQ(wire.getImageIndex(), -1);
}

struct EntryRow {
    const char* what;
    int kind;
    bool hidden;
    bool triggered;
    bool levitating;
    bool blinded;
    bool deafened;
    // Empty means that nothing is said at all, which differs from the line saying that nothing
    // seems to happen.
    Line line;
};

// The rows fix the order of the decisions. Levitation comes first: a floating hero gets a line
// only if he can see and the wire is revealed, fired or not. On foot, blindness picks the
// "something" wording over "a tripwire". The sound part then needs an unfired wire, a hero who can
// hear and one of the three known kinds; failing one of these gives the neutral line. So a blind
// and deaf hero on a crush wire only feels something like a tripwire.
TEST_F(TriggerTest, TheEntryTextForTheHero) {
    const std::vector<EntryRow> rows = {
        {"float over a revealed wire", Trigger::CRUSH_TRIGGER, false, false, true, false, false,
         "You gently float over a tripwire."},
        {"float over a hidden wire", Trigger::CRUSH_TRIGGER, true, false, true, false, false,
         std::nullopt},
        {"float blind", Trigger::ALARM_TRIGGER, false, false, true, true, false, std::nullopt},
        {"float over a fired wire", Trigger::ALARM_TRIGGER, false, true, true, false, false,
         "You gently float over a tripwire."},
        {"blind, crush", Trigger::CRUSH_TRIGGER, true, false, false, true, false,
         "You step on something and hear rumbling coming from above."},
        {"blind, close", Trigger::CLOSE_TRIGGER, true, false, false, true, false,
         "You step on something and hear sounds coming from a distance."},
        {"blind, alarm", Trigger::ALARM_TRIGGER, false, false, false, true, false,
         "You step on something attached to alarm bells and everyone knows you're here!"},
        {"blind, fired", Trigger::ALARM_TRIGGER, false, true, false, true, false,
         "You step on something that feels like a tripwire."},
        {"blind and deaf", Trigger::CRUSH_TRIGGER, true, false, false, true, true,
         "You step on something that feels like a tripwire."},
        {"blind, another subtype", 5, true, false, false, true, false,
         "You step on something that feels like a tripwire."},
        {"crush", Trigger::CRUSH_TRIGGER, true, false, false, false, false,
         "You step on a tripwire and hear rumbling coming from above."},
        {"close", Trigger::CLOSE_TRIGGER, false, false, false, false, false,
         "You step on a tripwire and hear sounds coming from a distance."},
        {"alarm", Trigger::ALARM_TRIGGER, true, false, false, false, false,
         "You step on a tripwire attached to alarm bells and everyone knows you're here!"},
        {"fired", Trigger::CLOSE_TRIGGER, false, true, false, false, false,
         "You step on a tripwire but nothing seems to happen."},
        {"deaf: it fires, but the hero hears nothing", Trigger::ALARM_TRIGGER, true, false, false,
         false, true, "You step on a tripwire but nothing seems to happen."},
        {"another subtype", 9, false, false, false, false, false,
         "You step on a tripwire but nothing seems to happen."},
    };
    for (const EntryRow& row : rows) {
        SCOPED_TRACE(row.what);
        makeHero(row.levitating, row.blinded, row.deafened);
        Trigger wire(row.kind);
        wire.setHidden(row.hidden);
        wire.setTriggered(row.triggered);
        EXPECT_EQ(wire.onEntry(), row.line);
    }
    // Without a hero the seeing, hearing text stands.
    Singletons::player.reset();
    // A new wire is hidden and not yet triggered, so this matches the "crush" row above.
    EXPECT_EQ(Trigger(Trigger::CRUSH_TRIGGER).onEntry(),
              "You step on a tripwire and hear rumbling coming from above.");
}

TEST_F(TriggerTest, AnAlarmWireRingsForEveryoneWhoDoesNotFloatOverIt) {
    Trigger alarm(Trigger::ALARM_TRIGGER);
    const auto walker = TestCreature::make();
    alarm.playEntrySound(walker);
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/alarmTrigger.wav"});
    // Unlike the entry text, the sound does not depend on the triggered state, so the fired wire
    // still rings once.
    alarm.setTriggered(true);
    alarm.playEntrySound(walker);
    EXPECT_EQ(output->take().size(), 1U) << "fired or not";
    const auto floater = TestCreature::make();
    floater->addStatusEffect(Effects::LEVITATED);
    // Clears anything that giving the floater its effect may have put out, so the final check sees
    // just the four silent calls.
    output->take();
    alarm.playEntrySound(floater);
    // Without a creature the wire stays silent, even though it is an alarm.
    alarm.playEntrySound(nullptr);
    Trigger(Trigger::CRUSH_TRIGGER).playEntrySound(walker);
    Trigger(Trigger::CLOSE_TRIGGER).playEntrySound(walker);
    EXPECT_TRUE(output->take().empty());
}

TEST_F(TriggerTest, DisarmingPlaysAMissAndShowsTheEffectOnFailure) {
    const auto view = installDungeonView();
    makeHero();
    Trigger wire(Trigger::CLOSE_TRIGGER);
    wire.setLocation(11, 4);
    // Each call empties the output, so it has to run once after each disarming attempt; skipping
    // one would leave two cues for the next and fail the size test. Searching backwards from
    // position 0 can match only at the start, so the rest of the file name is free to vary.
    const auto oneMissCue = [&] {
        const auto cues = output->take();
        return cues.size() == 1 && cues[0].rfind("sounds/actions/meleeMiss", 0) == 0;
    };
    EXPECT_EQ(wire.onUseSuccess(), "You disarm the tripwire.");
    EXPECT_TRUE(oneMissCue());
    // Success makes the sound but shows no effect, which is why the list below holds two entries
    // for three attempts.
    EXPECT_TRUE(view->effects.empty());
    EXPECT_EQ(wire.onUseFailure(), "You fail to disarm the tripwire.");
    EXPECT_TRUE(oneMissCue());
    EXPECT_EQ(wire.onUseCriticalFailure(),
              "You attempt to disarm the tripwire but you stumble right on it.");
    EXPECT_TRUE(oneMissCue());
    // One effect for the failure and one for the critical failure, both at the wire's own cell
    // (11, 4) and not at the hero's.
    const std::vector<FakeGameAnimation::Effect> shown = {{116, 11, 4, 0}, {116, 11, 4, 0}};
    EXPECT_EQ(view->effects, shown);

    // Without a view or a hero the lines stand and nothing else happens.
    Singletons::gameAnimation.reset();
    Singletons::player.reset();
    EXPECT_EQ(wire.onUseFailure(), "You fail to disarm the tripwire.");
    EXPECT_TRUE(output->take().empty());
}

TEST_F(TriggerTest, ABoulderBreaksAnyWire) {
    // Being triggered makes no difference: the texts and the three answers are the same before and
    // after firing.
    for (const bool triggered : {false, true}) {
        Trigger wire(Trigger::ALARM_TRIGGER);
        wire.setTriggered(triggered);
        EXPECT_EQ(wire.onCrush(true), "The boulder lands on a tripwire and breaks it.");
        EXPECT_EQ(wire.onCrush(false), "A boulder falls down on a tripwire and breaks it.");
        EXPECT_TRUE(wire.breakOnCrush());
        EXPECT_TRUE(wire.removeOnCrush());
        EXPECT_FALSE(wire.triggerOnCrush());
    }
}

TEST_F(TriggerTest, TheTargetCellIsSavedCopiedAndReadBack) {
    Trigger wire(Trigger::CLOSE_TRIGGER);
    EXPECT_EQ(wire.getTriggerTarget(), std::nullopt);
    wire.setLocation(3, 4);
    wire.setTriggerTarget(Location(17, 2));
    EXPECT_EQ(wire.getTriggerTarget(), Location(17, 2));
    const std::string once = written(wire);
    // The subtype shares the status number with the flags, shifted up two bits. The target is
    // written after the status as tx and ty.
    EXPECT_EQ(once, "<trigger name=\"tripwire\" x=\"3\" y=\"4\" status=\"" +
                        std::to_string(Tile::TRIGGERABLE | Tile::HIDABLE | Tile::HIDDEN |
                                       (Trigger::CLOSE_TRIGGER << 2)) +
                        "\" tx=\"17\" ty=\"2\"/>\n");
    const auto back = Tile::createSubClass(XMLTree(once).getRoot());
    auto* read = dynamic_cast<Trigger*>(back.get());
    // Stops the test here if the factory built another type, since the pointer is used right
    // after. It points into the tile held by back, which must outlive it.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getTriggerTarget(), Location(17, 2));
    EXPECT_EQ(written(*read), once);
    // A second trip through the factory must not drift from the first text.
    EXPECT_EQ(written(*Tile::createSubClass(XMLTree(written(*read)).getRoot())), once);
    const auto copy = wire.duplicate();
    EXPECT_EQ(written(*copy), once);
    EXPECT_EQ(dynamic_cast<Trigger&>(*copy).getTriggerTarget(), Location(17, 2));

    wire.setTriggerTarget(std::nullopt);
    EXPECT_EQ(wire.getTriggerTarget(), std::nullopt);
    EXPECT_NE(written(wire).find("tx=\"-1\" ty=\"-1\""), std::string::npos) << "always written";
    // Cell (0, 0) is a real target, so zero can't be used to mean that there is none; a cleared
    // target is written as -1, -1.
    wire.setTriggerTarget(Location(0, 0));
    EXPECT_EQ(wire.getTriggerTarget(), Location(0, 0));
}

struct TargetRow {
    const char* what;
    const char* attributes;
    std::optional<Location> target;
    const char* writtenAs;
};

// Both coordinates must be zero or more for a target to exist, yet the raw numbers are kept and
// saved as read. With only tx="4" there is no target, but 4 and -1 are written. Text that is not a
// number, the empty string included, becomes the smallest int, which is negative and so counts as
// no target. The largest int is still accepted.
TEST_F(TriggerTest, MissingOrDamagedTargetsLeaveTheWireWithoutOne) {
    const std::vector<TargetRow> rows = {
        {"missing", "", std::nullopt, "tx=\"-1\" ty=\"-1\""},
        {"only tx", " tx=\"4\"", std::nullopt, "tx=\"4\" ty=\"-1\""},
        {"malformed tx", " tx=\"four\" ty=\"5\"", std::nullopt, "tx=\"-2147483648\" ty=\"5\""},
        {"malformed ty", " tx=\"4\" ty=\"\"", std::nullopt, "tx=\"4\" ty=\"-2147483648\""},
        {"negative", " tx=\"-3\" ty=\"5\"", std::nullopt, "tx=\"-3\" ty=\"5\""},
        {"the end of the range", " tx=\"2147483647\" ty=\"0\"", Location(INT_MAX, 0),
         "tx=\"2147483647\" ty=\"0\""},
    };
    for (const TargetRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string text =
            std::string("<trigger name=\"tripwire\" x=\"1\" y=\"1\" status=\"4\"") +
            row.attributes + "/>";
        Trigger wire(XMLTree(text).getRoot());
        EXPECT_EQ(wire.getTriggerTarget(), row.target);
        const std::string once = written(wire);
        EXPECT_NE(once.find(row.writtenAs), std::string::npos) << once;
        // Reading the odd values back gives the same text, so a damaged wire does not change
        // further with each save.
        EXPECT_EQ(written(*Tile::createSubClass(XMLTree(once).getRoot())), once);
    }
}

} // namespace
} // namespace quarn
