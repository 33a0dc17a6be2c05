#pragma once

// A small game server for tests: listens on 127.0.0.1 at a free port, serves one client at a
// time in the framing of the message connection, records every message as it arrived and
// answers by message id from a script the test sets. It can also speak unasked ("sesexit",
// "broadcast", anything), stay silent, send bytes that are no valid framing and drop the line.
//
// It speaks the wire itself (plain sockets, the engine's framing) rather than through the
// engine's server socket, so that it can bind to the loopback address only and send damaged
// packets.

#include "net/Protocol.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quarn::test {

class LoopbackGameServer {
public:
    // How the server answers. An id in `silent` gets no answer; one in `replies` gets exactly
    // that text; the others get the standard answers below.
    struct Script {
        std::string sesid = "5e55101d";
        std::optional<std::string> loginError;  // "seslogin" refused with this sentence
        std::optional<std::string> createError; // "usercreate" refused with this sentence
        std::optional<std::string> profile;     // the body of "confdataload"; none: no child
        std::string hero = "<hero/>\n";         // the body of "heroload"
        std::set<std::string> silent;
        std::map<std::string, std::string> replies;
    };

    LoopbackGameServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0) {
            throw std::runtime_error("the loopback game server cannot listen");
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~LoopbackGameServer() {
        stopping_ = true;
        thread_.join();
        drop();
        ::close(listener_);
    }

    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    int port() const { return port_; }

    void setScript(const Script& script) {
        std::lock_guard lock(mutex_);
        script_ = script;
    }
    template <typename Change>
    void changeScript(Change change) {
        std::lock_guard lock(mutex_);
        change(script_);
    }

    // Every message received so far, as decoded, in order.
    std::vector<std::string> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // The ids of the messages received so far.
    std::vector<std::string> receivedIds() const {
        std::vector<std::string> ids;
        for (const auto& text : received()) {
            XMLTree tree(text);
            const auto root = tree.getRoot();
            ids.push_back(root ? root->getAttribute("id").value_or("?") : "?");
        }
        return ids;
    }
    // The last received message with the id, parsed; none when none came.
    std::shared_ptr<XMLNode> lastMessage(const std::string& id) const {
        const auto all = received();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            auto tree = std::make_shared<XMLTree>(*it);
            if (tree->getRoot() && tree->getRoot()->getAttribute("id") == id) {
                return tree->getRoot();
            }
        }
        return nullptr;
    }
    // Waits until `count` messages with the id have come (5 s at most unless told).
    bool waitForMessages(const std::string& id, std::size_t count = 1,
                         int milliseconds = 5000) const {
        return waitUntil(
            [&] {
                std::size_t n = 0;
                for (const auto& got : receivedIds()) {
                    n += got == id;
                }
                return n >= count;
            },
            milliseconds);
    }
    bool isConnected() const {
        std::lock_guard lock(mutex_);
        return client_ >= 0;
    }
    bool waitForClient() const {
        return waitUntil([this] { return isConnected(); });
    }
    bool waitForHangUp() const {
        return waitUntil([this] { return !isConnected(); });
    }

    // A message unasked, framed as the client expects it.
    void send(const std::string& text) { sendRaw(Protocol::encode(text).value_or("")); }
    // Bytes as they are, framing or not.
    void sendRaw(const std::string& bytes) {
        std::lock_guard lock(mutex_);
        write(bytes);
    }
    // Closes the client's connection at once.
    void drop() {
        std::lock_guard lock(mutex_);
        if (client_ >= 0) {
            ::close(client_);
            client_ = -1;
        }
    }

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    void run() {
        while (!stopping_) {
            int fd;
            {
                std::lock_guard lock(mutex_);
                fd = client_;
            }
            pollfd watched{fd >= 0 ? fd : listener_, POLLIN, 0};
            if (::poll(&watched, 1, 5) <= 0) {
                continue;
            }
            if (fd < 0) {
                accept();
            } else {
                read(fd);
            }
        }
    }

    void accept() {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept(listener_, reinterpret_cast<sockaddr*>(&peer), &length);
        if (fd < 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        client_ = fd;
        decoder_ = Protocol();
        // The stand-in server takes whatever a client may send, however large.
        decoder_.setMsgBufSize(Protocol::MAX_MSG_BUF_SIZE);
    }

    void read(int fd) {
        char bytes[4096];
        const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
        std::lock_guard lock(mutex_);
        if (fd != client_) {
            return; // dropped meanwhile
        }
        if (n <= 0) {
            ::close(client_);
            client_ = -1;
            return;
        }
        const auto messages = decoder_.decode(bytes, std::size_t(n));
        for (const auto& text : messages.value_or(std::vector<std::string>{})) {
            received_.push_back(text);
            answer(text);
        }
    }

    // Called with the lock held.
    void answer(const std::string& text) {
        XMLTree tree(text);
        const auto root = tree.getRoot();
        if (!root) {
            return;
        }
        const std::string id = root->getAttribute("id").value_or("");
        if (script_.silent.count(id)) {
            return;
        }
        if (const auto found = script_.replies.find(id); found != script_.replies.end()) {
            reply(found->second);
            return;
        }
        const auto refusal = [&](const std::optional<std::string>& error) {
            return "<msg id=\"" + id + "\" error=\"" + XMLTree::addEntities(*error) + "\"/>";
        };
        if (id == "sesinit") {
            reply("<msg id=\"sesinit\" sesid=\"" + script_.sesid + "\"/>");
        } else if (id == "seslogin") {
            reply(script_.loginError ? refusal(script_.loginError) : "<msg id=\"seslogin\"/>");
        } else if (id == "usercreate") {
            reply(script_.createError ? refusal(script_.createError)
                                      : "<msg id=\"usercreate\" sesid=\"" + script_.sesid + "\"/>");
        } else if (id == "confdataload") {
            reply(script_.profile ? "<msg id=\"confdataload\">\n" + *script_.profile + "</msg>"
                                  : "<msg id=\"confdataload\"/>");
        } else if (id == "heroload") {
            reply("<msg id=\"heroload\">\n" + script_.hero + "</msg>");
        } else if (id == "herosave") {
            if (root->getAttribute("ignoreack") != "true") {
                reply("<msg id=\"herosave\"/>");
            }
        } else if (id == "ping" || id == "seslogout" || id == "confdatasave" ||
                   id == "herocreate" || id == "herodelete" || id == "userchangepass" ||
                   id == "userdelete" || id == "herocrown" || id == "tempdatasave") {
            reply("<msg id=\"" + id + "\"/>");
        }
    }

    void reply(const std::string& text) { write(Protocol::encode(text).value_or("")); }

    // Called with the lock held.
    void write(const std::string& bytes) {
        std::size_t done = 0;
        while (client_ >= 0 && done < bytes.size()) {
            const ssize_t n =
                ::send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            done += std::size_t(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    int client_ = -1;
    Protocol decoder_;
    Script script_;
    std::vector<std::string> received_;
    std::thread thread_;
};

} // namespace quarn::test
