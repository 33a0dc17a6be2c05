/*
 * Checks the client's start, from the command line and the password variable through to the first
 * screen shown. Option parsing, window geometry and the name rules are called directly on tables
 * of cases, while the other tests build a RecordingApplication from an argument list and inspect
 * its scene, splash, login screen and sequencer. Construction alone already lays out the scene;
 * start() brings the first showing, with its music or automatic login. Showing the window from
 * another thread takes effect when the test calls runPostedTasks(), which lets a test look at the
 * state before and after that step.
 */
#include "ClientTestSupport.h"

#include "animations/BackgroundAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/LootTipAnimation.h"
#include "application/SplashDialog.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/MessageBoxAnimation.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "launcher/LaunchCommand.h"
#include "screens/GameScreen.h"
#include "screens/KingScreen.h"
#include "screens/LoginScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace quarn {
namespace {

using test::ClientTest;
using test::RecordingApplication;

TEST(ClientCommandLineTest, OptionsAndTheirFailures) {
    struct Case {
        // One command line, the exact error text it must produce, and a check of the resulting
        // options. The check also runs for failing lines, because parsing continues after an error
        // and still returns usable options.
        std::vector<std::string> arguments;
        std::string errors;
        std::function<void(const Client::Options&)> check;
    };
    // A rejected value leaves the default standing: "-sleep fast" keeps 5, and a height of
    // 99999999999, too large for a 32-bit int, counts as no number at all. The error wording goes
    // with the option, so a lone -x is reported as an invalid number while "-sleep fast" is
    // reported as missing. Options match exactly, case and dash included: neither "-DEBUG" nor
    // "debug" turns debug on.
    const Case cases[] = {
        {{},
         "",
         [](const Client::Options& o) {
             // An unset position reads as -1, whereas an unset width, height or user tests false.
             EXPECT_EQ(o.x, -1);
             EXPECT_EQ(o.y, -1);
             EXPECT_FALSE(o.width || o.height || o.user || o.autoLogin || o.debug || o.dynamic ||
                          o.useLocal || o.frameless);
             EXPECT_EQ(o.sleepTime, 5);
         }},
        {{"-x", "10", "-y", "-20", "-w", "1300", "-h", "+700"},
         "",
         [](const Client::Options& o) {
             EXPECT_EQ(o.x, 10);
             EXPECT_EQ(o.y, -20);
             EXPECT_EQ(o.width, 1300);
             // The argument was "+700": a leading plus is accepted, which a plain std::from_chars
             // call would refuse.
             EXPECT_EQ(o.height, 700);
         }},
        {{"-x"},
         "Argument following -x is not a valid number.\n",
         [](const Client::Options& o) { EXPECT_EQ(o.x, -1); }},
        {{"-w", "wide", "-h", "99999999999"},
         "Argument following -w is not a valid number.\n"
         "Argument following -h is not a valid number.\n",
         [](const Client::Options& o) { EXPECT_FALSE(o.width || o.height); }},
        {{"-sleep", "fast"},
         "Argument following -sleep is missing.\n",
         [](const Client::Options& o) { EXPECT_EQ(o.sleepTime, 5); }},
        {{"-sleep", "12", "-dynamic", "-uselocal", "-debug", "-fs"},
         "",
         [](const Client::Options& o) {
             EXPECT_EQ(o.sleepTime, 12);
             EXPECT_TRUE(o.dynamic && o.useLocal && o.debug && o.frameless);
         }},
        {{"-user"},
         "Argument following -user is missing.\n",
         [](const Client::Options& o) { EXPECT_FALSE(o.user); }},
        // The value is compared with the options too.
        {{"-user", "-login"},
         "",
         [](const Client::Options& o) {
             EXPECT_EQ(o.user, "-login");
             EXPECT_TRUE(o.autoLogin);
         }},
        {{"-pass", "hunter2", "-user", "bob"},
         "-pass is ignored: the password is taken from the environment variable "
         "QUARN_PASSWORD.\n",
         [](const Client::Options& o) { EXPECT_EQ(o.user, "bob"); }},
        {{"-pass", "-debug"},
         "-pass is ignored: the password is taken from the environment variable "
         "QUARN_PASSWORD.\n",
         [](const Client::Options& o) { EXPECT_TRUE(o.debug); }},
        {{"-windows", "-DEBUG", "debug"},
         "-windows argument does not work on other systems.\n",
         [](const Client::Options& o) { EXPECT_FALSE(o.debug); }},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.arguments) {
            joined += a + " ";
        }
        // The joined arguments name the failing case, since the failures inside the check lambdas
        // do not say which command line they belong to.
        SCOPED_TRACE(joined);
        std::ostringstream errors;
        const auto options = Client::readCommandLine(c.arguments, errors);
        EXPECT_EQ(errors.str(), c.errors);
        c.check(options);
    }
}

