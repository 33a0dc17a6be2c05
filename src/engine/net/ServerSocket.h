#pragma once

#include "net/Socket.h"
#include "platform/Thread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

class ListenSocket;
class TcpChannel;

// The listening side of the message connection: listens on a TCP port, takes one incoming
// connection per accept call and serves every accepted connection as a ListenSocket, all on one
// thread of its own. Texts sent on the server itself are broadcast to every connection.
// Create it with std::make_shared: events name the socket as their source. Events do not keep
// their source alive, and the server lets go of a connection once it has closed it, so a
// listener that tells connections apart keeps each one from its CONNECTED event until its
// DISCONNECTED.
class ServerSocket : public Socket {
public:
    ServerSocket(std::shared_ptr<EventDispatcher> dispatcher,
                 std::shared_ptr<SocketListener> listener);
    // Closes every connection and the port, and waits for the server thread to end.
    ~ServerSocket() override;

    // Only while DISCONNECTED. A port outside 0..65535 posts INVALID_PORT; a port that cannot be
    // bound posts LISTEN_FAILED. Port 0 listens on a free port, which getPort then gives.
    void listen(int port);
    // Lets the server thread take the next incoming connection (one per call).
    void accept();
    bool isListening() const { return isConnected(); }
    bool isAccepting() const { return accepting_.load(); }
    void disconnect() override;

    // "[sockets=N, accepting=true|false]"
    std::string toString() const override;

protected:
    // The server thread, for code that stops it through its interruption request.
    Thread& serverThread() { return thread_; }

private:
    friend class ListenSocket; // shares the server's dispatcher and listener

    void run();
    void serve();
    void closeAll();

    std::mutex listenMutex_; // one listen at a time
    std::unique_ptr<TcpChannel> channel_;
    std::vector<std::shared_ptr<ListenSocket>> sockets_; // server thread only
    std::atomic<int> socketCount_{0};
    std::atomic<bool> accepting_{false};
    Thread thread_;
};

} // namespace quarn
