#pragma once

namespace quarn {

class Animation;

// Sent by a text field to its text listener after every setting of its text.
class TextEvent {
public:
    static constexpr int TEXT_VALUE_CHANGED = 900;

    TextEvent(Animation* source, int id) : source_(source), id_(id) {}

    Animation* getSource() const { return source_; }
    int getID() const { return id_; }

private:
    Animation* source_;
    int id_;
};

} // namespace quarn
