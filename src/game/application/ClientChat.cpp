// The console's text: the slash commands carried out on this machine, chat sent to the server
// and the server's broadcasts written to the combat log; and the server's high-score list.

#include "application/Client.h"

#include "animations/CombatLogAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/EditorAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "gfx/Sequencer.h"
#include "net/ClientSocket.h"
#include "platform/Clock.h"
#include "screens/GameScreen.h"
#include "screens/HighscoreScreen.h"
#include "util/Debugger.h"
#include "util/Identifier.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Compared with the whole line, so other case or an added character makes it ordinary chat.
constexpr const char* HIDDEN_PHRASE = "I adore jam";
// Matched against the end of an admin message including the full stop, so it must agree with the
// server's wording to the letter.
constexpr const char* LIGHTNING_ENDING = "is struck by a bolt of lightning.";
// Only the start of an admin message has to match; whatever follows, such as a delay, does not
// matter.
constexpr const char* SHUTDOWN_START = "Server is shutting down";
constexpr int SHIRT_ENCOUNTER = 6;
// A profile that already has this heirloom does not get the shirt encounter again.
constexpr int PINK_ORDER_HEIRLOOM = 64;

// Ties a name in the /dog list to bits of the profile's tutorial value.
struct Topic {
    const char* name;
    // One bit for each page, no bit shared between topics. Introduction has 7, which is 1 + 2 + 4
    // and so three pages; Resting has 192, which is 64 + 128 and so two.
    int mask;
};

// The tutorial dog's topics, each with the pages that teach it.
constexpr std::array<Topic, 24> TOPICS = {{
    {"Introduction", 7},
    {"Basic attack", 8},
    {"Use object", 16},
    {"Loot item", 32},
    {"Resting", 192},
    {"Equip item", 1792},
    {"Drop item", 2048},
    {"Throw item", 4096},
    {"Ranged attack", 8192},
    {"Reload weapon", 16384},
    {"Use entrance", 32768},
    {"Talent intro", 196608},
    {"Talent usage", 262144},
    {"Talent hotkeys", 524288},
    {"Spell intro", 1048576},
    {"Spell usage", 2097152},
    {"Spell hotkeys", 4194304},
    {"Order friend", 8388608},
    {"Travel button", 16777216},
    {"Search button", 33554432},
    {"Jump button", 67108864},
    {"Look button", 134217728},
    {"Sort button", 268435456},
    {"Gain heritage", 536870912},
}};

// compare cuts the range at the end of the text, so a text shorter than the prefix is simply
// unequal and needs no length test.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The length test has to come first: the sizes are unsigned, so for a shorter text the subtraction
// would wrap round and compare would throw.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A whole decimal integer in the int range, an optional sign in front; none otherwise.
std::optional<int> parseDecimal(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a minus sign but no plus sign, so the plus is skipped by hand. The test
    // after it refuses +-5, which would otherwise be read as -5.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [last, error] = std::from_chars(begin, end, value);
    // Refuses an empty text or a lone plus, a number outside the int range, and anything left
    // over: 12a stops at the a, so last is not the end.
    if (begin == end || error != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

// Lines are dropped while there is no combat log, so callers need not test for one.
void log(const std::string& line) {
    if (Singletons::combatLog) {
        Singletons::combatLog->println(line);
    }
}

bool dungeonViewShown() {
    return Singletons::gameAnimation && Singletons::gameAnimation->isVisible();
}

} // namespace

// Gives the argument of a command that takes exactly one. The text is cut at every single blank,
// so "/search 3" gives 3, while "/search 3 4" and a double blank before the 3 make three pieces
// and give none.
std::optional<std::string> Client::filterTokenFromMessage(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        // For the last piece blank is npos, and substr cuts the oversized length at the end of the
        // text.
        pieces.push_back(text.substr(start, blank - start));
        if (blank == std::string::npos) {
            break;
        }
        start = blank + 1;
    }
    // Empty pieces at the end do not count.
    while (!pieces.empty() && pieces.back().empty()) {
        // This makes blanks after the argument harmless: "/search 3 " is cut into three pieces,
        // the last one empty, and is left with two.
        pieces.pop_back();
    }
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    return pieces[1];
}

// Entry point for a line typed in the console. What runConsoleCommand does not claim is sent as
// chat, and that includes a slash word it does not know.
void Client::Broadcast(const std::string& text) {
    Lock lock(Sequencer::sceneLock());
    if (!runConsoleCommand(text)) {
        sendChat(text);
    }
}

