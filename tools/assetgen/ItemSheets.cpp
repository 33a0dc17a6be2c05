/*
 * Keeps a table of the item pictures and from it both lists the image files to be made and draws
 * any one of them on demand. The table is built once, on first use, from three groups: gear,
 * stacks and the magical families. A requested name is looked up there, giving a picture and
 * whether its thumbnail is meant; the frames are then drawn side by side in one row through
 * ItemArt. The listing works out sheet sizes without drawing, by the same arithmetic as the
 * drawing, so the two must be changed together.
 */
#include "ItemSheets.h"

#include "ItemArt.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace quarn {

namespace {

using Family = ItemArt::Family;

// One item picture: its file below the tile-size folder, its size in cells and its drawing.
struct Picture {
    // Also the key for lookups, so it must differ from the other files and from the thumbnail
    // names derived from them.
    std::string file;
    // Size of one frame of the large picture; a thumbnail frame is one tile whatever stands here.
    int width;
    int height;
    ItemArt::Design design;
    // Stacks: the frames of the large picture and of the thumbnail.
    int largeFrames = 1;
    // Thumbnails ignore `halves`, so a damageable weapon still has a single, intact thumbnail
    // frame.
    int smallFrames = 1;
    // Intact and damaged halves side by side.
    bool halves = false;
    // Whether the picture has a thumbnail of its own ("thumbs/" after the first folder).
    bool thumb = true;
    // A thumbnail only (the tomes' shared ones).
    bool thumbOnly = false;
};

// Puts "thumbs/" after the first slash: "weapons/dagger.png" becomes "weapons/thumbs/dagger.png".
// Without a slash, find gives npos, npos + 1 wraps to 0, and the folder simply goes in front of
// the whole name.
std::string thumbOf(const std::string& file) {
    const std::size_t slash = file.find('/');
    return file.substr(0, slash + 1) + "thumbs/" + file.substr(slash + 1);
}

void addGear(std::vector<Picture>& out) {
    struct Gear {
        const char* file;
        int width;
        int height;
        Family family;
        // The variants count from 0 in each family, so a number picks a drawing only together with
        // its family: DAGGER and PADDED are both 0.
        int variant;
        bool fine;
        bool halves;
    };
    // Every weapon but the rock can be damaged; armour, helmets and shields are drawn whole.
    static const Gear GEAR[] = {
        {"weapons/dagger.png", 1, 2, Family::Weapon, ItemArt::DAGGER, false, true},
        {"weapons/talon.png", 1, 2, Family::Weapon, ItemArt::TALON, false, true},
        {"weapons/sword.png", 1, 3, Family::Weapon, ItemArt::SWORD, false, true},
        {"weapons/claw.png", 1, 3, Family::Weapon, ItemArt::CLAW, false, true},
        {"weapons/hatchet.png", 1, 2, Family::Weapon, ItemArt::HATCHET, false, true},
        {"weapons/axe.png", 1, 3, Family::Weapon, ItemArt::AXE, false, true},
        {"weapons/club.png", 1, 3, Family::Weapon, ItemArt::CLUB, false, true},
        {"weapons/mace.png", 1, 3, Family::Weapon, ItemArt::MACE, false, true},
        {"weapons/hammer.png", 1, 3, Family::Weapon, ItemArt::HAMMER, false, true},
        {"weapons/flail.png", 1, 3, Family::Weapon, ItemArt::FLAIL, false, true},
        {"weapons/staff.png", 2, 3, Family::Weapon, ItemArt::STAFF, false, true},
        {"weapons/spear.png", 2, 3, Family::Weapon, ItemArt::SPEAR, false, true},
        {"weapons/mangler.png", 2, 3, Family::Weapon, ItemArt::MANGLER, false, true},
        {"weapons/chopper.png", 2, 3, Family::Weapon, ItemArt::CHOPPER, false, true},
        {"weapons/digger.png", 2, 3, Family::Weapon, ItemArt::DIGGER, false, true},
        {"weapons/crusher.png", 2, 3, Family::Weapon, ItemArt::CRUSHER, false, true},
        {"weapons/branch.png", 1, 3, Family::Weapon, ItemArt::BRANCH, false, true},
        {"weapons/bow.png", 1, 3, Family::Weapon, ItemArt::BOW, false, true},
        {"weapons/recurve.png", 1, 3, Family::Weapon, ItemArt::RECURVE, false, true},
        {"weapons/crossbow.png", 2, 3, Family::Weapon, ItemArt::CROSSBOW, false, true},
        {"weapons/repeater.png", 2, 3, Family::Weapon, ItemArt::REPEATER, false, true},
        {"weapons/rock.png", 1, 1, Family::Weapon, ItemArt::ROCK, false, false},
        {"weapons/throwingKnife.png", 1, 2, Family::Weapon, ItemArt::THROWING_KNIFE, false, true},
        {"weapons/throwingStar.png", 1, 1, Family::Weapon, ItemArt::THROWING_STAR, false, true},
        {"armours/paddedArmour.png", 2, 2, Family::Armour, ItemArt::PADDED, false, false},
        {"armours/leatherArmour.png", 2, 2, Family::Armour, ItemArt::LEATHER, false, false},
        {"armours/studdedArmour.png", 2, 2, Family::Armour, ItemArt::STUDDED, false, false},
        {"armours/chainArmour.png", 2, 3, Family::Armour, ItemArt::CHAIN, false, false},
        {"armours/plateArmour.png", 2, 3, Family::Armour, ItemArt::PLATE, false, false},
        {"helmets/leatherCap.png", 2, 1, Family::Helmet, ItemArt::LEATHER_CAP, false, false},
        {"helmets/studdedCap.png", 2, 1, Family::Helmet, ItemArt::STUDDED_CAP, false, false},
        {"helmets/plateCap.png", 2, 1, Family::Helmet, ItemArt::PLATE_CAP, false, false},
        {"helmets/leatherHelm.png", 2, 2, Family::Helmet, ItemArt::LEATHER_HELM, false, false},
        {"helmets/studdedHelm.png", 2, 2, Family::Helmet, ItemArt::STUDDED_HELM, false, false},
        {"helmets/chainHelm.png", 2, 2, Family::Helmet, ItemArt::CHAIN_HELM, false, false},
        {"helmets/plateHelm.png", 2, 2, Family::Helmet, ItemArt::PLATE_HELM, false, false},
        {"shields/buckler.png", 2, 2, Family::Shield, ItemArt::BUCKLER, false, false},
        {"shields/target.png", 2, 2, Family::Shield, ItemArt::TARGET, false, false},
        {"shields/shield.png", 2, 3, Family::Shield, ItemArt::HEATER, false, false},
        {"shields/barrier.png", 2, 3, Family::Shield, ItemArt::BARRIER, false, false},
        {"shields/buckler1.png", 2, 2, Family::Shield, ItemArt::BUCKLER, true, false},
        {"shields/target1.png", 2, 2, Family::Shield, ItemArt::TARGET, true, false},
        {"shields/shield1.png", 2, 3, Family::Shield, ItemArt::HEATER, true, false},
        {"shields/barrier1.png", 2, 3, Family::Shield, ItemArt::BARRIER, true, false},
        {"edibles/bread.png", 1, 1, Family::Food, ItemArt::BREAD, false, false},
        {"edibles/cheese.png", 1, 1, Family::Food, ItemArt::CHEESE, false, false},
        {"edibles/meat.png", 1, 1, Family::Food, ItemArt::MEAT, false, false},
        {"edibles/friedMeat.png", 1, 1, Family::Food, ItemArt::FRIED_MEAT, false, false},
        {"edibles/egg.png", 1, 1, Family::Food, ItemArt::EGG, false, false},
        {"edibles/friedEgg.png", 1, 1, Family::Food, ItemArt::FRIED_EGG, false, false},
        {"edibles/bloodCap.png", 1, 1, Family::Food, ItemArt::BLOOD_CAP, false, false},
        {"edibles/friedCap.png", 1, 1, Family::Food, ItemArt::FRIED_CAP, false, false},
        {"edibles/foodRation.png", 2, 1, Family::Food, ItemArt::FOOD_RATION, false, false},
        {"edibles/waterFlask.png", 1, 2, Family::Food, ItemArt::WATER_FLASK, false, false},
        {"tools/soulGem.png", 1, 1, Family::Tool, ItemArt::SOUL_GEM, false, false},
        {"tools/blackSoulGem.png", 1, 1, Family::Tool, ItemArt::BLACK_SOUL_GEM, false, false},
        {"tools/bearTrap.png", 2, 2, Family::Tool, ItemArt::BEAR_TRAP, false, false},
        {"tools/magicTrap.png", 2, 2, Family::Tool, ItemArt::MAGIC_TRAP, false, false},
        {"tools/crown.png", 2, 2, Family::Tool, ItemArt::CROWN, false, false},
    };
    for (const Gear& g : GEAR) {
        // The members left out of the braces keep their defaults: one frame, and a thumbnail of
        // its own.
        Picture p{g.file, g.width, g.height, {g.family, g.variant, g.fine}};
        p.halves = g.halves;
        out.push_back(p);
    }
}

void addStacks(std::vector<Picture>& out) {
    struct Stack {
        const char* file;
        int height;
        int variant;
    };
    static const Stack MISSILES[] = {
        {"arrows/sticks.png", 3, ItemArt::STICK},         {"arrows/arrows.png", 3, ItemArt::ARROW},
        {"arrows/arrows1.png", 3, ItemArt::BARBED_ARROW}, {"arrows/bolts.png", 2, ItemArt::BOLT},
        {"arrows/bolts1.png", 2, ItemArt::STEEL_BOLT},
    };
    for (const Stack& s : MISSILES) {
        // The design's braces stop at the variant, so `fine` stays false.
        Picture p{s.file, 1, s.height, {Family::Missile, s.variant}};
        // Column c shows c + 1 pieces, so the large sheet runs from 1 to 10 missiles and the
        // thumbnail from 1 to 5.
        p.largeFrames = 10;
        p.smallFrames = 5;
        out.push_back(p);
    }
    Picture coins{"coins/goldCoins.png", 1, 1, {Family::Coin, 0}};
    // The frames lie in one row, so this makes a wide sheet: 50 * 48 = 2400 pixels at tile size
    // 48.
    coins.largeFrames = 50;
    coins.smallFrames = 10;
    out.push_back(coins);
}

void addMagic(std::vector<Picture>& out) {
    struct Kind {
        const char* folder;
        const char* file;
        int count;
        int width;
        int height;
        Family family;
    };
    static const Kind KINDS[] = {
        {"amulets", "amulet", 22, 1, 1, Family::Amulet},
        {"rings", "ring", 22, 1, 1, Family::Ring},
        {"scrolls", "scroll", 20, 1, 2, Family::Scroll},
        {"potions", "potion", 24, 1, 2, Family::Potion},
        {"wands", "wand", 22, 1, 2, Family::Wand},
        {"tomes", "tome", 30, 2, 2, Family::Tome},
    };
    for (const Kind& k : KINDS) {
        // The index goes into both the file name and the variant, so "rings/ring7.png" is drawn as
        // variant 7. Raising a count asks ItemArt for a further variant.
        for (int i = 0; i < k.count; ++i) {
            Picture p{std::string(k.folder) + "/" + k.file + std::to_string(i) + ".png",
                      k.width,
                      k.height,
                      {k.family, i}};
            // Five tomes of a school share one thumbnail.
            p.thumb = k.family != Family::Tome;
            out.push_back(p);
        }
    }
    // Six groups of five cover tomes 0 to 29, so this must follow the tome count above. Group 2
    // gives "tomes/thumbs/tome10-14.png"; the name already holds "thumbs/" and is used as it
    // stands, never passed through thumbOf.
    for (int group = 0; group < 6; ++group) {
        Picture p{"tomes/thumbs/tome" + std::to_string(group * 5) + "-" +
                      std::to_string(group * 5 + 4) + ".png",
                  1,
                  1,
                  {Family::TomeGroup, group}};
        p.thumb = false;
        p.thumbOnly = true;
        out.push_back(p);
    }
}

// Built on the first call and constant afterwards, so pointers to its elements stay valid and the
// listing order does not change between calls.
const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = [] {
        std::vector<Picture> out;
        addGear(out);
        addStacks(out);
        addMagic(out);
        return out;
    }();
    return all;
}

