/*
 * Scales the full-screen pictures once, at construction, and afterwards only picks and paints
 * them. A change of background stores a start time and an identifier and raises a repaint flag;
 * the next update reads these and takes one of two paths. A two-frame picture is drawn straight to
 * the target at a position computed from the elapsed time, while anything else goes through a
 * window-sized buffer that is redrawn on request or after a size change. The shared values are
 * atomic, and the order in which they are written and read matters.
 */
#include "animations/BackgroundAnimation.h"

#include "defines/ColorDefines.h"
#include "defines/Singletons.h"
#include "gfx/ImageManager.h"
#include "interfaces/ClientInterface.h"
#include "platform/Clock.h"
#include "util/Debugger.h"

#include <algorithm>
#include <array>

namespace quarn {

namespace {

// Identifier order: login, hero, game (none), menu, death, town, king, queen.
const char* pathOf(int id) {
    // Entries are found by position, so their order must match the identifiers in the class. Too
    // many entries fail to compile, but a missing one at the end silently becomes null, which
    // means no picture.
    static constexpr std::array<const char*, BackgroundAnimation::PICTURES> paths = {
        "images/shared/loginScreen.png",
        "images/shared/heroScreen.png",
        nullptr,
        "images/shared/menuScreen.png",
        "images/shared/deathScreen.png",
        "images/shared/townScreen.png",
        "images/shared/kingScreen.png",
        "images/shared/queenScreen.png"};
    if (id < 0 || id >= BackgroundAnimation::PICTURES) {
        return nullptr;
    }
    return paths[std::size_t(id)];
}

} // namespace

std::optional<std::string> BackgroundAnimation::getPicturePath(int id) {
    const char* path = pathOf(id);
    if (!path) {
        return std::nullopt;
    }
    return std::string(path);
}

BackgroundAnimation::BackgroundAnimation(int width, int height) : Animation("BackgroundAnimation") {
    preparePictures(width, height);
    setSize(width, height);
    setVisible(true);
    repaint_ = true;
}

void BackgroundAnimation::preparePictures(int width, int height) {
    // Identifiers run upward from LOGIN_SCREEN, so the login picture is already in place when a
    // later one needs it as a substitute. If the login picture itself fails, its slot stays null
    // and drawCached paints the plain colour.
    for (int id = 0; id < PICTURES; ++id) {
        const char* path = pathOf(id);
        if (!path) {
            continue;
        }
        std::shared_ptr<Image> picture = ImageManager::loadManagedImage(path);
        if (Singletons::client) {
            Singletons::client->imageLoaded(id);
        }
        if (!picture) {
            Debugger::println(std::string("BackgroundAnimation: cannot read ") + path +
                                  ", the login picture stands in for it",
                              Debugger::ERROR);
            images_[std::size_t(id)] = images_[LOGIN_SCREEN];
            continue;
        }
        images_[std::size_t(id)] = fitToWindow(picture, hasTwoFrames(id) ? 2 : 1, width, height);
    }
}

std::shared_ptr<Image> BackgroundAnimation::fitToWindow(const std::shared_ptr<Image>& picture,
                                                        int frames, int width, int height) {
    const int pw = picture->getWidth();
    // For a two-frame picture this is the height of one frame, so the ratios below compare a
    // single frame with the window.
    const int ph = picture->getHeight() / frames;
    if (pw == width && ph == height) {
        return picture;
    }
    // Keeps the ratios below from dividing by zero. The null result is stored as it is, without
    // the login substitute.
    if (pw <= 0 || ph <= 0 || width <= 0 || height <= 0) {
        return nullptr;
    }
    const double pictureRatio = double(pw) / double(ph);
    const double windowRatio = double(width) / double(height);
    if (pictureRatio == windowRatio) {
        return ImageManager::scaleImage(picture, width, height * frames);
    }
    std::shared_ptr<Image> out = ImageManager::createImage(width, height * frames);
    if (!out) {
        return nullptr;
    }
    Graphics g(out);
    if (pictureRatio > windowRatio) {
        // Wider: fit the height, cut the surplus equally left and right.
        std::shared_ptr<Image> scaled = ImageManager::scaleImage(picture, double(height) / ph);
        if (scaled) {
            // Example: 2000x1000 for an 800x600 window is scaled by 0.6 to 1200x600 and drawn at x
            // = -200, losing 200 pixels on each side.
            g.drawImage(*scaled, -((scaled->getWidth() - width) / 2), 0);
        }
    } else {
        // Taller: fit the width, cut each frame equally at its top and bottom, so the lower
        // frame of a two-frame picture shows nothing of the upper one.
        std::shared_ptr<Image> scaled = ImageManager::scaleImage(picture, double(width) / pw);
        if (scaled) {
            const int sh = scaled->getHeight() / frames;
            const int cut = (sh - height) / 2;
            for (int f = 0; f < frames; ++f) {
                // Example: two 800x1000 frames for an 800x600 window give sh = 1000 and cut = 200.
                // Frame 0 is read from row 200 and frame 1 from row 1200; they land at rows 0 and
                // 600.
                g.drawImage(*scaled, 0, f * height, width, height, 0, f * sh + cut, width, height);
            }
        }
    }
    g.flush();
    return out;
}

void BackgroundAnimation::setBackground(int id) {
    // The time is stored before the identifier, so a paint on another thread that sees the new
    // identifier cannot combine it with the old start time. The flag follows both, so whoever
    // consumes it finds the new identifier.
    startTime_ = Clock::millis();
    background_ = id;
    repaint_ = true;
    markChanged();
}

bool BackgroundAnimation::changesByItself() const {
    const int id = background_;
    // One frame past the end of the reveal shows its last picture.
    return repaint_ || (hasTwoFrames(id) && Clock::millis() - startTime_ <= SHOW_TIME);
}

std::shared_ptr<Image> BackgroundAnimation::getImage(int id) const {
    if (id < 0 || id >= PICTURES) {
        return nullptr;
    }
    return images_[std::size_t(id)];
}

void BackgroundAnimation::update(Graphics& g) {
    const int id = background_;
    const std::shared_ptr<Image> picture = getImage(id);
    // The login picture standing in for a missing victory picture has one frame only: it is
    // shown as it is rather than read past its end.
    if (hasTwoFrames(id) && picture && picture->getHeight() >= 2 * getHeight()) {
        drawReveal(g, *picture, Clock::millis() - startTime_);
        return;
    }
    drawCached(g);
}

void BackgroundAnimation::drawReveal(Graphics& g, const Image& picture, std::int64_t elapsed) {
    const int w = getWidth();
    const int h = getHeight();
    // Must be tested before the pan, whose formula would give a negative top beyond SHOW_TIME.
    if (elapsed >= SHOW_TIME) {
        g.drawImage(picture, 0, 0, w, h, 0, 0, w, h);
        return;
    }
    if (elapsed >= MOVE_TIME) {
        const std::int64_t u = elapsed - MOVE_TIME;
        // The top of the visible part slides from h, the lower frame, to 0, the upper one. With h
        // = 600 and 15000 ms elapsed, u is 5000 and top is 300, half of each frame. MOVE_TIME
        // serves as both start and length of the pan, so it has to equal FADE_TIME + WAIT_TIME and
        // half of SHOW_TIME.
        const int top = int((MOVE_TIME - u) * std::int64_t(h) / MOVE_TIME);
        g.drawImage(picture, 0, 0, w, h, 0, top, w, h);
        return;
    }
    g.drawImage(picture, 0, 0, w, h, 0, h, w, h);
    if (elapsed < FADE_TIME) {
        // Opacity of the black cover: 255 at the start, 128 after 3000 ms, and no cover from
        // FADE_TIME on.
        const int alpha = std::clamp(255 - int(255 * elapsed / FADE_TIME), 0, 255);
        g.setColor(Color(0, 0, 0, alpha));
        g.fillRect(0, 0, w, h);
    }
}

void BackgroundAnimation::drawCached(Graphics& g) {
    const int w = getWidth();
    const int h = getHeight();
    // The flag is cleared before background_ is read below, so a setBackground that arrives during
    // the drawing raises it again and the next update redraws.
    if (repaint_.exchange(false) || !ImageManager::hasSize(buffer_, w, h)) {
        if (!ImageManager::ensureSize(buffer_, w, h)) {
            return;
        }
        Graphics bg(buffer_);
        ImageManager::setMaxGraphicsQuality(&bg);
        const int id = background_;
        std::shared_ptr<Image> picture = getImage(id);
        if (picture) {
            ImageManager::clearGraphicsSurface(&bg, w, h);
            bg.drawImage(*picture, 0, 0);
        } else {
            bg.setColor(ColorDefines::BACKGROUND_COLOR);
            bg.fillRect(0, 0, w, h);
        }
        bg.flush();
    }
    g.drawImage(*buffer_, 0, 0);
}

} // namespace quarn
