/*
 * Turns finished animation records into their effects on the level. A stop event lands just the
 * record that sent it, while landAll goes through the records the base class keeps; both rely on
 * land, which finds the record's kind, copies its data, empties it and passes the copy on to
 * Actions, Combat or Magic. Until setLevel has supplied a level, land returns at once and leaves
 * the record filled.
 */
#include "ScenarioView.h"

#include "animations/CastAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"
#include "creatures/Creature.h"
#include "dungeons/Area.h"
#include "equipment/Arrow.h"
#include "equipment/Item.h"
#include "logic/Actions.h"
#include "logic/Combat.h"
#include "logic/Magic.h"
#include "util/Debugger.h"

namespace quarn::scenario {

void ScenarioView::handleAnimationEvent(AnimationEvent& event) {
    FakeGameAnimation::handleAnimationEvent(event);
    if (event.getID() == AnimationEvent::ANIMATION_STOPPED) {
        land(event.getSource());
    }
}

// Idle records may be passed in too, since land does nothing further without a source. A flight
// started by a landing is caught in the same pass only if its record comes later: a shot fired as
// a charge finishes still lands here, but a new move waits for the next call.
void ScenarioView::landAll() {
    land(getMoveAnimation().get());
    land(getCastAnimation().get());
    land(getThrowAnimation().get());
    for (int i = 0; i < SHOOT_ANIMATIONS; ++i) {
        land(getShootAnimation(i).get());
    }
}

// A source that is none of the four kinds matches no cast and is left untouched.
void ScenarioView::land(Animation* record) {
    if (!record || !level) {
        return;
    }
    // Each record is emptied before its outcome applies: a landing that starts another flight
    // fills it anew.
    if (auto* move = dynamic_cast<MoveAnimation*>(record)) {
        auto source = move->getSource();
        auto target = move->getTarget();
        const bool charge = move->isCharge();
        const int x = move->getStopX();
        const int y = move->getStopY();
        // The values must be copied out above this call, which overwrites them.
        move->setData(nullptr, nullptr, 0, 0, 0, 0);
        // An ordinary move has no outcome to apply; it is merely emptied.
        if (charge && source && target) {
            Actions::finishCharge(level, source, x, y, target);
        }
    } else if (auto* shot = dynamic_cast<ShootAnimation*>(record)) {
        auto source = shot->getSource();
        auto arrow = shot->getArrow();
        const int x = shot->getStopX();
        const int y = shot->getStopY();
        const int result = shot->getResult();
        const int talent = shot->getTalent();
        shot->setData(nullptr, nullptr, 0, 0, 0, 0);
        if (source && arrow) {
            Combat::handleRangedHit(level, source, arrow, result, x, y, talent);
        }
    } else if (auto* thrown = dynamic_cast<ThrowAnimation*>(record)) {
        auto source = thrown->getSource();
        auto item = thrown->getItem();
        const int x = thrown->getStopX();
        const int y = thrown->getStopY();
        const int result = thrown->getResult();
        const int talent = thrown->getTalent();
        thrown->setData(nullptr, nullptr, 0, 0, 0, 0);
        if (source && item) {
            Combat::handleThrownHit(level, source, item, result, x, y, talent);
        }
    } else if (auto* cast = dynamic_cast<CastAnimation*>(record)) {
        auto source = cast->getSource();
        auto item = cast->getItem();
        const int spell = cast->getSpell();
        const int x = cast->getStopX();
        const int y = cast->getStopY();
        const int result = cast->getResult();
        const int power = cast->getPowerLevel();
        cast->setData(nullptr, 0, 0, 0, 0, 0);
        if (source && item) {
            // The magic of items lands through handlers of their own, which are still to come.
            Debugger::println("scenario: the magic of " +
                                  item->getStoredName().value_or("an item") + " does not land yet",
                              Debugger::ERROR);
        } else if (source && spell != 0) {
            // Spell number 0 means no spell, so such a record ends without effect.
            Magic::handleSpellHit(level, source, spell, result, power, x, y, true);
        }
    }
}

} // namespace quarn::scenario
