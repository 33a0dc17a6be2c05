/*
 * Holds one note's values within their ranges and converts them to and from a "note" XML element.
 * The main constructor and the reading of attributes both go through the setters, so out-of-range
 * input is corrected there instead of being rejected.
 */
#include "sfx/MidiNote.h"

#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>

namespace quarn {

MidiNote::MidiNote(int value, int offset, int length, int volume, int balance) {
    setValue(value);
    setOffset(offset);
    setLength(length);
    setVolume(volume);
    setBalance(balance);
}

MidiNote::MidiNote(const std::shared_ptr<XMLNode>& node) {
    fromXMLNode(node);
}

std::string MidiNote::toString() const {
    return toXMLTree()->toString();
}

std::shared_ptr<XMLTree> MidiNote::toXMLTree() const {
    // Writes all five attributes, defaults included, so reading the element back does not depend
    // on what the target note held before.
    auto node = XMLNode::create("note");
    node->addAttribute("value", std::to_string(value_));
    node->addAttribute("offset", std::to_string(offset_));
    node->addAttribute("length", std::to_string(length_));
    node->addAttribute("volume", std::to_string(volume_));
    node->addAttribute("balance", std::to_string(balance_));
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(node);
    return tree;
}

void MidiNote::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    // No element means a full reset to the defaults, offset and value included.
    if (!node) {
        value_ = 0;
        offset_ = 0;
        length_ = LENGTH;
        volume_ = VOLUME;
        balance_ = BALANCE;
        return;
    }
    auto has = [&](const char* name) { return node->getAttribute(name).has_value(); };
    // An absent value or offset keeps what the note already holds, while an absent length, volume
    // or balance falls back to its default.
    if (has("value")) {
        setValue(node->getIntAttribute("value"));
    }
    if (has("offset")) {
        setOffset(node->getIntAttribute("offset"));
    }
    setLength(has("length") ? node->getIntAttribute("length") : LENGTH);
    setVolume(has("volume") ? node->getIntAttribute("volume") : VOLUME);
    setBalance(has("balance") ? node->getIntAttribute("balance") : BALANCE);
}

void MidiNote::setValue(int value) {
    // For example 80 becomes 71 and -5 becomes 0.
    value_ = std::clamp(value, MIN_VALUE, MAX_VALUE);
}

void MidiNote::setLength(int length) {
    length_ = length <= 0 ? LENGTH : length;
}

void MidiNote::setVolume(int volume) {
    volume_ = std::clamp(volume, MIN_VOLUME, MAX_VOLUME);
}

void MidiNote::setBalance(int balance) {
    balance_ = std::clamp(balance, MIN_BALANCE, MAX_BALANCE);
}

} // namespace quarn
