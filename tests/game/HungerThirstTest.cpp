/*
 * Holds the hunger and thirst meters to the same shape: values 0 to 2519 split into seven bands of
 * 360, and values outside count as dying. Both lists of band tests are run against levelOf, which
 * works out the expected band on its own, and the level names are compared with full lists.
 */
#include "support/game/GameTest.h"

#include "logic/Hunger.h"
#include "logic/Thirst.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

class HungerThirstTest : public test::GameTest {};

using Band = std::function<bool(int)>;

// The band tests of each level, 0 to 6, then the dying test.
const std::vector<Band> hungerBands = {
    &Hunger::isFamished, &Hunger::isStarving, &Hunger::isHungry,  &Hunger::isNotHungry,
    &Hunger::isSatiated, &Hunger::isBloated,  &Hunger::isChoking, &Hunger::isDying};
const std::vector<Band> thirstBands = {
    &Thirst::isParched,  &Thirst::isDehydrated, &Thirst::isThirsty,  &Thirst::isNotThirsty,
    &Thirst::isSatiated, &Thirst::isHydrated,   &Thirst::isDrenched, &Thirst::isDying};

// The level a value lies in, as the bands are drawn: 7 outside the meter.
int levelOf(int v) {
    // The check for negative values is needed because integer division rounds towards zero: -1 /
    // 360 would be 0, the lowest band. At the top, 2519 / 360 is 6 and 2520 lies outside.
    return v < 0 || v > 2519 ? 7 : v / 360;
}

TEST_F(HungerThirstTest, EveryValueLiesInExactlyOneBand) {
    // Both sides of every border are here, such as 359 and 360, along with the ends of int.
    const int values[] = {INT_MIN, -360, -1,   0,    1,    359,  360,  719,  720,  1079, 1080,
                          1439,    1440, 1799, 1800, 2159, 2160, 2518, 2519, 2520, 2880, INT_MAX};
    for (const auto* bands : {&hungerBands, &thirstBands}) {
        for (int v : values) {
            for (int level = 0; level < 8; ++level) {
                // Comparing for equality also demands that the other seven tests answer false, so
                // overlapping bands fail too.
                EXPECT_EQ((*bands)[static_cast<std::size_t>(level)](v), level == levelOf(v))
                    << "value " << v << ", level " << level;
            }
        }
    }
    EXPECT_TRUE(Hunger::isSatiated(1440));
    EXPECT_FALSE(Hunger::isSatiated(1800));
    EXPECT_FALSE(Thirst::isDying(2519));
    EXPECT_TRUE(Thirst::isDying(2520));
}

TEST_F(HungerThirstTest, LevelsHaveTheirNamesAndTheComfortableOneNone) {
    EXPECT_EQ(std::vector<std::string>(Hunger::HUNGER_LEVELS.begin(), Hunger::HUNGER_LEVELS.end()),
              (std::vector<std::string>{"Famished", "Starving", "Hungry", "", "Satiated", "Bloated",
                                        "Choking", "Dying"}));
    EXPECT_EQ(std::vector<std::string>(Thirst::THIRST_LEVELS.begin(), Thirst::THIRST_LEVELS.end()),
              (std::vector<std::string>{"Parched", "Dehydrated", "Thirsty", "", "Satiated",
                                        "Hydrated", "Drenched", "Dying"}));
    EXPECT_EQ(Hunger::HUNGER_LEVELS[Hunger::NOT_HUNGRY], std::string());
    EXPECT_EQ(Thirst::THIRST_LEVELS[Thirst::DYING], std::string("Dying"));
    // The last level on the meter; the dying entry follows it at index 7.
    EXPECT_EQ(Hunger::MAX_LEVEL, 6);
}

} // namespace
} // namespace quarn
