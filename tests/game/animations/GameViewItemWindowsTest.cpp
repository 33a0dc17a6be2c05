#include "game/animations/ItemWindowFixture.h"

#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/TutorialDefines.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "gfx/MouseCursor.h"
#include "gfx/Mutator.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

using Inv = InventoryAnimation;

class GameViewItemWindows : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        hero = Player::create();
        Singletons::player = hero;
        Singletons::lootTips = std::make_shared<LootTipAnimation>(900, 500, 4);
    }
    // The view with its two windows hung on the surface as the game screen hangs them.
    void build(int width = 960, int height = 600) {
        view = std::make_shared<GameAnimation>(width, height);
        Singletons::gameAnimation = view;
        auto root = std::make_shared<LayerAnimation>(0, 0, width, height, "root");
        root->setVisible(true);
        root->setEnabled(true);
        for (const auto& window : view->getChildAnimations()) {
            window->setEnabled(true);
            root->addChild(window);
        }
        surface->setRoot(root);
    }
    // Runs the inventory's slide to its end.
    void slide() {
        clock.advance(GameAnimation::SLIDE_TIME + 1);
        const auto& inv = view->getInventoryAnimation();
        for (int i = 0; i < inv->getMutators(); ++i) {
            inv->getMutator(i)->update(Clock::millis());
        }
    }
    // Shows the merchant's wares: the loot window grown, the inventory open in buying.
    void openTrade() {
        const auto& loot = view->getLootAnimation();
        loot->setScale(1.0);
        loot->setVisible(true);
        view->toggleInventory(Inv::BUY_ITEM);
        slide();
    }
    // The window cues played since the last call, as the sound cues record them.
    std::vector<std::string> windowSounds() {
        std::vector<std::string> out;
        for (const auto& path : output->take()) {
            if (path == GameAnimation::SHOW_WINDOW_SOUND ||
                path == GameAnimation::HIDE_WINDOW_SOUND) {
                out.push_back(path);
            }
        }
        return out;
    }
    void moveTo(int x, int y) { mouse(MouseEvent::MOUSE_MOVED, x, y); }
    // A point inside the inventory's backpack grid and one on the open floor.
    int invX() const { return cellX(*view->getInventoryAnimation(), 3); }
    int invY() const { return cellY(*view->getInventoryAnimation(), 3); }

    ManualClock clock;
    std::shared_ptr<Player> hero;
    std::shared_ptr<GameAnimation> view;
};

TEST_F(GameViewItemWindows, WindowsArePlacedForTheWindowSize) {
    struct Case {
        int tile, w, h;
        int rightEdge, bottomGap;
    };
    // Bottom edges sit the vertical offset above the view's bottom; the inventory's right edge
    // at rest lies inside the centred play area.
    const Case cases[] = {
        {32, 960, 600, 956, 104}, {32, 1200, 800, 1076, 204}, {48, 1440, 900, 1427, 145}};
    for (const Case& c : cases) {
        ImageDefines::setTileSize(c.tile);
        GameAnimation game(c.w, c.h);
        const auto& loot = game.getLootAnimation();
        const auto& inv = game.getInventoryAnimation();
        EXPECT_EQ(game.getChildAnimations(),
                  (std::vector<std::shared_ptr<Animation>>{
                      std::static_pointer_cast<Animation>(game.getTalentWindow()),
                      std::static_pointer_cast<Animation>(game.getCastWindow()),
                      std::static_pointer_cast<Animation>(game.getActionBar()), loot, inv,
                      std::static_pointer_cast<Animation>(game.getDialogueAnimation())}));
        EXPECT_EQ(loot->getTitle(), "Loot item:");
        EXPECT_EQ(loot->getHrzTiles(), 12);
        EXPECT_EQ(loot->getVrtTiles(), 3);
        EXPECT_TRUE(loot->isDragEnabled());
        EXPECT_EQ(loot->getScaleX(), 0.0) << "grown only when it opens";
        EXPECT_EQ(loot->getPivotX(), 0.5);
        EXPECT_EQ(loot->getPivotY(), 0.0);
        EXPECT_LE(std::abs(2 * loot->getX() + loot->getWidth() - c.w), 1) << c.w;
        EXPECT_EQ(c.h - loot->getY() - loot->getHeight(), c.bottomGap) << c.w;
        EXPECT_EQ(inv->getHrzTiles(), 7);
        EXPECT_EQ(inv->getVrtTiles(), 7);
        EXPECT_EQ(inv->getX(), c.w) << "beyond the right edge until opened";
        EXPECT_TRUE(inv->isVisible());
        EXPECT_EQ(game.getInventoryRestX() + inv->getWidth(), c.rightEdge) << c.w;
        EXPECT_EQ(c.h - game.getInventoryRestY() - inv->getHeight(), c.bottomGap) << c.w;
        EXPECT_EQ(game.getInventoryMode(), 0);
    }
}

