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

    // The souls a black soul gem can hold, kept as its sub type.
    static constexpr int FIRST_SOUL_TYPE = 1;
    static constexpr int LAST_SOUL_TYPE = 10;
    static constexpr int SOUL_TYPES = 10;
    static constexpr int SOUL_OF_AGONY = 1;
    static constexpr int SOUL_OF_ENVY = 2;
    static constexpr int SOUL_OF_GLUTTONY = 3;
    static constexpr int SOUL_OF_GREED = 4;
    static constexpr int SOUL_OF_HUNGER = 5;
    static constexpr int SOUL_OF_LUST = 6;
    static constexpr int SOUL_OF_PRIDE = 7;
    static constexpr int SOUL_OF_SLOTH = 8;
    static constexpr int SOUL_OF_THIRST = 9;
    static constexpr int SOUL_OF_WRATH = 10;

    Tool();
    explicit Tool(const std::shared_ptr<XMLNode>& node);
    Tool(const Tool& other) = default;

    static std::shared_ptr<XMLTree> createToolList();

    Ptr duplicate() const override;

    // The four sub-type bits read as a number 0 to 15.
    int getSubType() const { return (getProperties() & SUB_TYPE_MASK) >> 25; }
    // Stores the number, held within 0 and 15, in the four sub-type bits.
    void setSubType(int subType);
    // A black soul gem takes one of the ten souls at random; any other tool stays as it is.
    void setRandomSoulType();

    // A black soul gem holding a soul is named after it ("Soul Gem of Greed").
    std::optional<std::string> getName() const override;
};

} // namespace quarn
