#include "creatures/Player.h"
#include "defines/SoundVariants.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "equipment/Wand.h"
#include "knowledge/Wands.h"
#include "logic/Actions.h"
#include "support/game/CastScenario.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"
#include "support/game/TestCreature.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// A long hall: the hero in the west, the creatures spread to the east, a wall to dig in the
// east side.
const std::vector<std::string> kPicture = {
    "################", //
    "#..............#", //
    "#..............#", //
    "#..............#", //
    "#..............#", //
    "#..............#", //
    "################", //
};

class ItemMagicScenarioWands : public test::CastScenario {
protected:
    void SetUp() override {
        CastScenario::SetUp();
        heroDetails = false;
        reportGone = true;
        effectDelays = true;
        miscastLines = false;
        Random::setSeed(20283);
        // Cue variants avoid the last one played: start from none, whatever ran before.
        forgetLastSoundVariants();
        level = test::levelOf(kPicture);

        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(10, 10, 14, 14);
        hero->setLevel(8);
        hero->setLightRadius(14);
        level->addCreature(hero, 2, 3);
        hero->setArea(level);
        Singletons::player = hero;
        hero->setHealth(hero->getMaxHealth());

        living("Goblin", 6, 3);
        living("Orc", 10, 2);
        living("Rat", 12, 5);
        living("Ogre", 4, 5);
        living("Troll", 14, 1);

        view->setArea(level);
        view->initAnimation();
        combatLog->takePlainLines();
        output->take();
        census();
        state.clear();
        text.clear();
    }

    void living(const std::string& name, int x, int y) {
        auto creature = test::TestCreature::make(name);
        creature->setStamina(60);
        creature->setHealth(creature->getMaxHealth());
        level->addCreature(creature, x, y);
    }

    void zapAt(int effect, int x, int y) {
        auto wand = std::make_shared<Wand>();
        wand->setEffect(effect);
        wand->setName(Wands::getName(effect));
        wand->setMastery(2);
        wand->setCharges(2);
        wand->setIdentified(true);
        hero->getItemArray()->addItem(wand);
        const bool used = Actions::zapWandAt(level, hero, wand, x, y);
        playLoadedFlight(used);
        write(Wands::getName(effect).value_or("?") + " at " + test::cellText(x, y) +
                  ", charges left " + std::to_string(wand->getCharges()) +
                  (hero->isWandKnown(effect) ? ", learnt" : ""),
              used);
        zapped |= effect;
    }

    // The map features, after the creatures: what the terrain wands lay, dig and move.
    void features(Looks& now) override {
        for (int i = 0; i < level->getTileCount(); ++i) {
            const auto t = level->getTile(i);
            now.emplace_back(t.get(), "tile " + t->getName().value_or("?") + " at " +
                                          test::cellText(t->getX(), t->getY()) +
                                          (t->isHidden() ? ", hidden" : ""));
        }
    }

    int zapped = 0;
};

TEST_F(ItemMagicScenarioWands, Wands) {
    // The orbs and streams on the creatures in the east.
    zapAt(Wands::BLIZZARD, 6, 3);
    zapAt(Wands::BURNING, 6, 3);
    zapAt(Wands::CHILLING, 10, 2);
    zapAt(Wands::SHOCKING, 10, 2);
    zapAt(Wands::CRIPPLING, 12, 5);
    zapAt(Wands::TEMPEST, 10, 2);
    zapAt(Wands::INFERNO, 12, 5);
    zapAt(Wands::POLLUTION, 6, 3);
    zapAt(Wands::INFECTION, 6, 3);
    // The blow and the clouds, far from the hero.
    zapAt(Wands::KNOCKING, 6, 3);
    zapAt(Wands::CORRUPTION, 10, 2);
    zapAt(Wands::MAELSTROM, 12, 5);
    // Instant death.
    zapAt(Wands::FREEZING, 10, 2);
    zapAt(Wands::MELTING, 14, 1);
    zapAt(Wands::ZAPPING, 7, 3);
    // The level itself: a boulder, webs, a dug wall and a pit, then the hero moves.
    zapAt(Wands::CRUSHING, 6, 1);
    zapAt(Wands::ENTRAPMENT, 9, 4);
    zapAt(Wands::EXCAVATION, 3, 0);
    zapAt(Wands::EXCAVATION, 15, 1);
    zapAt(Wands::EXCAVATION, 3, 1);
    zapAt(Wands::SHIFTING, 4, 5);
    zapAt(Wands::WONDERS, 7, 2);

    EXPECT_EQ(zapped, Wands::WAND_MASK & ~(Wands::CHANNELING | Wands::WISHING))
        << "every dispatched wand is zapped";
    // The hall and its walls, as the bits have them now.
    text += "== the level afterwards\n";
    const std::string picture = test::floorPicture(*level);
    std::size_t start = 0;
    for (std::size_t row = 0; row < kPicture.size(); ++row) {
        const std::size_t end = picture.find('\n', start);
        text += picture.substr(start, kPicture[row].size()) + "\n";
        start = end + 1;
    }
    test::expectStoredText(text, "item-magic-wands.txt");
}

} // namespace
} // namespace quarn