TEST_F(GameViewItemWindows, OpeningSwitchingAndClosingTheInventory) {
    build();
    const auto& inv = view->getInventoryAnimation();
    view->toggleInventory(0); // closing a closed inventory: no sound, no slide
    EXPECT_TRUE(windowSounds().empty());

    view->toggleInventory(Inv::DROP_ITEM);
    EXPECT_EQ(inv->getItemArray(), hero->getItemArray());
    EXPECT_TRUE(view->isInventoryVisible());
    EXPECT_EQ(windowSounds(), std::vector<std::string>{GameAnimation::SHOW_WINDOW_SOUND});
    slide();
    EXPECT_EQ(inv->getX(), view->getInventoryRestX());

    // Another mode switches without moving or a window cue; the same equip key then closes.
    view->toggleInventory(Inv::EQUIP_ITEM);
    EXPECT_EQ(view->getInventoryMode(), Inv::EQUIP_ITEM);
    EXPECT_EQ(inv->getX(), view->getInventoryRestX());
    EXPECT_TRUE(windowSounds().empty());
    view->toggleInventory(Inv::EQUIP_ITEM);
    EXPECT_FALSE(view->isInventoryVisible());
    EXPECT_EQ(view->getInventoryMode(), 0);
    EXPECT_EQ(windowSounds(), std::vector<std::string>{GameAnimation::HIDE_WINDOW_SOUND});
    slide();
    EXPECT_EQ(inv->getX(), 960);
    EXPECT_FALSE(inv->isVisible());

    // Opening in equip/use mode asks for its tutorial page.
    keyConfig->setTutorials(0);
    view->toggleInventory(Inv::EQUIP_ITEM);
    EXPECT_EQ(view->getShownTutorial(), TutorialDefines::EQUIP_BUTTONS_2);
}

TEST_F(GameViewItemWindows, ClosingWhileItOpensSlidesBackFromWhereItWas) {
    build();
    const auto& inv = view->getInventoryAnimation();
    view->toggleInventory(Inv::THROW_ITEM);
    clock.advance(75);
    inv->getMutator(0)->update(Clock::millis());
    const int halfway = inv->getX();
    EXPECT_LT(halfway, 960);
    EXPECT_GT(halfway, view->getInventoryRestX());
    view->toggleInventory(Inv::THROW_ITEM);
    inv->getMutator(0)->update(Clock::millis());
    EXPECT_EQ(inv->getX(), halfway);
    // Reopened before the slide out ends: the stopped slide does not park it.
    view->toggleInventory(Inv::THROW_ITEM);
    slide();
    EXPECT_TRUE(inv->isVisible());
    EXPECT_EQ(inv->getX(), view->getInventoryRestX());
}

TEST_F(GameViewItemWindows, SwitchingWhileItOpensStillBringsItIn) {
    struct Case {
        const char* what;
        int first, second;
    };
    // Another item key pressed at once, the pointer handing a fresh trade over to the backpack,
    // and a purchase made while the wares are still opening all switch a moving inventory.
    const Case cases[] = {{"drop, then equip", Inv::DROP_ITEM, Inv::EQUIP_ITEM},
                          {"buy, then sell", Inv::BUY_ITEM, Inv::SELL_ITEM},
                          {"buy, then buy again", Inv::BUY_ITEM, Inv::BUY_ITEM}};
    for (const Case& c : cases) {
        build();
        const auto& inv = view->getInventoryAnimation();
        view->toggleInventory(c.first);
        clock.advance(75);
        inv->getMutator(0)->update(Clock::millis());
        const int halfway = inv->getX();
        ASSERT_GT(halfway, view->getInventoryRestX()) << c.what;
        view->toggleInventory(c.second);
        EXPECT_TRUE(view->isInventoryVisible()) << c.what;
        EXPECT_EQ(view->getInventoryMode(), c.second) << c.what;
        EXPECT_EQ(inv->getX(), halfway) << c.what << ": no jump";
        slide();
        EXPECT_EQ(inv->getX(), view->getInventoryRestX()) << c.what << ": not left half out";
        EXPECT_TRUE(inv->isVisible()) << c.what;
    }
}

