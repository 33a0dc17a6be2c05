#include "sfx/MidiPlayer.h"

#include "platform/MidiSynth.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include "SoundTestFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quarn {
namespace {

using Bytes = std::vector<std::uint8_t>;

class MidiPlayerTest : public test::SoundTestFixture {
protected:
    void SetUp() override {
        SoundTestFixture::SetUp();
        device_ = AudioDevice::install(AudioDevice::Backend::Null, 20.0);
    }

    std::shared_ptr<MidiPlayer> makePlayer(int channels = 16) {
        std::string failure;
        auto player = MidiPlayer::create(channels, &failure);
        EXPECT_NE(player, nullptr) << failure;
        return player;
    }

    Bytes readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // The messages of one sequence track at one tick, in order.
    static std::vector<Bytes> at(const MidiSequence::Track& track, long long tick) {
        std::vector<Bytes> out;
        for (const auto& event : track.events()) {
            if (event.tick == tick) {
                out.push_back(event.message);
            }
        }
        return out;
    }
};

// The fixed part of every track chunk: tempo 120, program, six controllers, pitch bend centre.
Bytes head(std::uint8_t channel, std::uint8_t program, std::uint8_t tempo0 = 0x07,
           std::uint8_t tempo1 = 0xA1, std::uint8_t tempo2 = 0x20) {
    std::uint8_t control = static_cast<std::uint8_t>(0xB0 + channel);
    return {0x00,    0xFF,    0x51,
            0x03,    tempo0,  tempo1,
            tempo2,  0x00,    static_cast<std::uint8_t>(0xC0 + channel),
            program, 0x00,    control,
            64,      0x00,    0x00,
            control, 91,      64,
            0x00,    control, 92,
            64,      0x00,    control,
            93,      64,      0x00,
            control, 94,      64,
            0x00,    control, 95,
            64,      0x00,    static_cast<std::uint8_t>(0xE0 + channel),
            0x00,    0x40};
}

Bytes chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    auto size = static_cast<std::uint32_t>(body.size());
    out.insert(out.end(),
               {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(MidiPlayerTest, ExportsOneTrackAsAType0StandardMidiFile) {
    auto player = makePlayer();
    ASSERT_TRUE(player);
    player->setInstrument(0, 5);
    auto track = player->getMidiTrack(0);
    track->setLength(8);
    track->addNote(std::make_shared<MidiNote>(0, 0, 4));
    track->addNote(std::make_shared<MidiNote>(2, 6, 4)); // runs past the end: cut at tick 8

    std::string path = (folder_.path() / "song.mid").string();
    ASSERT_TRUE(player->exportAsMid(path));
    Bytes body = head(0, 5) + Bytes{0x00, 0xB0, 0x0A, 64,   // pan of the first note
                                    0x00, 0x90, 24,   64,   // key 0 + 24 at velocity 64
                                    0x04, 0x80, 24,   0x00, // its end at tick 4
                                    0x02, 0xB0, 0x0A, 64,   // tick 6
                                    0x00, 0x90, 26,   64,
                                    0x02, 0x80, 26,   0x00, // cut at the length, tick 8
                                    0x00, 0xC0, 5,          // closing program change at 8
                                    0x00, 0xFF, 0x2F, 0x00};
    Bytes expected = chunk("MThd", {0, 0, 0, 1, 0, 4}) + chunk("MTrk", body);
    EXPECT_EQ(readFile(path), expected);
}

TEST_F(MidiPlayerTest, ExportsSeveralTracksAsType1WithPercussionOnChannel9) {
    auto player = makePlayer();
    ASSERT_TRUE(player);
    player->setTempo(300); // stored as 240: 250000 microseconds per quarter
    player->setInstrument(0, 0);
    player->setInstrument(9, 0);
    player->getMidiTrack(0)->setLength(4);
    player->getMidiTrack(9)->setLength(4);
    player->getMidiTrack(9)->addNote(std::make_shared<MidiNote>(0, 0, 4));
    std::string path = (folder_.path() / "drums.mid").string();
    ASSERT_TRUE(player->exportAsMid(path));

    Bytes melody = head(0, 0, 0x03, 0xD0, 0x90) + Bytes{0x04, 0xC0, 0, 0x00, 0xFF, 0x2F, 0x00};
    Bytes drums = head(9, 0, 0x03, 0xD0, 0x90) + Bytes{0x00, 0xB9, 0x0A, 64,   0x00, 0x99, 35,
                                                       64,   0x04, 0x89, 35,   0x00, 0x00, 0xC9,
                                                       0,    0x00, 0xFF, 0x2F, 0x00};
    Bytes expected =
        chunk("MThd", {0, 1, 0, 2, 0, 4}) + chunk("MTrk", melody) + chunk("MTrk", drums);
    EXPECT_EQ(readFile(path), expected);
    EXPECT_FALSE(player->exportAsMid((folder_.path() / "no/such/folder/x.mid").string()));
}

TEST_F(MidiPlayerTest, VelocityAndPanCombineNoteTrackAndPlayer) {
    auto player = makePlayer();
    ASSERT_TRUE(player);
    player->setInstrument(1, 0);
    auto track = player->getMidiTrack(1);
    track->setLength(16);
    struct Case {
        int playerVolume;
        int trackVolume;
        int noteVolume;
        int trackBalance;
        int noteBalance;
        std::uint8_t velocity;
        std::uint8_t pan;
    };
    for (const Case& c : {Case{100, 100, 64, 64, 64, 64, 64}, Case{200, 100, 100, 64, 64, 127, 64},
                          Case{100, 50, 100, 20, 64, 50, 20}, Case{50, 100, 127, 0, 100, 63, 75}}) {
        player->setVolume(c.playerVolume);
        track->setVolume(c.trackVolume);
        track->setBalance(c.trackBalance);
        track->removeAll(0, 16);
        track->addNote(std::make_shared<MidiNote>(3, 2, 4, c.noteVolume, c.noteBalance));
        auto sequence = player->buildSequence(0, 0);
        ASSERT_TRUE(sequence.has_value());
        auto events = at(sequence->getTracks()[0], 2);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0], (Bytes{0xB1, 10, c.pan})) << c.playerVolume << "/" << c.trackVolume;
        EXPECT_EQ(events[1], (Bytes{0x91, 27, c.velocity}))
            << c.playerVolume << "/" << c.trackVolume;
    }
}

TEST_F(MidiPlayerTest, RangesLeaveOutEarlierNotesAndMutedOrEmptyTracksPlayNothing) {
    auto player = makePlayer();
    ASSERT_TRUE(player);
    player->setInstrument(0, 0);
    auto track = player->getMidiTrack(0);
    track->addNote(std::make_shared<MidiNote>(1, 0, 8));
    track->addNote(std::make_shared<MidiNote>(2, 4, 2));
    auto sequence = player->buildSequence(2, 8);
    ASSERT_TRUE(sequence.has_value());
    const auto& events = sequence->getTracks()[0].events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& e) { return (e.message[0] & 0xF0) == 0x90; }),
              1)
        << "the note that began before the range is left out";
    EXPECT_EQ(sequence->getTickLength(), 8);

    track->removeAll();
    EXPECT_EQ(player->getLength(), 0);
    EXPECT_FALSE(player->buildSequence(0, 0).has_value());
    EXPECT_TRUE(player->play());
    EXPECT_FALSE(player->isPlaying()) << "nothing to play";
    track->setLength(16);
    track->setMuted(true);
    EXPECT_FALSE(player->buildSequence(0, 0).has_value());
}

