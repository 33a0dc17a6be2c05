#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quarn {

// What the server said about the body of its final reply (after redirects).
struct HttpReply {
    long status = 0;                 // HTTP status; 0 when no reply arrived
    std::string contentType;         // empty when the reply names none
    std::int64_t contentLength = -1; // length of this reply's body; -1 when not stated
};

// The outcome of one request.
struct HttpResult {
    bool ok = false;
    HttpReply reply;
    std::string error; // a sentence naming what failed and the address; empty when ok
    // getToFile only: the body was appended to the existing file (the server honoured the range)
    bool appended = false;
};

// Plain HTTP and HTTPS GET over libcurl. Certificates and host names are always verified, only
// http and https (also for redirects) are spoken, and a request gives up when it cannot connect
// within 30 s or receives nothing for 60 s. A transfer also stops when the calling thread gets
// an interruption request (platform/Thread.h). Every call may run on any thread.
class HttpClient {
public:
    // The largest block handed to a body sink.
    static constexpr std::size_t BLOCK_SIZE = 65536;

    struct Request {
        std::string url;
        // Above 0: the request carries the header "Range: bytes=<rangeFrom>-".
        std::int64_t rangeFrom = 0;
        // Above 0: a body longer than this is refused (an announced length before any byte).
        std::int64_t maxBodySize = 0;
        // Above 0: the whole request, connecting included, gives up after this many ms.
        long timeoutMillis = 0;
        // Only https is spoken, also for redirects.
        bool httpsOnly = false;
    };

    // Sees the reply once, before the first body byte; false refuses it and nothing is read.
    using ReplyCheck = std::function<bool(const HttpReply& reply)>;
    // Takes the body block by block; false stops the transfer as a failure.
    using BodySink = std::function<bool(const char* data, std::size_t size)>;
    // Told the size of the target file after it was opened and after every written block.
    using Progress = std::function<void(std::int64_t fileSize)>;

    HttpClient() = delete;

    // Fetches the address. A reply with a status outside 200..299 is a failure and reaches
    // neither the check nor the sink. `ok` is true when the whole body was delivered.
    static HttpResult get(const Request& request, const ReplyCheck& check, const BodySink& sink);

    // The whole body as text (bytes unchanged); none on failure or when longer than maxBytes.
    static std::optional<std::string> getText(const std::string& url, std::size_t maxBytes,
                                              std::string* error = nullptr);

    // Writes the body to the file at `path`, which is opened only once the check accepted the
    // reply. With a range and a 206 reply the body is appended; otherwise (no range, or a server
    // that ignored it and sent the whole body) the file is created or emptied first. What was
    // written stays in the file on failure, so a later ranged call can continue it.
    static HttpResult getToFile(const Request& request, const std::string& path,
                                const ReplyCheck& check, const Progress& progress);
};

} // namespace quarn
