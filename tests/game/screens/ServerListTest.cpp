/*
 * Tests how the server list is merged, built in and fetched. The merge tests work on plain XML
 * text: the fetched list wins, except that its index is moved to the entry the local list had
 * selected, matched by name. The fetch tests use the loopback interface to show that addresses
 * other than https are refused without a request and that a silent server is given up in time. A
 * failed fetch is reported by an empty result and a log line.
 */
#include "screens/ServerList.h"

#include "util/Debugger.h"
#include "xml/XMLTree.h"

#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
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

// Builds a list document with one server element per name. Without an index the attribute is left
// out altogether, which differs from an empty value.
std::string list(const std::optional<std::string>& index, const std::vector<std::string>& names) {
    std::string text = "<list name=\"l\"";
    if (index) {
        text += " index=\"" + *index + "\"";
    }
    text += ">\n";
    for (const std::string& name : names) {
        text += "  <server name=\"" + name + "\" host=\"" + name + ".example\"/>\n";
    }
    return text + "</list>\n";
}

// Main is at position 2 here and at position 1 in the fetched names, while Localhost is missing
// there, so a kept name and a kept number give different results.
const std::vector<std::string> LOCAL = {"Offline", "Localhost", "Main"};
const std::vector<std::string> FETCHED = {"Test", "Main", "Offline"};

TEST(ServerListTest, TheFetchedListKeepsTheLocallySelectedEntryByName) {
    // In the first case local index 2 selects Main, which the fetched list has at 1, so the result
    // is 1. An unparsable or negative index counts as the last entry, again Main, but an index
    // past the end selects nothing and the fetched index stays. If the fetched list has no index,
    // none is added.
    const struct {
        const char* what;
        std::string local;
        std::string fetched;
        std::optional<std::string> index; // the merged list's index
    } cases[] = {
        {"selected name found", list("2", LOCAL), list("0", FETCHED), "1"},
        {"selected name missing", list("1", LOCAL), list("2", FETCHED), "2"},
        {"malformed local index takes the last entry", list("abc", LOCAL), list("0", FETCHED), "1"},
        {"negative local index takes the last entry", list("-3", LOCAL), list("0", FETCHED), "1"},
        {"local index beyond the entries", list("3", LOCAL), list("0", FETCHED), "0"},
        {"local list without index", list(std::nullopt, LOCAL), list("0", FETCHED), "0"},
        {"fetched list without index", list("2", LOCAL), list(std::nullopt, FETCHED), std::nullopt},
        {"local text not a list", "garbage", list("2", FETCHED), "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto merged = ServerList::merge(c.local, c.fetched);
        ASSERT_NE(merged, nullptr);
        const auto root = merged->getRoot();
        EXPECT_EQ(root->getAttribute("index"), c.index);
        // Otherwise the fetched list as it came.
        root->removeAttribute("index");
        XMLTree fetched(c.fetched);
        fetched.getRoot()->removeAttribute("index");
        EXPECT_EQ(merged->toString(), fetched.toString());
    }
}

// The three texts are an empty one, one with broken markup and a well-formed list without servers.
// Each gives null, even though the local list is usable.
TEST(ServerListTest, AFetchedTextThatIsNoListWithEntriesIsRefused) {
    for (const std::string fetched : {"", "<html>503</html", "<list name=\"l\" index=\"0\"/>\n"}) {
        EXPECT_EQ(ServerList::merge(list("2", LOCAL), fetched), nullptr) << fetched;
    }
}

TEST(ServerListTest, TheBuiltInListNamesThePublicServerItIsGiven) {
    const auto tree = ServerList::createDefault("Far", "far.example");
    const auto root = tree->getRoot();
    ASSERT_EQ(root->countChildren(), 3);
    EXPECT_EQ(root->getAttribute("index"), std::optional<std::string>("0"));
    EXPECT_EQ(root->getChild(0)->getAttribute("host"), std::nullopt);
    EXPECT_EQ(root->getChild(0)->getAttribute("port"), std::nullopt);
    EXPECT_EQ(root->getChild(2)->getAttribute("name"), std::optional<std::string>("Far"));
    EXPECT_EQ(root->getChild(2)->getAttribute("host"), std::optional<std::string>("far.example"));
    // No port was passed to createDefault, yet portOf() has to yield one for the entry.
    EXPECT_EQ(ServerList::portOf(root->getChild(2)), 45678);
}

class ServerListFetchTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Built from dir's path, so dir must stay declared before it; members are also destroyed in
    // reverse order, which ends the capture before the directory object.
    test::LogCapture log{dir.path() / "log.txt", Debugger::DEBUG};
};

TEST_F(ServerListFetchTest, OnlyHttpsAddressesAreAsked) {
    test::LocalHttpServer server;
    server.serve("/servers.xml", list("0", FETCHED), "text/xml");
    EXPECT_EQ(ServerList::fetch(server.url("/servers.xml")), std::nullopt);
    EXPECT_EQ(ServerList::fetch("ftp://127.0.0.1/servers.xml"), std::nullopt);
    EXPECT_EQ(ServerList::fetch("https://"), std::nullopt);
    // The plain http address points at a running server that would have answered, so a count of
    // zero proves the refusal came before any request.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(log.contains("only fetched over https"));
}

TEST_F(ServerListFetchTest, AServerThatNeverAnswersIsGivenUpWithinTheTimeLimit) {
    // Connections complete in the kernel's queue, but nobody ever reads or answers them.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind() picks a free one. getsockname() then reads back the port
    // chosen, which goes into the address below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url =
        "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/servers.xml";

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ServerList::fetch(url), std::nullopt);
    EXPECT_TRUE(log.contains("could not be fetched"));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    ::close(listener);
    // The lower bound, with 100 ms of tolerance, shows that the call really waited and did not
    // fail at once for another reason. The upper bound leaves 1500 ms for a slow machine.
    EXPECT_GE(took, ServerList::FETCH_TIMEOUT_MS - 100);
    EXPECT_LT(took, ServerList::FETCH_TIMEOUT_MS + 1500);
}

} // namespace
} // namespace quarn
