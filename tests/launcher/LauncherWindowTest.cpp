/*
 * Drives the launcher's window through its widgets and checks what they show and what lands on
 * disk. A test prepares files in dir_ and fixture members such as osName_, then start() builds a
 * window that works with them. Switching tabs or clicking a mode button moves values between the
 * fields and the launcher, and close() writes settings.xml, which is compared as text. Several
 * tests call start() more than once in the same folder, so a later window finds what an earlier
 * one wrote.
 */
#include "LauncherFixture.h"

#include "launcher/CredentialStore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace quarn {
namespace {

using test::LauncherTest;

// What closing writes when no setting was changed. It is compared byte for byte, so the order of
// the attributes and the final line break count. The numbers stand as X, Y, W, H, and a windowed
// geometry has -1 for both X and Y.
constexpr const char* DEFAULT_FILE = "<launcher display=\"0\" frameless=\"0,0,960,600\" "
                                     "windowed=\"-1,-1,960,600\" autologin=\"false\" "
                                     "username=\"\" command=\"\"/>\n";

class LauncherWindowTest : public LauncherTest {
protected:
    QLineEdit* field(const char* name) { return widget<QLineEdit>(name); }
    QRadioButton* radio(const char* name) { return widget<QRadioButton>(name); }
    QTabWidget* tabs() { return widget<QTabWidget>("tabbedPane"); }

    // Reads the fields as X, Y, W, H, the order that typeGeometry() takes and the settings file
    // uses, so lists can be compared directly.
    std::vector<std::string> geometryTexts() {
        std::vector<std::string> texts;
        for (const char* name : {"parameterX", "parameterY", "parameterW", "parameterH"}) {
            texts.push_back(field(name)->text().toStdString());
        }
        return texts;
    }
    void typeGeometry(const char* x, const char* y, const char* w, const char* h) {
        field("parameterX")->setText(x);
        field("parameterY")->setText(y);
        field("parameterW")->setText(w);
        field("parameterH")->setText(h);
    }
    // The order follows the stored display number: 0 is fullscreen, 1 frameless and 2 windowed, so
    // the true entry sits at that index. An unknown number leaves three times false.
    std::vector<bool> selection() {
        return {radio("fullscreen")->isChecked(), radio("frameless")->isChecked(),
                radio("windowed")->isChecked()};
    }
};

TEST_F(LauncherWindowTest, WidgetsSitInTheirPlacesWithTheirTexts) {
    dir_.put("client/version.xml", "<version file=\"quarn-1.06.zip\"/>\n");
    dir_.put("client/changes.html", "<h3>Version 1.06</h3><ul><li>Deeper dungeons</li>"
                                    "<li>Faster start</li></ul>");
    Launcher& launcher = start();
    EXPECT_EQ(launcher.windowTitle().toStdString(), "Quarnhall Launcher 1.00 (140112)");
    EXPECT_TRUE(launcher.isVisible());
    EXPECT_EQ(launcher.minimumSize(), launcher.maximumSize()) << "the window is not resizable";
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(0).toStdString(), "Launch");
    EXPECT_EQ(tabs()->tabText(1).toStdString(), "Settings");
    EXPECT_EQ(tabs()->tabBar()->tabTextColor(1), Launcher::titleColor());

