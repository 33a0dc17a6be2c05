#include "animations/CombatTextAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"

#include "defines/ImageDefines.h"
#include "defines/SoundDefines.h"
#include "dungeons/Location.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"

#include <vector>

namespace quarn {

namespace {

constexpr int SHEET_COLUMNS = 16;

} // namespace

std::shared_ptr<ParticleEffectLayer> GameAnimation::getParticleEffects() {
    if (!particleEffects) {
        // Made on first use, so that a view the rules' tests stand in for reads no effect files.
        particleEffects = makeParticleEffects(getWidth(), getHeight());
        particleEffects->setVisible(true);
        // Drawn above the moving creature and below the flying spells and missiles.
        int after = 0;
        while (after < countChildren() && getChild(after) != moveAnimation) {
            ++after;
        }
        addChild(particleEffects, after + 1);
        if (area) {
            particleEffects->setLocation(getDisplayX(), getDisplayY());
        }
        // After the particle nodes, so that the texts are drawn above them.
        for (auto& text : combatTexts) {
            text = std::make_shared<CombatTextAnimation>();
            particleEffects->addChild(text);
        }
    }
    return particleEffects;
}

std::shared_ptr<ParticleEffectLayer> GameAnimation::makeParticleEffects(int width, int height) {
    return std::make_shared<ParticleEffectLayer>(width, height);
}

std::shared_ptr<CombatTextAnimation> GameAnimation::getCombatText(int index) {
    if (index < 0 || index >= COMBAT_TEXT_ANIMS) {
        return nullptr;
    }
    getParticleEffects();
    return combatTexts[std::size_t(index)];
}

void GameAnimation::hideCombatTexts() {
    for (auto& text : combatTexts) {
        if (text) {
            text->hide();
        }
    }
}

std::shared_ptr<Image> GameAnimation::getTileSheet() {
    return getLevelTileset();
}

void GameAnimation::showCombatText(const std::string& text, int x, int y, int duration) {
    if (!SoundDefines::isWithinHearRange(Location{x, y})) {
        return;
    }
    getParticleEffects();
    int tw = ImageDefines::TILE_WIDTH;
    for (auto& label : combatTexts) {
        if (!label->isVisible()) {
            // Texts up at the same time keep clear of each other, each readable on its own.
            std::vector<const CombatTextAnimation*> shown;
            for (const auto& other : combatTexts) {
                if (other->isVisible()) {
                    shown.push_back(other.get());
                }
            }
            label->show(text, x * tw + tw / 2, y * ImageDefines::TILE_HEIGHT, duration, shown);
            return;
        }
    }
    // All of them still rising or resting: this one is dropped.
}

void GameAnimation::showBloodSpatter(int x, int y) {
    showTileExplosion(x, y, BLOOD_SPATTER_FRAME);
}

void GameAnimation::showTileExplosion(int x, int y, int imageIndex) {
    if (imageIndex < 0) {
        return;
    }
    std::shared_ptr<Image> sheet = getTileSheet();
    if (!sheet) {
        return;
    }
    int tw = ImageDefines::TILE_WIDTH;
    int th = ImageDefines::TILE_HEIGHT;
    int sx = (imageIndex % SHEET_COLUMNS) * tw;
    int sy = (imageIndex / SHEET_COLUMNS) * th;
    // A frame beyond the sheet has no picture to burst.
    if (sx + tw > sheet->getWidth() || sy + th > sheet->getHeight()) {
        return;
    }
    getParticleEffects()->showImageExplosion(ImageManager::clipImage(sheet, sx, sy, tw, th), x, y);
}

void GameAnimation::showEffect(int effect, int x, int y, int delay, bool mute) {
    getParticleEffects()->showEffect(effect, x, y, delay, mute);
}

void GameAnimation::showSpellEffect(int spell, int x, int y, bool alternative) {
    getParticleEffects()->showSpellEffect(spell, x, y, alternative);
}

void GameAnimation::showWandEffect(int effect, int x, int y) {
    getParticleEffects()->showWandEffect(effect, x, y);
}

void GameAnimation::showAmuletEffect(const std::shared_ptr<Amulet>& amulet, int x, int y) {
    getParticleEffects()->showAmuletEffect(amulet, x, y);
}

void GameAnimation::showScrollEffect(const std::shared_ptr<Scroll>& scroll, int x, int y) {
    getParticleEffects()->showScrollEffect(scroll, x, y);
}

void GameAnimation::showRefillEffect(int x, int y) {
    getParticleEffects()->showRefillEffect(x, y);
}

void GameAnimation::showMiscastEffect(int x, int y) {
    getParticleEffects()->showMiscastEffect(x, y);
}

} // namespace quarn
