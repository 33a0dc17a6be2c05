// The message sockets over real loopback connections. Helpers first: a listener that records
// every socket event, a plain POSIX peer to talk raw bytes with a socket, and a relay that
// records the bytes on the wire between a ClientSocket and a ServerSocket.

#include "net/ClientSocket.h"
#include "net/ListenSocket.h"
#include "net/ServerSocket.h"
#include "net/Socket.h"
#include "util/EventDispatcher.h"
#include "util/SocketEvent.h"
#include "util/SocketListener.h"

#include "support/LoopbackPort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quarn::test {
namespace {

using namespace std::chrono_literals;

// What one delivered socket event carried.
struct Seen {
    int id = 0;
    // Serves as an identity to compare with, not as an owner. The address stays valid while the
    // recorder that made this entry holds the source in `sources_`.
    const void* source = nullptr;
    // An event without data is kept apart from one with an empty text, and tests compare against
    // std::nullopt to tell them apart.
    std::optional<std::string> data;
    std::optional<std::string> host;
    int port = -1;
    std::thread::id thread;
};

// The names are indexed by event id, so their order has to follow the constants of SocketEvent.
// Ids outside 0 to 12 give "?" instead of reading past the table.
const char* kindName(int id) {
    static const char* names[] = {
        "UNKNOWN_EVENT", "INVALID_PORT",  "UNKNOWN_HOST",   "CONNECT_FAILED", "LISTEN_FAILED",
        "ACCEPT_FAILED", "SEND_FAILED",   "RECEIVE_FAILED", "CONNECTED",      "DISCONNECTED",
        "DATA_SENT",     "DATA_RECEIVED", "INVALID_PACKET"};
    return id >= 0 && id <= 12 ? names[id] : "?";
}

// GoogleTest prints a Seen through this when a check fails. The data is cut to 60 characters
// because some tests send megabytes.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << kindName(seen.id) << "(" << seen.source << ", "
               << seen.data.value_or("none").substr(0, 60) << ", " << seen.host.value_or("none")
               << ":" << seen.port << ")";
}

// Records the events of the sockets it listens to, and lets a test wait for them.
class Recorder : public SocketListener {
public:
    // Runs on the thread that delivers the event while the test reads from its own. The entry is
    // filled in before the lock is taken, stored under it, and waiters are woken after it is
    // released, so they do not wake only to block on the mutex.
    void handleSocketEvent(const SocketEvent& event) override {
        Seen seen;
        seen.id = event.getID();
        // Events name their source without keeping it alive; a server application holds each
        // connection from its CONNECTED event on, and so does this recorder.
        std::shared_ptr<void> source = event.getSource();
        seen.source = source.get();
        seen.data = event.getData();
        seen.host = event.getHost();
        seen.port = event.getPort();
        seen.thread = std::this_thread::get_id();
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(seen));
            // A source that no longer exists gives a null pointer; the event is still recorded,
            // but there is nothing to hold.
            if (source) {
                sources_.push_back(std::move(source));
            }
        }
        changed_.notify_all();
    }

    // Lets go of the sources (they hold this listener: keeping them would be a cycle).
    void releaseSources() {
        std::lock_guard lock(mutex_);
        sources_.clear();
    }

    // Hands out a copy, so a test can walk through the events without the lock while new ones keep
    // arriving.
    std::vector<Seen> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<int> kinds() const {
        std::vector<int> ids;
        for (const Seen& seen : events()) {
            ids.push_back(seen.id);
        }
        return ids;
    }
    // A server's recorder hears the listening socket and the accepted connections alike. Filtering
    // by source lets a test check the order within one socket without depending on how the events
    // of several interleave.
    std::vector<int> kindsFrom(const void* source) const {
        std::vector<int> ids;
        for (const Seen& seen : events()) {
            if (seen.source == source) {
                ids.push_back(seen.id);
            }
        }
        return ids;
    }

    // Waits until `count` events of the kind (from the source, when given) have arrived.
    bool waitFor(int id, const void* source = nullptr, std::size_t count = 1,
                 std::chrono::milliseconds timeout = 5000ms) const {
        // The condition recounts the whole record, so an event that came before the call satisfies
        // it at once. `count` is therefore a total since the recorder was made: a second round
        // that expects another DISCONNECTED has to ask for 2. False means that the time ran out.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            std::size_t n = 0;
            for (const Seen& seen : events_) {
                // The comparison adds 1 for a match and 0 otherwise; a null source matches events
                // of any socket.
                n += seen.id == id && (source == nullptr || seen.source == source);
            }
            return n >= count;
        });
    }

    // The last event of the kind (from the source, when given).
    std::optional<Seen> last(int id, const void* source = nullptr) const {
        // Later matches overwrite earlier ones. Without a match the result is empty, so callers
        // that dereference it wait for the event first.
        std::optional<Seen> found;
        for (const Seen& seen : events()) {
            if (seen.id == id && (source == nullptr || seen.source == source)) {
                found = seen;
            }
        }
        return found;
    }

    // Sources of the CONNECTED events that are not the given socket (accepted connections).
    std::vector<const void*> connectionsOf(const void* server) const {
        // Keeps the order of arrival, which is what lets acceptNext pick the nth connection by its
        // index. Connections that have since closed remain in the list.
        std::vector<const void*> sources;
        for (const Seen& seen : events()) {
            if (seen.id == SocketEvent::CONNECTED && seen.source != server) {
                sources.push_back(seen.source);
            }
        }
        return sources;
    }

private:
    // Mutable, together with the condition variable, so that the const queries can lock and wait.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Seen> events_;
    std::vector<std::shared_ptr<void>> sources_;
};

// A dispatcher that is stopped when the test ends.
struct Dispatcher {
    std::shared_ptr<EventDispatcher> dispatcher = std::make_shared<EventDispatcher>();
    ~Dispatcher() { dispatcher->interrupt(); }
};