// Returns true when the line is used up, even if its argument was refused or nothing could be
// done, and false when it should go out as chat. Profile and hero may both be null and are tested
// at each use.
bool Client::runConsoleCommand(const std::string& text) {
    const auto& profile = Singletons::keyConfig;
    const auto& hero = Singletons::player;
    if (startsWith(text, "/search ")) {
        const auto argument = filterTokenFromMessage(text);
        // A missing or surplus argument ends here without a line in the log; the line is still
        // used up and does not reach the chat.
        if (!argument) {
            return true;
        }
        const auto count = parseDecimal(*argument);
        // Text that is no number and numbers outside the range get the same answer: 0, 7 and 3x
        // all end in the message below.
        if (count && *count >= 1 && *count <= 6) {
            if (profile) {
                profile->setSearches(*count);
            }
            log("Search retries have been set to " + std::to_string(*count) + ".");
            ConfDataSave();
        } else {
            log("$1/search only accepts values ranging from 1 through 6.");
        }
        return true;
    }
    if (text == "/dog") {
        // Without a profile no page counts as seen, so each topic gets the unseen mark.
        const int seen = profile ? profile->getTutorials() : 0;
        for (const Topic& topic : TOPICS) {
            // One seen page is enough for the whole topic: with seen at 1, the Introduction mask 7
            // gives 1, which is not zero, and the name is printed without the $1 mark.
            log(std::string((seen & topic.mask) != 0 ? "- " : "- $1") + topic.name);
        }
        log("Press $7[Shift]$0 to view all tutorial entries.");
        return true;
    }
    if (text == "/score") {
        if (hero) {
            log("Your current score is " + std::to_string(hero->getScore()) + ".");
        }
        return true;
    }
    if (text == "/hsort" || text == "/vsort") {
        const bool vertical = text == "/vsort";
        log(vertical ? "Items are now sorted vertically." : "Items are now sorted horizontally.");
        // The log line appears either way, but the profile is saved only when the order really
        // changes.
        if (profile && profile->isVerticalSort() != vertical) {
            profile->setVerticalSort(vertical);
            ConfDataSave();
        }
        return true;
    }
    if (text == "/skipnull") {
        // A step onto a cell with nothing to say writes no line whatever the option holds, so
        // the command says just that; the stored option keeps its value for older profiles.
        log("Null strings are never printed on the log.");
        return true;
    }
    if (text == "/resetdog") {
        // The dungeon view is needed because it is what shows the first page. The seen pages are
        // cleared before that call; in the other order the clearing would wipe out any mark the
        // call sets.
        if (dungeonViewShown()) {
            log("Tutorial dog is ready to guide you once more.");
            if (profile) {
                profile->setTutorials(0);
            }
            Singletons::gameAnimation->showTutorial(TutorialDefines::INTRO_PAGE_1);
        } else {
            log("Tutorial dog can only be reset while in dungeon.");
        }
        return true;
    }
    if (text == "/resetscores") {
        log("Your personal highscores have been reset.");
        if (profile) {
            profile->clearHighscores();
        }
        ConfDataSave();
        return true;
    }
    if (text == HIDDEN_PHRASE) {
        startShirtEncounter();
        return false; // the phrase is chat as well
    }
    // Has to be tested before the general /edit branch, which matches the same text and would
    // swallow it.
    if (startsWith(text, "/edit test ")) {
        // 11 is the length of "/edit test " with its last blank, so "/edit test cave" leaves cave.
        // Offline that becomes the area cave.qhm for the hero; online the bare id goes to
        // MapDataLoad.
        const std::string id = text.substr(11);
        if (offline) {
            if (hero) {
                hero->setNextArea(id + ".qhm");
            }
        } else {
            MapDataLoad(id);
        }
        return true;
    }
    // Claims every other line that begins this way, so a mistyped editor command does not end up
    // in the chat.
    if (startsWith(text, "/edit")) {
        runEditorCommand(text);
        return true;
    }
    if (text == "/?" || text == "/help") {
        log("You can view and change key bindings in the options menu $7[F1]$0.");
        log("Commands: $7/search, /dog, /score, /hsort, /vsort, /skipnull, /resetdog, "
            "/resetscores");
        log("Press $7[Shift]$0 + $7[G]$0 to bring up the console while showing history.");
        return true;
    }
    return false;
}

// Does nothing, and says nothing, unless all conditions hold; the typed phrase goes out as chat in
// either case.
void Client::startShirtEncounter() {
    const auto& hero = Singletons::player;
    const auto& profile = Singletons::keyConfig;
    const auto& view = Singletons::gameAnimation;
    // The null tests stand first because the later ones use hero and profile. The encounter needs
    // a pink shirt with no armour equipped over it, a visible dungeon and a profile still without
    // the heirloom.
    if (!hero || !profile || profile->getHeirloom(PINK_ORDER_HEIRLOOM) || !hero->isPinkShirt() ||
        !dungeonViewShown() || hero->getEquippedItem(Equipment::ARMOUR)) {
        return;
    }
    // The view can be without an area, and then there is nothing to start or repaint.
    if (const auto level = view->getArea()) {
        level->handleShirtEncounter(SHIRT_ENCOUNTER);
        view->repaintAll(true);
    }
}

