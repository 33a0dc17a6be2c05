/*
 * Renders MIDI into an output line on a thread of its own. The order of calls is
 * openSynthesizer(), openSequencer(), setSequence(), start(). setSequence() turns the sequence
 * into file bytes, and every new player is loaded from them. render() draws blocks from the
 * synthesizer, writes them to the line and watches for the end of the sequence. One mutex guards
 * the state that callers share with that thread, which releases it before it calls the listener or
 * writes to the line.
 */
#include "platform/MidiSynth.h"

#include "platform/AudioDevice.h"
#include "platform/AudioFormat.h"
#include "platform/MidiFileWriter.h"
#include "platform/PcmLine.h"

#include <fluidsynth.h>

#include <filesystem>
#include <stdexcept>

namespace quarn {

namespace {

constexpr int RENDER_FRAMES = 512;
constexpr int SAMPLE_RATE = 44100;

// Guards defaultBank, which all synthesizers share and which is read when one is opened.
std::mutex bankMutex;
std::string defaultBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The log functions belong to the whole process, so they are set once. Errors keep their handler;
// information, debug messages and warnings are dropped.
void quietFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    });
}

} // namespace

MidiSynth::MidiSynth() = default;

MidiSynth::~MidiSynth() {
    close();
}

void MidiSynth::setDefaultSoundbank(const std::string& path) {
    std::lock_guard lock(bankMutex);
    defaultBank = path;
}

std::string MidiSynth::getDefaultSoundbank() {
    std::lock_guard lock(bankMutex);
    return defaultBank;
}

// Opening twice is harmless: the second call returns true at once. A failure on the way undoes
// what was made, so a later call can try again.
bool MidiSynth::openSynthesizer() {
    std::lock_guard lock(mutex_);
    if (synth_ != nullptr) {
        return true;
    }
    auto device = AudioDevice::get();
    if (!device->hasOutput()) {
        return false;
    }
    quietFluidSynth();
    settings_ = new_fluid_settings();
    if (settings_ == nullptr) {
        return false;
    }
    fluid_settings_setnum(settings_, "synth.sample-rate", SAMPLE_RATE);
    // The sequencer advances with the rendered samples, so it keeps time with the output.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) {
        delete_fluid_settings(settings_);
        settings_ = nullptr;
        return false;
    }
    std::string bank = getDefaultSoundbank();
    std::error_code ignored;
    // With the error code a path that cannot be examined counts as no file instead of throwing.
    // Without a usable bank the synthesizer still opens, and defaultFont_ stays -1.
    if (!bank.empty() && std::filesystem::is_regular_file(bank, ignored) &&
        fluid_is_soundfont(bank.c_str()) != 0) {
        int id = fluid_synth_sfload(synth_, bank.c_str(), 1);
        defaultFont_ = id == FLUID_FAILED ? -1 : id;
    }
    try {
        AudioFormat format;
        format.sampleRate = SAMPLE_RATE;
        format.channels = 2;
        format.sampleBits = 16;
        line_ = device->getLine();
        // Room for four rendered blocks: 512 frames of 4 bytes (two 16-bit channels) times 4 is
        // 8192.
        line_->open(format, RENDER_FRAMES * 4 * 4);
        line_->start();
    } catch (const std::exception&) {
        line_.reset();
        // The synthesizer goes before the settings it was made from, which must outlive it.
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
        synth_ = nullptr;
        settings_ = nullptr;
        defaultFont_ = -1;
        return false;
    }
    // Set before the thread starts, since render() would otherwise find it false and end at once.
    rendering_ = true;
    renderThread_.start([this] { render(); }, "midi synthesizer");
    return true;
}

bool MidiSynth::isSynthesizerOpen() const {
    std::lock_guard lock(mutex_);
    return synth_ != nullptr;
}

bool MidiSynth::hasDefaultSoundbank() const {
    std::lock_guard lock(mutex_);
    return defaultFont_ >= 0;
}

void MidiSynth::unloadDefaultSoundbank() {
    std::lock_guard lock(mutex_);
    if (synth_ != nullptr && defaultFont_ >= 0) {
        fluid_synth_sfunload(synth_, defaultFont_, 1);
        defaultFont_ = -1;
    }
}

bool MidiSynth::loadSoundbank(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::error_code ignored;
    if (synth_ == nullptr || !std::filesystem::is_regular_file(path, ignored) ||
        fluid_is_soundfont(path.c_str()) == 0) {
        return false;
    }
    return fluid_synth_sfload(synth_, path.c_str(), 1) != FLUID_FAILED;
}

bool MidiSynth::openSequencer() {
    std::lock_guard lock(mutex_);
    if (synth_ == nullptr) {
        return false;
    }
    sequencerOpen_ = true;
    return true;
}

bool MidiSynth::isSequencerOpen() const {
    std::lock_guard lock(mutex_);
    return sequencerOpen_;
}

void MidiSynth::setMetaListener(MetaListener listener) {
    std::lock_guard lock(mutex_);
    metaListener_ = std::move(listener);
}

