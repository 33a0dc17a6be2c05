/*
 * Builds the two texts that go with an installed game, the list of changes as HTML and the readme
 * as plain text, and writes them to a folder. Both take the version from one constant, so they
 * cannot disagree about it. write asks changes and readme for their texts and stores each under
 * its own file name; the texts themselves depend on no input and can be fetched without writing
 * anything.
 */
#include "InstallTexts.h"

#include "util/FileManager.h"

#include <system_error>

namespace quarn {

namespace {

// The version the game program shows on its splash dialog.
constexpr const char* GAME_VERSION = "Version 1.06 (140112)";

} // namespace

// Returns a fragment that starts at the heading, without html or body tags around it. The text
// goes out as it stands, so a character such as & or < in a new entry has to be written as an HTML
// entity.
std::string InstallTexts::changes() {
    // The first piece has to be a std::string: two plain character pointers cannot be added. The
    // literals after the version are joined by the compiler into one.
    return std::string("<h3>Quarnhall ") + GAME_VERSION +
           "</h3>\n"
           "<p>This version holds:</p>\n"
           "<ul>\n"
           "<li>Offline play: local profiles, the terms, hero creation with looks, point buy and "
           "heritages, saved and found again on the next start.</li>\n"
           "<li>The town with its seven merchants, repairs, identification and enchanting, two "
           "shrines, the inn and the quest.</li>\n"
           "<li>The dungeon: caves, mazes, mines, lairs and the shipped levels, with traps, "
           "doors, levers, boulders, graves, trainers, light and fog of war.</li>\n"
           "<li>Turn-based fights in melee, with bows, throws, wands and thirty spells of three "
           "schools; status effects, talents and levels.</li>\n"
           "<li>Items to find, identify, enchant, cook and trade; high scores, challenges and "
           "the king's court at the end.</li>\n"
           "<li>The map editor: draw a level, check it and play it.</li>\n"
           "</ul>\n"
           "<p>Online play needs a game server, which this version does not bring.</p>\n";
}

// The lines are broken by hand and the option texts aligned with blanks, so an edit has to keep
// the columns. Defaults and limits such as 960, 600 and 5 are plain words here, not taken from
// constants; when the game's options change, this text has to be changed by hand.
std::string InstallTexts::readme() {
    return std::string("Quarnhall ") + GAME_VERSION +
           "\n"
           "\n"
           "Starting the game\n"
           "-----------------\n"
           "The launcher starts the game program client/quarn in the folder that holds the\n"
           "folders \"client\" and \"update\". The game keeps the player's files there: the\n"
           "profiles and heroes in \"users\", the maps of the editor in \"maps\", the server\n"
           "list in \"servers.xml\", and \"debug.xml\" with -debug.\n"
           "\n"
           "Expert settings\n"
           "---------------\n"
           "The text of the launcher's expert settings is added to the game's command line as\n"
           "typed, split at blanks. The game reads these options; every other word is ignored.\n"
           "An option with a value takes the word after it.\n"
           "\n"
           "  -x N        Left edge of the game window on the screen, in pixels. Used together\n"
           "              with -y, when both are 0 or more; otherwise the window is centred.\n"
           "  -y N        Top edge of the game window on the screen, in pixels.\n"
           "  -w N        Width of the game window in pixels (at least 960, at most the usable\n"
           "              width of the screen). Default: the width of the screen.\n"
           "  -h N        Height of the game window in pixels (at least 600, at most the usable\n"
           "              height of the screen). Default: the height of the screen. From 1440 x\n"
           "              900 on the game draws its large tiles. A window of the screen's size\n"
           "              has no frame.\n"
           "  -fs         A window without frame.\n"
           "  -user NAME  The account name the login screen starts with.\n"
           "  -login      Logs in once, as soon as the window shows, with the account name of\n"
           "              -user and the password the launcher hands over.\n"
           "  -pass TEXT  Ignored: a password on the command line could be read by every user of\n"
           "              the machine. The launcher hands the password of its account settings\n"
           "              to the game in the environment variable QUARN_PASSWORD instead.\n"
           "  -sleep N    Pause of the drawing loop after each frame, in milliseconds, while the\n"
           "              window is active. Default: 5. A larger value costs less processor\n"
           "              time and gives fewer frames.\n"
           "  -debug      Writes the game's log to \"debug.xml\" in the game's working folder\n"
           "              and shows the frame rate.\n"
           "  -dynamic    Shows the window at once, without the splash picture that loads the\n"
           "              pictures and sounds first; they load when they are first needed.\n"
           "  -uselocal   Uses only the servers of \"servers.xml\" and does not fetch the public\n"
           "              server list.\n"
           "  -windows    Has no effect on this system (the launcher passes it on when it was\n"
           "              started with it).\n"
           "\n"
           "The launcher makes -fs, -x, -y, -w and -h from its window settings, and -user and\n"
           "-login from its account settings; options typed in the expert settings come after\n"
           "them, and the game takes the last value given for an option.\n";
}

// Returns true when both files are written and leaves error untouched then. The first failure ends
// the work with the path in error; if that is the second file, the first one stays in the folder.
bool InstallTexts::write(const std::filesystem::path& folder, std::string& error) {
    std::error_code ignored;
    // Creates missing parent folders too, and a folder that already exists is no error. The
    // overload with an error code does not throw on a file system error; the result is not looked
    // at, because a folder that is still missing shows up as a failed write below.
    std::filesystem::create_directories(folder, ignored);
    // Both texts are built before the first file is written. The changes come first, then the
    // readme, and the list lives until the loop ends, so the references to name and text stay
    // valid.
    for (const auto& [name, text] : {std::pair<const char*, std::string>{CHANGES_FILE, changes()},
                                     std::pair<const char*, std::string>{README_FILE, readme()}}) {
        const std::string path = (folder / name).string();
        if (!FileManager::writeFile(path, text, true)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace quarn
