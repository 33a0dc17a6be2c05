#include "animations/GameAnimation.h"

#include "creatures/Player.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class GameAnimationEffectsTest : public test::GameTest {};

TEST_F(GameAnimationEffectsTest, AMiscastSoundsOnlyWithinTheHerosHearing) {
    GameAnimation view;
    view.showMiscastEffect(3, 3);
    EXPECT_TRUE(output->take().empty());

    auto hero = Player::create();
    hero->setLocation(3, 3);
    view.showMiscastEffect(9, 9);
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/spells/spellMiscast.wav"});
    // Beyond six cells, on a level the hero does not see, nothing sounds.
    view.showMiscastEffect(10, 3);
    EXPECT_TRUE(output->take().empty());

    // The refill and spell effects are the view's drawing only.
    view.showRefillEffect(3, 3);
    view.showSpellEffect(4, 3, 3, true);
    EXPECT_TRUE(output->take().empty());
}

} // namespace
} // namespace quarn
