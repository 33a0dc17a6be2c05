/*
 * Tests the hotkey bar by feeding it mouse events and by reading single pixels of what it draws.
 * The fixture first writes three sheets whose colours give away the icon number, then creates the
 * hero and the bar, so one pixel in the middle of a slot tells which icon was chosen. Clicks run
 * through mouse() into the bar and come out as ids in the log, while drawnAt() runs the bar's own
 * update. Drawing uses up the repaint flag, so the order of changes, repaint requests and
 * drawnAt() calls decides what a test sees.
 */
#include "animations/ActionBarAnimation.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "animations/events/MouseInterfaceListener.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "gfx/ImageManager.h"
#include "knowledge/Amulets.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quarn {
namespace {

class HotkeyLog : public MouseInterfaceListener {
public:
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override {
        ids.push_back(event.getID());
    }
    std::vector<int> ids;
};

// Spell icon n is painted 0xFF0000nn, talent icon n 0xFF00nn00, so a pixel names the icon.
class ActionBar : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        writeSheet(ActionBarAnimation::ACTION_BAR, 51, 303, [](int, int) { return 0xFF101010u; });
        // The 320 by 128 sheet holds 10 icons in each of 4 rows, so the pixel at (290, 40) lies in
        // row 1, column 9 and gets number 19, or 0x13.
        writeSheet(ActionBarAnimation::SPELL_ICONS, 320, 128, [](int x, int y) {
            return 0xFF000000u | std::uint32_t((y / 32) * 10 + x / 32);
        });
        writeSheet(ActionBarAnimation::TALENT_ICONS, 256, 96, [](int x, int y) {
            return 0xFF000000u | std::uint32_t((y / 32) * 8 + x / 32) << 8;
        });
        hero = Player::create();
        bar = std::make_unique<ActionBarAnimation>();
        bar->addMouseInterfaceListener(&log);
    }
    void TearDown() override {
        // The bar goes before the log it reports to, and the painted sheets are unloaded so that a
        // later test loads its own pictures.
        bar.reset();
        for (const char* name : {ActionBarAnimation::ACTION_BAR, ActionBarAnimation::SPELL_ICONS,
                                 ActionBarAnimation::TALENT_ICONS}) {
            ImageManager::unloadManagedImage(*ImageDefines::getImagePath(name));
        }
        GameTest::TearDown();
    }
    // The middle of slot k's icon.
    static int slotX() { return 7 + 16; }
    // Slots are 43 pixels apart and 32 high, which leaves 11 pixels between them: slot 0 covers 27
    // to 58, slot 1 starts at 70, and slotY(1) is 86.
    static int slotY(int k) { return 27 + k * 43 + 16; }
    void mouse(int id, int button, int x, int y) {
        MouseEvent event(id, 0, 0, x, y, 1, false, button);
        bar->handleMouseEvent(event);
    }
    // The target is new on each call, so an old icon that turns up here comes from the picture the
    // bar keeps itself. The flush has to come before the pixel is read.
    std::uint32_t drawnAt(int k) {
        auto target = Image::create(bar->getWidth(), bar->getHeight());
        Graphics g(target);
        bar->update(g);
        g.flush();
        return target->getRGB(slotX(), slotY(k));
    }
    void wear(int effect) {
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(effect);
        hero->getEquipment()->setItem(Equipment::AMULET, amulet);
    }

    std::shared_ptr<Player> hero;
    std::unique_ptr<ActionBarAnimation> bar;
    HotkeyLog log;
};

