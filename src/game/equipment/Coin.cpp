/*
 * Implements a counted pile of coins that stays identified when built or loaded, with the coin
 * type held in property bits. The name reflects this pile's count, whereas the description reports
 * the hero's combined gold.
 */
#include "equipment/Coin.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "equipment/ItemList.h"
#include "xml/XMLNode.h"

#include <algorithm>

namespace quarn {

Coin::Coin() : Item("coin") {
    setIdentified(true);
}

Coin::Coin(const std::shared_ptr<XMLNode>& node) : Coin() {
    fromXMLNode(node);
    setIdentified(true);
}

Item::Ptr Coin::duplicate() const {
    return std::make_shared<Coin>(*this);
}

void Coin::setItemCount(int count) {
    std::lock_guard guard(lock());
    // The lower bound is 1, so setting 0 leaves one coin; a spent pile can't be expressed through
    // the count.
    itemCount_ = std::clamp(count, 1, STACK_SIZE);
}

std::optional<std::string> Coin::getName() const {
    return pluralName(getStoredName(), itemCount_);
}

std::optional<std::string> Coin::getDesc() const {
    const auto hero = Singletons::player;
    // Without a hero there is no total to report, so there is no description.
    if (!hero) {
        return std::nullopt;
    }
    return "There is a total of " + std::to_string(hero->getCombinedGoldCoins()) +
           " gold coins in your backpack.";
}

void Coin::setCoinType(int type, bool on) {
    // The check guards the shift: a negative type would be undefined, and one too large would
    // change a bit outside the coin types. Type 0 is GOLD_COIN itself, and each further type is
    // the next higher bit. Other type bits are not cleared here.
    if (type < 0 || type >= COIN_TYPES) {
        return;
    }
    setProperty(GOLD_COIN << type, on);
}

void Coin::setImageIndex(int index) {
    std::lock_guard guard(lock());
    imageIndex_ = index;
}

void Coin::writeKind(XMLNode& node) const {
    writeInt(node, "itemcount", itemCount_);
    writeInt(node, "imageindex", imageIndex_);
}

void Coin::readKind(const XMLNode& node) {
    readCount(node, STACK_SIZE, itemCount_);
    readInt(node, "imageindex", imageIndex_);
}

namespace {

struct CoinRow {
    const char* name;
    int width, height, baseCost, probability, properties, imageIndex;
    const char* image;
};

const CoinRow COIN_ROWS[] = {
    {"Gold Coin", 1, 1, 1, 10, 33816576, 0, "coins/goldCoins.png"},
};

} // namespace

std::shared_ptr<XMLTree> Coin::createCoinList() {
    return ItemList::readOrBuild("data/coins.xml", "Coin list", 8, [] {
        std::vector<Item::Ptr> rows;
        for (const auto& row : COIN_ROWS) {
            auto item = std::make_shared<Coin>();
            ItemList::applyRow(*item, {row.name, nullptr, row.width, row.height, row.baseCost,
                                       row.properties, row.probability, row.image});
            item->setImageIndex(row.imageIndex);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
