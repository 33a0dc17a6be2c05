/*
 * Pins down how a level stores and finds its contents: room bits, wall and overlay layers, and the
 * lists of tiles, items and creatures. The helpers make bare objects, the fixture supplies a level
 * of one room, and tests that need another size or a chain of levels build their own. Much of what
 * is checked depends on list order, since position in a list decides which object is on top of a
 * cell and which one a removal takes first. Other tests follow side effects between the lists,
 * such as taking an item that turns a corpse into a blood pool, and what a copied level shares
 * with its source.
 */
#include "support/game/GameTest.h"
#include "support/game/TestTile.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "dungeons/Decal.h"
#include "dungeons/Entrance.h"
#include "dungeons/Light.h"
#include "dungeons/Room.h"
#include "dungeons/Torch.h"
#include "equipment/Arrow.h"
#include "equipment/Tool.h"
#include "xml/XMLNode.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TestTile;

// A health of 0 makes a corpse, which the level's lookups treat apart from the living. The name
// also serves as the identifier.
std::shared_ptr<Creature> creatureNamed(const std::string& name, int health = 10) {
    auto c = std::make_shared<Creature>();
    c->setName(name);
    c->setIdentifier(name);
    c->setHealth(health);
    return c;
}

// The picture decides whether piles on one cell may be merged; std::nullopt makes a pile that is
// not merged with others.
std::shared_ptr<Arrow> arrows(int count, const std::optional<std::string>& picture) {
    auto pile = std::make_shared<Arrow>();
    pile->setItemCount(count);
    pile->setLargeImagePath(picture);
    return pile;
}

std::shared_ptr<Tool> toolNamed(const std::string& name) {
    auto tool = std::make_shared<Tool>();
    tool->setName(name);
    return tool;
}

class AreaTest : public test::GameTest {
protected:
    // One room, so valid cells run from 0 to 30 on both axes. GoogleTest builds the fixture anew
    // for each test, so nothing added here carries over. It is held by a shared pointer because a
    // creature's getArea() is compared with it.
    std::shared_ptr<Area> level = std::make_shared<Area>(1, 1);
};

// The size asked for (w, h) and the size expected (width, height), both counted in rooms.
struct SizeCase {
    int w, h;
    int width, height;
};

TEST_F(AreaTest, SizeIsTakenUpToFourRoomsElseEachSideIsClamped) {
    // A size with positive sides and at most four rooms is taken as it is; otherwise each side is
    // brought into 1 to 2. So 4 x 1 stays, 5 x 1 becomes 2 x 1, and 0 x 3 becomes 1 x 2. The two
    // huge sizes catch a product taken in 32 bits: 65536 * 65536 wraps to 0 and INT_MAX * INT_MAX
    // to 1, and both would pass as small.
    const std::vector<SizeCase> cases = {
        {1, 1, 1, 1},         {3, 1, 3, 1},  {4, 1, 4, 1}, {1, 4, 1, 4},
        {2, 2, 2, 2},         {3, 2, 2, 2},  {5, 1, 2, 1}, {0, 0, 1, 1},
        {0, 3, 1, 2},         {-4, 1, 1, 1}, {2, 3, 2, 2}, {INT_MAX, INT_MAX, 2, 2},
        {65536, 65536, 2, 2},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Area a(c.w, c.h);
        EXPECT_EQ(a.getWidth(), c.width);
        EXPECT_EQ(a.getHeight(), c.height);
        EXPECT_EQ(a.getTotalWidth(), c.width * 31);
        EXPECT_EQ(a.getTotalHeight(), c.height * 31);
        EXPECT_NE(a.getRoom(c.width - 1, c.height - 1), nullptr);
        EXPECT_EQ(a.getRoom(c.width, 0), nullptr);
        // The last cell of the level must have a layer entry, which is 0 until walls are created.
        EXPECT_EQ(a.getWallTile(a.getTotalWidth() - 1, a.getTotalHeight() - 1), 0);
    }
}

TEST_F(AreaTest, CellsRouteToTheirRoomAndTheirOwnLayerEntry) {
    Area a(2, 2);
    // A room is 31 cells wide and high: 40 = 31 + 9 and 35 = 31 + 4, so the cell is (9, 4) in room
    // (1, 1). The same local cell in the other three rooms must stay rock.
    a.setFloor(40, 35, true);
    EXPECT_TRUE(a.getRoom(1, 1)->isFloor(9, 4));
    for (auto [rx, ry] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
        EXPECT_FALSE(a.getRoom(rx, ry)->isFloor(9, 4));
    }
    // Each cell has a layer entry of its own: (40, 35) is floor, its neighbours and the
    // cells that a swapped formula would reach are rock shapes.
    a.createWalls();
    EXPECT_EQ(a.getWallTile(40, 35), Area::FLOOR_TILE);
    EXPECT_EQ(a.getWallTile(35, 40), Area::VOID_TILE);
    EXPECT_EQ(a.getWallTile(41, 35), 5) << "floor to the west only";
    EXPECT_EQ(a.getWallTile(40, 36), 2) << "floor to the north only";
    // The far corner: 61 = 31 + 30, the last column and row of the last room.
    a.setOverlay(61, 61, true);
    EXPECT_TRUE(a.getRoom(1, 1)->isOverlay(30, 30));
    EXPECT_TRUE(a.isOverlay(61, 61));
}

