#pragma once

#include "gfx/Animation.h"
#include "platform/Image.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

// The root of the whole scene: it fills the window with the picture of the current screen
// family, or a plain grey for the dungeon, and every full-window screen hangs under it. The
// victory pictures (king, queen) hold two frames stacked vertically, the final view above the
// opening one; selecting them plays a reveal: fade in from black, a pause, then a slow pan up.
class BackgroundAnimation : public Animation {
public:
    static constexpr int LOGIN_SCREEN = 0, HERO_SCREEN = 1, GAME_SCREEN = 2, MENU_SCREEN = 3,
                         DEATH_SCREEN = 4, TOWN_SCREEN = 5, KING_SCREEN = 6, QUEEN_SCREEN = 7;
    static constexpr int PICTURES = 8;
    static constexpr std::int64_t FADE_TIME = 6000;
    static constexpr std::int64_t WAIT_TIME = 4000;
    static constexpr std::int64_t MOVE_TIME = 10000;
    static constexpr std::int64_t SHOW_TIME = 20000;

    // The picture of an identifier, none for those without one (GAME_SCREEN).
    static std::optional<std::string> getPicturePath(int id);

    // Prepares every picture for a window of that size, reporting each to
    // Singletons::client->imageLoaded (also when it failed); a picture that cannot be read is
    // replaced by the login one.
    BackgroundAnimation(int width, int height);

    // Any integer is accepted; those without a picture show the plain background colour.
    void setBackground(int id);
    int getBackground() const { return background_; }
    // The prepared picture of an identifier (window-sized, twice as high for the two-frame
    // ones); none when absent.
    std::shared_ptr<Image> getImage(int id) const;

    void update(Graphics& g) override;
    // A two-frame picture is revealed over SHOW_TIME; any other is drawn once per change.
    bool changesByItself() const override;
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    static bool hasTwoFrames(int id) { return id == KING_SCREEN || id == QUEEN_SCREEN; }
    void preparePictures(int width, int height);
    static std::shared_ptr<Image> fitToWindow(const std::shared_ptr<Image>& picture, int frames,
                                              int width, int height);
    void drawReveal(Graphics& g, const Image& picture, std::int64_t elapsed);
    void drawCached(Graphics& g);

    std::array<std::shared_ptr<Image>, PICTURES> images_;
    std::shared_ptr<Image> buffer_;
    std::atomic<bool> repaint_{true};
    std::atomic<int> background_{LOGIN_SCREEN};
    std::atomic<std::int64_t> startTime_{0};
};

} // namespace quarn
