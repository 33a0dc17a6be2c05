/*
 * Runs a practice place whose kind, kept in the tile's subtype, selects its name, picture and
 * lines from tables in the same order. Using it checks the hero's free talent choices, sends an
 * event and records the trainer in Singletons::trainer. Being used up is the TRIGGERED flag; it is
 * not set by the use itself, but it changes the picture, light, passability and messages. Kinds of
 * 5 and above can be stored, so table access is guarded.
 */
#include "dungeons/Trainer.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "logic/Dice.h"
#include "util/Random.h"

#include <array>

namespace quarn {

namespace {

// The order must follow the kind constants in the header. A missing entry would compile and leave
// a null pointer at the end.
constexpr std::array<const char*, Trainer::TRAINER_TYPES> NAMES = {
    "training dummy", "archery target", "dark well", "magical altar", "camp fire"};
constexpr int FIRST_IMAGE = 244;

constexpr std::array<const char*, Trainer::TRAINER_TYPES> PRACTICE_LINES = {
    "You begin to practise with a training dummy.",
    "You begin to practise with an archery target.",
    "You look into the depths of a dark well.",
    "You contemplate your thoughts at a magical altar.",
    "You contemplate your thoughts at a camp fire.",
};

constexpr std::array<const char*, Trainer::TRAINER_TYPES> UNTALENTED_LINES = {
    "You try to practise with a training dummy but you don't feel talented enough.",
    "You try to practise with an archery target but you don't feel talented enough.",
    "You try to take a look into the depths but you don't feel talented enough.",
    "You try to contemplate your thoughts but you don't feel talented enough.",
    "You try to contemplate your thoughts but you don't feel talented enough.",
};

std::optional<std::string> lineOf(const std::array<const char*, Trainer::TRAINER_TYPES>& lines,
                                  int kind) {
    if (kind < 0 || kind >= Trainer::TRAINER_TYPES) {
        return std::nullopt;
    }
    return std::string(lines[static_cast<std::size_t>(kind)]);
}

} // namespace

// The cast drops the fraction: a draw of 0.5 gives 2.5 and so kind 2, a dark well.
Trainer::Trainer() : Trainer(static_cast<int>(Random::uniform() * TRAINER_TYPES)) {}

Trainer::Trainer(int kind) : Tile("trainer") {
    setImpassable(true);
    setSubType(kind);
}

// The name and the impassable flag come from the element as saved. Reading does not go through
// setSubType, so a missing name is not filled in from the kind; the message methods therefore
// check for one.
Trainer::Trainer(const std::shared_ptr<XMLNode>& node) : Tile("trainer") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Trainer::duplicate() const {
    return std::make_shared<Trainer>(*this);
}

// Setting a known kind replaces whatever name the trainer had. A kind of 5 or more leaves the name
// alone.
void Trainer::setSubType(int kind) {
    Tile::setSubType(kind);
    if (kind >= 0 && kind < TRAINER_TYPES) {
        setName(std::string(NAMES[static_cast<std::size_t>(kind)]));
    }
}

// Works both ways: clearing the flag makes the trainer impassable again.
void Trainer::setTriggered(bool on) {
    Tile::setTriggered(on);
    setImpassable(!on);
}

// Worked out from kind and flag at each call; the radius bits in the status word play no part, so
// a doused camp fire needs no further update.
int Trainer::getLightRadius() const {
    return getSubType() == CAMP_FIRE && !isTriggered() ? CAMP_FIRE_RADIUS : 0;
}

int Trainer::getImageIndex() const {
    if (!hasKind()) {
        return -1;
    }
    // Each kind has a pair of pictures, fresh then used up: a doused camp fire is 244 + 2 * 4 + 1
    // = 253.
    return FIRST_IMAGE + 2 * getSubType() + (isTriggered() ? 1 : 0);
}

std::string Trainer::lowerName() const {
    // The prefixed name is the article, a blank and the name in lower case.
    const auto prefixed = getPrefixedName(false);
    if (!prefixed) {
        return "";
    }
    // Cuts at the first blank, the one after the article, so blanks inside the name survive: "an
    // archery target" gives "archery target".
    return prefixed->substr(prefixed->find(' ') + 1);
}

std::string Trainer::usedUpWord() const {
    return getSubType() == CAMP_FIRE ? "doused" : "broken";
}

std::optional<std::string> Trainer::onEntry() {
    // A trainer of no kind has no name to tell of.
    if (!getName()) {
        return std::nullopt;
    }
    const std::string prefixed = getPrefixedName(false).value_or("");
    // Comes before the used-up test, so a blinded hero is not told whether the trainer is still
    // usable.
    if (Singletons::player && Singletons::player->isBlinded()) {
        return "You bump into something that feels like " + prefixed + ".";
    }
    if (isTriggered()) {
        return "You see a " + usedUpWord() + " " + lowerName() + " here.";
    }
    return "You see " + prefixed + " here.";
}

std::optional<std::string> Trainer::onLook() {
    if (!getName()) {
        return std::nullopt;
    }
    if (isTriggered()) {
        return "You see a " + usedUpWord() + " " + lowerName() + ".";
    }
    return "You see " + getPrefixedName(false).value_or("") + ".";
}

// A used-up trainer can teach nothing more; onUseFailure has the line for that case.
int Trainer::getUseDifficulty(const std::shared_ptr<Creature>&) {
    return isTriggered() ? Dice::IMPOSSIBLE : Dice::AUTOMATIC;
}

std::optional<std::string> Trainer::onUseSuccess() {
    const auto hero = Singletons::player;
    if (!hero) {
        return std::nullopt;
    }
    const int kind = getSubType();
    // The hero needs more choices than known talents: with 3 choices and 3 talents the use is
    // refused, with 4 choices it goes on.
    if (hero->getTalentChoices() <= hero->getNumberOfKnownTalents()) {
        // Without this an earlier trainer would stay recorded although this use opened no choice.
        Singletons::trainer.reset();
        return lineOf(UNTALENTED_LINES, kind);
    }
    // The event goes out before the slot changes, so a listener that reads the slot during the
    // event still finds the previous entry. The record needs a trainer owned by a shared_ptr; for
    // one without an owner, lock gives null and the slot ends up empty.
    hero->processCreatureEvent(CreatureEvent(CreatureEvent::TRAINER_ACTIVATED, hero.get(), kind));
    // A dark well is never used up, so it is not recorded.
    Singletons::trainer =
        kind == DARK_WELL ? nullptr : std::dynamic_pointer_cast<Trainer>(weak_from_this().lock());
    return lineOf(PRACTICE_LINES, kind);
}

// A dark well is never used up, and a kind outside the tables has nothing to name, so neither gets
// a line.
std::optional<std::string> Trainer::onUseFailure() {
    const int kind = getSubType();
    if (kind == DARK_WELL || !hasKind()) {
        return std::nullopt;
    }
    return "There's nothing that this " + usedUpWord() + " " + lowerName() + " can teach you.";
}

// Only builds the message and changes no state; the header's triggerOnCrush answers that a crush
// triggers the trainer. A hit on a training dummy reads "The boulder lands on a training dummy and
// breaks it."
std::optional<std::string> Trainer::onCrush(bool hit) {
    if (isBroken() || !getName()) {
        return std::nullopt;
    }
    return std::string(hit ? "The boulder lands on " : "A boulder falls down on ") +
           getPrefixedName(false).value_or("") + " and breaks it.";
}

} // namespace quarn
