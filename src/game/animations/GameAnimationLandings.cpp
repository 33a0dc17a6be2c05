// The end of an action animation: the rules resolve its outcome and the turn goes on.

#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "gfx/ImageManager.h"
#include "logic/Actions.h"
#include "logic/Combat.h"
#include "logic/Damage.h"
#include "logic/Magic.h"
#include "platform/Image.h"
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"

namespace quarn {

namespace {

// The first cell-sized frame of an item's small picture: a stack's strip holds one per count.
std::shared_ptr<Image> firstFrame(const Item& item) {
    // The item may have no picture, so null goes back to the callers, which then show no
    // explosion.
    auto picture = item.getSmallImage();
    if (!picture) {
        return nullptr;
    }
    const int tw = ImageDefines::TILE_WIDTH, th = ImageDefines::TILE_HEIGHT;
    // A picture smaller than a cell in either direction is returned whole, because the clip below
    // takes a full cell from the top left corner.
    if (picture->getWidth() < tw || picture->getHeight() < th) {
        return picture;
    }
    return ImageManager::clipImage(picture, 0, 0, tw, th);
}

} // namespace

// The order matters here. The landing is resolved first, then a knock-back it may have left is
// applied, and only then is the turn handed back, so that the next creature acts on the finished
// state. Events other than start, end and stop are ignored.
void GameAnimation::handleAnimationEvent(AnimationEvent& event) {
    const int id = event.getID();
    if (id == AnimationEvent::ANIMATION_STARTED) {
        // While this flag is up, a left or right press on the level starts no new action for the
        // hero.
        waitForAnimation = true;
        return;
    }
    if (id != AnimationEvent::ANIMATION_ENDED && id != AnimationEvent::ANIMATION_STOPPED) {
        return;
    }
    // Only an animation played to its end (or stopped by the player) shows its particles; one
    // the creature AI ends unseen does not.
    const auto owner = resolveLanding(event.getSource(), id == AnimationEvent::ANIMATION_ENDED);
    // The old value is kept because handBack redraws the view for another creature's action only
    // if the view was waiting for it.
    const bool wasWaiting = waitForAnimation;
    waitForAnimation = false;
    const auto& hero = Singletons::player;
    if (Damage::knockBackLocation) {
        // The location is copied and cleared before the hero moves, so a tile entry that leads
        // back here can't apply the same knock-back twice. Without a hero it is simply dropped.
        const Location to = *Damage::knockBackLocation;
        Damage::knockBackLocation.reset();
        if (hero) {
            hero->setLocation(to.x, to.y);
            Actions::handleTileEntry(area, hero, to.x, to.y);
        }
    }
    handBack(owner, wasWaiting);
}

// Finds the slot that sent the event by comparing pointers, lets the rules settle that action, and
// returns the creature whose action is over. Null means that nobody's action is finished: no
// source, an unknown source, or an arrow landing while others still fly. The casts to the concrete
// types rely on each slot holding its own kind of animation.
std::shared_ptr<Creature> GameAnimation::resolveLanding(Animation* source, bool shown) {
    if (!source) {
        return nullptr;
    }
    if (source == castAnimation.get()) {
        auto& cast = static_cast<CastAnimation&>(*castAnimation);
        const auto caster = cast.getSource();
        // An item takes precedence over a spell. An item that is neither scroll, amulet nor wand
        // has no effect here, but the caster is still returned, so the turn goes on.
        if (const auto& item = cast.getItem()) {
            if (auto scroll = std::dynamic_pointer_cast<Scroll>(item)) {
                Magic::handleScrollHit(area, caster, scroll, cast.getStopX(), cast.getStopY());
            } else if (auto amulet = std::dynamic_pointer_cast<Amulet>(item)) {
                Magic::handleAmuletHit(area, caster, amulet, cast.getStopX(), cast.getStopY());
            } else if (auto wand = std::dynamic_pointer_cast<Wand>(item)) {
                Magic::handleWandHit(area, caster, wand, cast.getStopX(), cast.getStopY());
            }
        } else {
            Magic::handleSpellHit(area, caster, cast.getSpell(), cast.getResult(),
                                  cast.getPowerLevel(), cast.getStopX(), cast.getStopY(), shown);
        }
        return caster;
    }
    for (const auto& node : shootAnimations) {
        if (source != node.get()) {
            continue;
        }
        auto& shot = static_cast<ShootAnimation&>(*node);
        // Counts the arrows still in the air. In a shot of three landing one after another, the
        // first two find 2 and 1 running and yield no owner; the third finds 0 and yields the
        // shooter. This needs the landed arrow to have stopped running before its event arrives.
        int flying = 0;
        for (const auto& other : shootAnimations) {
            flying += static_cast<ShootAnimation&>(*other).isRunning() ? 1 : 0;
        }
        // The turn goes back with the last arrow of the shot.
        std::shared_ptr<Creature> owner = flying == 0 ? shot.getSource() : nullptr;
        // Each arrow is resolved on its own, even when it doesn't end the turn. The owner above is
        // settled before the hit is handled, so the outcome of the hit can't change it.
        const auto arrow = shot.getArrow();
        const bool broke =
            Combat::handleRangedHit(area, shot.getSource(), arrow, shot.getResult(),
                                    shot.getStopX(), shot.getStopY(), shot.getTalent());
        if (broke && shown && arrow) {
            if (auto picture = firstFrame(*arrow)) {
                getParticleEffects()->showImageExplosion(picture, shot.getStopX(), shot.getStopY(),
                                                         shot.getAngle());
            }
        }
        return owner;
    }
    if (source == throwAnimation.get()) {
        auto& thrown = static_cast<ThrowAnimation&>(*throwAnimation);
        const auto thrower = thrown.getSource();
        const auto item = thrown.getItem();
        const bool usedUp =
            Combat::handleThrownHit(area, thrower, item, thrown.getResult(), thrown.getStopX(),
                                    thrown.getStopY(), thrown.getTalent());
        // Both the explosion and the shirt encounter need an item that is used up and a throw
        // played to its end; a stopped throw still has its hit resolved above.
        if (usedUp && shown) {
            if (item) {
                // Only a stackable item's picture is a strip that needs cutting; any other is
                // shown whole.
                auto picture = item->isStackable() ? firstFrame(*item) : item->getSmallImage();
                if (picture) {
                    getParticleEffects()->showImageExplosion(picture, thrown.getStopX(),
                                                             thrown.getStopY());
                }
            }
            const auto& hero = Singletons::player;
            const auto& profile = Singletons::keyConfig;
            // Applies to the hero's own throw only, with the green shirt on, nothing in the armour
            // slot and the heirloom not yet in the key profile.
            if (area && hero && thrower == hero && profile &&
                !profile->getHeirloom(RewardDefines::MIGHTY_HULK) && hero->isGreenShirt() &&
                hero->getEquipment() && !hero->getEquipment()->getItem(Equipment::ARMOUR)) {
                area->handleShirtEncounter(2);
            }
        }
        return thrower;
    }
    if (source == moveAnimation.get()) {
        auto& move = static_cast<MoveAnimation&>(*moveAnimation);
        const auto mover = move.getSource();
        // A plain step has nothing to resolve. A charge does, and its data is cleared afterwards;
        // the mover was copied above, so it can still be returned.
        if (move.isCharge()) {
            Actions::finishCharge(area, mover, move.getStopX(), move.getStopY(), move.getTarget());
            move.setData(nullptr, nullptr, 0, 0, 0, 0);
        }
        return mover;
    }
    return nullptr;
}

// Passes control on according to the owner: the hero's action goes to the input state, and
// anything else, including a null owner, goes to the creature loop. Either state may be absent and
// is then passed over.
void GameAnimation::handBack(const std::shared_ptr<Creature>& owner, bool wasWaiting) {
    const auto& hero = Singletons::player;
    auto* process =
        dynamic_cast<ProcessInputState*>(stateMachine.findState(ProcessInputState::NAME));
    auto* loop = dynamic_cast<CreatureLoopState*>(stateMachine.findState(CreatureLoopState::NAME));
    if (owner && hero && owner == hero) {
        // The hero's action has used the turn: the process state finishes it.
        if (process) {
            process->skip();
        }
        // Cleared after any action of the hero, not just a move, so no old step stays in the move
        // slot.
        static_cast<MoveAnimation&>(*moveAnimation).setData(nullptr, nullptr, 0, 0, 0, 0);
        if (area) {
            // The shadows are rebuilt before the repaint, so the new picture shows them as they
            // are after the action.
            area->createShadows();
        }
        repaintAll(false);
        return;
    }
    if (loop) {
        loop->animationEnded();
    }
    // If the view wasn't waiting, the loop is still told of the end but nothing is redrawn.
    if (wasWaiting) {
        if (area) {
            area->createShadows();
        }
        repaintAll(false);
    }
}

} // namespace quarn
