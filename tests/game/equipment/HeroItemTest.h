#pragma once

#include "creatures/Player.h"
#include "support/game/GameTest.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// A hero registered as the current one, with health to spare and a recording dungeon view:
// the ground on which the item kinds talk to the player.
class HeroItemTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        hero->setIdentifier("hero-1");
        hero->setStamina(60);
        hero->setHealth(20);
        view = installDungeonView();
    }

    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<Player> hero;
    std::shared_ptr<FakeGameAnimation> view;
};

} // namespace quarn::test
