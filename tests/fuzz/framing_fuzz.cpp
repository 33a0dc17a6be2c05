// Links: quarn_core
//
// The message decoder. The first byte of an input chooses how the rest, the byte stream, is cut
// into reads. Wherever the reads split it (in one read, byte by byte, or anywhere between), the
// decoder gives the messages that the framing rules give for the whole stream (a plain
// byte-by-byte model of them below), none of them longer than its limit allows, and after the
// stream it still delivers a well-framed message whenever the rules leave it between messages.
#include "net/Protocol.h"
#include "util/Debugger.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using quarn::Protocol;
using quarn::XMLTree;
using Messages = std::vector<std::string>;

// The smallest limit, so that short inputs reach it.
constexpr int LIMIT = Protocol::MIN_MSG_BUF_SIZE;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "framing_fuzz: %s\n", what);
    std::abort();
}

// The framing rules one byte at a time: a header byte (127: 126 bytes and more chunks follow;
// 1 to 126: the last chunk's length; anything else breaks the stream for good), then payload
// bytes. A message over the limit is reported once and skipped to its end; a finished message
// that does not decode to "<msg ..." is reported.
class FramingModel {
public:
    FramingModel() { collected_.reserve(LIMIT + 1); }

    void feed(std::uint8_t byte) {
        if (broken_) {
            return;
        }
        if (expected_ == 0) {
            header(byte);
            return;
        }
        --expected_;
        if (!skipping_) {
            collected_ += static_cast<char>(byte);
            if (collected_.size() > static_cast<std::size_t>(LIMIT)) {
                messages_.emplace_back(Protocol::ERROR_TOO_LONG);
                collected_.clear();
                skipping_ = true;
            }
        }
        if (expected_ == 0 && last_) {
            if (!skipping_) {
                finish();
            }
            inMessage_ = skipping_ = last_ = false;
        }
    }
    const Messages& messages() const { return messages_; }
    bool broken() const { return broken_; }
    bool betweenMessages() const { return !broken_ && !inMessage_; }

private:
    void header(std::uint8_t byte) {
        if (byte == Protocol::MORE_FOLLOWS || (byte >= 1 && byte <= Protocol::CHUNK_SIZE)) {
            inMessage_ = true;
            last_ = byte != Protocol::MORE_FOLLOWS;
            expected_ = last_ ? byte : Protocol::CHUNK_SIZE;
            return;
        }
        messages_.emplace_back(Protocol::ERROR_BAD_HEADER);
        broken_ = true;
    }
    void finish() {
        // Payload bytes above 127 stand for the ISO-8859-1 characters of their codes.
        text_.clear();
        for (char c : collected_) {
            const auto code = static_cast<unsigned char>(c);
            if (code < 128) {
                text_ += c;
            } else {
                text_ += static_cast<char>(0xC0 | (code >> 6));
                text_ += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        collected_.clear();
        std::optional<std::string> decoded = XMLTree::parseEntities(text_);
        if (decoded && decoded->starts_with("<msg ")) {
            messages_.push_back(std::move(*decoded));
        } else {
            messages_.emplace_back(Protocol::ERROR_UNDECODABLE);
        }
    }

    Messages messages_;
    std::string collected_;
    std::string text_;
    std::size_t expected_ = 0;
    bool last_ = false;
    bool inMessage_ = false;
    bool skipping_ = false;
    bool broken_ = false;
};

// Feeds the stream in reads chosen by the seed: all in one read, one byte at a time, or lengths
// that a small generator draws, up to a few chunks or up to a few bytes.
Messages decodeInReads(Protocol& protocol, std::span<const std::uint8_t> stream,
                       std::uint8_t seed) {
    Messages all;
    std::uint32_t state = seed;
    const int mode = seed % 4;
    const std::size_t longest = mode == 2 ? 300 : 16;
    std::size_t p = 0;
    while (p < stream.size()) {
        state = state * 1664525u + 1013904223u;
        std::size_t length = stream.size() - p;
        if (mode == 1) {
            length = 1;
        } else if (mode >= 2) {
            length = std::min<std::size_t>(1 + (state >> 8) % longest, length);
        }
        const auto got = protocol.decode(stream.subspan(p, length));
        if (got && got->empty()) {
            fail("a read that finishes nothing must give none, not an empty list");
        }
        if (got) {
            all.insert(all.end(), got->begin(), got->end());
        }
        p += length;
    }
    return all;
}

void checkBounds(const Messages& messages) {
    for (const std::string& message : messages) {
        const bool error = message == Protocol::ERROR_TOO_LONG ||
                           message == Protocol::ERROR_UNDECODABLE ||
                           message == Protocol::ERROR_BAD_HEADER;
        if (!error && !message.starts_with("<msg ")) {
            fail("a delivered message does not begin with \"<msg \"");
        }
        // A collected byte decodes to at most two bytes of UTF-8.
        if (message.size() > 2 * static_cast<std::size_t>(LIMIT)) {
            fail("a delivered message is longer than the limit allows");
        }
    }
}

void checkRecovery(Protocol& protocol, const FramingModel& model) {
    if (protocol.isBroken() != model.broken()) {
        fail("the decoder and the rules disagree on a broken stream");
    }
    if (!model.betweenMessages()) {
        return;
    }
    const std::string probe = "<msg id=\"probe\" text=\"caf\xC3\xA9 & <b>\"/>";
    const std::string framed = *Protocol::encode(probe);
    const auto got = protocol.decode(framed.data(), framed.size());
    if (!got || *got != Messages{probe}) {
        fail("a well-framed message after the stream was not delivered");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t seed = data[0];
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    FramingModel model;
    for (std::uint8_t byte : stream) {
        model.feed(byte);
    }
    Protocol protocol;
    protocol.setMsgBufSize(LIMIT);
    const Messages decoded = decodeInReads(protocol, stream, seed);
    if (decoded != model.messages()) {
        fail("the decoder does not give what the framing rules give");
    }
    checkBounds(decoded);
    checkRecovery(protocol, model);
    return 0;
}
