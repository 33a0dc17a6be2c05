/*
 * Checks how an item presents itself to the player: its name with article and capitals, the
 * sentence shown for its cell, its stack frame and its pictures, plus the bit and position setters
 * of its record. Several tests run a table of cases through real items and compare optional
 * strings, where no value and an empty string are different answers. The picture tests write PNG
 * files below the game fixture's folder and read its log, so there the order of writing a file and
 * asking for it matters.
 */
#include "defines/ImageDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Stackable.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "platform/Image.h"
#include "support/game/GameTest.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarn {
namespace {

using test::GameTest;

// Passing std::nullopt gives a tool without a name, which is not the same as an empty name. The
// properties replace whatever bits a new Tool starts with, so a test sees just the bits it asked
// for.
std::shared_ptr<Tool> named(const std::optional<std::string>& name, int properties = 0) {
    auto tool = std::make_shared<Tool>();
    tool->setName(name);
    tool->setProperties(properties);
    return tool;
}

TEST(ItemNames, ArticlesCaseAndUniqueItems) {
    struct Case {
        std::optional<std::string> name;
        int properties;
        std::optional<std::string> prefixed;
        std::optional<std::string> capital;
        std::optional<std::string> the;
        std::optional<std::string> upper;
    };
    const std::optional<std::string> none;
    // The upper-case form keeps the first character as stored and lower-cases the rest: "POTION OF
    // HEALING" gives "Potion of healing", while "elven cloak" keeps its small e. An empty name
    // gets no article, and a missing name stays missing in all four forms.
    const Case cases[] = {
        {"Amulet of Abjuration", 0, "an amulet of abjuration", "An amulet of abjuration",
         "the amulet of abjuration", "Amulet of abjuration"},
        {"Sword", 0, "a sword", "A sword", "the sword", "Sword"},
        // A unique item keeps its capitals behind "the"; the-name lower-cases it all the same.
        {"Crown", Item::UNIQUE, "the Crown", "The Crown", "the crown", "Crown"},
        {"Orb of Ages", Item::UNIQUE, "the Orb of Ages", "The Orb of Ages", "the orb of ages",
         "Orb of ages"},
        // Only capital vowels take "an".
        {"elven cloak", 0, "a elven cloak", "A elven cloak", "the elven cloak", "elven cloak"},
        {"12 Spikes", 0, "a 12 spikes", "A 12 spikes", "the 12 spikes", "12 spikes"},
        {"POTION OF HEALING", 0, "a potion of healing", "A potion of healing",
         "the potion of healing", "Potion of healing"},
        {"X", 0, "a x", "A x", "the x", "X"},
        {"", 0, "", "", "", ""},
        {none, 0, none, none, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        auto item = named(c.name, c.properties);
        EXPECT_EQ(item->getPrefixedName(false), c.prefixed);
        EXPECT_EQ(item->getPrefixedName(true), c.capital);
        EXPECT_EQ(item->getTheName(false), c.the);
        EXPECT_EQ(item->getUpperCaseName(), c.upper);
    }
    // The capital goes to the article alone; the name behind it is still lower-cased, even for a
    // unique item.
    EXPECT_EQ(named("Crown", Item::UNIQUE)->getTheName(true), "The crown");
    EXPECT_EQ(named("Bear Trap")->getLowerCaseName(), "bear trap");
}

TEST(ItemNames, PilesOfMoreThanOneDropTheArticle) {
    struct Case {
        int count;
        const char* prefixed;
        const char* capital;
    };
    // A pile opens with a digit, so the capital flag makes no difference to it: 12 coins read "12
    // gold coins" both times.
    const Case cases[] = {
        {1, "a gold coin", "A gold coin"},
        {12, "12 gold coins", "12 gold coins"},
        {50, "50 gold coins", "50 gold coins"},
    };
    for (const auto& c : cases) {
        Coin coins;
        coins.setName("Gold Coin");
        coins.setProperties(Item::STACKABLE + Coin::GOLD_COIN + Item::IDENTIFIED);
        coins.setItemCount(c.count);
        EXPECT_EQ(coins.getPrefixedName(false), c.prefixed);
        EXPECT_EQ(coins.getPrefixedName(true), c.capital);
    }
    // Only the stacking bit makes a pile: arrows without it keep their article.
    Arrow arrows;
    arrows.setName("Arrow");
    arrows.setItemCount(2);
    EXPECT_EQ(arrows.getPrefixedName(false), "a 2 arrows");
    // The count and the plural were in the name before this call; the stacking bit merely takes
    // away the "a" in front.
    arrows.setStackable(true);
    EXPECT_EQ(arrows.getPrefixedName(true), "2 arrows");
}

TEST(ItemNames, SeeingAnItemOnItsCell) {
    auto crown = named("Crown");
    EXPECT_EQ(crown->onEntry(), "You see a crown here.");
    EXPECT_EQ(crown->onLook(), "You see a crown.");
    // Without a name there is no sentence at all, rather than one with a gap in it.
    auto nameless = named(std::nullopt);
    EXPECT_FALSE(nameless->onEntry());
    EXPECT_FALSE(nameless->onLook());
    // The display name speaks, not the stored one: a black soul gem with a soul.
    auto gem = named("Black Soul Gem");
    gem->setSubType(Tool::SOUL_OF_GREED);
    EXPECT_EQ(gem->onEntry(), "You see a soul gem of greed here.");
}

TEST(ItemNames, TheIdentifiedNameLeavesTheItemAlone) {
    Weapon sword;
    sword.setName("Sword");
    sword.setEnchant(Enchants::SIGN_OF_FIRE);
    sword.setBlessed(true);
    // Working out the identified name must not leave the identified bit, or another one, changed
    // on the item, so the whole property value is compared.
    const int before = sword.getProperties();
    EXPECT_EQ(sword.getName(), "Sword");
    EXPECT_EQ(sword.getIdentifiedName(), "Blessed Sword of Burning");
    EXPECT_EQ(sword.getProperties(), before);
    EXPECT_FALSE(sword.isIdentified());
    sword.setIdentified(true);
    EXPECT_EQ(sword.getIdentifiedName(), sword.getName());
    EXPECT_TRUE(sword.isIdentified());
}

TEST(ItemRecord, SingleBitSettersAndPositions) {
    struct Case {
        int start;
        int value;
        bool on;
        int expected;
    };
    // setProperty takes a single bit below the sign bit and ignores these other values. DAMAGED is
    // 4, so DAMAGED + 1 is 5: clearing 4 leaves 1, while a request to clear 5, which is two bits,
    // leaves 5.
    const Case cases[] = {
        {0, 3, true, 0},                  // two bits
        {0, 0, true, 0},                  // no bit
        {0, -2147483647 - 1, true, 0},    // the sign bit
        {0, 4, true, Item::DAMAGED},      // one bit
        {0, 1 << 30, true, 1 << 30},      // the highest one
        {Item::DAMAGED + 1, 4, false, 1}, // cleared, the rest kept
        {Item::DAMAGED + 1, 5, false, 5}, // two bits are not cleared either
    };
    auto item = named("Rock");
    for (const auto& c : cases) {
        // The cases share one item, so its properties are reset before each call.
        item->setProperties(c.start);
        item->setProperty(c.value, c.on);
        EXPECT_EQ(item->getProperties(), c.expected) << c.value;
    }

    // A negative coordinate on either side rejects the pair as a whole: after the next two calls
    // the position is still (3, 4), not (3, 5) or (5, 4).
    item->setTempLocation(3, 4);
    item->setTempLocation(-1, 5);
    item->setTempLocation(5, -1);
    EXPECT_EQ(item->getTempX(), 3);
    EXPECT_EQ(item->getTempY(), 4);
    item->setLocation(7, 2);
    EXPECT_EQ(item->getLocation(), Location(7, 2));
    item->setWidth(2);
    item->setHeight(3);
    EXPECT_EQ(item->getWidth(), 2);
    EXPECT_EQ(item->getHeight(), 3);
    // A copy starts without the temporary position.
    auto copy = item->duplicate();
    EXPECT_EQ(copy->getTempX(), 0);
    EXPECT_EQ(copy->getLocation(), Location(7, 2));
}

TEST(ItemRecord, SubClassNamesAreExact) {
    for (const char* name : Item::SUB_CLASSES) {
        EXPECT_TRUE(Item::isSubClass(std::string(name))) << name;
    }
    // Near misses: a capital, a plural, a leading space, an empty string and two words that are
    // not sub-classes.
    for (const char* name : {"Coin", "coins", " coin", "", "item", "damage"}) {
        EXPECT_FALSE(Item::isSubClass(std::string(name))) << name;
    }
    EXPECT_FALSE(Item::isSubClass(std::nullopt));
}

TEST(StackFrames, TheFrameGrowsWithTheCountAndStaysInTheStrip) {
    struct Case {
        int count;
        int frames;
        int frame;
    };
    // The frame is the count minus one, held between 0 and the last frame: 7 of 10 gives 6, 12 of
    // 5 gives 4, and -3 gives 0. A strip without frames also gives 0, not -1.
    const Case cases[] = {
        {1, 10, 0}, {7, 10, 6},  {10, 10, 9}, {12, 10, 9}, {12, 5, 4},
        {0, 10, 0}, {-3, 10, 0}, {5, 1, 0},   {5, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Stackable::getFrame(c.count, c.frames), c.frame) << c.count << "/" << c.frames;
    }
    Coin coins;
    coins.setItemCount(23);
    // 23 coins reach frame 22 in the large strip but stop at frame 9 in the small one: each size
    // has its own limit.
    EXPECT_EQ(coins.getLargeFrame(), 22);
    EXPECT_EQ(coins.getSmallFrame(), 9);
    Arrow empty;
    EXPECT_EQ(empty.getLargeFrame(), 0);
    EXPECT_EQ(empty.getSmallFrame(), 0);
}

// Adds real picture files to the game fixture, so that loading, sharing and refusing run against
// the disk.
class ItemPictures : public GameTest {
protected:
    // Writes a small picture under the current tile size's folder.
    void writePicture(const std::string& path, int width) {
        // The folder is named after the tile size; a TILE_WIDTH of 32 would give 32x32. Item paths
        // are relative to it, which is why a test can hand the same path to this helper and to the
        // item.
        const std::string size = std::to_string(ImageDefines::TILE_WIDTH);
        const auto file = dir / "images" / (size + "x" + size) / path;
        std::filesystem::create_directories(file.parent_path());
        auto image = Image::create(width, 4);
        // A failed assertion ends this helper only; the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->savePng(file.string()));
    }
};

TEST_F(ItemPictures, AMissingPictureIsTriedAgainAndAPathChangeDropsTheHeldOne) {
    auto gem = named("Soul Gem");
    gem->setLargeImagePath("pictureTest/gem.png");
    EXPECT_FALSE(gem->getLargeImage());
    EXPECT_EQ(logLines("Can't read input file").size(), 1U);

    // The failed load above must not be remembered: the same item with the same path finds its
    // picture once the file exists.
    writePicture("pictureTest/gem.png", 8);
    auto first = gem->getLargeImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getWidth(), 8);
    EXPECT_EQ(gem->getLargeImage(), first);
    // Another item of the same path shares the one picture.
    auto other = named("Soul Gem");
    other->setLargeImagePath("pictureTest/gem.png");
    EXPECT_EQ(other->getLargeImage(), first);

    // The second file is 12 wide instead of 8, so the width tells whether the new path was read or
    // the old picture was still held.
    writePicture("pictureTest/gem2.png", 12);
    gem->setLargeImagePath("pictureTest/gem2.png");
    ASSERT_TRUE(gem->getLargeImage());
    EXPECT_EQ(gem->getLargeImage()->getWidth(), 12);
    // The thumbnail is held apart from the grid picture.
    EXPECT_FALSE(gem->getSmallImage());
    // Pictures are shared by path and not by slot: the thumbnail asking for gem.png gets the very
    // object first loaded for the grid.
    gem->setSmallImagePath("pictureTest/gem.png");
    EXPECT_EQ(gem->getSmallImage(), first);
}

TEST_F(ItemPictures, APathOutsideThePictureFolderGivesNoPicture) {
    writePicture("x.png", 8);
    auto gem = named("Soul Gem");
    gem->setLargeImagePath("pictureTest/../x.png");
    // The refusal comes from the path itself, so the log must name it as refused and not as an
    // unreadable file.
    EXPECT_FALSE(gem->getLargeImage());
    EXPECT_EQ(logLines("refused the picture path \"pictureTest/../x.png\"").size(), 1U);
    // Refusing the picture leaves the record as it was, path included.
    EXPECT_EQ(gem->getName(), "Soul Gem");
    EXPECT_EQ(gem->getLargeImagePath(), "pictureTest/../x.png");
}

} // namespace
} // namespace quarn
