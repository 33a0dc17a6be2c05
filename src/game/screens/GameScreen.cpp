#include "screens/GameScreen.h"

#include "animations/AbilityAnimation.h"
#include "animations/ActionBarAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/EditorAnimation.h"
#include "animations/EffectAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/GaugeFrame.h"
#include "animations/HealthBarAnimation.h"
#include "animations/LevelUpAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/ResistanceAnimation.h"
#include "animations/StatusAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "screens/AbilityGainScreen.h"
#include "screens/TalentGainScreen.h"

#include <algorithm>
#include <array>

namespace quarn {

namespace {

// The gauges overlap their neighbours by this much; their frames meet edge to edge.
constexpr int GAUGE_OVERLAP = GaugeFrame::OVERLAP;

} // namespace

// The order of the additions is the drawing order: later nodes draw over earlier ones.
GameScreen::GameScreen(int w, int h) : ScreenBase(w, h, "GameScreen") {
    // The loot tip's bottom-right corner lies on its anchor; it is added near the end so that it
    // draws over the windows and the HUD.
    const int tipX = pick(w / 2 + 207, w / 2 + 308);
    const int tipY = pick((h - 261) - (h - 600) / 2, (h - 378) - (h - 900) / 2);
    Singletons::lootTips =
        std::make_shared<LootTipAnimation>(tipX, tipY, LootTipAnimation::PIVOT_SOUTH_EAST);

    dungeonView = add(std::make_shared<GameAnimation>(w, h));
    Singletons::gameAnimation = dungeonView;
    for (const auto& window : dungeonView->getChildAnimations()) {
        add(window);
    }
    townView = add(TownAnimation::create(w, h));
    editorView = add(EditorAnimation::create(w, h));
    editorView->setEditable(true);
    for (const auto& palette : editorView->getChildAnimations()) {
        add(palette);
    }

    addEffectIcons();
    addGauges();

    const int half = pick(470, 705);
    const int bottom = hudBottom();
    auto combatLog = std::make_shared<CombatLogAnimation>(
        w / 2 - half,
        h - CombatLogAnimation::getMaximumHeight() - bottom + CombatLogAnimation::getLineHeight(),
        2 * half);
    Singletons::combatLog = combatLog;
    add(combatLog);
    combatLog->setVisible(true);

    addStatusLines();
    keepLogClear(*combatLog);

    levelUpAnimation = add(std::make_shared<LevelUpAnimation>(
        w / 2 - pick(160, 240), -pick(100, 150), w / 2 - pick(160, 240), pick(100, 150)));
    abilityGainScreen = std::make_unique<AbilityGainScreen>(w, h);
    add(abilityGainScreen->getScreenRoot());
    talentGainScreen = std::make_unique<TalentGainScreen>(w, h);
    add(talentGainScreen->getScreenRoot());

    healthBar = add(std::make_shared<HealthBarAnimation>(w / 2 - pick(133, 199), 0));
    healthBar->setVisible(true);

    add(Singletons::lootTips);
    Singletons::console = add(std::make_shared<ConsoleAnimation>(w, h));
    // Last, so that tooltips draw over everything.
    Singletons::tooltip = add(std::make_shared<ToolTipAnimation>());
}

GameScreen::~GameScreen() = default;

void GameScreen::addEffectIcons() {
    const int centre = width / 2;
    const int pitch = pick(27, 41);
    const int top = pick(8, 12);
    // Buff icons fill leftwards from the middle, debuff icons rightwards, three to a row.
    for (int i = 0; i < EFFECT_ICONS; ++i) {
        const int column = i % 3;
        const int row = i / 3;
        buffIcons[std::size_t(i)] = add(std::make_shared<EffectAnimation>(
            centre - pick(161, 243) - column * pitch, top + row * pitch));
        debuffIcons[std::size_t(i)] = add(std::make_shared<EffectAnimation>(
            centre + pick(133, 196) + column * pitch, top + row * pitch));
    }
}

int GameScreen::hudBottom() const {
    // The lowest log line and the status lines stand clear above the gauges, which stand whole
    // on the window's edge.
    return pick(64, 94) + 8;
}

void GameScreen::addGauges() {
    const int layerWidth = pick(960, 1440);
    const int gaugeHeight = AbilityAnimation::getWindowHeight();
    // The layer stands on the window's lower edge: the gauges' bottom rims show whole.
    displayLayer = add(std::make_shared<LayerAnimation>(
        width / 2 - layerWidth / 2, height - gaugeHeight, layerWidth, gaugeHeight, "DisplayLayer"));
    const int abilityPitch = AbilityAnimation::getWindowWidth() - GAUGE_OVERLAP;
    for (int kind = 0; kind < 4; ++kind) {
        displayLayer->addChild(
            std::make_shared<AbilityAnimation>(kind, kind * abilityPitch - 5, 0));
    }
    const int resistanceStart = 4 * abilityPitch;
    const int resistancePitch = ResistanceAnimation::getWindowWidth() - GAUGE_OVERLAP;
    static constexpr std::array<int, 6> RESISTANCE_ORDER = {
        ResistanceAnimation::PHYSICAL, ResistanceAnimation::FIRE,   ResistanceAnimation::FROST,
        ResistanceAnimation::SHOCK,    ResistanceAnimation::POISON, ResistanceAnimation::DISEASE};
    for (std::size_t k = 0; k < RESISTANCE_ORDER.size(); ++k) {
        displayLayer->addChild(std::make_shared<ResistanceAnimation>(
            RESISTANCE_ORDER[k], resistanceStart + int(k) * resistancePitch - 5, 0));
    }
    // A frame picture taller than the gauge's own height makes the gauge as tall as it.
    int tallest = gaugeHeight;
    for (const auto& gauge : displayLayer->children()) {
        tallest = std::max(tallest, gauge->getHeight());
    }
    displayLayer->setBounds(displayLayer->getX(), height - tallest, layerWidth, tallest);
}

void GameScreen::addStatusLines() {
    const int centre = width / 2;
    const int half = pick(470, 705);
    const int bottom = hudBottom();
    const int pitch = CombatLogAnimation::getLineOffset();
    const int lineHeight = CombatLogAnimation::getLineHeight();
    const auto icon = [this](const char* name, int x, int y) {
        auto node = add(std::make_shared<ImageAnimation>(
            ImageDefines::getImagePath(std::string(name)).value_or(std::string()), x, y));
        node->setVisible(true);
        return node;
    };
    const int iconX = centre + pick(456, 684);
    const int iconDrop = pick(4, 6);
    hungerIcon = icon("interface/hungerIcon.png", iconX, height - bottom - 2 * pitch + iconDrop);
    thirstIcon = icon("interface/thirstIcon.png", iconX, height - bottom - pitch + iconDrop);

    const int meterWidth = half - pick(16, 24);
    hungerLevel =
        add(std::make_shared<StatusAnimation>(StatusAnimation::HUNGER_LEVEL, centre,
                                              height - bottom - 2 * pitch, meterWidth, lineHeight));
    thirstLevel = add(std::make_shared<StatusAnimation>(
        StatusAnimation::THIRST_LEVEL, centre, height - bottom - pitch, meterWidth, lineHeight));
    experience = add(std::make_shared<StatusAnimation>(StatusAnimation::EXPERIENCE, centre,
                                                       height - bottom, half, lineHeight));
}

namespace {

// Where a node stands in the window while it shows.
CombatLogAnimation::Block nodeBlock(std::weak_ptr<Animation> held) {
    return [held]() -> std::optional<Animation::Rectangle> {
        const auto node = held.lock();
        if (!node || !node->isVisible()) {
            return std::nullopt;
        }
        return Animation::Rectangle{node->getAbsoluteX(), node->getAbsoluteY(), node->getWidth(),
                                    node->getHeight()};
    };
}

// Where a label's text stands in the window while it shows: a right-aligned status line takes
// only the room its text needs.
CombatLogAnimation::Block textBlock(std::weak_ptr<LabelAnimation> held) {
    return [held]() -> std::optional<Animation::Rectangle> {
        const auto label = held.lock();
        if (!label || !label->isVisible()) {
            return std::nullopt;
        }
        auto text = label->getTextBounds();
        if (text) {
            text->x += label->getAbsoluteX();
            text->y += label->getAbsoluteY();
        }
        return text;
    };
}

} // namespace

void GameScreen::keepLogClear(CombatLogAnimation& log) {
    // The hotkey bar and the pages of the dialogue window (tutorial, talk, Death's speech) lie
    // under the held history and under the log that the raised console lifts; the status lines
    // share the rows of the three newest lines.
    log.keepClearOf(nodeBlock(dungeonView->getActionBar()));
    log.keepClearOf(nodeBlock(dungeonView->getDialogueAnimation()));
    for (const auto& status : {hungerLevel, thirstLevel, experience}) {
        log.keepClearOf(textBlock(status));
    }
}

void GameScreen::visibilityChanged(bool shown) {
    if (shown) {
        if (const auto& hero = Singletons::player) {
            if (hero->isInTown()) {
                townView->setVisible(true);
            } else {
                dungeonView->setVisible(true);
            }
        }
    } else {
        dungeonView->setVisible(false);
        townView->setVisible(false);
    }
    hungerLevel->setVisible(shown);
    thirstLevel->setVisible(shown);
    experience->setVisible(shown);
    showGauges(shown);
}

void GameScreen::showGameAnimations() {
    if (Singletons::combatLog) {
        Singletons::combatLog->setVisible(true);
    }
    const auto& hero = Singletons::player;
    if (!hero) {
        return;
    }
    const bool inTown = hero->isInTown();
    townView->setVisible(inTown);
    dungeonView->setVisible(!inTown);
    hungerIcon->setVisible(true);
    thirstIcon->setVisible(true);
    hungerLevel->setVisible(true);
    thirstLevel->setVisible(true);
    experience->setVisible(true);
    showGauges(true);
    healthBar->setOpacity(1.0);
    healthBar->setRepaint(true);
    healthBar->setVisible(true);
    updateEffects(hero.get());
}

void GameScreen::hideGameAnimations() {
    if (Singletons::combatLog) {
        Singletons::combatLog->setVisible(false);
    }
    dungeonView->setVisible(false);
    townView->setVisible(false);
    hungerIcon->setVisible(false);
    thirstIcon->setVisible(false);
    hungerLevel->setVisible(false);
    thirstLevel->setVisible(false);
    experience->setVisible(false);
    displayLayer->setVisible(false);
    healthBar->setVisible(false);
    updateEffects(nullptr);
}

void GameScreen::showGauges(bool shown) {
    displayLayer->setVisible(shown);
    // Each gauge itself, not its parts: a gauge listens to the hero while it is shown.
    for (int i = 0; i < displayLayer->countChildren(); ++i) {
        displayLayer->getChild(i)->setVisible(shown);
    }
}

void GameScreen::focusDungeonView() {
    focus(dungeonView);
}

} // namespace quarn
