/*
 * Checks how a grave gets its inscription, how it is read, kicked and looted, and who rises from
 * it. A new grave draws its title and occupant from the hero's record, while a grave read from XML
 * takes both from the element and draws nothing; most tests use the second way to fix the
 * occupant. Disturbing or breaking a grave makes it passable and defiled, and a grave that has
 * given up its occupant yields no other. Scripted draws pin the order in which the grave uses
 * chance, so that order is part of what is tested.
 */
#include "dungeons/Grave.h"

#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Monster.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "creatures/Undead.h"
#include "defines/RewardDefines.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Tool.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::Draw;
using test::ScriptedRandom;
using test::TestCreature;

// A grave that hands out stand-ins and keeps the classes it was asked to raise, so that its own
// draws can be scripted exactly.
class RecordingGrave : public Grave {
public:
    using Grave::Grave;
    // Class names in the order they were asked for; "(random)" stands for a request that names no
    // class.
    std::vector<std::string> undead;
    std::vector<std::string> monsters;
    bool itemsRunOut = false;

protected:
    std::shared_ptr<Creature> raiseUndead(const std::optional<std::string>& className) override {
        undead.push_back(className.value_or("(random)"));
        return TestCreature::make(className.value_or("Undead"));
    }
    std::shared_ptr<Creature> raiseMonster(const std::string& className) override {
        monsters.push_back(className);
        return TestCreature::make(className);
    }
    // The tool starts out blessed, so that a curse laid on it by the grave shows as a lost
    // blessing too. With itemsRunOut set it yields null, the case of no item to be had.
    std::shared_ptr<Item> makeItem() override {
        if (itemsRunOut) {
            return nullptr;
        }
        auto tool = std::make_shared<Tool>();
        tool->setBlessed(true);
        return tool;
    }
};

std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

std::shared_ptr<Tile> read(const std::string& text) {
    return Tile::createSubClass(XMLTree::create(text)->getRoot());
}

// A grave element of that occupant, intact, with the inscription.
std::string graveElement(int occupant, const std::string& title) {
    // The status packs the break difficulty from bit 6 and the occupant from bit 2. For occupant 1
    // that is 640 + 4 on top of the impassable flag. The title goes in as it is, so callers must
    // escape quotes and ampersands themselves.
    const int status = Tile::IMPASSABLE | (10 << 6) | (occupant << 2);
    return "<grave name=\"grave\" x=\"4\" y=\"4\" status=\"" + std::to_string(status) +
           "\" title=\"" + title + "\"/>";
}

// Built directly from the element, because Tile::createSubClass would make a plain Grave without
// the recording.
std::shared_ptr<RecordingGrave> recordingGrave(int occupant, const std::string& title) {
    return std::make_shared<RecordingGrave>(
        XMLTree::create(graveElement(occupant, title))->getRoot());
}

class GraveTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        hero->setHumanoid(true);
    }

    // Marks heroes as found by their index, counted from 0; index i is bit FIRST_HERO + i of the
    // hero's record.
    void findHeroes(const std::vector<int>& indices) {
        for (int index : indices) {
            hero->setHeroFound(1 << (Player::FIRST_HERO + index), true);
        }
    }

    std::shared_ptr<Player> hero;
};

// One new grave: the hero's record beforehand, the scripted draws, and the inscription, occupant
// and grave count that must follow.
struct TitleCase {
    const char* what;
    std::vector<int> found;
    int gravesBefore;
    bool heritage;
    std::vector<Draw> draws;
    std::string title;
    int occupant;
    int gravesAfter;
};

