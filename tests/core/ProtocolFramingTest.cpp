/*
 * Checks how Protocol turns text into length-prefixed chunks and how a decoder rebuilds messages
 * from arbitrary reads. Text is first coded into ASCII, with markup as entities, then cut into
 * chunks of up to 126 characters, each behind one header byte. A header of 127 means a full chunk
 * with more to come; 1 to 126 ends the message with that many characters. Partial input and error
 * state live in the Protocol object, so a test uses a fresh one where earlier reads must not
 * count.
 */
#include "net/Protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using Messages = std::vector<std::string>;

const std::string kSesinit = "<msg id=\"sesinit\"/>";
const std::string kSesinitCoded = "&lt;msg id&equal;&quot;sesinit&quot;/&gt;";

std::optional<Messages> feed(Protocol& protocol, const std::string& bytes) {
    return protocol.decode(bytes.data(), bytes.size());
}

std::string encoded(const std::string& text) {
    std::optional<std::string> framed = Protocol::encode(text);
    // EXPECT is used because googletest's fatal ASSERT macros need a void function; the empty
    // fallback lets the caller run on after a failure.
    EXPECT_TRUE(framed.has_value());
    return framed.value_or("");
}

// The header bytes of a framed text, found by walking it the way a receiver does.
std::vector<int> headersOf(const std::string& framed) {
    std::vector<int> headers;
    std::size_t p = 0;
    while (p < framed.size()) {
        const int header = static_cast<unsigned char>(framed[p]);
        headers.push_back(header);
        // A header of 127 still carries 126 characters, so the headers 127, 1 walk 127 bytes and
        // then 2, reaching 129 for a text of 127.
        p += 1 + (header == 127 ? 126 : header);
    }
    EXPECT_EQ(p, framed.size()) << "the last chunk runs past the end";
    return headers;
}

// A msg element whose coded text has exactly the given length ("x" codes to itself; the markup
// around it codes to 33 characters).
std::string messageOfCodedLength(std::size_t coded) {
    // Needs coded to be at least 33: below that the unsigned subtraction wraps round and the
    // string constructor throws. For 1024 the filler is 991 characters.
    return "<msg x=\"" + std::string(coded - 33, 'x') + "\"/>";
}

TEST(ProtocolFramingTest, SesinitTravelsAsFortyTwoBytes) {
    const std::string framed = encoded(kSesinit);
    ASSERT_EQ(framed.size(), 42u);
    EXPECT_EQ(static_cast<unsigned char>(framed[0]), 41);
    EXPECT_EQ(framed.substr(1), kSesinitCoded);
}

TEST(ProtocolFramingTest, ChunkHeadersFollowTheCodedLength) {
    struct Case {
        std::size_t coded;
        std::vector<int> headers;
    };
    // The lengths sit around the chunk boundaries. At 252 the second chunk is full yet has header
    // 126 and not 127, because it is the last; 300 is 126 + 126 + 48.
    const std::vector<Case> cases = {
        {1, {1}},
        {126, {126}},
        {127, {127, 1}},
        {252, {127, 126}},
        {253, {127, 127, 1}},
        {300, {127, 127, 48}},
        {2000, {127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 110}},
    };
    for (const Case& c : cases) {
        const std::string text(c.coded, 'a');
        const std::string framed = encoded(text);
        // Rounds up: 126 gives 251 / 126 = 1 chunk, 127 gives 252 / 126 = 2.
        const std::size_t chunks = (c.coded + 125) / 126;
        EXPECT_EQ(framed.size(), c.coded + chunks) << "L=" << c.coded;
        EXPECT_EQ(headersOf(framed), c.headers) << "L=" << c.coded;
        for (unsigned char byte : framed) {
            EXPECT_LT(byte, 128) << "L=" << c.coded;
        }
    }
}

// An absent text stays absent, while an empty one gives an empty string with no header at all; a
// header of 0 would be a bad one for the decoder.
TEST(ProtocolFramingTest, MissingTextHasNoFramingAndEmptyTextFramesToNothing) {
    EXPECT_EQ(Protocol::encode(std::nullopt), std::nullopt);
    EXPECT_EQ(Protocol::encode(std::string()), std::string());
}

