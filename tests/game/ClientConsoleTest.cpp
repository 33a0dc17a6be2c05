/*
 * Drives the client through typed chat text, server messages and dropped files, and checks what
 * comes out: lines on the combat log, message boxes, stored files, and the save, load and upload
 * requests, which a subclass records instead of carrying out. Typed text goes in through run,
 * broadcasts through received, and other replies straight to their handlers. Much of the state is
 * in Singletons and is shared by the cases of a table, so the loops put back what a case may have
 * changed. Commands and replies are handled under the scene lock, while filesDropped is called
 * without it.
 */
#include "ClientTestSupport.h"

#include "animations/CombatLogAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/EditorAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "dungeons/Area.h"
#include "dungeons/Extra.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "gfx/animations/MessageBoxAnimation.h"
#include "platform/Clock.h"
#include "screens/GameScreen.h"
#include "screens/HighscoreScreen.h"
#include "support/LogCapture.h"
#include "support/game/LevelPicture.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace quarn {
namespace {

using test::ClientTest;
using Lines = std::vector<std::string>;
using Calls = std::vector<std::string>;

// The application with its console commands real and the requests they lead to recorded.
class ConsoleApplication : public Client {
public:
    ConsoleApplication() : Client({"-dynamic"}, 1280, 800, false) {}

    // The overrides note the request and do not call the base class, so no request is carried out.
    // The order of the entries is the order of the calls.
    void ConfDataSave() override { calls.push_back("ConfDataSave"); }
    // The flag is not recorded, so the tests cannot tell the two kinds of call apart.
    void HeroSave(bool) override { calls.push_back("HeroSave"); }
    void TempDataSave() override { calls.push_back("TempDataSave"); }
    void HeroLoad() override { calls.push_back("HeroLoad"); }
    // An absent id is noted as "none" and an empty one as nothing between the brackets, which
    // keeps the two cases distinguishable.
    void MapDataLoad(const std::optional<std::string>& id) override {
        calls.push_back("MapDataLoad(" + id.value_or("none") + ")");
    }
    void MapDataSave(const std::optional<std::string>& path) override {
        calls.push_back("MapDataSave(" + path.value_or("none") + ")");
    }
    void setOffline(bool value) { offline = value; }

    Calls calls;

protected:
    // The music hooks do nothing and report silence, so the application can run without sound
    // output.
    bool isMusicPlaying(int) override { return false; }
    void startMusic(int) override {}
    void stopMusic(int) override {}
    void closeMusic(int) override {}
};

class ClientConsoleTest : public ClientTest {
protected:
    // The application is constructed first, and the singletons are then set to known values over
    // whatever its start left in them. The hero's name matters: broadcasts from "Conan" count as
    // his own, and the admin's lightning looks for it. The hidden game view stands for being
    // outside the dungeon; tests that need the dungeon make it visible.
    void SetUp() override {
        ClientTest::SetUp();
        app = std::make_unique<ConsoleApplication>();
        app->setOffline(true);
        Singletons::keyConfig = std::make_shared<KeyConfig>();
        Singletons::player = Player::create();
        Singletons::player->setName("Conan");
        Singletons::console->setCyrillic(false);
        Singletons::console->setUniversal(false);
        Singletons::combatLog->clear();
        Singletons::gameAnimation->setVisible(false);
    }
    void TearDown() override {
        // The application goes before the base fixture takes down the surroundings it was built
        // in.
        app.reset();
        ClientTest::TearDown();
    }
    // Log and recorded calls are emptied first, so the returned lines and app->calls describe this
    // one text. A second run discards the calls of the first. The scene lock is taken here, so
    // callers release their own before calling.
    Lines run(const std::string& text) {
        std::lock_guard lock(Sequencer::sceneLock());
        Singletons::combatLog->clear();
        app->calls.clear();
        app->Broadcast(text);
        return Singletons::combatLog->getLines();
    }
    // Looks the profile up anew on each call, because tests replace the KeyConfig; a reference
    // kept across such a replacement would dangle.
    KeyConfig& profile() { return *Singletons::keyConfig; }

