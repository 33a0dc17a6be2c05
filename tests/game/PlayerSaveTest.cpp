/*
 * Writes heroes to XML and reads them back, checking what a living and a dead hero store, what
 * survives the round trip and what a damaged save falls back to. Writing goes through toXMLTree
 * and reading through Player::load, after which takeLoadedDungeon hands over the levels and the
 * fixture holds them while the test looks at the hero. The picture masks are static state shared
 * by all heroes and are replaced by a load, so the tests that compare them first put other masks
 * in force. Damage is usually made by changing attributes of a good save, so that the untouched
 * rest can be checked as well.
 */
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Entrance.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "knowledge/Potions.h"
#include "platform/Clock.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"
#include "util/BitDefines.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace {

const std::string USER_MAP = "20261219T085658M000.qhm";

class PlayerSaveTest : public test::GameTest {
protected:
    // A chain of two small levels, the second with a way up at (1, 1) and an orc.
    std::shared_ptr<Area> makeChain() {
        // The levels are linked in both directions, but only the first is returned and the second
        // is reached through getNextArea. The caller has to keep the returned pointer for as long
        // as it uses either level.
        auto first = std::make_shared<Area>(6, 5);
        first->setName(std::string("First"));
        auto second = std::make_shared<Area>(7, 6);
        second->setName(std::string("Second"));
        second->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 1, 1);
        second->addCreature(std::make_shared<test::TestCreature>(std::string("Orc")), 4, 4);
        first->setNextArea(second);
        second->setPrevArea(first);
        return first;
    }

    static std::string text(const Player& hero) { return hero.toXMLTree()->toString(); }

    static std::shared_ptr<XMLNode> element(const std::string& xml) {
        // The tree is a temporary that ends with this line; the shared root node lives on without
        // it.
        return XMLTree(xml).getRoot();
    }

    // Loads the element and keeps its dungeon for the test.
    std::shared_ptr<Player> load(const std::shared_ptr<XMLNode>& node) {
        auto hero = Player::load(node);
        dungeons.push_back(hero->takeLoadedDungeon());
        return hero;
    }

    // Holds the levels handed over by each load until the test is over, so that a hero's getArea
    // can still be followed after load has returned.
    std::vector<std::shared_ptr<Area>> dungeons;
};

TEST_F(PlayerSaveTest, ALivingHeroWritesItsLevelsAndADeadOneNone) {
    auto chain = makeChain();
    auto hero = std::make_shared<Player>(0);
    chain->getNextArea()->addCreature(hero, 2, 3);
    auto root = hero->toXMLTree()->getRoot();
    EXPECT_EQ(root->getName(), "player");
    // What the hero does not have is left out of the element instead of being written as an empty
    // value.
    for (const char* absent : {"title", "nextarea", "hotkey0", "hotkey5", "c.o.d."}) {
        EXPECT_FALSE(root->getAttribute(absent)) << absent;
    }
    // The index of the hero's level in the chain, counted from 0: the second level is 1.
    EXPECT_EQ(root->getAttribute("area"), std::optional<std::string>("1"));
    std::vector<std::string> children;
    for (const auto& child : root->children()) {
        children.push_back(child->getName());
    }
    // Three fixed children come first, then the seven town stocks, then one element per level. The
    // first level is therefore child 3 + 7 = 10 and the second child 11.
    const std::vector<std::string> expected = {"equipment", "itemarray", "effects",   "townitems",
                                               "townitems", "townitems", "townitems", "townitems",
                                               "townitems", "townitems", "area",      "area"};
    EXPECT_EQ(children, expected);
    // The levels come first to last and never hold the hero.
    EXPECT_EQ(root->getChild(10)->getAttribute("name"), std::optional<std::string>("First"));
    // The second level has content, but the hero standing on it is not part of that content. The
    // hero is the root of this very element and would otherwise be stored twice.
    EXPECT_EQ(root->getChild(11)->countChildren() > 0, true);
    EXPECT_FALSE(XMLTree(root->getChild(11)).findNode("player"));

    // The cause of death alone turns this into the save of a dead hero. The hero still stands on
    // the second level, yet the levels and the index are no longer written, while the seven town
    // stocks are.
    hero->setCauseOfDeath(std::string("Killed by an orc"));
    root = hero->toXMLTree()->getRoot();
    EXPECT_EQ(root->getAttribute("c.o.d."), std::optional<std::string>("Killed by an orc"));
    EXPECT_FALSE(root->getAttribute("area"));
    EXPECT_EQ(XMLTree(root).listNodesByName("townitems").size(), 7u);
    EXPECT_FALSE(root->findChild("area"));
    chain->getNextArea()->removeCreature(hero);
}

