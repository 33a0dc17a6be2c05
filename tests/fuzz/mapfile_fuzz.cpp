// Links: quarn_game
//
// The map-file reader, as a dropped map reaches it (parsed without the checksum). Any text
// read in play and in editor mode gives a level of one to four rooms whose tiles and creatures
// all stand inside it, and the editor makes no creature. The map editor, given the level as a
// dropped map reaches it, selects, checks and refuses to save a level of more than one room
// without touching a cell beyond it.
#include "animations/EditorAnimation.h"
#include "creatures/Creature.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using quarn::Area;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "mapfile_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

void checkLevel(const std::shared_ptr<Area>& level, const std::string& text, bool editor) {
    if (!level) {
        fail("no level", text, editor ? "editor" : "play");
    }
    const int rooms = level->getWidth() * level->getHeight();
    if (rooms < 1 || rooms > Area::MAX_ROOMS) {
        fail("a level outside one to four rooms", text, std::to_string(rooms));
    }
    for (int i = 0; i < level->getTileCount(); ++i) {
        const auto tile = level->getTile(i);
        if (!level->contains(tile->getX(), tile->getY())) {
            fail("a tile outside the level", text, tile->getType());
        }
    }
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        const auto creature = level->getCreature(i);
        if (!level->contains(creature->getX(), creature->getY())) {
            fail("a creature outside the level", text, creature->toString());
        }
    }
    if (editor && level->getCreatureCount() > 0) {
        fail("the editor made a creature", text, level->getCreature(0)->toString());
    }
    (void)level->getEntranceUp();
    (void)level->toString();
}

void editLevel(const std::shared_ptr<Area>& level, const std::string& text) {
    static const auto editor = std::make_shared<quarn::EditorAnimation>(960, 600);
    editor->setArea(level);
    const int w = level->getTotalWidth(), h = level->getTotalHeight();
    editor->select(0, 0, w, h, true);
    editor->invertSelection();
    editor->select(w - 1, h - 1, -w - 5, -h - 5, true);
    editor->select(w - 2, h - 2, 40, 40, true);
    if (!editor->isSelected(w - 1, h - 1) || editor->isSelected(w, h - 1)) {
        fail("the selection does not cover the level", text, std::to_string(w));
    }
    (void)editor->checkMapErrors();
    (void)editor->isRandomLevel();
    if ((level->getWidth() != 1 || level->getHeight() != 1) &&
        editor->saveArea(std::string("maps/fuzz.qhm"))) {
        fail("a level of several rooms was saved", text, std::to_string(w));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    quarn::Random::setSeed(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto tree = std::make_shared<XMLTree>(std::string_view(text));
    if (!tree->getRoot() || !Area::readMapGrid(tree->getRoot())) {
        // Unreadable maps give a generated cave, which the generators' own tests cover.
        return 0;
    }
    checkLevel(Area::createAreaFromData(tree, true, false), text, false);
    const auto edited = Area::createAreaFromData(tree, false, true);
    checkLevel(edited, text, true);
    editLevel(edited, text);
    return 0;
}
