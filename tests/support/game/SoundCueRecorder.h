#pragma once

#include "defines/SoundDefines.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quarn::test {

// Takes the place of the sound manager behind the sound cues and keeps the path of every cue
// played, in order. A path counts as still playing while it is listed in `stillPlaying`.
class SoundCueRecorder : public SoundDefines::Output {
public:
    bool isPlaying(const std::string& path) override {
        std::lock_guard lock(mutex_);
        return std::find(stillPlaying.begin(), stillPlaying.end(), path) != stillPlaying.end();
    }
    void play(const std::string& path) override {
        std::lock_guard lock(mutex_);
        played.push_back(path);
    }
    // The paths played so far; the list starts again empty.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(played, {});
    }

    std::vector<std::string> played;
    std::vector<std::string> stillPlaying;

private:
    std::mutex mutex_;
};

} // namespace quarn::test
