/*
 * Answers for a tripwire: what it looks like, what stepping on it says and sounds like, how hard
 * it is to disarm, and which action bits and target cell it has. The subtype selects a row of one
 * table that holds nearly everything in which the kinds differ, and a subtype past the table gets
 * neutral answers. The target is a pair of coordinates saved with the tile, where a negative value
 * means none. Nothing here carries out the action or marks the wire as triggered; that is left to
 * the caller.
 */
#include "dungeons/Trigger.h"

#include "creatures/Player.h"
#include "defines/SoundDefines.h"
#include "dungeons/FeatureContext.h"
#include "logic/Dice.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <array>

namespace quarn {

namespace {

// One row for each kind: the Triggerable bits, the disarm difficulty while the wire has not fired,
// the picture, and the lines for looking, stepping blinded and stepping with sight.
struct Kind {
    int action;
    int difficulty;
    int image;
    const char* look;
    const char* blindStep;
    const char* step;
};

// Rows are found by subtype, so they must keep the order CRUSH_TRIGGER, CLOSE_TRIGGER,
// ALARM_TRIGGER. The boulder row has bits for both use and entry, so disarming it also carries the
// crush bit; the alarm row has its removal bit for use only.
constexpr std::array<Kind, Trigger::TRIGGER_TYPES> KINDS = {{
    {Triggerable::CRUSH_ON_USE | Triggerable::CRUSH_ON_ENTRY | Triggerable::REMOVE_ON_USE |
         Triggerable::REMOVE_ON_ENTRY,
     Dice::EASY, 120, "You see a tripwire that seems to release a boulder from the ceiling.",
     "You step on something and hear rumbling coming from above.",
     "You step on a tripwire and hear rumbling coming from above."},
    {Triggerable::REMOVE_ON_USE | Triggerable::SET_CLOSED, Dice::NORMAL, 121,
     "You see a tripwire that seems to be connected to a gate nearby.",
     "You step on something and hear sounds coming from a distance.",
     "You step on a tripwire and hear sounds coming from a distance."},
    {Triggerable::ALARM_ON_ENTRY | Triggerable::REMOVE_ON_USE, Dice::HARD, 122,
     "You see a tripwire that is attached to a number of alarm bells.",
     "You step on something attached to alarm bells and everyone knows you're here!",
     "You step on a tripwire attached to alarm bells and everyone knows you're here!"},
}};

// The target coordinate as saved: -1 when missing, the failure value when malformed.
int targetAttribute(const XMLNode& node, const char* name) {
    return node.getAttribute(name) ? node.getIntAttribute(name) : -1;
}

} // namespace

Trigger::Trigger() : Trigger(ALARM_TRIGGER) {}

Trigger::Trigger(int kind) : Tile("trigger") {
    setName("tripwire");
    setTriggerable(true);
    setHidable(true);
    setHidden(true);
    // Only the subtype varies between kinds; the name and flags above are the same for all three.
    setSubType(kind);
}

Trigger::Trigger(const std::shared_ptr<XMLNode>& node) : Tile("trigger") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Trigger::duplicate() const {
    // The copy is the default one, so the duplicate keeps the same target cell.
    return std::make_shared<Trigger>(*this);
}

std::shared_ptr<XMLTree> Trigger::toXMLTree() const {
    auto tree = toTileXMLTree();
    // Both coordinates are written even when they are -1, which reads back as no target.
    tree->getRoot()->addAttribute("tx", std::to_string(tx));
    tree->getRoot()->addAttribute("ty", std::to_string(ty));
    return tree;
}

void Trigger::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    Tile::fromXMLNode(node);
    tx = targetAttribute(*node, "tx");
    ty = targetAttribute(*node, "ty");
}

int Trigger::getImageIndex() const {
    const int kind = getSubType();
    // The kind is checked before the table is read; a hidden wire has no picture outside the
    // editor, whatever the hero's talents.
    if (kind >= TRIGGER_TYPES || !(isVisible() || FeatureContext::isEditorViewVisible())) {
        return -1;
    }
    return KINDS[static_cast<std::size_t>(kind)].image;
}