TEST_F(MidiPlayerTest, PlayingFailsForKeysAndSlotsBeyondMidi) {
    auto player = makePlayer(17);
    ASSERT_TRUE(player);
    player->setInstrument(0, 0);
    player->getMidiTrack(0)->addNote(std::make_shared<MidiNote>(71, 0));
    player->setTranspose(100);
    EXPECT_FALSE(player->play()) << "key 71 + 100 is beyond 127";
    EXPECT_FALSE(player->isPlaying());
    player->setTranspose(24);
    player->setInstrument(16, 0);
    EXPECT_FALSE(player->play()) << "MIDI has channels 0 to 15";
    EXPECT_FALSE(player->playChannel(17));
    EXPECT_FALSE(player->playNote(-1, 0));
    EXPECT_FALSE(player->playNote(16, 0));
}

TEST_F(MidiPlayerTest, PlaysTheSongTheAskedNumberOfTimes) {
    auto player = makePlayer();
    ASSERT_TRUE(player);
    player->setTempo(240);
    player->setInstrument(0, 0);
    player->getMidiTrack(0)->setLength(4);
    player->getMidiTrack(0)->addNote(std::make_shared<MidiNote>(12, 0, 2));
    ASSERT_TRUE(player->play(0, 0, 3));
    EXPECT_TRUE(player->isPlaying());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (player->isPlaying() && std::chrono::steady_clock::now() < deadline) {
        Thread::sleep(5);
    }
    EXPECT_FALSE(player->isPlaying()) << "three passes end";
    player->pause();
    EXPECT_TRUE(player->isPaused());
    player->resume();
    EXPECT_FALSE(player->isPaused());
    ASSERT_TRUE(player->playNote(0, 0));
    player->close();
    EXPECT_EQ(player->getSequencer(), nullptr);
    EXPECT_TRUE(player->play()) << "a closed player plays nothing, quietly";
}

