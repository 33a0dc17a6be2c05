#include "screens/GameScreen.h"

#include "animations/CombatLogAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/LootTipAnimation.h"
#include "defines/Singletons.h"
#include "gfx/animations/ToolTipAnimation.h"

namespace quarn {

GameScreen::GameScreen(int w, int h) : StandInScreen(w, h, "Game") {
    // The level fills the screen; everything else draws over it.
    titleLabel->setVisible(false);
    dungeonView = std::make_shared<GameAnimation>(w, h);
    Singletons::gameAnimation = dungeonView;
    screenRoot->addChild(dungeonView, 0);
    for (const auto& window : dungeonView->getChildAnimations()) {
        add(window);
    }

    // The loot tip's bottom-right corner lies on its anchor; it is added near the end so that it
    // draws over the windows.
    const int tipX = pick(w / 2 + 207, w / 2 + 308);
    const int tipY = pick((h - 261) - (h - 600) / 2, (h - 378) - (h - 900) / 2);
    Singletons::lootTips =
        std::make_shared<LootTipAnimation>(tipX, tipY, LootTipAnimation::PIVOT_SOUTH_EAST);

    const int half = pick(470, 705);
    const int bottom = pick(64, 94);
    auto combatLog = std::make_shared<CombatLogAnimation>(
        w / 2 - half,
        h - CombatLogAnimation::getMaximumHeight() - bottom + CombatLogAnimation::getLineHeight(),
        2 * half);
    Singletons::combatLog = combatLog;
    add(combatLog);
    combatLog->setVisible(true);

    add(Singletons::lootTips);
    Singletons::console = add(std::make_shared<ConsoleAnimation>(w, h));
    // Last, so that tooltips draw over everything.
    Singletons::tooltip = add(std::make_shared<ToolTipAnimation>());
}

void GameScreen::enterEditor(bool /*newMap*/) {
    screenRoot->setEnabled(true, true);
    screenRoot->setVisible(true);
    screenRoot->setOpacity(1.0);
    hideGameAnimations();
}

void GameScreen::exitEditor() {
    showGameAnimations();
}

void GameScreen::showGameAnimations() {
    if (dungeonView && dungeonView->getArea()) {
        dungeonView->setVisible(true);
    }
    if (Singletons::combatLog) {
        Singletons::combatLog->setVisible(true);
    }
}

void GameScreen::hideGameAnimations() {
    if (dungeonView) {
        dungeonView->setVisible(false);
    }
    if (Singletons::combatLog) {
        Singletons::combatLog->setVisible(false);
    }
}

} // namespace quarn