TEST(ProtocolFramingTest, DecodesAMessageWhereverTheReadsSplitIt) {
    // Codes to 462 characters, so it travels as chunks of 126, 126, 126 and 84, and the cuts below
    // also fall on inner headers.
    const std::string long_ = "<msg id=\"long\" text=\"" + std::string(400, 'q') + "\"/>";
    for (const std::string& message : {kSesinit, long_}) {
        const std::string framed = encoded(message);
        {
            Protocol protocol;
            EXPECT_EQ(feed(protocol, framed), Messages{message});
        }
        for (std::size_t cut = 1; cut < framed.size(); ++cut) {
            Protocol protocol;
            EXPECT_EQ(feed(protocol, framed.substr(0, cut)), std::nullopt) << "cut " << cut;
            EXPECT_EQ(feed(protocol, framed.substr(cut)), Messages{message}) << "cut " << cut;
        }
        Protocol bytewise;
        Messages received;
        for (char byte : framed) {
            if (auto got = feed(bytewise, std::string(1, byte))) {
                received.insert(received.end(), got->begin(), got->end());
            }
        }
        EXPECT_EQ(received, Messages{message});
    }
}

TEST(ProtocolFramingTest, MessagesSharingAReadComeBackInOrder) {
    const std::string first = "<msg id=\"ping\"/>";
    const std::string second = "<msg id=\"heroload\" name=\"Ann\"/>";
    const std::string third = "<msg id=\"broadcast\" text=\"" + std::string(200, 'b') + "\"/>";
    Protocol protocol;
    EXPECT_EQ(feed(protocol, encoded(first) + encoded(second)), (Messages{first, second}));

    // The end of one message and the start of the next in one read.
    const std::string tail = encoded(third);
    // The third message frames to 270 bytes; a cut at 130 leaves the first chunk whole and the
    // second with its header and two characters.
    EXPECT_EQ(feed(protocol, encoded(first) + tail.substr(0, 130)), Messages{first});
    EXPECT_EQ(feed(protocol, tail.substr(130)), Messages{third});
}

TEST(ProtocolFramingTest, CharactersAboveAsciiTravelAsNumericReferences) {
    const std::string message = "<msg id=\"herosave\" name=\"Ren\xC3\xA9\"/>"; // René
    const std::string framed = encoded(message);
    // The two UTF-8 bytes count as one character, number 233, so a single reference appears and
    // not one for each byte.
    EXPECT_NE(framed.find("Ren&#233;&quot;"), std::string::npos);
    Protocol protocol;
    EXPECT_EQ(feed(protocol, framed), Messages{message});
}

TEST(ProtocolFramingTest, BadHeaderIsReportedOnceAndTheStreamIsGivenUp) {
    for (int header : {0, 128, 200, 255}) {
        Protocol protocol;
        // A wrong header leaves no way to find where the next chunk starts, so unlike an
        // undecodable text it breaks the decoder: the well-formed message sent later yields
        // nothing.
        std::string bytes(1, static_cast<char>(header));
        bytes += encoded(kSesinit);
        EXPECT_EQ(feed(protocol, bytes), Messages{Protocol::ERROR_BAD_HEADER}) << header;
        EXPECT_TRUE(protocol.isBroken());
        EXPECT_EQ(feed(protocol, encoded(kSesinit)), std::nullopt) << header;
    }
    // A bad header between two messages: the first still arrives.
    Protocol protocol;
    EXPECT_EQ(feed(protocol, encoded(kSesinit) + std::string(1, '\0')),
              (Messages{kSesinit, Protocol::ERROR_BAD_HEADER}));
}

