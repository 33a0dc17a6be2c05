#pragma once

#include "xml/Extensible.h"

#include <memory>
#include <string>

namespace quarn {

class XMLNode;
class XMLTree;

// One note on a grid of sixteenth-note ticks: a key of six octaves, its start and length in
// ticks, its velocity and its pan.
class MidiNote : public Extensible {
public:
    static constexpr int MIN_VALUE = 0;
    static constexpr int MAX_VALUE = 71;
    static constexpr int LENGTH = 4;
    static constexpr int MIN_VOLUME = 0;
    static constexpr int MAX_VOLUME = 127;
    static constexpr int VOLUME = 64;
    static constexpr int MIN_BALANCE = 0;
    static constexpr int MAX_BALANCE = 127;
    static constexpr int BALANCE = 64;

    explicit MidiNote(int value, int offset = 0, int length = LENGTH, int volume = VOLUME,
                      int balance = BALANCE);
    MidiNote(const MidiNote& other) = default;
    MidiNote& operator=(const MidiNote& other) = default;
    // Fields start at 0, then the element is read.
    explicit MidiNote(const std::shared_ptr<XMLNode>& node);

    std::string toString() const;
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    int getValue() const { return value_; }
    int getOffset() const { return offset_; }
    int getLength() const { return length_; }
    int getVolume() const { return volume_; }
    int getBalance() const { return balance_; }
    // Clamped to MIN_VALUE..MAX_VALUE.
    void setValue(int value);
    // Stored as given, negative included.
    void setOffset(int offset) { offset_ = offset; }
    // 0 or less stores LENGTH.
    void setLength(int length);
    void setVolume(int volume);
    void setBalance(int balance);

private:
    int value_ = 0;
    int offset_ = 0;
    int length_ = 0;
    int volume_ = 0;
    int balance_ = 0;
};

} // namespace quarn
