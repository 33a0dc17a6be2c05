#pragma once

#include <string>

namespace quarn {

// One resistance value of a creature against a kind of harm. It has no modifier of its own.
class Resistance {
public:
    static constexpr int RESISTANCES = 6;
    static constexpr int PHYSICAL = 0;
    static constexpr int DISEASE = 1;
    static constexpr int POISON = 2;
    static constexpr int FIRE = 3;
    static constexpr int FROST = 4;
    static constexpr int SHOCK = 5;
    static constexpr const char* NAMES[RESISTANCES] = {"Physical", "Disease", "Poison",
                                                       "Fire",     "Frost",   "Shock"};

    Resistance(int type, int value) : type_(type), value_(value) {}

    int getType() const { return type_; }
    void setType(int type) { type_ = type; }
    int getValue() const { return value_; }
    void setValue(int value) { value_ = value; }
    // The type's name; an unknown type has the name "null".
    std::string getName() const {
        return type_ >= 0 && type_ < RESISTANCES ? NAMES[type_] : "null";
    }
    // "Fire: 2".
    std::string toString() const { return getName() + ": " + std::to_string(value_); }

private:
    int type_;
    int value_;
};

} // namespace quarn
