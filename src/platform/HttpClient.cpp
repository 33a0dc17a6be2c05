/*
 * Runs blocking HTTP GETs over libcurl and reports every failure as one sentence. get() does the
 * transfer: it sets up a curl handle and a Transfer, and while curl_easy_perform runs, libcurl
 * calls onBody, which judges the reply through startBody before handing the bytes to the caller's
 * sink. getText and getToFile wrap get() with a sink that fills a string or a file. A callback
 * that stops a transfer leaves its reason in Transfer::failure, which get() prefers to libcurl's
 * own message.
 */
#include "platform/HttpClient.h"

#include "platform/Thread.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace quarn {

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirects = 10;

// The first calls may come from several threads at once; call_once makes the others wait until the
// global set-up has finished.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The state one transfer shares with libcurl's callbacks.
struct Transfer {
    CURL* curl = nullptr;
    // Borrowed from the arguments of get(), like the sink, so both are valid only while that call
    // runs.
    const HttpClient::ReplyCheck* check = nullptr;
    const HttpClient::BodySink* sink = nullptr;
    std::int64_t maxBodySize = 0;
    // Grows only after the sink has taken a whole chunk from libcurl.
    std::int64_t received = 0;
    bool started = false;
    bool refused = false;
    std::string failure; // why one of our callbacks stopped the transfer
    HttpReply reply;
};

// The content type string belongs to the curl handle, so it is copied here, before the handle goes
// away.
HttpReply readReply(CURL* curl) {
    HttpReply reply;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        reply.contentType = type;
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        reply.contentLength = length;
    }
    return reply;
}

// Looks at the final reply once, before its first body byte (or after an empty body).
bool startBody(Transfer& t) {
    // Later chunks get the decision made for the first one, so the caller's check runs at most
    // once per transfer.
    if (t.started) {
        return !t.refused;
    }
    t.started = true;
    t.reply = readReply(t.curl);
    if (t.reply.status < 200 || t.reply.status > 299) {
        t.refused = true;
        t.failure = "the server answered with status " + std::to_string(t.reply.status);
    } else if (t.maxBodySize > 0 && t.reply.contentLength > t.maxBodySize) {
        t.refused = true;
        t.failure = "the reply is larger than " + std::to_string(t.maxBodySize) + " bytes";
    } else if (*t.check && !(*t.check)(t.reply)) {
        t.refused = true;
        t.failure = "the reply was refused";
    }
    return !t.refused;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t total = size * count;
    if (!startBody(t)) {
        // Returning anything but the chunk's size makes libcurl end the transfer with a write
        // error.
        return 0;
    }
    // Tested before the sink sees the chunk: with a limit of 100, 80 received and 30 arriving, 110
    // is too many and none of the 30 bytes are delivered.
    if (t.maxBodySize > 0 && t.received + static_cast<std::int64_t>(total) > t.maxBodySize) {
        t.failure = "the reply is larger than " + std::to_string(t.maxBodySize) + " bytes";
        return 0;
    }
    // Keeps the promised block limit whatever libcurl delivers: 70000 bytes would go out as 65536
    // and then 4464.
    for (std::size_t done = 0; done < total;) {
        const std::size_t block = std::min(HttpClient::BLOCK_SIZE, total - done);
        if (*t.sink && !(*t.sink)(data + done, block)) {
            if (t.failure.empty()) {
                t.failure = "the body could not be stored";
            }
            return 0;
        }
        done += block;
    }
    t.received += static_cast<std::int64_t>(total);
    return total;
}

// libcurl calls this regularly even while no data flows, so an interruption also ends a stalled
// transfer. A nonzero result becomes CURLE_ABORTED_BY_CALLBACK.
int onProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return Thread::isInterrupted() ? 1 : 0;
}

void configure(CURL* curl, const HttpClient::Request& request, Transfer& t, char* errorBuffer) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    const char* protocols = request.httpsOnly ? "https" : "http,https";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    // Redirects have a protocol list of their own; without this line httpsOnly would not bind
    // them.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Never switched off: an https address is only trusted when its certificate and name check.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Together these two give up when the speed stays below 1 byte per second for kStallSeconds.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // Keeps libcurl from using signals for its timeouts, which would not suit calls from several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(HttpClient::BLOCK_SIZE));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    // The progress callback is called only while this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (request.timeoutMillis > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMillis);
    }
    if (request.maxBodySize > 0) {
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxBodySize));
    }
}

} // namespace