TEST_F(AreaTest, CellsOutsideTheLevelReadAsRockAndIgnoreEverySetter) {
    Area a(2, 1);
    // Two rooms by one give columns 0 to 61 and rows 0 to 30, so (62, 0) and (0, 31) lie just past
    // the edge. Integer division rounds toward zero, so -1 / 31 is 0 and a room index alone would
    // not show that (-1, 5) is outside.
    const std::vector<std::pair<int, int>> outside = {{-1, 5},      {62, 0},      {0, 31},
                                                      {INT_MIN, 0}, {0, INT_MAX}, {-31, -31}};
    for (auto [x, y] : outside) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        a.setFloor(x, y, true);
        a.setOverlay(x, y, true);
        a.setKnown(x, y, true);
        a.setKnown(x, y, 2);
        a.clearAllElements(x, y);
        a.createWalls(x, y);
        a.createOverlay(x, y);
        a.createShadows(x, y);
        EXPECT_FALSE(a.isFloor(x, y));
        EXPECT_TRUE(a.isWall(x, y));
        EXPECT_FALSE(a.isKnown(x, y));
        EXPECT_FALSE(a.isOverlay(x, y));
        EXPECT_EQ(a.getWallTile(x, y), Area::VOID_TILE);
        EXPECT_EQ(a.getOverlayTile(x, y), Area::VOID_TILE);
        EXPECT_EQ(a.getShadowTile(x, y), Area::SHADOW_TILE);
        EXPECT_EQ(a.getFogOfWarTile(x, y), 0);
        EXPECT_FALSE(a.isLit(x, y));
        EXPECT_FALSE(a.isPassable(x, y, true));
        EXPECT_TRUE(a.getShortestPath(0, 0, x, y).empty());
        EXPECT_EQ(a.getRoom(x, y), nullptr);
    }
    a.setRoom(std::make_shared<Room>(), 2, 0);
    a.setRoom(std::make_shared<Room>(), -1, 0);
    EXPECT_EQ(a.getRoom(2, 0), nullptr);
    // Rectangles that reach outside do nothing at all.
    a.setFloor(0, 0, true);
    a.clearAllElements(-1, 0, 3, 3);
    // Columns 60 to 62 are asked for and 61 is the last one. The rectangle is refused as a whole,
    // not cut down to the part that fits.
    a.clearAllElements(60, 0, 3, 1);
    a.createWalls(-1, -1, 5, 5);
    EXPECT_TRUE(a.isFloor(0, 0));
    // Still 0 although the floor at (0, 0) lies to its west: createWalls skipped the cells inside
    // the level too.
    EXPECT_EQ(a.getWallTile(1, 0), 0);
}

TEST_F(AreaTest, NewRoomPrintsNullNamesAndRock) {
    Room room;
    std::string expected = "name: null\ndesc: null\n";
    for (int y = 0; y < 31; ++y) {
        expected += std::string(31, '#') + "\n";
    }
    EXPECT_EQ(room.toString(), expected);

    room.setName("Crypt");
    // A description that really is the text "null" prints just like one that was not set.
    room.setDesc("null");
    room.setFloor(30, 0, true);
    room.setFloor(0, 30, true);
    std::string text = room.toString();
    // The two header lines take 12 and 11 characters, 23 in all, so the first map row starts at
    // index 23. It is 31 cells and a line break, with floor shown as a space.
    EXPECT_EQ(text.substr(0, 23), "name: Crypt\ndesc: null\n");
    EXPECT_EQ(text.substr(23, 32), std::string(30, '#') + " \n");

    Room copy(room);
    EXPECT_EQ(copy.getName(), std::nullopt) << "names are not copied";
    EXPECT_TRUE(copy.isFloor(30, 0));
    EXPECT_TRUE(copy.isFloor(0, 30));
    copy.setFloor(30, 0, false);
    EXPECT_TRUE(room.isFloor(30, 0)) << "the copy has arrays of its own";
}

