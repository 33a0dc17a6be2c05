#pragma once

#include "support/game/GameTest.h"

#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "equipment/ItemArray.h"
#include "gfx/AnimationEvent.h"
#include "gfx/Mutator.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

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

// A level whose hero launches one magic effect after another, each flight played frame by frame
// to its end, and a transcript of what every one of them caused: log lines, cues, the view's
// effects and the changed state of every creature and tile.
class CastScenario : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = std::make_shared<LandingView>();
        Singletons::gameAnimation = view;
    }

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

    // Plays the flight a launch left loaded, as the cursor's command does.
    void playLoadedFlight(bool used) {
        auto& cast = static_cast<CastAnimation&>(*view->getCastAnimation());
        if (used && cast.getSource()) {
            const int starts = view->castStarts;
            view->startCastAnimation();
            EXPECT_EQ(view->castStarts, starts + 1);
            finishFlight();
        }
    }

    // One line per creature or tile whose state changed since the last look, in the order of
    // the level's lists (never by address, which differs from run to run).
    void census() {
        std::vector<std::pair<const void*, std::string>> now;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            std::string line = (c->isHero() ? std::string("hero") : c->getName().value_or("?")) +
                               " at " + cellText(c->getX(), c->getY());
            if (c->isDead()) {
                line += ", dead";
            } else {
                line += ", health " + std::to_string(c->getHealth()) + "/" +
                        std::to_string(c->getMaxHealth());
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
        for (int i = 0; i < level->getTileCount(); ++i) {
            const auto t = level->getTile(i);
            now.emplace_back(t.get(), "tile " + t->getName().value_or("?") + " at " +
                                          cellText(t->getX(), t->getY()) +
                                          (t->isHidden() ? ", hidden" : ""));
        }
        std::map<const void*, std::string> lookup(now.begin(), now.end());
        for (const auto& [key, line] : seenOrder) {
            if (!lookup.count(key)) {
                gone.push_back(line);
            }
        }
        for (const auto& [key, line] : now) {
            const auto was = seen.find(key);
            if (was == seen.end() || was->second != line) {
                state.push_back(line);
            }
        }
        seen = std::move(lookup);
        seenOrder = std::move(now);
    }

    // Everything one launch caused, in the order the transcript keeps it.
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
        for (const auto& e : view->wandEffects) {
            text += "effect: wand " + std::to_string(e.effect) + " on " + cellText(e.x, e.y) + "\n";
        }
        for (const auto& e : view->effects) {
            text += "effect: " + std::to_string(e.effect) + " on " + cellText(e.x, e.y) +
                    (e.delay > 0 ? " after " + std::to_string(e.delay) + " ms" : "") + "\n";
        }
        for (const auto& b : view->tileBursts) {
            text += "effect: burst " + std::to_string(b.imageIndex) + " on " + cellText(b.x, b.y) +
                    "\n";
        }
        for (const auto& b : view->bloodSpatters) {
            text += "effect: blood on " + cellText(b.x, b.y) + "\n";
        }
        for (const auto& t : view->combatTexts) {
            text += "text: \"" + t.text + "\" over " + cellText(t.x, t.y) + "\n";
        }
        view->spellEffects.clear();
        view->wandEffects.clear();
        view->effects.clear();
        view->tileBursts.clear();
        view->miscastEffects.clear();
        view->bloodSpatters.clear();
        view->combatTexts.clear();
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

    ManualClock clock;
    std::shared_ptr<LandingView> view;
    std::shared_ptr<Area> level;
    std::map<const void*, std::string> seen;
    std::vector<std::pair<const void*, std::string>> seenOrder;
    std::vector<std::string> state;
    std::vector<std::string> gone;
    std::string text;
};

} // namespace quarn::test