    std::unique_ptr<ConsoleApplication> app;
};

TEST_F(ClientConsoleTest, FilterTokenTakesTheSecondOfExactlyTwoPieces) {
    // Pieces are separated by single blanks. Empty pieces at the end are dropped, so "/search 3
    // " still has two, while "/search " has only one. Empty pieces at the front count: " 3" is an
    // empty piece followed by "3", and the token is found.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"/search 3", "3"},
        {"/search 3 ", "3"},
        {"/search 3   ", "3"},
        {"/search", std::nullopt},
        {"/search ", std::nullopt},
        {"/search 3 4", std::nullopt},
        {"/search  3", std::nullopt}, // the empty piece between two blanks counts
        {" 3", "3"},
        {"", std::nullopt},
    };
    for (const auto& [text, token] : cases) {
        EXPECT_EQ(Client::filterTokenFromMessage(text), token) << '"' << text << '"';
    }
}

TEST_F(ClientConsoleTest, CommandsAnswerOnTheLogAndSaveOnlyWhatChanged) {
    const std::string range = "$1/search only accepts values ranging from 1 through 6.";
    const std::string dungeonOnly = "Sorry, map editor only works while you are in a dungeon.";
    // One command with its surroundings: arrange prepares a fresh profile, lines and calls are
    // compared in full, and check looks at the profile afterwards. Empty lines and calls therefore
    // demand that nothing was logged or requested.
    struct Case {
        std::string text;
        std::function<void(KeyConfig&)> arrange;
        Lines lines;
        Calls calls;
        std::function<bool(KeyConfig&)> check;
    };
    const auto none = [](KeyConfig&) {};
    const auto any = [](KeyConfig&) { return true; };
    // Sorting answers in each case but asks for a save only if the setting changes: /hsort on a
    // profile that is already horizontal records no call. The search range is tried at its upper
    // end, on both sides of it, with a word, and with 99999999999, which does not fit into 32
    // bits.
    const std::vector<Case> cases = {
        {"/search 3",
         none,
         {"Search retries have been set to 3."},
         {"ConfDataSave"},
         [](KeyConfig& k) { return k.getSearches() == 3; }},
        {"/search 6", none, {"Search retries have been set to 6."}, {"ConfDataSave"}, any},
        {"/search 7", none, {range}, {}, [](KeyConfig& k) { return k.getSearches() != 7; }},
        {"/search 0", none, {range}, {}, any},
        {"/search x", none, {range}, {}, any},
        {"/search 99999999999", none, {range}, {}, any},
        {"/search 3 4", none, {}, {}, any},
        {"/search ", none, {}, {}, any},
        // No command: chat, which goes nowhere offline.
        {"/search", none, {}, {}, any},
        {"/Dog", none, {}, {}, any},
        {"/score ", none, {}, {}, any},
        {"/nosuchcommand", none, {}, {}, any},
        {"/score",
         none,
         {"Your current score is " + std::to_string(Singletons::player->getScore()) + "."},
         {},
         any},
        {"/hsort",
         [](KeyConfig& k) { k.setVerticalSort(false); },
         {"Items are now sorted horizontally."},
         {},
         any},
        {"/hsort",
         [](KeyConfig& k) { k.setVerticalSort(true); },
         {"Items are now sorted horizontally."},
         {"ConfDataSave"},
         [](KeyConfig& k) { return !k.isVerticalSort(); }},
        {"/vsort",
         [](KeyConfig& k) { k.setVerticalSort(false); },
         {"Items are now sorted vertically."},
         {"ConfDataSave"},
         [](KeyConfig& k) { return k.isVerticalSort(); }},
        {"/vsort",
         [](KeyConfig& k) { k.setVerticalSort(true); },
         {"Items are now sorted vertically."},
         {},
         any},
        // No step writes an empty line whatever the option holds: the answer says so, and a
        // stored option keeps its value.
        {"/skipnull",
         [](KeyConfig& k) { k.setSkipNull(true); },
         {"Null strings are never printed on the log."},
         {},
         [](KeyConfig& k) { return k.skipNull(); }},
        {"/skipnull",
         [](KeyConfig& k) { k.setSkipNull(false); },
         {"Null strings are never printed on the log."},
         {},
         [](KeyConfig& k) { return !k.skipNull(); }},
        {"/resetdog",
         [](KeyConfig& k) { k.setTutorials(12); },
         {"Tutorial dog can only be reset while in dungeon."},
         {},
         [](KeyConfig& k) { return k.getTutorials() == 12; }},
        {"/resetscores",
         none,
         {"Your personal highscores have been reset."},
         {"ConfDataSave"},
         [](KeyConfig& k) { return k.getHighscores() == 0; }},
        {"/help",
         none,
         {"You can view and change key bindings in the options menu $7[F1]$0.",
          "Commands: $7/search, /dog, /score, /hsort, /vsort, /skipnull, /resetdog, /resetscores",
          "Press $7[Shift]$0 + $7[G]$0 to bring up the console while showing history."},
         {},
         any},
        {"/?",
         none,
         {"You can view and change key bindings in the options menu $7[F1]$0.",
          "Commands: $7/search, /dog, /score, /hsort, /vsort, /skipnull, /resetdog, "
          "/resetscores",
          "Press $7[Shift]$0 + $7[G]$0 to bring up the console while showing history."},
         {},
         any},
        // Starts with "/edit": outside the dungeon only the dungeon line, and nothing else.
        {"/editx", none, {dungeonOnly}, {}, any},
        {"/edit nonsense", none, {dungeonOnly}, {}, any},
        {"/edit help",
         none,
         {dungeonOnly,
          "Editor commands: $7/edit$0 opens the editor, $7/edit new$0 opens the editor with a new "
          "map.",
          "$7/edit check$0 can be used to check that the map does not break any design guide "
          "lines.",
          "$7/edit save$0 saves the map on your computer (or uploads it to a server if playing "
          "online)."},
         {},
         any},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new profile for each case, so that a setting changed by one command cannot satisfy the
        // check of the next.
        Singletons::keyConfig = std::make_shared<KeyConfig>();
        // Gives /resetscores something to clear; with an empty list its check would pass without
        // any work done.
        profile().addHighscore("Ann", 100, false);
        c.arrange(profile());
        // The command has to run before the two checks below, which read the calls and the profile
        // it leaves behind.
        EXPECT_EQ(run(c.text), c.lines);
        EXPECT_EQ(app->calls, c.calls);
        EXPECT_TRUE(c.check(profile()));
    }
}

