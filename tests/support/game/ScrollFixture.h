#pragma once

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "equipment/Scroll.h"
#include "knowledge/Scrolls.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// The hero in a lit room of its own, registered as the current hero, with the recording view;
// scrolls are made to order and read straight through the rules' landing.
class ScrollTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = levelOf({"#########", //
                         "#.......#", //
                         "#.......#", //
                         "#.......#", //
                         "#.......#", //
                         "#########"});
        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(10, 10, 10, 10);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 1, 1);
        hero->setArea(level);
        Singletons::player = hero;
        combatLog->takePlainLines();
    }

    // A scroll of that effect; blessed or cursed as asked (where the kind allows it).
    static std::shared_ptr<Scroll> scroll(int effect, int mastery = 0, bool blessed = false,
                                          bool cursed = false) {
        // From the item lists where the effect names a kind, so it carries its listed name.
        std::shared_ptr<Scroll> made;
        if (const auto name = Scrolls::getName(effect)) {
            made = std::dynamic_pointer_cast<Scroll>(Item::createItem(*name, true));
        }
        if (!made) {
            made = std::make_shared<Scroll>();
        }
        made->setEffect(effect);
        made->setMastery(mastery);
        made->setBlessed(blessed);
        made->setCursed(cursed);
        return made;
    }

    std::shared_ptr<TestCreature> creature(const std::string& name, int x, int y) {
        auto made = TestCreature::make(name);
        made->setStamina(14);
        made->setHealth(made->getMaxHealth());
        level->addCreature(made, x, y);
        return made;
    }

    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

} // namespace quarn::test
