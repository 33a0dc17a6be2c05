/*
 * Turns what happens to the hero into what the player sees: rising texts, blood, repainted
 * windows, a tutorial page and marks in the profile. Events from other creatures are dropped at
 * the start. An event brings only the old value, and the new one is read from the hero, so a shown
 * amount is the difference between the two. A change of location recentres the view and may then
 * carry on a quick shot, whose cursor is put off until the creature lock is released.
 */
#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "animations/TalentWindowAnimation.h"

#include "creatures/CreatureLock.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/TutorialDefines.h"
#include "knowledge/Talents.h"
#include "logic/Hunger.h"
#include "logic/Thirst.h"
#include "states/ProcessInputState.h"

#include <string>

namespace quarn {

namespace {

// How a new hunger or thirst level is shown: the bands between wanting and having too much
// show nothing.
struct MeterText {
    // A colour code that is put directly before the level's name in the shown text.
    const char* colour;
    int duration;
};

// Levels 0, 6 and 7 show for 3500, 1 and 5 for 2500, and 2 to 4 not at all. The caller looks up a
// name only when it gets a value, so a level outside 0 to 7 never reaches the name tables.
std::optional<MeterText> meterText(int level) {
    switch (level) {
    case 0:
    case 6:
    case 7:
        return MeterText{"$1", 3500};
    case 1:
    case 5:
        return MeterText{"$0", 2500};
    default:
        return std::nullopt;
    }
}

} // namespace

// Runs after each change of the hero's location, but acts only while the process state still
// carries the quick shot talent.
void GameAnimation::followQuickShot(Player& hero) {
    if (!processState || processState->getTalent() != Talents::QUICK_SHOT) {
        return;
    }
    // The step was the first half of the talent: the shot follows before anyone else acts.
    hero.setFreeTurn(true);
    // Cleared at once, so that the hero's next change of location does not bring up the cursor
    // again.
    processState->setTalent(0);
    // A view that no shared pointer owns gives null here. Nothing could then guard a delayed call
    // against the view's end, so the cursor is shown straight away.
    auto self = std::dynamic_pointer_cast<GameAnimation>(weak_from_this().lock());
    if (!self) {
        showAttackCursor(Talents::QUICK_SHOT);
        return;
    }
    // The cursor's prompt is a log line: it waits until the hero's lock is let go.
    CreatureLock::later([view = std::weak_ptr<GameAnimation>(self)] {
        // The waiting call holds the view only weakly: it does not keep it alive, and does nothing
        // if the view has gone by then.
        if (auto shown = view.lock()) {
            shown->showAttackCursor(Talents::QUICK_SHOT);
        }
    });
}

void GameAnimation::handleCreatureEvent(const CreatureEvent& event) {
    const auto& hero = Singletons::player;
    if (!hero || event.getSource() != hero.get()) {
        return;
    }
    const int x = hero->getX(), y = hero->getY();
    // Its meaning depends on the event: an earlier amount for health, energy and experience, but
    // for STATUS_CHANGED the number of the meter that moved.
    const int old = event.getOldValue();
    auto profile = Singletons::keyConfig;
    switch (event.getID()) {
    case CreatureEvent::HEALTH_MODIFIED: {
        // From 30 down to 22 the change is -8 and the text "$1-8", with the sign coming from the
        // number itself. A gain needs its plus added, and a change of 0 counts as a gain.
        const int change = hero->getHealth() - old;
        if (change >= 0) {
            showCombatText("$2+" + std::to_string(change), x, y, 1500);
        } else {
            showCombatText("$1" + std::to_string(change), x, y, 3500);
            getParticleEffects()->showBloodSpatter(x, y);
        }
        break;
    }
    case CreatureEvent::ENERGY_MODIFIED:
        // Energy spent shows nothing, only energy won back.
        if (hero->getEnergy() > old) {
            showCombatText("$3+" + std::to_string(hero->getEnergy() - old), x, y, 1000);
        }
        break;
    case CreatureEvent::EXPERIENCE_GAINED:
        showCombatText("$0+" + std::to_string(hero->getExperience() - old), x, y, 1000);
        break;
    case CreatureEvent::LEVEL_GAINED:
        if (!profile) {
            break;
        }
        if (hero->getLevel() == Creature::MAX_LEVEL) {
            if (hero->isStrangeTrip()) {
                profile->setHeritage(RewardDefines::ONE_STRANGE_TRIP, true);
            }
            if (hero->isPandamonium()) {
                profile->setHeritage(RewardDefines::THE_PANDAMONIUM, true);
            }
            if (hero->isDarkPassenger()) {
                profile->setChallenge(RewardDefines::THE_DWELLER, true);
            }
        }
        // Tested at level 10 and at each later level gained, while the marks above are set at the
        // highest level alone.
        if (hero->getLevel() >= 10 && hero->isPeacefulHippie()) {
            profile->setChallenge(RewardDefines::THE_PACIFIST, true);
        }
        break;
    case CreatureEvent::EFFECTS_CHANGED:
        hero->redrawImage();
        // A hero who has lost control of their own hands or wits cannot keep rummaging.
        if (lootWindowVisible &&
            (hero->isAfraid() || hero->isAsleep() || hero->isBlinded() || hero->isCharmed() ||
             hero->isConfused() || hero->isEnvious() || hero->isFrenzied() || hero->isGreedy() ||
             hero->isLustful() || hero->isParalysed() || hero->isPolymorphed() ||
             hero->isReckless() || hero->isStunned())) {
            hideLootAnimation();
            hideTip();
        }
        break;
    case CreatureEvent::LOCATION_CHANGED:
        // The view is centred on the new tile before the quick shot's cursor can come up.
        setCenterLocation(x, y);
        followQuickShot(*hero);
        break;
    case CreatureEvent::TALENT_LEARNED:
    case CreatureEvent::TALENT_FORGOTTEN:
        // The selected talent may be the one just forgotten, so the selection is dropped.
        // bindTalent ignores a selection of 0.
        talentWindow->setTalent(0);
        talentWindow->setRepaint(true);
        // A forgotten talent takes its hotkey with it.
        actionBar->setRepaint(true);
        break;
    case CreatureEvent::SPELL_LEARNED:
    case CreatureEvent::SPELL_FORGOTTEN:
        // The selected row may lie past the spells now known: Enter would cast nothing.
        castWindow->setSpell(0);
        castWindow->setRepaint(true);
        actionBar->setRepaint(true);
        break;
    case CreatureEvent::FRIEND_GAINED:
        showCombatText("$2Friend Gained", x, y, 3500);
        // The profile is tested here because showTutorial takes every page as unseen without one,
        // and would open this page for each new friend.
        if (profile && !profile->getTutorial(TutorialDefines::ORDER_FRIENDS)) {
            showTutorial(TutorialDefines::ORDER_FRIENDS);
        }
        break;
    case CreatureEvent::FRIEND_LOST:
        showCombatText("$1Friend Lost", x, y, 2500);
        break;
    case CreatureEvent::STATUS_CHANGED: {
        // Here 0 stands for hunger and 1 for thirst; other values are ignored.
        const bool hunger = old == 0;
        if (!hunger && old != 1) {
            break;
        }
        const int level = hunger ? hero->getHungerLevel() : hero->getThirstLevel();
        if (auto shown = meterText(level)) {
            const char* name = hunger ? Hunger::HUNGER_LEVELS[std::size_t(level)]
                                      : Thirst::THIRST_LEVELS[std::size_t(level)];
            showCombatText(std::string(shown->colour) + name, x, y, shown->duration);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace quarn
