#include "LauncherFixture.h"

#include "support/ZipWriter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

namespace quarn {
namespace {

using test::LauncherTest;

// Stands in for the game: writes its arguments, one a line, and the password it was handed.
constexpr const char* STAND_IN = "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")\"\n"
                                 "printf '%s\\n' \"$@\" > \"$out/args.tmp\"\n"
                                 "printf '%s' \"${QUARN_PASSWORD-unset}\" > \"$out/pass.tmp\"\n"
                                 "pwd > \"$out/cwd.tmp\"\n"
                                 "mv \"$out/pass.tmp\" \"$out/pass.txt\"\n"
                                 "mv \"$out/cwd.tmp\" \"$out/cwd.txt\"\n"
                                 "mv \"$out/args.tmp\" \"$out/args.txt\"\n";

class LauncherStartTest : public LauncherTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it creates the application, remembers the old working
        // folder and enters the temporary one. The change below then overrides only the last step,
        // and the base TearDown still returns to the remembered folder.
        LauncherTest::SetUp();
        // The install folder's path holds a blank.
        std::filesystem::create_directories(dir_.path() / "my games");
        std::filesystem::current_path(dir_.path() / "my games");
    }
    void installStandIn() {
        dir_.put("my games/client/quarn", STAND_IN);
        // The script needs its execute bit to be started as a program. A failed assertion here
        // leaves only this helper, not the calling test.
        ASSERT_EQ(::chmod((dir_ / "my games/client/quarn").c_str(), 0755), 0);
    }
    QLineEdit* field(const char* name) { return widget<QLineEdit>(name); }
};

TEST_F(LauncherStartTest, GameGetsItsArgumentsAndThePasswordInItsEnvironment) {
    installStandIn();
    ::setenv("QUARN_PASSWORD", "inherited", 1);
    // No none.xml exists in the working folder, so there is no update to install and the launcher
    // goes on to READY. The variable set above must be replaced by the typed password, not passed
    // on.
    Launcher& launcher = start({"-url", "file:none.xml"});
    ASSERT_TRUE(waitForState(Launcher::READY));
    widget<QTabWidget>("tabbedPane")->setCurrentIndex(1);
    widget<QRadioButton>("frameless")->click();
    field("parameterX")->setText("100");
    field("parameterY")->setText("50");
    field("parameterW")->setText("1280");
    field("parameterH")->setText("720");
    widget<QCheckBox>("autologin")->setChecked(true);
    field("username")->setText("ann");
    field("password")->setText("p4ss word");
    field("commandLine")->setText("-sleep 10");
    widget<QTabWidget>("tabbedPane")->setCurrentIndex(0);
    widget<QPushButton>("startButton")->click();
    ::unsetenv("QUARN_PASSWORD");

    // Nothing runs the event loop between the click and this check, so the exit has to be
    // requested within the click itself.
    EXPECT_EQ(exits_, std::vector<int>{0}) << "the launcher ends itself after the start";
    EXPECT_FALSE(launcher.isVisible());
    // The script renames args.txt into place last, so once it exists pass.txt and cwd.txt are
    // complete too. Waiting for another of the files could read the rest too early.
    ASSERT_TRUE(test::waitFor([&] { return dir_.exists("my games/client/args.txt"); }));
    EXPECT_EQ(dir_.read("my games/client/args.txt"),
              "-fs\n-x\n100\n-y\n50\n-w\n1280\n-h\n720\n-login\n-user\nann\n-sleep\n10\n");
    EXPECT_EQ(dir_.read("my games/client/pass.txt"), "p4ss word");
    std::string cwd = dir_.read("my games/client/cwd.txt");
    ASSERT_FALSE(cwd.empty());
    // pwd ends its output with a newline, which is not part of the path.
    cwd.pop_back();
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, which pwd can spell differently.
    EXPECT_EQ(std::filesystem::canonical(cwd), std::filesystem::canonical(dir_.path() / "my games"))
        << "the game starts in the launcher's working folder";
    const std::string settings = dir_.read("my games/settings.xml");
    EXPECT_NE(settings.find("display=\"1\" frameless=\"100,50,1280,720\""), std::string::npos);
    EXPECT_EQ(settings.find("p4ss"), std::string::npos);
}