TEST_F(ActionBar, AHotkeyIsAskedForOnlyByALeftClickThatStaysOnItsSlot) {
    ASSERT_EQ(bar->getWidth(), 51);
    const int B1 = MouseEvent::BUTTON1;
    mouse(MouseEvent::MOUSE_PRESSED, B1, slotX(), slotY(2));
    EXPECT_EQ(bar->getKeyPressed(), 2);
    // Press and release must fall on the same slot; the release on slot 3 still clears the
    // remembered press.
    mouse(MouseEvent::MOUSE_RELEASED, B1, slotX(), slotY(3));
    EXPECT_TRUE(log.ids.empty());
    EXPECT_EQ(bar->getKeyPressed(), -1);

    mouse(MouseEvent::MOUSE_PRESSED, B1, slotX(), slotY(2));
    mouse(MouseEvent::MOUSE_RELEASED, B1, slotX(), slotY(2));
    // Slots count from 0 and the hotkey events from 1, hence HOTKEY_3 for slot 2.
    EXPECT_EQ(log.ids, std::vector<int>{MouseInterfaceEvent::HOTKEY_3});
    log.ids.clear();

    // Leaving the bar cancels the press, even when the pointer comes back.
    mouse(MouseEvent::MOUSE_PRESSED, B1, slotX(), slotY(0));
    mouse(MouseEvent::MOUSE_EXITED, MouseEvent::NOBUTTON, -5, slotY(0));
    mouse(MouseEvent::MOUSE_ENTERED, MouseEvent::NOBUTTON, slotX(), slotY(0));
    mouse(MouseEvent::MOUSE_RELEASED, B1, slotX(), slotY(0));
    // Other buttons, and the gaps between the slots, do nothing.
    mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON3, slotX(), slotY(1));
    mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON3, slotX(), slotY(1));
    // Here y is 61, between slot 0, which ends at 58, and slot 1, which starts at 70. Below, x 39
    // is the first column right of the icons.
    mouse(MouseEvent::MOUSE_PRESSED, B1, slotX(), 27 + 32 + 2);
    EXPECT_EQ(bar->getKeyPressed(), -1);
    mouse(MouseEvent::MOUSE_PRESSED, B1, 7 + 32, slotY(5));
    EXPECT_EQ(bar->getKeyPressed(), -1);
    EXPECT_TRUE(log.ids.empty());
}

TEST_F(ActionBar, EachSlotShowsTheIconOfWhatItsHotkeyHolds) {
    struct Case {
        const char* name;
        int wornAmulet; // -1: none
        int spell;
        int talent;
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {"a spell", -1, Spells::DIVINE_GRACE, 0, 0xFF000003u},
        {"a draconic spell", -1, Spells::TELEKINESIS, 0, 0xFF000013u},
        {"a talent", -1, 0, Talents::SHIELD_BASH, 0xFF000000u | 10u << 8},
        {"the arcane spell without an amulet", -1, Spells::ARCANE_SPELLS, 0, 0xFF000026u},
        {"an amulet without a spell", Amulets::FIRE_WARD, Spells::ARCANE_SPELLS, 0, 0xFF000027u},
        {"an abjuration amulet", Amulets::ABJURATION, Spells::ARCANE_SPELLS, 0, 0xFF00001Eu},
        {"a transmutation amulet", Amulets::TRANSMUTATION, Spells::ARCANE_SPELLS, 0, 0xFF000025u},
        {"nothing bound", -1, 0, 0, 0xFF101010u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One hero serves all cases, so the amulet of the case before has to come off first.
        hero->getEquipment()->setItem(Equipment::AMULET, nullptr);
        if (c.wornAmulet >= 0) {
            wear(c.wornAmulet);
        }
        hero->setHotkey(4, c.spell, c.talent);
        bar->setRepaint(true);
        // The last case expects bare background where the case before drew icon 37, so a redraw
        // has to wipe the old icon.
        EXPECT_EQ(drawnAt(4), c.pixel);
        EXPECT_EQ(drawnAt(0), 0xFF101010u);
    }
}

TEST_F(ActionBar, TheBarRedrawsOnlyWhenToldAndFollowsTheHeroWhileShown) {
    hero->setHotkey(1, Spells::HEALING_TOUCH, 0);
    EXPECT_EQ(drawnAt(1), 0xFF000006u);
    hero->setHotkey(1, Spells::CURE_POISON, 0);
    EXPECT_EQ(drawnAt(1), 0xFF000006u) << "no repaint was asked for";
    // Showing the bar asks for the repaint that setHotkey() did not.
    bar->setVisible(true);
    EXPECT_TRUE(bar->isRepaint());
    EXPECT_EQ(drawnAt(1), 0xFF000001u);
    hero->adjustHealth(-1);
    EXPECT_TRUE(bar->isRepaint());
    bar->setVisible(false);
    // This draw uses up any pending repaint, so a flag found below could only come from the health
    // change.
    drawnAt(1);
    hero->adjustHealth(-1);
    EXPECT_FALSE(bar->isRepaint());
    // Without a hero only the background shows.
    Singletons::player.reset();
    bar->setRepaint(true);
    EXPECT_EQ(drawnAt(1), 0xFF101010u);
}

} // namespace
} // namespace quarn
