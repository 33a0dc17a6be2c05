#include "animations/GameAnimation.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Location.h"

namespace quarn {

std::shared_ptr<GameAnimation> GameAnimation::create() {
    auto view = std::make_shared<GameAnimation>();
    Singletons::gameAnimation = view;
    return view;
}

GameAnimation::GameAnimation(int width, int height)
    : AreaAnimation(width, height, "GameAnimation") {}

void GameAnimation::setArea(const std::shared_ptr<Area>& level) {
    AreaAnimation::setArea(level);
    if (const auto& hero = Singletons::player) {
        setCenterLocation(hero->getX(), hero->getY());
    }
}

std::shared_ptr<Animation> GameAnimation::getShootAnimation(int kind) const {
    if (kind < 0 || kind >= SHOOT_ANIMATIONS) {
        return nullptr;
    }
    return shootAnimations[kind];
}

void GameAnimation::showTutorial(int page) {
    auto profile = Singletons::keyConfig;
    bool unseen = page == TutorialDefines::FACE_OF_DEATH ||
                  (page != 0 && profile && !profile->getTutorial(page));
    if (!unseen) {
        shownTutorial = 0;
        return;
    }
    shownTutorial = page;
    if (page != TutorialDefines::FACE_OF_DEATH && profile) {
        profile->setTutorial(page, true);
    }
}

void GameAnimation::showTileExplosion(int, int, int) {
    // Drawn by the particle layer of the view, as the spatter is.
}

void GameAnimation::showBloodSpatter(int, int) {
    // The particle layer that draws the spatter belongs to the dungeon view's drawing; until
    // the view draws its layers there is nothing to show it in.
}

void GameAnimation::showCombatText(const std::string&, int, int, int) {
    // Floated by the view's text layer, which belongs to the dungeon view's drawing.
}

void GameAnimation::showEffect(int, int, int, int) {
    // Drawn by the particle layer of the view, as the spatter is.
}

void GameAnimation::showSpellEffect(int, int, int, bool) {
    // Drawn by the particle layer of the view, as the spatter is.
}

void GameAnimation::showRefillEffect(int, int) {
    // Drawn by the particle layer of the view, as the spatter is.
}

void GameAnimation::showMiscastEffect(int x, int y) {
    // The blast itself is the particle layer's; the cue does not wait for it.
    SoundDefines::playSpellMiscastSound(Location{x, y});
}

void GameAnimation::closeTutorial() {
    int page = shownTutorial;
    shownTutorial = 0;
    showTutorial(TutorialDefines::getNextTutorial(page));
}

} // namespace quarn