HttpResult HttpClient::get(const Request& request, const ReplyCheck& check, const BodySink& sink) {
    HttpResult result;
    if (request.url.empty()) {
        result.error = "HttpClient: no address given";
        return result;
    }
    initCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = "HttpClient: the HTTP library could not be started";
        return result;
    }
    Transfer t;
    t.curl = curl.get();
    t.check = &check;
    t.sink = &sink;
    t.maxBodySize = request.maxBodySize;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    configure(curl.get(), request, t, errorBuffer);

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    // A rangeFrom of 1000 sends "Range: bytes=1000-". libcurl does not copy the list, so headers
    // must stay alive until the transfer is over.
    if (request.rangeFrom > 0) {
        const std::string range = "Range: bytes=" + std::to_string(request.rangeFrom) + "-";
        headers.reset(curl_slist_append(nullptr, range.c_str()));
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    }

    const CURLcode code = curl_easy_perform(curl.get());
    if (code == CURLE_OK) {
        startBody(t); // an empty body never reached the write callback
    }
    // Without startBody, as after a failed connection, the handle is asked directly; the status is
    // then 0 if no reply came.
    result.reply = t.started ? t.reply : readReply(curl.get());
    // A refused reply with an empty body still ends in CURLE_OK, so the code alone does not mean
    // success.
    if (code == CURLE_OK && !t.refused) {
        result.ok = true;
        return result;
    }
    std::string why = t.failure;
    if (why.empty() && code == CURLE_ABORTED_BY_CALLBACK) {
        why = "the transfer was interrupted";
    }
    // libcurl can stop on an announced length before onBody runs, so no callback has left a
    // reason.
    if (why.empty() && code == CURLE_FILESIZE_EXCEEDED) {
        why = "the reply is larger than " + std::to_string(request.maxBodySize) + " bytes";
    }
    if (why.empty()) {
        why = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
    }
    result.error = "HttpClient: GET " + request.url + " failed: " + why;
    return result;
}

std::optional<std::string> HttpClient::getText(const std::string& url, std::size_t maxBytes,
                                               std::string* error) {
    std::string body;
    Request request;
    request.url = url;
    request.maxBodySize = static_cast<std::int64_t>(maxBytes);
    const HttpResult result = get(request, {}, [&body](const char* data, std::size_t size) {
        body.append(data, size);
        return true;
    });
    if (!result.ok) {
        if (error != nullptr) {
            *error = result.error;
        }
        return std::nullopt;
    }
    return body;
}

HttpResult HttpClient::getToFile(const Request& request, const std::string& path,
                                 const ReplyCheck& check, const Progress& progress) {
    // Shared by the two lambdas and the code after get(); -1 means the file was never opened.
    int fd = -1;
    bool appended = false;
    std::int64_t written = 0;
    std::string fileError;

    // Passed to get() as its reply check, so a refused reply, such as a 404, leaves an existing
    // file untouched.
    auto openTarget = [&](const HttpReply& reply) {
        if (check && !check(reply)) {
            return false;
        }
        // With rangeFrom 1000, a 206 appends and counts from 1000, while a 200 empties the file
        // and counts from 0. The existing length is not looked at, so rangeFrom must equal it.
        appended = request.rangeFrom > 0 && reply.status == 206;
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (appended ? O_APPEND : O_TRUNC);
        fd = ::open(path.c_str(), flags, 0666);
        if (fd < 0) {
            fileError = "cannot open " + path + ": " + std::strerror(errno);
            return false;
        }
        written = appended ? request.rangeFrom : 0;
        if (progress) {
            progress(written);
        }
        return true;
    };
    auto writeBlock = [&](const char* data, std::size_t size) {
        // write() may take only part of a block or be interrupted by a signal; the loop goes on
        // with the rest.
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                fileError = "cannot write " + path + ": " + std::strerror(errno);
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
            written += n;
        }
        if (progress) {
            progress(written);
        }
        return true;
    };

    HttpResult result = get(request, openTarget, writeBlock);
    // An opened file is closed after failures too. A close error can report a late write failure,
    // so it turns success into failure.
    if (fd >= 0 && ::close(fd) != 0 && result.ok) {
        result.ok = false;
        fileError = "cannot close " + path + ": " + std::strerror(errno);
    }
    // Replaces the general message from get(), which knows only that a callback refused.
    if (!fileError.empty()) {
        result.ok = false;
        result.error = "HttpClient: GET " + request.url + " failed: " + fileError;
    }
    result.appended = appended;
    return result;
}

} // namespace quarn