TEST_F(PlayerSaveTest, ARoundTripKeepsTheWholeGame) {
    std::filesystem::create_directories(dir / "maps");
    // The map file is there before the load, so the nextarea attribute read back names a file that
    // exists.
    ASSERT_TRUE(FileManager::writeFile("maps/" + USER_MAP, "x"));
    auto chain = makeChain();
    auto hero = std::make_shared<Player>(8 | 2 | 512);
    // The ampersand and the angle brackets have to be escaped in XML, so the title also checks
    // that writing and reading undo each other.
    hero->setTitle(std::string("the Brave & <Bold>"));
    hero->setNextArea(USER_MAP);
    // Slot 0 gets a spell and slot 3 a talent, so that both halves of a stored pair are put to
    // use.
    hero->setHotkey(0, 8, 0);
    hero->setHotkey(3, 0, 4096);
    hero->setRingKnown(5, true);
    hero->setTomeKnown(1 << 12, true);
    hero->setScrollKnown(2, true);
    hero->setStatistic(Statistics::TURNS_PLAYED, 1234);
    hero->setStatistic(Statistics::GOLD_SPENT, 77);
    hero->setChallenge(Player::FINAL_PHASE_2, true);
    hero->setEncounter(Player::PRINCE_SPAWNED, true);
    hero->setEncounterModifier(4);
    hero->createShirt(64);
    chain->getNextArea()->addCreature(hero, 3, 2);
    hero->setIdentifier("20261219T085658M000");
    const std::string saved = text(*hero);
    // The masks belong to the class and not to this hero, so they are copied now, to be compared
    // with what the load puts back.
    const auto masks = [] {
        std::vector<std::vector<int>> all;
        for (auto kind : {Player::Appearance::AMULETS, Player::Appearance::RINGS,
                          Player::Appearance::WANDS, Player::Appearance::SCROLLS,
                          Player::Appearance::POTIONS, Player::Appearance::SPELLS}) {
            all.push_back(Player::getKnowledgeMask(kind));
        }
        return all;
    };
    const auto savedMasks = masks();
    // The old levels are let go before the load, so what is checked below cannot lean on them. The
    // old hero itself is kept as a reference for later comparisons.
    chain->getNextArea()->removeCreature(hero);
    chain.reset();

    Player::createKnowledgeMasks(); // a later hero's looks, replaced again by the load
    auto loaded = load(XMLTree(saved).getRoot());
    // Loading also makes the hero the current one of the game.
    EXPECT_EQ(Singletons::player, loaded);
    EXPECT_EQ(masks(), savedMasks);
    EXPECT_EQ(loaded->getPlayerID(), std::optional<std::string>("20261219T085658M000"));
    EXPECT_EQ(loaded->getTitle(), std::optional<std::string>("the Brave & <Bold>"));
    EXPECT_EQ(loaded->getNextArea(), std::optional<std::string>(USER_MAP));
    EXPECT_EQ(loaded->getHotkeyedSpell(0), 8);
    EXPECT_EQ(loaded->getHotkeyedTalent(3), 4096);
    EXPECT_EQ(loaded->getKnownRings().getKnown(), 5);
    EXPECT_EQ(loaded->getKnownTomes().getKnown(), 1 << 12);
    EXPECT_EQ(loaded->getKnownScrolls().getKnown(), 2);
    // The test sets no enchant, so the old hero's own value serves as the reference here.
    EXPECT_EQ(loaded->getKnownEnchants().getKnown(), hero->getKnownEnchants().getKnown());
    EXPECT_EQ(loaded->getStatistic(Statistics::TURNS_PLAYED), 1234);
    EXPECT_EQ(loaded->getStatistic(Statistics::GOLD_SPENT), 77);
    // A new hero starts with some challenge bits of its own, and FINAL_PHASE_2 was added to them.
    // The old hero is therefore the reference, not the one bit set above.
    EXPECT_EQ(loaded->getChallenges(), hero->getChallenges());
    EXPECT_EQ(loaded->getEncounters(), Player::PRINCE_SPAWNED);
    EXPECT_EQ(loaded->getEncounterModifier(), 4);
    EXPECT_EQ(loaded->getShirt()->getEnchant(), 64);
    EXPECT_EQ(loaded->getShirt()->getStoredName(), std::optional<std::string>("Shirt"));
    for (int i = 0; i < Player::TOWN_ITEMS; ++i) {
        EXPECT_EQ(loaded->getTownItems()[std::size_t(i)]->getItemCount(),
                  hero->getTownItems()[std::size_t(i)]->getItemCount())
            << i;
    }
    auto level = loaded->getArea();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getName(), std::optional<std::string>("Second"));
    EXPECT_EQ(level->getAreaIndex(), 1);
    EXPECT_EQ(level->countAreas(), 2);
    // Going up one level and down again must lead back to the same object, which proves both
    // links.
    EXPECT_EQ(level->getPrevArea()->getNextArea(), level);
    EXPECT_EQ(loaded->getLocation(), Location(3, 2));
    EXPECT_EQ(level->getCreature(3, 2), loaded);
    // The level's own creatures know their level.
    auto orc = level->getCreature(4, 4);
    ASSERT_TRUE(orc);
    EXPECT_EQ(orc->getArea(), level);

    // Saving again gives the same text but for the fresh ids of the items read.
    const auto strip = [](std::string xml) {
        // The searched text is five characters long, so the value starts at at + 5 and runs to the
        // next quote: id="42" becomes id="#". The leading space keeps attributes whose names
        // merely end in id out of it. The hero's own id is blanked as well where it matches, which
        // is why getPlayerID is compared separately above.
        for (std::size_t at = xml.find(" id=\""); at != std::string::npos;
             at = xml.find(" id=\"", at + 1)) {
            const auto end = xml.find('"', at + 5);
            xml.replace(at + 5, end - at - 5, "#");
        }
        return xml;
    };
    EXPECT_EQ(strip(text(*loaded)), strip(saved));
}

