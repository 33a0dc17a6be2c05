/*
 * Opens a connection on the caller's thread and runs it on an I/O thread until it ends. The status
 * drives that thread: run() passes through connecting(), connected() and closing(), and the first
 * two loop only while their own status holds. A disconnect therefore works by changing the status,
 * and closing() is reached in each case. It releases the channel and posts DISCONNECTED as the
 * last event.
 */
#include "net/ClientSocket.h"

#include "net/TcpChannel.h"
#include "util/Debugger.h"
#include "util/SocketEvent.h"

namespace quarn {

ClientSocket::ClientSocket(std::shared_ptr<EventDispatcher> dispatcher,
                           std::shared_ptr<SocketListener> listener)
    : Socket(std::move(dispatcher), std::move(listener)) {}

ClientSocket::~ClientSocket() {
    // Ends the loops of the I/O thread, without which the join could wait for as long as the
    // connection lasts.
    disconnect();
    thread_.join();
}

void ClientSocket::connect(const std::optional<std::string>& host, int port) {
    std::lock_guard lock(connectMutex_);
    if (getStatus() != DISCONNECTED) {
        return;
    }
    if (!host) {
        post(SocketEvent::UNKNOWN_HOST, std::nullopt, std::nullopt, port);
        return;
    }
    if (port < 0 || port > 65535) {
        post(SocketEvent::INVALID_PORT, std::nullopt, host, port);
        return;
    }
    // The thread of an earlier connection has posted its last event; let it end.
    thread_.join();
    std::string failure;
    channel_ = TcpChannel::connect(*host, port, failure);
    if (!channel_) {
        Debugger::println("ClientSocket.connect: " + *host + ":" + std::to_string(port) + ": " +
                              failure,
                          Debugger::DEBUG);
        post(SocketEvent::CONNECT_FAILED, std::nullopt, host, port);
        return;
    }
    // A new connection starts with a fresh decoder but keeps the settings.
    Protocol fresh;
    fresh.setMsgBufSize(protocol_.getMsgBufSize());
    fresh.setSleepTime(protocol_.getSleepTime());
    // Replaced only after the join above, since the earlier thread works with the same protocol
    // and channel.
    protocol_ = fresh;
    clearOutgoing();
    setPeer(host, port);
    // Must come before the thread starts: run() would otherwise find DISCONNECTED, skip both loops
    // and close the new channel at once.
    setStatus(CONNECTING);
    // The thread keeps the socket alive until it has closed the connection.
    if (!thread_.start(
            [this, self = weak_from_this().lock()]() mutable {
                run();
                self.reset();
            },
            "ClientSocket")) {
        // No thread runs to reach closing(), so the channel, peer and status are put back here.
        // CONNECT_FAILED is then the only event of this attempt.
        channel_.reset();
        forgetPeer();
        setStatus(DISCONNECTED);
        post(SocketEvent::CONNECT_FAILED, std::nullopt, host, port);
    }
}

std::string ClientSocket::toString() const {
    return "[host=" + getHost().value_or("null") + ", port=" + std::to_string(getPort()) +
           ", status=" + std::to_string(getStatus()) + "]";
}

void ClientSocket::run() {
    std::vector<char> buffer(static_cast<std::size_t>(protocol_.getBufferSize()));
    Debugger::println("ClientSocket thread started.", Debugger::DEBUG);
    connecting();
    connected(buffer);
    closing();
    Debugger::println("ClientSocket thread stopped.", Debugger::DEBUG);
}

// The breaks leave only the switch; the loop ends once the status is no longer CONNECTING. A
// failure here posts CONNECT_FAILED, and closing() adds DISCONNECTED after it.
void ClientSocket::connecting() {
    while (getStatus() == CONNECTING) {
        switch (channel_->finishConnect()) {
        case TcpChannel::Progress::Done:
            // A disconnect that came first wins: then CONNECTED is never reported.
            if (moveStatus(CONNECTING, CONNECTED)) {
                post(SocketEvent::CONNECTED, std::nullopt, getHost(), getPort());
            }
            break;
        case TcpChannel::Progress::Failed:
            Debugger::println("ClientSocket.run: connect failed: " + channel_->error(),
                              Debugger::DEBUG);
            post(SocketEvent::CONNECT_FAILED, std::nullopt, getHost(), getPort());
            Socket::disconnect();
            break;
        case TcpChannel::Progress::Pending:
            break;
        }
        pause(protocol_.getSleepTime());
    }
}

void ClientSocket::connected(std::vector<char>& buffer) {
    // Declared outside the loop, so that its state carries over from one pass to the next.
    Outgoing outgoing;
    while (getStatus() == CONNECTED) {
        // Idle passes sleep five times as long as passes that moved something.
        const long factor = transfer(*channel_, outgoing, buffer, "ClientSocket.run") ? 1 : 5;
        // With a sleep time of 10, a pass that moved data pauses for 10 and an idle one for 50.
        pause(protocol_.getSleepTime() * factor);
    }
}

void ClientSocket::closing() {
    channel_.reset();
    clearOutgoing();
    // Host and port are taken out while the peer is forgotten, because the event below still has
    // to name them.
    auto [host, port] = forgetPeer();
    // Set before the event is posted, so that a listener told of DISCONNECTED finds the status
    // that connect() requires.
    setStatus(DISCONNECTED);
    clearInterruption();
    post(SocketEvent::DISCONNECTED, std::nullopt, host, port);
}

} // namespace quarn
