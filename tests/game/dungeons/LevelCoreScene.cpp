/*
 * Builds one hand-drawn level from a character picture and compares a long text description of it
 * with a stored reference. The fixture turns each character into floor and overlay flags plus a
 * tile or creature, then has the level compute its wall, overlay and shadow layers. The single
 * test appends the level's text, those layers, the fog, a sight map and three paths to one string.
 * Random draws are scripted where the blood pools and the first two paths need them, so the text
 * comes out the same on each run.
 */
#include "support/game/GameTest.h"
#include "support/game/StoredText.h"
#include "support/game/TestTile.h"

#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Decal.h"
#include "dungeons/Entrance.h"
#include "dungeons/Extra.h"
#include "dungeons/Light.h"
#include "dungeons/Pillar.h"
#include "dungeons/Room.h"
#include "dungeons/Torch.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TestTile;

// Two rooms side by side. "#" rock, "." floor, "~" floor and "=" rock of the overlay region,
// "*" a wall torch (its light goes on the floor cell named by the torch's facing below),
// "<" a ladder up, ">" stairs down, "|" a pillar, "b" a blood pool, "0"-"7" the pieces of a
// magical symbol, "S" and "T" the storage and trainer markers, "M" the spawn marker, "+" a
// closed door, "'" an open door, "^" a visible trap, "," a hidden trap, "_" a trigger and
// "@" the hero.
const std::vector<std::string> kPicture = {
    "##########*###################################*###############",
    "#~~~~~~~.....................#################.......M.S.T...#",
    "#~~~~~~~..........,..........##############################..#",
    "#~~<~~~..........................+...^...._...'.....>........#",
    "#=~~~~~..........................#############.....012.......#",
    "##~~~~~..........|...............#############.....3.4.......#",
    "#..........@.....................#############.....567.......#",
    "#...bb.......................##################..............#",
    "#....b.......................##################..............#",
    "###############################################...............",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
    "##############################################################",
};

class LevelCoreScene : public test::GameTest {
protected:
    // The hero has to exist before the picture is read, because place puts this same object on the
    // level when it meets '@'.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        hero = Player::create();
        hero->setName("Hero");
        hero->setLightRadius(3);
        // Two rooms wide and one high, to match the two halves of the picture.
        level = std::make_shared<Area>(2, 1);
        // Each blood pool draws its look.
        test::ScriptedRandom looks{0.1, 0.3, 0.9};
        // The picture is read row by row, left to right, which fixes both the order in which tiles
        // are added and which pool gets which draw: 0.1 goes to (4, 7), 0.3 to (5, 7) and 0.9 to
        // (5, 8). Adding a pool means adding a draw in the matching position.
        for (int y = 0; y < int(kPicture.size()); ++y) {
            for (int x = 0; x < int(kPicture[std::size_t(y)].size()); ++x) {
                place(x, y, kPicture[std::size_t(y)][std::size_t(x)]);
            }
        }
        // These run once the whole picture is placed, so they work from the complete map and not
        // from a half-filled one.
        level->createWalls();
        level->createOverlay();
        level->createShadows();
    }

    void place(int x, int y, char c) {
        // Whatever is not listed here becomes floor, so doors, traps, markers, stairs and the hero
        // all stand on open cells, while a torch or a pillar takes up a rock cell.
        bool rock = c == '#' || c == '=' || c == '*' || c == '|';
        level->setFloor(x, y, !rock);
        // The overlay flag is independent of the floor flag: '~' sets both, and '=' sets the
        // overlay on rock.
        level->setOverlay(x, y, c == '~' || c == '=');
        if (c == '*') {
            addTorch(x, y);
        } else if (c == '<') {
            level->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), x, y);
        } else if (c == '>') {
            level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), x, y);
        } else if (c == '|') {
            level->addTile(std::make_shared<Pillar>(0), x, y);
        } else if (c == 'b') {
            level->addTile(std::make_shared<Blood>(), x, y);
        } else if (c >= '0' && c <= '7') {
            // The digit is the piece number, so '5' makes piece 5.
            level->addTile(std::make_shared<Decal>(c - '0'), x, y);
        } else if (c == 'S' || c == 'T' || c == 'M') {
            int kind = c == 'S' ? Extra::RANDOM_STORAGE
                                : (c == 'T' ? Extra::RANDOM_TRAINER : Extra::PLAYER_SPAWN);
            level->addTile(std::make_shared<Extra>(kind), x, y);
        } else if (c == '+' || c == '\'') {
            auto door = TestTile::make("door");
            // Both door characters give a door that can be closed; they differ only in its present
            // state.
            door->setClosable(true);
            door->setClosed(c == '+');
            level->addTile(door, x, y);
        } else if (c == '^' || c == ',') {
            auto trap = TestTile::make("trap");
            // Both trap characters make the same tile, and only ',' hides it.
            trap->setHidden(c == ',');
            level->addTile(trap, x, y);
        } else if (c == '_') {
            level->addTile(TestTile::make("trigger"), x, y);
        } else if (c == '@') {
            level->addCreature(hero, x, y);
        }
    }

    // A lit torch on the wall with its light on the floor cell to the south, right after it.
    void addTorch(int x, int y) {
        auto torch = std::make_shared<Torch>(Torch::SOUTH);
        torch->setLightRadius(Torch::LIT_RADIUS);
        level->addTile(torch, x, y);
        // The light's cell comes from the light itself, so it is read only after the torch has its
        // place on the level. For the torch at (10, 0), facing south, that is the floor cell (10,
        // 1).
        const auto& light = torch->getLight();
        level->addTile(light, light->getX(), light->getY());
    }

    // Asks value for each cell and lays the answers out as a table, so one routine can print the
    // different layers.
    std::string layer(const char* title, const std::function<int(int, int)>& value) const {
        std::ostringstream text;
        text << "== " << title << "\n";
        for (int y = 0; y < level->getTotalHeight(); ++y) {
            for (int x = 0; x < level->getTotalWidth(); ++x) {
                char cell[8];
                // Numbers are padded to three characters so that columns line up: 7 prints as two
                // spaces and a 7. A longer number widens its line, and snprintf keeps the text
                // within the buffer.
                std::snprintf(cell, sizeof cell, "%3d", value(x, y));
                text << cell;
            }
            text << "\n";
        }
        return text.str();
    }

    std::string sight() const {
        std::string text = "== sight from the hero, tolerance 1, either way\n";
        for (int y = 0; y < level->getTotalHeight(); ++y) {
            for (int x = 0; x < level->getTotalWidth(); ++x) {
                // A cell counts as seen if the line is clear in at least one direction, since
                // tracing from the cell back to the hero may give another answer than tracing from
                // the hero.
                bool seen = level->lineOfSight(hero->getX(), hero->getY(), x, y, 1) ||
                            level->lineOfSight(x, y, hero->getX(), hero->getY(), 1);
                text += seen ? 'o' : '.';
            }
            text += '\n';
        }
        return text;
    }

    // Cells are written in the order the path holds them, one to a line, so a path that runs the
    // other way gives a different text. An empty path leaves just the title.
    static std::string path(const char* title, const Area::Path& cells) {
        std::string text = std::string("== ") + title + "\n";
        for (const Location& cell : cells) {
            text += cell.toString() + "\n";
        }
        return text;
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Area> level;
};

