/*
 * Paints the hero's bar into a buffer and copies that buffer to the screen on each update, so the
 * full drawing is repeated only after a change. listenToHero registers the bar with the current
 * hero, whose events then merely raise the repaint flag; the next update that has a size and a
 * buffer lowers it and calls redrawBuffer. Fading is set apart from this on each update and needs
 * no redraw.
 */
#include "animations/HealthBarAnimation.h"

#include "animations/GameAnimation.h"
#include "animations/HudPointer.h"
#include "creatures/Player.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/ImageManager.h"
#include "platform/FontMetrics.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"

#include <algorithm>
#include <string>

namespace quarn {

namespace {

// Pixel positions from the bar's own top left corner. Both tables in layout() fill the fields by
// order alone, so a field moved here must move there too.
struct Layout {
    int nameLeft, nameTop;
    int faceLeft, faceTop;
    int barLeft, barTop, barWidth, barHeight;
    int energyLeft, energyTop, energyWidth, energyHeight, energyOffset;
    int textX, textY, textWidth, textHeight;
};

const Layout& layout() {
    static constexpr Layout normal{50, 32, 9,  34, 48,  40, 160, 25, 44,
                                   72, 21, 21, 17, 208, 40, 54,  25};
    static constexpr Layout high{80,  46, 14, 51, 71,  60, 240, 37, 68,
                                 107, 28, 28, 26, 311, 60, 78,  37};
    return ImageDefines::isHighResolution() ? high : normal;
}

} // namespace

HealthBarAnimation::HealthBarAnimation(int x, int y) {
    setName("HealthBarAnimation");
    setLocation(x, y);
    healthBar = ImageDefines::loadImage(HEALTH_BAR);
    healthLevel = ImageDefines::loadImage(HEALTH_LEVEL);
    energyLevel = ImageDefines::loadImage(ENERGY_LEVEL);
    if (healthBar) {
        setSize(healthBar->getWidth(), healthBar->getHeight());
    }
}

HealthBarAnimation::~HealthBarAnimation() = default;

void HealthBarAnimation::listenToHero() {
    listening.attach();
    // Raised by hand so that the new hero's values appear without waiting for its first event.
    repaint = true;
}

// Divides as doubles, since whole numbers would give 0 for anything below full health. On the 160
// pixel bar, 25 of 30 gives 133.3, cut to 133; health above the maximum is held at 160.
int HealthBarAnimation::getFillWidth(int health, int maximum) {
    if (maximum <= 0) {
        return 0;
    }
    const int width = layout().barWidth;
    const int fill = int(double(health) / double(maximum) * width);
    return std::clamp(fill, 0, width);
}

// The spaces on the two sides of the slash are decided separately: 5 of 30 gives "5 /30" and 9 of
// 9 gives "9 / 9".
std::string HealthBarAnimation::getHealthText(int health, int maximum) {
    // A killing blow takes health below zero; the bar reads empty, not negative.
    health = std::max(health, 0);
    return std::to_string(health) + (health < 10 ? " /" : "/") + (maximum < 10 ? " " : "") +
           std::to_string(maximum);
}

void HealthBarAnimation::handleCreatureEvent(const CreatureEvent& event) {
    switch (event.getID()) {
    case CreatureEvent::HEALTH_MODIFIED:
    case CreatureEvent::ENERGY_MODIFIED:
    case CreatureEvent::EQUIPMENT_CHANGED:
    case CreatureEvent::EFFECTS_CHANGED:
    case CreatureEvent::STATUS_CHANGED:
    case CreatureEvent::LEVEL_GAINED:
        repaint = true;
        break;
    default:
        break;
    }
}

void HealthBarAnimation::handleMouseEvent(MouseEvent& event) {
    if (event.getID() == MouseEvent::MOUSE_ENTERED) {
        HudPointer::clearViewCursors();
    }
}

void HealthBarAnimation::redrawBuffer() {
    const Layout& l = layout();
    Graphics g(buffer);
    g.clearRect(0, 0, buffer->getWidth(), buffer->getHeight());
    ImageManager::setMaxGraphicsQuality(&g);
    if (healthBar) {
        g.drawImage(*healthBar, 0, 0);
    }
    const auto hero = Singletons::player;
    if (hero) {
        const int health = hero->getHealth();
        const int maximum = hero->getMaxHealth();
        const int fill = getFillWidth(health, maximum);
        if (healthLevel && fill > 0) {
            // Source and target widths are equal, so the picture is cut off at the fill, not
            // squeezed.
            g.drawImage(*healthLevel, l.barLeft, l.barTop, fill, l.barHeight, 0, 0, fill,
                        l.barHeight);
        }
        const auto font = FontDefines::getDefaultValueFont();
        const FontMetrics metrics(font);
        const std::string text = getHealthText(health, maximum);
        g.setFont(font);
        g.setColor(Color(255, 255, 255));
        // The ascent turns the top of the centred line into its baseline. In the normal layout a
        // text 30 pixels wide starts at 208 + (54 - 30) / 2 = 220.
        g.drawString(text, l.textX + (l.textWidth - metrics.stringWidth(text)) / 2,
                     l.textY + (l.textHeight - metrics.getHeight()) / 2 + metrics.getAscent());
        if (energyLevel) {
            const int energy = hero->getEnergy();
            for (int i = 0; i < hero->getMaxEnergy(); ++i) {
                // Filled pips come from the sheet's second cell, spent ones from its first. With
                // energy 2 of 3 in the normal layout, the pips at x 44 and 61 read from 21, the
                // one at 78 from 0.
                const int source = i < energy ? l.energyWidth : 0;
                g.drawImage(*energyLevel, l.energyLeft + i * l.energyOffset, l.energyTop,
                            l.energyWidth, l.energyHeight, source, 0, l.energyWidth,
                            l.energyHeight);
            }
        }
        std::string name = hero->getName().value_or("");
        if (const auto& title = hero->getTitle(); title && !title->empty()) {
            name += " " + *title;
        }
        // A long name with its title would run off the name plate: it is set smaller to fit,
        // keeping the face's margin on the right. Fitted again only when the name changes.
        if (name != fittedName || !nameFont) {
            // An empty name equals the initial fittedName, so without the test for a null nameFont
            // the first drawing would have no font to set.
            fittedName = name;
            nameFont = FontDefines::shrinkToWidth(font, name, getWidth() - l.nameLeft - l.faceLeft);
        }
        g.setFont(nameFont);
        g.drawString(name, l.nameLeft, l.nameTop);
        if (const auto face = hero->getImage()) {
            g.drawImage(*face, l.faceLeft, l.faceTop);
        }
    }
    g.release();
}

void HealthBarAnimation::update(Graphics& g) {
    const auto view = Singletons::gameAnimation;
    setOpacity(view && view->isCursorUnderHealthBar() ? 0.1 : 1.0);
    // If ensureSize fails the flag stays up, and the next update tries again.
    if (repaint && getWidth() > 0 && getHeight() > 0 &&
        ImageManager::ensureSize(buffer, getWidth(), getHeight())) {
        // Cleared before drawing: a change told while the bar draws marks the next frame.
        repaint = false;
        redrawBuffer();
    }
    if (buffer) {
        g.drawImage(*buffer, 0, 0);
    }
}

} // namespace quarn