TEST_F(ClientConsoleTest, TheDogListsEveryTopicAndMarksTheUnseen) {
    auto lines = run("/dog");
    // 24 topics and one closing hint. The size check is fatal because fixed indexes up to 24
    // follow.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "- $1Introduction");
    EXPECT_EQ(lines[23], "- $1Gain heritage");
    for (int i = 0; i < 24; ++i) {
        EXPECT_NE(lines[i].find("$1"), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines[24], "Press $7[Shift]$0 to view all tutorial entries.");

    // Any page of a topic marks it seen: one of the two resting pages, the last intro page.
    profile().setTutorials(64 | 4);
    lines = run("/dog");
    EXPECT_EQ(lines[0], "- Introduction");
    EXPECT_EQ(lines[1], "- $1Basic attack");
    EXPECT_EQ(lines[4], "- Resting");
    EXPECT_TRUE(app->calls.empty()) << "the list saves nothing";
}

TEST_F(ClientConsoleTest, TheDogIsResetOnlyInTheDungeon) {
    // With all bits set, each page counts as seen, so a reset that missed one would leave its bit
    // behind.
    profile().setTutorials(~0);
    Singletons::gameAnimation->setVisible(true);
    const auto lines = run("/resetdog");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Tutorial dog is ready to guide you once more.");
    // The intro page is shown again, and only the view's showing of it saves the profile.
    EXPECT_EQ(profile().getTutorials() & ~1, 0);
    EXPECT_LE(app->calls.size(), 1u);
}

TEST_F(ClientConsoleTest, EditTestPicksTheNextLevel) {
    const std::string id = "20261219T190000M001";
    ASSERT_TRUE(FileManager::writeFile("maps/" + id + ".qhm", "<map/>"));
    // Offline the local map becomes the next level; a name of another form is refused by the
    // hero.
    run("/edit test " + id);
    // The next area is the bare file name with its ending, without the maps folder.
    EXPECT_EQ(Singletons::player->getNextArea(), id + ".qhm");
    run("/edit test ../" + id);
    // The refused name also clears the level chosen before; it does not stay in place.
    EXPECT_FALSE(Singletons::player->getNextArea());
    EXPECT_TRUE(app->calls.empty());

    // Online the server is asked, with the text after the command as it stands.
    app->setOffline(false);
    run("/edit test " + id);
    run("/edit test ");
    // run empties the calls each time, so this is the answer to the second command alone: the text
    // after the command is empty, but present, and is recorded as such and not as "none".
    EXPECT_EQ(app->calls, (Calls{"MapDataLoad()"}));
    app->calls.clear();
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->Broadcast("/edit test " + id);
    }
    EXPECT_EQ(app->calls, (Calls{"MapDataLoad(" + id + ")"}));
}

