#include "equipment/Food.h"

#include "equipment/ItemList.h"
#include "xml/XMLNode.h"

namespace quarn {

Food::Food() : Item("food"), maxUseCount_(1), useCount_(1) {}

Food::Food(FromElement) : Item("food") {}

Food::Food(const std::shared_ptr<XMLNode>& node) : Food(FromElement{}) {
    fromXMLNode(node);
}

Item::Ptr Food::duplicate() const {
    return std::make_shared<Food>(*this);
}

void Food::setHungerRegen(int code) {
    std::lock_guard guard(lock());
    hungerRegen_ = code;
}

void Food::setThirstRegen(int code) {
    std::lock_guard guard(lock());
    thirstRegen_ = code;
}

void Food::setMaxUseCount(int count) {
    std::lock_guard guard(lock());
    maxUseCount_ = count;
}

void Food::setUseCount(int count) {
    std::lock_guard guard(lock());
    if (count >= 0 && count <= maxUseCount_) {
        useCount_ = count;
    }
}

void Food::writeKind(XMLNode& node) const {
    writeInt(node, "hungerregen", hungerRegen_);
    writeInt(node, "thirstregen", thirstRegen_);
    writeInt(node, "maxusecount", maxUseCount_);
    writeInt(node, "usecount", useCount_);
}

void Food::readKind(const XMLNode& node) {
    readInt(node, "hungerregen", hungerRegen_);
    readInt(node, "thirstregen", thirstRegen_);
    readInt(node, "maxusecount", maxUseCount_);
    readInt(node, "usecount", useCount_);
}

namespace {

struct FoodRow {
    const char* name;
    const char* desc;
    int width, height, baseCost, probability, properties, hungerRegen, thirstRegen, maxUses, uses;
    const char* image;
};

const FoodRow FOOD_ROWS[] = {
    {"Bread", "Tastes a bit dull but keeps the hunger away.", 1, 1, 1, 10, 4325376, 9, 0, 1, 1,
     "edibles/bread.png"},
    {"Cheese", "This wedge smells like a peasant girl's armpit.", 1, 1, 2, 10, 4325376, 9, 5, 1, 1,
     "edibles/cheese.png"},
    {"Meat", "Some people have become sick after eating raw meat.", 1, 1, 5, 5, 37879808, 14, 9, 1,
     1, "edibles/meat.png"},
    {"Fried Meat", "Fried meat is much safer to eat than raw meat.", 1, 1, 5, 1, 4325376, 14, 0, 1,
     1, "edibles/friedMeat.png"},
    {"Egg", "Some people have become sick after eating a raw egg.", 1, 1, 1, 10, 37879808, 3, 3, 1,
     1, "edibles/egg.png"},
    {"Fried Egg", "Fried egg is much safer to eat than a raw egg.", 1, 1, 1, 1, 4325376, 3, 0, 1, 1,
     "edibles/friedEgg.png"},
    {"Blood Cap", "Blood caps are said to have bad blood in them.", 1, 1, 1, 10, 138543104, 5, 5, 1,
     1, "edibles/bloodCap.png"},
    {"Fried Cap", "Frying supposedly removes the bad blood from blood caps.", 1, 1, 0, 1, 4325376,
     5, 0, 1, 1, "edibles/friedCap.png"},
    {"Food Ration", "A dungeon dweller's food ration is a poor man's feast.", 2, 1, 10, 10, 4325376,
     18, 0, 6, 1, "edibles/foodRation.png"},
    {"Water Flask", "Water flask makes well water taste like spring water.", 1, 2, 10, 10, 8519680,
     0, 18, 6, 1, "edibles/waterFlask.png"},
};

} // namespace

std::shared_ptr<XMLTree> Food::createFoodList() {
    return ItemList::readOrBuild("data/foods.xml", "Food list", 4, [] {
        std::vector<Item::Ptr> rows;
        for (const auto& row : FOOD_ROWS) {
            auto item = std::make_shared<Food>();
            ItemList::applyRow(*item, {row.name, row.desc, row.width, row.height, row.baseCost,
                                       row.properties, row.probability, row.image});
            item->setHungerRegen(row.hungerRegen);
            item->setThirstRegen(row.thirstRegen);
            item->setMaxUseCount(row.maxUses);
            item->setUseCount(row.uses);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