// Follows a size from the arguments to the final window. Each side is raised to at least 960 by
// 600 and held to the usable area, and the tile size then follows from the result: 48 from 1440 by
// 900 upwards, otherwise 32. For example, 1440x900 with only 860 usable rows becomes 1440x860 and
// so falls back to 32.
TEST(ClientCommandLineTest, WindowSizeTileSizeAndFrame) {
    struct Case {
        std::vector<std::string> arguments;
        int screenWidth, screenHeight;
        int width, height, tile;
        // Expected true with -fs, or when the final size equals the whole screen. A 1280x760
        // window on a 1280x800 screen keeps its frame although it fills the usable area.
        bool frameless;
        // The usable part of the screen; 0 for the whole screen.
        int usableWidth = 0, usableHeight = 0;
    };
    const Case cases[] = {
        {{"-w", "800", "-h", "500"}, 1920, 1080, 960, 600, 32, false},
        {{"-w", "1440", "-h", "899"}, 1920, 1080, 1440, 899, 32, false},
        {{"-w", "1440", "-h", "900"}, 1920, 1080, 1440, 900, 48, false},
        {{}, 1920, 1080, 1920, 1080, 48, true},
        {{}, 1280, 800, 1280, 800, 32, true},
        {{"-w", "1280", "-h", "800"}, 1280, 800, 1280, 800, 32, true},
        {{"-w", "1000", "-h", "700", "-fs"}, 1920, 1080, 1000, 700, 32, true},
        {{"-x", "5"}, 800, 480, 960, 600, 32, false}, // a small screen never gets a small window
        // Larger than the screen: held to it, each side on its own.
        {{"-w", "1600", "-h", "1000"}, 1280, 800, 1280, 800, 32, true},
        {{"-w", "1600", "-h", "700"}, 1280, 800, 1280, 700, 32, false},
        {{"-w", "1000", "-h", "1000", "-fs"}, 1280, 800, 1000, 800, 32, true},
        // A panel takes part of the screen: the window stays clear of it.
        {{"-w", "1600", "-h", "1000"}, 1280, 800, 1280, 760, 32, false, 1280, 760},
        {{"-w", "1440", "-h", "900"}, 1440, 900, 1440, 860, 32, false, 1440, 860},
        {{"-w", "1440", "-h", "900"}, 1600, 1000, 1440, 900, 48, false, 1600, 960},
        // Without a size the window still covers the whole screen, panels included.
        {{}, 1280, 800, 1280, 800, 32, true, 1280, 760},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        std::ostringstream errors;
        // A usable size of 0 is replaced here by the full screen side, so computeGeometry never
        // receives the 0 used in the table.
        const auto g = Client::computeGeometry(
            Client::readCommandLine(c.arguments, errors), c.screenWidth, c.screenHeight,
            c.usableWidth > 0 ? c.usableWidth : c.screenWidth,
            c.usableHeight > 0 ? c.usableHeight : c.screenHeight);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.tileSize, c.tile);
        EXPECT_EQ(g.frameless, c.frameless);
    }
}

