/*
 * Accepts connections on a port and serves them all from one thread. listen opens the port and
 * starts that thread, which reports the server as connected, then loops over accepting,
 * broadcasting and one proceed per connection, and closes everything when the status leaves
 * CONNECTED. Other threads steer it through the status, the accepting flag and the outgoing queue,
 * while the connection list belongs to the server thread.
 */
#include "net/ServerSocket.h"

#include "net/ListenSocket.h"
#include "net/TcpChannel.h"
#include "util/Debugger.h"
#include "util/SocketEvent.h"

namespace quarn {

ServerSocket::ServerSocket(std::shared_ptr<EventDispatcher> dispatcher,
                           std::shared_ptr<SocketListener> listener)
    : Socket(std::move(dispatcher), std::move(listener)) {}

ServerSocket::~ServerSocket() {
    disconnect();
    thread_.join();
}

void ServerSocket::listen(int port) {
    std::lock_guard lock(listenMutex_);
    if (getStatus() != DISCONNECTED) {
        return;
    }
    if (port < 0 || port > 65535) {
        post(SocketEvent::INVALID_PORT, std::nullopt, std::nullopt, port);
        return;
    }
    if (weak_from_this().expired()) {
        // Accepted connections name the server; it must be owned by a shared_ptr.
        Debugger::println("ServerSocket.listen: not created with make_shared", Debugger::ERROR);
        post(SocketEvent::LISTEN_FAILED, std::nullopt, std::nullopt, port);
        return;
    }
    thread_.join(); // the thread of an earlier run has posted its last event
    std::string failure;
    channel_ = TcpChannel::listen(port, failure);
    if (!channel_) {
        Debugger::println("ServerSocket.listen: port " + std::to_string(port) + ": " + failure,
                          Debugger::DEBUG);
        post(SocketEvent::LISTEN_FAILED, std::nullopt, std::nullopt, port);
        return;
    }
    // Texts left in the queue by an earlier run must not be broadcast in this one.
    clearOutgoing();
    setPeer(std::nullopt, channel_->localPort());
    // Set before the thread starts: run would skip its loop and shut down at once if it still
    // found DISCONNECTED.
    setStatus(CONNECTING);
    // The thread keeps the server alive until it has closed everything.
    if (!thread_.start(
            [this, self = weak_from_this().lock()]() mutable {
                run();
                self.reset();
            },
            "ServerSocket")) {
        channel_.reset();
        forgetPeer();
        setStatus(DISCONNECTED);
        post(SocketEvent::LISTEN_FAILED, std::nullopt, std::nullopt, port);
    }
}

// The request is a flag, not a count: two calls before a connection arrives still take one.
void ServerSocket::accept() {
    if (isListening()) {
        accepting_.store(true);
    }
}

void ServerSocket::disconnect() {
    accepting_.store(false);
    Socket::disconnect();
}

std::string ServerSocket::toString() const {
    return "[sockets=" + std::to_string(socketCount_.load()) +
           ", accepting=" + (accepting_.load() ? "true" : "false") + "]";
}

void ServerSocket::run() {
    Debugger::println("ServerSocket thread started.", Debugger::DEBUG);
    while (getStatus() == CONNECTING) {
        // The move fails if disconnect came first. No CONNECTED event is posted then, serve
        // returns at once and closeAll cleans up.
        if (channel_->isOpen() && moveStatus(CONNECTING, CONNECTED)) {
            post(SocketEvent::CONNECTED, std::nullopt, std::nullopt, getPort());
        }
        pause(protocol_.getSleepTime());
    }
    serve();
    closeAll();
    Debugger::println("ServerSocket thread stopped.", Debugger::DEBUG);
}

void ServerSocket::serve() {
    while (getStatus() == CONNECTED) {
        bool accepted = false;
        if (accepting_.load()) {
            bool failed = false;
            if (std::unique_ptr<TcpChannel> incoming = channel_->accept(failed)) {
                auto connection = std::make_shared<ListenSocket>(
                    std::move(incoming),
                    std::static_pointer_cast<ServerSocket>(shared_from_this()));
                // Cleared before the CONNECTED event is posted, so that an accept call made in
                // answer to it is not wiped out.
                accepting_.store(false);
                sockets_.push_back(connection);
                socketCount_.store(static_cast<int>(sockets_.size()));
                postFrom(connection, SocketEvent::CONNECTED, std::nullopt, connection->getHost(),
                         connection->getPort());
                accepted = true;
            } else if (failed) {
                Debugger::println("ServerSocket.run: accept failed: " + channel_->error(),
                                  Debugger::DEBUG);
                accepting_.store(false);
                post(SocketEvent::ACCEPT_FAILED, std::nullopt, std::nullopt, getPort());
            }
        }
        // Takes one queued text per pass, which goes behind whatever a connection has queued
        // itself. With no connections the text reaches nobody.
        const std::optional<std::string> broadcast = takeOutgoing();
        long factor = 5;
        if (!sockets_.empty()) {
            for (auto it = sockets_.begin(); it != sockets_.end();) {
                if (broadcast && (*it)->isConnected()) {
                    (*it)->send(*broadcast);
                }
                it = (*it)->proceed() ? sockets_.erase(it) : it + 1;
            }
            socketCount_.store(static_cast<int>(sockets_.size()));
            factor = 1;
        }
        if (!accepted) {
            // At a sleep time of 50 ms the server sleeps 250 ms between passes while it has no
            // connections and 50 ms otherwise.
            pause(protocol_.getSleepTime() * factor);
        }
    }
}

void ServerSocket::closeAll() {
    clearInterruption(); // the closing events must not be dropped
    for (const std::shared_ptr<ListenSocket>& connection : sockets_) {
        // disconnect moves a connected socket to DISCONNECTING, so that the one proceed after it
        // closes the channel and posts its event instead of doing another I/O pass.
        connection->disconnect();
        connection->proceed();
    }
    sockets_.clear();
    socketCount_.store(0);
    channel_.reset();
    const int port = forgetPeer().second;
    // From here listen can get past its status check; it then waits in join until the event below
    // has been posted.
    setStatus(DISCONNECTED);
    post(SocketEvent::DISCONNECTED, std::nullopt, std::nullopt, port);
}

} // namespace quarn
