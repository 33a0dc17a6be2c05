/*
 * Answers HTTP requests from canned routes and records what was asked, so that a test can check
 * both sides of a download. One thread accepts a connection, reads and parses the request head,
 * looks up the path and sends the reply before it takes the next connection. The test's thread and
 * the server's meet in the route table and the request list, both guarded by one mutex, so routes
 * can be added or replaced while the server runs. The destructor raises a flag, waits for the
 * thread and then closes the listening socket.
 */
#pragma once

// A small HTTP/1.1 server for tests, listening on 127.0.0.1 on a free port, serving fixed bodies
// from one thread of its own. It answers one request per connection and closes it.
//
//     LocalHttpServer server;
//     server.serve("/update.zip", bytes, "application/zip");
//     download(server.url("/update.zip"));
//     EXPECT_EQ(server.lastRequest().header("range"), "bytes=1000-");
//
// A "Range: bytes=N-" request gets 206 with the body from N on (416 when N is past the end),
// unless the route is told to ignore ranges. Unknown paths get 404. Every request's line and
// headers are recorded (header names in lower case).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quarn::test {

class LocalHttpServer {
public:
    struct Route {
        std::string body;
        // Empty: the reply carries no Content-Type header.
        std::string contentType = "application/octet-stream";
        int status = 200;
        // False: no Content-Length; the body ends when the connection closes.
        bool sendLength = true;
        // False: a Range header is ignored and the whole body is sent with 200.
        bool honourRange = true;
        // Set: the connection is closed after this many body bytes (a broken download), while
        // the announced length stays that of the whole reply.
        std::optional<std::size_t> cutAfter;
        // Extra reply headers such as {"Location", "/elsewhere"}.
        std::vector<std::pair<std::string, std::string>> headers;
    };

    struct Request {
        std::string method;
        // The request target as sent, query string included, and the exact key looked up in the
        // routes: "/a?x=1" does not find "/a".
        std::string path;
        std::map<std::string, std::string> headers; // names in lower case

        // Empty for a missing header as well as for one without a value; hasHeader() tells the two
        // apart.
        std::string header(const std::string& lowerName) const {
            const auto it = headers.find(lowerName);
            return it == headers.end() ? std::string() : it->second;
        }
        bool hasHeader(const std::string& lowerName) const { return headers.count(lowerName) != 0; }
    };

    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0) {
            throw std::runtime_error("LocalHttpServer: no socket");
        }
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one; getsockname() below writes the choice back
        // into this struct, from which port_ is taken.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(listener_);
            throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
        }
        port_ = ntohs(address.sin_port);
        // Started last, because run() uses the listener at once. Clients that connect before the
        // thread gets going wait in the kernel's queue.
        thread_ = std::thread([this] { run(); });
    }

    ~LocalHttpServer() {
        // The thread sees the flag within about 20 ms when idle, but up to 5 s later when it waits
        // for a client that sends nothing. The join comes before the close, so that the thread
        // does not poll a closed descriptor.
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void serve(const std::string& path, Route route) {
        std::lock_guard<std::mutex> guard(mutex_);
        routes_[path] = std::move(route);
    }
    // The other fields of the route keep their defaults. No lock is taken here: the overload
    // called below takes it, and a std::mutex cannot be locked twice by one thread.
    void serve(const std::string& path, std::string body, std::string contentType) {
        Route route;
        route.body = std::move(body);
        route.contentType = std::move(contentType);
        serve(path, std::move(route));
    }

    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return requests_;
    }
    // The most recent request; an empty one when none arrived.
    Request lastRequest() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return requests_.empty() ? Request{} : requests_.back();
    }
    std::size_t requestCount() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return requests_.size();
    }

