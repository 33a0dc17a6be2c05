#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quarn {

class XMLNode;

// Writes one built-in row of a creature list: a "class" element appended to the list's root,
// its attributes added in the order the calls give them. Gear entries are put into the order
// the shipped files use (faces upwards, "*" at the first face it covers, "+" last), so a row is
// written from the table as it reads.
class CreatureRowWriter {
public:
    // Strength, agility, stamina, charisma, then the resistances physical, fire, frost, shock,
    // poison and disease.
    using Vector = std::array<int, 10>;
    // One vector per level band, "level1" to "level20".
    using Table = std::array<Vector, 8>;
    static constexpr int BANDS = 8;
    // A gear slot's entries as (faces, item): faces "3", "3-4", "*" or "+".
    using Gear = std::vector<std::pair<const char*, const char*>>;
    static constexpr std::array<const char*, BANDS> BAND_NAMES = {
        "level1", "level2", "level5", "level8", "level11", "level14", "level17", "level20"};

    CreatureRowWriter(const std::shared_ptr<XMLNode>& list, const char* name);

    CreatureRowWriter& add(const char* attribute, const std::string& value);
    // Each pair in turn; a value of "-" is left out (a dash marks what a row does not write).
    CreatureRowWriter& add(std::initializer_list<std::pair<const char*, const char*>> values);
    // The eight level attributes.
    CreatureRowWriter& levels(const Table& table);
    // "talent1" "Dual Wield" and so on, in the order given.
    CreatureRowWriter& numbered(const char* prefix,
                                std::initializer_list<std::pair<int, const char*>> entries);
    // "effect0", "effect1", ... for the entries in order.
    CreatureRowWriter& effects(std::initializer_list<const char*> entries);
    // A slot's entries, written in the shipped order.
    CreatureRowWriter& gear(const char* slot, const Gear& entries);

    // The table with some bands replaced (band index 0 to 7).
    static Table withBands(Table table, std::initializer_list<std::pair<int, Vector>> bands);

private:
    std::shared_ptr<XMLNode> row_;
};

} // namespace quarn
