/*
 * Turns interleaved floats into a complete Ogg Vorbis stream held in memory. Samples pass in
 * chunks to the Vorbis analysis, which cuts them into blocks; blocks become packets, the Ogg
 * stream gathers packets into pages, and appendPage copies each page to the result. The header
 * packets must enter that stream before the first audio packet. Writing zero samples marks the end
 * and lets the encoder give up what it still holds.
 */
#include "OggEncoder.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

namespace quarn {

namespace {

// A fixed serial number keeps the files the same from build to build.
constexpr int SERIAL = 0x51a4;
// Counted in frames, so a full stereo chunk carries 2048 floats.
constexpr int CHUNK = 1024;

// Header and body are separate buffers that libogg still owns and reuses, so both are copied
// before the next call on the stream.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::uint8_t> OggEncoder::encode(const std::vector<float>& interleaved, int channels,
                                             int rate, double quality,
                                             const std::vector<std::string>& comments) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, static_cast<float>(quality)) != 0) {
        // Only info exists at this point, so it is all there is to release.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& c : comments) {
        vorbis_comment_add(&comment, c.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, SERIAL);

    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // libogg puts the identification header alone on the first page, then the rest.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // The division drops an incomplete last frame: 7 floats in 2 channels give 3 frames.
    const long frames = static_cast<long>(interleaved.size()) / channels;
    long done = 0;
    bool finished = false;
    while (!finished) {
        const long count = std::min<long>(CHUNK, frames - done);
        if (count <= 0) {
            // Without this end mark the last blocks would stay inside the encoder. Empty input
            // comes here on the first pass.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // Vorbis wants one array per channel: in stereo, frame 5 of channel 1 comes
                    // from index 11.
                    buffer[c][i] = interleaved[static_cast<std::size_t>((done + i) * channels + c)];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        // A chunk may complete no block or several, so this drains whatever is ready.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page) != 0) {
                        finished = true;
                    }
                }
            }
        }
        if (count <= 0 && !finished) {
            // The last packets are out; flush whatever page is left.
            while (ogg_stream_flush(&stream, &page) != 0) {
                appendPage(out, page);
            }
            finished = true;
        }
    }

    // Released in reverse order of setup, since the block refers to dsp and dsp to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace quarn
