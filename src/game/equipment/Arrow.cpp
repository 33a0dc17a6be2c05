/*
 * Implements a counted stack of missiles that carries the damage of one hit and stays identified
 * when built or loaded. The count is kept between 0 and the stack size by its setter and shapes
 * the displayed name. Damage is a shared object: the setter keeps the pointer it is given, while
 * copying a stack copies the damage. A built-in table supplies the templates for the arrow list.
 */
#include "equipment/Arrow.h"

#include "equipment/ItemList.h"
#include "logic/Damage.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"

#include <algorithm>

namespace quarn {

Arrow::Arrow() : Item("arrow") {
    setIdentified(true);
}

Arrow::Arrow(const std::shared_ptr<XMLNode>& node) : Arrow() {
    fromXMLNode(node);
    // Repeated after loading, so the stack ends up identified whatever the node stored.
    setIdentified(true);
}

Arrow::Arrow(const Arrow& other)
    : Item(other), Stackable(other), itemCount_(other.itemCount_), imageIndex_(other.imageIndex_),
      damage_(copyDamage(other.damage_)) {}

Item::Ptr Arrow::duplicate() const {
    return std::make_shared<Arrow>(*this);
}

void Arrow::setItemCount(int count) {
    std::lock_guard guard(lock());
    // 15 becomes 12 and -1 becomes 0; unlike a coin pile, a stack of missiles may be empty.
    itemCount_ = std::clamp(count, 0, STACK_SIZE);
}

std::optional<std::string> Arrow::getName() const {
    return pluralName(getStoredName(), itemCount_);
}

std::optional<std::string> Arrow::getViewableRow(int row) const {
    switch (row) {
    case 0:
        return damageRow("Damage: ", damage_);
    case 1:
        return "    - Piercing";
    default:
        return std::nullopt;
    }
}

void Arrow::setImageIndex(int index) {
    std::lock_guard guard(lock());
    imageIndex_ = index;
}

void Arrow::setDamage(const std::shared_ptr<Damage>& damage) {
    std::lock_guard guard(lock());
    damage_ = damage;
}

void Arrow::writeKind(XMLNode& node) const {
    writeInt(node, "itemcount", itemCount_);
    writeInt(node, "imageindex", imageIndex_);
    writeDamage(node, damage_);
}

void Arrow::readKind(const XMLNode& node) {
    readCount(node, STACK_SIZE, itemCount_);
    readInt(node, "imageindex", imageIndex_);
    readDamage(node, damage_);
}

namespace {

struct ArrowRow {
    const char* name;
    const char* desc;
    int width, height, baseCost, probability, properties, imageIndex;
    const char* damage;
    const char* image;
};

// 34406400 contains the ARROW bit and 67960832 the BOLT bit; no row has SHOT. Names repeat, so a
// name alone doesn't identify a row: the two "Arrow" rows differ in damage, cost, probability and
// image index.
const ArrowRow ARROW_ROWS[] = {
    {"Stick", "Even these simple sticks can hurt you if they are propelled by enough force.", 1, 3,
     1, 10, 34406400, 27, "1", "arrows/sticks.png"},
    {"Arrow", "The bowman's recipe of win: head, shaft and fletching propelled by enough force.", 1,
     3, 2, 10, 34406400, 28, "D3", "arrows/arrows.png"},
    {"Arrow", "The sinister colour on these makes them more powerful than ordinary arrows.", 1, 3,
     4, 2, 34406400, 29, "D3+1", "arrows/arrows1.png"},
    {"Bolt", "The crossbowman's recipe of win: take a bolt and use more than enough force.", 1, 2,
     2, 10, 67960832, 30, "D3", "arrows/bolts.png"},
    {"Bolt", "The sinister colour on these makes them more powerful than ordinary bolts.", 1, 2, 4,
     2, 67960832, 31, "D3+1", "arrows/bolts1.png"},
};

} // namespace

std::shared_ptr<XMLTree> Arrow::createArrowList() {
    return ItemList::readOrBuild("data/arrows.xml", "Arrow list", 16, [] {
        std::vector<Item::Ptr> rows;
        for (const auto& row : ARROW_ROWS) {
            auto item = std::make_shared<Arrow>();
            ItemList::applyRow(*item, {row.name, row.desc, row.width, row.height, row.baseCost,
                                       row.properties, row.probability, row.image});
            item->setImageIndex(row.imageIndex);
            // Each template needs a Damage of its own, because setDamage stores the pointer and a
            // shared one would tie the rows together.
            item->setDamage(std::make_shared<Damage>(row.damage, Damage::PHYSICAL));
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
