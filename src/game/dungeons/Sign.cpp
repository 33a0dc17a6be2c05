/*
 * Builds the texts, difficulties and harm of a sign that can be read or kicked down. Two pieces of
 * tile state steer the answers: the broken flag, which makes both reading and kicking impossible,
 * and the description, whose absence means a blank sign. setBroken keeps the impassable flag
 * opposite to the broken one.
 */
#include "dungeons/Sign.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "logic/Damage.h"
#include "logic/Dice.h"

namespace quarn {

namespace {

bool heroIsBlinded() {
    // The null test comes first, so without a player the hero counts as not blinded.
    return Singletons::player && Singletons::player->isBlinded();
}

} // namespace

Sign::Sign() : Tile("sign") {
    setName("sign");
    setImpassable(true);
}

Sign::Sign(const std::shared_ptr<XMLNode>& node) : Tile("sign") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Sign::duplicate() const {
    return std::make_shared<Sign>(*this);
}

void Sign::setBroken(bool on) {
    Tile::setBroken(on);
    setImpassable(!on);
}

std::optional<std::string> Sign::onEntry() {
    if (isBroken() && !heroIsBlinded()) {
        return "You see a broken sign here.";
    }
    return std::nullopt;
}

std::optional<std::string> Sign::onLook() {
    if (isBroken()) {
        return "You see a broken sign.";
    }
    // A description that is present but empty still takes this branch; the blank line is for none.
    if (const auto& text = getDesc()) {
        return "You see a sign that says: " + *text;
    }
    return "You see a blank sign.";
}

int Sign::getUseDifficulty(const std::shared_ptr<Creature>&) {
    return isBroken() ? Dice::IMPOSSIBLE : Dice::AUTOMATIC;
}

std::optional<std::string> Sign::onUseSuccess() {
    if (const auto& text = getDesc()) {
        return "The sign says: " + *text;
    }
    return "The sign is blank.";
}

int Sign::getBreakDifficulty() {
    return isBroken() ? Dice::IMPOSSIBLE : BREAK_DIFFICULTY;
}

std::shared_ptr<Damage> Sign::getBreakDamage() {
    return std::make_shared<Damage>(std::string("D3"), Damage::PHYSICAL);
}

std::optional<std::string> Sign::onBreakSuccess() {
    // Opens the cell at once but leaves the broken flag alone, which the picture and both
    // difficulties follow.
    setImpassable(false);
    SoundDefines::playBreakSound(false);
    return "You kick the sign and it cracks to pieces.";
}

std::optional<std::string> Sign::onBreakFailure() {
    return "You kick the sign but it doesn't seem to budge.";
}

std::optional<std::string> Sign::onBreakCriticalFailure() {
    return "You headbutt the sign but it appears to be more durable than your skull.";
}

std::optional<std::string> Sign::onBreakCauseOfDeath() {
    return Singletons::getPronounString(Singletons::STR_HE, true).value_or("It") +
           " died of a fractured skull after headbutting a sign.";
}

} // namespace quarn
