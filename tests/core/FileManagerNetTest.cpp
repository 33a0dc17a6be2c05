/*
 * Tests the parts of FileManager that go over HTTP against a server running inside the test:
 * reading a text, downloading to a file, resuming a broken download and following hosted links.
 * Each test registers replies on the server, calls FileManager, then compares the file on disk,
 * the byte counter and the last request the server saw. The counter and the hosted service
 * settings are static in FileManager and so are shared between tests. Tests that change a reply
 * midway rely on serving the same path again to replace the earlier one.
 */
#include "util/FileManager.h"

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn {
namespace {

using test::LocalHttpServer;
using test::TempDir;

// Gives the same bytes on each run, so a body can be rebuilt for comparison. The product alone
// would repeat every 256 bytes and hide a block written at the wrong offset; i / 977 shifts the
// pattern by one every 977 bytes. Byte 0 is 0, byte 1 is 131, and byte 1024 is 1 where the product
// alone would give 0 again.
std::string archiveBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 977) % 256);
    }
    return bytes;
}

class FileManagerNetTest : public ::testing::Test {
protected:
    // The hosted service is set process-wide by one test, so it is cleared here, even when that
    // test stops early.
    void TearDown() override { FileManager::setHostedService("", ""); }

    LocalHttpServer server;
    TempDir dir;
};

TEST_F(FileManagerNetTest, ReadFileFromURLRunsTheLinesTogether) {
    server.serve("/news.txt", "first line\r\nsecond line\nthird line\n", "text/plain");

    // Both kinds of line end are dropped and nothing is put in their place, so the words on either
    // side meet.
    EXPECT_EQ(FileManager::readFileFromURL(server.url("/news.txt")),
              "first linesecond linethird line");
    EXPECT_EQ(server.lastRequest().method, "GET");
}

TEST_F(FileManagerNetTest, ReadFileFromURLGivesNoneOnFailure) {
    LocalHttpServer::Route huge;
    // One byte more than the limit, sent without a length, so the excess can be noticed only while
    // the body is being read.
    huge.body = std::string(FileManager::MAX_URL_TEXT_SIZE + 1, 'x');
    huge.sendLength = false;
    server.serve("/huge", huge);

    EXPECT_FALSE(FileManager::readFileFromURL("").has_value());
    EXPECT_FALSE(FileManager::readFileFromURL(server.url("/missing")).has_value());
    EXPECT_FALSE(FileManager::readFileFromURL(server.url("/huge")).has_value());
}

TEST_F(FileManagerNetTest, DownloadWritesTheWholeBodyAndCountsIt) {
    // Three full buffers and a rest of 100 bytes make the copy loop run several times and end on a
    // short block.
    const std::string body = archiveBytes(3 * FileManager::BUFFER_SIZE + 100);
    server.serve("/update.zip", body, "application/zip");
    dir.put("update.zip", "an older, unrelated file");

    EXPECT_TRUE(FileManager::downloadFile(server.url("/update.zip"), dir / "update.zip", false));
    EXPECT_EQ(dir.read("update.zip"), body);
    EXPECT_EQ(FileManager::bytesDownloaded.load(), static_cast<std::int64_t>(body.size()));
    // A file was already there, but resume is off: it must be replaced from the start and no range
    // may be asked for.
    EXPECT_FALSE(server.lastRequest().hasHeader("range"));
}

TEST_F(FileManagerNetTest, ResumeOfAMissingTargetSendsNoRangeAndStartsAtZero) {
    const std::string body = archiveBytes(5000);
    server.serve("/update.zip", body, "application/zip");

    // With no file on disk there is nothing to continue, so a resumed call has to act like a fresh
    // one.
    EXPECT_TRUE(FileManager::downloadFile(server.url("/update.zip"), dir / "update.zip", true));
    EXPECT_FALSE(server.lastRequest().hasHeader("range"));
    EXPECT_EQ(dir.read("update.zip"), body);
    EXPECT_EQ(FileManager::bytesDownloaded.load(), 5000);
}

TEST_F(FileManagerNetTest, BrokenDownloadKeepsItsPartAndAResumedCallFinishesIt) {
    const std::string body = archiveBytes(200000);
    LocalHttpServer::Route broken;
    broken.body = body;
    broken.contentType = "application/zip";
    // The connection ends after 1000 of 200000 bytes. The call reports failure but leaves those
    // 1000 bytes in place, since the next call resumes from them.
    broken.cutAfter = 1000;
    server.serve("/update.zip", broken);

    EXPECT_FALSE(FileManager::downloadFile(server.url("/update.zip"), dir / "update.zip", true));
    ASSERT_EQ(dir.read("update.zip"), body.substr(0, 1000));
    EXPECT_EQ(FileManager::bytesDownloaded.load(), 1000);

    // The resumed request starts the count at the 1000 bytes already there; the server cuts
    // the rest at once, so the count can only come from the file.
    broken.cutAfter = 0;
    server.serve("/update.zip", broken);
    EXPECT_FALSE(FileManager::downloadFile(server.url("/update.zip"), dir / "update.zip", true));
    EXPECT_EQ(server.lastRequest().header("range"), "bytes=1000-");
    EXPECT_EQ(FileManager::bytesDownloaded.load(), 1000);

    server.serve("/update.zip", body, "application/zip");
    EXPECT_TRUE(FileManager::downloadFile(server.url("/update.zip"), dir / "update.zip", true));
    // The range starts at the current file size. The server sends the remaining 199000 bytes,
    // which are appended, and the counter ends at the full 200000 because it started from 1000.
    EXPECT_EQ(server.lastRequest().header("range"), "bytes=1000-");
    EXPECT_EQ(dir.read("update.zip"), body);
    EXPECT_EQ(FileManager::bytesDownloaded.load(), 200000);
}