TEST_F(AreaTest, RoomBitsKeepToTheirCellAndClearingKeepsTheOverlay) {
    Room room;
    // A row word has 32 bits for 31 cells. This value sets the lowest and the highest bit, so one
    // of them belongs to no cell, and still the word must come back unchanged.
    room.setOverlay(3, std::int32_t(0x80000001u));
    EXPECT_TRUE(room.isOverlay(0, 3));
    EXPECT_EQ(room.getOverlay(3), std::int32_t(0x80000001u)) << "the row word is kept whole";
    room.setFloor(30, 3, true);
    room.setKnown(30, 3, true);
    room.setOverlay(30, 3, true);
    room.clearAllElements(30, 3);
    EXPECT_FALSE(room.isFloor(30, 3));
    EXPECT_FALSE(room.isKnown(30, 3));
    EXPECT_TRUE(room.isOverlay(30, 3));
    room.clearAllElements(-1, 3);
    // Columns 29 to 31 reach one past the room, so this call and the ones next to it that name
    // column 31, row 31 or column -1 change nothing.
    room.clearAllElements(29, 0, 3, 1);
    room.setFloor(31, 0, true);
    room.setOverlay(31, 5);
    EXPECT_EQ(room.getOverlay(31), 0);
    EXPECT_FALSE(room.isFloor(31, 0));
    // Clearing the whole room resets the overlay as well, unlike clearing a single cell, which
    // leaves the overlay bit set.
    room.clearAllElements();
    EXPECT_EQ(room.getOverlay(3), 0);
}

