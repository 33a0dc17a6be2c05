/*
 * Holds what the message sockets share: a status moved by compare-and-set, a queue of outgoing
 * texts, and the I/O pass that connects queue, framing and channel. Other threads queue texts with
 * send and request the end with disconnect; the socket's thread runs transfer and sleeps in pause.
 * Queue, peer data and wake-up each have their own mutex, and results leave through postFrom as
 * events.
 */
#include "net/Socket.h"

#include "net/TcpChannel.h"
#include "platform/Thread.h"
#include "util/Debugger.h"
#include "util/EventDispatcher.h"
#include "util/SocketEvent.h"
#include "util/SocketListener.h"
#include "xml/XMLTree.h"

namespace quarn {

Socket::Socket(std::shared_ptr<EventDispatcher> dispatcher,
               std::shared_ptr<SocketListener> listener)
    : dispatcher_(std::move(dispatcher)), listener_(std::move(listener)) {}

Socket::~Socket() = default;

std::optional<std::string> Socket::getHost() const {
    std::lock_guard lock(peerMutex_);
    return host_;
}

int Socket::getPort() const {
    std::lock_guard lock(peerMutex_);
    return port_;
}

void Socket::send(const std::string& text) {
    {
        std::lock_guard lock(queueMutex_);
        // The status is checked under the queue lock: a text is either queued before clearOutgoing
        // takes the lock and removed by it, or finds the socket no longer connected and is
        // refused. None stays behind for a later connection.
        if (isConnected()) {
            data_.push_back(text);
            return;
        }
    }
    post(SocketEvent::SEND_FAILED, text, getHost(), getPort());
}

void Socket::sendMessage(const std::string& id) {
    sendMessage(id, {}, std::nullopt);
}

void Socket::sendMessage(const std::string& id, const Attributes& attributes) {
    sendMessage(id, attributes, std::nullopt);
}

void Socket::sendMessage(const std::string& id, const Attributes& attributes,
                         const std::optional<std::string>& body) {
    send(buildMessage(id, attributes, body));
}

std::string Socket::buildMessage(const std::string& id, const Attributes& attributes,
                                 const std::optional<std::string>& body) {
    // Protocol::finish accepts only texts that start with this element name and a space, which the
    // id attribute right after the name guarantees.
    std::string text = "<msg id=\"" + XMLTree::addEntities(id) + "\"";
    for (const auto& [name, value] : attributes) {
        text += ' ';
        text += XMLTree::addEntities(name);
        text += "=\"";
        text += XMLTree::addEntities(value);
        text += '"';
    }
    if (body) {
        text += '>';
        text += *body;
        text += "</msg>";
    } else {
        text += "/>";
    }
    return text;
}

void Socket::disconnect() {
    // CONNECTING is tried first because the socket may become CONNECTED between the two attempts,
    // which the second one then catches; in the reverse order the request could be lost. In any
    // other status nothing happens.
    if (moveStatus(CONNECTING, DISCONNECTING) || moveStatus(CONNECTED, DISCONNECTING)) {
        // Taking the lock orders this after a pause that is about to wait: none misses it.
        { std::lock_guard lock(wakeMutex_); }
        wake_.notify_all();
    }
}

// The deadline is fixed once at the start, so the slices the wait is cut into do not add up to a
// longer sleep.
void Socket::pause(long milliseconds) {
    // Thread::wait hands back every short poll slice, so the status is looked at again often
    // enough that a disconnect is never slept through.
    const auto deadline = Thread::deadlineAfter(milliseconds);
    std::unique_lock lock(wakeMutex_);
    for (;;) {
        const int status = getStatus();
        if (status != CONNECTING && status != CONNECTED) {
            return;
        }
        const WaitResult waited = Thread::wait(wake_, lock, deadline);
        if (waited == WaitResult::TimedOut) {
            return;
        }
        if (waited == WaitResult::Interrupted) {
            // disconnect locks wakeMutex_ itself, and one thread must not lock a std::mutex twice.
            lock.unlock();
            disconnect();
            return;
        }
    }
}

void Socket::clearInterruption() {
    Thread::interrupted();
}

void Socket::setSocketHandler(std::shared_ptr<void> handler) {
    std::lock_guard lock(peerMutex_);
    socketHandler_ = std::move(handler);
}

std::shared_ptr<void> Socket::getSocketHandler() const {
    std::lock_guard lock(peerMutex_);
    return socketHandler_;
}

void Socket::post(int kind, const std::optional<std::string>& data,
                  const std::optional<std::string>& host, int port) {
    // Without an owning shared_ptr, lock gives null and the event has no source.
    postFrom(weak_from_this().lock(), kind, data, host, port);
}

void Socket::postFrom(const std::shared_ptr<Socket>& source, int kind,
                      const std::optional<std::string>& data,
                      const std::optional<std::string>& host, int port) {
    if (!dispatcher_) {
        return;
    }
    dispatcher_->addEvent(std::make_shared<SocketEvent>(kind, source, listener_, data, host, port));
}

bool Socket::moveStatus(int from, int to) {
    return status_.compare_exchange_strong(from, to);
}

std::optional<std::string> Socket::takeOutgoing() {
    std::lock_guard lock(queueMutex_);
    if (data_.empty()) {
        return std::nullopt;
    }
    std::string text = std::move(data_.front());
    data_.pop_front();
    return text;
}

void Socket::clearOutgoing() {
    std::lock_guard lock(queueMutex_);
    data_.clear();
}

// Writing comes before reading, and a failed write does not skip the read, so data that has
// already arrived can still be delivered before the socket closes.
bool Socket::transfer(TcpChannel& channel, Outgoing& outgoing, std::vector<char>& buffer,
                      const char* who) {
    bool moved = false;
    if (!outgoing.text) {
        if ((outgoing.text = takeOutgoing())) {
            outgoing.bytes = Protocol::encode(*outgoing.text).value_or(std::string());
            outgoing.written = 0;
            moved = true;
        }
    }
    if (outgoing.text) {
        // The connection may take only a part: if it takes 200 of 303 bytes, written becomes 200
        // and the next pass offers the other 103. An empty text has no bytes left to write, so it
        // counts as sent at once.
        const long n = channel.write(outgoing.bytes.data() + outgoing.written,
                                     outgoing.bytes.size() - outgoing.written);
        if (n < 0) {
            Debugger::println(std::string(who) + ": write failed: " + channel.error(),
                              Debugger::DEBUG);
            post(SocketEvent::SEND_FAILED, std::nullopt, getHost(), getPort());
            Socket::disconnect();
        } else {
            outgoing.written += static_cast<std::size_t>(n);
            if (outgoing.written == outgoing.bytes.size()) {
                // Sent means that the operating system has taken every byte, not that the peer has
                // read them.
                post(SocketEvent::DATA_SENT, *outgoing.text, getHost(), getPort());
                outgoing.text.reset();
                outgoing.bytes.clear();
                outgoing.bytes.shrink_to_fit();
                moved = true;
            }
        }
    }
    const TcpChannel::ReadResult read = channel.read(buffer.data(), buffer.size());
    switch (read.kind) {
    case TcpChannel::ReadResult::Data:
        if (auto messages = protocol_.decode(buffer.data(), read.count)) {
            for (const std::string& message : *messages) {
                post(SocketEvent::DATA_RECEIVED, message, getHost(), getPort());
            }
        }
        // Checked after posting, so messages finished before the bad header, and the error text
        // for it, are still reported.
        if (protocol_.isBroken()) {
            Debugger::println(std::string(who) + ": unreadable stream, closing", Debugger::DEBUG);
            Socket::disconnect();
        }
        moved = true;
        break;
    case TcpChannel::ReadResult::EndOfStream:
        // A close by the peer is not treated as a failure, so no RECEIVE_FAILED is posted.
        Socket::disconnect();
        break;
    case TcpChannel::ReadResult::Failed:
        Debugger::println(std::string(who) + ": read failed: " + channel.error(), Debugger::DEBUG);
        post(SocketEvent::RECEIVE_FAILED, std::nullopt, getHost(), getPort());
        Socket::disconnect();
        break;
    case TcpChannel::ReadResult::Nothing:
        break;
    }
    return moved;
}

void Socket::setPeer(std::optional<std::string> host, int port) {
    std::lock_guard lock(peerMutex_);
    host_ = std::move(host);
    port_ = port;
}

std::pair<std::optional<std::string>, int> Socket::forgetPeer() {
    std::lock_guard lock(peerMutex_);
    auto old = std::make_pair(std::move(host_), port_);
    // A moved-from optional still holds a value, so without the reset getHost would go on giving a
    // host.
    host_.reset();
    port_ = -1;
    return old;
}

} // namespace quarn
