#pragma once

#include "net/Socket.h"
#include "platform/Thread.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class TcpChannel;

// The connecting side of the message connection. connect looks the host up on the caller's
// thread and starts the I/O thread, which completes the connection, writes the queued messages
// one at a time, reads and decodes what arrives and posts every result as a SocketEvent.
// Create it with std::make_shared: events name the socket as their source. The I/O thread keeps
// the socket alive until it has posted its last event.
class ClientSocket : public Socket {
public:
    ClientSocket(std::shared_ptr<EventDispatcher> dispatcher,
                 std::shared_ptr<SocketListener> listener);
    // Closes the connection and waits for the I/O thread to end.
    ~ClientSocket() override;

    // Only while DISCONNECTED. No host: UNKNOWN_HOST; a port outside 0..65535: INVALID_PORT; a
    // host that cannot be looked up or a connection that cannot be started: CONNECT_FAILED. A
    // socket that has reached DISCONNECTED may connect again, with a fresh decoder.
    void connect(const std::optional<std::string>& host, int port);

    // "[host=..., port=..., status=...]"
    std::string toString() const override;

protected:
    // The I/O thread, for code that stops it through its interruption request.
    Thread& ioThread() { return thread_; }

private:
    void run();
    void connecting();
    void connected(std::vector<char>& buffer);
    void closing();

    std::mutex connectMutex_; // one connect at a time
    std::unique_ptr<TcpChannel> channel_;
    Thread thread_;
};

} // namespace quarn
