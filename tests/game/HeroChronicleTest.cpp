/*
 * Plays one fixed story of a hero, from creation to a king's court, and compares it with two
 * stored texts. Seeded dice and a clock of its own make the runs alike; the combat log, the client
 * and the test's own records write to the debug log, which is then filtered into the transcript.
 * The hero is saved and loaded before playing, and the final element is loaded and saved once
 * more. The order of calls is part of the result: an extra roll or clock reading can shift what
 * follows.
 */
#include "support/game/FakeGameAnimation.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Entrance.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "interfaces/ClientInterface.h"
#include "platform/Clock.h"
#include "util/Debugger.h"
#include "util/Identifier.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::expectSameLines;
using test::readStoredText;

// The stored texts belong to seed 7 and to the heritages and turn counts below; changing one of
// these calls for new texts.
constexpr const char* TRANSCRIPT = "hero-chronicle-seed7.txt";
constexpr const char* ELEMENT = "hero-seed7.xml";
constexpr int HERITAGES = 1 | 2 | 8 | 512;
constexpr int HERO_TURNS = 200;
constexpr int KING_TURNS = 10;

// Every record goes to the debug log, where the dice write their rolls, so the transcript keeps
// the order in which things happened.
void record(const std::string& line) {
    Debugger::println(line, Debugger::ERROR);
}

class ChronicleLog : public CombatLogAnimation {
public:
    ChronicleLog() : CombatLogAnimation(0, 0, 640) {}
    void println(const std::optional<std::string>& line) override {
        // A missing line is recorded as an empty one, so it still holds its place in the
        // transcript.
        record("log: " + line.value_or(""));
    }
};

class ChronicleClient : public test::RecordingClient {
public:
    void buttonPressed(int code) override {
        record("code: " + std::to_string(code));
        RecordingClient::buttonPressed(code);
    }
};

// The element's text, one element per line, without the items' ids: every item read from an
// element gets a fresh one (a shared natural weapon, which has none, too). The creatures keep
// theirs.
std::string elementText(const Player& hero) {
    auto tree = hero.toXMLTree();
    for (const auto& node : tree->toVector()) {
        if (node->getAttribute("id") && !Creature::isSubClass(node->getName()) &&
            node->getName() != "player") {
            node->removeAttribute("id");
        }
    }
    std::string text = tree->toString();
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The break goes in only where one tag directly follows another, so text between tags
        // stays on its tag's line. The test for i > 0 guards the look at the character before.
        if (text[i] == '<' && i > 0 && text[i - 1] == '>') {
            lines += '\n';
        }
        lines += text[i];
    }
    return lines + "\n";
}