// The chance of a hero's grave is one percent for each grave made so far plus one: 0 before gives
// 1 %, 41 gives 42 %, 99 gives 100 %. A hero's grave sets the count back to 0, an ordinary one
// raises it by 1.
TEST_F(GraveTest, TheInscriptionOfANewGrave) {
    // The expected names come from the lists themselves: index 0 for a draw of 0.0 and index 89
    // for 0.999. A male list of another length would move the second.
    const std::string she = Human::FEMALE_NAMES[0];
    const std::string he = Human::MALE_NAMES[89];
    // An ordinary grave draws sex, then trade or home, then the name, then the words. With all
    // heroes found, the draw for an unfound hero falls away; with the heritage owned, both that
    // draw and the chance are still made but their result is not used. In the fourth row index 8
    // alone is unfound, so even a draw of 0.0 gives Dideve.
    const std::vector<TitleCase> cases = {
        {"first grave, the one percent",
         {},
         0,
         false,
         {{0.0, "unfound hero 0"}, {0.0099, "below 1 %"}},
         "Here lies Dodada from Black Field.",
         Grave::DODADA,
         0},
        {"a woman and her trade",
         {},
         0,
         false,
         {{0.5, "unfound hero"},
          {0.01, "not below 1 %"},
          {0.33, "female"},
          {0.49, "a trade"},
          {0.0, "her name"},
          {0.999, "the last trade"}},
         "Here lies " + she + " the Wizard.",
         Grave::FEMALE,
         1},
        {"a man and his home",
         {},
         41,
         false,
         {{0.5, "unfound hero"},
          {0.42, "not below 42 %"},
          {0.34, "male"},
          {0.5, "a home"},
          {0.999, "his name"},
          {0.0, "the first adjective"},
          {0.999, "the last place"}},
         "Here lies " + he + " from Broad Well.",
         0,
         42},
        {"the hundredth grave is a hero's for certain",
         {0, 1, 2, 3, 4, 5, 6, 7},
         99,
         false,
         {{0.0, "the last unfound hero"}, {0.999, "below 100 %"}},
         "Here lies Dideve the Tall One.",
         Grave::DIDEVE,
         0},
        {"all heroes found",
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         99,
         false,
         {{0.0, "below 100 %"},
          {0.9, "male"},
          {0.0, "a trade"},
          {0.999, "his name"},
          {0.0, "the first trade"}},
         "Here lies " + he + " the Archer.",
         0,
         100},
        {"the heroes' heritage owned",
         {},
         99,
         true,
         {{0.0, "unfound hero"},
          {0.0, "below 100 %"},
          {0.9, "male"},
          {0.0, "a trade"},
          {0.999, "his name"},
          {0.5, "a trade in the middle"}},
         "Here lies " + he + " the Paladin.",
         0,
         100},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new hero for each case keeps found heroes and counts from carrying over. The grave
        // count is read back from this object, so the test relies on Player::create making it the
        // current player.
        hero = Player::create();
        findHeroes(c.found);
        hero->setStatistic(Statistics::GRAVES_CREATED, c.gravesBefore);
        keyConfig->setHeritages(c.heritage ? RewardDefines::HEROES_OF_ZORAZARI : 0);
        // Has to be in place before the next line, since the default constructor does all the
        // drawing.
        ScriptedRandom script(c.draws);
        Grave grave;
        EXPECT_EQ(grave.getTitle(), c.title);
        EXPECT_EQ(grave.getSubType(), c.occupant);
        EXPECT_EQ(hero->getStatistic(Statistics::GRAVES_CREATED), c.gravesAfter);
        EXPECT_EQ(grave.getName(), "grave");
        EXPECT_TRUE(grave.isImpassable());
        EXPECT_EQ(grave.getBreakDifficulty(), 10);
        EXPECT_EQ(grave.getImageIndex(), 242);
    }
}

// The fixture still holds the hero after the singleton is reset, which lets the last line check
// that the hero's count was left alone.
TEST_F(GraveTest, WithoutAHeroTheGraveIsEmptyAndDrawsNothing) {
    Singletons::player.reset();
    ScriptedRandom none{};
    Grave grave;
    EXPECT_EQ(grave.getTitle(), "Empty Grave");
    EXPECT_EQ(grave.getSubType(), 0);
    EXPECT_FALSE(grave.isFemale());
    EXPECT_EQ(hero->getStatistic(Statistics::GRAVES_CREATED), 0);
}

TEST_F(GraveTest, TheWomenAmongTheOccupants) {
    // Runs through all values that four bits can hold, so codes that belong to no known occupant
    // are covered as well.
    for (int code = 0; code <= 15; ++code) {
        const auto grave = read(graveElement(code, "x"));
        const bool woman = code == Grave::FEMALE || code == Grave::REREVE || code == Grave::DIDEVE;
        EXPECT_EQ(dynamic_cast<Grave&>(*grave).isFemale(), woman) << code;
    }
}

