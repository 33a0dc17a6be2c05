/*
 * Checks the random generator against fixed values, its reseeding, a replaceable shared source and
 * the range of its doubles. The static calls work on one shared source, so the tests that use it
 * seed it first; separate Random objects with the same seed serve as the reference.
 */
#include "util/Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarn {
namespace {

TEST(RandomTest, ASeedGivesTheSameSequenceEverywhere) {
    // xoshiro256** started through SplitMix64 from seed 0.
    Random random(0);
    EXPECT_EQ(random.nextLong(), 0x99ec5f36cb75f2b4ULL);
    EXPECT_EQ(random.nextLong(), 0xbf6e1f784956452aULL);
    EXPECT_EQ(random.nextLong(), 0x1a5f849d4933e6e0ULL);
    EXPECT_DOUBLE_EQ(Random(0).nextDouble(), 0.6012629994179048);
}

TEST(RandomTest, SharedSourceRestartsFromAFixedSeed) {
    Random::setSeed(42);
    EXPECT_EQ(Random::getSeed(), 42U);
    const double first = Random::uniform();
    const double second = Random::uniform();
    Random::setSeed(42);
    EXPECT_EQ(Random::uniform(), first);
    EXPECT_EQ(Random::uniform(), second);
    Random own(42);
    EXPECT_EQ(own.nextDouble(), first);
}

TEST(RandomTest, AnInstalledSourceAnswersUntilNoneRestoresTheSeededOne) {
    class Fixed : public Random::Source {
    public:
        // Gives 0.25, then 0.75; a third call would give 1.25, outside the range of a real draw.
        double next() override { return 0.25 + 0.5 * calls++; }
        int calls = 0;
    };
    Random::setSeed(7);
    // Takes the first value, so the separate generator below has to skip one to catch up.
    Random::uniform();
    auto fixed = std::make_shared<Fixed>();
    Random::setSource(fixed);
    EXPECT_EQ(Random::uniform(), 0.25);
    EXPECT_EQ(Random::uniform(), 0.75);
    Random::setSource(nullptr);
    // The seeded source was not drawn from meanwhile: it goes on with its second value.
    Random own(7);
    own.nextDouble();
    EXPECT_EQ(Random::uniform(), own.nextDouble());
    EXPECT_EQ(fixed->calls, 2);
}

TEST(RandomTest, DoublesStayInTheHalfOpenUnitInterval) {
    Random random(123);
    double low = 1;
    double high = 0;
    for (int i = 0; i < 100000; ++i) {
        const double r = random.nextDouble();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    // With 100000 draws the extremes should come near both ends; the fixed seed makes the outcome
    // repeat from run to run.
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
}

} // namespace
} // namespace quarn