// Needs mutex_ held by the caller. Replaces any player with a new one at the start of smf_ but
// does not play it; with smf_ empty there is no player afterwards.
void MidiSynth::makePlayerLocked() {
    dropPlayerLocked();
    if (smf_.empty()) {
        return;
    }
    player_ = new_fluid_player(synth_);
    if (player_ == nullptr || fluid_player_add_mem(player_, smf_.data(), smf_.size()) != FLUID_OK) {
        dropPlayerLocked();
        throw std::runtime_error("MidiSynth: the sequencer refused the sequence");
    }
}

void MidiSynth::dropPlayerLocked() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
        // Notes still sounding would never get their note-off from the deleted player; -1 means
        // all channels.
        fluid_synth_all_notes_off(synth_, -1);
    }
}

void MidiSynth::setSequence(const MidiSequence& sequence) {
    auto types = MidiFileWriter::getMidiFileTypes(sequence);
    if (types.empty()) {
        throw std::runtime_error("MidiSynth: a sequence without tracks");
    }
    // The last entry is type 1 for any number of tracks. The bytes are made before the lock is
    // taken, so rendering is not held up meanwhile.
    auto bytes = MidiFileWriter::write(sequence, types.back());
    std::lock_guard lock(mutex_);
    if (!sequencerOpen_) {
        throw std::runtime_error("MidiSynth: the sequencer is closed");
    }
    smf_ = std::move(bytes);
    running_ = false;
    armed_ = false;
    makePlayerLocked();
}

void MidiSynth::start() {
    std::lock_guard lock(mutex_);
    if (!sequencerOpen_ || smf_.empty()) {
        return;
    }
    // A fresh player is made when there is none or the last one reports done, so a finished
    // sequence can be started again.
    if (player_ == nullptr || fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
        makePlayerLocked();
    }
    fluid_player_play(player_);
    running_ = true;
    armed_ = true;
}

void MidiSynth::stop() {
    std::lock_guard lock(mutex_);
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        fluid_synth_all_notes_off(synth_, -1);
    }
    running_ = false;
    // Disarmed so that render() does not take the stopped player for one that reached its end.
    armed_ = false;
}

// The position is not used: any call builds a new player at the start and plays it if the sequence
// was running. In the end-of-track listener running_ is already false, so there it only rewinds
// and start() must follow.
void MidiSynth::setMicrosecondPosition(long long /*microseconds*/) {
    std::lock_guard lock(mutex_);
    if (!sequencerOpen_ || smf_.empty()) {
        return;
    }
    bool wasRunning = running_;
    makePlayerLocked();
    if (wasRunning) {
        fluid_player_play(player_);
        armed_ = true;
    }
}

bool MidiSynth::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

// The meta listener is kept for a sequencer opened later.
void MidiSynth::closeSequencer() {
    std::lock_guard lock(mutex_);
    if (synth_ != nullptr) {
        dropPlayerLocked();
    }
    smf_.clear();
    running_ = false;
    armed_ = false;
    sequencerOpen_ = false;
}

void MidiSynth::close() {
    // The player must go before the synthesizer it plays on.
    closeSequencer();
    rendering_ = false;
    renderThread_.interrupt();
    if (renderThread_.joinable()) {
        renderThread_.join();
    }
    // Locked only after the join, because render() needs the mutex to finish its block and waiting
    // with it held could hang.
    std::lock_guard lock(mutex_);
    if (line_) {
        line_->close();
        line_.reset();
    }
    if (synth_ != nullptr) {
        delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    if (settings_ != nullptr) {
        delete_fluid_settings(settings_);
        settings_ = nullptr;
    }
    defaultFont_ = -1;
}

void MidiSynth::render() {
    std::vector<std::int16_t> block(static_cast<std::size_t>(RENDER_FRAMES) * 2);
    while (rendering_) {
        MetaListener listener;
        {
            std::lock_guard lock(mutex_);
            if (synth_ == nullptr) {
                break;
            }
            // Offsets 0 and 1 with step 2 interleave left and right in one buffer. Rendering also
            // moves the player on, as it is timed by samples.
            fluid_synth_write_s16(synth_, RENDER_FRAMES, block.data(), 0, 2, block.data(), 1, 2);
            // The end is the tick of the last event; FluidSynth itself reports done only once
            // the last notes have died away.
            if (player_ != nullptr && armed_ &&
                (fluid_player_get_status(player_) == FLUID_PLAYER_DONE ||
                 (fluid_player_get_total_ticks(player_) > 0 &&
                  fluid_player_get_current_tick(player_) >=
                      fluid_player_get_total_ticks(player_)))) {
                // Cleared so that each start reports its end once, and before the listener runs,
                // so it sees isRunning() as false and may call start() again.
                armed_ = false;
                running_ = false;
                listener = metaListener_;
            }
        }
        if (listener) {
            listener(END_OF_TRACK);
        }
        // line_ is used here without the lock; close() resets it only once this thread has ended.
        // A block is 1024 samples, or 2048 bytes.
        line_->write(reinterpret_cast<const std::uint8_t*>(block.data()),
                     static_cast<int>(block.size() * sizeof(std::int16_t)));
    }
}

} // namespace quarn