TEST_F(AreaTest, RoomOverlayTurnsLikeACodeGrid) {
    Room room;
    room.setOverlay(0, 0, true);
    room.setOverlay(5, 0, true);
    // A right turn takes (x, y) to (30 - y, x), so (5, 0) lands on (30, 5). The left turn below
    // undoes it.
    room.rotateOverlayRight();
    EXPECT_TRUE(room.isOverlay(30, 0)) << "north-west goes to north-east";
    EXPECT_TRUE(room.isOverlay(30, 5));
    EXPECT_FALSE(room.isOverlay(0, 0));
    room.rotateOverlayLeft();
    EXPECT_TRUE(room.isOverlay(0, 0));
    EXPECT_TRUE(room.isOverlay(5, 0));
    // The flip swaps top and bottom, taking (5, 0) to (5, 30); the mirror then swaps left and
    // right, taking (5, 30) to (25, 30). The final count shows that no bit was lost or left
    // behind.
    room.flipOverlay();
    EXPECT_TRUE(room.isOverlay(5, 30));
    room.mirrorOverlay();
    EXPECT_TRUE(room.isOverlay(25, 30));
    EXPECT_TRUE(room.isOverlay(30, 30));
    int count = 0;
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            count += room.isOverlay(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(count, 2);
}

TEST_F(AreaTest, BloodPoolsRunAtTheFrontAndTheFlagInsertsBelowOtherTiles) {
    auto trap = TestTile::make("trap");
    level->addTile(trap, 4, 4);
    std::vector<std::shared_ptr<Tile>> pools;
    // Pools 0 and 2 go to (4, 4) and pool 1 to (5, 4). Each one is put at the front, so the list
    // then reads pool 2, pool 1, pool 0, trap.
    for (int i = 0; i < 3; ++i) {
        pools.push_back(TestTile::make("blood"));
        level->addTile(pools.back(), 4 + i % 2, 4);
    }
    ASSERT_EQ(level->getBloodCount(), 3);
    EXPECT_EQ(level->getTile(0), pools[2]) << "the newest pool first";
    EXPECT_EQ(level->getTile(3), trap);

    auto below = TestTile::make("sign");
    // With the flag a tile goes in right behind the run of pools, ahead of the other tiles. Those
    // later in the list lie higher, so the sign ends up under the trap. A flagged pool extends the
    // run at its end in the same way.
    level->addTile(below, 4, 4, true);
    EXPECT_EQ(level->getTile(3), below);
    EXPECT_EQ(level->getTile(4, 4), trap) << "the trap stays on top";
    EXPECT_EQ(level->getBloodTile(4, 4), pools[2]);
    EXPECT_EQ(level->getTile(5, 4), pools[1]) << "a pool alone is the top tile";
    auto lastPool = TestTile::make("blood");
    level->addTile(lastPool, 5, 4, true);
    EXPECT_EQ(level->getTile(3), lastPool);
    EXPECT_EQ(level->getBloodCount(), 4);
    EXPECT_EQ(level->getBloodTile(5, 4), pools[1]);

    // A null tile is not added: the six are four pools, the sign and the trap, with indexes 0 to
    // 5.
    level->addTile(nullptr, 1, 1);
    EXPECT_EQ(level->getTileCount(), 6);
    EXPECT_EQ(level->getTile(6), nullptr);
    EXPECT_EQ(level->getTile(-1), nullptr);
    EXPECT_FALSE(level->removeTile(TestTile::make("trap")));
    EXPECT_FALSE(level->removeTile(nullptr));
    // Removal by cell searches from the end of the list, so it takes the trap, then the sign, then
    // pool 0 at index 2 before pool 2 at index 0. The blood lookup goes the other way and finds
    // the newest pool first.
    EXPECT_EQ(level->removeTile(4, 4), trap);
    EXPECT_EQ(level->removeTile(4, 4), below);
    EXPECT_EQ(level->removeTile(4, 4), pools[0]) << "the oldest pool is nearest the end";
    EXPECT_EQ(level->removeTile(9, 9), nullptr);
}

TEST_F(AreaTest, TheBloodTileSearchStopsAtTheEndOfTheBloodRun) {
    auto pool = TestTile::make("blood");
    level->addTile(TestTile::make("door"), 2, 2);
    level->addTile(pool, 2, 2, true);
    // A pool that is not in the run (it was put behind the door) is not found.
    auto stray = TestTile::make("blood");
    level->addTile(TestTile::make("door"), 3, 3);
    level->addTile(stray, 3, 3);
    ASSERT_EQ(level->getTile(0), stray);
    EXPECT_EQ(level->getBloodTile(2, 2), pool);
}

TEST_F(AreaTest, RemovingAnySymbolPieceRemovesTheWholeRingAndKeepsTheCentre) {
    for (int taken = 0; taken < 8; ++taken) {
        SCOPED_TRACE("piece " + std::to_string(taken));
        auto a = std::make_shared<Area>(1, 1);
        // Offsets of the eight pieces from the north-west corner of a 3 x 3 block, row by row with
        // the centre left out. Taking a piece's offset from its cell gives the corner: piece 4 at
        // (12, 21) minus (2, 1) is (10, 20).
        static const int dx[8] = {0, 1, 2, 0, 2, 0, 1, 2};
        static const int dy[8] = {0, 0, 0, 1, 1, 2, 2, 2};
        std::shared_ptr<Tile> pieces[8];
        for (int part = 0; part < 8; ++part) {
            pieces[part] = std::make_shared<Decal>(part);
            a->addTile(pieces[part], 10 + dx[part], 20 + dy[part]);
        }
        auto centre = TestTile::make("extra");
        a->addTile(centre, 11, 21);
        auto under = TestTile::make("sign");
        a->addTile(under, 10, 20, true);
        a->removeAllTiles(10 + dx[taken], 20 + dy[taken]);
        // Only the named cell is swept clean; on the other seven cells just the symbol piece goes.
        // The sign at (10, 20) is therefore lost when piece 0 is taken and otherwise stays beside
        // the centre tile.
        EXPECT_EQ(a->getTileCount(), taken == 0 ? 1 : 2) << "the sign under the corner";
        EXPECT_EQ(a->getTile(11, 21), centre);
    }
    // A piece of another subtype takes its own cell as the corner of the block.
    auto odd = std::make_shared<Decal>(0);
    odd->setSubType(12);
    level->addTile(odd, 5, 5);
    auto east = std::make_shared<Decal>(4);
    level->addTile(east, 7, 6);
    auto west = std::make_shared<Decal>(3);
    level->addTile(west, 4, 6);
    // With (5, 5) as the corner, piece 4 belongs at (7, 6) and is removed. Piece 3 would belong at
    // (5, 6), so the one at (4, 6) is not part of this block and stays.
    level->removeAllTiles(5, 5);
    EXPECT_EQ(level->getTileCount(), 1);
    EXPECT_EQ(level->getTile(4, 6), west);
    EXPECT_EQ(level->getDecalTile(4, 6), west);
}

TEST_F(AreaTest, ATorchAndItsLightLeaveTogether) {
    // Adds both halves, since the level lists the light as a tile of its own. The torch must be
    // added first: it is built without a cell, so only then does its light have a position, one
    // row further south.
    auto place = [&](int x, int y) {
        auto torch = std::make_shared<Torch>(Torch::SOUTH);
        level->addTile(torch, x, y);
        const auto& light = torch->getLight();
        level->addTile(light, light->getX(), light->getY());
        return torch;
    };
    auto first = place(5, 4);
    auto second = place(8, 4);
    ASSERT_EQ(first->getLight()->getY(), 5);
    level->addTile(TestTile::make("sign"), 5, 5, true);
    // Five tiles are listed here. Clearing the light's cell takes the light, the sign under it and
    // the torch one cell north, which leaves the second torch and its light.
    level->removeAllTiles(5, 5);
    EXPECT_EQ(level->getTileCount(), 2) << "the torch on its wall cell went with its light";
    EXPECT_EQ(level->getTile(0), second);
    level->removeAllTiles(8, 4);
    EXPECT_EQ(level->getTileCount(), 0) << "the light in front went with its torch";

    // In a copy of the level the torch's copy and the list share one light again.
    auto lit = place(6, 4);
    lit->setLightRadius(Torch::LIT_RADIUS);
    Area copy(*level);
    ASSERT_EQ(copy.getTileCount(), 2);
    auto copiedTorch = std::dynamic_pointer_cast<Torch>(copy.getTile(0));
    ASSERT_NE(copiedTorch, nullptr);
    EXPECT_EQ(copy.getTile(1), std::static_pointer_cast<Tile>(copiedTorch->getLight()));
    EXPECT_NE(copy.getTile(1), std::static_pointer_cast<Tile>(lit->getLight()));
    EXPECT_EQ(copy.getTile(1)->getLightRadius(), Torch::LIT_RADIUS);
    copy.removeAllTiles(6, 5);
    EXPECT_EQ(copy.getTileCount(), 0);
    EXPECT_EQ(level->getTileCount(), 2);
    level->removeAllTiles(6, 4);

    // A light whose torch is gone leaves alone, and takes no other torch with it.
    auto third = place(2, 4);
    auto stray = std::make_shared<Light>();
    // In the same column as the third torch, but not the light that torch holds, so position alone
    // must not pair them.
    level->addTile(stray, 2, 9);
    level->removeAllTiles(2, 9);
    EXPECT_EQ(level->getTileCount(), 2);
}

TEST_F(AreaTest, StackablesArePouredIntoPilesOfTheSamePicture) {
    auto pile = arrows(9, "arrows.png");
    level->addItem(pile, 3, 3);
    auto other = arrows(4, "bolts.png");
    level->addItem(other, 3, 3);
    auto more = arrows(5, "arrows.png");
    level->addItem(more, 3, 3);
    // A pile holds 12. The first pile takes 3 of the 5 new arrows and is full, and the remaining 2
    // lie on top as a pile of their own. The pile with the other picture is passed over.
    EXPECT_EQ(pile->getItemCount(), 12);
    EXPECT_EQ(more->getItemCount(), 2);
    EXPECT_EQ(other->getItemCount(), 4);
    ASSERT_EQ(level->getItemCount(), 3);
    EXPECT_EQ(level->getTopItem(3, 3), more);

    // The next pile of the same picture fills the second pile and is absorbed whole.
    auto small = arrows(3, "arrows.png");
    level->addItem(small, 3, 3);
    EXPECT_EQ(level->getItemCount(), 3);
    EXPECT_EQ(more->getItemCount(), 5);
    // An emptied pile is not put on the list, so the count above stays at three.
    EXPECT_EQ(small->getItemCount(), 0);

    // Elsewhere, without a picture, or as a stack of its own: never poured.
    level->addItem(arrows(1, "arrows.png"), 4, 3);
    level->addItem(arrows(1, std::nullopt), 3, 3);
    // addStack lists the pile as it is, without trying to merge it. That makes five piles on (3,
    // 3) and one on (4, 3).
    level->addStack(arrows(1, "arrows.png"), 3, 3);
    EXPECT_EQ(level->getItemCount(), 6);
    EXPECT_EQ(more->getItemCount(), 5);
    EXPECT_EQ(level->getItemCountAt(3, 3), 5);
    std::vector<std::shared_ptr<Item>> here = level->getItems(3, 3);
    ASSERT_EQ(here.size(), 5u);
    EXPECT_EQ(here.front(), pile);
    EXPECT_EQ(level->getBottomItem(3, 3), pile);
    EXPECT_TRUE(level->getItems(9, 9).empty());
    level->addItem(nullptr, 1, 1);
    EXPECT_EQ(level->getItem(6), nullptr);
}

TEST_F(AreaTest, SweepingACellKeepsTheCrownAndLeavesOnePool) {
    installDungeonView();
    level->addItem(toolNamed("Sword"), 6, 6);
    // Nothing but its name sets the crown apart from the other tools. It lies between two of them,
    // so the sweep has to skip it and still reach the item on the other side.
    auto crown = toolNamed("Crown");
    level->addItem(crown, 6, 6);
    level->addItem(toolNamed("Shield"), 6, 6);
    level->addCreature(creatureNamed("Orc", 0), 6, 6);
    level->addCreature(creatureNamed("Rat", 0), 6, 6);
    level->removeAllItems(6, 6);
    ASSERT_EQ(level->getItemCount(), 1);
    EXPECT_EQ(level->getItem(0), crown);
    EXPECT_EQ(level->getDeadCreature(6, 6), nullptr);
    // Two corpses are cleared, but the cell gets a single pool.
    EXPECT_EQ(level->getBloodCount(), 1);
    ASSERT_NE(level->getBloodTile(6, 6), nullptr);
    EXPECT_EQ(level->getBloodTile(6, 6)->getType(), "blood");
}

TEST_F(AreaTest, TakingAnItemClearsCorpsesWithBloodUnlessTheBossLiesThere) {
    auto view = installDungeonView();
    auto boss = std::make_shared<Boss>("Ogre king");
    boss->setHealth(0);
    level->addCreature(creatureNamed("Orc", 0), 2, 2);
    level->addCreature(boss, 2, 2);
    level->checkAndSetBoss();
    level->addItem(toolNamed("Axe"), 2, 2);
    // Taking an item normally clears the corpses on its cell. The boss's corpse blocks that for
    // the whole cell, so no blood appears either.
    EXPECT_NE(level->removeItem(2, 2), nullptr);
    EXPECT_EQ(level->getDeadCreature(2, 2), boss) << "the boss's corpse lies on top and stays";
    EXPECT_EQ(level->getBloodCount(), 0);

    level->addCreature(creatureNamed("Goblin", 0), 3, 2);
    auto dagger = toolNamed("Dagger");
    level->addItem(dagger, 3, 2);
    view->bloodSpatters.clear(); // the corpses' own loss of health spattered where they fell
    // Removal by object has the same effect as removal by cell: the level works out the cell from
    // the item, clears the corpse there, leaves one pool and reports one spatter to the view.
    EXPECT_TRUE(level->removeItem(dagger));
    EXPECT_EQ(level->getDeadCreature(3, 2), nullptr);
    ASSERT_EQ(level->getBloodCount(), 1);
    EXPECT_EQ(level->getTile(3, 2)->getX(), 3);
    EXPECT_EQ(view->bloodSpatters, std::vector<Location>{Location(3, 2)});
    EXPECT_FALSE(level->removeItem(dagger)) << "no longer on the level";
    EXPECT_FALSE(level->removeItem(std::shared_ptr<Item>()));
    EXPECT_EQ(level->removeItem(9, 9), nullptr);
}

TEST_F(AreaTest, NoCorpseIsClearedInTheFirstPhaseOfTheFinalBattle) {
    // The level methods below are not handed the hero, so they reach this flag through the player
    // that create() sets up.
    auto hero = Player::create();
    hero->setChallenge(Player::FINAL_PHASE_1, true);
    level->addCreature(creatureNamed("Orc", 0), 2, 2);
    level->addItem(toolNamed("Axe"), 2, 2);
    level->addItem(toolNamed("Bow"), 2, 2);
    // Items can still be taken during this phase; only the clearing of corpses and the blood it
    // leaves are held back.
    level->removeItem(2, 2);
    level->removeAllItems(2, 2);
    level->removeAllDeadCreatures(2, 2, true);
    EXPECT_NE(level->getDeadCreature(2, 2), nullptr);
    EXPECT_EQ(level->getTileCount(), 0);
    EXPECT_EQ(level->getItemCount(), 0);

    hero->setChallenge(Player::FINAL_PHASE_1, false);
    hero->setChallenge(3, true);
    EXPECT_FALSE(hero->isFinalPhaseOne()) << "two bits at once are ignored";
    // The last argument says whether a pool is left where corpses were cleared.
    level->removeAllDeadCreatures(2, 2, false);
    EXPECT_EQ(level->getDeadCreature(2, 2), nullptr);
    EXPECT_EQ(level->getTileCount(), 0) << "no blood asked for";
}

TEST_F(AreaTest, TheBossBodyWinsTheCellUnlessOnlyExactCellsAreAsked) {
    // Built from a saved element, so that the body alone decides and no list row is read.
    auto saved = XMLNode::create(std::string("boss"));
    saved->addAttribute("name", std::string("Dedodu"));
    auto boss = std::make_shared<Boss>(saved);
    level->addCreature(boss, 10, 10);
    level->checkAndSetBoss();
    auto guard = creatureNamed("Guard");
    level->addCreature(guard, 9, 11);
    // The guard is newer and stands exactly on this cell, but the body of the boss at (10, 10)
    // also covers (9, 11), and a living boss comes first. Passing true compares only the cells on
    // which creatures stand.
    EXPECT_EQ(level->getCreature(9, 11), boss);
    EXPECT_EQ(level->getCreature(9, 11, true), guard);
    EXPECT_EQ(level->getCreature(8, 8), nullptr) << "the top row of the hit box is empty";
    EXPECT_EQ(level->getCreature(11, 12), boss);
    EXPECT_EQ(level->getCreature(12, 12), nullptr) << "the hit box leaves its corners out";
    EXPECT_EQ(level->getCreature(8, 12), nullptr) << "a corner outside the hit box";
    // The box is 5 wide around column 10, so it spans 8 to 12 and column 13 is already outside.
    EXPECT_EQ(level->getCreature(13, 10), nullptr);

    boss->setHealth(0);
    EXPECT_EQ(level->getCreature(9, 11), guard) << "a dead boss covers nothing";
    EXPECT_EQ(level->getDeadCreature(10, 10), boss);

    // A duplicate keeps the same shape: one row above the centre is covered, while two rows above
    // is the empty top row.
    auto copy = std::dynamic_pointer_cast<Boss>(boss->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWidth(), 5);
    EXPECT_TRUE(copy->isLocatedOver(10, 9));
    EXPECT_FALSE(copy->isLocatedOver(10, 8));
}

TEST_F(AreaTest, CreatureSearchesAndRemovals) {
    auto first = creatureNamed("Orc");
    auto second = creatureNamed("Orc");
    auto corpse = creatureNamed("Rat", 0);
    level->addCreature(first, 4, 4);
    level->addCreature(corpse, 4, 4);
    level->addCreature(second, 4, 4);
    EXPECT_EQ(first->getArea(), level);
    // The newest living creature wins, so the corpse added between the two does not matter. The
    // search by name also starts with the newest, but it accepts corpses and needs the full name.
    EXPECT_EQ(level->getCreature(4, 4), second);
    EXPECT_EQ(level->getCreature(std::optional<std::string>("Orc")), second);
    EXPECT_EQ(level->getCreature(std::optional<std::string>("Rat")), corpse);
    EXPECT_EQ(level->getCreature(std::optional<std::string>()), nullptr);
    EXPECT_EQ(level->getCreature(3), nullptr);
    EXPECT_TRUE(level->containsNamedCreature("Rat"));
    EXPECT_FALSE(level->containsNamedCreature("Ra"));

    level->removeAllCreatures(4, 4);
    EXPECT_EQ(level->getCreatureCount(), 1);
    EXPECT_EQ(level->getCreature(0), corpse) << "corpses stay";
    // With nobody alive on the cell, removal by cell takes the corpse.
    EXPECT_EQ(level->removeCreature(4, 4), corpse);
    EXPECT_FALSE(level->removeCreature(corpse));
    EXPECT_EQ(level->removeCreature(4, 4), nullptr);

    // A living boss taken off the list still covers its cell: the sweep must end anyway.
    auto boss = std::make_shared<Boss>("Troll");
    level->addCreature(boss, 7, 7);
    level->checkAndSetBoss();
    level->removeCreature(boss);
    level->removeAllCreatures(7, 7);
    EXPECT_EQ(level->getBoss(), boss) << "a removed boss stays until the level is read again";
}

TEST_F(AreaTest, InvisibleCreaturesShowAnotherName) {
    auto ghost = creatureNamed("Ghost");
    ghost->setHidden(true);
    level->addCreature(ghost, 1, 1);
    // The replacement is made when the name is read, and the stored name stays reachable through
    // getUnmodifiedName. Searches by name go by the name shown. The player keeps the real name
    // even when hidden.
    EXPECT_EQ(ghost->getName(), std::optional<std::string>("Invisible creature"));
    EXPECT_EQ(ghost->getUnmodifiedName(), std::optional<std::string>("Ghost"));
    EXPECT_TRUE(level->containsNamedCreature("Invisible creature"));
    auto hero = Player::create();
    hero->setName("Hero");
    hero->setHidden(true);
    EXPECT_EQ(hero->getName(), std::optional<std::string>("Hero"));
}

TEST_F(AreaTest, ChainCountsFromEitherEnd) {
    auto top = std::make_shared<Area>(1, 1);
    auto middle = std::make_shared<Area>(1, 1);
    auto bottom = std::make_shared<Area>(1, 1);
    top->setNextArea(middle);
    middle->setPrevArea(top);
    middle->setNextArea(bottom);
    bottom->setPrevArea(middle);
    // From the middle the count has to follow the links both up and down, which is why both
    // directions are set. The index counts from 0 at the topmost level.
    EXPECT_EQ(middle->countAreas(), 3);
    EXPECT_EQ(middle->getAreaIndex(), 1);
    EXPECT_EQ(bottom->countAreas(), 3);
    EXPECT_EQ(bottom->getAreaIndex(), 2);
    EXPECT_EQ(bottom->getFirstArea(), top);
    EXPECT_EQ(top->getLastArea(), bottom);
    EXPECT_EQ(level->countAreas(), 1);
    EXPECT_EQ(level->getAreaIndex(), 0);
    EXPECT_EQ(level->getFirstArea(), level);
    EXPECT_EQ(level->getLastArea(), level);

    // The upper level keeps the lower ones; the link up does not keep a level alive.
    std::weak_ptr<Area> gone = top;
    // This handle was the last owner, because the link from the middle level does not count as
    // one. Owning links in both directions would form a cycle that shared pointers never free. The
    // middle level is now the first of two.
    top.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(middle->getPrevArea(), nullptr);
    EXPECT_EQ(bottom->countAreas(), 2);
}

TEST_F(AreaTest, EntrancesAreFoundInScanOrderElseTheArrivalCell) {
    EXPECT_EQ(level->getEntranceUp(), std::nullopt);
    level->setSpawn(Location(7, 8));
    EXPECT_EQ(level->getEntranceUp(), Location(7, 8));
    EXPECT_EQ(level->getEntranceDown(), Location(7, 8));
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 9, 3);
    level->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 2, 4);
    level->addTile(std::make_shared<Entrance>(Entrance::LADDER_DOWN), 1, 5);
    // The scan goes row by row, so row 3 comes before row 4. Going column by column would meet the
    // ladder at x = 2 first.
    EXPECT_EQ(level->getEntranceUp(), Location(9, 3));
    EXPECT_EQ(level->getEntranceDown(), Location(1, 5));
    // Only the top tile counts.
    level->addTile(TestTile::make("extra"), 9, 3);
    EXPECT_EQ(level->getEntranceUp(), Location(2, 4));
}