TEST_F(PlayerSaveTest, AttributesReadAsWrittenOrDefaultWhenAbsent) {
    struct Case {
        const char* xml;
        int hotkeySpell2, hotkeyTalent2;
        int challenges;
    };
    // A hotkey needs exactly two numbers. "12" has one, "x,y" has none and "1,2,3" has one too
    // many; each of these leaves the slot at 0, 0 and logs a line, which makes the three lines
    // counted at the end.
    const Case cases[] = {
        {R"(<player hotkey2="1073741824,0" challenges="8"/>)", 1073741824, 0, 8},
        {R"(<player hotkey2="12"/>)", 0, 0, 0},
        {R"(<player hotkey2="x,y"/>)", 0, 0, 0},
        {R"(<player hotkey2="1,2,3"/>)", 0, 0, 0},
        // The reader does not ask for exactly one of the pair.
        {R"(<player hotkey2="8,4096"/>)", 8, 4096, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        auto hero = load(element(c.xml));
        EXPECT_EQ(hero->getHotkeyedSpell(2), c.hotkeySpell2);
        EXPECT_EQ(hero->getHotkeyedTalent(2), c.hotkeyTalent2);
        EXPECT_EQ(hero->getChallenges(), c.challenges);
        EXPECT_EQ(hero->getEncounters(), 0);
        EXPECT_FALSE(hero->getArea());
        EXPECT_EQ(hero->getShirt()->getEnchant(), 0);
        // The element has no stocks at all, yet each grid is there, empty and 14 wide, so callers
        // need not test for a null grid.
        for (const auto& grid : hero->getTownItems()) {
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->getWidth(), 14);
            EXPECT_EQ(grid->getItemCount(), 0);
        }
    }
    EXPECT_EQ(logLines("hotkey 2 is not two numbers").size(), 3u);
}

TEST_F(PlayerSaveTest, BadInputIsLoggedAndTheRestStillLoads) {
    auto chain = makeChain();
    auto hero = std::make_shared<Player>(0);
    chain->getNextArea()->addCreature(hero, 5, 5);
    hero->setRingKnown(3, true);
    auto root = hero->toXMLTree()->getRoot();
    chain->getNextArea()->removeCreature(hero);
    // Each attribute is damaged in its own way: path characters in the id, a level index past the
    // end, a mask that is no list of numbers, nine statistics where at most eight fit, and a map
    // name that leads out of its folder.
    root->setOrAddAttribute("id", std::string("../../x"));
    root->setOrAddAttribute("area", std::string("99"));
    root->setOrAddAttribute("potionmask", std::string("zz"));
    root->setOrAddAttribute("statistics", std::string("1,2,3,4,5,6,7,8,9"));
    root->setOrAddAttribute("nextarea", std::string("../../etc/passwd"));

    auto loaded = load(root);
    EXPECT_FALSE(loaded->getPlayerID());
    EXPECT_EQ(logLines("the hero's id is not of letters and digits").size(), 1u);
    EXPECT_FALSE(loaded->getNextArea());
    // The dungeon is kept: the hero stands at the way up of the first level.
    auto level = loaded->getArea();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getAreaIndex(), 0);
    EXPECT_EQ(level->countAreas(), 2);
    EXPECT_EQ(logLines("the hero's level 99 is not one of the 2 levels").size(), 1u);
    // A damaged mask becomes two zeros. It does not keep the mask that was in force before the
    // load.
    EXPECT_EQ(Player::getKnowledgeMask(Player::Appearance::POTIONS), (std::vector<int>{0, 0}));
    EXPECT_EQ(logLines("the potionmask is damaged").size(), 1u);
    // One number too many drops the whole list, so the turns are 0 and not one of the nine values.
    EXPECT_EQ(loaded->getStatistic(Statistics::TURNS_PLAYED), 0);
    EXPECT_EQ(logLines("the statistics are not up to eight numbers").size(), 1u);
    EXPECT_TRUE(loaded->isRingKnown(3));
    // No challenge was set in this test, so 55 is what a new hero starts with. It was read from
    // the save, since an absent attribute gives 0.
    EXPECT_EQ(loaded->getChallenges(), 55);
}