// Account names take one or more ASCII letters or digits. Hero names take one capitalised part, or
// two joined by a single hyphen or apostrophe, and each part needs its own capital: "Jean-Claude"
// passes while "Jean-claude" and "ConaN" fail. A single capital such as "A" is enough for a part.
TEST(ClientNamesTest, AccountAndHeroNames) {
    enum Kind { ACCOUNT, HERO };
    struct Case {
        Kind kind;
        // An absent name is kept apart from an empty one, and both must be refused.
        std::optional<std::string> name;
        bool allowed;
    };
    const Case cases[] = {
        {ACCOUNT, "abc123", true},
        {ACCOUNT, "Z", true},
        {ACCOUNT, std::nullopt, false},
        {ACCOUNT, "", false},
        {ACCOUNT, "a_b", false},
        {ACCOUNT, "a b", false},
        {ACCOUNT, "\xc3\xa9t\xc3\xa9", false},
        {HERO, "Conan", true},
        {HERO, "Jean-Claude", true},
        {HERO, "O'Brien", true},
        {HERO, "A", true},
        {HERO, "conan", false},
        {HERO, "ConaN", false},
        {HERO, "Jean-claude", false},
        {HERO, "Jean-Claude-Paul", false},
        {HERO, "-Conan", false},
        {HERO, "Conan-", false},
        {HERO, "'", false},
        {HERO, "Mc Donald", false},
        {HERO, "R2", false},
        {HERO, "", false},
        {HERO, std::nullopt, false},
        {HERO, "O''Brien", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        const bool allowed = c.kind == ACCOUNT ? Client::isAllowedUsername(c.name)
                                               : Client::isAllowedHeroname(c.name);
        EXPECT_EQ(allowed, c.allowed);
    }
}

TEST_F(ClientTest, PasswordComesFromTheEnvironmentAndLeavesIt) {
    ::setenv(LaunchCommand::PASSWORD_VARIABLE, "s3cret pass", 1);
    // The variable has to be set before this line, because the constructor is what reads and
    // removes it. The word after -pass must not end up in the login field.
    RecordingApplication app({"-dynamic", "-pass", "visible", "-user", "bob"});
    // A variable left in place would be inherited by every child process started with this
    // environment.
    EXPECT_EQ(std::getenv(LaunchCommand::PASSWORD_VARIABLE), nullptr);
    EXPECT_EQ(app.getLoginScreen()->getPassword(), "s3cret pass");
    EXPECT_EQ(app.getLoginScreen()->getUsername(), "bob");
}

// The variable is removed first because the environment running the tests might define it. The
// -pass argument must not serve as a fallback, so the field keeps its blank value.
TEST_F(ClientTest, WithoutAPasswordTheFieldStaysEmpty) {
    ::unsetenv(LaunchCommand::PASSWORD_VARIABLE);
    RecordingApplication app({"-dynamic", "-pass", "visible"});
    EXPECT_EQ(app.getLoginScreen()->getPassword(), LoginScreen::BLANK_PASSWORD);
}

TEST_F(ClientTest, BackgroundPicturesMoveTheSplashFromThreeToTwentyFourPercent) {
    RecordingApplication app;
    const auto& splash = app.getSplashDialog();
    splash->setProgress(0);
    // Each of the eight pictures is worth three percent: index 0 gives 3 and index 7 gives 24.
    for (int i = 0; i < 8; ++i) {
        app.imageLoaded(i);
        EXPECT_EQ(splash->getProgress(), 3 * (i + 1));
    }
    // Indexes outside 0 to 7 must leave the progress alone; the same formula would otherwise give
    // 27 for index 8 and 0 for index -1.
    app.imageLoaded(8);
    app.imageLoaded(-1);
    EXPECT_EQ(splash->getProgress(), 24);
}

TEST_F(ClientTest, SceneHoldsEveryScreenInOrderUnderTheBackgroundWithTheBoxOnTop) {
    RecordingApplication app({"-dynamic", "-w", "1000", "-h", "700"});
    EXPECT_EQ(app.getWidth(), 1000);
    EXPECT_EQ(app.getHeight(), 700);
    EXPECT_EQ(app.getSequencer()->getRoot(), app.getBackground());
    const auto screens = app.getScreens();
    // ASSERT rather than EXPECT, here and for the children, because the loop below indexes both
    // lists and must not run past a shorter one.
    ASSERT_EQ(screens.size(), 16u);
    const auto& children = app.getBackground()->children();
    // Sixteen screen roots plus the message box, which comes last so that it is drawn over
    // whichever screen is showing.
    ASSERT_EQ(children.size(), 17u);
    for (std::size_t i = 0; i < screens.size(); ++i) {
        EXPECT_EQ(children[i], screens[i]->getScreenRoot()) << i;
        EXPECT_FALSE(screens[i]->isVisible()) << i;
    }
    EXPECT_EQ(children.back(), app.getMessageBox());
    EXPECT_FALSE(app.getMessageBox()->isVisible());
    // The normal layout's box, centred.
    EXPECT_EQ(app.getMessageBox()->getX(), 250);
    // 280 is (700 - 140) / 2, just as the 250 above is (1000 - 500) / 2.
    EXPECT_EQ(app.getMessageBox()->getY(), 280);
    EXPECT_EQ(app.getMessageBox()->getWidth(), 500);
    EXPECT_EQ(app.getMessageBox()->getHeight(), 140);
    EXPECT_EQ(app.getBackground()->getBackground(), BackgroundAnimation::LOGIN_SCREEN);
    for (const char* folder : {"temp", "users", "maps"}) {
        EXPECT_TRUE(dir.exists(folder)) << folder;
    }
    // Pins the king screen to index 5; inserting a screen before it shifts the index and breaks
    // this check.
    EXPECT_TRUE(std::dynamic_pointer_cast<KingScreen>(screens[5]));
}

TEST_F(ClientTest, MessageBoxTakesTheLayoutOfTheTileSize) {
    struct Case {
        int width, height;
        int x, y, boxWidth, boxHeight;
        int buttonX, buttonY, buttonWidth;
    };
    // The first size gives tiles of 32, the second tiles of 48. The box grows by half, from
    // 500x140 to 750x210, and stays centred: (1440 - 750) / 2 is 345. The button's y does not
    // follow that factor, as 90 becomes 140 and not 135, so it has to be listed for each layout.
    for (const Case c : {Case{1280, 800, 390, 330, 500, 140, 150, 90, 200},
                         Case{1440, 900, 345, 345, 750, 210, 225, 140, 300}}) {
        SCOPED_TRACE(c.width);
        // The loop builds one application per case within a single test, so the registry is
        // emptied before each of them.
        clearRegistry();
        RecordingApplication app(
            {"-dynamic", "-w", std::to_string(c.width), "-h", std::to_string(c.height)}, 1920,
            1080);
        const auto& box = app.getMessageBox();
        EXPECT_EQ(box->getX(), c.x);
        EXPECT_EQ(box->getY(), c.y);
        EXPECT_EQ(box->getWidth(), c.boxWidth);
        EXPECT_EQ(box->getHeight(), c.boxHeight);
        const auto okay = box->getFocusTarget();
        // Button positions are relative to the box, not the window: (500 - 200) / 2 is 150 and
        // (750 - 300) / 2 is 225.
        EXPECT_EQ(okay->getX(), c.buttonX);
        EXPECT_EQ(okay->getY(), c.buttonY);
        EXPECT_EQ(okay->getWidth(), c.buttonWidth);
        EXPECT_EQ(box->getTextFont(), FontDefines::getDefaultLabelFont());
        EXPECT_EQ(box->getButtonFont(), FontDefines::getDefaultTitleFont());
    }
}

TEST_F(ClientTest, GameScreenRegistersItsViewsInTheirDrawingPlaces) {
    RecordingApplication app({"-dynamic", "-w", "1280", "-h", "800"});
    // Stops the test if a view was not registered, since the pointers are dereferenced below.
    ASSERT_TRUE(Singletons::combatLog && Singletons::console && Singletons::lootTips &&
                Singletons::tooltip);
    const auto root = app.getGameScreen()->getScreenRoot();
    const auto& nodes = root->children();
    // Gives the index of a node among the root's children, or the child count if it is not there.
    const auto at = [&nodes](const std::shared_ptr<Animation>& node) {
        return std::find(nodes.begin(), nodes.end(), node) - nodes.begin();
    };
    EXPECT_LT(at(Singletons::combatLog), at(Singletons::lootTips));
    // Also catches missing loot tips: their index would then be the child count, and no node can
    // have an index one above that.
    EXPECT_EQ(at(Singletons::console), at(Singletons::lootTips) + 1);
    EXPECT_EQ(nodes.back(), Singletons::tooltip);
    EXPECT_TRUE(Singletons::combatLog->isVisible());
    // Half the window width less half the log's width of 940, which centres the log.
    EXPECT_EQ(Singletons::combatLog->getX(), 640 - 470);
    // 8 pixels higher than the bare layout, so that its newest line clears the gauges' rims.
    EXPECT_EQ(Singletons::combatLog->getY(), 800 - CombatLogAnimation::getMaximumHeight() - 64 - 8 +
                                                 CombatLogAnimation::getLineHeight());
    EXPECT_EQ(Singletons::combatLog->getWidth(), 940);
    EXPECT_EQ(Singletons::lootTips->getAnchorX(), 640 + 207);
    // Measured up from the bottom of the 800 pixel window, while the x anchor is measured from its
    // centre at 640.
    EXPECT_EQ(Singletons::lootTips->getAnchorY(), (800 - 261) - 100);
    EXPECT_EQ(Singletons::lootTips->getPivot(), LootTipAnimation::PIVOT_SOUTH_EAST);
}

TEST_F(ClientTest, FirstShowingStartsTheLoginScreenAndItsMusic) {
    RecordingApplication app;
    app.start();
    EXPECT_TRUE(app.getLoginScreen()->isVisible());
    EXPECT_TRUE(app.getLoginScreen()->isEnabled());
    EXPECT_EQ(app.playing, (std::set<int>{Client::LOGIN_MUSIC}));
    // Without -login the first showing must not try to connect.
    EXPECT_TRUE(app.calls.empty());
    // A later showing only shows the window again.
    app.setVisible(true);
    EXPECT_EQ(app.playing, (std::set<int>{Client::LOGIN_MUSIC}));
}

TEST_F(ClientTest, AutoLoginLogsInOnceWithoutTheLoginMusic) {
    RecordingApplication app({"-dynamic", "-user", "abc", "-login"});
    app.start();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"connect"}));
    EXPECT_TRUE(app.playing.empty());
    // The flag is cleared once used, so that a later showing does not log in again.
    EXPECT_FALSE(app.isAutoLogin());
    EXPECT_FALSE(app.getLoginScreen()->isEnabled());
}

