/*
 * Runs HttpClient against a small local server whose routes can answer normally or misbehave: an
 * error status, no length, an ignored range, a body cut short. A test registers its routes,
 * fetches through server.url(), then checks the result, the request the server recorded and the
 * files in a TempDir. getText collects a body up to a size limit, get hands blocks to a sink, and
 * getToFile writes or continues a file. The last test uses a bare listening socket, because it
 * needs a peer that stays silent.
 */
#include "platform/HttpClient.h"

#include "platform/Thread.h"

#include "support/LocalHttpServer.h"
#include "support/LoopbackPort.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::LocalHttpServer;
using test::TempDir;

// Each letter depends only on its index, so pattern(1000) is a prefix of pattern(5000). The i /
// 251 term shifts the sequence by one letter every 251 bytes: index 251 gives (1757 + 1) % 26 =
// 16, a 'q'. Without it the text would repeat every 26 bytes, and a swapped or repeated block
// could go unnoticed.
std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    }
    return text;
}

TEST(HttpClientTest, GetTextReturnsTheBodyUnchangedWithAPlainGet) {
    LocalHttpServer server;
    // Mixed line endings and no final newline, so translating or trimming the text would show.
    server.serve("/versions.txt", "one\r\ntwo\nthree", "text/plain");

    std::string error;
    const auto text = HttpClient::getText(server.url("/versions.txt"), 1000, &error);

    ASSERT_TRUE(text.has_value()) << error;
    EXPECT_EQ(*text, "one\r\ntwo\nthree");
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/versions.txt");
    EXPECT_FALSE(request.hasHeader("range"));
}