private:
    static constexpr std::size_t kMaxRequestHead = 65536;
    static constexpr int kPollMs = 20;
    static constexpr int kReadTimeoutMs = 5000;

    void run() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // A timeout and an error both lead back to the check of stopping_; a bare accept could
            // block for good and hang the destructor.
            if (::poll(&waiting, 1, kPollMs) <= 0) {
                continue;
            }
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                continue;
            }
            handle(connection);
            ::close(connection);
        }
    }

    // Reads up to the blank line that ends the request head; none on timeout or overflow.
    std::optional<std::string> readHead(int connection) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd waiting{connection, POLLIN, 0};
            if (stopping_ || ::poll(&waiting, 1, kReadTimeoutMs) <= 0) {
                return std::nullopt;
            }
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            // Zero means that the client closed before the head was complete. The size is checked
            // before appending, so head never grows beyond kMaxRequestHead.
            if (n <= 0 || head.size() + static_cast<std::size_t>(n) > kMaxRequestHead) {
                return std::nullopt;
            }
            head.append(buffer, static_cast<std::size_t>(n));
        }
        // Cuts off the blank line and whatever came behind it, so a request body is not kept. The
        // last header line then has no line break, which ends the loop in parse().
        return head.substr(0, head.find("\r\n\r\n"));
    }

    static Request parse(const std::string& head) {
        Request request;
        std::size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const std::size_t space = first.find(' ');
        request.method = first.substr(0, space);
        if (space != std::string::npos) {
            // For "GET /a HTTP/1.1" space is 3 and second is 6, so the path is the 2 characters
            // from 4 on. Without a second space the count is huge and substr() takes the rest of
            // the line.
            const std::size_t second = first.find(' ', space + 1);
            request.path = first.substr(space + 1, second - space - 1);
        }
        while (lineEnd != std::string::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::size_t valueStart = colon + 1;
            while (valueStart < line.size() && line[valueStart] == ' ') {
                ++valueStart;
            }
            // A header sent twice keeps its last value.
            request.headers[name] = line.substr(valueStart);
        }
        return request;
    }

    // The start offset of "bytes=N-"; none for no or another form of range.
    static std::optional<std::size_t> rangeStart(const Request& request) {
        const std::string range = request.header("range");
        const std::string prefix = "bytes=";
        // "bytes=1000-" has 11 characters and gives the 4 digits from position 6 on. "bytes=-",
        // "bytes=-5" and "bytes=5-9" give none, so handle() sends the whole body.
        if (range.rfind(prefix, 0) != 0 || range.size() < prefix.size() + 2 ||
            range.back() != '-') {
            return std::nullopt;
        }
        const std::string digits = range.substr(prefix.size(), range.size() - prefix.size() - 1);
        if (!std::all_of(digits.begin(), digits.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; })) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(std::stoull(digits));
    }

    static const char* reason(int status) {
        switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        default:
            return "Status";
        }
    }

    void handle(int connection) {
        const auto head = readHead(connection);
        if (!head) {
            return;
        }
        const Request request = parse(*head);
        Route route;
        {
            // The route is copied under the lock and sent after its release, so a slow client does
            // not hold up serve() or requests(). The request is recorded before the reply goes
            // out, so a client that has its answer is already counted.
            std::lock_guard<std::mutex> guard(mutex_);
            requests_.push_back(request);
            const auto it = routes_.find(request.path);
            if (it == routes_.end()) {
                route.status = 404;
                route.body = "not found";
                route.contentType = "text/plain";
            } else {
                route = it->second;
            }
        }

        std::string body = route.body;
        int status = route.status;
        std::string extra;
        const auto from = route.honourRange && status == 200 ? rangeStart(request) : std::nullopt;
        if (from && *from >= route.body.size()) {
            status = 416;
            extra = "Content-Range: bytes */" + std::to_string(route.body.size()) + "\r\n";
            body.clear();
        } else if (from) {
            status = 206;
            extra = "Content-Range: bytes " + std::to_string(*from) + "-" +
                    std::to_string(route.body.size() - 1) + "/" +
                    std::to_string(route.body.size()) + "\r\n";
            body = route.body.substr(*from);
        }

        std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
        if (!route.contentType.empty()) {
            reply += "Content-Type: " + route.contentType + "\r\n";
        }
        // Takes the size after the range was applied but before cutAfter shortens the body, so a
        // cut reply announces more than it delivers. A HEAD request gets this length too, without
        // the body.
        if (route.sendLength) {
            reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        }
        for (const auto& [name, value] : route.headers) {
            reply += name + ": " + value + "\r\n";
        }
        reply += extra + "Connection: close\r\n\r\n";
        if (request.method != "HEAD") {
            reply += route.cutAfter ? body.substr(0, std::min(*route.cutAfter, body.size())) : body;
        }
        sendAll(connection, reply);
        ::shutdown(connection, SHUT_WR);
    }

    // send() may take only part of the data, so the loop goes on from done. MSG_NOSIGNAL makes a
    // client that hung up an error return instead of a SIGPIPE that would end the test program;
    // the rest is then dropped.
    static void sendAll(int connection, const std::string& data) {
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n =
                ::send(connection, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<Request> requests_;
};

} // namespace quarn::test
