// The town's stock the hero carries with it, and the six hotkeys.
#include "creatures/Player.h"

#include "creatures/CreatureLock.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "knowledge/Spells.h"
#include "logic/Dice.h"
#include "util/Random.h"

#include <string>

namespace quarn {

namespace {

// The kinds of createMerchantItem.
constexpr int WAND_CODE = 2;
constexpr int RING_CODE = 3;
constexpr int POTION_CODE = 4;
constexpr int HELMET_CODE = 5;
constexpr int BODY_ARMOUR_CODE = 6;
constexpr int WEAPON_CODE = 7;
constexpr int SHIELD_CODE = 8;
constexpr int ARROWS_CODE = 9;
constexpr int SCROLL_CODE = 10;
constexpr int AMULET_CODE = 11;
constexpr int TOME_CODE = 12;

// An item that could not be made is skipped without a second try, so the numbers rolled in
// createTownItems are tries, not a promised stock.
void offer(ItemArray& grid, int code, bool enchant) {
    if (auto item = Item::createMerchantItem(code, enchant)) {
        grid.addItem(item);
    }
}

int arcaneCode() {
    const double r = Random::uniform();
    // The bounds add up: for an even draw from 0 to 1, potions and scrolls take 35 percent each,
    // wands and tomes 15 each. A draw of 0.8 passes 0.35 and 0.7 and gives a wand.
    return r < 0.35 ? POTION_CODE : r < 0.7 ? SCROLL_CODE : r < 0.85 ? WAND_CODE : TOME_CODE;
}

// Fills the stock in two parts: two or three pairs of a flask and a ration, then 7 to 12 tries at
// random food, of which the unsuitable are dropped.
void stockRations(ItemArray& grid) {
    const int pairs = Dice::roll("D2+1");
    for (int i = 0; i < pairs; ++i) {
        for (const char* name : {"Water Flask", "Food Ration"}) {
            auto item = Item::createItem(name, true);
            if (!item) {
                continue;
            }
            // Only Food has a use count to set, here 4 to 6; an item of another class is still
            // offered without one.
            if (auto food = std::dynamic_pointer_cast<Food>(item)) {
                food->setUseCount(3 + Dice::roll("D3"));
            }
            item->setIdentified(true);
            item->setTradable(true);
            grid.addItem(item);
        }
    }
    const int more = 6 + Dice::roll("D6");
    for (int i = 0; i < more; ++i) {
        auto food = std::dynamic_pointer_cast<Food>(Item::createRandomItem(Item::FOOD));
        if (!food) {
            continue;
        }
        food->setIdentified(true);
        food->setTradable(true);
        // Random food is brought to a plain, undamaged state with full uses before its price is
        // asked below, so the price is that of the item as offered.
        food->setCursed(false);
        food->setBlessed(false);
        food->setDamaged(false);
        food->setUseCount(food->getMaxUseCount());
        // Food without a price is left out and not replaced.
        if (food->getTradeCost() > 0) {
            grid.addItem(food);
        }
    }
}

} // namespace

// Replaces the whole stock. Existing grids are emptied and used again, so whoever holds one sees
// the new goods, and missing grids are made first because the code below dereferences them
// unchecked.
void Player::createTownItems() {
    for (auto& grid : townItems) {
        if (!grid) {
            grid = std::make_shared<ItemArray>(TOWN_WIDTH, TOWN_HEIGHT);
        }
        grid->removeAllItems();
    }
    ItemArray& weapons = *townItems[WEAPONS];
    // Gives 4 to 6 tries. The first is made with the enchant flag set, which is why the loop
    // starts at 1.
    const int nWeapons = 3 + Dice::roll("D3");
    offer(weapons, WEAPON_CODE, true);
    for (int i = 1; i < nWeapons; ++i) {
        offer(weapons, WEAPON_CODE, false);
    }
    ItemArray& armours = *townItems[ARMOURS];
    const int nArmours = 3 + Dice::roll("D3");
    offer(armours, HELMET_CODE, true);
    offer(armours, BODY_ARMOUR_CODE, true);
    // Starts at 2 because the helmet and the body armour above count towards the number rolled;
    // with a roll of 4, two more pieces follow.
    for (int i = 2; i < nArmours; ++i) {
        offer(armours, Random::uniform() < 0.4 ? HELMET_CODE : BODY_ARMOUR_CODE, false);
    }
    ItemArray& shields = *townItems[SHIELDS];
    const int nShields = 3 + Dice::roll("D3");
    offer(shields, SHIELD_CODE, true);
    for (int i = 1; i < nShields; ++i) {
        offer(shields, SHIELD_CODE, false);
    }
    const int nArrows = 6 + Dice::roll("D6");
    for (int i = 0; i < nArrows; ++i) {
        offer(*townItems[ARROWS], ARROWS_CODE, false);
    }
    const int nJewels = 3 + Dice::roll("D3");
    for (int i = 0; i < nJewels; ++i) {
        // Drawn anew for each piece: an amulet below 0.4, else a ring.
        offer(*townItems[JEWELRY], Random::uniform() < 0.4 ? AMULET_CODE : RING_CODE, false);
    }
    const int nArcane = 3 + Dice::roll("D3");
    for (int i = 0; i < nArcane; ++i) {
        offer(*townItems[ARCANE], arcaneCode(), false);
    }
    stockRations(*townItems[RATIONS]);
    // Sorted once at the end, when no more items are added.
    for (auto& grid : townItems) {
        grid->sortItems();
    }
}

// ---- hotkeys

void Player::setHotkey(int slot, int spell, int talent) {
    if (slot < 0 || slot >= HOTKEYS) {
        return;
    }
    CreatureLock guard(lock());
    auto& binding = hotkeys[static_cast<std::size_t>(slot)];
    // Exactly one of the two must be positive and the other 0. (5, 0) and (0, 3) bind the slot,
    // while (5, 3), (0, 0) and (-1, 0) clear it.
    if ((spell > 0 && talent == 0) || (spell == 0 && talent > 0)) {
        binding = Hotkey(spell, talent);
    } else {
        binding.reset();
    }
}

// Looks for the exact pair and returns the lowest slot holding it, or -1. setHotkey does not clear
// other slots, so the same pair can sit in several.
int Player::getHotkey(int spell, int talent) const {
    for (int slot = 0; slot < HOTKEYS; ++slot) {
        const auto& binding = hotkeys[static_cast<std::size_t>(slot)];
        if (binding && binding->spell == spell && binding->talent == talent) {
            return slot;
        }
    }
    return -1;
}

int Player::getArcaneSpellHotkey() const {
    for (int slot = 0; slot < HOTKEYS; ++slot) {
        const auto& binding = hotkeys[static_cast<std::size_t>(slot)];
        // ARCANE_SPELLS is one binding of its own, found by the spell number alone.
        if (binding && binding->spell == Spells::ARCANE_SPELLS) {
            return slot;
        }
    }
    return -1;
}

int Player::getHotkeyedSpell(int slot) const {
    // The range is tested before the array is touched. The 0 returned covers a bad slot, an
    // unbound one and one bound to a talent, so callers cannot tell these apart.
    if (slot < 0 || slot >= HOTKEYS || !hotkeys[static_cast<std::size_t>(slot)]) {
        return 0;
    }
    return hotkeys[static_cast<std::size_t>(slot)]->spell;
}

int Player::getHotkeyedTalent(int slot) const {
    if (slot < 0 || slot >= HOTKEYS || !hotkeys[static_cast<std::size_t>(slot)]) {
        return 0;
    }
    return hotkeys[static_cast<std::size_t>(slot)]->talent;
}

// Expects a slot within range and the hero's lock held, as checkAndResetHotkeys provides. The slot
// is emptied before notify is called, and the message counts from 1: slot 0 is "Hotkey 1".
void Player::unbindHotkey(int slot, int eventId, int value) {
    hotkeys[static_cast<std::size_t>(slot)].reset();
    CreatureLock::println("Hotkey " + std::to_string(slot + 1) + " is now unbound.");
    notify(eventId, value);
}

void Player::checkAndResetHotkeys(bool arcane) {
    CreatureLock guard(lock());
    for (int slot = 0; slot < HOTKEYS; ++slot) {
        const auto& binding = hotkeys[static_cast<std::size_t>(slot)];
        if (!binding) {
            continue;
        }
        // Copied out because binding refers to the slot itself, which unbindHotkey empties.
        const int spell = binding->spell;
        const int talent = binding->talent;
        if (spell > 0) {
            if (spell == Spells::ARCANE_SPELLS) {
                // This binding depends on the caller's flag and is not looked up with
                // isSpellKnown.
                if (!arcane) {
                    unbindHotkey(slot, CreatureEvent::SPELL_FORGOTTEN, Spells::ARCANE);
                }
            } else if (!isSpellKnown(spell)) {
                // The event carries the school of the lost spell, whereas the talent event below
                // carries the talent's own number.
                unbindHotkey(slot, CreatureEvent::SPELL_FORGOTTEN, Spells::getSchool(spell));
            }
        } else if (talent > 0 && !isTalentKnown(talent)) {
            unbindHotkey(slot, CreatureEvent::TALENT_FORGOTTEN, talent);
        }
    }
}

} // namespace quarn