TEST_F(PlayerSaveTest, TheWayUpOfTheFirstLevelTakesAHeroWithADamagedIndex) {
    auto first = std::make_shared<Area>(6, 6);
    first->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 2, 4);
    auto hero = std::make_shared<Player>(0);
    first->addCreature(hero, 5, 5);
    auto root = hero->toXMLTree()->getRoot();
    first->removeCreature(hero);
    // Now the save has a level but no index. The hero was saved at (5, 5) and comes back at (2,
    // 4), so without a usable index the saved place is not used either.
    root->removeAttribute("area");
    auto loaded = load(root);
    ASSERT_TRUE(loaded->getArea());
    EXPECT_EQ(loaded->getLocation(), Location(2, 4));

    // A dead hero with levels in a damaged save stands nowhere, as a dead hero does.
    root->setOrAddAttribute("c.o.d.", std::string("Starved"));
    // The same element is read a second time: loading does not use up its nodes.
    auto dead = load(root);
    EXPECT_FALSE(dead->getArea());
    EXPECT_EQ(dead->getCauseOfDeath(), std::optional<std::string>("Starved"));
}

TEST_F(PlayerSaveTest, AHeroLoadedAtLevelFourteenEarnsBothLevelHeritagesWithItsNextGain) {
    auto hero = std::make_shared<Player>(0);
    // The level is set directly, so no experience is gained on the way and no heritage is earned
    // yet. The assertion on the antidote below makes sure of it.
    hero->setLevel(14);
    const std::string saved = text(*hero);
    ASSERT_FALSE(keyConfig->getHeritage(RewardDefines::POTION_OF_ANTIDOTE));
    auto loaded = load(XMLTree(saved).getRoot());
    EXPECT_EQ(loaded->getLevel(), 14);
    // One point is enough for both heritages: the gain grants what the level already reached is
    // worth, not just what this gain adds.
    loaded->gainExperience(1);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::POTION_OF_ANTIDOTE));
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::POTION_OF_HEALING));
}

TEST_F(PlayerSaveTest, LoadedItemsShowTheLoadedMasksPictures) {
    auto hero = std::make_shared<Player>(0);
    auto potion = std::dynamic_pointer_cast<Potion>(Item::createRandomItem(Item::POTION));
    ASSERT_TRUE(potion);
    potion->setIdentified(false);
    // With the grid emptied first the potion is its only item, so it can be read back at index 0.
    hero->getItemArray()->removeAllItems();
    ASSERT_TRUE(hero->getItemArray()->addItem(potion));
    auto root = hero->toXMLTree()->getRoot();
    // A mask that shows the potion's effect as picture 7, whatever the mask in force says.
    const int bit = BitDefines::getBit(potion->getEffect());
    // A negative bit would index in front of the mask in the swap below.
    ASSERT_GE(bit, 0);
    std::vector<int> mask(24);
    std::iota(mask.begin(), mask.end(), 0);
    // From the identity mask the swap gives mask[7] = bit and mask[bit] = 7, so the picture is 7
    // whichever way the mask is looked up. For bit 3 that means mask[7] = 3 and mask[3] = 7; for
    // bit 7 nothing moves and the picture is still 7.
    std::swap(mask[7], mask[std::size_t(bit)]);
    root->setOrAddAttribute("potionmask", Player::getKnowledgeMaskString(mask));
    // A mask of nothing but 23 is put in force, so that picture 7 can come only from the mask in
    // the save. This fails if the items take their pictures before that mask has been loaded.
    Player::setKnowledgeMask(Player::Appearance::POTIONS, std::vector<int>(24, 23));

    auto loaded = load(root);
    auto read = std::dynamic_pointer_cast<Potion>(loaded->getItemArray()->getItem(0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getLargeImagePath(), std::optional<std::string>("potions/potion7.png"));
}

} // namespace
} // namespace quarn
