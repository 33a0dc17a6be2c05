// Links: quarn_game
//
// The saved hero element with its dungeon. Any text read as a hero gives one with seven town
// grids, an id for a snapshot file only of letters and digits and a next area only of a user
// map's name; from the first writing on the element reads back into the same element (the items'
// ids aside, which every read item renews), the hero on the level the element names.
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/ItemArray.h"
#include "platform/Clock.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using quarn::Player;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "hero_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

// The element's text with the items' ids taken out; the hero and its creatures keep theirs.
std::string withoutItemIds(const Player& hero) {
    auto tree = hero.toXMLTree();
    for (const auto& node : tree->toVector()) {
        const auto& name = node->getName();
        const bool creature = node == tree->getRoot() || name == "human" || name == "beast" ||
                              name == "daemon" || name == "undead" || name == "orc" ||
                              name == "monster" || name == "boss" || name == "illusion" ||
                              name == "king";
        if (!creature) {
            node->removeAttribute("id");
        }
    }
    return tree->toString();
}

bool lettersAndDigits(const std::string& text) {
    for (unsigned char c : text) {
        if (!std::isalnum(c)) {
            return false;
        }
    }
    return !text.empty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damaged values and refused paths are logged; a run makes millions of them.
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    quarn::Random::setSeed(1);
    // Ids are stamps of the clock, a thousand to a second; a clock that moves on a second at
    // every reading spares the waits for the next second.
    auto now = std::make_shared<std::atomic<std::int64_t>>(1'500'000'000'000);
    quarn::Clock::setSource([now] { return now->fetch_add(1000); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    XMLTree tree{std::string_view(text)};
    if (!tree.getRoot()) {
        return 0;
    }
    const auto hero = Player::load(tree.getRoot());
    const auto dungeon = hero->takeLoadedDungeon();
    if (const auto& id = hero->getPlayerID(); id && !lettersAndDigits(*id)) {
        fail("a snapshot name of more than letters and digits", text, *id);
    }
    if (const auto next = hero->getNextArea(); next && !Player::isUserMapName(*next)) {
        fail("a next area that is no user map name", text, *next);
    }
    for (const auto& grid : hero->getTownItems()) {
        if (!grid) {
            fail("a town grid is missing", text, "");
        }
    }
    const std::string once = withoutItemIds(*hero);
    // A dead hero is written without its levels: the written element says where it stands.
    const XMLTree written(once);
    const auto area = written.getRoot()->getAttribute("area");
    const int index = area ? std::stoi(*area) : -1;
    const auto again = Player::load(written.getRoot());
    const auto secondDungeon = again->takeLoadedDungeon();
    const std::string twice = withoutItemIds(*again);
    if (twice != once) {
        fail("a written hero reads back as another", once, twice);
    }
    const int secondIndex = again->getArea() ? again->getArea()->getAreaIndex() : -1;
    if (secondIndex != index) {
        fail("the hero read back stands on another level than written", once,
             std::to_string(secondIndex));
    }
    // What the hero answers of whatever was read.
    again->getScore();
    again->getEncounterChance();
    again->getRandomEncounter();
    again->getRandomUnspawnedHero();
    again->checkAndResetHotkeys(false);
    quarn::Singletons::player.reset();
    return 0;
}
