#include "net/ListenSocket.h"

#include "net/ServerSocket.h"
#include "net/TcpChannel.h"
#include "util/Debugger.h"
#include "util/SocketEvent.h"

namespace quarn {

ListenSocket::ListenSocket(std::unique_ptr<TcpChannel> channel,
                           const std::shared_ptr<ServerSocket>& server)
    : Socket(server->dispatcher(), server->listener()), channel_(std::move(channel)),
      socket_(server) {
    protocol_.setSleepTime(server->protocol_.getSleepTime());
    protocol_.setMsgBufSize(server->protocol_.getMsgBufSize());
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
    if (!sendString_) {
        if ((sendString_ = takeOutgoing())) {
            sendBuffer_ = Protocol::encode(*sendString_).value_or(std::string());
            sent_ = 0;
        }
    }
    if (sendString_) {
        const long n = channel_->write(sendBuffer_.data() + sent_, sendBuffer_.size() - sent_);
        if (n < 0) {
            Debugger::println("ListenSocket.proceed: write failed: " + channel_->error(),
                              Debugger::DEBUG);
            post(SocketEvent::SEND_FAILED, std::nullopt, getHost(), getPort());
            disconnect();
        } else {
            sent_ += static_cast<std::size_t>(n);
            if (sent_ == sendBuffer_.size()) {
                post(SocketEvent::DATA_SENT, *sendString_, getHost(), getPort());
                sendString_.reset();
                sendBuffer_.clear();
                sendBuffer_.shrink_to_fit();
            }
        }
    }
    const TcpChannel::ReadResult read = channel_->read(recvBuffer_.data(), recvBuffer_.size());
    switch (read.kind) {
    case TcpChannel::ReadResult::Data:
        if (auto messages = protocol_.decode(recvBuffer_.data(), read.count)) {
            for (const std::string& message : *messages) {
                post(SocketEvent::DATA_RECEIVED, message, getHost(), getPort());
            }
        }
        if (protocol_.isBroken()) {
            Debugger::println("ListenSocket.proceed: unreadable stream, closing", Debugger::DEBUG);
            disconnect();
        }
        break;
    case TcpChannel::ReadResult::EndOfStream:
        disconnect();
        break;
    case TcpChannel::ReadResult::Failed:
        Debugger::println("ListenSocket.proceed: read failed: " + channel_->error(),
                          Debugger::DEBUG);
        post(SocketEvent::RECEIVE_FAILED, std::nullopt, getHost(), getPort());
        disconnect();
        break;
    case TcpChannel::ReadResult::Nothing:
        break;
    }
}

void ListenSocket::close() {
    channel_.reset();
    clearOutgoing();
    sendString_.reset();
    sendBuffer_.clear();
    auto [host, port] = forgetPeer();
    setStatus(DISCONNECTED);
    post(SocketEvent::DISCONNECTED, std::nullopt, host, port);
}

std::string ListenSocket::toString() const {
    return "[host=" + getHost().value_or("null") + ", port=" + std::to_string(getPort()) +
           ", status=" + std::to_string(getStatus()) + "]";
}

} // namespace quarn
