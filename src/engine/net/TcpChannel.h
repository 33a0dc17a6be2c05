#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// A non-blocking TCP endpoint over POSIX sockets: a connection being made, an open connection or
// a listening socket. Owns its descriptor; nothing here blocks except the host-name lookup in
// connect. Errors are returned, never thrown; `error()` holds the text of the last one.
class TcpChannel {
public:
    enum class Progress { Pending, Done, Failed };

    // Outcome of one read: bytes (count > 0), nothing available, the peer closed, or a failure.
    struct ReadResult {
        enum Kind { Data, Nothing, EndOfStream, Failed } kind;
        std::size_t count = 0;
    };

    TcpChannel() = default;
    // Takes ownership of an open descriptor.
    explicit TcpChannel(int fd) : fd_(fd) {}
    ~TcpChannel();
    TcpChannel(const TcpChannel&) = delete;
    TcpChannel& operator=(const TcpChannel&) = delete;

    // Looks the host up and starts a non-blocking connection to the first usable address; the
    // other addresses are tried in turn when that one is refused. Null when the host cannot be
    // resolved or no connection could be started; `failure` then says why.
    static std::unique_ptr<TcpChannel> connect(const std::string& host, int port,
                                               std::string& failure);

    // Opens a non-blocking socket listening on the port on all local addresses (IPv6 with IPv4
    // mapped where the system has IPv6, else IPv4). Port 0 picks a free port.
    static std::unique_ptr<TcpChannel> listen(int port, std::string& failure);

    // Checks, without waiting, whether the connection started by connect is complete.
    Progress finishConnect();

    // Takes one pending connection without waiting: null with `failed` false when none waits.
    std::unique_ptr<TcpChannel> accept(bool& failed);

    // Writes what the connection takes now; -1 on failure (the peer gone included).
    long write(const char* bytes, std::size_t count);
    ReadResult read(char* buffer, std::size_t capacity);

    // The local port (for a listening channel) and the peer's numeric address and port.
    int localPort() const;
    std::optional<std::string> peerHost() const;
    int peerPort() const;

    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    bool startNext();

    int fd_ = -1;
    std::vector<std::vector<unsigned char>> pending_; // addresses still to try, as sockaddr bytes
    std::string error_;
};

} // namespace quarn
