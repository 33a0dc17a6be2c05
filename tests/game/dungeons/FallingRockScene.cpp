/*
 * Drops boulders and closes gates in one drawn room, with and without creatures underneath, and
 * writes down what follows as plain text. The fixture builds the room from a picture, and each
 * call of record runs one event on a fixed list of random draws, then appends the log lines, cues,
 * view calls and the state of the named cells to one growing string. The events share a level and
 * a hero, so what one leaves behind is still there for the next. The string is compared once, at
 * the end, with a stored text.
 */
#include "support/game/GameTest.h"
#include "support/game/StoredText.h"
#include "support/game/TestCreature.h"

#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "dungeons/Area.h"
#include "dungeons/Boulder.h"
#include "dungeons/Entrance.h"
#include "dungeons/Gate.h"
#include "dungeons/Lever.h"
#include "dungeons/Spawner.h"
#include "dungeons/Trainer.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "equipment/Tool.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::Draw;
using test::ScriptedRandom;
using test::TestCreature;

// Row 2 holds the features a boulder falls on with nobody there, row 6 the same features with a
// creature on each, row 10 four open gates. "E" stairs down, "P" a dark pit, "S" an empty
// barrel, "B" a bear trap, "O" a spiked pit, "L" a lever, "W" a crush tripwire, "T" a camp
// fire, "G" an open gate; every other cell of the drawn part is floor, the rest of the room rock.
const std::vector<std::string> kPicture = {
    "###############################", //
    "#.............................#", //
    "#..E..P..S..B..O..L..W..T.....#", //
    "#.............................#", //
    "#.............................#", //
    "#.............................#", //
    "#..E..P..S..B..O..L..W..T.....#", //
    "#.............................#", //
    "#.............................#", //
    "#.............................#", //
    "#.....G..G..G..G..............#", //
    "#.............................#", //
    "#.............................#", //
    "#.............................#", //
    "###############################", //
};

// The draws of a reflex check that passes and of one that fails, and of the other choices.
const std::vector<Draw> NIMBLE = {{D6.shows(6)}, {D6.shows(6)}};
const std::vector<Draw> SLOW = {{D6.shows(2)}, {D6.shows(2)}};
// A draw of 0.0 takes the first candidate. For a creature on (6, 6) that is the cell up and to the
// left, (5, 5), which is why the scenes with a successful dodge also describe that neighbour.
const Draw FIRST_FREE_CELL{0.0, "the first free neighbouring cell"};
const Draw CUE{0.0, "the cue of lost health"};
const Draw POOL{0.0, "the blood pool's look"};

