// Level selection: the Area members that decide what each new level is and make it.

#include "dungeons/Area.h"

#include "creatures/Human.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "dungeons/Sign.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "interfaces/ClientInterface.h"
#include "logic/Dice.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "util/Random.h"

#include <algorithm>

namespace quarn {

namespace {

// Side length handed to the generator of ordinary caves, for width and height alike.
constexpr int kRoomCells = 31;
constexpr int kMerchantCave = 21;

// The size test has to come first: with a text shorter than the tail, the subtraction below would
// wrap around. For "den.qhm" and ".qhm" the comparison starts at index 3.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Scales one uniform draw to an index from 0 to count - 1: with 4 entries a draw of 0.6 gives 2.
// The min keeps a product that reaches count inside the list. The count must be at least 1, since
// an empty list has no valid index to answer.
int drawIndex(std::size_t count) {
    auto index = std::size_t(Random::uniform() * double(count));
    return int(std::min(index, count - 1));
}

// The 2D6 total a pick among n user maps needs.
int userMapThreshold(std::size_t maps) {
    // More maps lower the total needed: 30 maps need 9 or more (10 of the 36 throws), 20 need 10
    // (6 of 36), 8 need 11 (3 of 36), and 6 or fewer need a 12 (1 of 36).
    if (maps > 24) {
        return 9;
    }
    if (maps >= 13) {
        return 10;
    }
    return maps >= 7 ? 11 : 12;
}

// Stores the bare file name on the hero and loads nothing; createArea puts "maps/" in front when
// it takes the name up on a later call. A failed listing, a list without .qhm files or a low roll
// leaves the hero's next area as it was.
void pickUserMapOffline(Player& hero) {
    auto names = FileManager::listFiles("maps");
    if (!names) {
        return;
    }
    std::erase_if(*names, [](const std::string& name) { return !endsWith(name, ".qhm"); });
    if (names->empty()) {
        return;
    }
    if (Dice::roll(std::string("2D6")) < userMapThreshold(names->size())) {
        return;
    }
    const std::string& name = (*names)[std::size_t(drawIndex(names->size()))];
    hero.setNextArea(name);
    Debugger::println("Next area was set to " + name, Debugger::DEBUG);
}

// Offline, the choice is made here from the local maps. Online, only the query goes out and this
// function sets no next area itself.
void chooseNextLevel(Player& hero) {
    const auto& client = Singletons::client;
    if (!client || client->isOffline()) {
        pickUserMapOffline(hero);
        return;
    }
    Debugger::println("Sending map query to the server.", Debugger::DEBUG);
    client->buttonPressed(ButtonDefines::DOWNLOAD_MAP_BUTTON);
}

// The grid belongs to the caller's generator object, which therefore has to outlive this call. The
// 1 by 1 area is only a starting object for randomizeArea to work on.
std::shared_ptr<Area> loadGenerated(MapUtils::Grid& grid, bool stairs) {
    auto level = std::make_shared<Area>(1, 1);
    Area::randomizeArea(level, &grid, stairs);
    return level;
}

// One D6 picks the kind: 1 is a merchant level, 2 a lair, 3 a mine or maze, and 4 to 6 a custom
// file. Custom levels thus make up half of the special ones, and they take no account of exits.
std::shared_ptr<Area> specialLevel(int exits, bool stairs) {
    switch (Dice::roll(std::string("D6"))) {
    case 1:
        return Area::createMerchantArea(exits, stairs);
    case 2: {
        Lair lair(exits);
        return loadGenerated(lair.getArray(), stairs);
    }
    case 3: {
        // A second die splits this case, so a maze comes up in 1 of 36 special levels and a mine
        // in 5 of 36.
        if (Dice::roll(std::string("D6")) == 6) {
            Maze maze(exits);
            return loadGenerated(maze.getArray(), stairs);
        }
        Mine mine(exits);
        return loadGenerated(mine.getArray(), stairs);
    }
    default:
        return Area::createCustomArea(stairs);
    }
}

// A missing cell means no sign, so callers can pass the result of a location search straight in.
void putUpSign(Area& level, const std::optional<Location>& cell, const std::string& text) {
    if (!cell) {
        return;
    }
    auto sign = std::make_shared<Sign>();
    sign->setDesc(text);
    level.addTile(sign, cell->x, cell->y);
}

// Tries to place 3 to 5 henchmen near the merchant. The merchant must already stand on the level,
// because the cells are searched around its coordinates. The level comes in twice: as a reference
// to work on and as the shared pointer that the friend copying takes.
void placeHenchmen(Area& level, const std::shared_ptr<Creature>& merchant,
                   const std::shared_ptr<Area>& held) {
    int henchmen = Dice::roll(std::string("D3+2"));
    for (int i = 0; i < henchmen; ++i) {
        auto cell = level.getRandomLocation(merchant->getX(), merchant->getY(), 4);
        auto henchman = std::make_shared<Human>(std::string("Henchman"));
        // A failed try is skipped and not repeated, so fewer henchmen than rolled may appear.
        if (!cell || henchman->getHealth() <= 0) {
            continue;
        }
        level.addCreature(henchman, cell->x, cell->y);
        // Adding the henchman comes before the copy, so the merchant's own list already holds this
        // henchman and the earlier ones when it is passed on.
        merchant->addFriend(henchman);
        merchant->copyFriendsToFriend(held, henchman);
    }
}

} // namespace

// Without the special flag the result is either the hero's pending map or an ordinary cave.
std::shared_ptr<Area> Area::createArea(int exits) {
    return createArea(exits, false, false);
}

std::shared_ptr<Area> Area::createArea(int exits, bool stairs) {
    return createArea(exits, stairs, false);
}

// A map name waiting on the hero beats everything else, including the exits and stairs asked for.
// Otherwise a special request has a 1 in 6 chance of a special level, and all remaining cases end
// in an ordinary cave.
std::shared_ptr<Area> Area::createArea(int exits, bool stairs, bool special) {
    if (auto hero = Singletons::player) {
        if (auto name = hero->getNextArea()) {
            // Cleared before loading, so that one choice yields one level; name is a separate copy
            // and stays usable.
            hero->setNextArea(std::nullopt);
            std::string path = "maps/" + *name;
            Debugger::println("Loading custom dungeon " + path, Debugger::DEBUG);
            return createAreaFromFile(path);
        }
        if (exits == 2 && special) {
            // The pending name has already been checked above, so a map chosen here can only
            // affect a later call, not the level being made now.
            chooseNextLevel(*hero);
        }
    }
    if (special && Dice::roll(std::string("D6")) == 6) {
        return specialLevel(exits, stairs);
    }
    return createOrdinaryCave(exits, stairs);
}

std::shared_ptr<Area> Area::createOrdinaryCave(int exits, bool stairs) {
    double r = Random::uniform();
    // One draw settles both counts: below 0.1 gives 1 by 1, from 0.1 gives 2 across and 1 down,
    // from 0.2 gives 1 across and 2 down, and from 0.3 gives 2 by 2. A draw of 0.25 fails both
    // tests for across but passes the second one for down.
    int across = r >= 0.3 || (r >= 0.1 && r < 0.2) ? 2 : 1;
    int down = r >= 0.3 || (r >= 0.2 && r < 0.3) ? 2 : 1;
    Dungeon cave(kRoomCells, kRoomCells, across, down, exits);
    return loadGenerated(cave.getArray(), stairs);
}

std::shared_ptr<Area> Area::createMerchantArea(int exits) {
    return createMerchantArea(exits, false);
}

// Starts from a generated one-by-one cave and strips it of creatures, traps and triggers before
// the merchant's party and the signs go in. The clearing must stay ahead of the placing, or it
// would take the merchant away too.
std::shared_ptr<Area> Area::createMerchantArea(int exits, bool stairs) {
    Dungeon cave(kMerchantCave, kMerchantCave, 1, 1, exits);
    auto level = loadGenerated(cave.getArray(), stairs);
    level->creatures.clear();
    // Runs from the last index down, so a removal does not shift the tiles still to be visited.
    for (int i = level->getTileCount() - 1; i >= 0; --i) {
        auto tile = level->getTile(i);
        if (std::dynamic_pointer_cast<Trap>(tile) || std::dynamic_pointer_cast<Trigger>(tile)) {
            level->removeTile(tile);
        }
    }
    auto cell = level->getRandomNonBlockingLocation();
    auto merchant = std::make_shared<Human>(std::string("Merchant"));
    // Without a free cell or a living merchant there are no henchmen either, but the signs are
    // still put up.
    if (cell && merchant->getHealth() > 0) {
        level->addCreature(merchant, cell->x, cell->y);
        placeHenchmen(*level, merchant, level);
    }
    putUpSign(*level, level->getRandomSignLocation(4, false), "Get your enchanted items here!");
    putUpSign(*level, level->getRandomSignLocation(4, false), "Identify items for 20 gold coins!");
    putUpSign(*level, level->getRandomSignLocation(3, true),
              "Almost certain death waits down there!");
    return level;
}

// The stairs flag is ignored: the level comes from the file as it is. The draw covers the listed
// cd_*.xml files together with the numbered standard ones.
std::shared_ptr<Area> Area::createCustomArea(bool) {
    std::string path;
    if (auto names = FileManager::listFiles("data/dungeons")) {
        std::erase_if(*names, [](const std::string& file) {
            return file.rfind("cd_", 0) != 0 || !endsWith(file, ".xml");
        });
        // Standard names absent from the listing are added, and the search keeps those already
        // listed from counting twice in the draw.
        for (int i = 0; i < CUSTOM_AREAS; ++i) {
            std::string shipped = "cd_quarn_dungeon_" + std::to_string(i) + ".xml";
            if (std::find(names->begin(), names->end(), shipped) == names->end()) {
                names->push_back(shipped);
            }
        }
        path = "data/dungeons/" + (*names)[std::size_t(drawIndex(names->size()))];
    } else {
        // When the directory cannot be listed, the draw falls back to the numbered standard files
        // alone.
        path = "data/dungeons/cd_quarn_dungeon_" +
               std::to_string(drawIndex(std::size_t(CUSTOM_AREAS))) + ".xml";
    }
    Debugger::println("Loading custom dungeon " + path, Debugger::DEBUG);
    return createAreaFromFile(path);
}

} // namespace quarn
