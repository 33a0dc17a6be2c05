#include "ArtFamilies.h"
#include "AssetTestSupport.h"
#include "ContactSheet.h"
#include "ItemSheets.h"
#include "ShapeMask.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using Family = ArtFamilies::Family;
using test::ShapeMask;

constexpr int TILES[] = {32, 48};

struct Shape {
    std::string name;
    ShapeMask mask;
};

std::vector<Shape> shapesOf(const std::vector<ArtFamilies::Picture>& pictures,
                            const std::function<bool(const std::string&)>& wanted,
                            const std::function<bool(std::uint32_t)>& covers) {
    std::vector<Shape> out;
    for (const ArtFamilies::Picture& p : pictures) {
        if (wanted(p.name)) {
            out.push_back({p.name, ShapeMask(p.sheet, covers)});
        }
    }
    return out;
}

bool opaque(std::uint32_t argb) {
    return (argb >> 24) > 127;
}

// The drawing inside the outline: the pixels darker than the picture's own mean, so that
// lines, openings and shading count and the hue does not.
ShapeMask structureOf(const Sheet& sheet) {
    double sum = 0;
    int count = 0;
    auto lum = [](std::uint32_t p) {
        return 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255);
    };
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (opaque(sheet.pixel(x, y))) {
                sum += lum(sheet.pixel(x, y));
                ++count;
            }
        }
    }
    const double mean = count == 0 ? 0 : sum / count;
    return ShapeMask(sheet, [&](std::uint32_t p) { return opaque(p) && lum(p) < mean; });
}

bool any(const std::string&) {
    return true;
}

// Every pair whose outlines overlap more than the limit, the likeliest first.
std::string lookAlikes(const std::vector<Shape>& a, const std::vector<Shape>& b, double limit,
                       bool sameList) {
    struct Pair {
        double likeness;
        std::string names;
    };
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = sameList ? i + 1 : 0; j < b.size(); ++j) {
            const double l = a[i].mask.likeness(b[j].mask);
            if (l > limit) {
                pairs.push_back({l, a[i].name + " / " + b[j].name});
            }
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return x.likeness > y.likeness; });
    std::ostringstream out;
    for (const Pair& p : pairs) {
        out << p.names << " " << p.likeness << "\n";
    }
    return out.str();
}

// The kind of a feature: the looks of one thing (the four doors, say) share their outline by
// design, so only different things, or one thing in different states, must differ.
std::string kindOf(const std::string& name) {
    std::string kind;
    for (char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            kind += c;
        }
    }
    return kind;
}

// The folder of an item picture: rings, potions, helmets and the like share one outline per
// folder and tell their members apart by colour, gem and trim, so only different folders must
// differ in shape.
std::string folderOf(const std::string& item) {
    static const char* const FOLDERS[] = {"weapons", "armours", "helmets", "shields", "arrows",
                                          "coins",   "edibles", "tools",   "amulets", "rings",
                                          "scrolls", "potions", "wands",   "tomes"};
    for (const char* folder : FOLDERS) {
        if (item.rfind(folder, 0) == 0) {
            return folder;
        }
    }
    return item;
}

