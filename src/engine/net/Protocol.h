#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarn {

// The framing of the XML messages on a TCP byte stream, and the per-connection settings of a
// message socket. A message is entity-coded (so it is plain 7-bit ASCII) and cut into chunks of
// at most 126 bytes, each behind one header byte: 127 for "126 bytes, more follows", 1 to 126
// for the length of the last chunk.
//
// Belongs to one socket's I/O thread; no locking.
class Protocol {
public:
    static constexpr int MIN_MSG_BUF_SIZE = 1024;
    static constexpr int MAX_MSG_BUF_SIZE = 4194304;
    static constexpr int MIN_SLEEP_TIME = 1;
    static constexpr int MAX_SLEEP_TIME = 50;

    static constexpr int CHUNK_SIZE = 126;
    static constexpr unsigned char MORE_FOLLOWS = 127;

    static constexpr const char* ERROR_TOO_LONG = "<msg id=\"invalid\" error=\"1\"/>";
    static constexpr const char* ERROR_UNDECODABLE = "<msg id=\"invalid\" error=\"2\"/>";
    static constexpr const char* ERROR_BAD_HEADER = "<msg id=\"invalid\" error=\"3\"/>";

    Protocol() = default;

    // The framed bytes of one message, every one below 128; none for a missing text and the
    // empty string for an empty one (nothing goes on the wire for it). No length limit.
    static std::optional<std::string> encode(const std::optional<std::string>& text);

    // Feeds the bytes of one read into the decoder. Returns the messages these bytes finished,
    // in order and entity-decoded, with the "invalid" error messages in place of broken ones;
    // none when nothing was finished. After an over-long or undecodable message the decoder
    // counts on through its chunks and resumes at the next message. A bad header byte leaves no
    // way to find the next header: the decoder reports it once and then ignores the stream
    // (isBroken), and the socket closes the connection.
    std::optional<std::vector<std::string>> decode(std::span<const std::uint8_t> bytes);
    std::optional<std::vector<std::string>> decode(const void* bytes, std::size_t count);

    // True once a bad header byte was met; the stream cannot be followed any more.
    bool isBroken() const { return broken_; }

    int getMsgBufSize() const { return msgBufSize_; }
    int getBufferSize() const { return bufferSize_; }
    int getSleepTime() const { return sleepTime_; }
    static int getMinMsgBufSize() { return MIN_MSG_BUF_SIZE; }
    static int getMaxMsgBufSize() { return MAX_MSG_BUF_SIZE; }
    static int getMinSleepTime() { return MIN_SLEEP_TIME; }
    static int getMaxSleepTime() { return MAX_SLEEP_TIME; }

    // Ignored unless within MIN_MSG_BUF_SIZE..MAX_MSG_BUF_SIZE.
    void setMsgBufSize(int size);
    // Ignored unless within MIN_SLEEP_TIME..MAX_SLEEP_TIME.
    void setSleepTime(int milliseconds);

private:
    void finish(std::vector<std::string>& result);
    void fail(std::vector<std::string>& result, const char* error);

    int msgBufSize_ = 1048576;
    int bufferSize_ = 8096;
    int sleepTime_ = 50;

    // Decoder state: the coded characters collected so far, the payload bytes still to come in
    // the current chunk (0: the next byte is a header) and whether that chunk is the last one.
    std::string message_;
    std::size_t expected_ = 0;
    bool lastPacket_ = false;
    bool skipping_ = false; // counting on through a dropped over-long message
    bool broken_ = false;
};

} // namespace quarn