TEST_F(ClientConsoleTest, EditorCommandsOpenCheckAndSaveTheMap) {
    Singletons::gameAnimation->setVisible(true);
    auto lines = run("/edit new");
    EXPECT_TRUE(lines.empty());
    const auto& editor = Singletons::editorAnimation;
    ASSERT_TRUE(editor->isEditorShown());
    ASSERT_TRUE(editor->getArea());
    // The history ends with the plain command; the argument "new" is not kept in it.
    EXPECT_EQ(Singletons::console->getHistory().back(), "/edit");

    // A new map with its way up keeps the design rules.
    const bool broken = [&] {
        std::lock_guard lock(Sequencer::sceneLock());
        editor->getArea()->setFloor(15, 1, true);
        editor->getArea()->addTile(std::make_shared<Extra>(Extra::RANDOM_EXIT_UP), 15, 1);
        const bool result = editor->checkMapErrors();
        Singletons::combatLog->clear();
        return result;
    }();
    ASSERT_FALSE(broken);
    lines = run("/edit check");
    {
        // The dungeon line comes first here as well, and the check is carried out all the same.
        EXPECT_EQ(lines, (Lines{"Sorry, map editor only works while you are in a dungeon.",
                                "Map check finished. No errors were found."}));
    }
    lines = run("/edit save");
    {
        ASSERT_EQ(lines.size(), 2u);
        const std::string prefix = "Map saved as $7" + Debugger::getBasePath() + "maps/";
        EXPECT_EQ(lines[1].substr(0, prefix.size()), prefix);
        // Steps back over the 5 characters of "maps/" at the end of the prefix, so path is
        // relative to the base path, as FileManager expects it. Its 28 characters are those 5, an
        // id of 19 such as 20261219T190000M001, and the 4 of ".qhm".
        const std::string path = lines[1].substr(prefix.size() - 5);
        EXPECT_EQ(path.size(), 28u);
        EXPECT_TRUE(FileManager::fileExists(path)) << path;
        EXPECT_TRUE(app->calls.empty()) << "offline nothing is uploaded";
    }
    app->setOffline(false);
    lines = run("/edit save");
    {
        ASSERT_EQ(app->calls.size(), 1u);
        // Only the first 16 characters are compared, "MapDataSave(" and "maps", because the file
        // name is not known to the test beforehand.
        EXPECT_EQ(app->calls[0].substr(0, 16), "MapDataSave(maps");
    }
}

// What the server's message leaves on the log, as it would arrive on the wire (where the text
// is coded once more than its attribute value).
Lines received(ConsoleApplication& app, const std::string& wire) {
    std::lock_guard lock(Sequencer::sceneLock());
    Singletons::combatLog->clear();
    app.calls.clear();
    XMLTree tree(wire);
    EXPECT_TRUE(tree.getRoot()) << wire;
    app.handleBroadcastEvent(tree);
    return Singletons::combatLog->getLines();
}

