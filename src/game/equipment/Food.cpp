/*
 * Turns one use of a food or drink into changes of its eater: the hunger and thirst meters,
 * illness, mind effects and, for the hero, printed lines and sounds. Control runs through consume,
 * which lets announce speak first, then works the hunger half, then the thirst half, and takes the
 * use off last. Water poured on a fire ends that path early and counts its own uses. Amounts come
 * from regeneration codes, and the blessed, cursed and infected properties held by Item decide
 * what else a meal does. A table of built-in foods feeds the food list.
 */
#include "equipment/Food.h"

#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/ItemList.h"
#include "equipment/ItemNotices.h"
#include "logic/Dice.h"
#include "xml/XMLNode.h"

#include <algorithm>
#include <climits>

namespace quarn {

Food::Food() : Item("food"), maxUseCount_(1), useCount_(1) {}

Food::Food(FromElement) : Item("food") {}

// Reading happens in this constructor's body because only here does the virtual readKind reach
// Food's version; called from Item's constructor it would not.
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

// Fresh and rotten show only when identified is true, so getName hides them on an unidentified
// food while getIdentifiedName does not. A blessed, identified Bread reads "Fresh Bread".
std::optional<std::string> Food::nameAs(bool identified) const {
    const auto& stored = getStoredName();
    if (!identified || !stored) {
        return stored;
    }
    if (isBlessed()) {
        return "Fresh " + *stored;
    }
    return isCursed() ? "Rotten " + *stored : *stored;
}

std::optional<std::string> Food::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Food::getIdentifiedName() const {
    return nameAs(true);
}

// The product is formed as a double, so a large cost from a file cannot overflow an int before
// toCost turns it into one. A flask of cost 10 with 6 uses left passes 60.
int Food::getBaseCost() const {
    return ItemNotices::toCost(static_cast<double>(getStoredBaseCost()) * useCount_);
}

int Food::getViewableRowCount() const {
    return maxUseCount_ > 1 ? 1 : 0;
}

// Tests the same condition as getViewableRowCount, so a row has text just when it is counted.
std::optional<std::string> Food::getViewableRow(int row) const {
    if (row != 0 || maxUseCount_ <= 1) {
        return std::nullopt;
    }
    return "Remaining: " + std::to_string(useCount_) + " / " + std::to_string(maxUseCount_);
}

int Food::rollRegen(int code) {
    // Codes come from files: one past the table would grow the base without bound.
    if (code < 1 || code > 36) {
        return 0;
    }
    // The integer division comes before the multiplication and must stay there. Code 14 gives 13 /
    // 4 = 3, a base of 180, and 13 % 4 + 1 = 2 dice, so it restores 200 to 300.
    const int base = (code - 1) / 4 * 60;
    const int dice = (code - 1) % 4 + 1;
    return base + Dice::roll(std::to_string(dice) + "D6") * 10;
}

// Infection hides freshness and rot. The flags are read whether or not the food is identified, so
// eating reveals a quality the name may still hide. A plain "." means nothing special, and
// announce compares against it to pick the wording without a tail.
std::string Food::taste() const {
    if (isInfected()) {
        return " and it tastes strange.";
    }
    if (isBlessed()) {
        return " and it tastes fresh.";
    }
    return isCursed() ? " and it tastes rotten." : ".";
}

namespace {

// A meal of anything but blood caps breaks the hero's blood-cap diet.
void breakBloodCapDiet(Player& hero, const std::string& name) {
    // A substring search, so a prefixed name such as "Fresh Blood Cap" keeps the diet, while
    // "Fried Cap" breaks it.
    if (name.find("Blood Cap") == std::string::npos) {
        hero.challengeFailed(1);
    }
}

// Raw meat eaten in the red shirt with no body armour calls the beast that smells it, once
// per account.
void checkRedShirt(Player& hero) {
    const auto& profile = Singletons::keyConfig;
    if (!hero.isRedShirt() || !profile || profile->getHeirloom(RewardDefines::HEALTHY_DIET) ||
        hero.getEquippedItem(Equipment::ARMOUR)) {
        return;
    }
    if (const auto level = hero.getArea()) {
        level->handleShirtEncounter(1);
    }
}

} // namespace

// Relies on consume having checked that c is the hero. A false result tells consume to stop at
// once and return usedUp, which is set only on the fire path; true lets the meters and effects
// follow.
bool Food::announce(Creature& c, bool& usedUp) {
    auto hero = ItemNotices::hero();
    const std::string name = getName().value_or("");
    const auto self = c.shared_from_this();
    if (isEatable()) {
        SoundDefines::playGulpSound(self);
        breakBloodCapDiet(*hero, name);
        if (name == "Food Ration") {
            const std::string t = taste();
            ItemNotices::println(t == "." ? "You take a bite from the food ration."
                                          : "You take a bite from the food ration" + t);
        } else {
            ItemNotices::println("You eat " + getPrefixedName(false).value_or("") + taste());
        }
        if (name == "Meat") {
            checkRedShirt(*hero);
        }
        return true;
    }
    // Food that is neither eatable nor drinkable gets no line and no sound, but its use still goes
    // on.
    if (!isDrinkable()) {
        return true;
    }
    breakBloodCapDiet(*hero, name);
    if (name == "Water Flask" && c.getEffects()->findEffect(Effects::ON_FIRE)) {
        usedUp = pourOnFire(c);
        return false;
    }
    SoundDefines::playDrinkSound(self);
    if (name == "Water Flask") {
        const std::string t = taste();
        ItemNotices::println(t == "." ? "You take a sip from the water flask."
                                      : "You take a sip from the water flask" + t);
    } else {
        ItemNotices::println("You drink " + getPrefixedName(false).value_or("") + taste());
    }
    return true;
}

// Dousing costs one use more than the fire's power. With power 2 and 6 uses, 3 are poured, the
// fire goes out and 3 remain. With power 2 and 1 use, the power drops to 1 and the empty flask
// makes the result true.
bool Food::pourOnFire(Creature& c) {
    SoundDefines::playDouseTorchSound();
    auto fire = c.getEffects()->findEffect(Effects::ON_FIRE);
    const int power = fire->getPowerLevel();
    int poured = 0;
    int left = 0;
    {
        // Uses are taken here because consume returns before its own decrement on this path. The
        // lock covers the count alone and is released before the effects and the message are
        // touched.
        std::lock_guard guard(lock());
        poured = std::min(useCount_, power + 1);
        useCount_ -= poured;
        left = useCount_;
    }
    if (poured > power) {
        ItemNotices::println("You pour water on yourself and douse the fire.");
        c.getEffects()->removeEffect(fire);
    } else {
        ItemNotices::println("You pour water on yourself and weaken the fire.");
        fire->setPowerLevel(power - poured);
    }
    return left == 0;
}

// Rotten food turns the rolled amount negative and so lowers the meter. A meal that would pass the
// limit is dropped whole, not cut to fit: at level 4 with 1700 on the meter, an amount of 200
// makes 1900 and changes nothing. The curse of gluttony lifts that limit.
void Food::restore(Creature& c, bool hunger, bool gluttony) const {
    int amount = rollRegen(hunger ? hungerRegen_ : thirstRegen_);
    if (isCursed()) {
        amount = -amount;
    }
    const int now = hunger ? c.getHunger() : c.getThirst();
    const int level = hunger ? c.getHungerLevel() : c.getThirstLevel();
    // The sum is widened so that an extreme meter value cannot overflow, then clamped back into
    // int before it is stored.
    const long long next = static_cast<long long>(now) + amount;
    // A sated eater does not stuff itself past the band of the satiated, unless it must.
    if (!gluttony && level >= 4 && next >= 1800) {
        return;
    }
    const int value = static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX));
    if (hunger) {
        c.setHunger(value);
    } else {
        c.setThirst(value);
    }
}

