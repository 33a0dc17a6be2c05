/*
 * Runs whole updates against a local HTTP server or list files in the temporary folder, then
 * compares the launcher's states, the server's requests and the files on disk. The set-up installs
 * version 1.06; most tests offer 1.07 through a list that names the archive, its sizes and its
 * mirrors. A launcher is started with startWatched, waitForEnd runs the event loop until READY or
 * ERROR, and only then are results read. The recorded states add up over several starts, so a test
 * that starts again clears them first. The last two tests call static helpers of the launcher
 * without starting one.
 */
#include "LauncherFixture.h"

#include "support/LocalHttpServer.h"
#include "support/ZipWriter.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

#include <cstdint>
#include <limits>
#include <mutex>

namespace quarn {
namespace {

using test::LauncherTest;
using test::LocalHttpServer;
using test::ZipWriter;

class LauncherUpdateTest : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        // An installed version with files the update replaces and a file of the player's.
        dir_.put("client/version.xml", "<version file=\"quarn-1.06.zip\"/>\n");
        dir_.put("client/changes.html", "<p>old changes</p>");
        dir_.put("client/images/old.png", "old picture");
        dir_.put("client/quarn", "old program");
        dir_.put("client/maps/mine.qhm", "the player's map");
    }

    // The archive of the new version, as bytes.
    std::string archive(ZipWriter zip) {
        // The writer only produces files, so the archive takes a detour over the disk. The file is
        // removed again so that the launcher's working folder holds nothing but what a test puts
        // there.
        const std::string path = dir_ / "fixture.zip";
        EXPECT_TRUE(zip.write(path));
        std::string bytes = dir_.read("fixture.zip");
        std::filesystem::remove(path);
        return bytes;
    }
    ZipWriter goodZip() {
        ZipWriter zip;
        // The stored entry is not compressed, so the archive is larger than 70000 bytes whatever
        // the other entries shrink to. The resume test relies on that when it cuts the archive at
        // 4000 bytes.
        zip.file("changes.html", "<p>New in 1.07: <b>stairs</b></p>")
            .file("quarn", "new program")
            .directory("data/")
            .file("data/items.xml", "<items/>\n")
            .file("images/tiles.png", std::string(70000, 'p'), /*stored=*/true);
        return zip;
    }
    // The unpacked sizes in the order program, change log, items.xml and picture, 70053 bytes
    // together; the directory entry adds nothing. A change to the contents in goodZip must be
    // carried over here, or the list states a wrong size.
    static std::int64_t extracted() { return 11 + 33 + 9 + 70000; }

    // Builds a version list whose mirrors keep the order of the given addresses, which is the
    // order the launcher is expected to try them in.
    std::string list(const std::string& file, std::int64_t download, std::int64_t extract,
                     const std::vector<std::string>& urls) {
        std::string text = "<update file=\"" + file + "\" download=\"" + std::to_string(download) +
                           "\" extract=\"" + std::to_string(extract) + "\">\n";
        for (const std::string& url : urls) {
            text += "  <mirror url=\"" + url + "\"/>\n";
        }
        return text + "</update>\n";
    }

    // Differs from start() in recording each reported state. The previous launcher is destroyed
    // before the new one is built, so two never work in the same folder at once.
    Launcher& startWatched(const std::string& versionUrl) {
        launcher_.reset();
        Launcher::Environment environment;
        environment.exit = [this](int status) { exits_.push_back(status); };
        environment.screenSize = QSize(1920, 1080);
        environment.useSecretService = false;
        environment.stateObserver = [this](int state) {
            // The launcher's worker can report a state while the test thread reads the list, hence
            // the lock here and the copy made under the same lock in states().
            std::lock_guard<std::mutex> guard(mutex_);
            states_.push_back(state);
        };
        launcher_ =
            std::make_unique<Launcher>(std::vector<std::string>{"-url", versionUrl}, environment);
        return *launcher_;
    }
    bool waitForEnd() {
        // Both outcomes end the wait, so a failed update is reported at once instead of after the
        // full ten seconds. The caller then checks which of the two it was.
        const bool ended = test::waitFor([&] {
            const int state = launcher_->launchState();
            return state == Launcher::READY || state == Launcher::ERROR;
        });
        // The state can be final before the text and buttons have caught up, so the queued changes
        // are let through before a test looks at widgets.
        test::settle();
        return ended;
    }
    std::vector<int> states() {
        std::lock_guard<std::mutex> guard(mutex_);
        return states_;
    }
    std::string shownText() {
        return widget<QTextEdit>("changeLog")->toPlainText().trimmed().toStdString();
    }
    bool startEnabled() { return widget<QPushButton>("startButton")->isEnabled(); }
    void expectInstalledGameUntouched() {
        EXPECT_EQ(dir_.read("client/version.xml"), "<version file=\"quarn-1.06.zip\"/>\n");
        EXPECT_EQ(dir_.read("client/changes.html"), "<p>old changes</p>");
        EXPECT_EQ(dir_.read("client/images/old.png"), "old picture");
        EXPECT_EQ(dir_.read("client/quarn"), "old program");
    }