TEST_F(GameViewItemWindows, ThePointerHandsTheTradeFocusBetweenTheWindows) {
    build();
    const auto& inv = view->getInventoryAnimation();
    const auto& loot = view->getLootAnimation();
    auto wares = item<Potion>("ware", 1, 1);
    loot->setItem(wares, 0, 0);
    auto own = item<Potion>("own", 1, 1);
    hero->getItemArray()->addItem(own, false);
    moveTo(5, 5);
    openTrade();
    windowSounds();
    struct Step {
        int x, y;
        int mode;
        double invOpacity, lootOpacity;
    };
    // Into the backpack: selling; out onto the floor: buying; in again.
    const Step steps[] = {{invX(), invY(), Inv::SELL_ITEM, 1.0, 0.4},
                          {5, 5, Inv::BUY_ITEM, 0.4, 1.0},
                          {invX(), invY(), Inv::SELL_ITEM, 1.0, 0.4}};
    for (const Step& s : steps) {
        moveTo(s.x, s.y);
        EXPECT_EQ(view->getInventoryMode(), s.mode) << s.x;
        EXPECT_EQ(inv->getOpacity(), s.invOpacity) << s.x;
        EXPECT_EQ(loot->getOpacity(), s.lootOpacity) << s.x;
        EXPECT_EQ(loot->getTitle(), "Buy item:");
        EXPECT_TRUE(view->isInventoryVisible());
    }
    EXPECT_TRUE(windowSounds().empty()) << "handing the focus over neither opens nor closes";
    moveTo(5, 5);
    EXPECT_EQ(Singletons::lootTips->getItem(), loot->getItem());

    // Leaving the trade for another mode lights both windows and retitles the wares.
    view->toggleInventory(Inv::DROP_ITEM);
    EXPECT_EQ(inv->getOpacity(), 1.0);
    EXPECT_EQ(loot->getOpacity(), 1.0);
    EXPECT_EQ(loot->getTitle(), "Loot item:");
}

TEST_F(GameViewItemWindows, AnItemCarriedAcrossKeepsTheTradeFocusUntilDropped) {
    // Let go by the view itself (the pointer leaving the view, say) or by losing the focus.
    for (bool byFocus : {false, true}) {
        SCOPED_TRACE(byFocus ? "focus lost" : "cleared");
        build();
        const auto& loot = view->getLootAnimation();
        auto wares = item<Potion>("ware", 1, 1);
        loot->setItem(wares, 0, 0);
        moveTo(5, 5);
        openTrade();
        // A ware picked up and carried into the backpack: still buying.
        press(cellX(*loot, 0), cellY(*loot, 0));
        mouse(MouseEvent::MOUSE_DRAGGED, cellX(*loot, 1), cellY(*loot, 0), MouseEvent::BUTTON1);
        ASSERT_NE(surface->getMouseCursor(), surface->getDefaultCursor());
        mouse(MouseEvent::MOUSE_DRAGGED, invX(), invY(), MouseEvent::BUTTON1);
        EXPECT_EQ(view->getInventoryMode(), Inv::BUY_ITEM);
        mouse(MouseEvent::MOUSE_DRAGGED, 5, 5, MouseEvent::BUTTON1);

        if (byFocus) {
            FocusEvent lost(FocusEvent::FOCUS_LOST, 0);
            view->handleFocusEvent(lost);
        } else {
            view->clearMouseCursors();
        }
        EXPECT_TRUE(!surface->getMouseCursor() ||
                    surface->getMouseCursor() == surface->getDefaultCursor());
        EXPECT_FALSE(loot->getMousePressItem());
        EXPECT_FALSE(view->getInventoryAnimation()->getMousePressItem());
        EXPECT_EQ(loot->getItem(0, 0), wares) << "the ware stays where it was";
        // The next crossing switches again.
        release(5, 5);
        moveTo(invX(), invY());
        EXPECT_EQ(view->getInventoryMode(), Inv::SELL_ITEM);
    }
}

} // namespace
} // namespace quarn::test
