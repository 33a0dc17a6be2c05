#pragma once

#include "animations/HeroListening.h"
#include "creatures/CreatureEvent.h"
#include "screens/ScreenBase.h"

#include <array>
#include <memory>

namespace quarn {

class AbilityAnimation;
class AbilityGainScreen;
class Area;
class CombatLogAnimation;
class Creature;
class EditorAnimation;
class EffectAnimation;
class GameAnimation;
class HealthBarAnimation;
class ImageAnimation;
class LevelUpAnimation;
class ResistanceAnimation;
class StatusAnimation;
class TalentGainScreen;
class TownAnimation;

// The screen the game is played on. It hosts the dungeon view, the town and the map editor, and
// owns everything drawn around them: the health bar, the effect icons, the ability and
// resistance gauges, the hunger, thirst and experience lines, the combat log, the level-up
// banner, the loot tip, the console and the shared tooltip (the last four published through the
// registry). While a hero plays it listens to the hero and turns its notices into what the
// player sees.
class GameScreen : public ScreenBase, public CreatureListener {
public:
    static constexpr int EFFECT_ICONS = 15;

    GameScreen(int width, int height);
    ~GameScreen() override;

    // Attaches the screen to the current hero and prepares play: a hero without a level gets a
    // first dungeon level with its up entrance. Without a hero the game is closed instead.
    void enterGame();
    // Detaches from the hero, closes the dungeon view and hides the screen.
    void exitGame();

    // Shows the screen with the map editor instead of the game views.
    void enterEditor(bool newMap);
    // Closes the editor and shows the game views again.
    void exitEditor();

    void handleCreatureEvent(const CreatureEvent& event) override;

    // The dungeon view takes the focus itself when it is shown.
    std::shared_ptr<Animation> getFocusTarget() override { return nullptr; }
    void actionPerformed(ActionEvent&) override {}

    // For the screen's tests: what the player sees of the HUD.
    const std::shared_ptr<EffectAnimation>& getBuffIcon(int i) const { return buffIcons.at(i); }
    const std::shared_ptr<EffectAnimation>& getDebuffIcon(int i) const { return debuffIcons.at(i); }
    const std::shared_ptr<LayerAnimation>& getDisplayLayer() const { return displayLayer; }
    const std::shared_ptr<LevelUpAnimation>& getLevelUpAnimation() const {
        return levelUpAnimation;
    }
    const std::shared_ptr<HealthBarAnimation>& getHealthBar() const { return healthBar; }
    const std::shared_ptr<StatusAnimation>& getHungerLevel() const { return hungerLevel; }
    const std::shared_ptr<StatusAnimation>& getThirstLevel() const { return thirstLevel; }
    const std::shared_ptr<StatusAnimation>& getExperience() const { return experience; }
    const std::shared_ptr<ImageAnimation>& getHungerIcon() const { return hungerIcon; }
    const std::shared_ptr<ImageAnimation>& getThirstIcon() const { return thirstIcon; }
    AbilityGainScreen& getAbilityGainScreen() const { return *abilityGainScreen; }
    TalentGainScreen& getTalentGainScreen() const { return *talentGainScreen; }

protected:
    // Beyond the convention: the dungeon view or the town is shown with the screen (the other
    // keeps its state), both are hidden with it, and the status lines and gauges follow it.
    void visibilityChanged(bool shown) override;

private:
    // The level the hero entered play on, held while the hero plays (a creature only refers to
    // its level); the dungeon view holds the level it shows as well.
    std::shared_ptr<Area> playLevel;

    std::shared_ptr<GameAnimation> dungeonView;
    std::shared_ptr<TownAnimation> townView;
    std::shared_ptr<EditorAnimation> editorView;
    std::shared_ptr<LayerAnimation> displayLayer;
    std::shared_ptr<ImageAnimation> hungerIcon;
    std::shared_ptr<ImageAnimation> thirstIcon;
    std::shared_ptr<StatusAnimation> hungerLevel;
    std::shared_ptr<StatusAnimation> thirstLevel;
    std::shared_ptr<StatusAnimation> experience;
    std::array<std::shared_ptr<EffectAnimation>, EFFECT_ICONS> buffIcons;
    std::array<std::shared_ptr<EffectAnimation>, EFFECT_ICONS> debuffIcons;
    std::shared_ptr<LevelUpAnimation> levelUpAnimation;
    std::unique_ptr<AbilityGainScreen> abilityGainScreen;
    std::unique_ptr<TalentGainScreen> talentGainScreen;
    std::shared_ptr<HealthBarAnimation> healthBar;

    // The screen's registration with the hero, from entering play to leaving it.
    HeroListening heroListening{this};

    void addEffectIcons();
    void addGauges();
    // How far the combat log's and the status lines' foot stands above the window's edge.
    int hudBottom() const;
    void addStatusLines();
    // The log's lines stand clear of what else is drawn where they are.
    void keepLogClear(CombatLogAnimation& log);

    // Places the hero on a first level with its way up (and its dog, where the account has one).
    bool placeOnFirstLevel(const std::shared_ptr<class Player>& hero);
    void showGauges(bool shown);
    void showGameAnimations();
    void hideGameAnimations();
    // Shows what the creature's effects, weapons, amulet and unspent talents mean; none hides
    // every icon.
    void updateEffects(const Creature* creature);
    void checkAbilityGains(const Creature* creature);
    void focusDungeonView();
};

} // namespace quarn
