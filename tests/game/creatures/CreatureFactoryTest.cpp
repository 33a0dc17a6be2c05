/*
 * Checks the ways a creature is made: drawn at random, from a kind word, from a row name and from
 * a saved element. The fixture publishes a fresh hero through Singletons::player, and the random
 * tests change that hero's level to move the factory from band to band. A PlannedRandom object
 * replaces chance with a fixed list of draws, so it has to exist before the factory is called and
 * until it returns.
 */
#include "support/game/GameTest.h"
#include "support/game/PlannedRandom.h"

#include "creatures/Beast.h"
#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "creatures/Human.h"
#include "creatures/Illusion.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::GameTest;
using test::PlannedRandom;

// The element's text without the ids of its items, which every reading renews.
std::string withoutItemIds(const std::string& text) {
    // Stripping starts at the first newline, so an id on the first line still counts in a
    // comparison. The text must contain a newline: without one firstLine is npos and the second
    // substr throws.
    const auto firstLine = text.find('\n');
    return text.substr(0, firstLine) +
           std::regex_replace(text.substr(firstLine), std::regex(" id=\"[^\"]*\""), "");
}

std::shared_ptr<Creature> randomCreatureWith(std::vector<double> planned) {
    PlannedRandom draws(std::move(planned));
    return Creature::createRandomCreature();
}

class CreatureFactory : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        Singletons::player = hero;
    }
    std::shared_ptr<Player> hero;
};

TEST_F(CreatureFactory, TheKindIsDrawnByTheWeightsOfTheHerosBand) {
    struct Band {
        int heroLevel;
        int total;
        std::map<std::string, int> expected;
    };
    // The counts of a row add up to its total, as in 17 + 7 + 3 + 3 + 7 = 37. Levels 5 and 9
    // expect the same table because they lie in one band.
    const Band bands[] = {
        {4, 27, {{"beast", 21}, {"human", 3}, {"orc", 3}}},
        {5, 37, {{"beast", 17}, {"human", 7}, {"daemon", 3}, {"undead", 3}, {"orc", 7}}},
        {9, 37, {{"beast", 17}, {"human", 7}, {"daemon", 3}, {"undead", 3}, {"orc", 7}}},
        {12,
         54,
         {{"beast", 13}, {"human", 13}, {"daemon", 7}, {"undead", 7}, {"orc", 13}, {"monster", 1}}},
    };
    for (const auto& band : bands) {
        SCOPED_TRACE("hero level " + std::to_string(band.heroLevel));
        hero->setLevel(band.heroLevel);
        std::map<std::string, int> drawn;
        for (int r = 0; r < band.total; ++r) {
            std::vector<double> planned;
            // Levels 4 and 5 spend one draw on the snail before the kind is drawn. One would not
            // do for level 1, which can spend three.
            if (band.heroLevel <= 5) {
                planned.push_back(0.99); // no snail
            }
            // One draw from the middle of each of total equal slices makes the counts equal the
            // weights. With 27 slices the draws run from 0.5 / 27, about 0.019, to 26.5 / 27,
            // about 0.981, clear of the slice edges where rounding could tip the kind.
            planned.push_back((r + 0.5) / band.total);
            auto creature = randomCreatureWith(planned);
            ASSERT_TRUE(creature);
            ++drawn[creature->getType()];
        }
        EXPECT_EQ(drawn, band.expected);
    }
}

TEST_F(CreatureFactory, LowHeroLevelsMeetTheSnailFirst) {
    struct Case {
        int heroLevel;
        std::vector<double> planned;
        bool snail;
    };
    // Level 1 tries the limits 0.6, 0.4 and 0.2 in turn, level 3 starts at 0.4 and level 4 at 0.2.
    // A draw must be below the limit: 0.6, 0.4, 0.19 misses twice and then hits.
    const Case cases[] = {
        {1, {0.59}, true},           {1, {0.6, 0.39}, true},
        {1, {0.6, 0.4, 0.19}, true}, {1, {0.6, 0.4, 0.2, 0.01}, false},
        {3, {0.39}, true},           {3, {0.4, 0.19}, true},
        {4, {0.19}, true},           {5, {0.2, 0.01}, false},
        {6, {0.01}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hero level " + std::to_string(c.heroLevel));
        hero->setLevel(c.heroLevel);
        PlannedRandom draws(c.planned);
        auto creature = Creature::createRandomCreature();
        ASSERT_TRUE(creature);
        EXPECT_EQ(creature->getUnmodifiedName() == std::optional<std::string>("Giant snail"),
                  c.snail);
        EXPECT_EQ(creature->getType(), "beast") << "a draw of 0.01 is a beast in every band";
        // A hit has to stop the drawing and a miss has to go on to the next value, so a draw too
        // many or too few fails here even when the creature is right.
        EXPECT_EQ(draws.used(), c.planned.size());
    }
}

TEST_F(CreatureFactory, KindWordsAndRowNamesMakeTheirKind) {
    for (const char* kind : {"beast", "human", "daemon", "undead", "orc", "monster", "boss"}) {
        auto creature = Creature::createSubClass(std::optional<std::string>(kind));
        ASSERT_TRUE(creature) << kind;
        EXPECT_EQ(creature->getType(), kind);
    }
    // A king can be read from an element, as the next test shows, but not made from the bare word.
    // Case matters, and no word at all gives null as well.
    for (const auto& word :
         {std::optional<std::string>("king"), std::optional<std::string>("illusion"),
          std::optional<std::string>("Beast"), std::optional<std::string>()}) {
        EXPECT_FALSE(Creature::createSubClass(word)) << word.value_or("(none)");
    }

    const std::pair<const char*, const char*> named[] = {
        {"Dog", "beast"},     {"Cultist", "human"},  {"Impaler", "daemon"}, {"Dodada", "undead"},
        {"Orc miner", "orc"}, {"Lasher", "monster"}, {"Dedodu", "boss"}};
    for (const auto& [name, kind] : named) {
        SCOPED_TRACE(name);
        auto creature = Creature::createNamedCreature(std::string(name));
        ASSERT_TRUE(creature);
        EXPECT_EQ(creature->getType(), kind);
        EXPECT_EQ(creature->getUnmodifiedName(), name);
        EXPECT_FALSE(creature->isDeadened());
    }
    EXPECT_EQ(Creature::createNamedCreature(std::string("Dedodu"))->getLevel(), 20);
    EXPECT_FALSE(Creature::createNamedCreature(std::string("Nobody")));
    EXPECT_FALSE(Creature::createNamedCreature(std::nullopt));
}

TEST_F(CreatureFactory, ASavedElementComesBackAsItsKind) {
    auto orc = Creature::createNamedCreature(std::string("Orc grunt"));
    auto back = Creature::createSubClass(orc->toXMLTree()->getRoot());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getType(), "orc");
    EXPECT_EQ(withoutItemIds(back->toXMLTree()->toString()),
              withoutItemIds(orc->toXMLTree()->toString()));

    // Compared by pointer below: reading a king element has to leave Singletons::king pointing at
    // the very object that is returned.
    auto kingElement = XMLNode::create("king");
    auto king = Creature::createSubClass(kingElement);
    ASSERT_TRUE(king);
    EXPECT_EQ(king, std::static_pointer_cast<Creature>(Singletons::king))
        << "the loaded king is the game's king";

    EXPECT_FALSE(Creature::createSubClass(XMLNode::create("dragon")));
    EXPECT_FALSE(Creature::createSubClass(std::shared_ptr<XMLNode>()));
}

} // namespace
} // namespace quarn
