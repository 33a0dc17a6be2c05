/*
 * Builds the list of all files the generator has to make, with the path, kind, size, cell grid and
 * length of each. The interface sheets come from the table here, once for each tile size; the
 * other entries come from the modules that draw or compose them, so those stay the one place where
 * their names are kept. The list is built at the first call of entries() and shared from then on.
 * The paths double as keys: the generator finds the painter, recipe, score or effect by them.
 */
#include "AssetManifest.h"

#include "CreatureSheets.h"
#include "EffectFiles.h"
#include "ItemSheets.h"
#include "LogoSheets.h"
#include "MusicComposer.h"
#include "PortraitSheets.h"
#include "ScreenPictures.h"
#include "SoundRecipes.h"
#include "SplashPictures.h"

#include <cmath>

namespace quarn {

namespace {

struct SheetSize {
    const char* name;
    // Width and height in pixels of the whole sheet, not of a cell: effectIcons at 300 by 300 with
    // 10 columns has cells 30 wide. Both sizes are written out because the larger is not always
    // one and a half times the smaller; targetingCursor is 144 by 48 in both.
    int size32[2];
    int size48[2];
    int columns;
    int rows;
};

// The interface sheets each tile size carries, with the cell grids the widgets expect.
const SheetSize INTERFACE_SHEETS[] = {
    {"interface/defaultButton.png", {120, 120}, {156, 156}, 3, 3},
    {"interface/defaultCheckBox.png", {30, 120}, {45, 180}, 1, 4},
    {"interface/defaultScrollBar.png", {156, 78}, {228, 114}, 6, 3},
    {"interface/defaultTextField.png", {60, 45}, {90, 60}, 3, 1},
    {"interface/defaultValueField.png", {135, 135}, {180, 180}, 3, 3},
    {"interface/defaultSelectField.png", {135, 135}, {180, 180}, 3, 3},
    {"interface/defaultWindow.png", {48, 48}, {66, 66}, 3, 3},
    {"interface/defaultTileset.png", {512, 608}, {768, 912}, 16, 19},
    {"interface/dungeonTileset.png", {512, 608}, {768, 912}, 16, 19},
    {"interface/dungeonFloorset.png", {512, 160}, {768, 240}, 16, 5},
    {"interface/defaultFogset.png", {512, 512}, {768, 768}, 16, 16},
    {"interface/defaultLightset.png", {192, 32}, {288, 48}, 6, 1},
    {"interface/targetingCursor.png", {144, 48}, {144, 48}, 3, 1},
    {"interface/spellAnims.png", {384, 160}, {576, 240}, 12, 5},
    {"interface/equipmentSlots.png", {232, 198}, {344, 294}, 1, 1},
    {"interface/weaponSlots.png", {18, 19}, {28, 29}, 1, 1},
    {"interface/mouseMenutip.png", {232, 16}, {344, 24}, 1, 1},
    {"interface/dollarSign.png", {12, 14}, {18, 21}, 1, 1},
    {"interface/goldCoinsIcon.png", {19, 19}, {28, 28}, 1, 1},
    {"interface/encounterIcon.png", {19, 19}, {28, 28}, 1, 1},
    {"interface/levelScreen.png", {320, 70}, {480, 106}, 1, 1},
    {"interface/physicalResistance.png", {40, 40}, {60, 60}, 1, 1},
    {"interface/diseaseResistance.png", {40, 40}, {60, 60}, 1, 1},
    {"interface/poisonResistance.png", {40, 40}, {60, 60}, 1, 1},
    {"interface/fireResistance.png", {40, 40}, {60, 60}, 1, 1},
    {"interface/frostResistance.png", {40, 40}, {60, 60}, 1, 1},
    {"interface/shockResistance.png", {40, 40}, {60, 60}, 1, 1},
    {"interface/healthBar.png", {266, 90}, {397, 135}, 1, 1},
    {"interface/healthLevel.png", {160, 25}, {240, 37}, 1, 1},
    {"interface/energyLevel.png", {42, 21}, {56, 28}, 2, 1},
    {"interface/effectIcons.png", {300, 300}, {450, 450}, 10, 10},
    {"interface/effectClock.png", {264, 24}, {396, 36}, 11, 1},
    {"interface/spellSchools.png", {192, 52}, {258, 72}, 1, 4},
    {"interface/spellIcons.png", {320, 128}, {480, 192}, 10, 4},
    {"interface/talentIcons.png", {256, 96}, {384, 144}, 8, 3},
    {"interface/hotkeys.png", {66, 42}, {98, 66}, 2, 6},
    {"interface/actionBar.png", {51, 303}, {64, 430}, 1, 1},
    {"interface/hungerIcon.png", {16, 16}, {24, 24}, 1, 1},
    {"interface/thirstIcon.png", {16, 16}, {24, 24}, 1, 1},
    {"interface/talentConnectors.png", {24, 30}, {36, 45}, 2, 1},
};

std::vector<AssetEntry> build() {
    std::vector<AssetEntry> out;
    for (int tile : {32, 48}) {
        // The generator reads the tile size back from this folder name, so its form must match
        // what makeImage() expects.
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
        for (const SheetSize& s : INTERFACE_SHEETS) {
            const int* size = tile == 32 ? s.size32 : s.size48;
            out.push_back(
                {folder + s.name, AssetKind::Image, size[0], size[1], s.columns, s.rows, 0});
        }
    }
    // Added outside the loop, so the cursor is listed once and not per tile size.
    out.push_back({"images/shared/defaultCursor.png", AssetKind::Image, 32, 32, 1, 1, 0});
    LogoSheets::addEntries(out);
    PortraitSheets::addEntries(out);
    CreatureSheets::addEntries(out);
    ItemSheets::addEntries(out);
    SplashPictures::addEntries(out);
    for (AssetEntry& e : ScreenPictures::entries()) {
        out.push_back(std::move(e));
    }
    for (const SoundRecipe& r : SoundRecipes::all()) {
        // A sound has no picture, so its size is 0 by 0 with a grid of one cell, and the last
        // value is its length in milliseconds.
        out.push_back({r.path, AssetKind::Sound, 0, 0, 1, 1, r.lengthMs});
    }
    for (const MusicPiece& p : MusicComposer::pieces()) {
        // The factor 1000.0 makes the sum a floating-point one, so part seconds survive until
        // lround(): at a rate of 44100, 66150 frames would give 1500 ms.
        const int ms = static_cast<int>(std::lround(p.frames() * 1000.0 / MusicComposer::RATE));
        out.push_back({p.path, AssetKind::Music, 0, 0, 1, 1, ms});
    }
    for (int n = 0; n < EffectFiles::COUNT; ++n) {
        const Effect e = EffectFiles::effect(n);
        out.push_back(
            {EffectFiles::path(n), AssetKind::Effect, e.width, e.height, 1, 1, e.length()});
    }
    return out;
}

} // namespace

const std::vector<AssetEntry>& AssetManifest::entries() {
    // A local static is set up once even when several threads call at the same time, and it lives
    // until the program ends, so callers may keep references and pointers to its entries.
    static const std::vector<AssetEntry> list = build();
    return list;
}

// Looks for the exact path from the front and returns a pointer into the shared list, which the
// caller must not free; nullptr means no entry has that path.
const AssetEntry* AssetManifest::find(const std::string& path) {
    for (const AssetEntry& e : entries()) {
        if (e.path == path) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace quarn