// The titles and the order of the sections are part of the stored text, so changing either here
// calls for a new reference.
TEST_F(LevelCoreScene, LevelLayersSightAndPathsMatchTheReference) {
    std::string text = "== Area::toString\n" + level->toString();
    text += "== Room (0, 0)\n" + level->getRoom(0, 0)->toString();
    text += "== Room (1, 0)\n" + level->getRoom(1, 0)->toString();
    text += layer("walls", [&](int x, int y) { return level->getWallTile(x, y); });
    text += layer("overlay", [&](int x, int y) { return level->getOverlayTile(x, y); });
    text += layer("shadows", [&](int x, int y) { return level->getShadowTile(x, y); });
    text += layer("fog of war", [&](int x, int y) { return level->getFogOfWarTile(x, y); });
    text += sight();
    {
        // One draw per step back from the target; the first path takes the lower or the
        // later route wherever there is a choice, the second the upper or the earlier one.
        test::ScriptedRandom script(std::vector<test::Draw>(42, test::Draw(0.99)));
        // The 42 draws match the 42 columns between the hero at x = 11 and the target at x = 53.
        // The three rows of height add no steps, because they are covered by diagonal moves.
        text += path("hero to the stairs down, doors and traps open",
                     level->getShortestPath(hero->getX(), hero->getY(), 53, 3, true, true));
        // These eight draws queue up behind the first 42, so they reach the second path only if
        // the first used up its own. The ladder at (3, 3) is eight columns from the hero: 11 - 3 =
        // 8.
        script.add({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        text +=
            path("hero to the ladder up", level->getShortestPath(hero->getX(), hero->getY(), 3, 3));
    }
    // The script ended with the block above, so this path is asked for without planned draws. It
    // leaves out the two flags that the first request passed as true.
    text += path("hero to the stairs down, plain", level->getShortestPath(11, 6, 53, 3));

    // The comparison comes last and covers the whole string, so one changed cell in a section is
    // enough to fail the test.
    test::expectStoredText(text, "level-core.txt");
}

} // namespace
} // namespace quarn
