#pragma once

#include <string>

namespace quarn {

class SoundSource;

// A play notification of an effect or a music stream.
class SoundEvent {
public:
    static constexpr int UNKNOWN_EVENT = 0;
    static constexpr int SOUND_STARTED = 1;
    static constexpr int SOUND_STOPPED = 2;
    static constexpr int SOUND_LOOPED = 3;
    static constexpr int SOUND_ENDED = 4;

    SoundEvent(int id, const SoundSource* source) : id_(id), source_(source) {}

    int getID() const { return id_; }
    const SoundSource* getSource() const { return source_; }
    // "SoundEvent (id=SOUND_STARTED, src=sounds/x.wav)"
    std::string toString() const;
    static std::string idName(int id);

private:
    int id_;
    const SoundSource* source_;
};

} // namespace quarn
