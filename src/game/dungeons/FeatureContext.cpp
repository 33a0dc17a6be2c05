/*
 * Answers the map features' questions about the hero, the trap talents and the editor, and
 * forwards their effects to the dungeon view. It stores nothing: each call reads Singletons
 * afresh, so an answer holds for the moment of asking. A missing object leads to false, a default
 * word or no effect.
 */
#include "dungeons/FeatureContext.h"

#include "animations/EditorAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "knowledge/Talents.h"

namespace quarn {

const std::shared_ptr<Player>& FeatureContext::hero() {
    return Singletons::player;
}

// The first test matters when there is no hero: a null creature would otherwise equal the null
// player and pass as the hero.
bool FeatureContext::isHero(const std::shared_ptr<Creature>& creature) {
    return creature && creature == std::static_pointer_cast<Creature>(Singletons::player);
}

bool FeatureContext::heroIsBlinded() {
    return hero() && hero()->isBlinded();
}

bool FeatureContext::heroIsDeafened() {
    return hero() && hero()->isDeafened();
}

bool FeatureContext::heroIsLevitated() {
    return hero() && hero()->isLevitated();
}

bool FeatureContext::heroIsEthereal() {
    return hero() && hero()->isEthereal();
}

std::string FeatureContext::heroPronoun() {
    return Singletons::getPronounString(0, true).value_or("He");
}

bool FeatureContext::isTrapMaster(const std::shared_ptr<Creature>& creature) {
    return creature && creature->isTalentKnown(Talents::TRAP_MASTER);
}

// The heritage is read from the profile, not from the creature, so any creature but the hero is
// turned down even if it knows the talent.
bool FeatureContext::isArcaneTrapMaster(const std::shared_ptr<Creature>& creature) {
    const auto& profile = Singletons::keyConfig;
    return isHero(creature) && isTrapMaster(creature) && profile &&
           profile->getHeritage(RewardDefines::ARCANE_GIMMICKRY);
}

bool FeatureContext::isEditorViewVisible() {
    const auto& editor = Singletons::editorAnimation;
    return editor && editor->isVisible();
}

void FeatureContext::showEffect(int effect, int x, int y, int delay) {
    if (const auto& view = Singletons::gameAnimation) {
        view->showEffect(effect, x, y, delay);
    }
}

void FeatureContext::showSpellEffect(int spell, int x, int y, bool alternative) {
    if (const auto& view = Singletons::gameAnimation) {
        view->showSpellEffect(spell, x, y, alternative);
    }
}

} // namespace quarn
