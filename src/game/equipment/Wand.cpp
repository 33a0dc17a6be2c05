/*
 * Manages a wand's charges through use, blessing and recharge, and lets them shape its name, price
 * and display. The effect is one bit of the wand table and decides the charge limit, so it has to
 * be in place before charges are stored. Messages about charges are printed after the item's lock
 * is released. The name and the fallback description depend on what the hero knows as well as on
 * the wand.
 */
#include "equipment/Wand.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "equipment/ItemList.h"
#include "equipment/ItemNotices.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/Dice.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

#include <algorithm>
#include <array>

namespace quarn {

Wand::Wand() : Item("wand") {}

Wand::Wand(const std::shared_ptr<XMLNode>& node) : Wand() {
    fromXMLNode(node);
}

Item::Ptr Wand::duplicate() const {
    return std::make_shared<Wand>(*this);
}

void Wand::setEffect(int effect) {
    std::lock_guard guard(lock());
    effect_ = effect;
}

void Wand::setMastery(int mastery) {
    std::lock_guard guard(lock());
    mastery_ = std::clamp(mastery, MIN_MASTERY, MAX_MASTERY);
}

int Wand::getMaxCharges() const {
    switch (effect_) {
    case Wands::CHANNELING:
    case Wands::EXCAVATION:
    case Wands::SHIFTING:
        return 6;
    case Wands::WISHING:
        return 1;
    default:
        return 3;
    }
}

// The limit is that of the effect held at this moment; a later setEffect does not cut the count
// again.
void Wand::setCharges(int charges) {
    std::lock_guard guard(lock());
    charges_ = std::clamp(charges, 0, getMaxCharges());
}

void Wand::useCharge(const std::shared_ptr<Creature>& user) {
    std::optional<std::string> line;
    bool refilled = false;
    {
        // Held across the nested setCharges, which locks again, so the lock has to be one that the
        // same thread can take twice.
        std::lock_guard guard(lock());
        if (!user || charges_ <= 0) {
            return;
        }
        --charges_;
        // Only the last charge of a blessed wand goes further, so line is set whenever the code
        // after this block is reached.
        if (charges_ > 0 || !isBlessed()) {
            return;
        }
        // One chance in three: a 5 or 6 refills up to 3 charges and keeps the blessing, anything
        // else gives one last charge without it. A wand of wishing gets 1 at most, through the
        // clamp in setCharges.
        if (Dice::roll("D6") >= 5) {
            setCharges(Dice::roll("D3"));
            line = getTheName(true).value_or("") + " shimmers brightly for a second.";
            refilled = true;
        } else {
            // Stored before the name is asked for, because nameAs puts "Depleted " in front while
            // the count is 0.
            setCharges(1);
            line = getTheName(true).value_or("") + " has lost its blessing.";
            setBlessed(false);
        }
    }
    if (ItemNotices::isHero(user.get())) {
        ItemNotices::println(*line);
        if (refilled) {
            ItemNotices::showRefillEffect(*user);
        }
    }
}

bool Wand::recharge(const std::shared_ptr<Creature>& user, int amount) {
    bool added = false;
    {
        std::lock_guard guard(lock());
        // With a limit of 6, a wand holding 4 charges and given 5 comes to 9 and is stored as 6. A
        // full wand, a null user or an amount of 0 or less adds nothing and returns false.
        if (user && amount > 0 && charges_ < getMaxCharges()) {
            // Wide enough that a huge amount cannot wrap.
            setCharges(static_cast<int>(
                std::min<long long>(static_cast<long long>(charges_) + amount, getMaxCharges())));
            added = true;
        }
    }
    if (ItemNotices::isHero(user.get())) {
        ItemNotices::println(
            getTheName(true).value_or("") +
            (added ? " shimmers brightly for a second." : " has reached its maximum charges."));
    }
    return added;
}

bool Wand::isKindKnown() const {
    auto hero = ItemNotices::hero();
    return hero && hero->isWandKnown(effect_);
}

std::optional<std::string> Wand::nameAs(bool identified) const {
    const bool known = isKindKnown();
    const auto marked = ItemNotices::markedName(*this, known);
    // Used on both paths below, so an unidentified wand also shows that it is empty.
    const std::string depleted = charges_ == 0 ? "Depleted " : "";
    if (!identified) {
        auto name = ItemNotices::unidentifiedName(*this, marked, known, "Wand");
        return name ? std::optional<std::string>(depleted + *name) : name;
    }
    if (!marked) {
        return marked;
    }
    // An empty, blessed master's wand reads "Depleted Blessed Master's " followed by the marked
    // name.
    std::string prefix = depleted;
    prefix += isBlessed() ? "Blessed " : "";
    prefix += isCursed() ? "Cursed " : "";
    prefix += isAdept() ? "Adept's " : "";
    prefix += isMaster() ? "Master's " : "";
    return prefix + *marked;
}

std::optional<std::string> Wand::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Wand::getIdentifiedName() const {
    return nameAs(true);
}

std::optional<std::string> Wand::getDesc() const {
    if (getStoredDesc()) {
        return getStoredDesc();
    }
    // Knowing the kind is enough for the real description, even while this wand is unidentified.
    if (isKindKnown() || isIdentified()) {
        return Wands::getDesc(effect_);
    }
    auto hero = ItemNotices::hero();
    if (hero && hero->isTalentKnown(Talents::LITERACY_COMMON)) {
        return std::string("The inscription on the wand says \"Point and click\". Imagine if "
                           "you would have to learn how to read for this?!?");
    }
    return std::string(
        "There appears to be inscription on the wand that is written in some unknown language.");
}

int Wand::getBaseCost() const {
    static constexpr std::array<double, 6> CHARGE_FACTORS = {1.0, 1.2, 1.4, 1.6, 1.8, 2.0};
    double cost = 10.0;
    // The range check keeps the index inside the table. A count outside 1 to 6 leaves the flat 10
    // and ignores the stored cost, while a stored cost of 100 with 3 charges gives 140 before the
    // mastery factor.
    if (charges_ >= 1 && charges_ <= 6) {
        cost = getStoredBaseCost() * CHARGE_FACTORS[static_cast<std::size_t>(charges_ - 1)];
    }
    return ItemNotices::toCost(cost * ItemNotices::qualityFactor(mastery_));
}

int Wand::getViewableRowCount() const {
    return isIdentified() ? 1 : 0;
}

std::optional<std::string> Wand::getViewableRow(int) const {
    if (!isIdentified()) {
        return std::nullopt;
    }
    return "Charges: " + std::to_string(charges_);
}

void Wand::writeKind(XMLNode& node) const {
    writeInt(node, "effect", effect_);
    writeInt(node, "mastery", mastery_);
    writeInt(node, "charges", charges_);
}

void Wand::readKind(const XMLNode& node) {
    // Read before the charges, whose limit depends on it: a count of 6 for an effect in the
    // default group of getMaxCharges is stored as 3.
    readInt(node, "effect", effect_);
    readInt(node, "mastery", mastery_);
    mastery_ = ItemNotices::checkLevelRead(*this, "mastery", mastery_);
    // The one value not stored as read: a file cannot hand a wand more charges than its effect
    // allows.
    if (node.getAttribute("charges")) {
        setCharges(node.getIntAttribute("charges"));
    }
}

std::shared_ptr<XMLTree> Wand::createWandList() {
    return ItemList::readOrBuild("data/wands.xml", "Wand list", 1, [] {
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Wands::ENTRIES; ++i) {
            // The effect is the bit from BITS, not the index i; the lookups in Wands and the
            // hero's isWandKnown are given this same form.
            const int effect = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Wand>();
            item->setName(Wands::getName(effect));
            item->setSize(1, 2);
            item->setBaseCost(Wands::getBaseCost(effect));
            item->setProperties(0);
            item->setProbability(Wands::getProbability(effect));
            item->setEffect(effect);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