// The inscription is given as the result of a failed use: the difficulty is impossible, so a
// success never has anything to say. Reading sets a flag for the hero, which is why a second
// reading leaves the number found at 1.
TEST_F(GraveTest, ReadingAHerosGraveMarksTheHeroFoundEveryTime) {
    auto grave = recordingGrave(Grave::DAVOD, "Here lies Davod the Grove Dweller.");
    EXPECT_EQ(grave->getUseDifficulty(hero), Dice::IMPOSSIBLE);
    // A grave ignores a difficulty set from outside; otherwise the inscription could no longer be
    // relied on to appear.
    grave->setUseDifficulty(2);
    EXPECT_EQ(grave->getUseDifficulty(hero), Dice::IMPOSSIBLE);
    EXPECT_EQ(grave->onUseFailure(), "Here lies Davod the Grove Dweller.");
    EXPECT_TRUE(hero->hasFoundDavod());
    EXPECT_EQ(hero->getNumberOfHeroesFound(), 1);
    EXPECT_EQ(grave->onUseFailure(), "Here lies Davod the Grove Dweller.");
    EXPECT_EQ(hero->getNumberOfHeroesFound(), 1);
    EXPECT_EQ(grave->onUseSuccess(), std::nullopt);

    // An ordinary grave marks nobody; a disturbed one still reads; a broken one does not.
    auto plain = recordingGrave(Grave::FEMALE, "Here lies somebody.");
    EXPECT_EQ(plain->onUseFailure(), "Here lies somebody.");
    EXPECT_EQ(hero->getNumberOfHeroesFound(), 1);
    // Disturbed and broken differ here: both look defiled, but just the broken grave loses its
    // inscription.
    grave->setTriggered(true);
    EXPECT_EQ(grave->onUseFailure(), "Here lies Davod the Grove Dweller.");
    grave->setBroken(true);
    EXPECT_EQ(grave->onUseFailure(),
              "You can't seem to figure out a way to use the defiled grave.");

    // A grave read from a save without an inscription has no line.
    const auto untitled = read(R"(<grave x="1" y="1" status="1073742464"/>)");
    EXPECT_EQ(dynamic_cast<Grave&>(*untitled).onUseFailure(), std::nullopt);
}

struct StateCase {
    const char* what;
    bool broken;
    bool triggered;
    bool passable;
    int image;
    std::string look;
};

// Either flag opens the way and changes picture and line. An intact grave gives no line on entry,
// nor does a defiled one to a blinded hero.
TEST_F(GraveTest, BrokenOrDisturbedGravesAreDefiledAndPassable) {
    const std::vector<StateCase> cases = {
        {"intact", false, false, false, 242, "You see a grave."},
        {"disturbed", false, true, true, 243, "You see a defiled grave."},
        {"broken", true, false, true, 243, "You see a defiled grave."},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Occupant 0 is an ordinary man, so no hero's grave rules come into play.
        auto grave = recordingGrave(0, "x");
        if (c.triggered) {
            grave->setTriggered(true);
        }
        if (c.broken) {
            grave->setBroken(true);
        }
        EXPECT_EQ(grave->isImpassable(), !c.passable);
        EXPECT_EQ(grave->getImageIndex(), c.image);
        EXPECT_EQ(grave->onLook(), c.look);
        EXPECT_EQ(grave->onEntry(),
                  c.passable ? std::optional<std::string>("You see a defiled grave here.")
                             : std::nullopt);
        hero->addStatusEffect(Effects::BLINDED);
        EXPECT_EQ(grave->onEntry(), std::nullopt);
        // The hero is shared by all the rows, so the blindness must go before the next one expects
        // a line.
        hero->removeStatusEffect(Effects::BLINDED);
    }
    // The flag last set decides.
    auto grave = recordingGrave(0, "x");
    // Each setter overwrites the impassable flag from its own argument without looking at the
    // other. Clearing triggered therefore makes the grave impassable again although it is still
    // broken, so the order of the two calls matters.
    grave->setBroken(true);
    grave->setTriggered(false);
    EXPECT_TRUE(grave->isImpassable());
}

// A plain failure changes nothing and makes no sound. A critical failure disturbs the grave
// itself, with its own cue, while a success gives its line and the sound of breaking.
TEST_F(GraveTest, KickingLinesAndTheDisturbance) {
    auto grave = recordingGrave(0, "x");
    EXPECT_EQ(grave->getBreakDamage(), nullptr);
    EXPECT_EQ(grave->onBreakCauseOfDeath(), std::nullopt);
    EXPECT_EQ(grave->onBreakFailure(), "You kick the grave but it doesn't seem to budge.");
    EXPECT_TRUE(output->take().empty());
    EXPECT_EQ(grave->onBreakCriticalFailure(),
              "You kick the grave but its occupant doesn't seem all that pleased.");
    EXPECT_TRUE(grave->isTriggered());
    EXPECT_FALSE(grave->isImpassable());
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/spawnUndead.wav"});
    EXPECT_EQ(grave->onBreakSuccess(), "You kick the grave and it is properly defiled.");
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/breakSolid.wav"});

    grave->setBreakDifficulty(12);
    EXPECT_EQ(grave->getBreakDifficulty(), 12);
    // The difficulty is capped: 40 is stored as 15.
    grave->setBreakDifficulty(40);
    EXPECT_EQ(grave->getBreakDifficulty(), 15);
}