TEST_F(AreaTest, ClearingACellEmptiesItButKeepsItsOverlayBit) {
    level->setFloor(5, 5, true);
    level->setOverlay(5, 5, true);
    level->setKnown(5, 5, true);
    level->createWalls();
    level->addTile(TestTile::make("trap"), 5, 5);
    level->addItem(toolNamed("Axe"), 5, 5);
    level->addCreature(creatureNamed("Orc"), 5, 5);
    level->addCreature(creatureNamed("Rat", 0), 5, 5);
    level->clearAllElements(5, 5);
    EXPECT_FALSE(level->isFloor(5, 5));
    EXPECT_FALSE(level->isKnown(5, 5));
    EXPECT_TRUE(level->isOverlay(5, 5));
    EXPECT_EQ(level->getWallTile(5, 5), 0);
    EXPECT_EQ(level->getCreatureCount(), 0);
    EXPECT_EQ(level->getItemCount(), 0);
    EXPECT_EQ(level->getTileCount(), 1) << "the corpse left a pool with the item";

    level->setFloor(1, 1, true);
    level->setFloor(2, 2, true);
    // Column 1, rows 1 and 2. The floor at (2, 2) lies just beside the rectangle and must survive.
    level->clearAllElements(1, 1, 1, 2);
    EXPECT_FALSE(level->isFloor(1, 1));
    EXPECT_TRUE(level->isFloor(2, 2));

    level->setSpawn(Location(3, 3));
    level->setName("Pit");
    // Without arguments the whole level is emptied, overlay bits included, but its name and
    // arrival cell are kept.
    level->clearAllElements();
    EXPECT_EQ(level->getTileCount(), 0);
    EXPECT_FALSE(level->isOverlay(5, 5));
    EXPECT_EQ(level->getSpawn(), Location(3, 3));
    EXPECT_EQ(level->getName(), std::optional<std::string>("Pit"));
}