// The result of a lookup. It points into the table of pictures() and owns nothing.
struct Named {
    const Picture* picture;
    bool small;
};

// Linear search by exact name, without the tile-size folder. An unknown name gives nullopt.
std::optional<Named> find(const std::string& name) {
    for (const Picture& p : pictures()) {
        if (p.thumbOnly) {
            if (p.file == name) {
                return Named{&p, true};
            }
            continue;
        }
        if (p.file == name) {
            return Named{&p, false};
        }
        // Testing `thumb` first keeps a name such as "tomes/thumbs/tome3.png" unknown, since
        // single tomes have no thumbnail.
        if (p.thumb && thumbOf(p.file) == name) {
            return Named{&p, true};
        }
    }
    return std::nullopt;
}

// The number of frames in the row. A sword has 1 * 2 = 2 large columns, intact and damaged, but
// one thumbnail column.
int frameColumns(const Picture& p, bool small) {
    if (small) {
        return p.smallFrames;
    }
    return p.largeFrames * (p.halves ? 2 : 1);
}

// Shrinks the whole drawing into one tile, centred. Long thin weapons, wands and missiles lie
// along the tile's diagonal instead, so that they stay thick enough to see; the weapons and
// wands all at the scale of the longest, so that a dagger or a wand on the floor lies short
// beside a sword or a staff.
void fitIntoTile(cairo_t* cr, const Picture& p) {
    constexpr int LONGEST_WEAPON = 3;
    const bool together = p.design.family == Family::Weapon || p.design.family == Family::Wand;
    const bool slender =
        p.width == 1 && p.height > 1 && (together || p.design.family == Family::Missile);
    // A dagger, 2 tiles long, is still divided by 3: its scale is 1.3 / 3, about 0.43, and it
    // comes out about 0.87 tiles long against 1.3 for a sword. Missiles go by their own length, so
    // arrows and the shorter bolts both fill 1.3 tiles.
    const int length = slender && together ? LONGEST_WEAPON : std::max(p.width, p.height);
    // A tile's diagonal is about 1.41 tiles, so 1.3 leaves a little room at both ends. Upright
    // pictures must fit the side instead: a 2 by 3 staff is scaled by 1 / 3.
    const double s = (slender ? 1.3 : 1.0) / length;
    // Cairo applies the latest transformation to the points first, so read these calls from the
    // bottom up: the picture's centre goes to the origin, is scaled, turned, and then moved to the
    // tile's centre.
    cairo_translate(cr, 0.5, 0.5);
    if (slender) {
        // atan2(1, 1) is 45 degrees. With y pointing down this turns clockwise, so the top of the
        // drawing ends up at the upper right.
        cairo_rotate(cr, std::atan2(1.0, 1.0));
    }
    cairo_scale(cr, s, s);
    cairo_translate(cr, -p.width / 2.0, -p.height / 2.0);
}