// The window may be shown from a thread other than the main one, but the login screen must stay
// hidden until the main thread runs the posted task.
TEST_F(ClientTest, ShowingFromAnotherThreadWaitsForTheMainThread) {
    RecordingApplication app(std::vector<std::string>{});
    std::thread splash([&app] { app.setVisible(true); });
    // Joining first guarantees that the request has been made before the checks, and a std::thread
    // destroyed while still joinable would end the program.
    splash.join();
    EXPECT_FALSE(app.getLoginScreen()->isVisible());
    app.runPostedTasks();
    EXPECT_TRUE(app.getLoginScreen()->isVisible());
}

TEST_F(ClientTest, PreloadingStartedAndStoppedAtOnceEndsCleanly) {
    {
        // The inner scope destroys the application before the test ends, so a thread that outlived
        // shutDown() would show up here as a hang or a crash. SUCCEED() itself checks nothing.
        RecordingApplication app(std::vector<std::string>{});
        app.start();
        app.shutDown();
    }
    // The splash thread ended with the application; nothing of it is left to run.
    SUCCEED();
}

TEST_F(ClientTest, PreloadingShowsTheWindowThroughTheMainThread) {
    RecordingApplication app(std::vector<std::string>{});
    app.start();
    // Without this wait the next check would race with the preloading. Once the job has ended, a
    // login screen that is still hidden proves that the showing was posted and not done on the
    // job's own thread.
    app.getSplashDialog()->stop(); // waits for the job
    EXPECT_FALSE(app.getLoginScreen()->isVisible());
    app.runPostedTasks();
    EXPECT_TRUE(app.getLoginScreen()->isVisible());
    EXPECT_FALSE(app.getSplashDialog()->isVisible());
    EXPECT_TRUE(dir.exists("data/resources.xml"));
}

// The render loop sleeps for the time given by -sleep while the window is active and for 30 while
// it is not. The option is set to 7 to differ from both 30 and the default of 5, so the checks can
// tell the three apart.
TEST_F(ClientTest, WindowActivitySetsTheRenderLoopsSleep) {
    RecordingApplication app({"-dynamic", "-sleep", "7"});
    const auto& gfx = app.getSequencer();
    // A window that is never activated (no window manager) must not spin the render loop.
    EXPECT_EQ(gfx->getSleepTime(), 7);
    app.windowActivated();
    EXPECT_EQ(gfx->getSleepTime(), 7);
    app.windowIconified();
    EXPECT_EQ(gfx->getSleepTime(), 30);
    app.windowDeiconified();
    // Restoring the window is not enough to leave the long sleep; the activation that follows
    // brings back 7.
    EXPECT_EQ(gfx->getSleepTime(), 30);
    app.windowActivated();
    EXPECT_EQ(gfx->getSleepTime(), 7);
    app.windowDeactivated();
    EXPECT_EQ(gfx->getSleepTime(), 30);
}

} // namespace
} // namespace quarn