    LocalHttpServer server_;
    // The base TearDown destroys the launcher before these members go, so the mutex and the list
    // outlive the observer that uses them.
    std::mutex mutex_;
    std::vector<int> states_;
};

TEST_F(LauncherUpdateTest, UpdateIsDownloadedInstalledAndItsChangeLogShown) {
    const std::string zip = archive(goodZip());
    server_.serve("/quarn-1.07.zip", zip, "application/zip");
    // The first address fails; the second completes the archive.
    server_.serve("/list.xml",
                  list("quarn-1.07.zip", static_cast<std::int64_t>(zip.size()), extracted(),
                       {server_.url("/gone.zip"), server_.url("/quarn-1.07.zip")}),
                  "text/xml");
    startWatched(server_.url("/list.xml"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(states(), (std::vector<int>{Launcher::DOWNLOAD, Launcher::UPDATE, Launcher::READY}));
    EXPECT_EQ(dir_.read("update/quarn-1.07.zip"), zip) << "the archive stays in update";
    EXPECT_EQ(dir_.read("client/quarn"), "new program");
    EXPECT_EQ(dir_.read("client/data/items.xml"), "<items/>\n");
    EXPECT_EQ(dir_.read("client/images/tiles.png").size(), 70000u);
    // The new archive has no old.png, so its absence shows that the old images were cleared and
    // not merely overwritten.
    EXPECT_FALSE(dir_.exists("client/images/old.png")) << "the old installation is removed";
    EXPECT_EQ(dir_.read("client/maps/mine.qhm"), "the player's map") << "other files stay";
    EXPECT_EQ(dir_.read("client/version.xml"), "<version file=\"quarn-1.07.zip\"/>\n");
    EXPECT_FALSE(dir_.exists("update/staging"));
    EXPECT_EQ(shownText(), "New in 1.07: stairs");
    EXPECT_TRUE(startEnabled());
    EXPECT_EQ(widget<QProgressBar>("patchBar")->value(), 100);

    const auto requests = server_.requests();
    // One request for the list, one for the failing mirror and one for the archive. The exact
    // count also shows that nothing was fetched twice.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].path, "/gone.zip");
    EXPECT_EQ(requests[2].path, "/quarn-1.07.zip");
    EXPECT_FALSE(requests[2].hasHeader("range")) << "nothing was there to resume";

    // The next start finds the new version installed and asks for no archive.
    states_.clear();
    startWatched(server_.url("/list.xml"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(states(), std::vector<int>{Launcher::READY});
    // Only the list was asked for again, which makes 3 + 1 requests.
    EXPECT_EQ(server_.requestCount(), 4u);
}

TEST_F(LauncherUpdateTest, PartialDownloadIsResumedFromItsSize) {
    const std::string zip = archive(goodZip());
    const std::size_t part = 4000;
    ASSERT_GT(zip.size(), part);
    // The first 4000 bytes are a true prefix of the archive, so a correct continuation gives
    // exactly the served file.
    dir_.put("update/quarn-1.07.zip", zip.substr(0, part));
    server_.serve("/quarn-1.07.zip", zip, "application/zip");
    server_.serve("/list.xml",
                  list("quarn-1.07.zip", static_cast<std::int64_t>(zip.size()), extracted(),
                       {server_.url("/quarn-1.07.zip")}),
                  "text/xml");
    startWatched(server_.url("/list.xml"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(states(), (std::vector<int>{Launcher::DOWNLOAD, Launcher::UPDATE, Launcher::READY}));
    // Bytes 0 to 3999 are on disk, so the next one needed is number 4000. The comparison of the
    // whole file below would fail if the rest were appended at the wrong place.
    EXPECT_EQ(server_.lastRequest().header("range"), "bytes=4000-");
    EXPECT_EQ(dir_.read("update/quarn-1.07.zip"), zip);
    EXPECT_EQ(dir_.read("client/quarn"), "new program");
}

TEST_F(LauncherUpdateTest, CompleteArchiveFromAnEarlierRunIsInstalledWithoutARequest) {
    const std::string zip = archive(goodZip());
    dir_.put("update/quarn-1.07.zip", zip);
    dir_.put("list.xml", list("quarn-1.07.zip", static_cast<std::int64_t>(zip.size()), extracted(),
                              {server_.url("/quarn-1.07.zip")}));
    // The list is read from a file, so the count of 0 requests below covers the list as well as
    // the archive.
    startWatched("file:list.xml");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(states(), (std::vector<int>{Launcher::UPDATE, Launcher::READY}));
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(dir_.read("client/version.xml"), "<version file=\"quarn-1.07.zip\"/>\n");
}

// An install that stops between its files (here a file that cannot be replaced; a kill or a
// closed launcher leaves the same) must not pass for the old version on the next start, even
// when no version list can be read then.
TEST_F(LauncherUpdateTest, InterruptedInstallIsFinishedOnTheNextStartWithoutAList) {
    const std::string zip = archive(goodZip());
    struct Case {
        const char* name;
        bool archiveKept;
        std::vector<int> next;
    };
    const Case cases[] = {
        {"the archive is still in update", true, {Launcher::UPDATE, Launcher::READY}},
        {"the archive is gone as well", false, {Launcher::ERROR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a finished installation, so each one rebuilds the old
        // version from nothing.
        std::filesystem::remove_all(dir_ / "client");
        dir_.put("client/version.xml", "<version file=\"quarn-1.06.zip\"/>\n");
        dir_.put("client/changes.html", "<p>old changes</p>");
        dir_.put("client/maps/mine.qhm", "the player's map");
        // This makes client/quarn a folder that is not empty, which a file cannot replace. The
        // install therefore fails after it has begun, without needing a killed process.
        dir_.put("client/quarn/blocker", "a folder where the new program goes");
        dir_.put("update/quarn-1.07.zip", zip);
        dir_.put("list.xml", list("quarn-1.07.zip", static_cast<std::int64_t>(zip.size()),
                                  extracted(), {server_.url("/quarn-1.07.zip")}));
        states_.clear();
        startWatched("file:list.xml");
        ASSERT_TRUE(waitForEnd());
        ASSERT_EQ(states(), (std::vector<int>{Launcher::UPDATE, Launcher::ERROR}));
        // The old change log is already gone at this point, so the folder is neither the old
        // version nor the new one.
        EXPECT_FALSE(dir_.exists("client/changes.html")) << "the install had begun";

        // The obstacle is taken away, so the next start can succeed if the archive is there.
        std::filesystem::remove_all(dir_ / "client/quarn");
        if (!c.archiveKept) {
            std::filesystem::remove(dir_ / "update/quarn-1.07.zip");
        }
        states_.clear();
        // No list can be read now, so the launcher has to learn from what the first run left on
        // disk that an install is pending.
        startWatched("file:missing.xml");
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(states(), c.next) << "never READY over a partial install";
        if (c.archiveKept) {
            EXPECT_EQ(dir_.read("client/quarn"), "new program");
            EXPECT_EQ(dir_.read("client/version.xml"), "<version file=\"quarn-1.07.zip\"/>\n");
            EXPECT_EQ(shownText(), "New in 1.07: stairs");
            EXPECT_TRUE(startEnabled());
        } else {
            EXPECT_FALSE(startEnabled());
            // The archive's name appears although neither a list nor the archive is there to
            // supply it, so it must have been kept from the interrupted run.
            EXPECT_NE(shownText().find("unable to download and install quarn-1.07.zip"),
                      std::string::npos);
        }
        EXPECT_EQ(dir_.read("client/maps/mine.qhm"), "the player's map");
        EXPECT_FALSE(dir_.exists("update/staging"));
    }
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(LauncherUpdateTest, InstalledLatestOrUnreadableListIsReadyAtOnce) {
    const std::string cases[] = {"file:same.xml", "file:missing.xml", "file:broken.xml",
                                 "http://127.0.0.1:1/unreachable.xml"};
    // The name matches the installed version.xml, so the made-up sizes of 10 play no part and the
    // mirror is not asked.
    dir_.put("same.xml", list("quarn-1.06.zip", 10, 10, {server_.url("/quarn-1.06.zip")}));
    // The element is cut off before its end. The newer version it names must not start an update.
    dir_.put("broken.xml", "<update file=\"quarn-1.07.zip\"");
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        states_.clear();
        startWatched(url);
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(states(), std::vector<int>{Launcher::READY});
        EXPECT_EQ(shownText(), "old changes");
        EXPECT_TRUE(startEnabled());
        expectInstalledGameUntouched();
    }
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(LauncherUpdateTest, FailuresEndInErrorAndLeaveTheInstalledGame) {
    ZipWriter evil;
    // The entry that leads outside comes last, after a valid program and change log. The archive
    // must be turned down before those two replace the installed files.
    evil.file("changes.html", "<p>evil</p>").file("quarn", "evil program").file("../evil", "x");
    const std::string evilZip = archive(evil);
    const std::string goodBytes = archive(goodZip());
    server_.serve("/bad.zip", evilZip, "application/zip");
    server_.serve("/x.zip", goodBytes, "application/zip");
    server_.serve("/big.zip", goodBytes, "application/zip");
    server_.serve("/page.zip", "<html>not here</html>", "text/html");
    struct Case {
        const char* name;
        std::string list;
        // Requests for the archive alone. It is 0 where the name in the list is already refused,
        // and 1 where the fault shows only once the download has been tried.
        std::size_t archiveRequests;
    };
    // The sizes are chosen so that one fault at a time decides. The error page is exactly the 21
    // bytes its list promises, so its length cannot give it away, and big.zip is a good archive of
    // 70053 unpacked bytes whose list admits only 35026.
    const Case cases[] = {
        {"a list naming a file outside the update folder",
         list("../x.zip", static_cast<std::int64_t>(goodBytes.size()), 10, {server_.url("/x.zip")}),
         0},
        {"a name that is not an archive", list("quarn-1.07.exe", 10, 10, {server_.url("/x.zip")}),
         0},
        {"an archive with an entry that leads outside",
         list("bad.zip", static_cast<std::int64_t>(evilZip.size()), 1000,
              {server_.url("/bad.zip")}),
         1},
        {"an archive that unpacks to more than the list says",
         list("big.zip", static_cast<std::int64_t>(goodBytes.size()), extracted() / 2,
              {server_.url("/big.zip")}),
         1},
        {"an error page in place of the archive",
         list("page.zip", 21, 10, {server_.url("/page.zip")}), 1},
        {"a list without a download size never completes",
         "<update file=\"y.zip\"><m url=\"" + server_.url("/x.zip") + "\"/></update>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.serve("/list.xml", c.list, "text/xml");
        // The server counts over all the cases, so only the difference belongs to this one: the
        // list itself plus the expected archive requests.
        const std::size_t before = server_.requestCount();
        states_.clear();
        startWatched(server_.url("/list.xml"));
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(launcher_->launchState(), Launcher::ERROR);
        EXPECT_EQ(server_.requestCount() - before, 1 + c.archiveRequests);
        EXPECT_FALSE(startEnabled());
        EXPECT_NE(shownText().find("Launcher was unable to download and install "),
                  std::string::npos);
        // The message shows the full path of the update folder, which follows from the working
        // folder the fixture entered.
        EXPECT_NE(shownText().find(std::filesystem::absolute("update").string()),
                  std::string::npos);
        expectInstalledGameUntouched();
        // These are the places a name with "../" would reach: x.zip one step above update, and
        // evil one step above client or above update/staging.
        EXPECT_FALSE(dir_.exists("x.zip"));
        EXPECT_FALSE(dir_.exists("evil"));
        EXPECT_FALSE(dir_.exists("update/evil"));
        EXPECT_FALSE(dir_.exists("update/staging"));
    }
}

TEST_F(LauncherUpdateTest, ProgressShareNeverDividesByZero) {
    struct Case {
        std::int64_t done;
        std::int64_t size;
        int share;
    };
    // A share above the size is held at 100, and a size of zero or below gives 0. The last row has
    // more bytes done than a 32-bit int can hold, yet is still far below one percent of its size.
    const Case cases[] = {
        {4000000, 10000000, 40},
        {0, 10000000, 0},
        {10000000, 10000000, 100},
        {12000000, 10000000, 100},
        {500, 0, 0},
        {500, std::numeric_limits<std::int64_t>::min(), 0},
        {std::int64_t{1} << 31, std::numeric_limits<std::int64_t>::max(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Launcher::progressShare(c.done, c.size), c.share) << c.done << "/" << c.size;
    }
}

TEST(LauncherArchiveNameTest, OnlyPlainZipNamesAreAccepted) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // A name needs something before a lower-case ".zip" at its very end. Separators of either
    // kind, a drive colon, a leading dot and a line break are refused, as the name becomes part of
    // a path inside the update folder.
    const Case cases[] = {
        {"quarn-1.07.zip", true}, {"1.06.140112.zip", true}, {".zip", false},
        {"quarn.ZIP", false},     {"quarn.zip.exe", false},  {"../x.zip", false},
        {"a/b.zip", false},       {"a\\b.zip", false},       {"..zip", false},
        {"/tmp/x.zip", false},    {"C:x.zip", false},        {"a\nb.zip", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Launcher::isArchiveName(c.name), c.accepted) << c.name;
    }
}

} // namespace
} // namespace quarn