void Trigger::playEntrySound(const std::shared_ptr<Creature>& creature) {
    // Only the alarm has a cue of its own here; the other two kinds stay silent in this method.
    if (creature && !creature->isLevitated() && getSubType() == ALARM_TRIGGER) {
        SoundDefines::playAlarmTriggerSound();
    }
}

std::optional<std::string> Trigger::onEntry() {
    const bool blinded = FeatureContext::heroIsBlinded();
    // A floating hero does not touch the wire, so this comes first and never reports it as firing.
    // The line appears only if the wire has been found and the hero can see it.
    if (FeatureContext::heroIsLevitated()) {
        const auto what = getPrefixedName(false);
        if (!what || isHidden() || blinded) {
            return std::nullopt;
        }
        return "You gently float over " + *what + ".";
    }
    const int kind = getSubType();
    // This chooses the text only. The lines in the table tell of sounds, so a deafened hero reads
    // that nothing seems to happen, while getTriggerAction still returns the same bits.
    const bool fires = !isTriggered() && !FeatureContext::heroIsDeafened();
    if (fires && kind < TRIGGER_TYPES) {
        const Kind& k = KINDS[static_cast<std::size_t>(kind)];
        return blinded ? k.blindStep : k.step;
    }
    return blinded ? "You step on something that feels like a tripwire."
                   : "You step on a tripwire but nothing seems to happen.";
}

std::optional<std::string> Trigger::onLook() {
    const int kind = getSubType();
    if (kind >= TRIGGER_TYPES) {
        return "You see a tripwire but you can't seem to figure out what it does.";
    }
    return KINDS[static_cast<std::size_t>(kind)].look;
}

int Trigger::getUseDifficulty(const std::shared_ptr<Creature>&) {
    const int kind = getSubType();
    if (kind >= TRIGGER_TYPES) {
        return Dice::IMPOSSIBLE;
    }
    // A wire that has already fired is EASY whatever its kind: an alarm drops from HARD to EASY.
    return isTriggered() ? Dice::EASY : KINDS[static_cast<std::size_t>(kind)].difficulty;
}

void Trigger::playDisarmSound(bool success) {
    // The sound is the same for both outcomes, so the effect on the cell is what marks a failure.
    if (!success) {
        FeatureContext::showEffect(DISARM_FAILURE_EFFECT, getX(), getY(), 0);
    }
    SoundDefines::playMeleeMissSound(FeatureContext::hero());
}

std::optional<std::string> Trigger::onUseSuccess() {
    playDisarmSound(true);
    return "You disarm the tripwire.";
}

std::optional<std::string> Trigger::onUseFailure() {
    playDisarmSound(false);
    return "You fail to disarm the tripwire.";
}

std::optional<std::string> Trigger::onUseCriticalFailure() {
    playDisarmSound(false);
    return "You attempt to disarm the tripwire but you stumble right on it.";
}

int Trigger::getTriggerAction() {
    const int kind = getSubType();
    // Zero means no action bits, so an unknown kind does nothing when it fires.
    return kind < TRIGGER_TYPES ? KINDS[static_cast<std::size_t>(kind)].action : 0;
}

std::optional<Location> Trigger::getTriggerTarget() {
    // One negative coordinate is enough to have no target: 5, -1 gives none, while 0, 0 is a valid
    // cell.
    if (tx < 0 || ty < 0) {
        return std::nullopt;
    }
    return Location{tx, ty};
}

void Trigger::setTriggerTarget(const std::optional<Location>& target) {
    // Both coordinates are replaced together, so no half of an old target remains.
    tx = target ? target->x : -1;
    ty = target ? target->y : -1;
}

std::optional<std::string> Trigger::onCrush(bool hit) {
    // A nameless wire (a damaged save) has no line: the boulder lands as on an empty cell.
    const auto what = getPrefixedName(false);
    if (!what) {
        return std::nullopt;
    }
    return (hit ? "The boulder lands on " : "A boulder falls down on ") + *what + " and breaks it.";
}

} // namespace quarn
