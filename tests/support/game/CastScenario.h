#pragma once

#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundVariants.h"
#include "dungeons/Area.h"
#include "equipment/ItemArray.h"
#include "gfx/AnimationEvent.h"
#include "gfx/Mutator.h"
#include "platform/Clock.h"
#include "support/game/FakeGameAnimation.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quarn::test {

// The recording view, ending its cast flights as the real view does: the landing is resolved by
// the view's own hand-off when the flight has played to its end.
class LandingView : public FakeGameAnimation {
public:
    void handleAnimationEvent(AnimationEvent& event) override {
        GameAnimation::handleAnimationEvent(event);
    }
};

inline std::string cellText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// A transcript of casts in turn: each cast's log lines, cues, particle effects and floating
// texts, then one line per creature or watched feature whose state changed since the last look.
// A scenario builds its level and hero, then calls `startWatching`.
class CastScenario : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = std::make_shared<LandingView>();
        Singletons::gameAnimation = view;
        // Cue variants avoid the last one played: start from none, whatever ran before.
        forgetLastSoundVariants();
    }

    // The view shows the level; what came before the first cast is not part of the transcript.
    void startWatching() {
        view->setArea(level);
        view->initAnimation();
        combatLog->takePlainLines();
        output->take();
        clearShown();
        census();
        text.clear();
    }

    // One state line per watched thing, keyed by the thing, in the order they are looked at.
    using Looks = std::vector<std::pair<const void*, std::string>>;
    // The watched features' lines, added after the creatures' ones.
    virtual void features(Looks&) {}

    // What a scene's transcript tells beyond the casts' own lines: the hero's energy and pack in
    // its state line, the watched things that went away, when a particle effect starts after
    // its cast, the miscast blasts.
    bool heroDetails = true;
    bool reportGone = false;
    bool effectDelays = false;
    bool miscastLines = true;

    // The flight plays frame by frame until its mutator ends it; the view resolves the landing.
    void finishFlight() {
        auto& cast = static_cast<CastAnimation&>(*view->getCastAnimation());
        for (int i = 0; i < 500 && cast.isRunning(); ++i) {
            clock.advance(20);
            for (int m = 0; m < cast.getMutators(); ++m) {
                cast.getMutator(m)->update(Clock::millis());
            }
        }
        EXPECT_FALSE(cast.isRunning()) << "the flight never ended";
    }

    // A launch that left a flight loaded plays it, as the cursor's command does.
    void playLoadedFlight(bool used) {
        auto& cast = static_cast<CastAnimation&>(*view->getCastAnimation());
        if (used && cast.getSource()) {
            const int starts = view->castStarts;
            view->startCastAnimation();
            EXPECT_EQ(view->castStarts, starts + 1);
            finishFlight();
        }
    }

    // One line per creature or feature whose state changed since the last look, creatures in
    // the level's order, then the features: never in the order of their addresses, which
    // change with whatever ran before.
    void census() {
        Looks now;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            std::string line = (c->isHero() ? std::string("hero") : c->getName().value_or("?")) +
                               " at " + cellText(c->getX(), c->getY());
            if (c->isDead()) {
                line += ", dead";
            } else {
                line += ", health " + std::to_string(c->getHealth()) + "/" +
                        std::to_string(c->getMaxHealth());
                if (c->isHero() && heroDetails) {
                    line += ", energy " + std::to_string(c->getEnergy()) + "/" +
                            std::to_string(c->getMaxEnergy()) + ", " +
                            std::to_string(c->getItemArray()->getItemCount()) + " in the pack";
                }
                std::string effects;
                for (int e = 0; e < c->getEffects()->getEffectCount(); ++e) {
                    const auto effect = c->getEffects()->getEffect(e);
                    effects += (effects.empty() ? "" : ", ") + effect->toString() + " " +
                               std::to_string(effect->getDuration());
                }
                if (!effects.empty()) {
                    line += "; " + effects;
                }
            }
            now.emplace_back(c.get(), line);
        }
        features(now);
        std::map<const void*, std::string> looked(now.begin(), now.end());
        if (reportGone) {
            for (const auto& [key, line] : seenOrder) {
                if (!looked.count(key)) {
                    gone.push_back(line);
                }
            }
        }
        for (const auto& [key, line] : now) {
            const auto was = seen.find(key);
            if (was == seen.end() || was->second != line) {
                state.push_back(line);
            }
        }
        seen = std::move(looked);
        seenOrder = std::move(now);
    }

    // What the view has shown so far is forgotten.
    void clearShown() {
        view->spellEffects.clear();
        view->scrollEffects.clear();
        view->wandEffects.clear();
        view->amuletEffects.clear();
        view->effects.clear();
        view->tileBursts.clear();
        view->miscastEffects.clear();
        view->bloodSpatters.clear();
        view->particleSpatters.clear();
        view->combatTexts.clear();
    }

    // Everything one cast caused, in the order the transcript keeps it.
    void write(const std::string& title, bool used) {
        text += "== " + title + (used ? "" : " (no turn)") + "\n";
        for (const auto& line : combatLog->takePlainLines()) {
            text += "log: " + line + "\n";
        }
        for (const auto& cue : output->take()) {
            text += "cue: " + cue + "\n";
        }
        for (const auto& e : view->spellEffects) {
            text += "effect: spell " + std::to_string(e.spell) + " on " + cellText(e.x, e.y) +
                    (e.alternative ? ", enlarged" : "") + "\n";
        }
        for (const auto& e : view->scrollEffects) {
            text +=
                "effect: scroll " + std::to_string(e.effect) + " on " + cellText(e.x, e.y) + "\n";
        }
        for (const auto& e : view->wandEffects) {
            text += "effect: wand " + std::to_string(e.effect) + " on " + cellText(e.x, e.y) + "\n";
        }
        for (const auto& e : view->amuletEffects) {
            text +=
                "effect: amulet " + std::to_string(e.effect) + " on " + cellText(e.x, e.y) + "\n";
        }
        for (const auto& e : view->effects) {
            text +=
                "effect: " + std::to_string(e.effect) + " on " + cellText(e.x, e.y) +
                (effectDelays && e.delay > 0 ? " after " + std::to_string(e.delay) + " ms" : "") +
                "\n";
        }
        for (const auto& b : view->tileBursts) {
            text += "effect: burst " + std::to_string(b.imageIndex) + " on " + cellText(b.x, b.y) +
                    "\n";
        }
        if (miscastLines) {
            for (const auto& m : view->miscastEffects) {
                text += "effect: miscast on " + cellText(m.x, m.y) + "\n";
            }
        }
        for (const auto& b : view->bloodSpatters) {
            text += "effect: blood on " + cellText(b.x, b.y) + "\n";
        }
        for (const auto& b : view->particleSpatters) {
            text += "effect: bleeding on " + cellText(b.x, b.y) + "\n";
        }
        for (const auto& t : view->combatTexts) {
            text += "text: \"" + t.text + "\" over " + cellText(t.x, t.y) + "\n";
        }
        clearShown();
        census();
        for (const auto& line : gone) {
            text += "gone: " + line + "\n";
        }
        for (const auto& line : state) {
            text += "now: " + line + "\n";
        }
        gone.clear();
        state.clear();
    }

    // The hero rests between casts: every cast is paid from full energy, none from health.
    // What the rest itself shows (the energy's floating text) is not the cast's.
    void rest() {
        hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
        view->combatTexts.clear();
        census();
        state.clear();
    }

    std::shared_ptr<Creature> newest(const std::function<bool(const Creature&)>& match) const {
        for (int i = level->getCreatureCount() - 1; i >= 0; --i) {
            const auto c = level->getCreature(i);
            if (!c->isDead() && match(*c)) {
                return c;
            }
        }
        return nullptr;
    }

    ManualClock clock;
    std::shared_ptr<LandingView> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::map<const void*, std::string> seen;
    Looks seenOrder;
    std::vector<std::string> state;
    std::vector<std::string> gone;
    std::string text;
};

} // namespace quarn::test