// Sub-commands must match exactly; other text falls through all branches with no effect. The
// editor object may be null, so check and save test it before use.
void Client::runEditorCommand(const std::string& text) {
    if (!dungeonViewShown()) {
        log("Sorry, map editor only works while you are in a dungeon.");
    }
    const auto& editor = Singletons::editorAnimation;
    // The console keeps none of the editor's sub-commands in its history, only the opener.
    const auto remember = [] {
        if (Singletons::console) {
            Singletons::console->addHistoryEntry(std::string("/edit"));
        }
    };
    if (text == "/edit") {
        log("Type $7/edit help$0 to view more editor commands.");
        gameScreen->enterEditor(false);
    } else if (text == "/edit help") {
        log("Editor commands: $7/edit$0 opens the editor, $7/edit new$0 opens the editor with a "
            "new map.");
        log("$7/edit check$0 can be used to check that the map does not break any design guide "
            "lines.");
        log("$7/edit save$0 saves the map on your computer (or uploads it to a server if playing "
            "online).");
    } else if (text == "/edit new") {
        remember();
        gameScreen->enterEditor(true);
    } else if (text == "/edit check") {
        remember();
        // checkMapErrors returns true when it finds errors, so the all-clear is printed only on
        // false.
        if (editor && !editor->checkMapErrors()) {
            log("Map check finished. No errors were found.");
        }
    } else if (text == "/edit save") {
        remember();
        // The check is run again on each save, so a map changed since the last "/edit check"
        // cannot be stored with errors.
        if (!editor || editor->checkMapErrors()) {
            return;
        }
        // Each save gets a new id and thus a new file, so saving twice leaves two maps and
        // overwrites neither.
        const std::string path = "maps/" + Identifier::createUniqueID() + ".qhm";
        if (editor->saveArea(path)) {
            log("Map saved as $7" + Debugger::getBasePath() + path);
            // The upload works from the path of the local file, so it starts only after that file
            // has been written.
            if (!offline) {
                MapDataSave(path);
            }
        } else {
            log("$1Cannot write file:$0 " + Debugger::getBasePath() + path);
        }
    }
}

// Sends one chat line with the speaker's details. Nothing is printed here on success; the player's
// own line appears when the server sends it back to handleBroadcastEvent.
void Client::sendChat(const std::string& text) {
    if (offline || !socket) {
        return; // nobody to talk to
    }
    const std::int64_t now = Clock::millis();
    // A message that comes exactly at the interval is still refused; it has to be at least one
    // millisecond later.
    if (now - lastBroadcastTime <= BROADCAST_INTERVAL) {
        log("$5Server:$1 You have to wait two seconds before sending another message.");
        return;
    }
    // Set only for a message that passes the test, so impatient attempts in between do not
    // lengthen the wait.
    lastBroadcastTime = now;
    // The socket codes every value once more; the peer's reader decodes the message twice.
    Socket::Attributes attributes = {
        {"message", XMLTree::addEntities(text)},
        {"language", std::to_string(ConsoleAnimation::getLanguage(text))}};
    const auto& hero = Singletons::player;
    // Title and level are optional parts of the message: without a hero the text goes out with
    // neither, and a hero without a title sends only the level.
    if (hero && hero->getTitle()) {
        attributes.emplace_back("title", *hero->getTitle());
    }
    if (hero) {
        attributes.emplace_back("level", std::to_string(hero->getLevel()));
    }
    socket->sendMessage("broadcast", attributes);
}

