/*
 * Builds WAV files byte by byte in memory, gives each to a reader as a stream, and checks the
 * format, the frame count and the bytes that come back. Damaged variants are made by overwriting
 * header fields at fixed offsets, so the tests depend on the layout that test::wavBytes writes.
 * Files on disk go through SoundFileReader::open instead, which must report failure with the same
 * exception type as the constructor.
 */
#include "platform/SoundFileReader.h"

#include "support/WavTestFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarn {
namespace {

// The reader owns the stream, which holds its own copy of the bytes. The header is parsed during
// construction, so a malformed file throws from this call.
std::unique_ptr<SoundFileReader> readerOf(const std::vector<std::uint8_t>& bytes) {
    return std::make_unique<SoundFileReader>(
        std::make_unique<std::istringstream>(std::string(bytes.begin(), bytes.end())));
}

std::vector<std::uint8_t> withChunkBeforeData(std::vector<std::uint8_t> wav) {
    // A "LIST" chunk of odd size (so padded) between the format and the data chunks.
    std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the 12-byte RIFF header, the 8-byte chunk header and a 16-byte format body. The
    // chunk declares 3 bytes but takes 4, so a reader that ignored the pad byte would look for the
    // data chunk one byte too early.
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    return wav;
}

TEST(SoundFileReaderTest, ReadsTheFormatOfEachEncoding) {
    using E = AudioFormat::Encoding;
    struct Case {
        int tag;
        int bits;
        int channels;
        E encoding;
    };
    for (const Case& c :
         {Case{1, 16, 2, E::PcmSigned}, Case{1, 8, 1, E::PcmUnsigned}, Case{1, 24, 2, E::PcmSigned},
          Case{3, 32, 1, E::PcmFloat}, Case{6, 8, 1, E::ALaw}, Case{7, 8, 1, E::ULaw},
          Case{2, 4, 1, E::Other}}) {
        // Room for ten frames, with sample sizes rounded up to whole bytes: 24-bit stereo takes 2
        // * 3 * 10 = 60 bytes, and the 4-bit case counts one byte a sample.
        auto bytes = test::wavBytes(std::vector<std::uint8_t>(c.channels * ((c.bits + 7) / 8) * 10),
                                    22050, c.channels, c.bits, c.tag);
        auto reader = readerOf(withChunkBeforeData(bytes));
        const auto& format = reader->getFormat();
        EXPECT_EQ(format.encoding, c.encoding) << "tag " << c.tag;
        EXPECT_EQ(format.sampleBits, c.bits);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.sampleRate, 22050);
        EXPECT_EQ(reader->getFrameLength(), 10);
    }
}

TEST(SoundFileReaderTest, CompressedAndEmptyFilesMadeBySoxAreReadForWhatTheyAre) {
    using E = AudioFormat::Encoding;
    struct Case {
        const char* file; // made by sox: -e ima-adpcm, -e ms-adpcm, and a trim to nothing
        E encoding;
        int channels;
        int bits;
        bool empty;
    };
    for (const Case& c :
         {Case{"ima-adpcm.wav", E::Other, 1, 4, false}, Case{"ms-adpcm.wav", E::Other, 2, 4, false},
          Case{"empty-data.wav", E::PcmSigned, 1, 16, true}}) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<SoundFileReader> reader;
        ASSERT_NO_THROW(
            reader = SoundFileReader::open(std::string(QUARN_TEST_DATA) + "/sounds/" + c.file));
        const auto& format = reader->getFormat();
        EXPECT_EQ(format.encoding, c.encoding);
        EXPECT_FALSE(format.isPcm() && c.encoding == E::Other);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.sampleRate, 8000);
        EXPECT_EQ(format.sampleBits, c.bits);
        // A file without samples still opens; the first read must give the end mark -1, not 0.
        if (c.empty) {
            EXPECT_EQ(reader->getFrameLength(), 0);
            std::vector<std::uint8_t> buffer(64);
            EXPECT_EQ(reader->read(buffer.data(), 64), -1);
        }
    }
}

TEST(SoundFileReaderTest, DeliversWholeFramesThenTheEnd) {
    std::vector<std::uint8_t> data(4 * 5 + 3); // five stereo 16-bit frames and a broken one
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Each byte holds its own offset, so the first byte of a later read shows where that read
        // began.
        data[i] = static_cast<std::uint8_t>(i);
    }
    auto reader = readerOf(test::wavBytes(data, 44100, 2, 16));
    std::vector<std::uint8_t> buffer(64);
    EXPECT_EQ(reader->read(buffer.data(), 10), 8) << "two whole frames of the ten bytes asked";
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[7], 7);
    // Of 23 bytes 15 are left, which is three whole frames and the 3 broken bytes; those are
    // dropped, and the next read reports the end.
    EXPECT_EQ(reader->read(buffer.data(), 64), 12);
    EXPECT_EQ(buffer[0], 8);
    EXPECT_EQ(reader->read(buffer.data(), 64), -1);
}

TEST(SoundFileReaderTest, RefusesWhatIsNoSoundFile) {
    auto good = test::wavBytes(std::vector<std::uint8_t>(40), 44100, 2, 16);
    auto badAlign = good;
    badAlign[32] = 3; // block align that does not fit two 16-bit channels
    auto noChannels = good;
    noChannels[22] = 0;
    // Thirty bytes end inside the format chunk, which runs from 12 to 36.
    auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + 30);
    std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    auto hugeFormat = good;
    // The low two bytes of the format chunk's size become 65535, far more than the file holds.
    hugeFormat[16] = 0xff;
    hugeFormat[17] = 0xff;
    for (const auto& bytes : {badAlign, noChannels, truncated, text, hugeFormat}) {
        EXPECT_THROW(readerOf(bytes), std::runtime_error);
    }
    EXPECT_THROW(SoundFileReader::open("/no/such/file.wav"), std::runtime_error);
}

} // namespace
} // namespace quarn