TEST(ArtFamilies, EachFamilyPageShowsEveryPictureOnceWithItsCaptionAtBothSizes) {
    for (Family family : ArtFamilies::all()) {
        SCOPED_TRACE(ArtFamilies::nameOf(family));
        std::vector<ContactSheet::Placement> placements;
        const Sheet page = ContactSheet::renderFamily(family, &placements);
        std::vector<ArtFamilies::Picture> expected;
        for (int tile : TILES) {
            std::vector<ArtFamilies::Picture> pictures = ArtFamilies::pictures(family, tile);
            ASSERT_FALSE(pictures.empty()) << tile;
            std::set<std::string> names;
            for (ArtFamilies::Picture& p : pictures) {
                EXPECT_FALSE(p.name.empty());
                EXPECT_TRUE(names.insert(p.name).second) << "two pictures named " << p.name;
                expected.push_back(std::move(p));
            }
        }
        ASSERT_EQ(placements.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ContactSheet::Placement& at = placements[i];
            const Sheet& sheet = expected[i].sheet;
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(at.path, expected[i].name);
            ASSERT_LE(at.x + sheet.width(), page.width());
            // The caption goes below the picture, inside the page.
            ASSERT_LE(at.y + sheet.height() + 14, page.height());
            int wrong = 0;
            for (int y = 0; y < sheet.height(); ++y) {
                for (int x = 0; x < sheet.width(); ++x) {
                    const std::uint32_t s = sheet.pixel(x, y);
                    if (test::alphaOf(s) == 255 && s != page.pixel(at.x + x, at.y + y)) {
                        ++wrong;
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
            // Something was written under it: the caption's white.
            bool captioned = false;
            for (int y = at.y + sheet.height() + 2; y < at.y + sheet.height() + 15; ++y) {
                for (int x = at.x; x < at.x + 40 && !captioned; ++x) {
                    captioned = (page.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
                }
            }
            EXPECT_TRUE(captioned);
        }
    }
}

TEST(ArtFamilies, TheContactSheetWritesAPagePerFamilyBesideTheMainOne) {
    const test::TempDir dir;
    const std::string file = (dir.path() / "sheet.png").string();
    ASSERT_TRUE(ContactSheet::write(file));
    for (const char* page : {"sheet.png", "sheet-creatures.png", "sheet-items.png",
                             "sheet-features.png", "sheet-badges.png"}) {
        EXPECT_GT(std::filesystem::file_size(dir.path() / page), 1000U) << page;
    }
    EXPECT_EQ(ContactSheet::familyFile("a.b/sheet", Family::Badges), "a.b/sheet-badges.png");
}

// Two pictures are the same thing drawn twice when both their outline and the drawing inside
// it match.
struct Drawing {
    std::string name;
    ShapeMask outline;
    ShapeMask structure;
    double likeness(const Drawing& other) const {
        return std::min(outline.likeness(other.outline), structure.likeness(other.structure));
    }
};

std::vector<Drawing> drawingsOf(const std::vector<ArtFamilies::Picture>& pictures) {
    std::vector<Drawing> out;
    for (const ArtFamilies::Picture& p : pictures) {
        out.push_back({p.name, ShapeMask(p.sheet, opaque), structureOf(p.sheet)});
    }
    return out;
}

// A creature reads by its outline first: no two kinds, and no creature and an item or a map
// feature, may share one.
TEST(ArtFamilies, EveryCreatureHasAnOutlineOfItsOwn) {
    for (int tile : TILES) {
        SCOPED_TRACE(tile);
        // The humanoid peoples wear their armour, helmets and weapons from one set of layers
        // over one body frame, so their outlines may come closer to each other than those of
        // the beasts and monsters.
        const auto isRace = [](const std::string& name) {
            return name == "humans" || name == "orcs" || name == "undeads" || name == "daemons";
        };
        const auto creatures = shapesOf(ArtFamilies::creatures(tile), std::not_fn(isRace), opaque);
        const auto races = shapesOf(ArtFamilies::creatures(tile), isRace, opaque);
        EXPECT_EQ(lookAlikes(creatures, creatures, 0.75, true), "");
        EXPECT_EQ(lookAlikes(creatures, races, 0.75, false), "");
        EXPECT_EQ(lookAlikes(races, races, 0.9, true), "");
        EXPECT_EQ(
            lookAlikes(creatures, shapesOf(ArtFamilies::items(tile), any, opaque), 0.8, false), "");
        EXPECT_EQ(
            lookAlikes(creatures, shapesOf(ArtFamilies::features(tile), any, opaque), 0.8, false),
            "");
    }
}

TEST(ArtFamilies, ItemsOfDifferentKindsDifferInOutline) {
    for (int tile : TILES) {
        SCOPED_TRACE(tile);
        std::vector<Shape> items;
        for (const std::string& name : ItemSheets::names()) {
            if (name.find("/thumbs/") == std::string::npos) {
                continue;
            }
            const std::optional<Sheet> sheet = ItemSheets::byName(name, tile);
            ASSERT_TRUE(sheet) << name;
            items.push_back({name, ShapeMask(ArtFamilies::cut(*sheet, 0, 0, tile, tile), opaque)});
        }
        std::string alike;
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const double l = items[i].mask.likeness(items[j].mask);
                if (folderOf(items[i].name) != folderOf(items[j].name) && l > 0.85) {
                    alike += items[i].name + " / " + items[j].name + " " + std::to_string(l) + "\n";
                }
            }
        }
        EXPECT_EQ(alike, "");
    }
}

TEST(ArtFamilies, MapFeaturesDifferFromEachOtherAndFromItems) {
    for (int tile : TILES) {
        SCOPED_TRACE(tile);
        const auto features = drawingsOf(ArtFamilies::features(tile));
        const auto items = drawingsOf(ArtFamilies::items(tile));
        std::string alike;
        for (std::size_t i = 0; i < features.size(); ++i) {
            for (std::size_t j = i + 1; j < features.size(); ++j) {
                const double l = features[i].likeness(features[j]);
                if (kindOf(features[i].name) != kindOf(features[j].name) && l > 0.9) {
                    alike += features[i].name + " / " + features[j].name + " " + std::to_string(l) +
                             "\n";
                }
            }
            for (const Drawing& item : items) {
                const double l = features[i].likeness(item);
                if (l > 0.8) {
                    alike += features[i].name + " / " + item.name + " " + std::to_string(l) + "\n";
                }
            }
        }
        EXPECT_EQ(alike, "");
    }
}

// The families whose badges must not share a glyph, by icon number: the spells of each kind,
// curses, poisons, diseases, the states a player most needs to tell apart, lost abilities,
// missiles left and the special marks.
int badgeFamily(int icon) {
    static constexpr int FIRST[] = {1, 6, 11, 14, 24, 35, 69, 80};
    static constexpr int LAST[] = {5, 10, 13, 23, 34, 43, 72, 91};
    for (int f = 0; f < 8; ++f) {
        if (icon >= FIRST[f] && icon <= LAST[f]) {
            return f;
        }
    }
    // afraid, asleep, blinded, charmed, chilled, confused, energised, hastened, invisible,
    // levitated, on fire, paralysed, silenced, slowed, stunned, vitalised, and the specials.
    for (int state :
         {44, 45, 46, 47, 48, 49, 51, 55, 57, 58, 60, 61, 65, 66, 67, 68, 95, 96, 98, 99}) {
        if (icon == state) {
            return 100 + icon;
        }
    }
    return -1;
}

// The badges carry their glyph in a light ink over the family's ground: the glyph alone must
// tell the families apart, so that a badge reads without its colour.
TEST(ArtFamilies, BadgesOfDifferentFamiliesDifferInGlyph) {
    const auto light = [](std::uint32_t p) {
        return (p >> 24) > 200 && ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 &&
               (p & 255) > 200;
    };
    for (int tile : TILES) {
        SCOPED_TRACE(tile);
        std::vector<std::pair<int, Shape>> badges;
        for (ArtFamilies::Picture& p : ArtFamilies::badges(tile)) {
            badges.push_back({p.id, {p.name, ShapeMask(p.sheet, light)}});
        }
        std::string alike;
        for (std::size_t i = 0; i < badges.size(); ++i) {
            EXPECT_FALSE(badges[i].second.mask.empty()) << badges[i].second.name;
            const int family = badgeFamily(badges[i].first);
            for (std::size_t j = i + 1; j < badges.size(); ++j) {
                const int other = badgeFamily(badges[j].first);
                const double l = badges[i].second.mask.likeness(badges[j].second.mask);
                if (family >= 0 && other >= 0 && family != other && l > 0.75) {
                    alike += badges[i].second.name + " / " + badges[j].second.name + " " +
                             std::to_string(l) + "\n";
                }
            }
        }
        EXPECT_EQ(alike, "");
    }
}

} // namespace
} // namespace quarn