TEST_F(MidiPlayerTest, ElementRoundTripAndDefaults) {
    auto player = makePlayer(3);
    ASSERT_TRUE(player);
    player->setTempo(90);
    player->setVolume(-4);
    player->setTranspose(-2);
    player->setInstrument(1, 40);
    player->getMidiTrack(1)->addNote(std::make_shared<MidiNote>(5, 3));
    std::string text = player->toString();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "<player tempo=\"90\" volume=\"0\" transpose=\"0\">");

    auto other = makePlayer(3);
    ASSERT_TRUE(other);
    other->setInstrument(2, 7);
    XMLTree parsed(text);
    other->fromXMLNode(parsed.getRoot());
    EXPECT_EQ(other->toString(), text);
    EXPECT_EQ(other->getMidiTrack(0), nullptr) << "a null element empties its slot";

    XMLTree oneChild("<player><track instrument=\"3\"/></player>");
    other->setInstrument(2, 9);
    other->fromXMLNode(oneChild.getRoot());
    EXPECT_EQ(other->getTempo(), 120);
    EXPECT_EQ(other->getVolume(), 100);
    EXPECT_EQ(other->getTranspose(), 24);
    EXPECT_EQ(other->getMidiTrack(0)->getInstrument(), 3);
    EXPECT_EQ(other->getMidiTrack(2)->getInstrument(), 9) << "slots past the children stay";
    other->fromXMLNode(nullptr);
    EXPECT_EQ(other->getMidiTrack(2), nullptr);
}

TEST_F(MidiPlayerTest, ConstructionFailsWithTheTextOfWhatIsMissing) {
    std::string failure;
    MidiSynth::setDefaultSoundbank((folder_.path() / "none.sf2").string());
    EXPECT_EQ(MidiPlayer::create(4, &failure), nullptr);
    EXPECT_EQ(failure, "Unable to initialize soundbank.");
    MidiSynth::setDefaultSoundbank("/usr/share/sounds/sf2/TimGM6mb.sf2");

    writeFile("soundbank.gm", Bytes(100, 'x'));
    EXPECT_EQ(MidiPlayer::create(4, &failure), nullptr);
    EXPECT_EQ(failure, "Unable to initialize soundbank.");
    std::filesystem::remove(folder_.path() / "soundbank.gm");

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioDevice::shutdown();
    AudioDevice::get();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::LogCapture log(folder_ / "log.txt", Debugger::DEBUG);
    EXPECT_EQ(MidiPlayer::create(4, &failure), nullptr);
    EXPECT_EQ(failure, "Unable to initialize synthesizer.");
    EXPECT_TRUE(log.contains("Unable to initialize synthesizer.")) << log.text();
}

} // namespace
} // namespace quarn