TEST_F(LauncherStartTest, NoPasswordMeansNoneInTheEnvironment) {
    installStandIn();
    ::setenv("QUARN_PASSWORD", "inherited", 1);
    start({"-url", "file:none.xml", "-windows"});
    ASSERT_TRUE(waitForState(Launcher::READY));
    widget<QPushButton>("startButton")->click();
    ::unsetenv("QUARN_PASSWORD");
    ASSERT_TRUE(test::waitFor([&] { return dir_.exists("my games/client/args.txt"); }));
    EXPECT_EQ(dir_.read("my games/client/args.txt"), "-windows\n");
    // The script's ${QUARN_PASSWORD-unset} prints "unset" only when the variable does not exist.
    // An empty value would leave an empty file, so this tells removal from blanking.
    EXPECT_EQ(dir_.read("my games/client/pass.txt"), "unset");
}

// The game an update installs is the one START GAME starts: the archive's mode makes it a
// program, nobody sets it by hand.
TEST_F(LauncherStartTest, TheGameAnUpdateInstalledStarts) {
    std::filesystem::create_directories(dir_.path() / "my games/update");
    ASSERT_TRUE(test::ZipWriter()
                    .file("quarn", STAND_IN)
                    .mode(S_IFREG | 0755)
                    .file("changes.html", "<p>What 1.07 holds</p>")
                    .mode(S_IFREG | 0644)
                    .write(dir_ / "my games/update/quarn-1.07.zip"));
    // The list must state the archive's real size for the copy already in update to count as
    // complete, so it is measured after writing.
    const auto size = std::filesystem::file_size(dir_.path() / "my games/update/quarn-1.07.zip");
    dir_.put("my games/list.xml",
             "<update file=\"quarn-1.07.zip\" download=\"" + std::to_string(size) + "\"/>\n");
    start({"-url", "file:list.xml"});
    ASSERT_TRUE(waitForState(Launcher::READY));
    EXPECT_EQ(widget<QTextEdit>("changeLog")->toPlainText().trimmed().toStdString(),
              "What 1.07 holds");

    widget<QPushButton>("startButton")->click();
    EXPECT_EQ(exits_, std::vector<int>{0})
        << widget<QTextEdit>("changeLog")->toPlainText().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return dir_.exists("my games/client/args.txt"); }));
    // With no arguments, printf still applies its format once, which leaves a single empty line.
    EXPECT_EQ(dir_.read("my games/client/args.txt"), "\n") << "fullscreen, no options";
}

TEST_F(LauncherStartTest, FailedStartKeepsTheLauncherOpenAndSavesNothing) {
    Launcher& launcher = start({"-url", "file:none.xml"});
    ASSERT_TRUE(waitForState(Launcher::READY));
    field("username")->setText("ann");
    field("password")->setText("secret");
    field("commandLine")->setText("-debug");
    widget<QPushButton>("startButton")->click();
    EXPECT_TRUE(exits_.empty());
    EXPECT_TRUE(launcher.isVisible());
    EXPECT_TRUE(widget<QPushButton>("startButton")->isEnabled());
    const std::string program = (std::filesystem::current_path() / "client" / "quarn").string();
    // The message repeats the command with its user name and expert text, but the typed password
    // "secret" is not part of it.
    EXPECT_EQ(widget<QTextEdit>("changeLog")->toPlainText().trimmed().toStdString(),
              "Unable to execute command: " + program + " -user ann -debug");
    EXPECT_FALSE(dir_.exists("my games/settings.xml"));
}

} // namespace
} // namespace quarn