TEST(HttpClientTest, GetTextFailsWithAClearErrorWhenTheFetchCannotSucceed) {
    LocalHttpServer server;
    server.serve("/big", pattern(5000), "text/plain");
    LocalHttpServer::Route unannounced;
    unannounced.body = pattern(5000);
    // With no length in the headers, the limit can only be noticed while the body arrives.
    unannounced.sendLength = false;
    server.serve("/big-unannounced", unannounced);
    LocalHttpServer::Route failing;
    failing.status = 500;
    // Four bytes stay below the limit of 1000, so only the status can make this fetch fail.
    failing.body = "oops";
    server.serve("/failing", failing);

    struct Case {
        std::string name;
        std::string url;
        std::string errorPart;
    };
    const std::vector<Case> cases = {
        {"missing page", server.url("/missing"), "status 404"},
        {"server error", server.url("/failing"), "status 500"},
        {"announced too large", server.url("/big"), "larger"},
        {"too large without length", server.url("/big-unannounced"), "larger"},
        {"nothing listening", "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/x",
         "GET"},
        {"other scheme", "file:///etc/hostname", "GET file:///etc/hostname"},
        {"no address", "", "no address"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a message left by an earlier case cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(HttpClient::getText(c.url, 1000, &error).has_value()) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
}

TEST(HttpClientTest, FollowsRedirects) {
    LocalHttpServer server;
    server.serve("/new", "moved here", "text/plain");
    LocalHttpServer::Route moved;
    moved.status = 302;
    moved.body = "see elsewhere";
    moved.contentType = "text/html";
    // The target is a bare path, which the client has to resolve against the address it asked
    // first.
    moved.headers = {{"Location", "/new"}};
    server.serve("/old", moved);

    EXPECT_EQ(HttpClient::getText(server.url("/old"), 100).value_or("<none>"), "moved here");
}

TEST(HttpClientTest, ReplyCheckSeesTypeAndLengthAndSinkGetsBoundedBlocks) {
    LocalHttpServer server;
    // The extra 17 bytes keep the body from being a multiple of the block size. With blocks of at
    // most BLOCK_SIZE, the sink must be called at least four times.
    const std::string body = pattern(3 * HttpClient::BLOCK_SIZE + 17);
    server.serve("/archive.zip", body, "application/zip");

    HttpReply seen;
    std::string received;
    std::size_t largestBlock = 0;
    const HttpResult result = HttpClient::get(
        {server.url("/archive.zip")},
        [&](const HttpReply& reply) {
            // Copied, because the reply is examined only after get has returned.
            seen = reply;
            return true;
        },
        [&](const char* data, std::size_t size) {
            largestBlock = std::max(largestBlock, size);
            received.append(data, size);
            return true;
        });

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.contentType, "application/zip");
    EXPECT_EQ(seen.contentLength, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(received, body);
    // Only an upper bound: blocks may be smaller, depending on how the data arrives.
    EXPECT_LE(largestBlock, HttpClient::BLOCK_SIZE);
}

TEST(HttpClientTest, ReplyWithoutTypeOrLengthReportsThemAsMissing) {
    LocalHttpServer server;
    LocalHttpServer::Route bare;
    bare.body = "raw";
    bare.contentType = "";
    bare.sendLength = false;
    server.serve("/bare", bare);

    HttpReply seen;
    const HttpResult result = HttpClient::get({server.url("/bare")},
                                              [&](const HttpReply& reply) {
                                                  seen = reply;
                                                  return true;
                                              },
                                              {});

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(seen.contentType, "");
    // -1 marks a length that was not announced, which keeps it distinct from a length of 0.
    EXPECT_EQ(seen.contentLength, -1);
}

TEST(HttpClientTest, GetToFileWithRangeAppendsThePartTheServerSends) {
    LocalHttpServer server;
    const std::string body = pattern(200000);
    server.serve("/update.zip", body, "application/zip");
    TempDir dir;
    // The file must already hold exactly the first rangeFrom bytes. The server then sends the
    // other 199000, and the two parts join to the whole body.
    dir.put("update.zip", body.substr(0, 1000));

    std::vector<std::int64_t> sizes;
    HttpClient::Request request{server.url("/update.zip")};
    request.rangeFrom = 1000;
    const HttpResult result = HttpClient::getToFile(
        request, dir / "update.zip", {}, [&](std::int64_t size) { sizes.push_back(size); });

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.appended);
    EXPECT_EQ(result.reply.status, 206);
    EXPECT_EQ(server.lastRequest().header("range"), "bytes=1000-");
    EXPECT_EQ(dir.read("update.zip"), body);
    // Stops here when nothing was reported, since front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(sizes.empty());
    // The reported sizes are those of the whole file, not of this transfer, so they start at the
    // 1000 bytes already present.
    EXPECT_EQ(sizes.front(), 1000);
    EXPECT_EQ(sizes.back(), 200000);
}

TEST(HttpClientTest, GetToFileStartsOverWhenTheServerIgnoresTheRange) {
    LocalHttpServer server;
    LocalHttpServer::Route whole;
    whole.body = pattern(5000);
    // The server answers the range request with the full body. Appending it would give 6000 bytes,
    // so the client has to replace the old 1000 and report appended as false.
    whole.honourRange = false;
    server.serve("/update.zip", whole);
    TempDir dir;
    dir.put("update.zip", pattern(1000));

    HttpClient::Request request{server.url("/update.zip")};
    request.rangeFrom = 1000;
    const HttpResult result = HttpClient::getToFile(request, dir / "update.zip", {}, {});

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(result.appended);
    EXPECT_EQ(dir.read("update.zip"), whole.body);
}

TEST(HttpClientTest, GetToFileLeavesTheTargetAloneWhenTheReplyIsRefused) {
    LocalHttpServer server;
    server.serve("/page", "<html>login first</html>", "text/html");
    TempDir dir;
    dir.put("kept.bin", "old content");

    const auto refuseText = [](const HttpReply& reply) {
        // rfind with position 0 tests only the start of the string: "text/html" gives 0 and is
        // refused, while "application/zip" gives npos and is accepted.
        return reply.contentType.rfind("text/", 0) != 0;
    };
    const HttpResult kept =
        HttpClient::getToFile({server.url("/page")}, dir / "kept.bin", refuseText, {});
    const HttpResult missing =
        HttpClient::getToFile({server.url("/page")}, dir / "new.bin", refuseText, {});
    // No reply check is passed here, so the 404 status alone must keep the file from being
    // touched.
    const HttpResult notFound =
        HttpClient::getToFile({server.url("/nothing")}, dir / "kept.bin", {}, {});

    EXPECT_FALSE(kept.ok);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(notFound.ok);
    // Holds only if the target is not truncated before the reply has been accepted; likewise
    // new.bin must not appear as an empty file.
    EXPECT_EQ(dir.read("kept.bin"), "old content");
    EXPECT_FALSE(dir.exists("new.bin"));
}

TEST(HttpClientTest, BrokenBodyFailsButKeepsWhatArrived) {
    LocalHttpServer server;
    LocalHttpServer::Route broken;
    broken.body = pattern(100000);
    // The connection delivers 30000 of 100000 bytes. The result is a failure, yet the partial file
    // stays, and its size could serve as rangeFrom for a later request.
    broken.cutAfter = 30000;
    server.serve("/update.zip", broken);
    TempDir dir;

    const HttpResult result =
        HttpClient::getToFile({server.url("/update.zip")}, dir / "update.zip", {}, {});

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(dir.read("update.zip"), broken.body.substr(0, 30000));
}

TEST(HttpClientTest, GetToFileReportsATargetThatCannotBeOpened) {
    LocalHttpServer server;
    server.serve("/update.zip", "bytes", "application/zip");
    TempDir dir;

    // The parent directories do not exist and are not created for the caller.
    const HttpResult result =
        HttpClient::getToFile({server.url("/update.zip")}, dir / "no/such/dir/f.zip", {}, {});

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot open"), std::string::npos) << result.error;
}

TEST(HttpClientTest, AnInterruptionRequestOfTheCallingThreadStopsTheTransfer) {
    LocalHttpServer server;
    server.serve("/update.zip", pattern(100000), "application/zip");

    std::string error;
    std::optional<std::string> text;
    Thread worker;
    worker.start([&] {
        // The worker interrupts itself before the transfer starts, so the request is already
        // pending and the outcome does not depend on timing.
        Thread::current()->interrupt();
        // The limit lies well above the 100000 byte body, so size cannot be the reason for the
        // failure.
        text = HttpClient::getText(server.url("/update.zip"), 1000000, &error);
    });
    // The worker writes text and error by reference, so they may be read only after the join.
    worker.join();

    EXPECT_FALSE(text.has_value());
    EXPECT_NE(error.find("interrupted"), std::string::npos) << error;
}

TEST(HttpClientTest, AnHttpsOnlyRequestNeverSpeaksPlainHttp) {
    LocalHttpServer server;
    server.serve("/list.xml", "<list/>", "text/xml");

    HttpClient::Request request{server.url("/list.xml")};
    request.httpsOnly = true;
    const HttpResult refused =
        HttpClient::get(request, {}, [](const char*, std::size_t) { return true; });

    EXPECT_FALSE(refused.ok);
    // The refusal has to come before any request is sent, not after looking at a reply.
    EXPECT_EQ(server.requestCount(), 0u);
    // Without the flag the same address is fetched.
    request.httpsOnly = false;
    EXPECT_TRUE(HttpClient::get(request, {}, [](const char*, std::size_t) { return true; }).ok);
}

TEST(HttpClientTest, ATimeLimitEndsARequestThatGetsNoAnswer) {
    // The kernel completes the connection, but nobody ever reads it or answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port stays 0 and bind picks a free one; getsockname reads it back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    HttpClient::Request request{"http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
                                "/silent"};
    request.timeoutMillis = 300;
    const auto start = std::chrono::steady_clock::now();
    const HttpResult result =
        HttpClient::get(request, {}, [](const char*, std::size_t) { return true; });
    const auto took = std::chrono::steady_clock::now() - start;
    ::close(listener);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    // The lower bound shows that the client really waited instead of failing at once, with 50 ms
    // of slack below the limit of 300. The upper bound shows that the limit ended the wait.
    EXPECT_GE(took, std::chrono::milliseconds(250));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
}

} // namespace
} // namespace quarn