TEST_F(AreaTest, ACopyHasItsOwnRoomsLayersAndEntriesAndNoLinks) {
    level->setName("Cellar");
    level->setFloor(3, 3, true);
    level->createWalls();
    auto trap = TestTile::make("trap");
    trap->setHidden(true);
    level->addTile(trap, 3, 3);
    level->addItem(arrows(4, "arrows.png"), 3, 3);
    level->addCreature(creatureNamed("Orc"), 3, 3);
    level->setSpawn(Location(3, 3));
    level->setNextArea(std::make_shared<Area>(1, 1));

    // The name, wall layer and entries come across, and a tile keeps its hidden state. The arrival
    // cell and the link to the next level do not.
    auto copy = std::make_shared<Area>(*level);
    EXPECT_EQ(copy->getName(), std::optional<std::string>("Cellar"));
    EXPECT_EQ(copy->getWallTile(3, 4), 2);
    ASSERT_EQ(copy->getTileCount(), 1);
    EXPECT_NE(copy->getTile(0), trap);
    EXPECT_TRUE(copy->getTile(3, 3)->isHidden());
    EXPECT_NE(copy->getItem(0), level->getItem(0));
    EXPECT_NE(copy->getCreature(3, 3), nullptr);
    EXPECT_NE(copy->getCreature(3, 3), level->getCreature(3, 3));
    EXPECT_EQ(copy->getSpawn(), std::nullopt);
    EXPECT_EQ(copy->getNextArea(), nullptr);

    // Changing the copy leaves the source as it was, and copying the copy again gives it.
    copy->setFloor(3, 3, false);
    copy->removeAllTiles(3, 3);
    EXPECT_TRUE(level->isFloor(3, 3));
    EXPECT_EQ(level->getTileCount(), 1);
    Area again(*copy);
    EXPECT_FALSE(again.isFloor(3, 3));
    // Only the tile was taken from the first copy, so its pile of arrows must appear in the second
    // copy too.
    EXPECT_EQ(again.getItemCount(), 1);
    EXPECT_EQ(again.toString(), copy->toString());
}

