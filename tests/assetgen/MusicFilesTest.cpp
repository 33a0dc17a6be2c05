#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "platform/AudioDevice.h"
#include "sfx/OggVorbisSound.h"
#include "sfx/SoundEvent.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"

#include "support/SoundEventRecorder.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace quarn {
namespace {

const char* const MUSIC[] = {
    "sounds/loginScreen.ogg", "sounds/creditsScreen.ogg", "sounds/heroScreen.ogg",
    "sounds/gameScreen.ogg",  "sounds/menuScreen.ogg",    "sounds/deathScreen.ogg",
    "sounds/actionSound.ogg",
};

struct Page {
    long end = 0; // byte offset just past the page
    bool bos = false;
    bool eos = false;
    ogg_int64_t granule = 0;
    int serial = 0;
    int packetsEnded = 0;
    bool continued = false; // the page's first packet began on an earlier page
    std::vector<std::vector<unsigned char>> packets;
};

// Splits a file into its Ogg pages and the packets completed on each.
std::vector<Page> pagesOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<Page> pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    bool started = false;
    long offset = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        Page p;
        offset += page.header_len + page.body_len;
        p.end = offset;
        p.bos = ogg_page_bos(&page) != 0;
        p.eos = ogg_page_eos(&page) != 0;
        p.granule = ogg_page_granulepos(&page);
        p.serial = ogg_page_serialno(&page);
        p.packetsEnded = ogg_page_packets(&page);
        p.continued = ogg_page_continued(&page) != 0;
        if (!started) {
            ogg_stream_init(&stream, p.serial);
            started = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            p.packets.emplace_back(packet.packet, packet.packet + packet.bytes);
        }
        pages.push_back(std::move(p));
    }
    if (started) {
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
    return pages;
}

bool isHeader(const std::vector<unsigned char>& packet, int type) {
    return packet.size() > 7 && packet[0] == type && std::memcmp(&packet[1], "vorbis", 6) == 0;
}

// The music reader opens a file only when its first page holds the identification header
// alone and its second page completes the comment and setup headers, both inside the first
// 8192 bytes; it stops at any later page whose granule position is 0, and loops at the page
// that ends the stream.
TEST(MusicFiles, HeaderPagesMeetTheReadersRules) {
    for (const char* path : MUSIC) {
        SCOPED_TRACE(path);
        const std::vector<Page> pages = pagesOf(test::readBytes(test::clientDir() / path));
        ASSERT_GE(pages.size(), 3u);
        EXPECT_TRUE(pages[0].bos);
        ASSERT_EQ(pages[0].packets.size(), 1u);
        EXPECT_TRUE(isHeader(pages[0].packets[0], 1));
        EXPECT_LE(pages[0].end, 8192);
        ASSERT_EQ(pages[1].packets.size(), 2u);
        EXPECT_FALSE(pages[1].continued);
        EXPECT_TRUE(isHeader(pages[1].packets[0], 3));
        EXPECT_TRUE(isHeader(pages[1].packets[1], 5));
        EXPECT_LE(pages[1].end, 8192);
        for (std::size_t i = 2; i < pages.size(); ++i) {
            EXPECT_GT(pages[i].granule, 0) << "page " << i;
            EXPECT_FALSE(pages[i].bos) << "page " << i << " starts a chained stream";
            EXPECT_EQ(pages[i].serial, pages[0].serial);
            EXPECT_EQ(pages[i].eos, i + 1 == pages.size()) << "page " << i;
        }
    }
}

// The game's own music stream plays every file through, twice, reopening it for the second
// pass exactly as it does when a screen's music loops.
TEST(MusicFiles, EveryTunePlaysAndLoopsThroughTheGamesMusicStream) {
    Debugger::setBasePath(test::clientDir().string());
    SoundManager::setMusicVolume(1.0);
    // Pulled a hundred times faster than real time, so the whole set plays in moments.
    const std::shared_ptr<AudioDevice> device =
        AudioDevice::install(AudioDevice::Backend::Null, 100.0);
    for (const char* path : MUSIC) {
        SCOPED_TRACE(path);
        const AssetEntry* entry = AssetManifest::find(path);
        ASSERT_NE(entry, nullptr);
        auto recorder = std::make_shared<test::SoundEventRecorder>();
        auto stream = std::make_shared<OggVorbisSound>(path);
        stream->addSoundListener(recorder);
        const long long before = device->lineFramesWritten();
        stream->loop(2);
        const std::vector<int> events =
            recorder->waitForLast(SoundEvent::SOUND_ENDED, std::chrono::seconds(30));
        EXPECT_EQ(events, (std::vector<int>{SoundEvent::SOUND_STARTED, SoundEvent::SOUND_LOOPED,
                                            SoundEvent::SOUND_ENDED}));
        const double frames = static_cast<double>(device->lineFramesWritten() - before);
        EXPECT_NEAR(frames / 2.0, entry->lengthMs * 44.1, 2048.0);
        stream->close();
    }
    SoundManager::setMusicVolume(0.5);
    Debugger::setBasePath("");
    AudioDevice::shutdown();
}

struct Pcm {
    int channels = 0;
    long rate = 0;
    std::vector<float> left;
};

Pcm decode(const std::filesystem::path& file) {
    Pcm out;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        return out;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) {
            break;
        }
        out.left.insert(out.left.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return out;
}

TEST(MusicFiles, EveryTuneDecodesToAFewSecondsOfStereoMusic) {
    for (const char* path : MUSIC) {
        SCOPED_TRACE(path);
        const AssetEntry* entry = AssetManifest::find(path);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, AssetKind::Music);
        const Pcm pcm = decode(test::clientDir() / path);
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_EQ(pcm.rate, 44100);
        const double seconds = static_cast<double>(pcm.left.size()) / 44100.0;
        EXPECT_NEAR(seconds * 1000.0, entry->lengthMs, 30.0);
        EXPECT_GE(seconds, 4.0);
        EXPECT_LE(seconds, 20.0);
        double energy = 0;
        double step = 0;
        for (std::size_t i = 0; i < pcm.left.size(); ++i) {
            energy += pcm.left[i] * pcm.left[i];
            if (i > 0) {
                step += std::abs(pcm.left[i] - pcm.left[i - 1]);
            }
        }
        ASSERT_FALSE(pcm.left.empty());
        const double rms = std::sqrt(energy / pcm.left.size());
        EXPECT_GT(rms, 0.03) << "too quiet to hear";
        // The tune loops: the jump from its last sample back to its first is no larger than
        // an ordinary step between neighbouring samples, so no click marks the seam.
        const double meanStep = step / (pcm.left.size() - 1);
        EXPECT_LT(std::abs(pcm.left.back() - pcm.left.front()), 8 * meanStep + 0.01);
    }
}

// Each screen has its own piece, so no two files may hold the same music.
TEST(MusicFiles, PiecesAreDifferentTunes) {
    std::vector<std::vector<float>> starts;
    for (const char* path : MUSIC) {
        std::vector<float> left = decode(test::clientDir() / path).left;
        ASSERT_GE(left.size(), 44100u) << path;
        left.resize(44100);
        for (const std::vector<float>& other : starts) {
            double diff = 0;
            for (std::size_t i = 0; i < left.size(); ++i) {
                diff += std::abs(left[i] - other[i]);
            }
            EXPECT_GT(diff / left.size(), 0.01) << path;
        }
        starts.push_back(left);
    }
}

} // namespace
} // namespace quarn
