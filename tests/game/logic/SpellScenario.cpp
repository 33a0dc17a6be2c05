#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/SoundVariants.h"
#include "dungeons/Area.h"
#include "dungeons/Door.h"
#include "dungeons/Trap.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "gfx/AnimationEvent.h"
#include "gfx/Mutator.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "platform/Clock.h"
#include "support/game/CastScenario.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"
#include "support/game/TestCreature.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

// The hero's room: a web in the west, a locked door in the south wall and the corridor beyond.
const std::vector<std::string> kPicture = {
    "###########", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#####.#####", //
    "#.........#", //
    "###########", //
};

class SpellScenario : public test::CastScenario {
protected:
    void SetUp() override {
        CastScenario::SetUp();
        Random::setSeed(20271);

        level = test::levelOf(kPicture);
        door = std::make_shared<Door>(0);
        door->setLocked(true);
        level->addTile(door, 5, 5);
        web = std::make_shared<Trap>(Trap::SPIDER_WEB);
        // Found already: the hero aims at it.
        web->setHidden(false);
        level->addTile(web, 2, 4);

        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(10, 10, 14, 14);
        hero->setLevel(8);
        hero->setLightRadius(6);
        level->addCreature(hero, 3, 2);
        hero->setArea(level);
        Singletons::player = hero;
        hero->setHealth(hero->getMaxHealth() - 8);
        hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
        hero->getEffects()->addDiseaseEffect(Effects::DUNGEON_FEVER, 200, 1, std::string("rat"));
        hero->getEffects()->addPoisonEffect(Effects::DEADLY_POISON, 20, 1, std::string("snake"));
        hero->getItemArray()->addItem(Item::createItem("Soul Gem", true));

        goblin = living("Goblin", 6, 2);
        // Tough enough to take two orbs and still be there for the cures.
        goblin->setStamina(40);
        goblin->setHealth(goblin->getMaxHealth());
        skeleton = living("Skeleton", 8, 3);
        skeleton->setUndead(true);
        skeleton->setStamina(40);
        skeleton->setHealth(skeleton->getMaxHealth());
        daemon = living("Imp", 7, 4);
        daemon->setDaemon(true);
        daemon->setLevel(8);
        daemon->setHealth(daemon->getMaxHealth());

        startWatching();
    }

    std::shared_ptr<test::TestCreature> living(const std::string& name, int x, int y) {
        auto creature = test::TestCreature::make(name);
        creature->setStamina(14);
        creature->setHealth(creature->getMaxHealth());
        level->addCreature(creature, x, y);
        return creature;
    }

    void features(Looks& now) override {
        std::string doorLine = "door " + std::string(door->isClosed() ? "closed" : "open") +
                               (door->isLocked() ? ", locked" : "") +
                               (door->isTriggerable() ? ", lock found" : "") +
                               (level->getTile(5, 5) == door ? "" : ", gone");
        now.emplace_back(door.get(), doorLine);
        now.emplace_back(web.get(),
                         std::string("web ") + (level->getTile(2, 4) == web ? "there" : "gone"));
    }

    void castOnSelf(int spell) {
        rest();
        const bool used = Actions::selfCast(level, hero, spell);
        write(Spells::getName(spell).value_or("?") + " on the hero", used);
    }

    void castAt(int spell, int x, int y) {
        rest();
        const bool used = Actions::castSpellAt(level, hero, x, y, spell);
        playLoadedFlight(used);
        write(Spells::getName(spell).value_or("?") + " at " + test::cellText(x, y), used);
    }
    void castAt(int spell, const std::shared_ptr<Creature>& target) {
        castAt(spell, target->getX(), target->getY());
    }

    std::shared_ptr<Door> door;
    std::shared_ptr<Trap> web;
    std::shared_ptr<test::TestCreature> goblin;
    std::shared_ptr<test::TestCreature> skeleton;
    std::shared_ptr<test::TestCreature> daemon;
};

TEST_F(SpellScenario, TheHeroCastsEverySpellInTurn) {
    std::vector<int> cast;
    const auto onSelf = [&](int spell) {
        cast.push_back(spell);
        castOnSelf(spell);
    };
    const auto at = [&](int spell, int x, int y) {
        cast.push_back(spell);
        castAt(spell, x, y);
    };
    const auto atCreature = [&](int spell, const std::shared_ptr<Creature>& target) {
        ASSERT_TRUE(target) << Spells::getName(spell).value_or("?");
        cast.push_back(spell);
        castAt(spell, target);
    };

    // The dragon's school: the orbs grown, then burning and shocking; the image and the locked
    // door.
    onSelf(Spells::AMPLIFY_MAGIC);
    onSelf(Spells::ENLARGE_ORB);
    at(Spells::FLAMING_ORB, 2, 4);
    atCreature(Spells::ELECTRIC_ORB, goblin);
    atCreature(Spells::FROZEN_ORB, daemon);
    onSelf(Spells::ILLUMINATION);
    onSelf(Spells::MAGE_ARMOUR);
    // The image appears on the empty cell it is cast at; cast on the hero it would find the
    // cell taken.
    at(Spells::MIRROR_IMAGE, 3, 3);
    at(Spells::TELEKINESIS, 5, 5);

    // The pit's school: the hero's face, a curse, daemons, souls and the last two orbs.
    onSelf(Spells::DEMONIC_VISAGE);
    atCreature(Spells::BESTOW_CURSE, goblin);
    // The dragon's answer to it.
    atCreature(Spells::REMOVE_CURSE, goblin);
    at(Spells::SUMMON_DAEMON, 4, 3);
    atCreature(Spells::ENSLAVE_DAEMON, daemon);
    // The summoned daemon if it came, else the imp.
    atCreature(Spells::BANISH_DAEMON, newest([](const Creature& c) { return c.isDaemon(); }));
    atCreature(Spells::CAPTURE_SOUL, goblin);
    atCreature(Spells::VENOMOUS_ORB, skeleton);
    atCreature(Spells::VIRULENT_ORB, goblin);
    atCreature(Spells::RELEASE_SOUL, skeleton);
    at(Spells::PLANE_SHIFT, 4, 1);

    // The heavens' school: the image dispelled, the goblin's sickness and the hero's poison
    // cured, wounds healed, the dead turned.
    atCreature(Spells::DISPEL_MAGIC, newest([](const Creature& c) { return c.isIllusion(); }));
    atCreature(Spells::CURE_DISEASE, goblin);
    onSelf(Spells::CURE_POISON);
    onSelf(Spells::HEALING_TOUCH);
    atCreature(Spells::HEALING_WAVE, goblin);
    onSelf(Spells::RENEWING_TOUCH);
    onSelf(Spells::DIVINE_GRACE);
    onSelf(Spells::DIVINE_MIGHT);
    onSelf(Spells::DIVINE_REACH);
    atCreature(Spells::TURN_UNDEAD, skeleton);

    // The door's lock needs two more: picked, then the door opened.
    castAt(Spells::TELEKINESIS, 5, 5);
    castAt(Spells::TELEKINESIS, 5, 5);

    int every = 0;
    for (const int spell : cast) {
        EXPECT_EQ(every & spell, 0) << Spells::getName(spell).value_or("?") << " cast twice";
        every |= spell;
    }
    EXPECT_EQ(every, Spells::SPELL_MASK) << "every spell is cast once";
    test::expectStoredText(text, "spells.txt");
}

} // namespace
} // namespace quarn