// Runs after restore and so reads the level the meal has led to. It lifts the meter to the last
// point of that level's band of 360: level 2 gives 3 * 360 - 1 = 1079.
void Food::topUp(Creature& c, bool hunger) const {
    const int level = hunger ? c.getHungerLevel() : c.getThirstLevel();
    // Level 7 is brought back to level 4; the formula below would push it up to 2879 instead.
    if (level == 7) {
        hunger ? c.setHungerLevel(4) : c.setThirstLevel(4);
        return;
    }
    const int top = (level + 1) * 360 - 1;
    hunger ? c.setHunger(top) : c.setThirst(top);
}

// The disease strikes whoever eats, but the message is for the hero alone.
void Food::infect(Creature& c) const {
    c.getEffects()->addDiseaseEffect(Effects::BLOODY_FLUX, Dice::roll("6D6"), 0, std::nullopt);
    if (ItemNotices::isHero(&c)) {
        ItemNotices::println("You feel a burning stomach ache and your bowel hurts.");
    }
}

// The heritage spares the hero only; other creatures always take the roll.
void Food::mushroomEffect(Creature& c) const {
    if (ItemNotices::isHero(&c) && Singletons::keyConfig &&
        Singletons::keyConfig->getHeritage(RewardDefines::ONE_STRANGE_TRIP)) {
        return;
    }
    // One entry for each face of the die. Confusion holds two faces, and the closing 0 means that
    // a 6 does nothing.
    static constexpr int MIND_EFFECTS[] = {Effects::PARALYSED, Effects::ASLEEP,   Effects::BLINDED,
                                           Effects::CONFUSED,  Effects::CONFUSED, 0};
    const int kind = MIND_EFFECTS[Dice::roll("D6") - 1];
    if (kind != 0) {
        c.getEffects()->addStatusEffect(kind, Dice::roll("4D6"), 0, std::nullopt);
    }
}