// Each frame is drawn alone inside its own box, so no drawing spills into its neighbour.
Sheet render(const Picture& p, bool small, int tile) {
    const int frameW = small ? tile : p.width * tile;
    const int frameH = small ? tile : p.height * tile;
    const int columns = frameColumns(p, small);
    Sheet sheet(frameW * columns, frameH);
    const Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    for (int c = 0; c < columns; ++c) {
        // With halves, the even columns are intact and the odd ones damaged.
        const bool damaged = !small && p.halves && c % 2 == 1;
        // An intact and damaged pair shares one piece count: columns 0 and 1 both give 1. Without
        // halves each column adds a piece, so column 49 of the coins shows 50.
        const int pieces = (p.halves && !small ? c / 2 : c) + 1;
        // Save and restore undo the shift, clip and scale after each frame. Clips only ever
        // shrink, so without this the second frame would be cut down to nothing by the first one's
        // clip.
        cairo_save(cr);
        cairo_translate(cr, c * frameW, 0);
        // The box is given in pixels, so it has to come before the scaling; after that, one unit
        // is one tile.
        cairo_rectangle(cr, 0, 0, frameW, frameH);
        cairo_clip(cr);
        cairo_scale(cr, tile, tile);
        // Shared tome thumbnails are designed for one tile already and are drawn unshrunk.
        if (small && !p.thumbOnly) {
            fitIntoTile(cr, p);
        }
        const double w = p.thumbOnly ? 1 : p.width;
        const double h = p.thumbOnly ? 1 : p.height;
        ItemArt::paint(cr, p.design, w, h, pieces, damaged);
        cairo_restore(cr);
    }
    return sheet;
}

} // namespace

