/*
 * Runs the server's end of one accepted connection. The server thread calls proceed, which does
 * one I/O pass while connected and, once a disconnect has been requested, closes the channel and
 * reports it. A failure inside a pass only changes the status, so the closing happens on the next
 * call.
 */
#include "net/ListenSocket.h"

#include "net/ServerSocket.h"
#include "net/TcpChannel.h"
#include "util/SocketEvent.h"

namespace quarn {

ListenSocket::ListenSocket(std::unique_ptr<TcpChannel> channel,
                           const std::shared_ptr<ServerSocket>& server)
    : Socket(server->dispatcher(), server->listener()), channel_(std::move(channel)),
      socket_(server) {
    protocol_.setSleepTime(server->protocol_.getSleepTime());
    protocol_.setMsgBufSize(server->protocol_.getMsgBufSize());
    // One pass reads at most this many bytes, 8096 by default.
    recvBuffer_.resize(static_cast<std::size_t>(protocol_.getBufferSize()));
    setPeer(channel_->peerHost(), channel_->peerPort());
    setStatus(CONNECTED);
}

ListenSocket::~ListenSocket() = default;

bool ListenSocket::proceed() {
    switch (getStatus()) {
    case DISCONNECTING:
        close();
        return true;
    case CONNECTED:
        pass();
        return false;
    default:
        return false;
    }
}

void ListenSocket::pass() {
    transfer(*channel_, outgoing_, recvBuffer_, "ListenSocket.proceed");
}

void ListenSocket::close() {
    channel_.reset();
    clearOutgoing();
    outgoing_ = {};
    // The event below needs the old host and port, so they are taken out here.
    auto [host, port] = forgetPeer();
    setStatus(DISCONNECTED);
    post(SocketEvent::DISCONNECTED, std::nullopt, host, port);
}

std::string ListenSocket::toString() const {
    return "[host=" + getHost().value_or("null") + ", port=" + std::to_string(getPort()) +
           ", status=" + std::to_string(getStatus()) + "]";
}

} // namespace quarn
