/*
 * Wraps one non-blocking TCP socket for connecting, listening and moving bytes. An outgoing
 * connection starts in connect and is driven on by repeated finishConnect calls, which work
 * through the host's addresses until one answers; listen and accept hand out channels that are
 * ready to use. Transfers do not wait for the peer, so one thread can serve many channels. The
 * channel owns its descriptor, which is -1 once closed.
 */
#include "net/TcpChannel.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quarn {

namespace {

std::string errorText(int code) {
    return std::strerror(code);
}

int openSocket(int family) {
    // Both flags are set as the socket is created, so there is no moment in which it could block
    // or be inherited by a program started from another thread.
    return ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        // The port is stored high byte first: 8080 is the bytes 0x1F 0x90, which a little-endian
        // machine would read as 36895 without ntohs.
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return -1;
}

} // namespace

TcpChannel::~TcpChannel() {
    close();
}

std::unique_ptr<TcpChannel> TcpChannel::connect(const std::string& host, int port,
                                                std::string& failure) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // No AI_ADDRCONFIG: on a machine with only loopback it would hide "localhost" itself.
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (status != 0) {
        failure = ::gai_strerror(status);
        return nullptr;
    }
    auto channel = std::make_unique<TcpChannel>();
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(a->ai_addr);
        // The addresses are copied because freeaddrinfo releases the list, while the later ones
        // may be needed after this call has returned.
        channel->pending_.emplace_back(bytes, bytes + a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    if (!channel->startNext()) {
        failure = channel->error_;
        return nullptr;
    }
    return channel;
}

// Starts a connection to the next address still to try; false when none could be started.
bool TcpChannel::startNext() {
    close();
    while (!pending_.empty()) {
        const std::vector<unsigned char> address = std::move(pending_.front());
        pending_.erase(pending_.begin());
        const auto* sa = reinterpret_cast<const sockaddr*>(address.data());
        const int fd = openSocket(sa->sa_family);
        if (fd < 0) {
            error_ = errorText(errno);
            continue;
        }
        // A non-blocking connect normally reports EINPROGRESS: the attempt goes on in the
        // background and finishConnect learns its outcome.
        if (::connect(fd, sa, static_cast<socklen_t>(address.size())) == 0 ||
            errno == EINPROGRESS) {
            fd_ = fd;
            // Without TCP_NODELAY a short message could be held back until earlier data is
            // acknowledged.
            const int on = 1;
            ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return true;
        }
        error_ = errorText(errno);
        ::close(fd);
    }
    return false;
}

// To be called until it gives something other than Pending. With two addresses of which the first
// refuses, that refusal still gives Pending because the second attempt has started, and a later
// call gives Done or Failed for it.
TcpChannel::Progress TcpChannel::finishConnect() {
    if (fd_ < 0) {
        return Progress::Failed;
    }
    pollfd entry{fd_, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, 0);
    if (ready < 0) {
        if (errno == EINTR) {
            return Progress::Pending;
        }
        error_ = errorText(errno);
        return Progress::Failed;
    }
    if (ready == 0) {
        return Progress::Pending;
    }
    int code = 0;
    socklen_t length = sizeof code;
    // poll also reports the socket when the attempt has failed, and SO_ERROR tells the two cases
    // apart.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &code, &length) != 0) {
        code = errno;
    }
    if (code == 0) {
        pending_.clear();
        return Progress::Done;
    }
    error_ = errorText(code);
    // Refused on this address: go on with the next one of the host, if any.
    return startNext() ? Progress::Pending : Progress::Failed;
}

