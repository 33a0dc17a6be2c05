#pragma once

#include <string>

namespace quarn {

// A creature's experience points and the level they give: level L begins at 5 x L x (L - 1)
// points, up to level 20 at 1900. The level follows the points up, never down.
class Experience {
public:
    static constexpr int LEVEL_STEP = 10;
    static constexpr int MAX_LEVEL = 20;

    // Level 1, no points.
    Experience() { setLevel(1); }
    explicit Experience(int points) { setValue(points); }
    Experience(const Experience& other) = default;
    Experience& operator=(const Experience& other) = default;

    // The points at which the level begins (1..20); 0 below and 1900 above that range.
    static int pointsFor(int level);

    // 0 or less gives level 1 and no points; 1900 or more level 20 and 1900 points; anything
    // between raises the level as far as the points reach.
    void setValue(int points);
    // The start of the level; 0 or less gives level 1, 20 or more level 20.
    void setLevel(int level);
    int getValue() const { return value; }
    int getLevel() const { return level; }
    // The start of the next level; -1 at level 20.
    int getNextLevel() const { return level < MAX_LEVEL ? pointsFor(level + 1) : -1; }
    // The weight of stamina in the maximum health: 1 at levels 1..3 up to 7 at 19 and 20.
    int getHealthMultiplier() const { return (level + 2) / 3; }
    int getAbilityChoices() const { return (level + 1) / 3; }
    int getTalentChoices() const { return level / 3; }
    // "level: 3, experience: 55 / 60".
    std::string toString() const;

private:
    int value = 0;
    int level = 1;
};

} // namespace quarn
