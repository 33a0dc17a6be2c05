#pragma once

#include "equipment/Item.h"

namespace quarn {

// A tool: soul gems, traps and the crown. Always identified.
class Tool : public Item {
public:
    static constexpr int SUB_TYPE_1 = 33554432;
    static constexpr int SUB_TYPE_2 = 67108864;
    static constexpr int SUB_TYPE_3 = 134217728;
    static constexpr int SUB_TYPE_4 = 268435456;
    static constexpr int SUB_TYPE_MASK = 503316480;

    Tool();
    explicit Tool(const std::shared_ptr<XMLNode>& node);
    Tool(const Tool& other) = default;

    static std::shared_ptr<XMLTree> createToolList();

    Ptr duplicate() const override;

    // The four sub-type bits read as a number 0 to 15.
    int getSubType() const { return (getProperties() & SUB_TYPE_MASK) >> 25; }
};

} // namespace quarn
