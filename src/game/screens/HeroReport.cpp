/*
 * Writes a hero's character sheet as plain text: abilities, resistances, worn gear, pack and what
 * the hero knows. HeroReport::write appends the sections in a fixed order to one string, using
 * itemLine for items and knownLines for the knowledge tables. The hero is not left untouched,
 * since the items listed become identified on the way.
 */
#include "screens/HeroReport.h"

#include "creatures/Player.h"
#include "equipment/Coin.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "knowledge/Amulets.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"

#include <memory>

namespace quarn {

namespace {

// Identifies the item before asking for its name, so the order matters; the flag stays set on the
// hero's own item afterwards. The item must not be null, which both callers check.
std::string itemLine(const std::shared_ptr<Item>& item) {
    item->setIdentified(true);
    const auto* enchantable = dynamic_cast<const Enchantable*>(item.get());
    return "- " + item->getName().value_or(std::string()) +
           (enchantable && enchantable->isEnchanted() ? " (Enchanted)\n" : "\n");
}

// One line per known entry of a knowledge table, in bit order.
template <typename Table>
std::string knownLines(const Table& known) {
    std::string out;
    // Each entry owns one bit, so index 3 asks for 8; a table with nothing known yields an empty
    // string.
    for (int i = 0; i < Table::ENTRIES; ++i) {
        const int bit = 1 << i;
        if (known.isKnown(bit)) {
            out += "- " + Table::getName(bit).value_or(std::string()) + "\n";
        }
    }
    return out;
}

// Callers put the modified value first and the plain one second: a strength of 12 raised to 14
// reads "14 / 12".
std::string pair(int head, int body) {
    return std::to_string(head) + " / " + std::to_string(body);
}

} // namespace

std::string HeroReport::write(Player& hero) {
    std::string out =
        "\nABILITIES:\n- Str: " + pair(hero.getModifiedStrength(), hero.getStrength()) +
        " | Agi: " + pair(hero.getModifiedAgility(), hero.getAgility()) +
        " | Sta: " + pair(hero.getModifiedStamina(), hero.getStamina()) +
        " | Cha: " + pair(hero.getModifiedCharisma(), hero.getCharisma()) + "\n";
    out +=
        "\nRESISTANCES:\n- Ph: " +
        pair(hero.getModifiedPhysicalResistance(true), hero.getModifiedPhysicalResistance(false)) +
        " | Fi: " +
        pair(hero.getModifiedFireResistance(true), hero.getModifiedFireResistance(false)) +
        " | Fr: " +
        pair(hero.getModifiedFrostResistance(true), hero.getModifiedFrostResistance(false)) +
        " | Sh: " +
        pair(hero.getModifiedShockResistance(true), hero.getModifiedShockResistance(false)) +
        " | Po: " +
        pair(hero.getModifiedPoisonResistance(true), hero.getModifiedPoisonResistance(false)) +
        " | Di: " +
        pair(hero.getModifiedDiseaseResistance(true), hero.getModifiedDiseaseResistance(false)) +
        "\n";

    // This heading and the one for the inventory are written even when nothing follows them,
    // unlike the knowledge sections further down.
    out += "\nEQUIPMENT:\n";
    if (const auto& gear = hero.getEquipment()) {
        for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
            if (const auto item = gear->getItem(slot)) {
                out += itemLine(item);
            }
        }
    }
    out += "\nINVENTORY:\n";
    if (const auto& pack = hero.getItemArray()) {
        for (int y = 0; y < pack->getHeight(); ++y) {
            for (int x = 0; x < pack->getWidth(); ++x) {
                // Each item once, at the cell of its top-left corner.
                const auto item = pack->getItem(x, y);
                // An item is found at every cell it covers: one spanning x 3 to 4 and y 1 to 2
                // turns up four times and is written only at x 3, y 1. Coins are left out, and as
                // the test comes before itemLine they are not identified either.
                if (item && pack->getItemX(item) == x && pack->getItemY(item) == y &&
                    !std::dynamic_pointer_cast<Coin>(item)) {
                    out += itemLine(item);
                }
            }
        }
    }

    if (hero.getKnownSpells().getKnownEntries() > 0) {
        out += "\nSPELLS:\n" + knownLines(hero.getKnownSpells());
    }
    if (hero.getKnownTalents().getKnownEntries() > 0) {
        out += "\nTALENTS:\n" + knownLines(hero.getKnownTalents());
    }
    // Five tables share one heading, so it appears as soon as any of them has an entry; those
    // without one add no lines.
    const bool knowsKinds = hero.getNumberOfKnownAmulets() > 0 ||
                            hero.getNumberOfKnownRings() > 0 || hero.getNumberOfKnownWands() > 0 ||
                            hero.getNumberOfKnownScrolls() > 0 ||
                            hero.getNumberOfKnownPotions() > 0;
    if (knowsKinds) {
        out += "\nKNOWLEDGE:\n" + knownLines(hero.getKnownAmulets()) +
               knownLines(hero.getKnownRings()) + knownLines(hero.getKnownWands()) +
               knownLines(hero.getKnownScrolls()) + knownLines(hero.getKnownPotions());
    }
    return out;
}

} // namespace quarn
