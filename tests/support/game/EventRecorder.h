#pragma once

#include "creatures/CreatureEvent.h"

#include <string>
#include <utility>
#include <vector>

namespace quarn::test {

// Keeps the kind and old value of every notice it hears, in order.
class EventRecorder : public CreatureListener {
public:
    struct Heard {
        int id;
        int oldValue;
        bool operator==(const Heard&) const = default;
    };

    void handleCreatureEvent(const CreatureEvent& event) override {
        heard.push_back({event.getID(), event.getOldValue()});
    }
    // The notices heard so far; the list starts again empty.
    std::vector<Heard> take() { return std::exchange(heard, {}); }

    std::vector<Heard> heard;
};

} // namespace quarn::test
