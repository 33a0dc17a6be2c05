/*
 * Holds a scroll's effect and mastery and derives its name, description and cost from them. The
 * effect decides which setters take hold: some kinds refuse a blessing or curse, others a mastery,
 * so it has to be set before these. Names and descriptions combine the scroll's identified state
 * with what the hero has learnt, and the cost follows the mastery.
 */
#include "equipment/Scroll.h"

#include "creatures/Player.h"
#include "equipment/ItemList.h"
#include "equipment/ItemNotices.h"
#include "knowledge/Scrolls.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

#include <algorithm>

namespace quarn {

Scroll::Scroll() : Item("scroll") {}

Scroll::Scroll(const std::shared_ptr<XMLNode>& node) : Scroll() {
    fromXMLNode(node);
}

Item::Ptr Scroll::duplicate() const {
    return std::make_shared<Scroll>(*this);
}

void Scroll::setEffect(int effect) {
    std::lock_guard guard(lock());
    effect_ = effect;
}

void Scroll::setMastery(int mastery) {
    std::lock_guard guard(lock());
    // Returns before the clamp for kinds without mastery levels. For the others 9 is stored as 5
    // and -3 as 0.
    if ((effect_ & Scrolls::NOVICE_MASK) > 0) {
        return;
    }
    mastery_ = std::clamp(mastery, MIN_MASTERY, MAX_MASTERY);
}

// Both setters below ask this and drop the call for these kinds, whether it turns the state on or
// off.
bool Scroll::ignoresBlessing() const {
    return effect_ == Scrolls::BLESSING || effect_ == Scrolls::DISPEL ||
           effect_ == Scrolls::IDENTIFY;
}

void Scroll::setBlessed(bool on) {
    if (!ignoresBlessing()) {
        Item::setBlessed(on);
    }
}

void Scroll::setCursed(bool on) {
    if (!ignoresBlessing()) {
        Item::setCursed(on);
    }
}

bool Scroll::isKindKnown() const {
    auto hero = ItemNotices::hero();
    return hero && hero->isScrollKnown(effect_);
}

std::optional<std::string> Scroll::nameAs(bool identified) const {
    const bool known = isKindKnown();
    const auto marked = ItemNotices::markedName(*this, known);
    if (!identified) {
        return ItemNotices::unidentifiedName(*this, marked, known, "Scroll");
    }
    // Without a name there is nothing to put a prefix on, so the empty result is passed through.
    if (!marked) {
        return marked;
    }
    // Prefixes stack in this order: a blessed scroll of mastery 3 starts with "Blessed Adept's ".
    // Adept and master exclude each other, and a novice scroll gets neither.
    std::string prefix = isBlessed() ? "Blessed " : "";
    prefix += isCursed() ? "Cursed " : "";
    prefix += isAdept() ? "Adept's " : "";
    prefix += isMaster() ? "Master's " : "";
    return prefix + *marked;
}

std::optional<std::string> Scroll::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Scroll::getIdentifiedName() const {
    return nameAs(true);
}

std::optional<std::string> Scroll::getDesc() const {
    if (getStoredDesc()) {
        return getStoredDesc();
    }
    if (isKindKnown() || isIdentified()) {
        return Scrolls::getDesc(effect_);
    }
    return std::string("In addition to being an excellent form of kindling, scrolls can prove "
                       "out to be very useful in certain situations.");
}

int Scroll::getBaseCost() const {
    return ItemNotices::toCost(getStoredBaseCost() * ItemNotices::qualityFactor(mastery_));
}

void Scroll::writeKind(XMLNode& node) const {
    writeInt(node, "effect", effect_);
    writeInt(node, "mastery", mastery_);
}

void Scroll::readKind(const XMLNode& node) {
    readInt(node, "effect", effect_);
    readInt(node, "mastery", mastery_);
    // The value was read straight into the field, past the clamp in setMastery(), so the level is
    // checked here and the result stored.
    mastery_ = ItemNotices::checkLevelRead(*this, "mastery", mastery_);
}

std::shared_ptr<XMLTree> Scroll::createScrollList() {
    return ItemList::readOrBuild("data/scrolls.xml", "Scroll list", 4, [] {
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Scrolls::ENTRIES; ++i) {
            const int effect = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Scroll>();
            item->setName(Scrolls::getName(effect));
            item->setSize(1, 2);
            item->setBaseCost(Scrolls::getBaseCost(effect));
            item->setProperties(BURNABLE + READABLE);
            item->setProbability(Scrolls::getProbability(effect));
            // Mastery is not set, so list rows keep the default 0.
            item->setEffect(effect);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
