/*
 * Cuts single pictures out of the generated sheets and gives each a name and, for features and
 * badges, its number in the sheet. pictures() hands over to the method of the family: creatures
 * and items ask for one sheet per name and pass over a name that yields none, while features and
 * badges draw one large sheet and slice it by number, taking names from the two tables. All four
 * end in cut(), which works in pixels, so the callers first turn a cell number into a position.
 */
#include "ArtFamilies.h"

#include "CreatureSheets.h"
#include "DungeonSheets.h"
#include "HudSheets.h"
#include "ItemSheets.h"

#include <cairo.h>
#include <optional>
#include <utility>

namespace quarn {

namespace {

// Drops the folders and the last extension: "coins/thumbs/gold.png" gives "gold". A name without a
// dot stays whole, since substr() then takes npos as its length.
std::string stem(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    return base.substr(0, base.rfind('.'));
}

// The slash in front is part of the match, so a path that starts with "thumbs/" does not count.
bool isThumb(const std::string& name) {
    return name.find("/thumbs/") != std::string::npos;
}

// The frames of the wall sheet that carry a map feature, by frame number.
struct Feature {
    // Frames are counted row by row from 0, so the place in the sheet follows from
    // DungeonSheets::COLUMNS: with 16 columns, frame 273 is column 1 of row 17.
    int frame;
    const char* name;
};

// The order here is the order in which features() returns the pictures, and the frame number goes
// out as the picture's id. A frame that moves in the wall sheet has to be changed here too, or the
// name lands on another picture.
const Feature FEATURES[] = {
    {48, "door 1 closed"},
    {49, "door 1 open"},
    {50, "door 2 closed"},
    {51, "door 2 open"},
    {52, "door 3 closed"},
    {53, "door 3 open"},
    {54, "door 4 closed"},
    {55, "door 4 open"},
    {273, "broken door"},
    {56, "gate closed"},
    {57, "gate open"},
    {58, "lever"},
    {59, "broken lever"},
    {60, "ladder up"},
    {61, "ladder down"},
    {124, "stairs up"},
    {125, "stairs down"},
    {62, "mushrooms"},
    {112, "bear trap"},
    {113, "hidden bear trap"},
    {114, "spike trap"},
    {115, "spider web"},
    {116, "spiked pit"},
    {117, "water pit"},
    {118, "magic trap"},
    {119, "hidden magic trap"},
    {120, "crush tripwire"},
    {121, "close tripwire"},
    {122, "alarm tripwire"},
    {123, "boulder"},
    {176, "barrel"},
    {177, "broken barrel"},
    {178, "cask"},
    {179, "broken cask"},
    {180, "crate"},
    {181, "broken crate"},
    {182, "chest"},
    {183, "broken chest"},
    {184, "bookcase"},
    {185, "broken bookcase"},
    {186, "cupboard"},
    {187, "broken cupboard"},
    {188, "table"},
    {189, "broken table"},
    {256, "barrel with items"},
    {257, "empty barrel"},
    {262, "chest with items"},
    {263, "empty chest"},
    {240, "sign"},
    {241, "broken sign"},
    {242, "grave"},
    {243, "defiled grave"},
    {244, "training dummy"},
    {245, "used dummy"},
    {246, "archery target"},
    {247, "used target"},
    {248, "dark well"},
    {249, "used well"},
    {250, "magical altar"},
    {251, "used altar"},
    {252, "camp fire"},
    {253, "spent fire"},
    {272, "wall torch"},
    {280, "lit wall torch"},
    {281, "pillar"},
};

// The names of the badges by icon number: the status effects 1 to 72, then the special codes.
const char* const BADGES[100] = {
    "",
    "divine grace",
    "divine might",
    "divine reach",
    "divine shield",
    "renewing touch",
    "amplify magic",
    "enlarge orb",
    "illumination",
    "mage armour",
    "mirror image",
    "capture soul",
    "demonic visage",
    "enslave daemon",
    "curse of agony",
    "curse of envy",
    "curse of gluttony",
    "curse of greed",
    "curse of hunger",
    "curse of lust",
    "curse of pride",
    "curse of sloth",
    "curse of thirst",
    "curse of wrath",
    "blinding poison",
    "charming poison",
    "confusing poison",
    "deadly poison",
    "deafening poison",
    "draining poison",
    "leeching poison",
    "paralytic poison",
    "silencing poison",
    "sleeping poison",
    "slowing poison",
    "aching muscle",
    "bloody flux",
    "bone plague",
    "burning lung",
    "dungeon fever",
    "itching groin",
    "putrid breath",
    "swollen joint",
    "rotting flesh",
    "afraid",
    "asleep",
    "blinded",
    "charmed",
    "chilled",
    "confused",
    "deafened",
    "energised",
    "envious",
    "frenzied",
    "greedy",
    "hastened",
    "insightful",
    "invisible",
    "levitated",
    "lustful",
    "on fire",
    "paralysed",
    "polymorphed",
    "reckless",
    "shocked",
    "silenced",
    "slowed",
    "stunned",
    "vitalised",
    "strength damage",
    "agility damage",
    "stamina damage",
    "charisma damage",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "1 arrow",
    "2 arrows",
    "3 arrows",
    "4 arrows",
    "5 arrows",
    "6 arrows",
    "7 arrows",
    "8 arrows",
    "9 arrows",
    "10 arrows",
    "11 arrows",
    "12 arrows",
    "",
    "",
    "",
    "reload",
    "main hand poisoned",
    "off hand poisoned",
    "amulet cooldown",
    "talent available",
};

} // namespace

// The rectangle is in pixels and lands at the top left corner of a new sheet of exactly that size.
Sheet ArtFamilies::cut(const Sheet& sheet, int x, int y, int w, int h) {
    Sheet out(w, h);
    out.copyFrom(sheet, x, y, w, h, 0, 0);
    return out;
}

const std::vector<ArtFamilies::Family>& ArtFamilies::all() {
    static const std::vector<Family> families = {Family::Creatures, Family::Items, Family::Features,
                                                 Family::Badges};
    return families;
}

std::string ArtFamilies::nameOf(Family family) {
    // There is no default case; a family added to the enum needs a case here and in pictures(),
    // and an entry in all(), or it gets an empty name, no pictures and no place in the list.
    switch (family) {
    case Family::Creatures:
        return "creatures";
    case Family::Items:
        return "items";
    case Family::Features:
        return "features";
    case Family::Badges:
        return "badges";
    }
    return "";
}

std::vector<ArtFamilies::Picture> ArtFamilies::pictures(Family family, int tileSize) {
    switch (family) {
    case Family::Creatures:
        return creatures(tileSize);
    case Family::Items:
        return items(tileSize);
    case Family::Features:
        return features(tileSize);
    case Family::Badges:
        return badges(tileSize);
    }
    return {};
}

std::vector<ArtFamilies::Picture> ArtFamilies::creatures(int tileSize) {
    std::vector<Picture> out;
    for (const std::string& name : CreatureSheets::beasts()) {
        if (const std::optional<Sheet> sheet = CreatureSheets::beast(name, tileSize)) {
            // The left half of the sheet is the living look; the right half is left out. The width
            // comes from the sheet itself, so beasts of different sizes are cut correctly without
            // a table.
            out.push_back({name, cut(*sheet, 0, 0, sheet->width() / 2, sheet->height())});
        }
    }
    for (const std::string& name : CreatureSheets::monsters()) {
        if (const std::optional<Sheet> sheet = CreatureSheets::monster(name, tileSize)) {
            out.push_back({name, cut(*sheet, 0, 0, sheet->width() / 2, sheet->height())});
        }
    }
    // The bodies stand in the bottom row, the man's look in its first cell.
    const int w = CreatureSheets::cellWidth(tileSize);
    const int h = CreatureSheets::cellHeight(tileSize);
    for (const std::string& race : CreatureSheets::races()) {
        if (const std::optional<Sheet> sheet = CreatureSheets::humanoid(race, tileSize)) {
            // ROWS - 1 is the last row because rows count from 0, and x = 0 takes its first cell.
            // The cell size comes from CreatureSheets and not from tileSize, as a body's cell need
            // not be a square tile.
            out.push_back({race, cut(*sheet, 0, (CreatureSheets::ROWS - 1) * h, w, h)});
        }
    }
    return out;
}

std::vector<ArtFamilies::Picture> ArtFamilies::items(int tileSize) {
    std::vector<Picture> out;
    for (const std::string& name : ItemSheets::names()) {
        // Names outside a thumbs folder are skipped before byName() is asked, so no sheet is drawn
        // for them.
        if (!isThumb(name)) {
            continue;
        }
        const std::optional<Sheet> sheet = ItemSheets::byName(name, tileSize);
        if (!sheet) {
            continue;
        }
        out.push_back({stem(name), cut(*sheet, 0, 0, tileSize, tileSize)});
        // rfind() with position 0 can match at the very start alone, which makes this a prefix
        // test. Coins give two pictures from one sheet: the first tile, and the last one, whose
        // left edge is the sheet's width less one tile. A strip of four 32 pixel tiles is 128
        // wide, so the pile is cut at x = 96.
        if (name.rfind("coins/", 0) == 0) {
            out.push_back({stem(name) + " pile",
                           cut(*sheet, sheet->width() - tileSize, 0, tileSize, tileSize)});
        }
    }
    return out;
}

std::vector<ArtFamilies::Picture> ArtFamilies::features(int tileSize) {
    const Sheet sheet = DungeonSheets::tileset(tileSize);
    std::vector<Picture> out;
    for (const Feature& f : FEATURES) {
        // The remainder gives the column and the quotient the row, each times tileSize for pixels.
        // With 16 columns and 32 pixel tiles, frame 60 is column 12 of row 3 and is cut at x =
        // 384, y = 96.
        out.push_back({f.name,
                       cut(sheet, (f.frame % DungeonSheets::COLUMNS) * tileSize,
                           (f.frame / DungeonSheets::COLUMNS) * tileSize, tileSize, tileSize),
                       f.frame});
    }
    return out;
}

std::vector<ArtFamilies::Picture> ArtFamilies::badges(int tileSize) {
    const Sheet sheet = HudSheets::effectIcons(tileSize);
    // A badge's cell is not tileSize wide, so it is worked out from the sheet: 300 pixels over a
    // grid of 10 make cells of 30.
    const int cell = sheet.width() / HudSheets::EFFECT_GRID;
    std::vector<Picture> out;
    for (int icon = 0; icon < HudSheets::EFFECT_GRID * HudSheets::EFFECT_GRID; ++icon) {
        // This test decides what is listed; the blank names in BADGES filter nothing. An icon that
        // becomes used therefore needs a name in the table as well.
        if (!HudSheets::isUsedEffectIcon(icon)) {
            continue;
        }
        // The icon number is both the index into BADGES and the cell in the grid, so the two must
        // stay in step. With a grid of 10, icon 37 is "bone plague" in column 7 of row 3. BADGES
        // has 100 entries, which a larger grid would overrun.
        out.push_back({BADGES[icon],
                       cut(sheet, (icon % HudSheets::EFFECT_GRID) * cell,
                           (icon / HudSheets::EFFECT_GRID) * cell, cell, cell),
                       icon});
    }
    return out;
}

} // namespace quarn