// As long as a hero's grave is intact, spawnAlways is true. Raising the hero breaks the grave,
// which turns spawnAlways off and makes a second getSpawn return null.
TEST_F(GraveTest, AnIntactHerosGraveRaisesItsHeroAtEveryKickOnce) {
    auto grave = recordingGrave(Grave::ZUDURO, "Here lies Zuduro the Chuckler.");
    EXPECT_TRUE(grave->spawnAlways());
    // A hero rises by name, so no draw is involved.
    ScriptedRandom none{};
    const auto risen = grave->getSpawn();
    ASSERT_NE(risen, nullptr);
    EXPECT_EQ(grave->undead, std::vector<std::string>{"Zuduro"});
    // Raising a hero counts as finding him, just as reading his inscription does.
    EXPECT_TRUE(hero->hasFoundZuduro());
    EXPECT_TRUE(grave->isBroken());
    EXPECT_FALSE(grave->isImpassable());
    EXPECT_EQ(grave->getImageIndex(), 243);
    EXPECT_FALSE(grave->spawnAlways());
    EXPECT_EQ(grave->getSpawn(), nullptr);
    EXPECT_EQ(grave->undead.size(), 1U);

    // Ordinary graves never rise at every kick.
    EXPECT_FALSE(recordingGrave(0, "x")->spawnAlways());
    EXPECT_FALSE(recordingGrave(Grave::FEMALE, "x")->spawnAlways());
}

// One ordinary grave: the hero's shirt colour, armour and heirloom going in, and the draws and the
// requested classes coming out.
struct SpawnCase {
    const char* what;
    int occupant;
    int baseColour;
    bool armour;
    bool heirloom;
    std::vector<Draw> draws;
    std::vector<std::string> undead;
    std::vector<std::string> monsters;
    bool female;
};

// The wraith rises without a draw if the base colour is 0, no armour is worn and the heirloom is
// not yet owned. Failing any of these, a die decides: 1 calls a ghost by name, while 2 and 6 ask
// for a random undead.
TEST_F(GraveTest, AnOrdinaryOccupantRisesAsAWraithOnceAGhostOrAnyUndead) {
    const std::vector<SpawnCase> cases = {
        {"black shirt, no armour", 0, 0, false, false, {}, {}, {"Wraith"}, false},
        {"black shirt, the wraith already risen",
         0,
         0,
         false,
         true,
         {D6.shows(1)},
         {"Ghost"},
         {},
         false},
        {"black shirt under armour", 0, 0, true, false, {D6.shows(2)}, {"(random)"}, {}, false},
        {"red shirt", 1, 1, false, false, {D6.shows(6)}, {"(random)"}, {}, true},
        {"a woman's grave", Grave::FEMALE, 3, false, false, {D6.shows(6)}, {"(random)"}, {}, true},
        {"a man's grave", 0, 3, false, false, {D6.shows(6)}, {"(random)"}, {}, false},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.what);
        hero = Player::create();
        hero->setBaseColor(c.baseColour);
        if (c.armour) {
            auto armour = std::make_shared<Armour>();
            armour->setArmour(true);
            hero->getEquipment()->setItem(Equipment::ARMOUR, armour);
            // Were the armour refused, the row would quietly test the unarmoured hero, who gets
            // the wraith, so the setup is checked first.
            ASSERT_NE(hero->getEquipment()->getItem(Equipment::ARMOUR), nullptr);
        }
        // Written anew for each row, because the rise of a wraith grants this heirloom and would
        // change the rows after it.
        keyConfig->setHeirlooms(c.heirloom ? RewardDefines::DEFILE_THIS : 0);
        auto grave = recordingGrave(c.occupant, "x");
        std::shared_ptr<Creature> risen;
        {
            ScriptedRandom script(c.draws);
            risen = grave->getSpawn();
        }
        ASSERT_NE(risen, nullptr);
        EXPECT_EQ(grave->undead, c.undead);
        EXPECT_EQ(grave->monsters, c.monsters);
        EXPECT_TRUE(grave->isBroken());
        // Just the random undead takes its sex from the occupant; for the ghost and the wraith it
        // is not checked.
        if (c.undead == std::vector<std::string>{"(random)"}) {
            EXPECT_EQ(risen->isFemale(), c.occupant == Grave::FEMALE);
        }
        // Owned afterwards if it was owned before or if a wraith has just risen, since the wraith
        // is what earns it.
        EXPECT_EQ(keyConfig->getHeirloom(RewardDefines::DEFILE_THIS),
                  c.heirloom || !c.monsters.empty());
        EXPECT_EQ(hero->getNumberOfHeroesFound(), 0);
    }
}

