#pragma once

typedef struct _cairo cairo_t;

namespace quarn {

// The drawings of the item pictures: one simple glyph per item, drawn with cairo in tile units
// into a box of w by h tiles whose top-left corner is the origin, so that one drawing serves
// both tile sizes and the one-tile thumbnails.
class ItemArt {
public:
    enum class Family {
        Weapon,
        Armour,
        Helmet,
        Shield,
        Missile,
        Coin,
        Food,
        Tool,
        Amulet,
        Ring,
        Scroll,
        Potion,
        Wand,
        Tome,
        // The small book shared by the five tomes of one school.
        TomeGroup,
    };

    // The variant numbers of the families with named members; the magical families number
    // their pictures 0 up.
    enum Weapon {
        DAGGER,
        TALON,
        SWORD,
        CLAW,
        HATCHET,
        AXE,
        CLUB,
        MACE,
        HAMMER,
        FLAIL,
        STAFF,
        SPEAR,
        MANGLER,
        CHOPPER,
        DIGGER,
        CRUSHER,
        BRANCH,
        BOW,
        RECURVE,
        CROSSBOW,
        REPEATER,
        ROCK,
        THROWING_KNIFE,
        THROWING_STAR,
    };
    enum Armour { PADDED, LEATHER, STUDDED, CHAIN, PLATE };
    enum Helmet {
        LEATHER_CAP,
        STUDDED_CAP,
        PLATE_CAP,
        LEATHER_HELM,
        STUDDED_HELM,
        CHAIN_HELM,
        PLATE_HELM
    };
    enum Shield { BUCKLER, TARGET, HEATER, BARRIER };
    enum Missile { STICK, ARROW, BARBED_ARROW, BOLT, STEEL_BOLT };
    enum Food {
        BREAD,
        CHEESE,
        MEAT,
        FRIED_MEAT,
        EGG,
        FRIED_EGG,
        BLOOD_CAP,
        FRIED_CAP,
        FOOD_RATION,
        WATER_FLASK,
    };
    enum Tool { SOUL_GEM, BLACK_SOUL_GEM, BEAR_TRAP, MAGIC_TRAP, CROWN };

    struct Design {
        Family family;
        int variant;
        // Shields: the finer make of the same thing.
        bool fine = false;
    };

    // Draws the design into the w by h box: `pieces` missiles or coins for a stack picture,
    // the worn look with `damaged`.
    static void paint(cairo_t* cr, const Design& design, double w, double h, int pieces,
                      bool damaged);
};

} // namespace quarn
