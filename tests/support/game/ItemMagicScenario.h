#pragma once

#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Door.h"
#include "dungeons/Light.h"
#include "dungeons/Tile.h"
#include "dungeons/Torch.h"
#include "dungeons/Trap.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "knowledge/Scrolls.h"
#include "logic/Actions.h"
#include "logic/Magic.h"
#include "support/game/CastScenario.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// The hero's room: a torch on the north wall, a spike trap not yet found in the north-east, a
// locked door in the south wall and the corridor beyond.
inline const std::vector<std::string> kItemMagicPicture = {
    "###########", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#####.#####", //
    "#.........#", //
    "###########", //
};

// The scene in which the hero uses every scroll, wand and amulet in turn, one cast after the
// other, each flight ended by the view's hand-off.
class ItemMagicScenario : public CastScenario {
protected:
    void SetUp() override {
        CastScenario::SetUp();
        Random::setSeed(31337);

        level = levelOf(kItemMagicPicture);
        door = std::make_shared<Door>(0);
        door->setLocked(true);
        level->addTile(door, 5, 5);
        trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
        level->addTile(trap, 8, 1);
        torch = std::make_shared<Torch>(Torch::SOUTH);
        level->addTile(torch, 2, 0);
        level->addTile(torch->getLight(), torch->getLight()->getX(), torch->getLight()->getY());

        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(10, 10, 14, 14);
        hero->setLevel(8);
        hero->setLightRadius(6);
        level->addCreature(hero, 3, 2);
        hero->setArea(level);
        Singletons::player = hero;
        hero->setHealth(hero->getMaxHealth());

        goblin = living("Goblin", 6, 2);
        goblin->getEffects()->addCurseEffect(Effects::CURSE_OF_AGONY, 200, 1, std::string("x"));
        goblin->getEffects()->addMagicEffect(Effects::MAGE_ARMOUR, 200, 1, std::string("x"));
        skeleton = living("Skeleton", 8, 3);
        skeleton->setUndead(true);
        skeleton->setStamina(40);
        skeleton->setHealth(skeleton->getMaxHealth());
        imp = living("Imp", 7, 4);
        imp->setDaemon(true);
        imp->setLevel(8);
        imp->setHealth(imp->getMaxHealth());
        orc = living("Orc", 4, 4);
        guard = Creature::createNamedCreature(std::string("Guard"));
        ASSERT_TRUE(guard);
        level->addCreature(guard, 2, 4);
        guard->setHealth(0);
        // The scene's draws start from the seed again once everything stands, so that how many
        // draws making the guard from its row takes moves none of the casts' rolls.
        Random::setSeed(31337);

        startWatching();
    }

    std::shared_ptr<TestCreature> living(const std::string& name, int x, int y) {
        auto creature = TestCreature::make(name);
        creature->setStamina(14);
        creature->setHealth(creature->getMaxHealth());
        level->addCreature(creature, x, y);
        return creature;
    }

    void features(Looks& now) override {
        now.emplace_back(door.get(), std::string("door ") + (door->isClosed() ? "closed" : "open") +
                                         (door->isLocked() ? ", locked" : ""));
        now.emplace_back(trap.get(), std::string("spike trap ") +
                                         (trap->isHidden() ? "hidden" : "found") +
                                         (level->getTile(8, 1) == trap ? "" : ", gone"));
        now.emplace_back(torch.get(),
                         std::string("torch ") + (torch->isTriggered() ? "lit once" : "unlit") +
                             ", light " + std::to_string(torch->getLight()->getLightRadius()));
    }

    // A scroll of the kind as the item lists make it, in the hero's pack.
    std::shared_ptr<Scroll> carried(int effect, int mastery, bool blessed, bool cursed) {
        auto made = std::dynamic_pointer_cast<Scroll>(
            Item::createItem(Scrolls::getName(effect).value_or(""), true));
        EXPECT_TRUE(made) << effect;
        made->setMastery(mastery);
        made->setBlessed(blessed);
        made->setCursed(cursed);
        hero->getItemArray()->addItem(made);
        scrollsRead |= effect;
        return made;
    }

    static std::string title(int effect, const std::string& where) {
        return Scrolls::getName(effect).value_or("?") + " " + where;
    }

    // Read at once at the hero's own cell, as the self-read does; the scroll is used up.
    void readOnSelf(int effect, int mastery = 0, bool blessed = false, bool cursed = false) {
        rest();
        const auto scroll = carried(effect, mastery, blessed, cursed);
        hero->getItemArray()->removeItem(std::static_pointer_cast<Item>(scroll));
        Magic::handleScrollHit(level, hero, scroll, hero->getX(), hero->getY());
        write(title(effect, "by the hero"), true);
    }

    // Read at a cell: the scroll flies and takes effect where it lands.
    void readAt(int effect, int x, int y, int mastery = 0, bool blessed = false,
                bool cursed = false) {
        rest();
        const auto scroll = carried(effect, mastery, blessed, cursed);
        const bool used = Actions::castScrollAt(level, hero, scroll, x, y);
        playLoadedFlight(used);
        write(title(effect, "at " + cellText(x, y)), used);
    }
    void readAt(int effect, const std::shared_ptr<Creature>& target, int mastery = 0,
                bool blessed = false) {
        ASSERT_TRUE(target) << effect;
        readAt(effect, target->getX(), target->getY(), mastery, blessed);
    }

    // Read on an item of the pack, as the item cursor does.
    void readOn(int effect, const std::shared_ptr<Item>& item, int mastery = 0) {
        rest();
        // Named as it was before the scroll changed it.
        const std::string heading =
            title(effect, "on " + item->getPrefixedName(false).value_or("?"));
        const auto scroll = carried(effect, mastery, false, false);
        hero->getItemArray()->removeItem(std::static_pointer_cast<Item>(scroll));
        Magic::handleScrollHitOnItem(hero, scroll, item);
        write(heading, true);
    }

    std::shared_ptr<Item> pack(const std::string& name) {
        auto item = Item::createItem(name, true);
        EXPECT_TRUE(item) << name;
        hero->getItemArray()->addItem(item);
        return item;
    }

    // Every feature of the level in list order.
    std::string tiles() const {
        std::string out;
        for (int i = 0; i < level->getTileCount(); ++i) {
            const auto tile = level->getTile(i);
            out += "tile: " + tile->getName().value_or("?") + " on " +
                   cellText(tile->getX(), tile->getY()) + (tile->isHidden() ? ", hidden" : "") +
                   (tile->isLocked() ? ", locked" : "") +
                   (std::dynamic_pointer_cast<Light>(tile)
                        ? ", light " + std::to_string(tile->getLightRadius())
                        : "") +
                   "\n";
        }
        return out;
    }

    std::shared_ptr<Door> door;
    std::shared_ptr<Trap> trap;
    std::shared_ptr<Torch> torch;
    std::shared_ptr<TestCreature> goblin;
    std::shared_ptr<TestCreature> skeleton;
    std::shared_ptr<TestCreature> imp;
    std::shared_ptr<TestCreature> orc;
    std::shared_ptr<Creature> guard;
    // The scroll kinds read so far.
    int scrollsRead = 0;
};

} // namespace quarn::test