// Returns true when the last use is gone. A null creature or a food without uses gives false and
// changes nothing.
bool Food::consume(const std::shared_ptr<Creature>& c) {
    if (!c || useCount_ <= 0) {
        return false;
    }
    if (ItemNotices::isHero(c.get())) {
        bool usedUp = false;
        if (!announce(*c, usedUp)) {
            return usedUp;
        }
    }
    const bool gluttony = c->isAffectedBy(Effects::CURSE_OF_GLUTTONY);
    bool infected = false;
    // A code of 0 skips the whole half, its top-up included, so fresh bread without a thirst code
    // leaves the thirst meter alone.
    if (hungerRegen_ > 0) {
        restore(*c, true, gluttony);
        // In this half being a mushroom comes before infection, and infection before freshness, so
        // only one of the three acts.
        if (isMushroom()) {
            mushroomEffect(*c);
        } else if (isInfected()) {
            infect(*c);
            // Remembered so that a food with both codes, such as raw meat, does not infect its
            // eater twice in one meal.
            infected = true;
        } else if (isBlessed()) {
            topUp(*c, true);
        }
    }
    if (thirstRegen_ > 0) {
        restore(*c, false, gluttony);
        if (isInfected() && !infected) {
            infect(*c);
        } else if (isBlessed()) {
            topUp(*c, false);
        }
    }
    std::lock_guard guard(lock());
    --useCount_;
    return useCount_ == 0;
}

// Compares the stored name, so a "Fresh " or "Rotten " prefix does not matter. The names must
// match the raw column in getCookedItem.
bool Food::isCookable() const {
    const auto& name = getStoredName();
    return name && (*name == "Egg" || *name == "Meat" || *name == "Blood Cap");
}

// Asks createItem for a single piece, which skips the random quality, then carries over blessing
// or curse and what the player knows of the item. Infection is not copied. The result is null when
// the food has no recipe or the lists hold no such cooked item.
std::shared_ptr<Item> Food::getCookedItem() const {
    static constexpr struct {
        const char* raw;
        const char* cooked;
    } RECIPES[] = {{"Egg", "Fried Egg"}, {"Meat", "Fried Meat"}, {"Blood Cap", "Fried Cap"}};
    const auto& name = getStoredName();
    for (const auto& recipe : RECIPES) {
        if (name && *name == recipe.raw) {
            auto cooked = Item::createItem(recipe.cooked, true);
            if (!cooked) {
                return nullptr;
            }
            if (isBlessed()) {
                cooked->setBlessed(true);
            } else if (isCursed()) {
                cooked->setCursed(true);
            }
            cooked->setInspected(isInspected());
            cooked->setIdentified(isIdentified());
            return cooked;
        }
    }
    return nullptr;
}

// Called by toXMLTree with the lock held. The attribute names must stay the same as in readKind.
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

// Rows are filled by position, and neighbouring ints swap without a compiler error.
struct FoodRow {
    const char* name;
    const char* desc;
    int width, height, baseCost, probability, properties, hungerRegen, thirstRegen, maxUses, uses;
    const char* image;
};

// Several names are also keys in the code above: the recipes, the ration and flask lines and the
// red shirt check compare against them, so a renamed row loses that behaviour.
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
            // The order here differs from FoodRow: properties come before probability.
            ItemList::applyRow(*item, {row.name, row.desc, row.width, row.height, row.baseCost,
                                       row.properties, row.probability, row.image});
            item->setHungerRegen(row.hungerRegen);
            item->setThirstRegen(row.thirstRegen);
            // The maximum goes in before the count because setUseCount refuses a count above it.
            item->setMaxUseCount(row.maxUses);
            item->setUseCount(row.uses);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