// Appends to `out` and leaves what is there. At tile size 32 a sword adds a 64 by 96 sheet of two
// columns and a 32 by 32 thumbnail.
void ItemSheets::addEntries(std::vector<AssetEntry>& out) {
    for (int tile : {32, 48}) {
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
        for (const Picture& p : pictures()) {
            for (bool small : {false, true}) {
                // Skips the thumbnail of a single tome and the large form of a shared tome
                // thumbnail, neither of which find() would know.
                if ((small && !p.thumb && !p.thumbOnly) || (!small && p.thumbOnly)) {
                    continue;
                }
                const int columns = frameColumns(p, small);
                const int frameW = small ? tile : p.width * tile;
                const int frameH = small ? tile : p.height * tile;
                out.push_back({folder + (small && !p.thumbOnly ? thumbOf(p.file) : p.file),
                               AssetKind::Image, frameW * columns, frameH, columns, 1, 0});
            }
        }
    }
}

// Takes a name as names() gives it, with the tile size apart, and draws the sheet anew on each
// call.
std::optional<Sheet> ItemSheets::byName(const std::string& name, int tileSize) {
    const std::optional<Named> named = find(name);
    if (!named) {
        return std::nullopt;
    }
    return render(*named->picture, named->small, tileSize);
}

// Lists what byName accepts, a picture's large file before its thumbnail. Names appear once, as
// they are the same for both tile sizes.
std::vector<std::string> ItemSheets::names() {
    std::vector<std::string> out;
    for (const Picture& p : pictures()) {
        if (!p.thumbOnly) {
            out.push_back(p.file);
        }
        if (p.thumb || p.thumbOnly) {
            out.push_back(p.thumbOnly ? p.file : thumbOf(p.file));
        }
    }
    return out;
}

} // namespace quarn
