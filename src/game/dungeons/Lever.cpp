/*
 * Runs a lever whose answers depend on the broken flag and on the target cell held in tx and ty.
 * While intact it cranks without fail and reports TOGGLE_CLOSED for its target; once broken, using
 * and breaking it are impossible and the action is 0. These methods only answer with difficulties,
 * damage and texts: neither the toggling nor the harm is carried out here.
 */
#include "dungeons/Lever.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

// Without a player this is false, which selects the male wording.
bool heroIsFemale() {
    return Singletons::player && Singletons::player->isFemale();
}

// The attribute as an integer; -1 when it is missing.
int coordinate(const std::shared_ptr<XMLNode>& node, const char* name) {
    // The test for presence keeps a missing attribute apart from a stored 0, which is a valid
    // column or row.
    return node->getAttribute(name) ? node->getIntAttribute(name) : -1;
}

} // namespace

Lever::Lever() : Tile("lever") {
    setName("lever");
    setImpassable(true);
}

Lever::Lever(const std::shared_ptr<XMLNode>& node) : Tile("lever") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Lever::duplicate() const {
    return std::make_shared<Lever>(*this);
}

void Lever::setBroken(bool on) {
    Tile::setBroken(on);
    // Clearing the flag closes the cell again.
    setImpassable(!on);
}

std::shared_ptr<XMLTree> Lever::toXMLTree() const {
    auto tree = toTileXMLTree();
    tree->getRoot()->addAttribute("tx", std::to_string(tx));
    tree->getRoot()->addAttribute("ty", std::to_string(ty));
    return tree;
}

void Lever::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    Tile::fromXMLNode(node);
    tx = coordinate(node, "tx");
    ty = coordinate(node, "ty");
}

std::optional<std::string> Lever::onEntry() {
    if (!isBroken() && Singletons::player && Singletons::player->isBlinded()) {
        return "You bump into something that feels like a lever.";
    }
    return std::nullopt;
}

std::optional<std::string> Lever::onLook() {
    return isBroken() ? "You see a broken lever." : "You see a lever.";
}

int Lever::getTriggerAction() {
    return isBroken() ? 0 : TOGGLE_CLOSED;
}

std::optional<Location> Lever::getTriggerTarget() {
    // One negative coordinate is enough: 5 and -1 count as no target.
    if (tx < 0 || ty < 0) {
        return std::nullopt;
    }
    return Location(tx, ty);
}

void Lever::setTriggerTarget(const std::optional<Location>& target) {
    // The pair -1, -1 is what getTriggerTarget reads as none, and it survives saving and loading
    // unchanged.
    tx = target ? target->x : -1;
    ty = target ? target->y : -1;
}

int Lever::getUseDifficulty(const std::shared_ptr<Creature>&) {
    // Only a broken lever is impossible to use, which is why the failure text speaks of a broken
    // one.
    return isBroken() ? Dice::IMPOSSIBLE : Dice::AUTOMATIC;
}

std::optional<std::string> Lever::onUseSuccess() {
    return "You crank the lever.";
}

std::optional<std::string> Lever::onUseFailure() {
    return "You can't seem to figure out a way to use the broken lever.";
}

int Lever::getBreakDifficulty() {
    // The subtype guards against kicks only; breakOnCrush answers true for every lever.
    return isBroken() || getSubType() == INDESTRUCTIBLE ? Dice::IMPOSSIBLE : BREAK_DIFFICULTY;
}

std::shared_ptr<Damage> Lever::getBreakDamage() {
    return std::make_shared<Damage>(std::string("D3"), Damage::PHYSICAL);
}

std::optional<std::string> Lever::onBreakSuccess() {
    // This opens the cell but does not set the broken flag, on which the image, the trigger action
    // and the difficulties depend.
    setImpassable(false);
    SoundDefines::playBreakSound(false);
    return "You kick the lever causing it to be stuck for good.";
}

std::optional<std::string> Lever::onBreakFailure() {
    return "You kick the lever but it doesn't seem to budge.";
}

std::optional<std::string> Lever::onBreakCriticalFailure() {
    return heroIsFemale() ? "You kick the lever but it springs back and throws you on the floor."
                          : "You kick the lever but it revolves back and hits you in the nuts.";
}

std::optional<std::string> Lever::onBreakCauseOfDeath() {
    return heroIsFemale()
               ? "She died of a sprained back after being violently jerked by a lever."
               : "He died of a high-pitched voice after being hit in the nuts by a lever.";
}

std::optional<std::string> Lever::onCrush(bool hit) {
    // A lever already broken gives no text, so the flag must still be clear when this is called.
    if (isBroken()) {
        return std::nullopt;
    }
    return std::string(hit ? "The boulder lands on " : "A boulder falls down on ") +
           getPrefixedName(false).value_or("a lever") + " and breaks it.";
}

} // namespace quarn
