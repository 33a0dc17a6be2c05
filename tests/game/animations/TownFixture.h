#pragma once

#include "game/animations/ItemWindowFixture.h"
#include "gfx/WidgetTestSupport.h"

#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "equipment/ItemArray.h"
#include "gfx/Mutator.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "platform/Clock.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace quarn::test {

// A hero in the town on an offscreen surface: seven empty 14 x 3 stocks of the hero's, the
// loot tip registered, the focus requests handed to the surface, and the clock in the test's
// hand so that the slides can be run to their end.
class TownTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        client->surface = surface.get();
        makeTown(960, 600);
    }

    void makeTown(int width, int height) {
        Singletons::lootTips = std::make_shared<LootTipAnimation>(800, 500, 4);
        hero = Player::create();
        for (auto& stock : hero->getTownItems()) {
            stock = std::make_shared<ItemArray>(Player::TOWN_WIDTH, Player::TOWN_HEIGHT);
        }
        if (surface->getWidth() != width) {
            surface = std::make_unique<Sequencer>(width, height);
            client->surface = surface.get();
        }
        town = TownAnimation::create(width, height);
        town->setMerchandise(hero->getTownItems());
        show(town);
        // As the game screen does: its whole tree enabled, then the town shown for the hero.
        town->setEnabled(true, true);
        town->setVisible(true);
    }

    // Runs every running slide and growth to its end.
    void settle() {
        clock.advance(TownAnimation::SLIDE_TIME + 1);
        for (const auto& node : {std::static_pointer_cast<Animation>(town->getInventoryAnimation()),
                                 std::static_pointer_cast<Animation>(town->getTradeAnimation())}) {
            for (int i = 0; i < node->getMutators(); ++i) {
                node->getMutator(i)->update(Clock::millis());
            }
        }
    }

    // A press of the button, as a click or Enter on it delivers it.
    void pressButton(const std::shared_ptr<Animation>& button) {
        ActionEvent event(button.get(), ActionEvent::ACTION_PERFORMED, std::nullopt);
        town->actionPerformed(event);
    }
    void command(const std::shared_ptr<Animation>& source, const std::string& text) {
        ActionEvent event(source.get(), ActionEvent::ACTION_PERFORMED, text);
        town->actionPerformed(event);
    }

    static KeyEvent keyEvent(int code, bool pressed = true) {
        const char32_t c = code == KeyEvent::VK_ESCAPE ? U'\x1b' : KeyEvent::CHAR_UNDEFINED;
        return KeyEvent(pressed ? KeyEvent::KEY_PRESSED : KeyEvent::KEY_RELEASED, 0, 0, code, c);
    }
    int codeOf(int action) const { return keyConfig->getKeyCode(action); }

    // A key press on the town node; whether the town consumed it.
    bool key(int code) {
        auto event = keyEvent(code);
        town->handleKeyEvent(event);
        return event.isConsumed();
    }
    bool actionKey(int action) { return key(codeOf(action)); }
    void releaseAction(int action) {
        auto event = keyEvent(codeOf(action), false);
        town->handleKeyEvent(event);
    }
    // A key press on one of the town's widgets.
    void widgetKey(const std::shared_ptr<Animation>& node, int code) {
        auto event = keyEvent(code);
        town->handleKeyEvent(event, node.get());
    }

    std::shared_ptr<Animation> lastFocus() const {
        return client->focusRequests.empty() ? nullptr : client->focusRequests.back();
    }

    std::shared_ptr<ItemArray> pack() const { return hero->getItemArray(); }
    std::shared_ptr<ItemArray> stock(int category) const { return hero->getTownItems()[category]; }

    template <typename Kind>
    std::shared_ptr<Kind> ware(const std::string& name, int baseCost, int properties) {
        auto made = item<Kind>(name, 1, 1);
        made->setBaseCost(baseCost);
        made->setProperties(properties);
        return made;
    }

    // How often the tab sound started since the last call.
    int tabSounds() {
        const auto played = sounds.played();
        return int(std::count(played.begin(), played.end(), "tab"));
    }

    InterfaceSounds sounds;
    ManualClock clock;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TownAnimation> town;
};

} // namespace quarn::test
