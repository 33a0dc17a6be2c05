// An item dragged out of the backpack across the open chat line, played through the application
// as the window system delivers the player's keys and pointer: the chat line shows a cursor of
// its own, so the drag ends there as it does over the HUD, and the item is drawn in its cell
// again instead of staying hidden there with its picture gone.
#include "ClientTestSupport.h"

#include "animations/ConsoleAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "screens/GameScreen.h"
#include "states/WaitForInputState.h"
#include "support/game/LevelPicture.h"
#include "support/game/ReferenceFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace quarn {
namespace {

class ChatLineDrag : public test::ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The game's pictures, so that the dragged item has one to lose.
        const std::filesystem::path game(QUARN_CLIENT_DIR);
        ASSERT_TRUE(std::filesystem::is_directory(game / "images")) << game;
        std::filesystem::create_directory_symlink(game / "images", dir.path() / "images");
    }
    void TearDown() override {
        app.reset();
        // The game's pictures leave the cache with the test: later tests paint their own under
        // the same names.
        const std::filesystem::path images = std::filesystem::path(QUARN_CLIENT_DIR) / "images";
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(images, ec)) {
            if (entry.is_regular_file()) {
                ImageManager::unloadManagedImage(
                    "images/" + std::filesystem::relative(entry.path(), images).string());
            }
        }
        ClientTest::TearDown();
    }

    // A fresh application with the hero in a small lit room, a dagger in the backpack's cell
    // (2, 2).
    void start() {
        app.reset();
        clearRegistry();
        app = std::make_unique<test::SilentApplication>(960, 600);
        Singletons::keyConfig = std::make_shared<KeyConfig>();
        level = test::SilentApplication::heroInBareRoom(hero);
        dagger = Item::createItem("Dagger");
        ASSERT_TRUE(dagger);
        hero->getItemArray()->removeAllItems();
        hero->getItemArray()->setItem(dagger, 2, 2);
        ASSERT_TRUE(hero->getItemArray()->contains(dagger));
    }

    void enterDungeon() { app->enterDungeon(level); }
    void enterTown() {
        std::lock_guard lock(Sequencer::sceneLock());
        Singletons::gameAnimation->setArea(level);
        hero->setInTown(true);
        app->getGameScreen()->setVisible(true);
        ASSERT_TRUE(Singletons::townAnimation->isVisible());
    }

    void key(int code, char32_t typed = KeyEvent::CHAR_UNDEFINED) {
        KeyEvent down(KeyEvent::KEY_PRESSED, clock.now(), 0, code, typed);
        app->keyEvent(down);
        if (typed != KeyEvent::CHAR_UNDEFINED) {
            KeyEvent character(KeyEvent::KEY_TYPED, clock.now(), 0, KeyEvent::VK_UNDEFINED, typed);
            app->keyEvent(character);
        }
        KeyEvent up(KeyEvent::KEY_RELEASED, clock.now(), 0, code, KeyEvent::CHAR_UNDEFINED);
        app->keyEvent(up);
    }
    void mouse(int id, int x, int y, int button) {
        MouseEvent event(id, clock.now(), 0, x, y, 1, false, button);
        app->mouseEvent(event);
    }
    // Frames 20 ms apart for the given time: the slides come to rest.
    void run(int ms) {
        for (int t = 0; t < ms; t += 20) {
            clock.advance(20);
            app->getSequencer()->drawFrame();
            app->getSequencer()->takeFrame();
        }
    }
    // The pixels of the backpack's cell (2, 2) in the next frame.
    std::shared_ptr<Image> cellPicture(const InventoryAnimation& inv) {
        const auto frame = test::shootNextFrame(*app->getSequencer(), clock);
        const int size = ItemArrayAnimation::cellWidth();
        auto cell = Image::create(size, size);
        const int x0 = cellX(inv) - size / 2;
        const int y0 = cellY(inv) - size / 2;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                cell->setRGB(x, y, frame->getRGB(x0 + x, y0 + y));
            }
        }
        return cell;
    }
    static int cellX(const InventoryAnimation& inv) {
        return inv.getAbsoluteX() + inv.getGridX() + 2 * ItemArrayAnimation::cellWidth() +
               ItemArrayAnimation::cellWidth() / 2;
    }
    static int cellY(const InventoryAnimation& inv) {
        return inv.getAbsoluteY() + inv.getGridY() + 2 * ItemArrayAnimation::cellHeight() +
               ItemArrayAnimation::cellHeight() / 2;
    }
    static bool samePixels(const Image& a, const Image& b) {
        for (int y = 0; y < a.getHeight(); ++y) {
            for (int x = 0; x < a.getWidth(); ++x) {
                if (a.getRGB(x, y) != b.getRGB(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    ManualClock clock;
    std::unique_ptr<test::SilentApplication> app;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Area> level;
    std::shared_ptr<Item> dagger;
};

TEST_F(ChatLineDrag, ADragAcrossTheOpenChatLinePutsTheItemBackInItsCell) {
    struct Case {
        const char* what;
        bool town;
        bool languageBox;
    };
    const Case cases[] = {
        {"the chat line in the dungeon", false, false},
        {"a language box of the chat line", false, true},
        {"the chat line in the town", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        if (c.town) {
            enterTown();
        } else {
            enterDungeon();
        }
        const auto& surface = *app->getSequencer();
        key(Singletons::keyConfig->getKeyCode(KeyDefines::EQUIP));
        run(300);
        const auto inv = c.town ? Singletons::townAnimation->getInventoryAnimation()
                                : Singletons::gameAnimation->getInventoryAnimation();
        ASSERT_TRUE(inv->isVisible());
        ASSERT_EQ(inv->getItem(2, 2), dagger);
        constexpr int G = KeyEvent::VK_A + 6;
        key(G, U'g');
        run(300);
        const auto& console = *Singletons::console;
        ASSERT_TRUE(console.isVisible()) << "the chat line is open";
        // The pointer over the cell marks it as the backpack's current one; the picture is
        // taken with the pointer away over the level, as it is when the drag has ended.
        const int x0 = cellX(*inv);
        const int y0 = cellY(*inv);
        const int away = x0 - 200;
        mouse(MouseEvent::MOUSE_MOVED, x0, y0, 0);
        mouse(MouseEvent::MOUSE_MOVED, away, y0, 0);
        const auto before = cellPicture(*inv);

        // Picked up in its cell and carried over the level towards the chat line (or one of its
        // boxes).
        const auto& box = *console.getDemonicBox();
        const int x1 = c.languageBox ? box.getAbsoluteX() + box.getWidth() / 2
                                     : console.getAbsoluteX() + console.getWidth() / 3;
        const int y1 = c.languageBox ? box.getAbsoluteY() + box.getHeight() / 2
                                     : console.getAbsoluteY() + console.getHeight() / 2;
        mouse(MouseEvent::MOUSE_MOVED, x0, y0, 0);
        mouse(MouseEvent::MOUSE_PRESSED, x0, y0, MouseEvent::BUTTON1);
        mouse(MouseEvent::MOUSE_DRAGGED, away, y0, MouseEvent::BUTTON1);
        ASSERT_NE(surface.getMouseCursor(), surface.getDefaultCursor()) << "carried";
        ASSERT_EQ(inv->getMousePressItem(), dagger);
        EXPECT_FALSE(samePixels(*before, *cellPicture(*inv))) << "the cell empties while carried";
        mouse(MouseEvent::MOUSE_DRAGGED, (away + x1) / 2, (y0 + y1) / 2, MouseEvent::BUTTON1);
        mouse(MouseEvent::MOUSE_DRAGGED, x1, y1, MouseEvent::BUTTON1);
        mouse(MouseEvent::MOUSE_RELEASED, x1, y1, MouseEvent::BUTTON1);
        run(100);

        EXPECT_EQ(surface.getMouseCursor(), surface.getDefaultCursor());
        EXPECT_EQ(inv->getMousePressItem(), nullptr) << "the dagger is still left out of its cell";
        EXPECT_EQ(inv->getItem(2, 2), dagger);
        EXPECT_TRUE(hero->getItemArray()->contains(dagger));
        EXPECT_TRUE(samePixels(*before, *cellPicture(*inv))) << "drawn in its cell again";
    }
}

} // namespace
} // namespace quarn