TEST_F(AreaTest, TextPictureTakesCreatureThenItemThenTopTile) {
    auto a = std::make_shared<Area>(1, 1);
    const char* kinds[] = {"door",   "trap",    "sign",    "gate",    "lever",   "torch", "pillar",
                           "shroom", "boulder", "trainer", "storage", "trigger", "blood"};
    for (int i = 0; i < 13; ++i) {
        a->setFloor(i, 0, true);
        a->addTile(TestTile::make(kinds[i]), i, 0);
    }
    a->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 13, 0);
    a->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 14, 0);
    a->addItem(toolNamed("Key"), 15, 0);
    a->addTile(TestTile::make("door"), 15, 0);
    a->addCreature(creatureNamed("Orc"), 16, 0);
    a->addItem(toolNamed("Key"), 16, 0);
    a->addCreature(creatureNamed("Rat", 0), 17, 0);
    a->setFloor(17, 0, true);
    std::string row = a->toString().substr(0, 32);
    // The first 13 cells show one tile kind each, and a pool looks like plain floor. Then come an
    // entrance up, an entrance down, an item that beats the door, and a creature that beats the
    // key. A corpse is not drawn, so cell 17 shows its floor, and the other 13 cells are rock.
    EXPECT_EQ(row, "+^=:%*|,O!?_.<>$@.#############\n");
    // 31 rows of 31 cells and a line break, without the name and description lines that a room
    // prints.
    EXPECT_EQ(a->toString().size(), 31u * 32u);
}

} // namespace
} // namespace quarn
