#pragma once

#include "util/Event.h"
#include "util/SocketListener.h"

#include <optional>
#include <string>

namespace quarn {

// The result of a message socket (a connection outcome or a message), always due at once. The
// source is the socket that raised it, or none for replies made up locally.
class SocketEvent : public Event {
public:
    static constexpr int INVALID_PORT = 1;
    static constexpr int UNKNOWN_HOST = 2;
    static constexpr int CONNECT_FAILED = 3;
    static constexpr int LISTEN_FAILED = 4;
    static constexpr int ACCEPT_FAILED = 5;
    static constexpr int SEND_FAILED = 6;
    static constexpr int RECEIVE_FAILED = 7;
    static constexpr int CONNECTED = 8;
    static constexpr int DISCONNECTED = 9;
    static constexpr int DATA_SENT = 10;
    static constexpr int DATA_RECEIVED = 11;
    static constexpr int INVALID_PACKET = 12;

    SocketEvent(int id, const std::shared_ptr<void>& source,
                const std::shared_ptr<SocketListener>& target, std::optional<std::string> data,
                std::optional<std::string> host, int port);

    const std::optional<std::string>& getData() const { return data_; }
    const std::optional<std::string>& getHost() const { return host_; }
    int getPort() const { return port_; }
    // "SocketEvent (id=DATA_RECEIVED, data=[text], source=[host:port])"; none is written as null,
    // a missing host as localhost, and without a source the part reads "[localhost:null]".
    std::string toString() const;

private:
    std::optional<std::string> data_;
    std::optional<std::string> host_;
    int port_;
};

} // namespace quarn