// Joins two draw plans in the order they are consumed: the reflex dice come first, the later
// choices after them. The left side is taken by value, so the shared constants NIMBLE and SLOW
// stay as they are.
std::vector<Draw> operator+(std::vector<Draw> a, const std::vector<Draw>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

class FallingRockScene : public test::GameTest {
protected:
    // Builds the room before the hero enters it and shows the level last. The final take throws
    // away the cues made during the setup, so that they don't appear under the first event's
    // title.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        hero = Player::create();
        hero->setName("Hero");
        hero->setHumanoid(true);
        bringToLife(*hero);
        level = std::make_shared<Area>(1, 1);
        for (int y = 0; y < int(kPicture.size()); ++y) {
            // The row of the picture is y and the character within it is x, so the "E" at index 3
            // of row 2 becomes the stairs on (3, 2).
            for (int x = 0; x < int(kPicture[std::size_t(y)].size()); ++x) {
                place(x, y, kPicture[std::size_t(y)][std::size_t(x)]);
            }
        }
        level->addCreature(hero, 15, 13);
        view->setArea(level);
        output->take();
    }

    static void bringToLife(Creature& c) {
        c.setAbilities(7, 7, 7, 7);
        // Health is filled after the abilities are set, so it matches the maximum that holds with
        // those abilities.
        c.setHealth(c.getMaxHealth());
    }

    void place(int x, int y, char c) {
        // Feature cells get floor as well, since anything but '#' counts as open; plain floor and
        // rock then leave through the default case without a tile.
        level->setFloor(x, y, c != '#');
        std::shared_ptr<Tile> tile;
        switch (c) {
        case 'E':
            tile = std::make_shared<Entrance>(Entrance::STAIRS_DOWN);
            break;
        case 'P':
            tile = std::make_shared<Spawner>();
            break;
        case 'S':
            tile = Tile::createSubClass(
                XMLTree::create("<storage name=\"barrel\" status=\"1073741824\"/>")->getRoot());
            break;
        case 'B':
        case 'O':
            tile = std::make_shared<Trap>(c == 'B' ? Trap::BEAR_TRAP : Trap::SPIKED_PIT);
            // Set explicitly, so the trap starts out seen whatever its constructor chose; the
            // tripwire below is treated the same way.
            tile->setVisible(true);
            break;
        case 'L':
            tile = std::make_shared<Lever>();
            break;
        case 'W':
            tile = std::make_shared<Trigger>(Trigger::CRUSH_TRIGGER);
            tile->setVisible(true);
            break;
        case 'T':
            tile = std::make_shared<Trainer>(Trainer::CAMP_FIRE);
            break;
        case 'G':
            tile = std::make_shared<Gate>(false);
            break;
        default:
            return;
        }
        level->addTile(tile, x, y);
    }

    // The creature starts alive and is handed back, so a scene can make it huge, rooted, ethereal
    // or dead before the event runs.
    std::shared_ptr<TestCreature> add(const std::string& name, int x, int y) {
        auto c = TestCreature::make(name);
        bringToLife(*c);
        level->addCreature(c, x, y);
        return c;
    }

    // The hero walks to the cell (no step rules: the scene only watches).
    void heroTo(int x, int y) { hero->setLocation(x, y); }

    // Runs one event with its planned draws and writes down everything it caused: the lines
    // as the player reads them, the cues, the view's calls, then the tiles, creatures and
    // items of the cells named.
    void record(const std::string& title, const std::vector<Draw>& draws,
                const std::function<void()>& event, const std::vector<Location>& cells) {
        // What setting the cell up showed (a corpse bleeds as it is made) is not the event's.
        view->tileBursts.clear();
        view->bloodSpatters.clear();
        view->particleSpatters.clear();
        view->combatTexts.clear();
        {
            // The scripted source lives just for this block, so the reporting below lies outside
            // the planned draws.
            ScriptedRandom script(draws);
            event();
        }
        // The order of these sections is part of the stored text: log, cues, bursts, blood,
        // bleeding, floating words, then cells. Swapping two of them changes the result even when
        // the game behaves the same.
        text += "== " + title + "\n";
        for (const auto& line : combatLog->takePlainLines()) {
            text += "log: " + line + "\n";
        }
        for (const auto& cue : output->take()) {
            text += "cue: " + cue + "\n";
        }
        for (const auto& burst : view->tileBursts) {
            text += "view: burst " + std::to_string(burst.imageIndex) + " on " +
                    cell(burst.x, burst.y) + "\n";
        }
        for (const auto& spatter : view->bloodSpatters) {
            text += "view: blood spatter on " + cell(spatter.x, spatter.y) + "\n";
        }
        for (const auto& spurt : view->particleSpatters) {
            text += "view: bleeding on " + cell(spurt.x, spurt.y) + "\n";
        }
        for (const auto& floated : view->combatTexts) {
            text += "view: \"" + floated.text + "\" over " + cell(floated.x, floated.y) + " for " +
                    std::to_string(floated.duration) + " ms\n";
        }
        for (const Location& at : cells) {
            describe(at.x, at.y);
        }
    }

    // Goes through the level's whole lists instead of asking for one tile or creature, so several
    // on the same cell are all written, in list order. A kind with nothing there shows as "-", a
    // nameless creature as "?", and a dead one still counts.
    void describe(int x, int y) {
        std::string tiles;
        for (int i = 0; i < level->getTileCount(); ++i) {
            const auto tile = level->getTile(i);
            if (tile->getX() == x && tile->getY() == y) {
                tiles += " " + tile->getType() + ":" + std::to_string(tile->getImageIndex()) +
                         (tile->isImpassable() ? "(blocks)" : "");
            }
        }
        std::string creatures;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            if (c->isAt(x, y)) {
                creatures +=
                    " " + c->getUnmodifiedName().value_or("?") + (c->isDead() ? "(dead)" : "");
            }
        }
        text += "cell " + cell(x, y) + ": tiles" + (tiles.empty() ? " -" : tiles) + "; creatures" +
                (creatures.empty() ? " -" : creatures) + "; items " +
                std::to_string(level->getItemCountAt(x, y)) + "\n";
    }

    void drop(int x, int y) { Boulder::dropBoulder(level, x, y); }

    void close(int x, int y) {
        auto* gate = dynamic_cast<Gate*>(level->getTile(x, y).get());
        // A failed ASSERT leaves this helper alone, not the calling test: the gate stays
        // untouched, and the recording goes on with the failure noted.
        ASSERT_NE(gate, nullptr) << cell(x, y);
        gate->setClosed(true);
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Area> level;
    // Grows with each record and is never cleared, so a new or moved event changes the stored text
    // too.
    std::string text;
};

