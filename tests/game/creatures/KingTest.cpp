/*
 * Checks the king: the data file he is built from, his names, whom he sides with, his gear, the
 * heroes he calls and his saved form. King::createKingList() reads the list from the data
 * directory and writes it anew when the file is gone or altered, so the first test damages the
 * file and compares both the returned list and the file on disk. The later tests build kings
 * directly or with King::create() and watch them through the level, the combat log and the hero's
 * encounter marks. Loading a king also changes shared state, since it becomes Singletons::king.
 */
#include "creatures/King.h"
#include "creatures/Beast.h"
#include "creatures/Human.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/RewardDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace {

using test::GameTest;

class Kings : public GameTest {
protected:
    // Binary mode keeps the bytes as they are on disk, without line-end translation. A file that
    // cannot be opened gives an empty string, which the callers notice by a failed search or a
    // tree without a root.
    static std::string readText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Keeps the order of the attributes, so comparing the result with a list of pairs checks
    // names, values and order at once. A node without attributes gives an empty list.
    static std::vector<std::pair<std::string, std::string>> attributesOf(const XMLNode& node) {
        std::vector<std::pair<std::string, std::string>> pairs;
        if (auto attributes = node.getAttributes()) {
            for (const auto& attribute : *attributes) {
                pairs.emplace_back(attribute.getName(), attribute.getValue().value_or("(none)"));
            }
        }
        return pairs;
    }

    // The ghosts standing on the level and the oath lines written, in order.
    std::vector<std::string> ghostsOn(const Area& level) const {
        std::vector<std::string> names;
        for (int i = 0; i < level.getCreatureCount(); ++i) {
            const auto c = level.getCreature(i);
            // Ghosts are told apart by type alone, so any other undead placed on the level would
            // be counted too.
            if (dynamic_cast<Undead*>(c.get())) {
                names.push_back(c->getUnmodifiedName().value_or("null"));
            }
        }
        return names;
    }
};

TEST_F(Kings, AMissingOrTamperedListIsWrittenBackWithTheOneRoyalRowAndThenVerifies) {
    // The complete row in file order. A changed, added, dropped or moved attribute makes the
    // comparison below fail.
    const std::vector<std::pair<std::string, std::string>> row = {
        {"name", "King"},
        {"type", "Caster,Ranged,Medium,Fast,Hostile,Humanoid,Cloaked,Purple"},
        {"lightrd", "2"},
        {"level1", "7,7,7,7,0,0,0,0,0,0"},
        {"level2", "7,7,8,7,0,0,0,0,0,0"},
        {"level5", "7,8,8,7,0,0,0,0,0,0"},
        {"level8", "7,8,9,7,0,0,0,0,0,0"},
        {"level11", "7,9,9,7,0,0,0,0,0,0"},
        {"level14", "7,9,10,7,0,0,0,0,0,0"},
        {"level17", "7,10,10,7,1,1,1,1,1,1"},
        {"level20", "7,10,11,7,1,1,1,1,1,1"},
        {"talent0", "Focused Cast"},
        {"talent1", "Literacy: Common"},
        {"talent2", "Silent Cast"},
        {"talent3", "Strong Will"},
        {"talent4", "Sixth Sense"},
        {"talent5", "Keen Eye"},
        {"spell0", "Electric Orb"},
        {"spell1", "Flaming Orb"},
        {"spell2", "Frozen Orb"},
        {"spell3", "Venomous Orb"},
        {"spell4", "Virulent Orb"},
        {"effect0", "Divine Grace,6000,5"},
        {"effect1", "Divine Might,6000,5"},
        {"effect2", "Mage Armour,6000,5"},
        {"tileset", "creatures/humans.png"},
        {"pri_mh*", "Mace"},
        {"helmet*", "Royal Helm"},
        {"armour*", "Royal Armour"},
    };
    const auto path = dir / "data/kings.xml";
    // Each step damages the file that the previous round has just repaired, so the rounds build on
    // one another. The lambdas hold references to path, which outlives them.
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"deleted", [&] { std::filesystem::remove(path); }},
        {"tampered",
         [&] {
             auto text = readText(path);
             const auto at = text.find("Mace");
             // ASSERT_NE leaves just this lambda when it fails, not the whole test; the failure is
             // still recorded.
             ASSERT_NE(at, std::string::npos);
             // "Club" is as long as "Mace" and the file remains well-formed XML, so the checksum
             // is what has to give the change away.
             text.replace(at, 4, "Club");
             // The temporary stream closes at the end of the statement, so the text is on disk
             // before the list is read again.
             std::ofstream(path, std::ios::binary) << text;
         }},
        {"not XML", [&] { std::ofstream(path, std::ios::binary) << "<list name=\"King"; }},
    };
    // Makes sure that the file exists before the first round deletes it.
    King::createKingList();
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        damage();
        const auto list = King::createKingList();
        ASSERT_TRUE(list && list->getRoot());
        EXPECT_EQ(list->getRoot()->getAttribute("name"), std::optional<std::string>("King list"));
        EXPECT_EQ(list->getRoot()->getAttribute("probabilities"),
                  std::optional<std::string>("0,0,0"));
        ASSERT_EQ(list->getRoot()->countChildren(), 1);
        EXPECT_EQ(attributesOf(*list->getRoot()->children().front()), row);

        // Parsed from disk and not taken from the returned list: a list that was right in memory
        // but badly written would fail here.
        XMLTree written(readText(path));
        ASSERT_TRUE(written.getRoot());
        EXPECT_TRUE(Singletons::verifyChecksum(written));
        const auto again = Singletons::readData("data/kings.xml");
        ASSERT_TRUE(again) << "the written file reads back through the data store";
        EXPECT_EQ(again->toString(), list->toString());
    }
}

