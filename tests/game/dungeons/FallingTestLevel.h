#pragma once

#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include <memory>
#include <string>

namespace quarn::test {

// A shown level of one room whose cells (1, 1) to (11, 11) are floor, with a living hero
// "Hero" on (2, 6) and the recording view: the ground on which gates and boulders come down.
class FallingTestLevel : public GameTest {
protected:
    static constexpr int HERO_X = 2;
    static constexpr int HERO_Y = 6;

    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        buildLevel();
    }

    // A fresh level with a fresh hero on it, shown; the recordings are kept.
    virtual void buildLevel() {
        level = std::make_shared<Area>(1, 1);
        for (int y = 1; y <= 11; ++y) {
            for (int x = 1; x <= 11; ++x) {
                level->setFloor(x, y, true);
            }
        }
        view->setArea(level);
        hero = Player::create();
        hero->setName("Hero");
        hero->setHumanoid(true);
        bringToLife(*hero);
        level->addCreature(hero, HERO_X, HERO_Y);
    }

    static void bringToLife(Creature& c) {
        c.setAbilities(7, 7, 7, 7);
        c.setHealth(c.getMaxHealth());
    }

    // A living creature of that name on the cell.
    std::shared_ptr<TestCreature> place(const std::string& name, int x, int y) {
        auto c = TestCreature::make(name);
        bringToLife(*c);
        level->addCreature(c, x, y);
        return c;
    }

    // Living creatures on every free cell around (x, y), so that nothing can step aside.
    void crowdAround(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx != 0 || dy != 0) && level->isPassable(x + dx, y + dy) &&
                    !level->getCreature(x + dx, y + dy)) {
                    place("Bystander", x + dx, y + dy);
                }
            }
        }
    }

    // Whether the creature is still listed on the level.
    bool listed(const std::shared_ptr<Creature>& c) const {
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            if (level->getCreature(i) == c) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

} // namespace quarn::test