TEST(ProtocolFramingTest, UndecodableOrForeignTextGivesErrorTwoAndTheNextMessageArrives) {
    const std::vector<std::string> bad = {
        "<msg/>",                             // msg without attributes
        "hello",                              // not a message
        "&lt;msgid&equal;&quot;a&quot;/&gt;", // decodes to "<msgid=..."
        "&lt;msg id&equal;&quot;a&quot;&amp", // an ampersand without a semicolon
    };
    for (const std::string& coded : bad) {
        Protocol protocol;
        // The samples are all shorter than 127 characters, so one header byte frames them. The
        // framing itself is intact, which is why decoding can go on with the next message.
        std::string bytes(1, static_cast<char>(coded.size()));
        bytes += coded;
        bytes += encoded(kSesinit);
        EXPECT_EQ(feed(protocol, bytes), (Messages{Protocol::ERROR_UNDECODABLE, kSesinit}))
            << coded;
        EXPECT_FALSE(protocol.isBroken());
    }
}

TEST(ProtocolFramingTest, LimitCountsCodedCharactersAndSkipsAnOverLongMessage) {
    Protocol protocol;
    protocol.setMsgBufSize(1024);
    const std::string fits = messageOfCodedLength(1024);
    const std::string over = messageOfCodedLength(1025);
    // 1024 characters need nine chunks, eight of 126 and one of 16. The nine headers do not count
    // towards the limit.
    ASSERT_EQ(encoded(fits).size(), 1024u + 9u);

    EXPECT_EQ(feed(protocol, encoded(fits)), Messages{fits});
    EXPECT_EQ(feed(protocol, encoded(over) + encoded(kSesinit)),
              (Messages{Protocol::ERROR_TOO_LONG, kSesinit}));

    // Split into reads: the error comes with the byte that passes the limit, once; the rest of
    // the over-long message is skipped and the decoder resumes at the next message.
    const std::string framed = encoded(messageOfCodedLength(3000)) + encoded(kSesinit);
    Messages received;
    for (std::size_t p = 0; p < framed.size(); p += 100) {
        auto got = feed(protocol, framed.substr(p, 100));
        if (got) {
            received.insert(received.end(), got->begin(), got->end());
        }
        // These reads bring at most 1000 bytes in total, headers included, so the limit of 1024
        // cannot have been passed yet.
        if (p + 100 < 1024) {
            EXPECT_EQ(got, std::nullopt);
        }
    }
    EXPECT_EQ(received, (Messages{Protocol::ERROR_TOO_LONG, kSesinit}));
}

TEST(ProtocolFramingTest, PayloadBytesAboveAsciiAreTakenAsLatinOneCharacters) {
    // The markup is sent uncoded here and is accepted as it stands. Byte 233 becomes one
    // character, which comes out as two UTF-8 bytes.
    const std::string coded = "<msg x=\"\xE9\"/>";
    std::string bytes(1, static_cast<char>(coded.size()));
    bytes += coded;
    Protocol protocol;
    EXPECT_EQ(feed(protocol, bytes), Messages{"<msg x=\"\xC3\xA9\"/>"});
}

TEST(ProtocolFramingTest, SettingsOutsideTheirRangeAreIgnored) {
    Protocol protocol;
    EXPECT_EQ(protocol.getMsgBufSize(), 1048576);
    EXPECT_EQ(protocol.getBufferSize(), 8096);
    EXPECT_EQ(protocol.getSleepTime(), 50);
    // 1023 and 4194305 lie one step outside the accepted ends, 1024 and 4194304. A refused value
    // leaves the previous setting in place rather than being clamped.
    for (int size : {1023, 4194305, -1}) {
        protocol.setMsgBufSize(size);
        EXPECT_EQ(protocol.getMsgBufSize(), 1048576) << size;
    }
    protocol.setMsgBufSize(1024);
    EXPECT_EQ(protocol.getMsgBufSize(), 1024);
    protocol.setMsgBufSize(4194304);
    EXPECT_EQ(protocol.getMsgBufSize(), 4194304);
    for (int sleep : {0, 51, -5}) {
        protocol.setSleepTime(sleep);
        EXPECT_EQ(protocol.getSleepTime(), 50) << sleep;
    }
    protocol.setSleepTime(1);
    EXPECT_EQ(protocol.getSleepTime(), 1);
}

} // namespace
} // namespace quarn