// The stored name stays the bare "Mercen"; the title is put in front when a name is asked for. It
// also takes the place of the article, so the flag passed to getTheName and getPrefixedName makes
// no difference.
TEST_F(Kings, TheTitleLeadsEveryFormOfTheName) {
    King king;
    EXPECT_EQ(king.getUnmodifiedName(), std::optional<std::string>("Mercen"));
    struct Case {
        const char* what;
        bool female;
        bool dead;
        const char* name;
        const char* prefixed;
        const char* suffixed;
    };
    const Case cases[] = {
        {"king", false, false, "King Mercen", "King Mercen", "King Mercen's"},
        {"queen", true, false, "Queen Mercen", "Queen Mercen", "Queen Mercen's"},
        {"slain king", false, true, "King Mercen", "dead King Mercen", "King Mercen's"},
        {"slain queen", true, true, "Queen Mercen", "dead Queen Mercen", "Queen Mercen's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that neither the sex nor the death set in one reaches the
        // next.
        auto ruler = std::make_shared<King>(king);
        ruler->setFemale(c.female);
        if (c.dead) {
            // No health left is what makes the ruler dead. Only the prefixed form shows it, with
            // "dead" before the title.
            ruler->setHealth(0);
        }
        // The calls go through the base type, as in code that knows no kings, so the title must
        // come from overridden methods.
        const std::shared_ptr<Creature> asCreature = ruler;
        EXPECT_EQ(asCreature->getName(), std::optional<std::string>(c.name));
        EXPECT_EQ(asCreature->getTheName(true), std::optional<std::string>(c.name));
        EXPECT_EQ(asCreature->getTheName(false), std::optional<std::string>(c.name));
        EXPECT_EQ(asCreature->getPrefixedName(true), std::optional<std::string>(c.prefixed));
        EXPECT_EQ(asCreature->getPrefixedName(false), std::optional<std::string>(c.prefixed));
        EXPECT_EQ(asCreature->getSuffixedName(false), std::optional<std::string>(c.suffixed));
    }
}

// Friend and foe are asked separately because there is a middle ground: a plain guard is neither,
// and so is a null creature, which both questions must accept.
TEST_F(Kings, TheCourtIsFriendAndEveryoneButHumansAndTheHeroIsFoe) {
    auto hero = Player::create();
    auto king = King::create();
    struct Case {
        const char* what;
        std::shared_ptr<Creature> other;
        bool friendly;
        bool hostile;
    };
    const Case cases[] = {
        {"knight", Creature::createNamedCreature(std::string("Knight")), true, false},
        {"prince", Creature::createNamedCreature(std::string("Morvek")), true, false},
        {"guard", Creature::createNamedCreature(std::string("Guard")), false, false},
        {"beast", Creature::createNamedCreature(std::string("Spider")), false, true},
        {"undead", std::make_shared<Undead>(std::string("Dodada")), false, true},
        {"dog", std::make_shared<Beast>(std::string("Dog")), false, true},
        {"none", nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(king->isFriendlyTowards(c.other), c.friendly);
        EXPECT_EQ(king->isHostileTowards(c.other), c.hostile);
    }
    // The hero is left to the common rule: the king's row is hostile.
    EXPECT_FALSE(king->isFriendlyTowards(hero));
    EXPECT_TRUE(king->isHostileTowards(hero));
    // With the king's own hostility off, the hero is no longer a foe, which shows that the answer
    // for the hero hangs on this flag.
    king->setHostile(false);
    EXPECT_FALSE(king->isHostileTowards(hero));
    EXPECT_TRUE(king->isSentry());
}

TEST_F(Kings, TheRoyalGearIsBlessedAndEnchantedButTheAmuletRefusesTheBlessing) {
    King king;
    const auto mace = std::dynamic_pointer_cast<Weapon>(king.getEquippedItem(Equipment::PRI_MH));
    ASSERT_TRUE(mace);
    EXPECT_EQ(mace->getName(), std::optional<std::string>("Mace"));
    EXPECT_TRUE(mace->isConduit());
    EXPECT_TRUE(mace->isBlessed());
    EXPECT_FALSE(mace->isCursed());
    EXPECT_EQ(mace->getEnchant(), 402653199);
    // The expected state of one worn item. The amulet is the one entry that is not blessed, though
    // it is not cursed either.
    struct Worn {
        int slot;
        const char* name;
        int enchant;
        bool blessed;
    };
    const Worn worn[] = {
        {Equipment::HELMET, "Royal Helm", 562036736, true},
        {Equipment::ARMOUR, "Royal Armour", 557842432, true},
        {Equipment::AMULET, "Amulet of Yendor", 65535, false},
        {Equipment::RING_1, "Ring of Elements", 3670016, true},
        {Equipment::RING_2, "Ring of Immunity", 17170432, true},
    };
    for (const auto& w : worn) {
        SCOPED_TRACE(w.name);
        const auto item = king.getEquippedItem(w.slot);
        ASSERT_TRUE(item);
        // Searched for and not compared, since an identified name may hold more than the plain
        // item name.
        EXPECT_NE(item->getIdentifiedName().value_or("").find(w.name), std::string::npos)
            << item->getIdentifiedName().value_or("null");
        // The enchantment is read through the Enchantable interface, so a worn item that does not
        // offer it fails here.
        const auto* enchanted = dynamic_cast<const Enchantable*>(item.get());
        ASSERT_TRUE(enchanted);
        EXPECT_EQ(enchanted->getEnchant(), w.enchant);
        EXPECT_EQ(item->isBlessed(), w.blessed);
        EXPECT_FALSE(item->isCursed());
    }
    // 65535 is 2^16 - 1, so the amulet's enchantment has its sixteen lowest bits all set.
    EXPECT_EQ(std::popcount(unsigned(65535)), 16);
    EXPECT_EQ(king.getEquippedItem(Equipment::AMULET)->getDesc(),
              std::optional<std::string>(
                  "Adorable piece of jewelry that seems to contain some magical powers as well."));
    // A set is enough: the test asks whether certain things are packed, not how many there are or
    // what else is in the pack.
    std::set<std::string> packed;
    const auto& pack = king.getItemArray();
    for (int i = 0; i < pack->getItemCount(); ++i) {
        packed.insert(pack->getItem(i)->getName().value_or("null"));
    }
    EXPECT_TRUE(packed.count("Crown"));
    EXPECT_TRUE(packed.count("Water Flask"));
    EXPECT_TRUE(packed.count("Food Ration"));
    EXPECT_EQ(king.getLevel(), 20);
    // With all the gear on, the king still starts at his full health and energy.
    EXPECT_EQ(king.getHealth(), king.getMaxHealth());
    EXPECT_EQ(king.getEnergy(), king.getMaxEnergy());
}

TEST_F(Kings, NineOathBoundHeroesComeOnePerTurnAndThenNoOne) {
    auto level = test::levelOf({".........", ".........", ".........", ".........", ".........",
                                ".........", ".........", "........."});
    auto hero = Player::create();
    auto king = King::create();
    level->addCreature(hero, 0, 0);
    level->addCreature(king, 4, 4);
    const auto guard = Creature::createNamedCreature(std::string("Guard"));
    level->addCreature(guard, 8, 7);
    // Friend and enemy are set before the first turn, because the risen heroes are later checked
    // for having taken over both.
    king->addFriend(guard, false);
    king->addEnemy(hero);
    combatLog->takePlainLines();

    std::vector<std::string> calls;
    std::vector<int> callsPerTurn;
    // Three turns more than there are heroes, so that the calls can be seen to stop.
    for (int turn = 0; turn < 12; ++turn) {
        const std::size_t before = calls.size();
        // getLines() leaves the log as it is, so the count before the turn marks where the new
        // lines begin. Other lines may be written in the turn, hence the search for the words of
        // the call.
        const auto seen = combatLog->getLines().size();
        king->finishTurn(level);
        const auto lines = combatLog->getLines();
        for (std::size_t i = seen; i < lines.size(); ++i) {
            if (lines[i].find("come forth") != std::string::npos) {
                calls.push_back(lines[i]);
            }
        }
        callsPerTurn.push_back(int(calls.size() - before));
    }
    EXPECT_EQ(callsPerTurn, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}))
        << "one a turn, nine in all";
    // Comparing sets leaves the order of the heroes open. As nine calls are counted above, a title
    // called twice in place of another would leave a gap here.
    std::set<std::string> expected;
    for (const char* title : RewardDefines::HEROES) {
        expected.insert(std::string("$1King Mercen yells: ") + title +
                        ", come forth and fullfill your oath!");
    }
    EXPECT_EQ(std::set<std::string>(calls.begin(), calls.end()), expected);
    // Bits 22 to 30 are nine marks, one for each hero, and the player's hero has them all once the
    // calls are over.
    for (int shift = 22; shift <= 30; ++shift) {
        EXPECT_TRUE(hero->getEncounter(1 << shift)) << shift;
    }
    const auto ghosts = ghostsOn(*level);
    // The walk below skips the hero, the king and the guard, so this count makes sure that it has
    // nine ghosts to check.
    EXPECT_EQ(ghosts.size(), 9u);
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        const auto ghost = level->getCreature(i);
        if (!dynamic_cast<Undead*>(ghost.get())) {
            continue;
        }
        SCOPED_TRACE(ghost->getUnmodifiedName().value_or("null"));
        EXPECT_TRUE(ghost->isAt(4, 4, 3)) << "rises near the king";
        EXPECT_TRUE(king->isFriend(ghost));
        EXPECT_TRUE(ghost->isFriend(guard)) << "the king's friends become its friends";
        EXPECT_TRUE(ghost->isEnemy(hero)) << "and the king's enemies its enemies";
    }
}