// Sorts a server message by its sender, and the order of the tests matters: errors first, then
// admin, crier, the player's own lines and last the other players. Only that last group passes the
// language filter.
void Client::handleBroadcastEvent(XMLTree& reply) {
    const auto root = reply.getRoot();
    if (const auto error = root->getAttribute("error")) {
        log("$5Server:$1 " + *error);
        return;
    }
    const auto coded = root->getAttribute("message");
    // The XML reader has already undone one layer of entity coding; this undoes the one sendChat
    // put on, so that a typed ampersand reads as an ampersand again.
    const auto message = coded ? XMLTree::parseEntities(*coded) : std::nullopt;
    const auto source = root->getAttribute("source");
    const auto& hero = Singletons::player;
    // A message without text or sender, or one that arrives while there is no hero, is dropped.
    // Only text that fails to decode leaves a debug line.
    if (!message || !source || !hero) {
        if (coded && !message) {
            Debugger::println("Client.handleBroadcastEvent: a message that does not decode "
                              "was dropped",
                              Debugger::DEBUG);
        }
        return;
    }
    const auto title = root->getAttribute("title");
    const std::string label = *source + (title ? " " + *title : std::string());
    const std::string ownName = hero->getUnmodifiedName().value_or(std::string());
    // A missing attribute compares unequal to the text, so it counts as not admin.
    if (root->getAttribute("admin") == "true") {
        const std::string firstWord = message->substr(0, message->find(' '));
        // The message strikes this player only if its first word is the hero's unmodified name.
        // For any other name it is printed as a normal admin line.
        if (endsWith(*message, LIGHTNING_ENDING) && firstWord == ownName) {
            log("$5Admin strikes you with a bolt of lightning.");
            // The cause has to be set before the health is taken away, so that it is in place when
            // the hero dies.
            hero->setCauseOfDeath(Singletons::getPronounString(0, true).value_or("He") +
                                  " died of a lightning bolt zapped by a mad server admin.");
            // Takes away exactly what is left: a hero with 37 health is adjusted by -37 and ends
            // at 0.
            hero->adjustHealth(-hero->getHealth(), std::nullopt);
            if (Singletons::gameAnimation) {
                Singletons::gameAnimation->repaintAll(true);
            }
            return;
        }
        log("$5Admin:$7 " + *message);
        // The announcement's wording is the only trigger for this save; if the server phrases it
        // otherwise, TempDataSave is not called here.
        if (startsWith(*message, SHUTDOWN_START)) {
            TempDataSave();
        }
        return;
    }
    if (root->getAttribute("crier") == "true") {
        log(label + ":$7 " + *message);
        return;
    }
    // The player's own line comes back from the server and is recognised by name. It is shown
    // whatever its language value.
    if (*source == ownName) {
        log("$6" + label + ":$7 " + *message);
        return;
    }
    const auto languageText = root->getAttribute("language");
    const auto language = languageText ? parseDecimal(*languageText) : std::nullopt;
    const int setting = Singletons::console ? Singletons::console->getLanguage() : 0;
    // A line is shown when its value is not above the console's setting: with the setting at 1, a
    // line with 2 is hidden and one with 1 is shown. A missing or unreadable value counts as -1
    // and so passes at a setting of 0 or more.
    if (language.value_or(-1) <= setting) {
        log("$3" + label + ":$7 " + *message);
    }
}

// Offline the screen fills itself from local scores. Online only the request goes out, and the
// list arrives in handleHighscoreListEvent.
void Client::HighscoreList() {
    Lock lock(Sequencer::sceneLock());
    if (offline) {
        highscoreScreen->showOfflineHighscores();
    } else if (socket) {
        socket->sendMessage("highscorelist");
    }
}

// Builds a new tree from the server's list with a limited number of entries, each with a value
// that fits an int. The reply itself is left unchanged.
std::shared_ptr<XMLTree> Client::boundHighscores(XMLTree& reply) {
    const auto root = reply.getRoot();
    const auto list = root ? root->getChild() : nullptr;
    if (!list) {
        // Nothing to walk: the screen says that no list is available.
        auto empty = std::make_shared<XMLTree>();
        // Keeps the root's name and attributes for the screen; without a root the tree stays
        // empty.
        if (root) {
            empty->setRoot(XMLNode::copy(root));
        }
        return empty;
    }
    auto bounded = XMLNode::create(list->getName());
    bounded->setAttributes(list->getAttributes());
    // The children are a ring (the last one's next is the first): walk them by index.
    const int read = std::min(list->countChildren(), HIGHSCORE_ENTRIES);
    for (int i = 0; i < read; ++i) {
        const auto entry = list->getChild(i);
        const auto value = entry->getAttribute("value");
        if (value && parseDecimal(*value)) {
            // A copy is added so that the original stays linked in its own ring, which the loop is
            // still walking by index.
            bounded->addChild(XMLNode::copy(entry));
        }
    }
    // The outer node is rebuilt with its attributes and this one list, so further children of the
    // server's root are left out.
    auto message = XMLNode::create(root->getName());
    message->setAttributes(root->getAttributes());
    message->addChild(bounded);
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(message);
    return tree;
}

void Client::handleHighscoreListEvent(XMLTree& reply) {
    // The answer may arrive after the player has left the screen; it is then dropped, as is an
    // error reply.
    if (reply.getRoot()->getAttribute("error") || !highscoreScreen->isVisible()) {
        return;
    }
    highscoreScreen->showHighscores(boundHighscores(reply));
}

} // namespace quarn