TEST_F(ClientConsoleTest, BroadcastsBecomeLogLinesBySender) {
    struct Case {
        std::string attributes;
        Lines lines;
        Calls calls;
    };
    // The text is decoded twice. The parser turns "a &amp;lt; b" into "a &lt; b", and the handler
    // turns that into "a < b"; "&amp;broken" becomes "&broken", which fails the second step, and
    // the whole message is dropped. The sender decides the colour: $3 for others, $6 for the
    // hero's own name and $5 for the admin, whose real name is replaced. The shutdown notice also
    // asks for a save of the temporary data.
    const std::vector<Case> cases = {
        {R"(error="You talk too much.")", {"$5Server:$1 You talk too much."}, {}},
        {R"(message="a &amp;lt; b &amp;amp; c" source="Bob")", {"$3Bob:$7 a < b & c"}, {}},
        {R"(message="hi" source="Bob" title="the Brave")", {"$3Bob the Brave:$7 hi"}, {}},
        {R"(message="hi" source="Conan" title="the Bold")", {"$6Conan the Bold:$7 hi"}, {}},
        {R"(message="Hear ye" source="Town crier" crier="true")", {"Town crier:$7 Hear ye"}, {}},
        {R"(message="Bob is struck by a bolt of lightning." source="Zeus" admin="true")",
         {"$5Admin:$7 Bob is struck by a bolt of lightning."},
         {}},
        {R"(message="Conan is struck by lightning" source="Zeus" admin="true")",
         {"$5Admin:$7 Conan is struck by lightning"},
         {}},
        {R"(message="Server is shutting down in 5 minutes." source="Zeus" admin="true")",
         {"$5Admin:$7 Server is shutting down in 5 minutes."},
         {"TempDataSave"}},
        // Languages above the console's common setting are not shown; none given is common.
        {R"(message="hi" source="Bob" language="0")", {"$3Bob:$7 hi"}, {}},
        {R"(message="hi" source="Bob" language="1")", {}, {}},
        {R"(message="hi" source="Bob" language="2")", {}, {}},
        // Damaged or incomplete messages are no message.
        {R"(message="&amp;broken" source="Bob")", {}, {}},
        {R"(message="&amp;#xyz;" source="Bob")", {}, {}},
        {R"(message="hi")", {}, {}},
        {R"(source="Bob")", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(received(*app, "<msg id=\"broadcast\" " + c.attributes + "/>"), c.lines);
        EXPECT_EQ(app->calls, c.calls);
    }
    // Two admin messages above come close to the deadly one: one names Bob, the other lacks "a
    // bolt of". Neither may harm the hero.
    EXPECT_GT(Singletons::player->getHealth(), 0) << "no lightning for the hero";
    // Takes the hero away for the last message, which the handler has to survive without a player
    // to compare the sender with.
    Singletons::player.reset();
    EXPECT_TRUE(received(*app, R"(<msg id="broadcast" message="hi" source="Bob"/>)").empty())
        << "without a hero in play nothing is written";
}

TEST_F(ClientConsoleTest, OrcishAndDemonicConsolesReadCyrillicChat) {
    const std::string cyrillic =
        R"(<msg id="broadcast" message="привет" source="Bob" language="1"/>)";
    struct Setting {
        bool cyrillic;
        bool universal;
        bool shown;
    };
    // The message carries language 1, which a common console hides. Either switch alone is enough
    // to show it, so each is tried without the other.
    for (const auto& s :
         {Setting{false, false, false}, Setting{true, false, true}, Setting{false, true, true}}) {
        Singletons::console->setCyrillic(s.cyrillic);
        Singletons::console->setUniversal(s.universal);
        EXPECT_EQ(received(*app, cyrillic).size(), s.shown ? 1u : 0u) << s.cyrillic << s.universal;
    }
}

TEST_F(ClientConsoleTest, TheAdminsLightningKillsOnlyTheNamedHero) {
    const auto lines =
        received(*app, R"(<msg id="broadcast" message="Conan is struck by a bolt of lightning." )"
                       R"(source="Zeus" admin="true"/>)");
    // The victim reads a line of his own in place of the admin's announcement.
    EXPECT_EQ(lines.front(), "$5Admin strikes you with a bolt of lightning.");
    EXPECT_LE(Singletons::player->getHealth(), 0);
    EXPECT_EQ(Singletons::player->getCauseOfDeath(),
              std::string("He died of a lightning bolt zapped by a mad server admin."));
}

TEST_F(ClientConsoleTest, TheHiddenPhraseCallsTheOrderOnlyUnderItsConditions) {
    struct Case {
        const char* what;
        bool pink, armour, heirloom, dungeon;
        bool encounter;
    };
    // The first row meets all four conditions, and each further row changes exactly one of them,
    // so a failure points at the condition concerned. Armour and heirloom have to be absent, pink
    // and the dungeon present.
    const Case cases[] = {
        {"all conditions", true, false, false, true, true},
        {"not pink", false, false, false, true, false},
        {"body armour worn", true, true, false, true, false},
        {"heirloom owned", true, false, true, true, false},
        {"out of the dungeon", true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh level for each case, so creatures called in one do not count in the next. The
        // hero stands in the middle of 5x5 open cells and has free floor around him.
        const auto level = test::levelOf(
            {"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"});
        auto& hero = *Singletons::player;
        level->addCreature(Singletons::player, 3, 3);
        hero.setBaseColor(c.pink ? 6 : 1);
        // The hero is shared by the cases, so armour put on in one is taken off here in the next
        // by passing nullptr.
        hero.setEquippedItem(Equipment::ARMOUR,
                             c.armour ? Item::createItem("Leather Armour", true) : nullptr);
        // Replacing the profile also removes the heirloom bit of the case before.
        Singletons::keyConfig = std::make_shared<KeyConfig>();
        if (c.heirloom) {
            Singletons::keyConfig->setHeirlooms(64);
        }
        Singletons::gameAnimation->setArea(level);
        Singletons::gameAnimation->setVisible(c.dungeon);
        // Counted after the hero was placed, so that an increase can come only from the phrase.
        const int before = level->getCreatureCount();
        const auto lines = run("I adore jam");
        EXPECT_EQ(level->getCreatureCount() > before, c.encounter);
        EXPECT_EQ(!lines.empty(), c.encounter) << "the order announces itself";
        // The same hero is placed on another level in the next round and must not remain on this
        // one.
        level->removeCreature(Singletons::player);
    }
}

TEST_F(ClientConsoleTest, HighscoreRepliesAreBoundedBeforeTheScreenWalksThem) {
    const auto entry = [](const std::string& value) {
        return R"(<e name="Ann" value=")" + value + R"(" female="true" level20="false"/>)";
    };
    std::string many = "<msg id=\"highscorelist\"><list>";
    for (int i = 0; i < 100000; ++i) {
        many += entry(std::to_string(i));
    }
    many += "</list></msg>";
    struct Case {
        const char* what;
        std::string reply;
        int entries; // -1: no list at all
    };
    // Of the five entries in the last case only "12" survives: "x", the empty value and "1e3" are
    // not whole numbers, and Bob's entry has no value at all. The long list is cut to
    // HIGHSCORE_ENTRIES.
    const std::vector<Case> cases = {
        {"no list", R"(<msg id="highscorelist"/>)", -1},
        {"empty list", R"(<msg id="highscorelist"><list/></msg>)", 0},
        {"100000 entries", many, Client::HIGHSCORE_ENTRIES},
        {"values that are no numbers",
         "<msg id=\"highscorelist\"><list>" + entry("x") + entry("12") + entry("") + entry("1e3") +
             "<e name=\"Bob\"/></list></msg>",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XMLTree reply(c.reply);
        ASSERT_TRUE(reply.getRoot());
        const auto bounded = Client::boundHighscores(reply);
        ASSERT_TRUE(bounded && bounded->getRoot());
        const auto list = bounded->getRoot()->getChild();
        // A reply without a list still gives a document with a root; just the list is absent, and
        // there is nothing more to look at.
        if (c.entries < 0) {
            EXPECT_FALSE(list);
            continue;
        }
        ASSERT_TRUE(list);
        ASSERT_EQ(list->countChildren(), c.entries) << bounded->toString().substr(0, 600);
        if (c.entries > 0) {
            // The entries were written in rising order from 0, so a first value of "0" shows that
            // the front of the long list is kept and the rest cut off.
            EXPECT_EQ(list->getChild()->getAttribute("value"),
                      std::string(c.entries == 1 ? "12" : "0"));
        }
    }
}

TEST_F(ClientConsoleTest, HighscoreRepliesReachOnlyAnOpenScreen) {
    ManualClock clock;
    // The update time starts at 0, so a clock reading other than 0 is needed to recognise an
    // accepted reply.
    clock.set(50000);
    const auto& screen = app->getHighscoreScreen();
    const auto deliver = [&](const std::string& text) {
        std::lock_guard lock(Sequencer::sceneLock());
        XMLTree reply(text);
        app->handleHighscoreListEvent(reply);
    };
    // The order matters: the two replies that are not taken come first and leave the time at 0, so
    // the 50000 at the end can stem only from the last one.
    deliver(R"(<msg id="highscorelist"><list/></msg>)");
    EXPECT_EQ(screen->getUpdateTime(), 0) << "a reply after the screen closed is dropped";
    screen->setVisible(true);
    deliver(R"(<msg id="highscorelist" error="No scores."/>)");
    EXPECT_EQ(screen->getUpdateTime(), 0) << "an error reply is ignored";
    deliver(R"(<msg id="highscorelist"/>)");
    EXPECT_EQ(screen->getUpdateTime(), 50000) << "a reply without a list counts as an update";
}

// A map as the server sends it: stamped with its checksum, then named by "file".
std::string mapReply(const std::optional<std::string>& file, bool altered = false) {
    XMLTree map(XMLNode::create("map"));
    map.getRoot()->addAttribute("width", "31");
    map.getRoot()->addAttribute("height", "31");
    // The checksum is made before "file" is added and therefore does not cover it; the receiver
    // has to remove that attribute again for the stored map to match. The altered width, 62 for
    // 31, is also set after stamping, which makes the map fail its check.
    Singletons::createChecksum(map);
    if (altered) {
        map.getRoot()->setAttribute("width", "62");
    }
    if (file) {
        map.getRoot()->addAttribute("file", *file);
    }
    return "<msg id=\"mapdataload\">" + map.toString() + "</msg>";
}

TEST_F(ClientConsoleTest, ADownloadedMapIsStoredOnlyUnderItsOwnId) {
    const std::string id = "20261219T190000M001";
    const std::string name = id + ".qhm";
    struct Case {
        const char* what;
        std::string reply;
        bool stored;
        std::string logged; // part of a debug-log line
    };
    const std::vector<Case> cases = {
        {"a map id", mapReply(name), true, "A map has been downloaded from the server."},
        {"the same id again replaces it", mapReply(name), true, "downloaded"},
        {"altered after stamping", mapReply(name, true), false, "does not match its checksum"},
        {"a parent reference", mapReply("../x.qhm"), false, "ignored the map file name"},
        {"a folder part", mapReply("a/b.qhm"), false, "ignored the map file name"},
        {"another name", mapReply("x.qhm"), false, "ignored the map file name"},
        {"a digit for the T", mapReply("20261219019000M001.qhm"), false, "ignored"},
        {"no file", mapReply(std::nullopt), false, "has no file name"},
        {"no map", R"(<msg id="mapdataload"/>)", false, "holds no map"},
        {"an error", R"(<msg id="mapdataload" error="No maps yet."/>)", false, "No maps yet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is put back to "old" for each case, so that a refused map can be recognised by
        // the unchanged content and an accepted one by the new.
        ASSERT_TRUE(FileManager::writeFile("maps/" + name, "old"));
        // Removes strays of an earlier case; for a file that is not there, remove returns false
        // and does not throw.
        std::filesystem::remove(dir.path() / "a" / "b.qhm");
        std::filesystem::remove(dir.path() / "x.qhm");
        std::filesystem::remove(dir.path() / "maps" / "x.qhm");
        // Without this the level chosen by an accepted case would still be set in the refused ones
        // after it.
        Singletons::player->setNextArea(std::nullopt);
        // Opened before the reply is handled and anew for each case, so the text searched below
        // holds this case's lines.
        test::LogCapture capture(dir.path() / "log.txt", Debugger::DEBUG);
        {
            std::lock_guard lock(Sequencer::sceneLock());
            XMLTree reply(c.reply);
            app->handleMapDataLoadEvent(reply);
        }
        const auto stored = FileManager::readFile("maps/" + name).value_or("");
        if (c.stored) {
            XMLTree back(stored);
            ASSERT_TRUE(back.getRoot());
            // The name served the transfer only. With it gone, the content is again what the
            // checksum was made from, and the stored map verifies.
            EXPECT_FALSE(back.getRoot()->getAttribute("file"));
            EXPECT_TRUE(Singletons::verifyChecksum(back));
            EXPECT_EQ(Singletons::player->getNextArea(), name);
        } else {
            // Text written without a line end reads back with one, hence four characters for
            // "old".
            EXPECT_EQ(stored.substr(0, 4), "old\n") << "the map of that id stays";
            EXPECT_FALSE(Singletons::player->getNextArea());
        }
        // A name such as "../x.qhm", followed from the maps folder, would end up at this place in
        // the base path.
        EXPECT_FALSE(FileManager::fileExists("x.qhm"));
        EXPECT_FALSE(FileManager::fileExists("maps/x.qhm"));
        EXPECT_NE(capture.text().find(c.logged), std::string::npos) << capture.text();
    }
}

TEST_F(ClientConsoleTest, AnUploadAnswerIsLoggedAndSavedOrShown) {
    {
        std::lock_guard lock(Sequencer::sceneLock());
        XMLTree done(R"(<msg id="mapdatasave"/>)");
        app->handleMapDataSaveEvent(done);
    }
    EXPECT_EQ(Singletons::combatLog->getLines(),
              (Lines{"$5Server:$0 Your map has been uploaded to the server."}));
    // An accepted upload leads to one save of the hero.
    EXPECT_EQ(app->calls, (Calls{"HeroSave"}));
    // Emptied so that the refusal below can be shown to save nothing.
    app->calls.clear();
    {
        std::lock_guard lock(Sequencer::sceneLock());
        XMLTree refused(R"(<msg id="mapdatasave" error="Too many maps."/>)");
        app->handleMapDataSaveEvent(refused);
    }
    EXPECT_TRUE(app->getMessageBox()->isVisible());
    EXPECT_EQ(app->getMessageBox()->getText(), std::string("Too many maps."));
    EXPECT_TRUE(app->calls.empty());
}

TEST_F(ClientConsoleTest, AMapFileDroppedOnTheEditorOpensInIt) {
    const std::string unsupported = "Sorry, only Quarnhall map files are supported.\n";
    // Dropped files arrive with their full path, whereas writeFile above takes names relative to
    // the base path.
    const auto path = [&](const char* name) { return (dir.path() / name).string(); };
    ASSERT_TRUE(FileManager::writeFile("empty.qhm", ""));
    ASSERT_TRUE(FileManager::writeFile("junk.qhm", "no map at all"));
    ASSERT_TRUE(FileManager::writeFile("caps.QHM", "<map/>"));
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string box; // empty: no box and a new level in the editor
    };
    // The number of files is looked at first: two are refused although both have the right ending.
    // Error 1 stands for the ending, which has to be in small letters, and error 2 for a file with
    // the right ending that cannot be read. A readable file that holds no map raises no box; the
    // editor gets a new level.
    const std::vector<Case> cases = {
        {"two files",
         {path("empty.qhm"), path("junk.qhm")},
         "Sorry, only one file may be imported at a time."},
        {"no file", {}, "Sorry, only one file may be imported at a time."},
        {"capital ending", {path("caps.QHM")}, unsupported + "(Error: 1)"},
        {"unreadable", {path("missing.qhm")}, unsupported + "(Error: 2)"},
        {"a folder", {path("maps")}, unsupported + "(Error: 1)"},
        {"an empty file", {path("empty.qhm")}, ""},
        {"no map document", {path("junk.qhm")}, ""},
    };
    const auto& editor = Singletons::editorAnimation;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each case starts with the box closed and the editor open, whatever the case before
            // left. The braces end the lock before the drop, which is made without it.
            std::lock_guard lock(Sequencer::sceneLock());
            app->getMessageBox()->setVisible(false);
            editor->setEditorShown(true);
        }
        const auto before = editor->getArea();
        app->filesDropped(c.files);
        std::lock_guard lock(Sequencer::sceneLock());
        if (c.box.empty()) {
            EXPECT_FALSE(app->getMessageBox()->isVisible())
                << app->getMessageBox()->getText().value_or("");
            EXPECT_TRUE(editor->getArea());
            // Another area than before tells that the drop replaced the level, even though the
            // file held no map.
            EXPECT_NE(editor->getArea(), before);
        } else {
            EXPECT_TRUE(app->getMessageBox()->isVisible());
            EXPECT_EQ(app->getMessageBox()->getText(), c.box);
            EXPECT_EQ(editor->getArea(), before) << "nothing is imported";
        }
    }
    // While the editor is closed a drop is not taken.
    {
        std::lock_guard lock(Sequencer::sceneLock());
        app->getMessageBox()->setVisible(false);
        editor->setEditorShown(false);
    }
    const auto before = editor->getArea();
    // Two files would bring up the box if the drop were taken, as the first case shows, so a
    // hidden box means that it was ignored.
    app->filesDropped({path("empty.qhm"), path("junk.qhm")});
    EXPECT_FALSE(app->getMessageBox()->isVisible());
    EXPECT_EQ(editor->getArea(), before);
}

} // namespace
} // namespace quarn