TEST_F(Kings, WithoutAFreeCellNearTheKingNoHeroComesAndNoneIsMarked) {
    // The single open cell is the king's own, so there is nowhere for a ghost to rise. The turn
    // must then pass without a call in the log.
    auto level = test::levelOf({"###", "#.#", "###"});
    auto hero = Player::create();
    auto king = King::create();
    level->addCreature(king, 1, 1);
    combatLog->takePlainLines();
    king->finishTurn(level);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    // 2143289344 is 2^31 - 2^22, the bits 22 to 30 together: the same nine marks that the full
    // summoning sets one by one.
    EXPECT_FALSE(hero->getEncounter(2143289344));
    EXPECT_EQ(level->getCreatureCount(), 1);
}

TEST_F(Kings, ALoadedKingBecomesTheCurrentOneAndKeepsItsTitle) {
    King original;
    original.setFemale(true);
    // Kept in a variable because the node handed to createSubClass belongs to this tree.
    const auto element = original.toXMLTree();
    auto loaded = Creature::createSubClass(element->getRoot());
    ASSERT_TRUE(loaded);
    // Compares pointers: the loaded king is the very object now held as the current king, not an
    // equal copy. The base-class factory has to pick King from the element alone.
    EXPECT_EQ(loaded, std::static_pointer_cast<Creature>(Singletons::king));
    // The title is not saved as part of the name but follows from the sex, so "Queen" shows that
    // this was written and read back.
    EXPECT_EQ(loaded->getName(), std::optional<std::string>("Queen Mercen"));
    EXPECT_EQ(loaded->getEquippedItem(Equipment::AMULET)->getName(),
              original.getEquippedItem(Equipment::AMULET)->getName());
}

} // namespace
} // namespace quarn