    struct Place {
        const char* name;
        QRect rect;
    };
    // Rectangles are relative to the parent widget, which is why changeLog and windowGroup, on
    // different tabs, share the corner 3,3. The settings groups stack without gaps: 3 + 105 = 108,
    // 108 + 90 = 198, and 198 + 119 = 317 leaves 3 pixels of the panel's height of 320.
    const Place places[] = {
        {"changeLog", {3, 3, 475, 279}},      {"patchBar", {3, 285, 320, 32}},
        {"startButton", {327, 285, 150, 32}}, {"windowGroup", {3, 3, 474, 105}},
        {"fullscreen", {10, 24, 100, 20}},    {"frameless", {10, 48, 100, 20}},
        {"windowed", {10, 72, 100, 20}},      {"parameterW", {330, 22, 50, 24}},
        {"parameterH", {410, 22, 50, 24}},    {"parameterX", {330, 50, 50, 24}},
        {"parameterY", {410, 50, 50, 24}},    {"accountGroup", {3, 108, 474, 90}},
        {"autologin", {10, 24, 150, 20}},     {"username", {300, 22, 160, 24}},
        {"password", {300, 50, 160, 24}},     {"expertGroup", {3, 198, 474, 119}},
        {"commandLine", {15, 81, 445, 24}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const QWidget* w = widget<QWidget>(place.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), place.rect);
    }
    EXPECT_EQ(widget<QGroupBox>("windowGroup")->title().toStdString(), " Window settings: ");
    EXPECT_EQ(widget<QGroupBox>("accountGroup")->title().toStdString(), " Account settings: ");
    EXPECT_EQ(widget<QGroupBox>("expertGroup")->title().toStdString(), " Expert settings: ");
    EXPECT_EQ(widget<QPushButton>("startButton")->text().toStdString(), "START GAME");
    EXPECT_TRUE(widget<QTextEdit>("changeLog")->isReadOnly());
    EXPECT_EQ(widget<QProgressBar>("patchBar")->maximum(), 100);
    EXPECT_EQ(field("password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field("parameterX")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    for (const char* name : {"launchPanel", "settingPanel"}) {
        EXPECT_EQ(widget<QWidget>(name)->sizeHint(), QSize(480, 320)) << name;
    }

    struct Tip {
        const char* name;
        const char* text;
    };
    const Tip tips[] = {
        {"fullscreen", "Starts the game in fullscreen mode."},
        {"frameless",
         "Starts the game in a frameless window that must be placed at a specific location."},
        {"windowed", "Starts the game in windowed mode and centers it on the screen."},
        {"autologin", "Attempts to login one time at program startup using the given settings."},
    };
    for (const Tip& tip : tips) {
        const QWidget* w = widget<QWidget>(tip.name);
        EXPECT_EQ(w->toolTip().toStdString(), tip.text);
        EXPECT_EQ(w->toolTipDuration(), 60000) << tip.name;
    }
    EXPECT_EQ(radio("fullscreen")->text().toStdString(), "Fullscreen");
    EXPECT_EQ(widget<QCheckBox>("autologin")->text().toStdString(), "Automatic login");

    // Pictures of both tabs for a look at the arrangement.
    ASSERT_TRUE(waitForState(Launcher::READY));
    EXPECT_NE(widget<QTextEdit>("changeLog")->toPlainText().indexOf("Deeper dungeons"), -1);
    const std::string build = QUARN_BUILD_DIR;
    EXPECT_TRUE(launcher.grab().save(QString::fromStdString(build + "/launcher-launch.png")));
    tabs()->setCurrentIndex(1);
    // A name has to be in the field before the picture is taken, or the search for black below
    // would find no text there.
    field("username")->setText("ann");
    test::settle();
    const QImage settings = launcher.grab().toImage();
    EXPECT_TRUE(settings.save(QString::fromStdString(build + "/launcher-settings.png")));

    // Titles and labels are drawn in the title colour, typed text in black.
    const auto areaOf = [&](const QWidget* w) {
        return QRect(w->mapTo(&launcher, QPoint(0, 0)), w->size());
    };
    // A pixel counts when each channel is less than 8 away, so black is met by anything up to
    // 7,7,7. QRect's bottom() and right() lie inside the rectangle, hence <= in both loops.
    const auto hasColour = [&](QRect area, QColor colour) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = settings.pixelColor(x, y);
                if (std::abs(pixel.red() - colour.red()) < 8 &&
                    std::abs(pixel.green() - colour.green()) < 8 &&
                    std::abs(pixel.blue() - colour.blue()) < 8) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(hasColour(areaOf(radio("frameless")), Launcher::titleColor()));
    EXPECT_TRUE(hasColour(areaOf(widget<QCheckBox>("autologin")), Launcher::titleColor()));
    // The group's title sits above its first row of widgets.
    const QRect group = areaOf(widget<QGroupBox>("accountGroup"));
    EXPECT_TRUE(
        hasColour(QRect(group.topLeft(), QSize(group.width(), 16)), Launcher::titleColor()));
    EXPECT_TRUE(hasColour(areaOf(field("username")), Qt::black));
    EXPECT_FALSE(hasColour(areaOf(field("username")), Launcher::titleColor()));
}

TEST_F(LauncherWindowTest, FirstStartShowsFullscreenAndClosingWritesTheDefaults) {
    Launcher& launcher = start();
    EXPECT_EQ(launcher.getDisplayMode(), Launcher::FULLSCREEN);
    // Opening the settings tab is what selects a mode button and fills the fields; right after
    // loading no button is selected.
    tabs()->setCurrentIndex(1);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    // Fullscreen shows the size of the screen, not a stored geometry, so the file written below
    // still has 960,600.
    EXPECT_EQ(geometryTexts(), (std::vector<std::string>{"0", "0", "1920", "1080"}));
    for (const char* name : {"parameterX", "parameterY", "parameterW", "parameterH"}) {
        EXPECT_FALSE(field(name)->isEnabled()) << name;
    }
    launcher.close();
    EXPECT_EQ(exits_, std::vector<int>{0});
    EXPECT_EQ(dir_.read("settings.xml"), DEFAULT_FILE);
    EXPECT_FALSE(dir_.exists(CredentialStore::FILE_NAME)) << "no password, no entry";
    EXPECT_TRUE(dir_.exists("update")) << "the download folder is made at start";
}

// A geometry is corrected when the user goes from the settings tab back to the launch tab. Each
// case starts a window on a screen of its own size, types, leaves the tab and compares the fields
// with the stored numbers.
TEST_F(LauncherWindowTest, GeometryIsClampedWhenLeavingTheSettingsTab) {
    struct Case {
        const char* name;
        int mode;
        QSize screen;
        const char* typed[4]; // X, Y, W, H
        std::vector<std::string> shown;
    };
    // Frameless sizes are held between 960 x 600 and the screen, then the place is held so that
    // the window fits: X may reach 1920 - 1000 = 920, or 1280 - 1280 = 0 when the width fills the
    // screen. Windowed sizes may reach the screen less 20 in width and 40 in height, so 900 x 600
    // gives 880 x 560, below the minimum. One unreadable field, be it a leading blank or a number
    // too large for an int, discards the whole geometry.
    const Case cases[] = {
        {"frameless X past the right edge",
         Launcher::FRAMELESS,
         {1920, 1080},
         {"5000", "10", "1000", "700"},
         {"920", "10", "1000", "700"}},
        {"frameless below the minimum and off the top",
         Launcher::FRAMELESS,
         {1920, 1080},
         {"-5", "-7", "100", "100"},
         {"0", "0", "960", "600"}},
        {"frameless larger than the screen",
         Launcher::FRAMELESS,
         {1280, 720},
         {"300", "300", "4000", "4000"},
         {"0", "0", "1280", "720"}},
        {"frameless with a field that is no number",
         Launcher::FRAMELESS,
         {1920, 1080},
         {"5", "5", "abc", "700"},
         {"0", "0", "960", "600"}},
        {"frameless with a blank in a number",
         Launcher::FRAMELESS,
         {1920, 1080},
         {"5", " 5", "1000", "700"},
         {"0", "0", "960", "600"}},
        {"windowed too wide and too low",
         Launcher::WINDOWED,
         {1920, 1080},
         {"", "", "4000", "100"},
         {"-1", "-1", "1900", "600"}},
        {"windowed on a screen below the minimum: the upper bound wins",
         Launcher::WINDOWED,
         {900, 600},
         {"", "", "1000", "600"},
         {"-1", "-1", "880", "560"}},
        {"windowed with a number out of range",
         Launcher::WINDOWED,
         {1920, 1080},
         {"", "", "99999999999", "700"},
         {"-1", "-1", "960", "600"}},
        {"fullscreen shows the screen and stores nothing",
         Launcher::FULLSCREEN,
         {1600, 900},
         {"1", "2", "3", "4"},
         {"0", "0", "1600", "900"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launcher& launcher = start({}, c.screen);
        tabs()->setCurrentIndex(1);
        // The mode goes first, because selecting it fills the fields with that mode's geometry and
        // would replace what was typed.
        launcher.selectDisplayMode(c.mode);
        typeGeometry(c.typed[0], c.typed[1], c.typed[2], c.typed[3]);
        tabs()->setCurrentIndex(0);
        EXPECT_EQ(geometryTexts(), c.shown);
        if (c.mode == Launcher::FRAMELESS) {
            EXPECT_EQ(std::to_string(launcher.getFramelessX()), c.shown[0]);
            EXPECT_EQ(std::to_string(launcher.getFramelessY()), c.shown[1]);
            EXPECT_EQ(std::to_string(launcher.getFramelessW()), c.shown[2]);
            EXPECT_EQ(std::to_string(launcher.getFramelessH()), c.shown[3]);
        } else if (c.mode == Launcher::WINDOWED) {
            EXPECT_EQ(std::to_string(launcher.getWindowedW()), c.shown[2]);
            EXPECT_EQ(std::to_string(launcher.getWindowedH()), c.shown[3]);
        } else {
            // The typed 3 and 4 must reach neither geometry, so both widths stay at the default
            // 960.
            EXPECT_EQ(launcher.getFramelessW(), 960);
            EXPECT_EQ(launcher.getWindowedW(), 960);
        }
    }
}

// Frameless and windowed each keep their own numbers. Clicking another mode button stores what was
// typed for the mode being left and shows the numbers of the new one, so a round trip through the
// three modes must bring both sets back.
TEST_F(LauncherWindowTest, SwitchingModesKeepsBothGeometries) {
    start();
    tabs()->setCurrentIndex(1);
    radio("frameless")->click();
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(field("parameterX")->isEnabled());
    typeGeometry("100", "50", "1280", "720");
    radio("windowed")->click();
    EXPECT_EQ(geometryTexts(), (std::vector<std::string>{"-1", "-1", "960", "600"}));
    EXPECT_FALSE(field("parameterX")->isEnabled());
    EXPECT_TRUE(field("parameterW")->isEnabled());
    field("parameterW")->setText("1024");
    field("parameterH")->setText("768");
    // Fullscreen puts the screen's size into the fields. Passing through it shows that these
    // numbers do not end up in the windowed or frameless geometry.
    radio("fullscreen")->click();
    radio("frameless")->click();
    EXPECT_EQ(geometryTexts(), (std::vector<std::string>{"100", "50", "1280", "720"}));
    radio("windowed")->click();
    EXPECT_EQ(geometryTexts(), (std::vector<std::string>{"-1", "-1", "1024", "768"}));
    // A click on the selected button leaves it selected (the buttons form no group).
    radio("windowed")->click();
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    launcher_->close();
    EXPECT_NE(dir_.read("settings.xml")
                  .find("display=\"2\" frameless=\"100,50,1280,720\" "
                        "windowed=\"-1,-1,1024,768\""),
              std::string::npos)
        << dir_.read("settings.xml");
}

// Each file is loaded, shown and written back by closing, with nothing edited in between. What
// comes out is the launcher's full form: missing attributes are added with their defaults and an
// unusable geometry is replaced.
TEST_F(LauncherWindowTest, SettingsFileIsReadAndWrittenBack) {
    struct Case {
        const char* name;
        std::string file;
        int mode;
        std::vector<std::string> shownOnSettings;
        std::vector<bool> selected;
        std::string written;
    };
    // In the second case the word yes counts as true and is written as true. In the third, X is
    // pulled back to 1920 - 1000 = 920 and -3 becomes 0, while windowed, with three numbers in
    // place of four, falls back to 960 x 600.
    const Case cases[] = {
        {"an unknown display mode selects nothing and is kept",
         "<launcher display=\"7\" frameless=\"1,2,1000,700\"/>\n",
         7,
         {"", "", "", ""},
         {false, false, false},
         "<launcher display=\"7\" frameless=\"1,2,1000,700\" windowed=\"-1,-1,960,600\" "
         "autologin=\"false\" username=\"\" command=\"\"/>\n"},
        {"the first two windowed numbers are dropped",
         "<launcher display=\"2\" windowed=\"1,2,1280,720\" autologin=\"yes\"/>\n",
         2,
         {"-1", "-1", "1280", "720"},
         {false, false, true},
         "<launcher display=\"2\" frameless=\"0,0,960,600\" windowed=\"-1,-1,1280,720\" "
         "autologin=\"true\" username=\"\" command=\"\"/>\n"},
        {"stored frameless values are clamped on loading",
         "<launcher display=\"1\" frameless=\"5000,-3,1000,700\" windowed=\"1,2,3\"/>\n",
         1,
         {"920", "0", "1000", "700"},
         {false, true, false},
         "<launcher display=\"1\" frameless=\"920,0,1000,700\" windowed=\"-1,-1,960,600\" "
         "autologin=\"false\" username=\"\" command=\"\"/>\n"},
        {"names with quotes and ampersands survive",
         "<launcher display=\"0\" username=\"a&amp;b&quot;c\" command=\"-x &lt;1&gt;\"/>\n",
         0,
         {"0", "0", "1920", "1080"},
         {true, false, false},
         "<launcher display=\"0\" frameless=\"0,0,960,600\" windowed=\"-1,-1,960,600\" "
         "autologin=\"false\" username=\"a&amp;b&quot;c\" command=\"-x &lt;1&gt;\"/>\n"},
        {"a damaged file gives the defaults",
         "<launcher display=\"2\"",
         0,
         {"0", "0", "1920", "1080"},
         {true, false, false},
         DEFAULT_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.put("settings.xml", c.file);
        Launcher& launcher = start();
        EXPECT_EQ(launcher.getDisplayMode(), c.mode);
        EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}))
            << "loading selects no button";
        // The stored mode reaches the buttons when the tab is opened, which is why the selection
        // is checked before and after this step.
        tabs()->setCurrentIndex(1);
        EXPECT_EQ(selection(), c.selected);
        if (c.mode != 7) {
            EXPECT_EQ(geometryTexts(), c.shownOnSettings);
        }
        launcher.close();
        EXPECT_EQ(dir_.read("settings.xml"), c.written);
    }
    // The user name of the fourth case came back unchanged.
    dir_.put("settings.xml", cases[3].written);
    start();
    EXPECT_EQ(field("username")->text().toStdString(), "a&b\"c");
    EXPECT_EQ(field("commandLine")->text().toStdString(), "-x <1>");
}

TEST_F(LauncherWindowTest, PlainPasswordMovesIntoTheCredentialStore) {
    dir_.put("settings.xml", "<launcher display=\"0\" username=\"ann\" password=\"pw&amp;1\"/>\n");
    Launcher& launcher = start();
    EXPECT_EQ(field("password")->text().toStdString(), "pw&1");
    EXPECT_EQ(dir_.read("settings.xml").find("password"), std::string::npos)
        << "the clear password is removed as soon as it is found";
    // A second store object on the same folder reads what the launcher saved, so the check does
    // not rely on anything the window keeps in memory.
    EXPECT_EQ(CredentialStore(dir_.path().string() + "/", false).load(), "pw&1");

    field("password")->setText("changed");
    launcher.close();
    EXPECT_EQ(dir_.read("settings.xml").find("password"), std::string::npos);
    EXPECT_EQ(dir_.read("settings.xml").find("changed"), std::string::npos);
    EXPECT_EQ(CredentialStore(dir_.path().string() + "/", false).load(), "changed");

    start();
    EXPECT_EQ(field("password")->text().toStdString(), "changed");
    // An empty field on closing means no password, and the stored entry is deleted, not replaced
    // by an empty one.
    field("password")->clear();
    launcher_->close();
    EXPECT_FALSE(dir_.exists(CredentialStore::FILE_NAME));
}

TEST_F(LauncherWindowTest, CommandLineOfTheLauncher) {
    std::stringstream errors;
    // The messages go to std::cerr, so its buffer is swapped for one the test can read. The old
    // buffer has to be put back before errors is destroyed, which is why the loop below uses
    // EXPECT and not ASSERT: a failed ASSERT would return early.
    std::streambuf* saved = std::cerr.rdbuf(errors.rdbuf());
    struct Case {
        std::vector<std::string> args;
        std::string url;
        bool windows;
        std::string message;
    };
    // A -url without a value keeps the default address, an extra word such as other is passed over
    // in silence, and -windows takes effect although the message is printed.
    const Case cases[] = {
        {{}, "file:1.06.140112.xml", false, ""},
        {{"-url"}, "file:1.06.140112.xml", false, "Argument following -url is missing.\n"},
        {{"-url", "http://127.0.0.1:1/v.xml", "other"}, "http://127.0.0.1:1/v.xml", false, ""},
        {{"-windows"},
         "file:1.06.140112.xml",
         true,
         "-windows argument does not work on other systems.\n"},
        // The value of -url is looked at as an option too.
        {{"-url", "-windows"},
         "-windows",
         true,
         "-windows argument does not work on other systems.\n"},
    };
    for (const Case& c : cases) {
        errors.str("");
        Launcher& launcher = start(c.args);
        EXPECT_EQ(launcher.getVersionUrl(), c.url);
        EXPECT_EQ(launcher.isWindows(), c.windows);
        // Empty for -windows as well: the documents folder comes into play when the system's name
        // says Windows too, as in the next test.
        EXPECT_EQ(launcher.getDefaultPath(), "");
        EXPECT_EQ(errors.str(), c.message);
    }
    std::cerr.rdbuf(saved);
}

TEST_F(LauncherWindowTest, WindowsKeepsTheSettingsInTheDocumentsFolder) {
    osName_ = "Windows 10";
    documents_ = dir_ / "Documents";
    // The documents folder must exist beforehand; the launcher makes the Quarnhall folder below it
    // but not this one, as the Missing case shows.
    std::filesystem::create_directories(*documents_);
    Launcher& launcher = start({"-windows"});
    EXPECT_FALSE(launcher.failed());
    EXPECT_EQ(launcher.getDefaultPath(), *documents_ + "/Quarnhall/");
    EXPECT_TRUE(dir_.exists("Documents/Quarnhall"));
    launcher.close();
    EXPECT_EQ(dir_.read("Documents/Quarnhall/settings.xml"), DEFAULT_FILE);

    documents_ = dir_ / "Missing";
    start({"-windows"});
    EXPECT_TRUE(launcher_->failed());
    EXPECT_EQ(exits_.back(), 1);
    // Calling back() on an empty vector is undefined, so the test stops here if no warning came.
    ASSERT_FALSE(warnings_.empty());
    EXPECT_EQ(warnings_.back(), "Warning: Unable to access " + *documents_);

    // A documents "folder" that is a file: the user folder cannot be made below it.
    dir_.put("NotAFolder", "x");
    documents_ = dir_ / "NotAFolder";
    start({"-windows"});
    EXPECT_TRUE(launcher_->failed());
    EXPECT_EQ(exits_.back(), 1);
    // The message differs from the Missing case because this path exists: the failure comes one
    // step later, when the folder below it is made.
    EXPECT_EQ(warnings_.back(),
              "Warning: Unable to create directory " + *documents_ + "/Quarnhall");
}

} // namespace
} // namespace quarn
