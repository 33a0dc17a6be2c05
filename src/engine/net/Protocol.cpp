/*
 * Turns message texts into chunks behind one-byte headers and rebuilds them from reads of any
 * size. encode works on a whole text and keeps no state, while decode carries its place in the
 * stream from one call to the next, so reads must be fed in the order they came. A completed
 * message goes through finish, and a broken one leaves an error text in its place by way of fail.
 */
#include "net/Protocol.h"

#include "xml/XMLTree.h"

#include <algorithm>

namespace quarn {

namespace {

// No conforming peer sends payload bytes above 127; such a byte is taken as the ISO-8859-1
// character of that code so that the decoded text stays valid UTF-8.
std::string latin1ToUtf8(const std::string& bytes) {
    if (std::none_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        return bytes;
    }
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        auto code = static_cast<unsigned char>(c);
        if (code < 128) {
            text.push_back(c);
        } else {
            // The top two bits of the code go into the first byte and the low six into the second:
            // 0xE9 becomes 0xC3 0xA9.
            text.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return text;
}

} // namespace

std::optional<std::string> Protocol::encode(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string coded = XMLTree::addEntities(*text);
    const std::size_t length = coded.size();
    std::string framed;
    framed.reserve(length + length / CHUNK_SIZE + 1);
    // 300 coded characters give chunks of 126, 126 and 48 behind the headers 127, 127 and 48, 303
    // bytes in all. Exactly 126 make one last chunk with header 126, and an empty text gives no
    // chunk.
    for (std::size_t start = 0; start < length; start += CHUNK_SIZE) {
        const std::size_t chunk = std::min<std::size_t>(CHUNK_SIZE, length - start);
        const bool last = start + chunk == length;
        framed.push_back(static_cast<char>(last ? chunk : MORE_FOLLOWS));
        framed.append(coded, start, chunk);
    }
    return framed;
}

std::optional<std::vector<std::string>> Protocol::decode(const void* bytes, std::size_t count) {
    return decode(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), count));
}

std::optional<std::vector<std::string>> Protocol::decode(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> result;
    std::size_t p = 0;
    const std::size_t n = bytes.size();
    while (p < n && !broken_) {
        if (expected_ == 0) {
            const std::uint8_t header = bytes[p++];
            if (header == MORE_FOLLOWS) {
                lastPacket_ = false;
                expected_ = CHUNK_SIZE;
            } else if (header >= 1 && header <= CHUNK_SIZE) {
                lastPacket_ = true;
                expected_ = header;
            } else {
                // Without a valid header the next one cannot be found again.
                fail(result, ERROR_BAD_HEADER);
                skipping_ = false;
                broken_ = true;
                break;
            }
            continue;
        }
        // Take the rest of the chunk, or as much of it as this read holds.
        const std::size_t take = std::min(expected_, n - p);
        if (!skipping_) {
            // The limit counts characters before entity decoding, and a message of exactly that
            // size still passes. At a limit of 1024, 1008 collected characters leave room for 16
            // more, and a piece of 17 is dropped.
            const auto limit = static_cast<std::size_t>(msgBufSize_);
            if (message_.size() + take > limit) {
                // Over the limit: drop what was collected and count on to the message's end.
                fail(result, ERROR_TOO_LONG);
                skipping_ = true;
            } else {
                message_.append(reinterpret_cast<const char*>(bytes.data() + p), take);
            }
        }
        p += take;
        expected_ -= take;
        if (expected_ == 0 && lastPacket_) {
            // The error was already reported when skipping began, so the end of the message only
            // resets the state.
            if (skipping_) {
                skipping_ = false;
                lastPacket_ = false;
            } else {
                finish(result);
            }
        }
    }
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

void Protocol::finish(std::vector<std::string>& result) {
    lastPacket_ = false;
    // Bytes above 127 are converted before the entities are decoded, so characters that come from
    // entities are not converted a second time.
    std::optional<std::string> text = XMLTree::parseEntities(latin1ToUtf8(message_));
    if (!text || !text->starts_with("<msg ")) {
        fail(result, ERROR_UNDECODABLE);
        return;
    }
    result.push_back(std::move(*text));
    // clear normally keeps the memory for the next message, whereas fail asks to give it back.
    message_.clear();
}

void Protocol::fail(std::vector<std::string>& result, const char* error) {
    result.emplace_back(error);
    message_.clear();
    message_.shrink_to_fit();
}

void Protocol::setMsgBufSize(int size) {
    if (size >= MIN_MSG_BUF_SIZE && size <= MAX_MSG_BUF_SIZE) {
        msgBufSize_ = size;
    }
}

void Protocol::setSleepTime(int milliseconds) {
    if (milliseconds >= MIN_SLEEP_TIME && milliseconds <= MAX_SLEEP_TIME) {
        sleepTime_ = milliseconds;
    }
}

} // namespace quarn
