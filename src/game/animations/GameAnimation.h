#pragma once

#include "animations/AreaAnimation.h"
#include "creatures/CreatureEvent.h"
#include "util/StateMachine.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Area;
class CombatTextAnimation;
class Creature;
class Image;
class ParticleEffectLayer;

// The dungeon view: the hero's level drawn around the hero, its projectile and movement
// animations and the tutorial panel.
class GameAnimation : public AreaAnimation, public CreatureListener {
public:
    static constexpr int SHOOT_ANIMATIONS = 6;
    // How long floating combat text stays, in ms, unless the caller says otherwise.
    static constexpr int COMBAT_TEXT_DURATION = 1000;
    // Floating texts shown at once; one more is dropped.
    static constexpr int COMBAT_TEXT_ANIMS = 32;
    // The blood splash frame of the tile sheet.
    static constexpr int BLOOD_SPATTER_FRAME = 63;

    // A view of the window's size.
    explicit GameAnimation(int width = 960, int height = 600);
    ~GameAnimation() override = default;

    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<GameAnimation> create();

    std::vector<std::shared_ptr<Animation>> getChildAnimations() override { return {}; }
    void initAnimation() override {}
    void exitAnimation() override {}
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

    // Shows the level (none allowed) with its light worked out, centred on the hero.
    void setArea(const std::shared_ptr<Area>& level) override;
    // Also keeps the particle layer's origin on the level's cell (0, 0), so that effects and
    // texts given in level pixels land on their cells.
    void setCenterLocation(int x, int y) override;

    // The frame: at most one step of the turn loop, none while a repaint is pending, then the
    // held input while the loop waits for the hero, then the level.
    void update(Graphics& g) override;
    // The turn loop the frame advances; its states register with it. The state in which the
    // hero's held input is handed on is set apart.
    StateMachine& getStateMachine() { return stateMachine; }
    void setWaitForInputState(State* state) { waitForInputState = state; }
    // Input that would act while a creature's animation plays is held: the first key and the
    // first click; a later one is dropped. True when it was held.
    bool holdKeyEvent(const KeyEvent& event);
    bool holdMouseEvent(const MouseEvent& event);
    // An animation of the hero's or a creature's action is playing.
    bool isWaitingForAnimation() const { return waitForAnimation; }
    void setWaitingForAnimation(bool waiting) { waitForAnimation = waiting; }
    // The hero died and the verdict is shown.
    bool isWaitingForDeath() const { return waitForDeath; }

    // The places of the windows over the view, from its height and the cell size.
    int getMinimumWindowWidth() const;
    int getHorizontalWindowOffset() const;
    int getVerticalWindowOffset() const;
    int getActionBarLeftOffset() const;
    int getActionBarBottomOffset() const;

    // The hero's changes shown over the hero: health, energy and experience as floating
    // numbers, new levels' rewards, hunger and thirst, friends gained and lost.
    void handleCreatureEvent(const CreatureEvent& event) override;

    std::shared_ptr<Animation> getMoveAnimation() const { return moveAnimation; }
    std::shared_ptr<Animation> getCastAnimation() const { return castAnimation; }
    std::shared_ptr<Animation> getThrowAnimation() const { return throwAnimation; }
    // None unless 0 <= kind < 6.
    std::shared_ptr<Animation> getShootAnimation(int kind) const;
    // Plays the prepared move: one step of 200 ms from its start to its stop cell; a charge in
    // two legs, 100 ms for each cell from start to stop.
    virtual void startMoveAnimation();
    virtual void startChargeAnimation();
    // Plays the prepared cast from the caster's cell to its target, 50 ms a cell.
    virtual void startCastAnimation();
    // Plays the prepared shot: arrow 0 always, arrows 1 to 5 when in use, 50 ms a cell each.
    virtual void startShootAnimation();
    // Plays the prepared throw from the thrower's cell to its target, 70 ms a cell.
    virtual void startThrowAnimation();

    // Shows a tutorial page not shown before (or the death message, -1) in the dialogue panel
    // and marks it in the profile; 0 or an already shown page hides the panel.
    virtual void showTutorial(int page);
    // Opens the creature's dialogue window and the loot window of a cell; the windows belong to
    // the game screen, which opens them when it is shown.
    virtual void showDialogue(const std::shared_ptr<Creature>&) {}
    virtual void showLootAnimation(int, int) {}
    // Shows the blood spatter picture bursting at the cell; no effect on the game.
    virtual void showBloodSpatter(int x, int y);
    // Shows picture imageIndex of the tile sheet bursting apart on the cell; nothing for a
    // negative index.
    virtual void showTileExplosion(int x, int y, int imageIndex);
    // Floats the coloured text above the cell for the duration in ms, within the hero's
    // hearing range; no effect on the game.
    virtual void showCombatText(const std::string& text, int x, int y, int duration);
    void showCombatText(const std::string& text, int x, int y) {
        showCombatText(text, x, y, COMBAT_TEXT_DURATION);
    }
    // The particle layer: effect number `effect` ("effects/effect<effect>.xml") on the cell after
    // `delay` ms (0 at once).
    virtual void showEffect(int effect, int x, int y, int delay);
    // The particle effects of one spell bit on the cell; `alternative` asks for the exploding
    // form of the orbs. Nothing for a value that is not one spell.
    virtual void showSpellEffect(int spell, int x, int y, bool alternative);
    // The glow on the holder of a blessed potion that refills or a wand that renews itself.
    virtual void showRefillEffect(int x, int y);
    // The blast of a spell gone wrong, with the miscast cue when the cell is within hearing.
    virtual void showMiscastEffect(int x, int y);

    // The particle layer, made with the combat texts under it on first use; the view hangs it
    // under itself and keeps its origin on the level's cell (0, 0).
    std::shared_ptr<ParticleEffectLayer> getParticleEffects();
    // The floating text label of an index 0..31 (none outside), in the layer after its particles.
    std::shared_ptr<CombatTextAnimation> getCombatText(int index);
    // Leaving the view ends every floating text at once.
    void hideCombatTexts();

    // The page in the panel, 0 while the panel is hidden.
    int getShownTutorial() const { return shownTutorial; }
    // The player closed the page: the follow-up page, if any, takes its place.
    void closeTutorial();

protected:
    // Checks for the hero's death before the cells are drawn.
    void render(Graphics& g, const CellRect& cells) override;

private:
    void checkDeath();

    StateMachine stateMachine;
    State* waitForInputState = nullptr;
    std::optional<KeyEvent> delayedKeyEvent;
    std::optional<MouseEvent> delayedMouseEvent;
    bool waitForAnimation = false;
    bool waitForDeath = false;

    // The tile sheet the markers burst pictures of.
    std::shared_ptr<Image> getTileSheet() const;

    std::shared_ptr<ParticleEffectLayer> particleEffects;
    std::array<std::shared_ptr<CombatTextAnimation>, COMBAT_TEXT_ANIMS> combatTexts;
    std::shared_ptr<Animation> moveAnimation;
    std::shared_ptr<Animation> castAnimation;
    std::shared_ptr<Animation> throwAnimation;
    std::shared_ptr<Animation> shootAnimations[SHOOT_ANIMATIONS];
    int shownTutorial = 0;
};

} // namespace quarn
