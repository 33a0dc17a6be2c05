#pragma once

#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "defines/SoundDefines.h"
#include "dungeons/Location.h"
#include "equipment/Amulet.h"
#include "equipment/Scroll.h"
#include "gfx/AnimationEvent.h"
#include "gfx/AnimationListener.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// The dungeon view as the rules see it, without drawing: it keeps every request it is given and
// treats each animation as finished the moment it starts. Members join as the rules call them.
class FakeGameAnimation : public GameAnimation {
public:
    // The stop events handed in for unseen actions, by their animation.
    void handleAnimationEvent(AnimationEvent& event) override {
        if (event.getID() == AnimationEvent::ANIMATION_STOPPED) {
            stopEvents.push_back(event.getSource());
        }
    }
    void startMoveAnimation() override {
        ++moveStarts;
        GameAnimation::startMoveAnimation();
    }
    void startCastAnimation() override {
        ++castStarts;
        GameAnimation::startCastAnimation();
    }
    void startShootAnimation() override {
        ++shootStarts;
        GameAnimation::startShootAnimation();
    }
    void startThrowAnimation() override {
        ++throwStarts;
        GameAnimation::startThrowAnimation();
    }
    void startChargeAnimation() override {
        ++chargeStarts;
        GameAnimation::startChargeAnimation();
    }
    // Kept, then handled as the view does (the profile marks the page as seen).
    void showTutorial(int page) override {
        tutorials.push_back(page);
        GameAnimation::showTutorial(page);
    }

    // Counted, then the cursor forgets its target as the view's does.
    void clearCursor() override {
        ++cursorClears;
        GameAnimation::clearCursor();
    }
    // The picture of blood bursting on a cell (the markers' burst).
    void showBloodSpatter(int x, int y) override { bloodSpatters.emplace_back(x, y); }
    void showDialogue(const std::shared_ptr<Creature>& creature) override {
        dialogues.push_back(creature);
    }
    void showLootAnimation(int x, int y) override { lootWindows.emplace_back(x, y); }

    struct TileBurst {
        int x;
        int y;
        int imageIndex;
        bool operator==(const TileBurst&) const = default;
    };
    void showTileExplosion(int x, int y, int imageIndex) override {
        tileBursts.push_back({x, y, imageIndex});
    }

    struct CombatText {
        std::string text;
        int x;
        int y;
        int duration;
        bool operator==(const CombatText&) const = default;
    };
    using GameAnimation::showCombatText;
    void showCombatText(const std::string& text, int x, int y, int duration) override {
        combatTexts.push_back({text, x, y, duration});
    }
    // The floating texts but the losses that every wound of a creature floats ("$7-5").
    std::vector<CombatText> textsBesideWounds() const {
        std::vector<CombatText> kept;
        for (const auto& shown : combatTexts) {
            if (shown.text.rfind("$7-", 0) != 0) {
                kept.push_back(shown);
            }
        }
        return kept;
    }

    struct Effect {
        int effect;
        int x;
        int y;
        int delay;
        // Shown without its sound.
        bool mute = false;
        bool operator==(const Effect&) const = default;
    };
    using GameAnimation::showEffect;
    void showEffect(int effect, int x, int y, int delay, bool mute) override {
        effects.push_back({effect, x, y, delay, mute});
    }

    struct SpellEffect {
        int spell;
        int x;
        int y;
        bool alternative;
        bool operator==(const SpellEffect&) const = default;
    };
    void showSpellEffect(int spell, int x, int y, bool alternative) override {
        spellEffects.push_back({spell, x, y, alternative});
    }
    // What a wand, an amulet or a scroll asked to show: its effect bit and the cell.
    struct ItemEffect {
        int effect;
        int x;
        int y;
        bool operator==(const ItemEffect&) const = default;
    };
    using WandEffect = ItemEffect;
    using AmuletEffect = ItemEffect;
    using ScrollEffect = ItemEffect;
    void showWandEffect(int effect, int x, int y) override {
        wandEffects.push_back({effect, x, y});
    }
    void showAmuletEffect(const std::shared_ptr<Amulet>& amulet, int x, int y) override {
        amuletEffects.push_back({amulet ? amulet->getEffect() : 0, x, y});
    }
    void showScrollEffect(const std::shared_ptr<Scroll>& scroll, int x, int y) override {
        scrollEffects.push_back({scroll ? scroll->getEffect() : 0, x, y});
    }
    void showRefillEffect(int x, int y) override { refillEffects.emplace_back(x, y); }
    // Kept, and the miscast cue sounds as the view's does; no particle layer is built.
    void showMiscastEffect(int x, int y) override {
        miscastEffects.emplace_back(x, y);
        SoundDefines::playSpellMiscastSound(Location{x, y});
    }

    std::vector<Animation*> stopEvents;
    int moveStarts = 0;
    int chargeStarts = 0;
    int castStarts = 0;
    int shootStarts = 0;
    int throwStarts = 0;
    int cursorClears = 0;
    std::vector<int> tutorials;
    std::vector<std::shared_ptr<Creature>> dialogues;
    std::vector<Location> lootWindows;
    std::vector<Location> bloodSpatters;
    // The particle layer's blood spurts, kept by cell; their random side is never drawn.
    std::vector<Location> particleSpatters;
    std::vector<TileBurst> tileBursts;
    std::vector<SpellEffect> spellEffects;
    std::vector<WandEffect> wandEffects;
    std::vector<AmuletEffect> amuletEffects;
    std::vector<Location> refillEffects;
    std::vector<ScrollEffect> scrollEffects;
    std::vector<Location> miscastEffects;
    std::vector<CombatText> combatTexts;
    std::vector<Effect> effects;

protected:
    // A layer that reads no effect files and keeps its blood spurts instead of playing them.
    class RecordingParticles : public ParticleEffectLayer {
    public:
        RecordingParticles(int width, int height, std::vector<Location>& kept)
            : ParticleEffectLayer(width, height, WithoutEffectFiles{}), spatters(kept) {}
        using ParticleEffectLayer::showBloodSpatter;
        void showBloodSpatter(int x, int y) override { spatters.emplace_back(x, y); }

    private:
        std::vector<Location>& spatters;
    };
    std::shared_ptr<ParticleEffectLayer> makeParticleEffects(int width, int height) override {
        return std::make_shared<RecordingParticles>(width, height, particleSpatters);
    }
};

} // namespace quarn::test
