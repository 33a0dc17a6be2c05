/*
 * Checks that HttpClient refuses an https server whose certificate is self-signed.
 * SelfSignedServer runs openssl twice, once to make a key and certificate and once as a background
 * server, then polls the port until it accepts connections. Its destructor ends the child process.
 * If the server does not come up, the test is skipped rather than failed.
 */
#include "platform/HttpClient.h"

#include "support/LoopbackPort.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Declared outside the namespace, because inside it the name would mean a different variable from
// the C library's.
extern char** environ;

namespace quarn {
namespace {

using test::TempDir;

// Starts a program with its output thrown away; -1 when it cannot be started.
pid_t spawnQuietly(std::vector<std::string> args) {
    // posix_spawnp wants writable char pointers. They point into args, which is taken by value and
    // must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Searches PATH and returns an error number directly instead of setting errno.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

bool runQuietly(std::vector<std::string> args) {
    const pid_t pid = spawnQuietly(std::move(args));
    int status = 0;
    // The pid check comes first, because waitpid with -1 would wait for any child. A program
    // killed by a signal counts as a failure too.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool acceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A TLS server on 127.0.0.1 with a freshly made self-signed certificate, run by the openssl
// command-line tool for the length of one test.
class SelfSignedServer {
public:
    SelfSignedServer() {
        const std::string key = dir / "key.pem";
        const std::string cert = dir / "cert.pem";
        if (!runQuietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                         "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                         "-out", cert})) {
            // pid_ stays -1, so running() is false and the destructor has nothing to end.
            return;
        }
        port_ = test::freeLoopbackPort();
        pid_ = spawnQuietly({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port_),
                             "-cert", cert, "-key", key, "-www", "-quiet"});
        // Spawning returns before the server listens, hence the polling, for ten seconds at most.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && !acceptsConnections(port_) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Waiting after the signal reaps the child. The key and certificate are removed only
    // afterwards, when the member dir is destroyed.
    ~SelfSignedServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would signal and reap the same process a second time.
    SelfSignedServer(const SelfSignedServer&) = delete;
    SelfSignedServer& operator=(const SelfSignedServer&) = delete;

    bool running() const { return pid_ > 0 && acceptsConnections(port_); }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    TempDir dir;
    pid_t pid_ = -1;
    int port_ = 0;
};

TEST(HttpClientTlsTest, AServerWhoseCertificateNobodyVouchesForIsRefused) {
    SelfSignedServer server;
    if (!server.running()) {
        GTEST_SKIP() << "the openssl command-line tool is not available";
    }

    std::string error;
    EXPECT_FALSE(HttpClient::getText(server.url(), 100000, &error).has_value());
    // Asks for the reason as well, so an ordinary connection failure does not pass as a refusal.
    EXPECT_NE(error.find("certificate"), std::string::npos) << error;
}

} // namespace
} // namespace quarn