std::unique_ptr<TcpChannel> TcpChannel::listen(int port, std::string& failure) {
    const int on = 1;
    const int off = 0;
    // One IPv6 socket with IPV6_V6ONLY off takes IPv4 peers too; the option must be set before
    // bind. SO_REUSEADDR lets the port be bound again while old connections are still in
    // TIME_WAIT.
    int fd = openSocket(AF_INET6);
    if (fd >= 0) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        // The cast keeps 16 bits, so the port must already be within 0..65535, as
        // ServerSocket::listen ensures: 65536 would become 0, which asks for any free port.
        address.sin6_port = htons(static_cast<std::uint16_t>(port));
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            // A port in use fails on IPv4 as well; only a missing IPv6 stack falls back.
            const int code = errno;
            ::close(fd);
            // Marks the socket as gone, so that the IPv4 branch below runs. The error was saved
            // first because close may change errno.
            fd = -1;
            if (code != EAFNOSUPPORT && code != EADDRNOTAVAIL) {
                failure = errorText(code);
                return nullptr;
            }
        }
    }
    if (fd < 0) {
        fd = openSocket(AF_INET);
        if (fd < 0) {
            failure = errorText(errno);
            return nullptr;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            failure = errorText(errno);
            ::close(fd);
            return nullptr;
        }
    }
    // From here the system completes incoming connections itself and queues them until accept is
    // called.
    if (::listen(fd, SOMAXCONN) != 0) {
        failure = errorText(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TcpChannel>(fd);
}

std::unique_ptr<TcpChannel> TcpChannel::accept(bool& failed) {
    failed = false;
    if (fd_ < 0) {
        failed = true;
        return nullptr;
    }
    // On Linux an accepted socket does not inherit these flags from the listening one, so they are
    // given again.
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        // Nothing waiting, or a connection that vanished before we took it.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) {
            return nullptr;
        }
        error_ = errorText(errno);
        failed = true;
        return nullptr;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return std::make_unique<TcpChannel>(fd);
}

long TcpChannel::write(const char* bytes, std::size_t count) {
    if (fd_ < 0) {
        return -1;
    }
    // Writing to a connection the peer has closed would raise SIGPIPE, which by default ends the
    // process; MSG_NOSIGNAL leaves just the EPIPE error.
    const ssize_t written = ::send(fd_, bytes, count, MSG_NOSIGNAL);
    if (written < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            return 0;
        }
        error_ = errorText(errno);
        return -1;
    }
    return static_cast<long>(written);
}

TcpChannel::ReadResult TcpChannel::read(char* buffer, std::size_t capacity) {
    if (fd_ < 0) {
        return {ReadResult::Failed};
    }
    // The capacity must be above 0: recv also returns 0 for an empty buffer, which would look like
    // the end of the stream.
    const ssize_t got = ::recv(fd_, buffer, capacity, 0);
    if (got > 0) {
        return {ReadResult::Data, static_cast<std::size_t>(got)};
    }
    if (got == 0) {
        return {ReadResult::EndOfStream};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return {ReadResult::Nothing};
    }
    error_ = errorText(errno);
    return {ReadResult::Failed};
}

// For a channel bound to port 0 this gives the port the system chose.
int TcpChannel::localPort() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return -1;
    }
    return portOf(address);
}

std::optional<std::string> TcpChannel::peerHost() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return std::nullopt;
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
            // An IPv4 peer on the dual-stack port: show it as the IPv4 address it is.
            in_addr v4{};
            // The IPv4 address is the last 4 of the 16 bytes and already in network order, as
            // inet_ntop expects.
            std::memcpy(&v4, &v6.sin6_addr.s6_addr[12], sizeof v4);
            return ::inet_ntop(AF_INET, &v4, text, sizeof text) ? std::optional<std::string>(text)
                                                                : std::nullopt;
        }
        return ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text)
                   ? std::optional<std::string>(text)
                   : std::nullopt;
    }
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        return ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text)
                   ? std::optional<std::string>(text)
                   : std::nullopt;
    }
    return std::nullopt;
}

// The system can forget the peer once the connection is gone, and the result is then -1.
// ListenSocket therefore asks once, on construction, and keeps the answer.
int TcpChannel::peerPort() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return -1;
    }
    return portOf(address);
}

void TcpChannel::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Without this a second close, such as the destructor's, could hit a number the system has
        // since given to another file.
        fd_ = -1;
    }
}

} // namespace quarn