// Ids are stamps of the clock's local time: a clock of the chronicle's own, read in UTC, makes
// the same ids on every run, and moving on a second at every reading spares the waits.
class ChronicleClock {
public:
    ChronicleClock() {
        const char* zone = std::getenv("TZ");
        if (zone) {
            // The value is copied before setenv runs, since setenv may invalidate the pointer
            // getenv returned.
            oldZone = zone;
        }
        setenv("TZ", "UTC", 1);
        tzset();
        // Identifiers an earlier test made at the real time would hold these back.
        Identifier::forgetHandedOut();
        // The counter is in milliseconds and owned by the lambda, so it outlives this constructor.
        // fetch_add returns the value before adding: the first reading is 1500000000000, the
        // second 1500000001000.
        auto now = std::make_shared<std::atomic<std::int64_t>>(1'500'000'000'000);
        Clock::setSource([now] { return now->fetch_add(1000); });
    }
    ~ChronicleClock() {
        Clock::reset();
        // An unset TZ is not the same as an empty one, so it is removed again rather than set;
        // tzset then makes the C library read the restored zone.
        if (oldZone) {
            setenv("TZ", oldZone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would reset the clock and the zone a second time, possibly in the middle of the
    // story.
    ChronicleClock(const ChronicleClock&) = delete;
    ChronicleClock& operator=(const ChronicleClock&) = delete;

private:
    std::optional<std::string> oldZone;
};

class HeroChronicle : public test::GameTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so that the recording client and combat log replace whatever
        // it registers and not the other way round. The clock is in place before the view is made.
        GameTest::SetUp();
        clock = std::make_unique<ChronicleClock>();
        chronicleClient = std::make_shared<ChronicleClient>();
        Singletons::client = chronicleClient;
        Singletons::combatLog = std::make_shared<ChronicleLog>();
        view = installDungeonView();
    }

    // Two levels of a chain: a hall with both ways, and a cellar with old blood below it.
    static std::shared_ptr<Area> makeDungeon() {
        auto hall = test::levelOf({"########", "#......#", "#......#", "#......#", "########"});
        hall->setName(std::string("Hall"));
        hall->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 1, 1);
        hall->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 6, 3);
        auto cellar = test::levelOf(
            {"##########", "#........#", "#........#", "#........#", "#........#", "##########"});
        cellar->setName(std::string("Cellar"));
        cellar->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 1, 1);
        for (int x = 3; x <= 7; ++x) {
            cellar->addTile(std::make_shared<Blood>(), x, 3);
        }
        // The link is set in both directions; the caller gets the hall and reaches the cellar
        // through getNextArea.
        hall->setNextArea(cellar);
        cellar->setPrevArea(hall);
        return hall;
    }

    void describe(const std::string& when, const Player& hero) {
        const auto level = hero.getArea();
        // A hero without a level is written as on level none with blood 0, instead of reading
        // through a null pointer.
        record(when + ": " + hero.getName().value_or("?") + " on level " +
               (level ? std::to_string(level->getAreaIndex()) + " of " +
                            std::to_string(level->countAreas())
                      : std::string("none")) +
               " at " + std::to_string(hero.getX()) + "," + std::to_string(hero.getY()) +
               ", turns " + std::to_string(hero.getStatistic(Statistics::TURNS_PLAYED)) +
               ", hunger " + std::to_string(hero.getHunger()) + ", thirst " +
               std::to_string(hero.getThirst()) + ", blood " +
               std::to_string(level ? level->getBloodCount() : 0) + ", score " +
               std::to_string(hero.getScore()) + ", chance " +
               std::to_string(hero.getEncounterChance()));
    }

    static void listCreatures(const std::string& when, const Area& level) {
        for (int i = 0; i < level.getCreatureCount(); ++i) {
            const auto creature = level.getCreature(i);
            if (creature && !creature->isHero()) {
                record(when + ": " + creature->getType() + " " + creature->getName().value_or("?") +
                       " at " + std::to_string(creature->getX()) + "," +
                       std::to_string(creature->getY()) + ", health " +
                       std::to_string(creature->getHealth()) + ", friends " +
                       std::to_string(creature->getFriendCount()));
            }
        }
    }

    void TearDown() override {
        clock.reset();
        GameTest::TearDown();
    }

    std::unique_ptr<ChronicleClock> clock;
    std::shared_ptr<ChronicleClient> chronicleClient;
    std::shared_ptr<test::FakeGameAnimation> view;
};

