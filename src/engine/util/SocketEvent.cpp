/*
 * Adds data, host and port to what Event keeps and renders the whole as one line of text. The
 * strings are moved in, and toString copes with either being absent.
 */
#include "util/SocketEvent.h"

#include <array>

namespace quarn {

namespace {
const char* kindName(int id) {
    // The position is the id, so the order must match the constants of SocketEvent: index 10 is
    // DATA_SENT.
    static constexpr std::array<const char*, 13> names = {
        "UNKNOWN_EVENT", "INVALID_PORT",  "UNKNOWN_HOST",   "CONNECT_FAILED", "LISTEN_FAILED",
        "ACCEPT_FAILED", "SEND_FAILED",   "RECEIVE_FAILED", "CONNECTED",      "DISCONNECTED",
        "DATA_SENT",     "DATA_RECEIVED", "INVALID_PACKET"};
    // An id outside the table, such as -1 or 13, reads as UNKNOWN_EVENT.
    return id >= 0 && id < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(id)]
                                                          : names[0];
}
} // namespace

SocketEvent::SocketEvent(int id, const std::shared_ptr<void>& source,
                         const std::shared_ptr<SocketListener>& target,
                         std::optional<std::string> data, std::optional<std::string> host, int port)
    : Event(id, source, target, 0), data_(std::move(data)), host_(std::move(host)), port_(port) {}

std::string SocketEvent::toString() const {
    std::string text = std::string("SocketEvent (id=") + kindName(getID()) + ", data=[" +
                       (data_ ? *data_ : "null") + "], source=[";
    // Without a source, any host and port given are left out of the text.
    if (!hasSource()) {
        text += "localhost:null";
    } else {
        text += (host_ ? *host_ : "localhost") + ":" + std::to_string(port_);
    }
    return text + "])";
}

} // namespace quarn
