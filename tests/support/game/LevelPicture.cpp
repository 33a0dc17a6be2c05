/*
 * Turns rows of characters into a dungeon level and a level's floor bits back into text. Each
 * character first sets the cell's floor and overlay bits and may then add a test tile; walls and
 * overlay are computed once the last cell is in place.
 */
#include "support/game/LevelPicture.h"

#include "support/game/TestTile.h"

namespace quarn::test {

namespace {

constexpr int kRoom = 31;

void placeCell(Area& level, int x, int y, char c) {
    // Characters without a meaning of their own, such as a space, become plain floor.
    bool rock = c == '#' || c == '=' || c == 'T';
    level.setFloor(x, y, !rock);
    level.setOverlay(x, y, c == '~' || c == '=');
    std::shared_ptr<TestTile> tile;
    switch (c) {
    case '+':
    case '\'':
        tile = TestTile::make("door");
        tile->setClosable(true);
        tile->setClosed(c == '+');
        break;
    case '^':
    case ',':
        tile = TestTile::make("trap");
        tile->setHidden(c == ',');
        break;
    case '_':
        tile = TestTile::make("trigger");
        break;
    case 'P':
        tile = TestTile::make("pillar");
        tile->setImpassable(true);
        break;
    case 'T':
        tile = TestTile::make("torch");
        tile->setClosed(true);
        tile->setImpassable(true);
        break;
    default:
        break;
    }
    if (tile) {
        level.addTile(tile, x, y);
    }
}

} // namespace

std::shared_ptr<Area> levelOf(const std::vector<std::string>& rows) {
    int w = 0;
    for (const auto& row : rows) {
        w = std::max(w, int(row.size()));
    }
    int h = int(rows.size());
    // Rounds up to whole rooms: 31 columns need one room, 32 give (32 + 30) / 31 = 2.
    auto level = std::make_shared<Area>((w + kRoom - 1) / kRoom, (h + kRoom - 1) / kRoom);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < int(rows[std::size_t(y)].size()); ++x) {
            placeCell(*level, x, y, rows[std::size_t(y)][std::size_t(x)]);
        }
    }
    level->createWalls();
    level->createOverlay();
    return level;
}

// Reads the floor bit alone, so a door prints as "." and a torch as "#". Cells beyond the original
// picture are included.
std::string floorPicture(const Area& level) {
    std::string text;
    for (int y = 0; y < level.getTotalHeight(); ++y) {
        for (int x = 0; x < level.getTotalWidth(); ++x) {
            text += level.isFloor(x, y) ? '.' : '#';
        }
        text += '\n';
    }
    return text;
}

} // namespace quarn::test
