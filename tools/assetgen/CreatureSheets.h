#pragma once

#include "AssetManifest.h"
#include "Sheet.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The creatures' sprite sheets. Humanoids are layered from cells of one tile wide and nine
// eighths of a tile high (32 x 36, or 48 x 54): the body, hair, armour, helmet, face cover,
// cloak parts and the weapons of both hands each line up with the body's cell. Beasts and
// monsters have two cells, the living creature and its corpse. Dedodu's sheet holds its five
// body parts, intact and wounded. Everything is painted in the 32-pixel set's units and scaled
// for the other.
class CreatureSheets {
public:
    static constexpr int COLUMNS = 16;
    static constexpr int ROWS = 9;
    static constexpr int CLOAK_COLUMNS = 3;
    static constexpr int CLOAK_ROWS = 6;
    static constexpr int DEDODU_COLUMNS = 13;
    static constexpr int DEDODU_ROWS = 6;

    // The cell of a humanoid or a beast: the tile width by nine eighths of it.
    static int cellWidth(int tileSize) { return tileSize; }
    static int cellHeight(int tileSize) { return tileSize * 9 / 8; }
    // The cell of a monster: twice the tile width by one and a half tiles.
    static int monsterWidth(int tileSize) { return 2 * tileSize; }
    static int monsterHeight(int tileSize) { return tileSize * 3 / 2; }

    // "humans", "orcs", "undeads", "daemons": 16 x 9 cells. Row 0: the corpses (male, female),
    // the two-handed weapons 2-7 and the shields 8-15; row 1: the empty off hand 16, the
    // off-hand weapons 17-26 and the missiles 27-31; row 2: the empty main hand 32 and the
    // main-hand weapons 33-47; rows 3-6: hair (colour c in row 6 - c, style s in column s, or
    // s + 8 for women); row 7: the plain cloak's left front, right front and back, the body
    // armours 115-119, the face cover 120 and the helmets 121-127; row 8: the bodies (colour b
    // in column b, or b + 8 for women).
    static std::optional<Sheet> humanoid(const std::string& race, int tileSize);
    // 3 x 6 cells: left front, right front and back in red, green, blue, purple, black, white.
    static Sheet cloaks(int tileSize);
    // The living beast and its corpse, side by side.
    static std::optional<Sheet> beast(const std::string& name, int tileSize);
    static std::optional<Sheet> monster(const std::string& name, int tileSize);
    // 13 x 6 tiles: the intact parts in tile row 0 (part 1 at column 0, part 2 at 2, part 4 at
    // 4, part 5 at 7, part 3 at 10), each wounded copy three tile rows lower.
    static Sheet dedodu(int tileSize);

    static const std::vector<std::string>& races();
    static const std::vector<std::string>& beasts();
    static const std::vector<std::string>& monsters();
    // Every sheet's name below "images/<tile>x<tile>/", such as "creatures/wolf.png".
    static std::vector<std::string> names();

    static void addEntries(std::vector<AssetEntry>& out);
    // The sheet for a name below "images/32x32/" or "images/48x48/"; none for another name.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
};

} // namespace quarn
