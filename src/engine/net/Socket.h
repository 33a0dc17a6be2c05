#pragma once

#include "net/Protocol.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn {

class EventDispatcher;
class SocketListener;
class TcpChannel;

// The common part of the message sockets: status, the outgoing queue, the framing settings and
// the events. Every result of a socket is a SocketEvent posted to its dispatcher, with the
// socket as source and its listener as target. Sockets are held by shared_ptr so that events
// can name their source.
class Socket : public std::enable_shared_from_this<Socket> {
public:
    static constexpr int DISCONNECTED = 0;
    static constexpr int CONNECTING = 1;
    static constexpr int CONNECTED = 2;
    static constexpr int DISCONNECTING = 3;

    // Attribute pairs of a message: name and value, in the order they are written.
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    Socket(std::shared_ptr<EventDispatcher> dispatcher, std::shared_ptr<SocketListener> listener);
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int getStatus() const { return status_.load(); }
    bool isConnected() const { return status_.load() == CONNECTED; }
    // The peer's host (none while disconnected) and port (-1 while disconnected).
    std::optional<std::string> getHost() const;
    int getPort() const;

    // While connected, queues the text for the I/O thread; otherwise posts SEND_FAILED with it.
    void send(const std::string& text);
    // Builds one msg element: the id first, then the pairs in order, then "/>" or the body and
    // "</msg>". The id, names and values are entity-coded here, so that no value can add an
    // attribute or an element; the body is inserted as it is (it is already in the text form).
    void sendMessage(const std::string& id);
    void sendMessage(const std::string& id, const Attributes& attributes);
    void sendMessage(const std::string& id, const Attributes& attributes,
                     const std::optional<std::string>& body);
    static std::string buildMessage(const std::string& id, const Attributes& attributes,
                                    const std::optional<std::string>& body);

    // Moves a connecting or connected socket to DISCONNECTING and wakes its thread, which then
    // closes it.
    virtual void disconnect();

    void setSocketHandler(std::shared_ptr<void> handler);
    std::shared_ptr<void> getSocketHandler() const;

    // The framing settings of this socket; change them before connecting.
    Protocol& getProtocol() { return protocol_; }

    virtual std::string toString() const = 0;

protected:
    // Posts an event with this socket as source, or with the given socket (a connection of a
    // server reports through the server's dispatcher and listener).
    void post(int kind, const std::optional<std::string>& data,
              const std::optional<std::string>& host, int port);
    void postFrom(const std::shared_ptr<Socket>& source, int kind,
                  const std::optional<std::string>& data, const std::optional<std::string>& host,
                  int port);
    // Compare-and-set of the status; false when another thread changed it first.
    bool moveStatus(int from, int to);
    void setStatus(int status) { status_.store(status); }

    // The socket thread's sleep between passes: returns early when the socket leaves
    // CONNECTING and CONNECTED (disconnect wakes it). An interruption request of the thread
    // ends it too and requests disconnection, as every blocking wait of the engine does.
    void pause(long milliseconds);
    // Clears a pending interruption request of the calling socket thread before its last
    // event, so that the dispatcher does not drop that event.
    static void clearInterruption();

    std::optional<std::string> takeOutgoing();
    void clearOutgoing();

    // The message a connected socket is writing, as queued, its framed bytes and how many of
    // them the connection has taken.
    struct Outgoing {
        std::optional<std::string> text;
        std::string bytes;
        std::size_t written = 0;
    };
    // One I/O pass of a connected socket: starts the next queued message when none is being
    // written, writes what the connection takes, then reads and decodes what has come. Every
    // result is posted; a failure, the end of the stream or an unreadable stream requests
    // disconnection. `who` names the caller in log lines. True when something moved: a message
    // was started or finished, or data came in.
    bool transfer(TcpChannel& channel, Outgoing& outgoing, std::vector<char>& buffer,
                  const char* who);

    void setPeer(std::optional<std::string> host, int port);
    // Forgets host and port and returns what they were.
    std::pair<std::optional<std::string>, int> forgetPeer();

    const std::shared_ptr<EventDispatcher>& dispatcher() const { return dispatcher_; }
    const std::shared_ptr<SocketListener>& listener() const { return listener_; }

    Protocol protocol_;

private:
    std::atomic<int> status_{DISCONNECTED};
    std::shared_ptr<EventDispatcher> dispatcher_;
    std::shared_ptr<SocketListener> listener_;

    std::mutex wakeMutex_;
    std::condition_variable wake_;

    mutable std::mutex queueMutex_;
    std::deque<std::string> data_;

    mutable std::mutex peerMutex_;
    std::optional<std::string> host_;
    int port_ = -1;
    std::shared_ptr<void> socketHandler_;
};

} // namespace quarn