TEST_F(FileManagerNetTest, ResumeAgainstAServerThatIgnoresRangesStartsTheFileOver) {
    const std::string body = archiveBytes(8000);
    LocalHttpServer::Route whole;
    whole.body = body;
    // The server answers the range request with the whole body. Appending it to the 3000 bytes on
    // disk would give 11000 bytes, so the file has to be started over and the count must end at
    // 8000.
    whole.honourRange = false;
    server.serve("/update.zip", whole);
    dir.put("update.zip", body.substr(0, 3000));

    EXPECT_TRUE(FileManager::downloadFile(server.url("/update.zip"), dir / "update.zip", true));
    EXPECT_EQ(server.lastRequest().header("range"), "bytes=3000-");
    EXPECT_EQ(dir.read("update.zip"), body);
    EXPECT_EQ(FileManager::bytesDownloaded.load(), 8000);
}

TEST_F(FileManagerNetTest, DownloadRefusesRepliesThatAreNoFileAndLeavesTheTargetAlone) {
    // Four replies must be refused: an HTML page, one without a content type, one without a length
    // and a missing path. The refusal has to come before the target is opened for writing, or the
    // partial file would be lost or an empty new one left.
    LocalHttpServer::Route page;
    page.body = "<html>please log in</html>";
    page.contentType = "text/html; charset=UTF-8";
    server.serve("/page", page);
    LocalHttpServer::Route untyped;
    untyped.body = "bytes";
    untyped.contentType = "";
    server.serve("/untyped", untyped);
    LocalHttpServer::Route unmeasured;
    unmeasured.body = "bytes";
    unmeasured.sendLength = false;
    server.serve("/unmeasured", unmeasured);

    for (const std::string path : {"/page", "/untyped", "/unmeasured", "/missing"}) {
        for (const bool resume : {false, true}) {
            // Written again on each pass, so that damage done by one case cannot show up as a
            // failure of the next.
            dir.put("kept.zip", "partial");
            EXPECT_FALSE(FileManager::downloadFile(server.url(path), dir / "kept.zip", resume))
                << path;
            EXPECT_EQ(dir.read("kept.zip"), "partial") << path;
            EXPECT_FALSE(FileManager::downloadFile(server.url(path), dir / "new.zip", resume))
                << path;
            EXPECT_FALSE(dir.exists("new.zip")) << path;
        }
    }
    EXPECT_FALSE(FileManager::downloadFile("", dir / "new.zip", false));
    EXPECT_FALSE(FileManager::downloadFile(server.url("/page"), "", false));
}

TEST_F(FileManagerNetTest, HostedLinksAreResolvedToTheDownloadServer) {
    const std::string body = archiveBytes(4000);
    server.serve("/download/AB12/update%20v2.zip", body, "application/zip");
    server.serve("/hosted/AB12",
                 "<html><script>\nvar x = 1; location=\"0|1|AB12|update v2.zip|4000|x|y\";\n"
                 "</script></html>",
                 "text/html");
    // Three pages that must not resolve: one with four fields where the good page has seven, one
    // whose second field would alter the host name, and one whose quoted text is never closed.
    server.serve("/hosted/short", "location=\"0|1|AB12|update.zip\";", "text/html");
    server.serve("/hosted/host", "location=\"0|1.evil.example|AB12|u.zip|4000|x|y\";", "text/html");
    server.serve("/hosted/open", "location=\"0|1|AB12|u.zip|4000|x|y", "text/html");
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port()) + "/hosted/";
    FileManager::setHostedService(site, "http://127.0.0.{server}:" + std::to_string(server.port()));

    EXPECT_EQ(FileManager::resolveHostedLink(site + "AB12"),
              server.url("/download/AB12/update%20v2.zip"));
    // The download accepts the hosted link itself and resolves it first. Without that step it
    // would meet the HTML page and refuse it.
    EXPECT_TRUE(FileManager::downloadFile(site + "AB12", dir / "update.zip", false));
    EXPECT_EQ(dir.read("update.zip"), body);

    for (const std::string page : {"short", "host", "open", "missing"}) {
        EXPECT_FALSE(FileManager::resolveHostedLink(site + page).has_value()) << page;
        EXPECT_FALSE(FileManager::downloadFile(site + page, dir / "other.zip", false)) << page;
    }
    EXPECT_FALSE(dir.exists("other.zip"));
}

} // namespace
} // namespace quarn
