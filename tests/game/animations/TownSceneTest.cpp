#include "game/animations/ItemWindowFixture.h"

#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/SoundVariants.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Clock.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"
#include "util/Random.h"

#include "support/game/Backdrop.h"
#include "support/game/ReferenceFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quarn::test {
namespace {

using test::expectFrame;

using Inv = InventoryAnimation;

// A visit to the town driven only through the surface, as the window system delivers the
// player's keys and mouse: every service the hero uses between two dungeon trips, once.
class TownScene : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        const std::filesystem::path game(QUARN_CLIENT_DIR);
        ASSERT_TRUE(std::filesystem::is_directory(game / "images")) << game;
        std::filesystem::create_directory_symlink(game / "images", dir / "images");
        // The game's lists, and a folder of fixed levels of the test's own beside them.
        std::filesystem::create_directories(dir / "data");
        for (const auto& entry : std::filesystem::directory_iterator(game / "data")) {
            if (entry.path().filename() != "dungeons") {
                std::filesystem::create_symlink(entry.path(),
                                                dir / "data" / entry.path().filename());
            }
        }
        std::filesystem::create_directories(dir / "data/dungeons");
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        forgetLastSoundVariants();
    }
    void TearDown() override {
        if (town) {
            town->setVisible(false);
        }
        town.reset();
        root.reset();
        surface.reset();
        unloadGameFolderPictures();
        ItemWindowTest::TearDown();
    }

    void build(int tile, int width, int height) {
        ImageDefines::setTileSize(tile);
        surface.reset();
        surface = std::make_unique<Sequencer>(width, height);
        client->surface = surface.get();

        // The quest's lair, written the way the shipped maps are.
        Random::setSeed(77);
        std::shared_ptr<Area> lair;
        for (int i = 0; i < 20 && !(lair && lair->getEntranceUp()); ++i) {
            lair = Area::createArea(2, false);
        }
        ASSERT_TRUE(lair && lair->getEntranceUp());
        ASSERT_TRUE(lair->saveCustomArea("data/dungeons/dedodu.xml", false));

        // The stocks come from the seeded source; the hero brings 100 gold, a damaged sword
        // to mend, two things to sell and a curse for the shrine.
        Random::setSeed(20261219);
        hero = Player::create();
        hero->setName("Hero");
        hero->setLevel(11);
        hero->createTownItems();
        Singletons::player = hero;
        auto pack = hero->getItemArray();
        pack->removeAllItems();
        pack->addGoldCoins(100);
        sword = made("Dagger", Item::IDENTIFIED + Item::DAMAGED);
        helm = made("Leather Helm", Item::IDENTIFIED);
        armour = made("Chain Armour", Item::IDENTIFIED);
        pack->setItem(sword, 0, 5);
        ASSERT_TRUE(pack->contains(sword));
        pack->setItem(helm, 2, 5);
        ASSERT_TRUE(pack->contains(helm));
        pack->setItem(armour, 5, 4);
        ASSERT_TRUE(pack->contains(armour));
        blade = made("Dagger", Item::IDENTIFIED + Item::DAMAGED);
        pack->setItem(blade, 1, 5);
        ASSERT_TRUE(pack->contains(blade));
        hero->getEffects()->addCurseEffect(Effects::FIRST_CURSE, 45, 0, std::nullopt);
        hero->setHunger(300);
        hero->setThirst(300);

        // The level the hero came up from, for the reset and the quest.
        auto view = installDungeonView();
        level = levelOf({".......", ".......", "......."});
        level->addCreature(hero, 3, 1);
        hero->setArea(level);
        view->setArea(level);

        // What the setting up said and played is not part of the visit.
        combatLog->takePlainLines();
        output->take();
        root = std::make_shared<Backdrop>(width, height, Color(30, 26, 22));
        town = TownAnimation::create(width, height);
        town->setMerchandise(hero->getTownItems());
        root->addChild(town);
        Singletons::lootTips = std::make_shared<LootTipAnimation>(
            width - (tile == 48 ? 60 : 40), height - (tile == 48 ? 60 : 40),
            LootTipAnimation::PIVOT_SOUTH_EAST);
        root->addChild(Singletons::lootTips);
        Singletons::tooltip = std::make_shared<ToolTipAnimation>();
        root->addChild(Singletons::tooltip);
        surface->setRoot(root);
        // As the game screen does on entering the town.
        town->setEnabled(true, true);
        town->setVisible(true);
        frames(5);
        record("enter the town");
    }

    std::shared_ptr<Item> made(const std::string& name, int properties) {
        auto item = Item::createItem(name);
        EXPECT_TRUE(item) << name;
        item->setProperties(item->getProperties() | properties);
        return item;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(20);
            surface->drawFrame();
            surface->takeFrame();
        }
    }
    std::shared_ptr<Image> shot() { return shootNextFrame(*surface, clock); }

    // A key as the window system sends it: pressed, the character typed, released.
    void keyDown(int code, char32_t c = KeyEvent::CHAR_UNDEFINED, int modifiers = 0) {
        KeyEvent event(KeyEvent::KEY_PRESSED, Clock::millis(), modifiers, code, c);
        surface->dispatchKeyEvent(event);
        if (c != KeyEvent::CHAR_UNDEFINED) {
            KeyEvent typed(KeyEvent::KEY_TYPED, Clock::millis(), modifiers, KeyEvent::VK_UNDEFINED,
                           c);
            surface->dispatchKeyEvent(typed);
        }
    }
    void keyUp(int code, int modifiers = 0) {
        KeyEvent event(KeyEvent::KEY_RELEASED, Clock::millis(), modifiers, code,
                       KeyEvent::CHAR_UNDEFINED);
        surface->dispatchKeyEvent(event);
    }
    void tap(int code, char32_t c = KeyEvent::CHAR_UNDEFINED) {
        keyDown(code, c);
        keyUp(code);
        frames(1);
    }
    void typeText(const std::string& word) {
        for (char c : word) {
            keyDown(KeyEvent::VK_UNDEFINED, char32_t(c));
        }
        frames(1);
    }
    // A click in the middle of a node.
    void clickOn(const std::shared_ptr<Animation>& node) {
        const int x = node->getAbsoluteX() + node->getWidth() / 2;
        const int y = node->getAbsoluteY() + node->getHeight() / 2;
        click(x, y);
        frames(2);
    }
    void settle() { frames(TownAnimation::SLIDE_TIME / 20 + 3); }

    void record(const std::string& title) {
        text += "== " + title + "\n";
        for (const auto& line : combatLog->takePlainLines()) {
            text += "log: " + line + "\n";
        }
        for (const auto& cue : output->take()) {
            text += "cue: " + cue + "\n";
        }
        const auto managed = logLines("playManagedSound");
        for (std::size_t i = managedSeen; i < managed.size(); ++i) {
            text += "cue: " + managed[i].substr(managed[i].rfind(' ') + 1) + "\n";
        }
        managedSeen = managed.size();
        for (int code : client->codes) {
            text += "code: " + std::to_string(code) + "\n";
        }
        client->codes.clear();
        text += "gold " + std::to_string(hero->getItemArray()->getCombinedGoldCoins()) + "\n";
    }
    std::string where(const std::shared_ptr<Item>& item) const {
        const auto& pack = hero->getItemArray();
        if (pack->contains(item)) {
            return "backpack (" + std::to_string(pack->getItemX(item)) + ", " +
                   std::to_string(pack->getItemY(item)) + ")";
        }
        for (std::size_t i = 0; i < hero->getTownItems().size(); ++i) {
            if (hero->getTownItems()[i]->contains(item)) {
                return std::string("stock ") + TownAnimation::CATEGORIES[i];
            }
        }
        return "nowhere";
    }
    // The cheapest ware of the open stock (the first in reading order of equal ones) and its
    // cell; none when the hero cannot pay for it.
    std::shared_ptr<Item> cheapest(int& cx, int& cy) const {
        const auto& grid = *town->getTradeAnimation();
        const auto& stock = *grid.getItemArray();
        std::shared_ptr<Item> best;
        for (int y = 0; y < Player::TOWN_HEIGHT; ++y) {
            for (int x = 0; x < Player::TOWN_WIDTH; ++x) {
                auto item = grid.getItem(x, y);
                if (item && stock.getItemX(item) == x && stock.getItemY(item) == y &&
                    (!best || item->getTradeCost() < best->getTradeCost())) {
                    best = item;
                    cx = x;
                    cy = y;
                }
            }
        }
        const int gold = hero->getItemArray()->getCombinedGoldCoins();
        return best && best->getTradeCost() <= gold ? best : nullptr;
    }

    std::shared_ptr<Image> play() {
        // Trade: the first service button, clicked.
        clickOn(town->widgets().tradeButton);
        settle();
        record("open trade");
        EXPECT_TRUE(town->isTradeWindowVisible());
        EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_BUY);

        // To the rations with the plus key, then a click on the first one buys it.
        for (int i = 0; i < Player::RATIONS; ++i) {
            tap(KeyEvent::VK_ADD);
        }
        record("to the rations");
        text += "category " + town->getCategoryString().value_or("?") + "\n";
        const auto& grid = *town->getTradeAnimation();
        const auto& inv = *town->getInventoryAnimation();
        int cx = 0, cy = 0;
        auto ration = cheapest(cx, cy);
        EXPECT_TRUE(ration) << "a ration within 100 gold";
        if (!ration) {
            return shot();
        }
        text += "ration for " + std::to_string(ration->getTradeCost()) + "\n";
        click(cellX(grid, cx), cellY(grid, cy));
        frames(2);
        record("click-buy " + ration->getName().value_or("?"));
        text += "it is in the " + where(ration) + "\n";

        // Back to the weapons, and the cheapest one dragged onto the backpack's cell (3, 1).
        for (int i = 0; i < Player::RATIONS; ++i) {
            tap(KeyEvent::VK_SUBTRACT);
        }
        auto weapon = cheapest(cx, cy);
        EXPECT_TRUE(weapon) << "a weapon within the gold left";
        if (weapon) {
            text += "weapon for " + std::to_string(weapon->getTradeCost()) + "\n";
            dragTo(cellX(grid, cx), cellY(grid, cy), cellX(inv, 3), cellY(inv, 1));
            frames(2);
            record("drag-buy " + weapon->getName().value_or("?"));
            text += "it is in the " + where(weapon) + ", inventory " +
                    (town->getInventoryMode() == Inv::TOWN_SELL ? "selling" : "buying") + "\n";
        }

        // Selling: Tab to the sale, then the helmet by Ctrl and a click, the armour dragged
        // onto the merchant's grid.
        if (town->getInventoryMode() != Inv::TOWN_SELL) {
            tap(KeyEvent::VK_TAB);
        }
        keyDown(KeyEvent::VK_CONTROL, KeyEvent::CHAR_UNDEFINED, KeyEvent::CTRL_DOWN_MASK);
        click(cellX(inv, 2), cellY(inv, 5), MouseEvent::BUTTON1, KeyEvent::CTRL_DOWN_MASK);
        keyUp(KeyEvent::VK_CONTROL);
        frames(2);
        record("ctrl-click-sell the helmet");
        text += "the helmet is in the " + where(helm) + "\n";
        dragTo(cellX(inv, 5), cellY(inv, 4), cellX(grid, 7), cellY(grid, 1));
        frames(2);
        record("drag-sell the armour");
        text += "the armour is in the " + where(armour) + "\n";
        auto picture = shot();

        // Repair: its button, then a click on the damaged sword.
        clickOn(town->widgets().repairButton);
        settle();
        click(cellX(inv, 0), cellY(inv, 5));
        frames(2);
        record("repair the sword");
        text += std::string("the sword is ") + (sword->isDamaged() ? "damaged" : "sound") + "\n";
        // The second dagger by the keys: the cursor one cell on, Enter; the pack is drawn anew
        // with the dagger mended and the coins paid.
        tap(keyConfig->getKeyCode(KeyDefines::MOVE_E));
        tap(keyConfig->getKeyCode(KeyDefines::ENTER), U'\n');
        frames(2);
        record("repair the second dagger by Enter");
        text += std::string("the second dagger is ") + (blade->isDamaged() ? "damaged" : "sound") +
                "\n";
        auto repaired = shot();

        // The dispelling shrine: the curse's row, paid by a click.
        clickOn(town->widgets().dispelButton);
        settle();
        clickOn(town->widgets().dispelButtons[0]);
        record("dispel the curse");
        text += "effects left " + std::to_string(hero->getEffects()->getEffectCount()) + "\n";

        // The inn: its frame, then the feast.
        clickOn(town->widgets().restButton);
        clickOn(town->widgets().feastAndRest);
        record("feast and rest");
        text += "hunger " + std::to_string(hero->getHunger()) + ", thirst " +
                std::to_string(hero->getThirst()) + "\n";

        // The reset: its frame, the word typed into the field, Enter.
        clickOn(town->widgets().resetButton);
        clickOn(town->widgets().resetQuery);
        typeText("RESET");
        text += std::string("reset button ") +
                (town->widgets().resetDungeon->isEnabled() ? "enabled" : "disabled") + "\n";
        tap(KeyEvent::VK_ENTER, U'\n');
        record("type the reset word");
        text += std::string("reset ") + (hero->canResetDungeon() ? "still allowed" : "used up") +
                ", a new level " + (hero->getArea() != level ? "yes" : "no") + "\n";

        // The quest: checked, then accepted.
        town->setVisible(true);
        frames(2);
        clickOn(town->widgets().questCheckBox);
        clickOn(town->widgets().questButton);
        record("accept the quest");
        text += std::string("quest boss spawned ") + (hero->dedoduSpawned() ? "yes" : "no") + "\n";
        return test::stackFrames({picture, repaired});
    }

    void expectText() { expectStoredText(text, "town-visit.txt"); }

    ManualClock clock;
    std::shared_ptr<Animation> root;
    std::shared_ptr<TownAnimation> town;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Item> sword, helm, armour, blade;
    std::size_t managedSeen = 0;
    std::string text;
};

TEST_F(TownScene, AVisitAtTheNormalLayout) {
    build(32, 960, 600);
    ASSERT_FALSE(HasFatalFailure());
    auto frame = play();
    expectText();
    expectFrame(*frame, "town-trade-32.png");
}

TEST_F(TownScene, TheSameVisitAtTheHighLayout) {
    build(48, 1440, 900);
    ASSERT_FALSE(HasFatalFailure());
    auto frame = play();
    expectText();
    expectFrame(*frame, "town-trade-48.png");
}

} // namespace
} // namespace quarn::test