TEST_F(GraveTest, TheRisenAreRealUndeadAndMonsters) {
    Grave hero0(XMLTree::create(graveElement(Grave::DODADA, "x"))->getRoot());
    EXPECT_NE(std::dynamic_pointer_cast<Undead>(hero0.getSpawn()), nullptr);
    Grave wraith(XMLTree::create(graveElement(0, "x"))->getRoot());
    EXPECT_NE(std::dynamic_pointer_cast<Monster>(wraith.getSpawn()), nullptr);
    Grave other(XMLTree::create(graveElement(Grave::FEMALE, "x"))->getRoot());
    const auto risen = other.getSpawn();
    EXPECT_NE(std::dynamic_pointer_cast<Undead>(risen), nullptr);
}

TEST_F(GraveTest, LootingTakesOneItemCursedAThirdOfTheTimeAndDisturbsTheGrave) {
    struct LootCase {
        double draw;
        bool cursed;
    };
    for (const LootCase& c : {LootCase{0.33, true}, LootCase{0.34, false}}) {
        SCOPED_TRACE(c.draw);
        auto grave = recordingGrave(0, "x");
        EXPECT_EQ(grave->getLootableItemCount(), 1);
        EXPECT_FALSE(grave->removeTileAfterLooting());
        std::shared_ptr<Item> item;
        {
            // The braces end this script before the empty one below takes over.
            ScriptedRandom script{c.draw};
            item = grave->getLootableItem();
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isCursed(), c.cursed);
        // The curse replaces the blessing that makeItem gave the tool; without a curse the
        // blessing is left as it was.
        EXPECT_EQ(item->isBlessed(), !c.cursed);
        EXPECT_TRUE(grave->isTriggered());
        EXPECT_FALSE(grave->isImpassable());
        EXPECT_EQ(grave->getLootableItemCount(), 0);
        ScriptedRandom none{};
        EXPECT_EQ(grave->getLootableItem(), nullptr);
    }

    // No item to be had: disturbed, empty, nothing drawn for a curse.
    auto grave = recordingGrave(0, "x");
    // Looting in vain has the same effect on the grave as looting with success, only the draw for
    // the curse is left out.
    grave->itemsRunOut = true;
    ScriptedRandom none{};
    EXPECT_EQ(grave->getLootableItem(), nullptr);
    EXPECT_TRUE(grave->isTriggered());
    EXPECT_EQ(grave->getLootableItemCount(), 0);
}

TEST_F(GraveTest, ARealGraveLootsARandomItem) {
    Grave grave(XMLTree::create(graveElement(0, "x"))->getRoot());
    // The item is random and so is its curse, so nothing more than its existence can be checked.
    const auto item = grave.getLootableItem();
    EXPECT_NE(item, nullptr);
    EXPECT_TRUE(grave.isTriggered());
}

// A grave from a save keeps its occupant and title and is not counted as a new one, so the count
// stays at 7. Escaped quotes and ampersands are decoded on reading and encoded again on writing.
TEST_F(GraveTest, TheInscriptionTravelsWithTheGraveAndLoadingDrawsNothing) {
    hero->setStatistic(Statistics::GRAVES_CREATED, 7);
    ScriptedRandom none{};
    const auto grave = read(graveElement(Grave::RIVOD, "Here lies &quot;Rivod&quot; &amp; co."));
    ASSERT_NE(dynamic_cast<Grave*>(grave.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Grave&>(*grave).getTitle(), "Here lies \"Rivod\" & co.");
    EXPECT_EQ(grave->getSubType(), Grave::RIVOD);
    EXPECT_EQ(hero->getStatistic(Statistics::GRAVES_CREATED), 7);
    const std::string first = written(*grave);
    // Compares the whole text, so the order of the attributes matters as well as their values.
    EXPECT_EQ(first, graveElement(Grave::RIVOD, "Here lies &quot;Rivod&quot; &amp; co.") + "\n");
    EXPECT_EQ(written(*read(first)), first);
    EXPECT_EQ(written(*grave->duplicate()), first);

    // Without an inscription nothing is written for it; damaged numbers survive a second pass.
    const auto untitled = read(R"(<grave x="1" y="z" status="q"/>)");
    ASSERT_NE(untitled, nullptr);
    const std::string once = written(*untitled);
    // A missing title must stay missing; an empty title attribute would already fail here.
    EXPECT_EQ(once.find("title"), std::string::npos);
    // The letters in y and status are not expected back. What counts is that whatever the first
    // writing made of them is read and written again unchanged.
    EXPECT_EQ(written(*read(once)), once);
}

} // namespace
} // namespace quarn
