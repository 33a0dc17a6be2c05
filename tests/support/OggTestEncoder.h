/*
 * Makes Ogg Vorbis files in memory for tests and finds its way through their pages again. Samples
 * from tone() can go straight into encode(), whose bytes the other functions then read or alter by
 * walking the page headers. Nothing is kept between calls: each function works on its arguments
 * alone, and the encoder's state lives and dies within encode().
 */
#pragma once

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quarn::test {

// Encodes float samples (-1..1) into an Ogg Vorbis file with libvorbisenc: the identification
// header alone on the first page, comment and setup headers on the second, then the audio.
class OggTestEncoder {
public:
    // A sine tone of the given length, the same on every channel.
    static std::vector<float> tone(long frames, int channels, int rate, double hertz = 440.0,
                                   double amplitude = 0.5) {
        std::vector<float> samples(static_cast<std::size_t>(frames * channels));
        for (long j = 0; j < frames; ++j) {
            auto value = static_cast<float>(amplitude * std::sin(2 * M_PI * hertz * j / rate));
            for (int c = 0; c < channels; ++c) {
                // Channels are interleaved: with 2 of them, frame 3 fills samples 6 and 7.
                samples[static_cast<std::size_t>(j * channels + c)] = value;
            }
        }
        return samples;
    }

    // `serial` tells chained streams apart.
    static std::vector<std::uint8_t> encode(const std::vector<float>& interleaved, int channels,
                                            int rate, int serial = 1) {
        vorbis_info info;
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
            vorbis_info_clear(&info);
            throw std::runtime_error("OggTestEncoder: format refused");
        }
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "TITLE", "test tone");
        vorbis_dsp_state dsp;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block block;
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, serial);

        std::vector<std::uint8_t> out;
        ogg_page page;
        // A page only points into the stream's own buffers, which later calls reuse, so its bytes
        // are copied out at once.
        auto append = [&](const ogg_page& p) {
            out.insert(out.end(), p.header, p.header + p.header_len);
            out.insert(out.end(), p.body, p.body + p.body_len);
        };
        ogg_packet identification, commentPacket, setup;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &setup);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &commentPacket);
        ogg_stream_packetin(&stream, &setup);
        // Flushing forces out pages that are not yet full, so that no audio packet shares a page
        // with the headers.
        while (ogg_stream_flush(&stream, &page) != 0) {
            append(page);
        }

        long frames = static_cast<long>(interleaved.size()) / channels;
        const long chunk = 1024;
        // The <= allows a last pass with count 0 after all samples: 2500 frames go in as 1024,
        // 1024, 452 and 0. Input without a single frame goes straight to the 0.
        for (long done = 0; done <= frames;) {
            long count = std::min(chunk, frames - done);
            if (count > 0) {
                float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
                for (long j = 0; j < count; ++j) {
                    for (int c = 0; c < channels; ++c) {
                        buffer[c][j] =
                            interleaved[static_cast<std::size_t>((done + j) * channels + c)];
                    }
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count)); // 0 marks the end
            // The encoder holds samples back until a block is complete, so a chunk may give no
            // block or several.
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                    ogg_stream_packetin(&stream, &packet);
                    while (ogg_stream_pageout(&stream, &page) != 0) {
                        append(page);
                    }
                }
            }
            if (count == 0) {
                break;
            }
            done += count;
        }
        while (ogg_stream_flush(&stream, &page) != 0) {
            append(page);
        }
        // The block and the encoder state depend on info, so info is cleared last.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        return out;
    }

    // Clears the end-of-stream flag of the file's last page (and renews its checksum), as if
    // the stream went on.
    static void clearEndOfStream(std::vector<std::uint8_t>& file) {
        auto offsets = pageOffsets(file);
        if (offsets.empty()) {
            return;
        }
        std::size_t at = offsets.back();
        ogg_page page;
        page.header = file.data() + at;
        // A page header is 27 fixed bytes and one byte for each segment; byte 26 holds the number
        // of segments.
        page.header_len = 27 + file[at + 26];
        page.body = page.header + page.header_len;
        page.body_len = static_cast<long>(file.size() - at) - page.header_len;
        // Bit 0x04 of byte 5 marks the end of the stream; the other flags stay. The checksum
        // covers the header, so it is renewed after this change, directly in the file's bytes.
        file[at + 5] = static_cast<std::uint8_t>(file[at + 5] & ~0x04);
        ogg_page_checksum_set(&page);
    }

    // The granule position (frames decoded up to its end) of the file's k-th page.
    static long long granuleAt(const std::vector<std::uint8_t>& file, std::size_t k) {
        const std::size_t at = pageOffsets(file).at(k);
        unsigned long long granule = 0;
        // The 8 bytes from offset 6 are little-endian, hence the walk from last to first: C0 02
        // and six zeros give 0x2C0, or 704. A page on which no packet ends holds all ones, which
        // comes out as -1.
        for (int b = 7; b >= 0; --b) {
            granule = (granule << 8) | file.at(at + 6 + static_cast<std::size_t>(b));
        }
        return static_cast<long long>(granule);
    }

    // The byte offsets at which the file's pages begin.
    static std::vector<std::size_t> pageOffsets(const std::vector<std::uint8_t>& file) {
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i + 27 <= file.size();) {
            if (file[i] != 'O' || file[i + 1] != 'g' || file[i + 2] != 'g' || file[i + 3] != 'S') {
                break;
            }
            offsets.push_back(i);
            std::size_t segments = file[i + 26];
            std::size_t body = 0;
            for (std::size_t s = 0; s < segments && i + 27 + s < file.size(); ++s) {
                // The segment bytes add up to the body's length: a page with one segment of 30
                // takes 27 + 1 + 30 = 58 bytes, so the next page begins 58 further on. The bound
                // on s keeps the read inside a file that ends within this table.
                body += file[i + 27 + s];
            }
            i += 27 + segments + body;
        }
        return offsets;
    }
};

} // namespace quarn::test
