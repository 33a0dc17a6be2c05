// What the view holds and how it comes and goes: its action animations, the turn loop's states,
// entering and leaving play, showing and hiding.

#include "animations/ActionBarAnimation.h"
#include "animations/CastAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/CombatTextAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "animations/ShootAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/ThrowAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/ScaleMutator.h"
#include "interfaces/ClientInterface.h"
#include "logic/Actions.h"
#include "logic/Damage.h"
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"

namespace quarn {

GameAnimation::~GameAnimation() {
    if (auto hero = listenedHero.lock()) {
        hero->removeCreatureListener(this);
    }
    // The animations may outlive the view in a caller's hands; they must not call back into it.
    for (const auto& node : {moveAnimation, castAnimation, throwAnimation}) {
        node->removeAnimationListener(this);
    }
    for (const auto& shot : shootAnimations) {
        shot->removeAnimationListener(this);
    }
    // The game screen holds the windows too.
    talentWindow->removeMouseInterfaceListener(this);
    castWindow->removeMouseInterfaceListener(this);
    actionBar->removeMouseInterfaceListener(this);
    lootAnimation->removeMouseInterfaceListener(this);
    inventoryAnimation->removeMouseInterfaceListener(this);
    if (dialogueAnimation) {
        dialogueAnimation->removeMouseInterfaceListener(this);
    }
}

void GameAnimation::hangChildren() {
    // Drawing order above the level: the moving creature, the particles (hung when first made,
    // right after it), the spell, the thrown item and the arrows.
    addChild(moveAnimation);
    addChild(castAnimation);
    addChild(throwAnimation);
    for (const auto& shot : shootAnimations) {
        addChild(shot);
    }
    for (const auto& node : {moveAnimation, castAnimation, throwAnimation}) {
        node->addAnimationListener(this);
    }
    for (const auto& shot : shootAnimations) {
        shot->addAnimationListener(this);
    }
}

void GameAnimation::buildTurnLoop() {
    if (waitState) {
        return;
    }
    waitState = std::make_unique<WaitForInputState>(stateMachine);
    processState = std::make_unique<ProcessInputState>(stateMachine);
    creatureLoop = std::make_unique<CreatureLoopState>(stateMachine);
    waitState->setNextState(processState.get());
    processState->setPrevState(waitState.get());
    processState->setNextState(creatureLoop.get());
    creatureLoop->setNextState(waitState.get());
    waitForInputState = waitState.get();
}

WaitForInputState* GameAnimation::getWaitForInputState() {
    buildTurnLoop();
    return waitState.get();
}

ProcessInputState* GameAnimation::getProcessInputState() {
    buildTurnLoop();
    return processState.get();
}

CreatureLoopState* GameAnimation::getCreatureLoopState() {
    buildTurnLoop();
    return creatureLoop.get();
}

void GameAnimation::listenTo(const std::shared_ptr<Player>& hero) {
    auto before = listenedHero.lock();
    if (before && before != hero) {
        before->removeCreatureListener(this);
    }
    listenedHero = hero;
    if (hero) {
        hero->addCreatureListener(this);
    }
}

void GameAnimation::initAnimation() {
    const auto hero = Singletons::player;
    if (!hero) {
        exitAnimation();
        return;
    }
    if (Singletons::lootTips) {
        Singletons::lootTips->setVisible(false);
    }
    if (Singletons::combatLog) {
        Singletons::combatLog->clear();
    }
    // Nothing of the last game's windows stays: its backpack, its book's tabs and rows, its
    // talents and its hotkeys are drawn anew for this hero.
    actionBar->followHero();
    if (hero->getItemArray()) {
        inventoryAnimation->setItemArray(hero->getItemArray());
    }
    inventoryAnimation->setCursorLocation(0, 0);
    waitForAnimation = false;
    waitForJump = false;
    waitForTravel = false;
    waitForDeath = false;
    for (int tab = 0; tab < CastWindowAnimation::TABS; ++tab) {
        castWindow->setSpell(tab, 0);
    }
    castWindow->setSchool(0);
    castWindow->setRepaint(true);
    talentWindow->setTalent(0);
    talentWindow->setRepaint(true);
    delayedKeyEvent.reset();
    delayedMouseEvent.reset();
    buildTurnLoop();
    // A search series, a trap warning or a knock-back that the last game left half done ends
    // with it: the new hero is not made to search on, let onto its first trap unwarned or moved
    // to where the last one was to land.
    processState->setSearches(0);
    Actions::trapWarningShown = false;
    Damage::knockBackLocation.reset();
    // Entered again when it is current already, so that its entry runs once more.
    stateMachine.setState(waitState.get());
    setCenterLocation(hero->getX(), hero->getY());
    listenTo(hero);
    repaintAll(true);
    showTutorial(TutorialDefines::INTRO_PAGE_1);
}

void GameAnimation::exitAnimation() {
    hideCombatTexts();
    if (Singletons::combatLog) {
        Singletons::combatLog->clear();
    }
    cx = 0;
    cy = 0;
    dx = 0;
    dy = 0;
}

void GameAnimation::setVisible(bool flag) {
    AreaAnimation::setVisible(flag);
    if (Singletons::lootTips) {
        Singletons::lootTips->setVisible(false);
    }
    parkGameWindows(flag);
    if (!flag) {
        return;
    }
    const auto& hero = Singletons::player;
    if (hero) {
        setCenterLocation(hero->getX(), hero->getY());
    }
    if (auto self = weak_from_this().lock(); self && Singletons::client) {
        Singletons::client->requestFocus(self);
    }
    if (area) {
        area->createShadows();
    }
    repaintAll(true);
    getParticleEffects()->setVisible(true);
}

void GameAnimation::parkGameWindows(bool shown) {
    // Coming or going, no window stays open: each waits at its closed place, unseen.
    for (Mutator* mover :
         {static_cast<Mutator*>(talentWindowMover.get()),
          static_cast<Mutator*>(castWindowMover.get()), static_cast<Mutator*>(inventoryMover.get()),
          static_cast<Mutator*>(actionBarMover.get()), static_cast<Mutator*>(lootScaler.get())}) {
        mover->stop();
    }
    talentWindowVisible = false;
    castWindowVisible = false;
    inventoryVisible = false;
    lootWindowVisible = false;
    lootLocation.reset();
    inventoryAnimation->setMode(0);
    talentWindow->setLocation(-talentWindow->getWidth(), getListWindowRestY());
    castWindow->setLocation(-castWindow->getWidth(), getListWindowRestY());
    inventoryAnimation->setLocation(getWidth(), getInventoryRestY());
    lootAnimation->setScale(0.0);
    for (const auto& window : {std::static_pointer_cast<Animation>(talentWindow),
                               std::static_pointer_cast<Animation>(castWindow),
                               std::static_pointer_cast<Animation>(inventoryAnimation),
                               std::static_pointer_cast<Animation>(lootAnimation)}) {
        window->setVisible(false);
    }
    talentWindow->setClickable(false);
    castWindow->setClickable(false);
    actionBar->setLocation(shown ? 0 : -actionBar->getWidth(), actionBar->getY());
}

} // namespace quarn
