#include "support/game/FakeGameAnimation.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Entrance.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "interfaces/ClientInterface.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

constexpr const char* TRANSCRIPT = "hero-chronicle-seed7.txt";
constexpr const char* ELEMENT = "hero-seed7.xml";
constexpr int HERITAGES = 1 | 2 | 8 | 512;
constexpr int HERO_TURNS = 200;

// Every record goes to the debug log, where the dice write their rolls, so the transcript keeps
// the order in which things happened.
void record(const std::string& line) {
    Debugger::println(line, Debugger::ERROR);
}

class ChronicleLog : public CombatLogAnimation {
public:
    ChronicleLog() : CombatLogAnimation(0, 0, 640) {}
    void println(const std::optional<std::string>& line) override {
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

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names the first line that differs; the whole text is kept beside the build for a diff.
void expectSameLines(const std::string& actual, const char* stored) {
    const std::string expected = readFile(std::filesystem::path(QUARN_TEST_DATA) / stored);
    if (actual == expected) {
        return;
    }
    const auto kept = std::filesystem::path(QUARN_BUILD_DIR) / (std::string(stored) + ".actual");
    std::ofstream(kept, std::ios::binary) << actual;
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string lineA;
    std::string lineE;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE) {
            break;
        }
        if (moreA != moreE || lineA != lineE) {
            ADD_FAILURE() << stored << ": line " << n << " differs (the whole text is in "
                          << kept.string() << ")\n  made:   " << (moreA ? lineA : "(end)")
                          << "\n  stored: " << (moreE ? lineE : "(end)");
            return;
        }
    }
}

// The element's text, one element per line, with every id shown as "#": ids come from the
// clock, and every item read from an element gets a fresh one.
std::string elementText(const Player& hero) {
    auto tree = hero.toXMLTree();
    for (const auto& node : tree->toVector()) {
        if (node->getAttribute("id")) {
            node->setAttribute("id", std::string("#"));
        }
    }
    std::string text = tree->toString();
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' && i > 0 && text[i - 1] == '>') {
            lines += '\n';
        }
        lines += text[i];
    }
    return lines + "\n";
}

class HeroChronicle : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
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
        hall->setNextArea(cellar);
        cellar->setPrevArea(hall);
        return hall;
    }

    void describe(const std::string& when, const Player& hero) {
        const auto level = hero.getArea();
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

    std::shared_ptr<ChronicleClient> chronicleClient;
    std::shared_ptr<test::FakeGameAnimation> view;
};

TEST_F(HeroChronicle, SeedSevenMakesSavesLoadsAndPlaysAHero) {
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
    const auto cellar = dungeon->getNextArea();
    const auto up = cellar->getEntranceUp();
    cellar->addCreature(made, up->x, up->y);
    describe("made", *made);

    const std::string saved = made->toXMLTree()->toString();
    cellar->removeCreature(made);
    made.reset();
    dungeon.reset();

    auto hero = Player::load(XMLTree(saved).getRoot());
    dungeon = hero->takeLoadedDungeon();
    ASSERT_TRUE(dungeon);
    describe("loaded", *hero);

    for (int turn = 1; turn <= HERO_TURNS; ++turn) {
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
    describe("end", *hero);
    Debugger::setDebugLevel(Debugger::DEBUG);

    std::string transcript;
    std::istringstream all(logText());
    for (std::string line; std::getline(all, line);) {
        for (const char* kept : {"made: ", "loaded: ", "turn ", "log: ", "code: ", "after turn ",
                                 "spatter: ", "end: ", "Dice.roll("}) {
            if (line.rfind(kept, 0) == 0) {
                transcript += line + "\n";
                break;
            }
        }
    }
    expectSameLines(transcript, TRANSCRIPT);

    const std::string final = elementText(*hero);
    expectSameLines(final, ELEMENT);

    // Loading the final element and saving it again gives the same element.
    const std::string finalSaved = hero->toXMLTree()->toString();
    dungeon->getLastArea()->removeCreature(hero);
    hero.reset();
    dungeon.reset();
    auto again = Player::load(XMLTree(finalSaved).getRoot());
    auto againDungeon = again->takeLoadedDungeon();
    EXPECT_EQ(elementText(*again), final);
}

} // namespace
} // namespace quarn
