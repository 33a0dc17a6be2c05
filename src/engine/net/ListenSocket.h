#pragma once

#include "net/Socket.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class ServerSocket;
class TcpChannel;

// One connection accepted by a ServerSocket. It has no thread of its own: the server thread
// calls proceed once per pass. Events go to the server's dispatcher and listener, with this
// connection as their source.
class ListenSocket : public Socket {
public:
    // Status CONNECTED, the peer's numeric host and port read from the connection.
    ListenSocket(std::unique_ptr<TcpChannel> channel, const std::shared_ptr<ServerSocket>& server);
    ~ListenSocket() override;

    // One I/O pass: start the next queued message, write what the connection takes, read and
    // decode. Closes the connection when it was asked to and returns true: the server then
    // drops it from its list.
    bool proceed();

    TcpChannel* getChannel() const { return channel_.get(); }
    std::shared_ptr<ServerSocket> getSocket() const { return socket_.lock(); }

    // "[host=..., port=..., status=...]"
    std::string toString() const override;

private:
    void pass();
    void close();

    std::unique_ptr<TcpChannel> channel_;
    std::weak_ptr<ServerSocket> socket_;
    Outgoing outgoing_;
    std::vector<char> recvBuffer_;
};

} // namespace quarn
