// User maps: the hero's one upload, the maps fetched from the server as the next level, and the
// map files dropped onto the window while the editor is open.

#include "application/Client.h"

#include "animations/CombatLogAnimation.h"
#include "animations/EditorAnimation.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ErrorDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "gfx/Sequencer.h"
#include "net/ClientSocket.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <exception>
#include <filesystem>

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The lowest level that may upload: a hero of level 10 is refused, one of level 11 is accepted.
constexpr int MIN_UPLOAD_LEVEL = 11;
// The checks below compare exactly four characters, so an ending of another length needs their
// literal 4 changed as well.
constexpr const char* MAP_ENDING = ".qhm";
constexpr const char* ONE_FILE_TEXT = "Sorry, only one file may be imported at a time.";
constexpr const char* UNSUPPORTED_TEXT = "Sorry, only Quarnhall map files are supported.\n";
constexpr const char* EXCEPTION_TEXT = "Sorry, an exception occurred during the map import.";

} // namespace

// A check by position, not by length: digits may stand anywhere, T only at index 8 and M only at
// index 15. So "12345" passes, while "1234T" fails because its T is at index 4. isMapFileName is
// the strict test for names that reach the disk.
bool Client::isRequestableMapId(const std::string& id) {
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool allowed =
            (c >= '0' && c <= '9') || (i == 8 && c == 'T') || (i == 15 && c == 'M');
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// The whole name must be 19 id characters and the ending, 23 in all, as in
// "00000000T000000M000.qhm". Here T and M are required: a digit at index 8 or 15 fails. The size
// is tested first, which keeps the comparison and the loop within the string. No path separator
// can pass.
bool Client::isMapFileName(const std::string& name) {
    static constexpr std::size_t ID_LENGTH = 19;
    if (name.size() != ID_LENGTH + 4 || name.compare(ID_LENGTH, 4, MAP_ENDING) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < ID_LENGTH; ++i) {
        const char c = name[i];
        const bool allowed = i == 8 ? c == 'T' : i == 15 ? c == 'M' : (c >= '0' && c <= '9');
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// Each hero has one upload: a nonzero MAPS_UPLOADED count refuses another. A refusal is silent,
// whether it comes from the level, the count, the path or the connection.
void Client::MapDataSave(const std::optional<std::string>& path) {
    Lock lock(Sequencer::sceneLock());
    const auto& hero = Singletons::player;
    if (!hero || hero->getLevel() < MIN_UPLOAD_LEVEL ||
        hero->getStatistic(Statistics::MAPS_UPLOADED) != 0 || !path || !socket) {
        return;
    }
    const auto text = FileManager::readFile(*path);
    if (!text) {
        return;
    }
    // The body goes into the message as it is: only a map that is a whole XML text may travel,
    // and it travels in the tree's own text form.
    XMLTree map(*text);
    if (!map.getRoot()) {
        Debugger::println("Client.MapDataSave: " + *path + " is no map document; not uploaded",
                          Debugger::DEBUG);
        return;
    }
    // The upload is used up on sending, whatever the server answers.
    hero->incStatistic(Statistics::MAPS_UPLOADED);
    socket->sendMessage("mapdatasave", {}, map.toString());
}

// HeroSave(false) asks for an answer, so handleHeroSaveEvent runs next and normally loads the hero
// again.
void Client::handleMapDataSaveEvent(XMLTree& reply) {
    if (showError(reply, ErrorDefines::MAP_UPLOAD_ERROR)) {
        return;
    }
    if (Singletons::combatLog) {
        Singletons::combatLog->println(
            std::string("$5Server:$0 Your map has been uploaded to the server."));
    }
    // The raised upload count reaches the hero's save.
    HeroSave(false);
}

// Without an id the request goes out with no mapid attribute. An id of the wrong form is dropped
// without a message, and nothing is sent.
void Client::MapDataLoad(const std::optional<std::string>& mapId) {
    Lock lock(Sequencer::sceneLock());
    if (offline || !socket) {
        return;
    }
    if (!mapId) {
        socket->sendMessage("mapdataload");
        return;
    }
    if (!isRequestableMapId(*mapId)) {
        return;
    }
    socket->sendMessage("mapdataload", {{"mapid", *mapId}});
}

// Every failure is only logged, so a failed download never interrupts play with a box. Each check
// returns before setNextArea, which leaves the hero's next area unchanged.
void Client::handleMapDataLoadEvent(XMLTree& reply) {
    const auto root = reply.getRoot();
    if (const auto error = root->getAttribute("error")) {
        Debugger::println(*error, Debugger::DEBUG);
        return;
    }
    const auto element = root->getChild();
    if (!element) {
        Debugger::println("Client.handleMapDataLoadEvent: the reply holds no map", Debugger::DEBUG);
        return;
    }
    // The map becomes a tree of its own, so the steps below work on it alone and leave the reply
    // as it came.
    XMLTree map(XMLNode::copy(element));
    const auto mapRoot = map.getRoot();
    const auto name = mapRoot->getAttribute("file");
    if (!name) {
        Debugger::println("Client.handleMapDataLoadEvent: the map has no file name",
                          Debugger::DEBUG);
        return;
    }
    // The server names the file: only a map id with its ending may become a file in "maps".
    if (!isMapFileName(*name)) {
        Debugger::println("Client.handleMapDataLoadEvent: ignored the map file name \"" + *name +
                              "\"; a map is stored only under its map id and " + MAP_ENDING,
                          Debugger::DEBUG);
        return;
    }
    // Taken off before the checksum is tested and the text is written, so the name counts in
    // neither. The local copy of the name is still used for the path.
    mapRoot->removeAttribute("file");
    if (!Singletons::verifyChecksum(map)) {
        Debugger::println("Client.handleMapDataLoadEvent: the map " + *name +
                              " does not match its checksum",
                          Debugger::DEBUG);
        return;
    }
    // The file must be on disk before the hero is pointed at it, otherwise the next area would
    // name a map that was not stored.
    if (!FileManager::writeFile("maps/" + *name, map.toString())) {
        Debugger::println("Client.handleMapDataLoadEvent: cannot write maps/" + *name,
                          Debugger::DEBUG);
        return;
    }
    if (Singletons::player) {
        Singletons::player->setNextArea(*name);
    }
    Debugger::println("A map has been downloaded from the server.", Debugger::DEBUG);
}

// Acts only while the editor is shown. The import runs in stages, and the number in the error text
// tells where it stopped: 1 for the ending, 2 for reading the file, 3 for building the level.
void Client::drop(const std::vector<std::string>& files) {
    Lock lock(Sequencer::sceneLock());
    const auto& editor = Singletons::editorAnimation;
    if (!editor || !editor->isEditorShown()) {
        return; // not for us
    }
    try {
        if (files.size() != 1) {
            showMessage(ONE_FILE_TEXT, ErrorDefines::MAP_IMPORT_ERROR);
            return;
        }
        // The path is resolved first, so for a link the ending is tested on the file it leads to.
        // This call can throw, and the catch below turns that into a message.
        const std::string path = std::filesystem::weakly_canonical(files.front()).string();
        // The length test comes first because size() - 4 is unsigned: for a path of 3 characters
        // it would wrap to a huge position, and compare would throw.
        if (path.size() < 4 || path.compare(path.size() - 4, 4, MAP_ENDING) != 0) {
            showMessage(std::string(UNSUPPORTED_TEXT) + "(Error: 1)",
                        ErrorDefines::MAP_IMPORT_ERROR);
            return;
        }
        const auto text = FileManager::readFile(path, true);
        if (!text) {
            showMessage(std::string(UNSUPPORTED_TEXT) + "(Error: 2)",
                        ErrorDefines::MAP_IMPORT_ERROR);
            return;
        }
        const auto tree = std::make_shared<XMLTree>(*text);
        // A file without a root is logged but not refused. The tree still goes to
        // createAreaFromData, and only a null level ends the import.
        if (!tree->getRoot()) {
            Debugger::println("Client.drop: " + path +
                                  " is no map document; the editor opens a generated level",
                              Debugger::DEBUG);
        }
        const bool stairs = Random::uniform() < 0.5;
        const auto level = Area::createAreaFromData(tree, stairs, true);
        if (!level) {
            showMessage(std::string(UNSUPPORTED_TEXT) + "(Error: 3)",
                        ErrorDefines::MAP_IMPORT_ERROR);
            return;
        }
        // Reached only when every stage has succeeded, so a failed import leaves the editor's
        // present area in place.
        editor->setArea(level);
        requestFocus(std::dynamic_pointer_cast<Animation>(editor));
    } catch (const std::exception& e) {
        // The exception's own text goes to the log, while the player sees a general message.
        Debugger::println(std::string("Client.drop: ") + e.what(), Debugger::DEBUG);
        showMessage(EXCEPTION_TEXT, ErrorDefines::MAP_IMPORT_ERROR);
    }
}

} // namespace quarn
