#pragma once

#include <memory>

namespace quarn {

class Creature;

// A window that shows a creature's dialogue. When the player leaves the dialogue, the dungeon
// view asks it who was speaking: that creature is the one a following trade or paid
// identification deals with.
class SpeakerWindow {
public:
    virtual ~SpeakerWindow() = default;
    // The creature whose dialogue is shown, or none.
    virtual std::shared_ptr<Creature> getSpeaker() const = 0;
};

} // namespace quarn
