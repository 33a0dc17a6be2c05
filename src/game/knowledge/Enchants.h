#pragma once

#include "knowledge/Knowledge.h"
#include "knowledge/KnowledgeNames.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Item;
class KnowledgeTable;

// The thirty enchantments an item can carry in its enchant set (weapons, armour, shields, amulets,
// rings), with the words they add to an item's name and loot tip. The hero's set holds the
// enchantments it has identified.
class Enchants : public Knowledge, public KnowledgeNames<Enchants> {
public:
    static constexpr int ENTRIES = 30;

    static constexpr int MARK_OF_AGILITY = 1;
    static constexpr int MARK_OF_CHARISMA = 2;
    static constexpr int MARK_OF_STAMINA = 4;
    static constexpr int MARK_OF_STRENGTH = 8;
    static constexpr int SEAL_OF_BLINDING = 16;
    static constexpr int SEAL_OF_CHARMING = 32;
    static constexpr int SEAL_OF_CONFUSION = 64;
    static constexpr int SEAL_OF_DEAFENING = 128;
    static constexpr int SEAL_OF_DRAINING = 256;
    static constexpr int SEAL_OF_KNOCKING = 512;
    static constexpr int SEAL_OF_LEECHING = 1024;
    static constexpr int SEAL_OF_MORPHING = 2048;
    static constexpr int SEAL_OF_PARALYSIS = 4096;
    static constexpr int SEAL_OF_SILENCING = 8192;
    static constexpr int SEAL_OF_SLEEPING = 16384;
    static constexpr int SEAL_OF_SLOWING = 32768;
    static constexpr int SIGIL_OF_CURSE = 65536;
    static constexpr int SIGIL_OF_DISEASE = 131072;
    static constexpr int SIGIL_OF_POISON = 262144;
    static constexpr int SIGN_OF_FIRE = 524288;
    static constexpr int SIGN_OF_FROST = 1048576;
    static constexpr int SIGN_OF_SHOCK = 2097152;
    static constexpr int SYMBOL_OF_DEATH = 4194304;
    static constexpr int SYMBOL_OF_FEAR = 8388608;
    static constexpr int SYMBOL_OF_LIFE = 16777216;
    static constexpr int SYMBOL_OF_LIGHT = 33554432;
    static constexpr int SYMBOL_OF_LUCK = 67108864;
    static constexpr int SYMBOL_OF_MIGHT = 134217728;
    static constexpr int SYMBOL_OF_POWER = 268435456;
    static constexpr int SYMBOL_OF_VIGOR = 536870912;

    static constexpr int ENCHANT_MASK = 1073741823;
    // Set in an item's enchant set when the hero's own enchanting added to it: the name words
    // are then searched in the other order.
    static constexpr int PLAYER_ENCHANTED = 1073741824;
    // The four marks: a ring that carries them all is the Ring of Orlun.
    static constexpr int RING_OF_ORLUN = 15;
    // Symbols of life, power and vigor: exactly these make an item "... of the Ice Queen".
    static constexpr int OF_THE_ICE_QUEEN = 822083584;
    // Marks of charisma and stamina and the symbol of power: "... of the Archmage".
    static constexpr int OF_THE_ARCHMAGE = 268435462;
    // What a weapon that is thrown and not a melee weapon never gets at random.
    static constexpr int THROWN_MASK = 922746895;
    static constexpr int DAMAGE_MASK = 138282752;
    static constexpr int RESISTANCE_MASK = 138280960;
    static constexpr int EFFECT_MASK = 12712176;

    Enchants() = default;
    explicit Enchants(int bits) : Knowledge(bits) {}
    Enchants(const Enchants& other) = default;
    Enchants& operator=(const Enchants& other) = default;

    int getEntries() const override { return ENTRIES; }

    // The effect line for items that are not weapons ("Immune to Blind").
    static std::optional<std::string> getArmourEffectDesc(int value);
    // The effect line for weapons ("Chance to Blind").
    static std::optional<std::string> getWeaponEffectDesc(int value);

    // The enchantments in the set (the flag beside them not counted); 0 for a set of 0 or less.
    static int getEnchantCount(int set);
    // The word before an enchanted item's name: the lowest enchantment's, or the highest's when
    // the hero enchanted the item; none for the two named sets and a set of 0 or less.
    static std::optional<std::string> getItemPrefix(int set);
    // The word after an armour's or shield's name, and after a weapon's: the highest
    // enchantment's, or the lowest's when the hero enchanted the item; the two named sets have
    // their own; none for a set of 0 or less.
    static std::optional<std::string> getArmourSuffix(int set);
    static std::optional<std::string> getWeaponSuffix(int set);

    // The loot-tip line of the item's index-th enchantment of the set, counted from bit 0: its
    // name while neither the item is identified nor the hero knows it, else what it does, with
    // " (?)" while the hero does not know it. None without a hero or an item, for a set of 0 or
    // less, a negative index or one past the set's enchantments.
    static std::optional<std::string> getLootTipName(int set, int index,
                                                     const std::shared_ptr<Item>& item);

    // The rows, built once at first use.
    static const KnowledgeTable& table();
};

} // namespace quarn
