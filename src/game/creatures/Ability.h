#pragma once

#include <string>

namespace quarn {

// One ability score of a creature: strength, agility, stamina or charisma.
class Ability {
public:
    static constexpr int ABILITIES = 4;
    static constexpr int STRENGTH = 0;
    static constexpr int AGILITY = 1;
    static constexpr int STAMINA = 2;
    static constexpr int CHARISMA = 3;
    static constexpr const char* NAMES[ABILITIES] = {"Strength", "Agility", "Stamina", "Charisma"};

    Ability(int type, int value) : type_(type), value_(value) {}

    int getType() const { return type_; }
    void setType(int type) { type_ = type; }
    int getValue() const { return value_; }
    void setValue(int value) { value_ = value; }
    // The type's name; an unknown type has the name "null".
    std::string getName() const;
    // The score's distance from the average 7, kept within -5 and +5.
    int getModifier() const { return modifierOf(value_); }
    static int modifierOf(int value);
    // "Strength: 7".
    std::string toString() const { return getName() + ": " + std::to_string(value_); }

private:
    int type_;
    int value_;
};

} // namespace quarn