// A blocking POSIX endpoint for talking raw bytes with a socket under test.
class RawPeer {
public:
    // Owns the descriptor, and -1 stands for none.
    explicit RawPeer(int fd = -1) : fd_(fd) {}
    ~RawPeer() { close(); }
    // The moved-from peer is left with -1; otherwise both destructors would close the same number,
    // which could by then belong to another socket.
    RawPeer(RawPeer&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RawPeer& operator=(RawPeer&& other) noexcept {
        // Without this test a self-assignment would close the descriptor and then lose it.
        if (this != &other) {
            close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int fd() const { return fd_; }

    static RawPeer connectTo(int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return RawPeer(fd);
    }

    int localPort() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    void write(const std::string& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // send may take only part of the bytes, so the loop goes on from `done`. MSG_NOSIGNAL
            // turns a write to a closed connection into an error return, where SIGPIPE would end
            // the whole test program.
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
    }

    // Reads until `count` bytes have arrived, the peer closes or the time is up.
    std::string read(std::size_t count, std::chrono::milliseconds timeout = 5000ms) const {
        // Returns what has come so far when the time runs out, so the result can be shorter than
        // `count`. It can also be longer, because one recv takes up to 4096 bytes. Polling in
        // steps of 20 ms keeps the deadline in view while the line is silent.
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // True when the peer closed its end within the time.
    bool closedByPeer(std::chrono::milliseconds timeout = 5000ms) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0) {
                char byte;
                // Data still on its way is read and thrown away one byte at a time until the end
                // shows. Both an orderly end (0) and an error such as a reset (-1) count as
                // closed.
                const ssize_t n = ::recv(fd_, &byte, 1, 0);
                if (n <= 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // Closes with a reset instead of an orderly end of stream.
    void reset() {
        // Lingering switched on with a time of zero makes close drop unsent data and send a reset,
        // which the other side sees as a failed read or write.
        const linger hard{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        close();
    }

    // Can be called repeatedly: after the first time the descriptor is -1 and nothing happens. The
    // destructor relies on this after an explicit close or reset.
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

// A blocking listening endpoint on loopback for a ClientSocket under test.
class RawServer {
public:
    RawServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, so the system picks a free one. getsockname below
        // finds out which, and tests running side by side do not collide.
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, 8), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RawServer() { ::close(fd_); }
    int port() const { return port_; }
    RawPeer accept() const {
        pollfd entry{fd_, POLLIN, 0};
        EXPECT_GT(::poll(&entry, 1, 5000), 0);
        return RawPeer(::accept(fd_, nullptr, nullptr));
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Listens on loopback, connects the one client it accepts to the target port and passes the
// bytes through in both directions, keeping a copy of what went each way.
class WireRecorder {
public:
    // The thread starts in the constructor's body, when all members exist, including the mutex and
    // the logs declared after `thread_`. Starting it in the initializer list would let it use them
    // too early.
    explicit WireRecorder(int targetPort) : target_(targetPort) {
        thread_ = std::thread([this] { run(); });
    }
    ~WireRecorder() {
        // The loop looks at the flag between passes. Joining here keeps the members alive until
        // the thread has stopped using them.
        stop_ = true;
        thread_.join();
    }
    int port() const { return server_.port(); }
    std::string upstream() const {
        std::lock_guard lock(mutex_);
        return up_;
    }
    std::string downstream() const {
        std::lock_guard lock(mutex_);
        return down_;
    }

private:
    // One thread serves both directions in turn, waiting at most 2 ms on each. When either side
    // closes, the loop ends and the destructors of both peers close the remaining connections, so
    // a disconnect at one end is passed on to the other.
    void run() {
        RawPeer client = server_.accept();
        RawPeer upstream = RawPeer::connectTo(target_);
        while (!stop_ && pump(client, upstream, up_) && pump(upstream, client, down_)) {
        }
    }

    // Moves what is there from one end to the other; false when `from` has closed.
    bool pump(const RawPeer& from, const RawPeer& to, std::string& log) {
        pollfd entry{from.fd(), POLLIN, 0};
        if (::poll(&entry, 1, 2) <= 0) {
            // Silence is not an end: with nothing to read the connection still counts as open.
            return true;
        }
        char buffer[65536];
        const ssize_t n = ::recv(from.fd(), buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        {
            // The copy is logged before it is sent on, so once the receiver has reported a
            // message, the log already holds its bytes. The lock is released before the write,
            // which can block, so upstream() and downstream() are not held up by it.
            std::lock_guard lock(mutex_);
            log.append(buffer, static_cast<std::size_t>(n));
        }
        to.write(std::string(buffer, static_cast<std::size_t>(n)));
        return true;
    }

    RawServer server_;
    int target_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string up_;
    std::string down_;
};

using Kinds = std::vector<int>;
constexpr int kConnected = SocketEvent::CONNECTED;
constexpr int kDisconnected = SocketEvent::DISCONNECTED;
constexpr int kSent = SocketEvent::DATA_SENT;
constexpr int kReceived = SocketEvent::DATA_RECEIVED;

// One side of a connection: its dispatcher, its listener and its socket.
template <class S>
struct Side {
    // The order of these members matters. The socket is built from the dispatcher and the recorder
    // and so comes after them, and destruction runs the other way: socket, recorder, then the
    // dispatcher that delivers events.
    Dispatcher dispatcher;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<S> socket;
    explicit Side(int sleepTime = Protocol::MIN_SLEEP_TIME)
        : socket(std::make_shared<S>(dispatcher.dispatcher, recorder)) {
        // Set before a connection is started, so the socket's thread works with this pause from
        // its first pass.
        socket->getProtocol().setSleepTime(sleepTime);
    }
    ~Side() {
        // Close before the dispatcher stops, so that the last events are delivered.
        if (socket->getStatus() != Socket::DISCONNECTED) {
            socket->disconnect();
            // Waits at most two seconds and ignores the result, so a socket that is slow to close
            // delays the end of a test but does not fail it.
            recorder->waitFor(kDisconnected, socket.get(), 1, 2000ms);
        }
        // Has to happen on every path, because the recorder holds the sockets and the sockets hold
        // the recorder; left alone, neither would be destroyed.
        recorder->releaseSources();
    }
};

// A listening, accepting server.
struct Server : Side<ServerSocket> {
    explicit Server(int sleepTime = Protocol::MIN_SLEEP_TIME) : Side(sleepTime) {
        // Port 0 lets the system choose. The listening socket reports its own CONNECTED once it is
        // ready, and only after that is getPort() used to direct clients here.
        socket->listen(0);
        EXPECT_TRUE(recorder->waitFor(kConnected, socket.get()));
        EXPECT_TRUE(socket->isListening());
    }
    int port() const { return socket->getPort(); }
    // Accepts the next connection and returns its socket (as the event source).
    const void* acceptNext(std::size_t nth = 1) {
        // One call takes one connection. The tests connect the client first and accept afterwards;
        // until then the connection waits in the listening socket's queue.
        socket->accept();
        // The listening socket's own CONNECTED is counted as well, hence nth + 1: the second
        // connection is there when three CONNECTED events have arrived. `nth` counts from the
        // start of the server, including connections that have closed since. If it does not
        // arrive, the result is null.
        const bool arrived = recorder->waitFor(kConnected, nullptr, nth + 1);
        EXPECT_TRUE(arrived);
        auto connections = recorder->connectionsOf(socket.get());
        return connections.size() >= nth ? connections[nth - 1] : nullptr;
    }
};

struct Client : Side<ClientSocket> {
    using Side::Side;
    void connectTo(int port, const std::string& host = "127.0.0.1") {
        socket->connect(host, port);
        // Success here does not mean that the server has accepted: the system completes the
        // handshake while the connection is still queued.
        EXPECT_TRUE(recorder->waitFor(kConnected, socket.get()));
    }
};

// The accepted connection behind an event source (sources are the sockets' Socket part).
std::shared_ptr<ListenSocket> asConnection(const void* source) {
    // The pointer has to go back to Socket first, the type it had before it became `void*`; going
    // straight to ListenSocket could give a wrong address.
    auto* socket = const_cast<Socket*>(static_cast<const Socket*>(source));
    // Needs an object that is still owned, which the recorder sees to until releaseSources. The
    // cast is unchecked, so the source must be an accepted connection and not the listening
    // socket.
    return std::static_pointer_cast<ListenSocket>(socket->shared_from_this());
}

// The coded form of `<msg id="chat" text="aaa...a"/>` with 250 letters: 312 coded bytes.
const std::string kChatText(250, 'a');
const std::string kChatCoded =
    "&lt;msg id&equal;&quot;chat&quot; text&equal;&quot;" + kChatText + "&quot;/&gt;";
const std::string kChat = "<msg id=\"chat\" text=\"" + kChatText + "\"/>";

TEST(MessageSocketTest, MessageOverOneChunkCrossesTheWireAsChunksInEventOrder) {
    // The cuts in `expected` below depend on this length: 62 characters of coded markup and 250
    // letters make 312, which splits into 126 + 126 + 60.
    ASSERT_EQ(kChatCoded.size(), 312u);
    Server server;
    // The client connects to the recorder and the recorder to the server, so both sockets work as
    // usual while their bytes are copied.
    WireRecorder wire(server.port());
    Client client;
    client.connectTo(wire.port());
    const void* connection = server.acceptNext();
    ASSERT_NE(connection, nullptr);

    client.socket->sendMessage("chat", {{"text", kChatText}});
    ASSERT_TRUE(server.recorder->waitFor(kReceived, connection));
    // Both ends are waited for, since the sender's DATA_SENT and the receiver's DATA_RECEIVED come
    // from different dispatchers and in no fixed order.
    ASSERT_TRUE(client.recorder->waitFor(kSent, client.socket.get()));

    // Headers 127, 127 and the last length 60, each in front of its part of the coded text.
    const std::string expected = "\x7f" + kChatCoded.substr(0, 126) + "\x7f" +
                                 kChatCoded.substr(126, 126) + "\x3c" + kChatCoded.substr(252);
    EXPECT_EQ(wire.upstream(), expected);

    // The reply goes back from the accepted connection.
    asConnection(connection)->sendMessage("chat", {{"text", kChatText}});
    ASSERT_TRUE(client.recorder->waitFor(kReceived, client.socket.get()));
    EXPECT_EQ(wire.downstream(), expected);

    client.socket->disconnect();
    ASSERT_TRUE(client.recorder->waitFor(kDisconnected, client.socket.get()));
    ASSERT_TRUE(server.recorder->waitFor(kDisconnected, connection));

    EXPECT_EQ(client.recorder->kinds(), (Kinds{kConnected, kSent, kReceived, kDisconnected}));
    // The listening socket reports nothing about the traffic: messages and the end of the
    // connection belong to the accepted socket, checked next.
    EXPECT_EQ(server.recorder->kindsFrom(server.socket.get()), Kinds{kConnected});
    EXPECT_EQ(server.recorder->kindsFrom(connection),
              (Kinds{kConnected, kReceived, kSent, kDisconnected}));
    EXPECT_EQ(server.recorder->last(kReceived, connection)->data, kChat);
    EXPECT_EQ(client.recorder->last(kReceived)->data, kChat);
    EXPECT_EQ(client.recorder->last(kSent)->data, kChat);
    EXPECT_EQ(server.recorder->last(kSent, connection)->data, kChat);

    // Every event reached its listener on the dispatcher thread, not on a socket thread.
    const auto events = client.recorder->events();
    // Comparing with the first event's thread is enough, since CONNECTED, DATA_SENT, DATA_RECEIVED
    // and DISCONNECTED are all in the record by now.
    for (const Seen& seen : events) {
        EXPECT_EQ(seen.thread, events.front().thread) << seen;
    }
}

TEST(MessageSocketTest, SendMessageCodesEveryValueItInserts) {
    struct Case {
        std::string id;
        Socket::Attributes attributes;
        std::optional<std::string> body;
        std::string text;
    };
    // Attribute values are coded, so `=` becomes `&equal;` and the two UTF-8 bytes of é become
    // `&#233;`. The body is put between the tags as it is, which is why the hero element keeps its
    // brackets and its line end. Without a body the element closes itself.
    const std::vector<Case> cases = {
        {"sesinit", {}, std::nullopt, "<msg id=\"sesinit\"/>"},
        {"seslogin",
         {{"user", "ann"}, {"pass", "0a1b"}},
         std::nullopt,
         "<msg id=\"seslogin\" user=\"ann\" pass=\"0a1b\"/>"},
        {"herosave",
         {{"slot", "1"}},
         "<hero name=\"Ann\"/>\n",
         "<msg id=\"herosave\" slot=\"1\"><hero name=\"Ann\"/>\n</msg>"},
        // Outside text can neither close the value nor open an element.
        {"chat",
         {{"text", "hi\" admin=\"true"}},
         std::nullopt,
         "<msg id=\"chat\" text=\"hi&quot; admin&equal;&quot;true\"/>"},
        {"chat",
         {{"text", "</msg><msg id=\"userdelete\"/>"}},
         std::nullopt,
         "<msg id=\"chat\" text=\"&lt;/msg&gt;&lt;msg id&equal;&quot;userdelete&quot;/&gt;\"/>"},
        {"chat",
         {{"text", "caf\xC3\xA9 & co"}},
         std::nullopt,
         "<msg id=\"chat\" text=\"caf&#233; &amp; co\"/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Socket::buildMessage(c.id, c.attributes, c.body), c.text) << c.text;
    }

    // The same text is what the peer receives.
    Server server;
    Client client;
    client.connectTo(server.port());
    const void* connection = server.acceptNext();
    client.socket->sendMessage("sesinit");
    // Index 3 is the case with the quote in its text; a case added in front of it would shift the
    // index here and in the last check.
    client.socket->sendMessage("chat", cases[3].attributes);
    ASSERT_TRUE(server.recorder->waitFor(kReceived, connection, 2));
    const auto events = server.recorder->events();
    std::vector<std::string> received;
    for (const Seen& seen : events) {
        if (seen.id == kReceived) {
            received.push_back(seen.data.value_or(""));
        }
    }
    // The coding for the wire is undone on arrival, but the coding inside the attribute value is
    // still there. A reader therefore sees one `text` attribute and no `admin`.
    EXPECT_EQ(received, (std::vector<std::string>{"<msg id=\"sesinit\"/>", cases[3].text}));
}

TEST(MessageSocketTest, ConnectWithBadArgumentsStartsNothing) {
    struct Case {
        std::optional<std::string> host;
        int port;
        int event;
    };
    // Names ending in `.invalid` are reserved and do not resolve, so the last case fails in the
    // lookup, without a connection being tried.
    const std::vector<Case> cases = {
        {std::nullopt, 45678, SocketEvent::UNKNOWN_HOST},
        {std::string("127.0.0.1"), 70000, SocketEvent::INVALID_PORT},
        {std::string("127.0.0.1"), -1, SocketEvent::INVALID_PORT},
        {std::string("no-such-host.invalid"), 45678, SocketEvent::CONNECT_FAILED},
    };
    for (const Case& c : cases) {
        Client client;
        client.socket->connect(c.host, c.port);
        // Checked right after connect returns, before any event is awaited: the refusal is already
        // settled on the calling thread.
        EXPECT_EQ(client.socket->getStatus(), Socket::DISCONNECTED);
        ASSERT_TRUE(client.recorder->waitFor(c.event)) << c.port;
        const Seen seen = *client.recorder->last(c.event);
        // The event repeats the host and port that were asked for, even a port out of range, while
        // the socket itself keeps neither, as the checks below show.
        EXPECT_EQ(seen.host, c.event == SocketEvent::UNKNOWN_HOST ? std::nullopt : c.host);
        EXPECT_EQ(seen.port, c.port);
        // A failure found on the caller's thread is the only event: no thread ran.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(client.recorder->kinds(), Kinds{c.event});
        EXPECT_EQ(client.socket->getHost(), std::nullopt);
        EXPECT_EQ(client.socket->getPort(), -1);
    }
}

// Creating an IPv6 socket can succeed on a machine that has no `::1` address, so the test also
// binds to it. Port 0 avoids a clash with anything running.
bool haveIpv6Loopback() {
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// The server listens on IPv6 and IPv4 alike and names every peer by its own numeric address
// (an IPv4 peer not in its IPv6-mapped form); a host name reaches an IPv4-only server too.
TEST(MessageSocketTest, BothAddressFamiliesAndHostNamesConnect) {
    RawServer ipv4Only;
    Client named;
    named.connectTo(ipv4Only.port(), "localhost");
    EXPECT_EQ(named.socket->getHost(), std::optional<std::string>("localhost"));

    std::vector<std::string> hosts = {"127.0.0.1"};
    if (haveIpv6Loopback()) {
        hosts.push_back("::1");
    }
    Server server;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        Client client;
        client.connectTo(server.port(), hosts[i]);
        // Each round's client is gone by the next one, yet its CONNECTED stays in the record, so
        // the second round asks for connection 2.
        const void* connection = server.acceptNext(i + 1);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(asConnection(connection)->getHost(), std::optional<std::string>(hosts[i]));
    }
}

TEST(MessageSocketTest, RefusedConnectionFailsThenDisconnects) {
    const int port = test::freeLoopbackPort();
    Client client;
    client.socket->connect(std::string("127.0.0.1"), port);
    ASSERT_TRUE(client.recorder->waitFor(kDisconnected));
    // Unlike a bad argument, a refusal is met after the attempt has begun, so the failure is
    // followed by DISCONNECTED. Waiting for that last event makes the list complete before it is
    // compared.
    EXPECT_EQ(client.recorder->kinds(), (Kinds{SocketEvent::CONNECT_FAILED, kDisconnected}));
    for (const Seen& seen : client.recorder->events()) {
        EXPECT_EQ(seen.host, std::optional<std::string>("127.0.0.1"));
        EXPECT_EQ(seen.port, port);
    }
    EXPECT_EQ(client.socket->getStatus(), Socket::DISCONNECTED);
}

TEST(MessageSocketTest, SendBeforeConnectedFailsWithTheTextAndAfterwardsIsSent) {
    Server server;
    Client client;
    client.socket->send("<msg id=\"ping\"/>");
    ASSERT_TRUE(client.recorder->waitFor(SocketEvent::SEND_FAILED));
    // The failed event hands the unsent text back, so a listener can tell which message did not go
    // out.
    EXPECT_EQ(client.recorder->last(SocketEvent::SEND_FAILED)->data, "<msg id=\"ping\"/>");

    client.connectTo(server.port());
    server.acceptNext();
    // A second connect while connected does nothing.
    client.socket->connect(std::string("127.0.0.1"), test::freeLoopbackPort());
    client.socket->send("<msg id=\"ping\"/>");
    ASSERT_TRUE(client.recorder->waitFor(kSent));
    EXPECT_EQ(client.recorder->last(kSent)->data, "<msg id=\"ping\"/>");
    EXPECT_EQ(client.recorder->kinds(), (Kinds{SocketEvent::SEND_FAILED, kConnected, kSent}));
    EXPECT_EQ(client.socket->getPort(), server.port());
    EXPECT_EQ(client.socket->toString(),
              "[host=127.0.0.1, port=" + std::to_string(server.port()) + ", status=2]");
}

TEST(MessageSocketTest, MessagesSentInOneGoAreWrittenInOrder) {
    Server server;
    Client client;
    client.connectTo(server.port());
    const void* connection = server.acceptNext();
    const std::vector<std::string> texts = {"<msg id=\"a\"/>", "<msg id=\"b\"/>",
                                            "<msg id=\"c\"/>"};
    // The messages are queued without waiting for one another, so the order seen at both ends is
    // that of the queue.
    for (const std::string& text : texts) {
        client.socket->send(text);
    }
    ASSERT_TRUE(client.recorder->waitFor(kSent, nullptr, 3));
    ASSERT_TRUE(server.recorder->waitFor(kReceived, connection, 3));
    std::vector<std::string> sent;
    for (const Seen& seen : client.recorder->events()) {
        if (seen.id == kSent) {
            sent.push_back(*seen.data);
        }
    }
    std::vector<std::string> received;
    for (const Seen& seen : server.recorder->events()) {
        if (seen.id == kReceived) {
            received.push_back(*seen.data);
        }
    }
    EXPECT_EQ(sent, texts);
    EXPECT_EQ(received, texts);
}

TEST(MessageSocketTest, PeerClosingEndsTheConnectionWithoutAFailure) {
    RawServer peer;
    Client client;
    client.connectTo(peer.port());
    RawPeer accepted = peer.accept();
    accepted.close();
    ASSERT_TRUE(client.recorder->waitFor(kDisconnected));
    EXPECT_EQ(client.recorder->kinds(), (Kinds{kConnected, kDisconnected}));
    const Seen seen = *client.recorder->last(kDisconnected);
    EXPECT_EQ(seen.host, std::optional<std::string>("127.0.0.1"));
    EXPECT_EQ(seen.port, peer.port());
    // The socket has cleared its host and port by now, but the event checked above still carries
    // them: a listener has to take the address from the event.
    EXPECT_EQ(client.socket->getHost(), std::nullopt);
    EXPECT_EQ(client.socket->getPort(), -1);
    EXPECT_FALSE(client.socket->isConnected());
}

// A reset by the peer is one failure (of the read, or of the write when a message is going out)
// followed by the closing DISCONNECTED.
TEST(MessageSocketTest, ResetByPeerFailsOnceAndCloses) {
    // The first round resets an idle connection, the second one in the middle of a write.
    for (bool writing : {false, true}) {
        RawServer peer;
        Client client;
        client.connectTo(peer.port());
        RawPeer accepted = peer.accept();
        if (writing) {
            // Eight million letters are more than the socket buffers are expected to take, so the
            // message is still partly unsent when the reset comes.
            client.socket->send("<msg id=\"mapdatasave\" map=\"" + std::string(8'000'000, 'm') +
                                "\"/>");
            accepted.read(100'000); // the write is under way and the buffers are full
        }
        accepted.reset();
        ASSERT_TRUE(client.recorder->waitFor(kDisconnected)) << writing;
        const Kinds kinds = client.recorder->kinds();
        // An assertion, because the lines below index the list: exactly one failure has to stand
        // between CONNECTED and DISCONNECTED.
        ASSERT_EQ(kinds.size(), 3u) << writing;
        EXPECT_EQ(kinds.front(), kConnected);
        EXPECT_EQ(kinds.back(), kDisconnected);
        if (writing) {
            // Reading and writing both meet the reset, and timing decides which notices first.
            // Either one is accepted, but not both.
            EXPECT_TRUE(kinds[1] == SocketEvent::SEND_FAILED ||
                        kinds[1] == SocketEvent::RECEIVE_FAILED)
                << kindName(kinds[1]);
        } else {
            EXPECT_EQ(kinds[1], SocketEvent::RECEIVE_FAILED);
        }
        // The failure of a connection carries no text, in contrast to a send refused before
        // connecting, which returns its message.
        EXPECT_EQ(client.recorder->events()[1].data, std::nullopt);
    }
}

// The I/O thread sleeps 250 ms between idle passes; disconnect wakes it, so the connection
// closes at once instead of at the end of the sleep. Several rounds keep a lucky wake-up from
// passing the test.
TEST(MessageSocketTest, DisconnectCutsTheIdleSleepOfTheIOThreadShort) {
    RawServer peer;
    for (int round = 0; round < 4; ++round) {
        // The longest pause is chosen on purpose: with the default short one a missing wake-up
        // would hardly be measurable.
        Client client(Protocol::MAX_SLEEP_TIME);
        client.connectTo(peer.port());
        RawPeer accepted = peer.accept();
        std::this_thread::sleep_for(300ms); // the thread is now in its idle rhythm
        const auto start = std::chrono::steady_clock::now();
        client.socket->disconnect();
        // The end is timed at the peer, where the closing of the connection itself shows, and not
        // by the later event, which also passes through the dispatcher.
        ASSERT_TRUE(accepted.closedByPeer());
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, 150ms) << "round " << round; // well under the 250 ms sleep
        ASSERT_TRUE(client.recorder->waitFor(kDisconnected));
        EXPECT_EQ(client.recorder->kinds(), (Kinds{kConnected, kDisconnected}));
    }
}

// Sockets whose thread a test can interrupt, as the owner of a thread does to stop it.
struct InterruptibleClient : ClientSocket {
    using ClientSocket::ClientSocket;
    // ioThread() is called from inside a derived class, which opens this one operation to the
    // test.
    void interruptThread() { ioThread().interrupt(); }
};
struct InterruptibleServer : ServerSocket {
    using ServerSocket::ServerSocket;
    void interruptThread() { serverThread().interrupt(); }
};

TEST(MessageSocketTest, InterruptingTheIOThreadClosesTheConnection) {
    RawServer peer;
    // Client is tied to ClientSocket, so this test uses Side directly and has to connect and wait
    // by itself.
    Side<InterruptibleClient> client(Protocol::MAX_SLEEP_TIME);
    client.socket->connect(std::string("127.0.0.1"), peer.port());
    ASSERT_TRUE(client.recorder->waitFor(kConnected));
    RawPeer accepted = peer.accept();
    // Leaves the thread time to reach its long sleep, so that the interrupt has a sleeping thread
    // to wake.
    std::this_thread::sleep_for(100ms);
    client.socket->interruptThread();
    EXPECT_TRUE(accepted.closedByPeer());
    ASSERT_TRUE(client.recorder->waitFor(kDisconnected));
    EXPECT_EQ(client.recorder->kinds(), (Kinds{kConnected, kDisconnected}));
    EXPECT_EQ(client.recorder->last(kDisconnected)->port, peer.port());
    EXPECT_EQ(client.socket->getStatus(), Socket::DISCONNECTED);
}

TEST(MessageSocketTest, InterruptingTheServerThreadClosesEverything) {
    Side<InterruptibleServer> server;
    server.socket->listen(0);
    ASSERT_TRUE(server.recorder->waitFor(kConnected));
    // Read while the server is listening, for comparison with the port named in its DISCONNECTED
    // event later.
    const int port = server.socket->getPort();
    Client client;
    client.connectTo(port);
    server.socket->accept();
    ASSERT_TRUE(server.recorder->waitFor(kConnected, nullptr, 2));
    const void* connection = server.recorder->connectionsOf(server.socket.get()).at(0);

    server.socket->interruptThread();
    ASSERT_TRUE(server.recorder->waitFor(kDisconnected, server.socket.get()));
    // Waiting for the server's own DISCONNECTED is enough, because its connections are closed and
    // reported before it.
    EXPECT_EQ(server.recorder->kindsFrom(connection), (Kinds{kConnected, kDisconnected}));
    EXPECT_EQ(server.recorder->last(kDisconnected, server.socket.get())->port, port);
    EXPECT_FALSE(server.socket->isListening());
    EXPECT_TRUE(client.recorder->waitFor(kDisconnected));
}

// A disconnect that races the completion of the connection is never lost: each attempt ends in
// exactly one DISCONNECTED, with CONNECTED at most once before it.
TEST(MessageSocketTest, DisconnectRacingTheConnectionEndsItOnce) {
    Server server;
    for (int attempt = 0; attempt < 20; ++attempt) {
        Client client;
        client.socket->connect(std::string("127.0.0.1"), server.port());
        if (attempt % 2 == 1) {
            // Odd attempts wait for half their number in whole milliseconds, 0 to 9 (attempt 7
            // waits 3), and even ones disconnect at once. This spreads the disconnect over the
            // time before, during and after the connection is made.
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt / 2));
        }
        client.socket->disconnect();
        ASSERT_TRUE(client.recorder->waitFor(kDisconnected)) << attempt;
        // Time for a second DISCONNECTED, or a late CONNECTED, to arrive and spoil the comparison
        // below.
        std::this_thread::sleep_for(20ms);
        const Kinds kinds = client.recorder->kinds();
        // Kept in a variable because the commas inside the braces would be taken by the macro as
        // separating its arguments.
        const bool expected =
            kinds == Kinds{kDisconnected} || kinds == Kinds{kConnected, kDisconnected};
        EXPECT_TRUE(expected) << attempt << ": " << ::testing::PrintToString(kinds);
        EXPECT_EQ(client.socket->getStatus(), Socket::DISCONNECTED);
    }
}

TEST(MessageSocketTest, SocketThatDisconnectedCanConnectAgain) {
    Server server;
    Client client;
    for (int round = 1; round <= 2; ++round) {
        client.connectTo(server.port());
        // Every round makes a new accepted socket on the server, while the client is the same
        // object throughout. Both counts, here and in the wait for DISCONNECTED, therefore grow
        // with the round.
        const void* connection = server.acceptNext(static_cast<std::size_t>(round));
        client.socket->sendMessage("ping");
        ASSERT_TRUE(server.recorder->waitFor(kReceived, connection));
        client.socket->disconnect();
        ASSERT_TRUE(client.recorder->waitFor(kDisconnected, nullptr, round));
        ASSERT_TRUE(server.recorder->waitFor(kDisconnected, connection));
    }
    EXPECT_EQ(client.recorder->kinds(),
              (Kinds{kConnected, kSent, kDisconnected, kConnected, kSent, kDisconnected}));
}

TEST(MessageSocketTest, LargeMessageIsWrittenInPartsAndRejoined) {
    // Well over what the socket buffers hold at once, so the write spans several passes and
    // the reads of 8096 bytes split the chunks anywhere. About 3 MB coded, under the raised
    // limit of 4 MiB.
    std::string text = "<msg id=\"mapdatasave\" map=\"";
    for (int i = 0; text.size() < 2'800'000; ++i) {
        // Every tenth row adds brackets, an ampersand, quotes, an equals sign and a two-byte
        // letter, so coded sequences are spread through the text and can fall across chunk and
        // read boundaries.
        text += "row " + std::to_string(i) + (i % 10 == 0 ? " <&> \"=\" \xC3\xA9\n" : "\n");
    }
    text += "\"/>";
    Server server;
    // Set on the listening socket before a connection is accepted; the accepted one then receives
    // under this limit, as the arrival of the whole text shows.
    server.socket->getProtocol().setMsgBufSize(Protocol::MAX_MSG_BUF_SIZE);
    Client client;
    client.connectTo(server.port());
    const void* connection = server.acceptNext();
    client.socket->send(text);
    ASSERT_TRUE(server.recorder->waitFor(kReceived, connection, 1, 30000ms));
    ASSERT_TRUE(client.recorder->waitFor(kSent));
    EXPECT_EQ(server.recorder->kindsFrom(connection), (Kinds{kConnected, kReceived}));
    // Compared inside EXPECT_TRUE so that a failure prints the short note and not two texts of
    // almost three megabytes.
    EXPECT_TRUE(server.recorder->last(kReceived)->data == text) << "the text came back changed";
    EXPECT_EQ(client.recorder->kinds(), (Kinds{kConnected, kSent}));
}

TEST(MessageSocketTest, FramingErrorsArriveAsMessagesAndABadHeaderClosesTheConnection) {
    RawServer peer;
    Client client;
    client.socket->getProtocol().setMsgBufSize(1024);
    client.connectTo(peer.port());
    RawPeer accepted = peer.accept();
    const std::string ping = Protocol::encode(std::string("<msg id=\"ping\"/>")).value();
    const std::string tooLong =
        Protocol::encode("<msg id=\"chat\" text=\"" + std::string(2000, 'x') + "\"/>").value();

    // Over-long and foreign messages are reported and skipped; the connection goes on.
    accepted.write(tooLong + "\x05hello" + ping);
    // Framing errors are delivered as DATA_RECEIVED with a fixed text, so they count towards the
    // three.
    ASSERT_TRUE(client.recorder->waitFor(kReceived, nullptr, 3));
    std::vector<std::optional<std::string>> data;
    for (const Seen& seen : client.recorder->events()) {
        if (seen.id == kReceived) {
            data.push_back(seen.data);
        }
    }
    EXPECT_EQ(data,
              (std::vector<std::optional<std::string>>{
                  Protocol::ERROR_TOO_LONG, Protocol::ERROR_UNDECODABLE, "<msg id=\"ping\"/>"}));
    EXPECT_TRUE(client.socket->isConnected());

    // After a bad header the stream cannot be followed: the error, then the connection closes.
    accepted.write(std::string(1, '\xC8') + ping);
    ASSERT_TRUE(client.recorder->waitFor(kDisconnected));
    EXPECT_EQ(client.recorder->last(kReceived)->data, Protocol::ERROR_BAD_HEADER);
    EXPECT_EQ(client.recorder->kinds(),
              (Kinds{kConnected, kReceived, kReceived, kReceived, kReceived, kDisconnected}));
    EXPECT_TRUE(accepted.closedByPeer());
}

TEST(MessageSocketTest, ServerRefusesBadPortsAndPortsInUse) {
    Server busy;
    for (int port : {-1, 65536, busy.port()}) {
        // Server expects listening to succeed in its constructor, so the bare Side is used for
        // ports that must be refused.
        Side<ServerSocket> server;
        server.socket->listen(port);
        const int expected =
            port == busy.port() ? SocketEvent::LISTEN_FAILED : SocketEvent::INVALID_PORT;
        ASSERT_TRUE(server.recorder->waitFor(expected)) << port;
        // Leaves time for a DISCONNECTED to follow; none may, because the server never started
        // listening.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(server.recorder->kinds(), Kinds{expected}) << port;
        const Seen seen = *server.recorder->last(expected);
        EXPECT_EQ(seen.host, std::nullopt);
        EXPECT_EQ(seen.port, port);
        EXPECT_EQ(server.socket->getStatus(), Socket::DISCONNECTED);
        EXPECT_FALSE(server.socket->isListening());
    }
}

TEST(MessageSocketTest, ServerTakesOneConnectionPerAccept) {
    Server server;
    EXPECT_EQ(server.socket->toString(), "[sockets=0, accepting=false]");
    Client first;
    Client second;
    first.connectTo(server.port());
    second.connectTo(server.port());
    // Both clients are connected as far as they can tell. The pause gives a server that accepts by
    // itself the time to show it.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(server.recorder->connectionsOf(server.socket.get()).empty())
        << "taken without accept";

    server.socket->accept();
    EXPECT_TRUE(server.socket->isAccepting());
    ASSERT_TRUE(server.recorder->waitFor(kConnected, nullptr, 2));
    std::this_thread::sleep_for(100ms);
    // The second client is still waiting in the queue: accepting ends after one connection and has
    // to be asked for again.
    ASSERT_EQ(server.recorder->connectionsOf(server.socket.get()).size(), 1u);
    EXPECT_FALSE(server.socket->isAccepting());
    EXPECT_EQ(server.socket->toString(), "[sockets=1, accepting=false]");

    // The accepted connection reports the peer's numeric address and port.
    const Seen connected = server.recorder->events().back();
    EXPECT_EQ(connected.host, std::optional<std::string>("127.0.0.1"));
    // The port must be the one the client's system chose for its end, and so differ from the port
    // the server listens on.
    const bool fromAClient =
        connected.port > 0 && connected.port != server.port() && connected.port <= 65535;
    EXPECT_TRUE(fromAClient) << connected.port;
    const std::shared_ptr<ListenSocket> connection = asConnection(connected.source);
    EXPECT_EQ(connection->toString(),
              "[host=127.0.0.1, port=" + std::to_string(connected.port) + ", status=2]");
    // An accepted connection leads back to the listening socket that produced it.
    EXPECT_EQ(connection->getSocket(), server.socket);
}

TEST(MessageSocketTest, ServerBroadcastReachesEveryConnection) {
    Server server;
    Client first;
    Client second;
    first.connectTo(server.port());
    const void* one = server.acceptNext(1);
    second.connectTo(server.port());
    const void* two = server.acceptNext(2);
    ASSERT_NE(one, two);

    server.socket->sendMessage("broadcast", {{"message", "hello"}});
    const std::string text = "<msg id=\"broadcast\" message=\"hello\"/>";
    ASSERT_TRUE(first.recorder->waitFor(kReceived));
    ASSERT_TRUE(second.recorder->waitFor(kReceived));
    // Each connection reports its own DATA_SENT with itself as the source, so one broadcast to two
    // clients gives two such events.
    ASSERT_TRUE(server.recorder->waitFor(kSent, one));
    ASSERT_TRUE(server.recorder->waitFor(kSent, two));
    EXPECT_EQ(first.recorder->last(kReceived)->data, text);
    EXPECT_EQ(second.recorder->last(kReceived)->data, text);
    EXPECT_EQ(server.recorder->last(kSent, one)->data, text);
    EXPECT_EQ(server.recorder->last(kSent, two)->data, text);
}

TEST(MessageSocketTest, ClientLeavingIsDroppedAndTheServerGoesOnListening) {
    Server server;
    Client client;
    client.connectTo(server.port());
    const void* connection = server.acceptNext();
    client.socket->disconnect();
    ASSERT_TRUE(server.recorder->waitFor(kDisconnected, connection));
    EXPECT_EQ(server.recorder->kindsFrom(connection), (Kinds{kConnected, kDisconnected}));
    // By the time DISCONNECTED reaches the listener, the server has already taken the connection
    // off its list.
    EXPECT_EQ(server.socket->toString(), "[sockets=0, accepting=false]");
    EXPECT_TRUE(server.socket->isListening());

    Client next;
    next.connectTo(server.port());
    // The connection that left still counts in the recorder, so the new one is the second.
    EXPECT_NE(server.acceptNext(2), nullptr);
}

TEST(MessageSocketTest, ServerDisconnectClosesEveryConnectionThenItself) {
    Server server;
    Client first;
    Client second;
    first.connectTo(server.port());
    const void* one = server.acceptNext(1);
    second.connectTo(server.port());
    const void* two = server.acceptNext(2);
    // Taken before the disconnect, after which getPort() gives -1.
    const int port = server.port();

    server.socket->disconnect();
    ASSERT_TRUE(server.recorder->waitFor(kDisconnected, server.socket.get()));
    std::vector<const void*> closed;
    for (const Seen& seen : server.recorder->events()) {
        if (seen.id == kDisconnected) {
            closed.push_back(seen.source);
        }
    }
    // The connections close in the order they were accepted and the listening socket last, so its
    // DISCONNECTED tells a listener that everything is down.
    EXPECT_EQ(closed, (std::vector<const void*>{one, two, server.socket.get()}));
    EXPECT_EQ(server.recorder->last(kDisconnected, server.socket.get())->port, port);
    EXPECT_FALSE(server.socket->isListening());
    EXPECT_EQ(server.socket->getPort(), -1);
    EXPECT_TRUE(first.recorder->waitFor(kDisconnected));
    EXPECT_TRUE(second.recorder->waitFor(kDisconnected));
}

TEST(MessageSocketTest, ListenSocketReportsFramingErrorsAndClosesAfterABadHeader) {
    Server server;
    RawPeer peer = RawPeer::connectTo(server.port());
    const void* connection = server.acceptNext();
    // Three pieces in one write: `<msg/>` with a correct length of 6 but raw brackets where coded
    // ones belong, a valid message, and a header byte of 128, one above the largest header used in
    // these tests. The first is reported and skipped, and the last ends the connection.
    peer.write("\x06<msg/>" + Protocol::encode(std::string("<msg id=\"ping\"/>")).value() + "\x80");
    ASSERT_TRUE(server.recorder->waitFor(kDisconnected, connection));
    std::vector<std::optional<std::string>> data;
    for (const Seen& seen : server.recorder->events()) {
        if (seen.id == kReceived) {
            data.push_back(seen.data);
        }
    }
    EXPECT_EQ(data,
              (std::vector<std::optional<std::string>>{
                  Protocol::ERROR_UNDECODABLE, "<msg id=\"ping\"/>", Protocol::ERROR_BAD_HEADER}));
    EXPECT_TRUE(peer.closedByPeer());
    // The damage stays with the one connection; the server that accepted it goes on listening.
    EXPECT_TRUE(server.socket->isListening());
}

} // namespace
} // namespace quarn::test