TEST_F(HeroChronicle, SeedSevenMakesSavesLoadsAndPlaysAHero) {
    // Seed and log level are set before the Player is made, so that rolls made during its
    // construction are repeatable and logged too.
    Random::setSeed(7);
    Debugger::setDebugLevel(Debugger::FLOOD);

    auto made = std::make_shared<Player>(HERITAGES);
    made->setName(std::string("Ada"));
    made->setFemale(true);
    made->setTitle(std::string("the Brave"));
    made->createShirt(0);
    made->setHotkey(0, 0, 4096);
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        if (auto item = made->getEquippedItem(slot)) {
            record("made: slot " + std::to_string(slot) + " " +
                   item->getStoredName().value_or("?"));
        }
    }
    const auto& pack = *made->getItemArray();
    for (int i = 0; i < pack.getItemCount(); ++i) {
        record("made: pack " + pack.getItem(i)->getStoredName().value_or("?"));
    }
    auto dungeon = makeDungeon();
    auto madeCellar = dungeon->getNextArea();
    const auto up = madeCellar->getEntranceUp();
    madeCellar->addCreature(made, up->x, up->y);
    describe("made", *made);

    // Saved while the hero stands in the cellar, so that the element carries the levels which
    // takeLoadedDungeon hands back below.
    const std::string saved = made->toXMLTree()->toString();
    // The first hero and its levels are let go before loading, so that the story goes on from the
    // text alone.
    madeCellar->removeCreature(made);
    madeCellar.reset();
    made.reset();
    dungeon.reset();

    auto hero = Player::load(XMLTree(saved).getRoot());
    // The test holds the loaded levels through this pointer while the hero plays in them.
    dungeon = hero->takeLoadedDungeon();
    ASSERT_TRUE(dungeon);
    describe("loaded", *hero);

    for (int turn = 1; turn <= HERO_TURNS; ++turn) {
        // Written before the turn is played, so the turn's rolls follow their heading.
        if (turn % 10 == 0) {
            record("turn " + std::to_string(turn) + ": old blood may turn");
        }
        hero->startTurn();
        hero->finishTurn(hero->getArea());
        if (turn % 50 == 0) {
            describe("after turn " + std::to_string(turn), *hero);
        }
    }
    for (const auto& at : view->bloodSpatters) {
        record("spatter: " + std::to_string(at.x) + "," + std::to_string(at.y));
    }

    // The random encounter at the way up, with the heirloom that lets every kind come.
    keyConfig->setHeirloom(RewardDefines::CANIS_WOOFUS, true);
    auto cellar = hero->getArea();
    record("encounter: chance " + std::to_string(hero->getEncounterChance()));
    cellar->handleRandomEncounter();
    listCreatures("encounter", *cellar);
    record("encounter: bits " + std::to_string(hero->getEncounters()) + ", in progress " +
           std::to_string(hero->encounterInProgress()));

    // The king calls the oath-bound heroes, one a turn, and then no one.
    auto king = King::create();
    cellar->addCreature(king, 8, 4);
    for (int turn = 1; turn <= KING_TURNS; ++turn) {
        record("king turn " + std::to_string(turn));
        king->startTurn();
        king->finishTurn(cellar);
    }
    listCreatures("court", *cellar);
    record("court: bits " + std::to_string(hero->getEncounters()));
    describe("end", *hero);
    Debugger::setDebugLevel(Debugger::DEBUG);

    std::string transcript;
    std::istringstream all(logText());
    for (std::string line; std::getline(all, line);) {
        for (const char* kept :
             {"made: ", "loaded: ", "turn ", "log: ", "code: ", "after turn ",
              "spatter: ", "encounter: ", "king turn ", "court: ", "end: ", "Dice.roll("}) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes rfind a prefix test. Lines with other beginnings are dropped, so unrelated log
            // messages do not change the transcript.
            if (line.rfind(kept, 0) == 0) {
                transcript += line + "\n";
                break;
            }
        }
    }
    expectSameLines(transcript, readStoredText(TRANSCRIPT), TRANSCRIPT);

    const std::string final = elementText(*hero);
    expectSameLines(final, readStoredText(ELEMENT), ELEMENT);

    // Loading the final element and saving it again gives the same element.
    const std::string finalSaved = hero->toXMLTree()->toString();
    // The hero leaves the level while the level still exists; then the pointers to the played game
    // are dropped, the registry's king included, before the element is loaded again.
    cellar->removeCreature(hero);
    cellar.reset();
    king.reset();
    Singletons::king.reset();
    hero.reset();
    dungeon.reset();
    auto again = Player::load(XMLTree(finalSaved).getRoot());
    // Held until the comparison is done, so the levels live while the element is written.
    auto againDungeon = again->takeLoadedDungeon();
    EXPECT_EQ(elementText(*again), final);
}

} // namespace
} // namespace quarn
