/*
 * Supplies the messages, difficulty, harm and loot of a mushroom patch, with the entry lines
 * chosen by the hero's state as FeatureContext reports it. One subtype, drawn at construction,
 * picks the picture. The triggered flag is the memory of a harvest: getLootableItem sets it, and
 * the loot count in the header then drops to 0.
 */
#include "dungeons/Shroom.h"

#include "defines/SoundDefines.h"
#include "dungeons/FeatureContext.h"
#include "equipment/Item.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "util/Random.h"

namespace quarn {

namespace {
constexpr int FIRST_IMAGE = 62;
constexpr int IMAGE_STEP = 64;
} // namespace

Shroom::Shroom() : Tile("shroom") {
    setName("mushroom patch");
    // The cast drops the fraction: a draw of 0.6 gives 2.4 and so look 2, which getImageIndex
    // turns into 62 + 64 * 2 = 190.
    setSubType(static_cast<int>(Random::uniform() * IMAGES));
}

Shroom::Shroom(const std::shared_ptr<XMLNode>& node) : Tile("shroom") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Shroom::duplicate() const {
    return std::make_shared<Shroom>(*this);
}

int Shroom::getImageIndex() const {
    const int look = getSubType();
    return look < IMAGES ? FIRST_IMAGE + IMAGE_STEP * look : -1;
}

std::optional<std::string> Shroom::onEntry() {
    const bool blinded = FeatureContext::heroIsBlinded();
    if (FeatureContext::heroIsLevitated()) {
        // A blinded hero who floats neither sees nor touches the patch, so there is no line. The
        // explicit optional gives both branches a common type with nullopt.
        return blinded ? std::nullopt
                       : std::optional<std::string>("You float over a mushroom patch.");
    }
    return blinded ? "You step on something squishy." : "You step on a mushroom patch.";
}

std::optional<std::string> Shroom::onLook() {
    return "You see a mushroom patch.";
}

int Shroom::getUseDifficulty(const std::shared_ptr<Creature>&) {
    return Dice::VERY_EASY;
}

std::shared_ptr<Damage> Shroom::getUseDamage() {
    return std::make_shared<Damage>("D3", Damage::POISON);
}

std::optional<std::string> Shroom::onUseSuccess() {
    SoundDefines::playUseShroomsSound();
    return "You harvest a bloodcap from the mushroom patch.";
}

std::optional<std::string> Shroom::onUseFailure() {
    SoundDefines::playUseShroomsSound();
    return "You fail to harvest the mushroom patch.";
}

std::optional<std::string> Shroom::onUseCriticalFailure() {
    SoundDefines::playFailShroomsSound();
    return "You attempt to harvest the mushroom patch but it spews spores on your face.";
}

std::optional<std::string> Shroom::onUseCauseOfDeath() {
    return FeatureContext::heroPronoun() +
           " died of poison damage resulting from inhaling mushroom spores.";
}

std::shared_ptr<Item> Shroom::getLootableItem() {
    if (isTriggered()) {
        return nullptr;
    }
    // Marked before the item is made, so a second call returns null instead of another item.
    setTriggered(true);
    return Item::createItem("Blood Cap");
}

} // namespace quarn
