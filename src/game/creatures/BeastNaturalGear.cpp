// The natural gear the account's heirlooms give the hero's dog beyond its skin and rings.

#include "creatures/Beast.h"

#include "equipment/Armour.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"

namespace quarn {

namespace {

// Both coats share this dodge limit; only the cast limit differs between them.
constexpr int COAT_DODGE_LIMIT = 5;

// Builds one coat from the numbers that set it apart. The arctic coat resists more than the winter
// one (3 and 2 against 2 and 1) but allows a lower cast modifier, 3 against 4.
std::shared_ptr<Armour> furCoat(const char* name, int physical, int chromatic, int castLimit) {
    auto coat = std::make_shared<Armour>();
    coat->setName(std::string(name));
    coat->setSize(2, 2);
    // Adding the flags equals joining them with | only while no two of them share a bit.
    coat->setProperties(Item::STATIC + Item::WEARABLE + Armour::ARMOUR);
    coat->setPhysicalResistance(physical);
    coat->setChromaticResistance(chromatic);
    coat->setMaxDodgeModifier(COAT_DODGE_LIMIT);
    coat->setMaxCastModifier(castLimit);
    coat->setImageIndex(-1);
    return coat;
}

} // namespace

// The static is built on the first call, once even with several threads, and each later call
// returns that same object. A change made through it shows for every holder; the create function
// is the way to build another.
const std::shared_ptr<Weapon>& Beast::SHARPENED_FANGS() {
    static const std::shared_ptr<Weapon> fangs = createSharpenedFangs();
    return fangs;
}

const std::shared_ptr<Armour>& Beast::WINTER_FUR_COAT() {
    static const std::shared_ptr<Armour> coat = createWinterFurCoat();
    return coat;
}

const std::shared_ptr<Armour>& Beast::ARCTIC_FUR_COAT() {
    static const std::shared_ptr<Armour> coat = createArcticFurCoat();
    return coat;
}

std::shared_ptr<Weapon> Beast::createSharpenedFangs() {
    auto fangs = Weapon::createFerociousBite();
    fangs->setEnchant(Enchants::SYMBOL_OF_MIGHT);
    return fangs;
}

std::shared_ptr<Armour> Beast::createWinterFurCoat() {
    return furCoat("Winter Fur Coat", 2, 1, 4);
}

std::shared_ptr<Armour> Beast::createArcticFurCoat() {
    return furCoat("Arctic Fur Coat", 3, 2, 3);
}

} // namespace quarn