// The empty features of row 2 come first, then the occupied ones of row 6, then the gates of row
// 10. Each draw plan states what the event should ask of chance, so a plan without dice means that
// no reflex check is expected.
TEST_F(FallingRockScene, BouldersOnEveryCrushableKindThenGatesMatchTheReference) {
    struct Empty {
        const char* title;
        int x;
    };
    // Nobody on the cells: no draws at all. Each falls while the hero watches from three cells
    // south; a tool and a corpse lie on the pit's cell.
    level->addItem(std::make_shared<Tool>(), 6, 2);
    add("Corpse", 6, 2)->setHealth(0);
    const Empty empties[] = {
        {"boulder on the stairs down", 3}, {"boulder on the dark pit", 6},
        {"boulder on the barrel", 9},      {"boulder on the bear trap", 12},
        {"boulder on the spiked pit", 15}, {"boulder on the lever", 18},
        {"boulder on the tripwire", 21},   {"boulder on the camp fire", 24},
    };
    for (const Empty& e : empties) {
        heroTo(e.x, 5);
        record(e.title, {}, [&] { drop(e.x, 2); }, {Location(e.x, 2)});
    }
    // The hero still stands on (24, 5) from the loop's last pass, three columns west and three
    // rows south of this cell.
    record("boulder on the bare floor behind the camp fire", {}, [&] { drop(27, 2); },
           {Location(27, 2)});

    // A creature on each feature of row 6.
    heroTo(3, 9);
    // The plan is empty although somebody is there: a huge creature is expected to get no reflex
    // check, and neither a cue nor a pool is drawn for.
    add("Guard", 3, 6)->setHuge(true);
    record("boulder on the stairs down, a huge guard there", {}, [&] { drop(3, 6); },
           {Location(3, 6)});

    heroTo(6, 9);
    add("Guard", 6, 6);
    // A successful dodge ends the plan after the cell draw, with no cue of lost health and no
    // blood.
    record("boulder on the dark pit, a nimble guard there", NIMBLE + std::vector{FIRST_FREE_CELL},
           [&] { drop(6, 6); }, {Location(6, 6), Location(5, 5)});

    heroTo(9, 9);
    add("Guard", 9, 6);
    // The neighbouring cell is drawn even though the check fails; the cue and the blood pool
    // follow because the guard is hurt.
    record("boulder on the barrel, a slow guard there",
           SLOW + std::vector{FIRST_FREE_CELL, CUE, POOL}, [&] { drop(9, 6); }, {Location(9, 6)});

    heroTo(12, 9);
    add("Guard", 12, 6);
    // The dice are those of a passed check, yet the plan goes on to lost health and blood: being
    // held by the trap outweighs the good roll.
    record("boulder on the bear trap, a nimble guard held there",
           NIMBLE + std::vector{FIRST_FREE_CELL, CUE, POOL}, [&] { drop(12, 6); },
           {Location(12, 6)});

    heroTo(15, 9);
    auto ghost = add("Ghost", 15, 6);
    ghost->setEthereal(true);
    ghost->setUndead(true);
    record("boulder on the spiked pit, a ghost there", {}, [&] { drop(15, 6); }, {Location(15, 6)});

    heroTo(18, 9);
    add("Skeleton", 18, 6)->setUndead(true);
    // The plan stops at the cue: the skeleton loses health, but as an undead creature it leaves no
    // pool to draw for.
    record("boulder on the lever, a slow skeleton there", SLOW + std::vector{FIRST_FREE_CELL, CUE},
           [&] { drop(18, 6); }, {Location(18, 6)});

    // Setting the location directly puts the hero on the tripwire without the rules of a step, so
    // the boulder is the event being recorded.
    heroTo(21, 6);
    record("boulder on the tripwire, the hero there", NIMBLE + std::vector{FIRST_FREE_CELL},
           [&] { drop(21, 6); }, {Location(21, 6), Location(20, 5)});

    add("Rooted guard", 24, 6)->setImmobile(true);
    // Rooted creatures fare like the trapped guard: the check passes and a cell is drawn, but the
    // plan still holds the cue and the pool.
    record("boulder on the camp fire, a nimble rooted guard there",
           NIMBLE + std::vector{FIRST_FREE_CELL, CUE, POOL}, [&] { drop(24, 6); },
           {Location(24, 6)});

    // The gates of row 10, each closing on someone.
    heroTo(6, 10);
    record("gate closing on the hero", NIMBLE + std::vector{FIRST_FREE_CELL}, [&] { close(6, 10); },
           {Location(6, 10), Location(5, 9)});

    add("Guard", 9, 10);
    // The same plan as for the slow guard under a boulder on the barrel, so a closing gate draws
    // in the same order as falling rock.
    record("gate closing on a slow guard", SLOW + std::vector{FIRST_FREE_CELL, CUE, POOL},
           [&] { close(9, 10); }, {Location(9, 10)});

    auto shade = add("Ghost", 12, 10);
    shade->setEthereal(true);
    shade->setUndead(true);
    level->addItem(std::make_shared<Tool>(), 12, 10);
    // The ghost shares the gate's cell with a tool and a corpse, so the cell's line also records
    // what the closing gate does to things that cannot dodge.
    add("Corpse", 12, 10)->setHealth(0);
    record("gate closing on a ghost", {}, [&] { close(12, 10); }, {Location(12, 10)});

    heroTo(13, 13);
    add("Rooted guard", 15, 10)->setImmobile(true);
    record("gate closing on a nimble rooted guard",
           NIMBLE + std::vector{FIRST_FREE_CELL, CUE, POOL}, [&] { close(15, 10); },
           {Location(15, 10)});

    // The hero faced a reflex check twice, on the tripwire and in the first gate, so his place and
    // his count of saves are read after both.
    text += "== the hero afterwards\n";
    text += "at " + cell(hero->getX(), hero->getY()) + (hero->isDead() ? ", dead" : ", alive") +
            ", reflex saves " + std::to_string(hero->getStatistic(Statistics::REFLEX_SAVES)) + "\n";

    test::expectStoredText(text, "falling-rock.txt");
}

} // namespace
} // namespace quarn
