#pragma once

#include "gfx/InputListener.h"
#include "screens/ScreenBase.h"

#include <cstdint>
#include <memory>

namespace quarn {

class ButtonAnimation;
class ImageAnimation;
class LogoAnimation;
class TextAreaAnimation;
class XMLTree;

// The high-score list under its banner: the server's list online, the account's own offline.
// It remembers when the last server list arrived, so the list is asked for again only after a
// while.
class HighscoreScreen : public ScreenBase, public InputListener {
public:
    static constexpr const char* FRAME_IMAGE = "interface/deathFrame.png";
    static constexpr const char* BANNER_IMAGE = "interface/highscoreBanner.png";
    static constexpr const char* LOADING_TEXT = "\nLoading highscores...";
    static constexpr const char* UNAVAILABLE_TEXT = "\nHighscores are not available...";
    // Ranks from 100 on are never shown, so no reply is read past its 99th entry.
    static constexpr int MAX_ENTRIES = 99;

    HighscoreScreen(int w, int h);

    // Shows a server list, or that there is none, and notes the time it arrived.
    void showHighscores(const std::shared_ptr<XMLTree>& tree);
    // Shows the account's own scores; the server list and its time stay as they were.
    void showOfflineHighscores();
    const std::shared_ptr<XMLTree>& getHighscores() const { return highscores; }
    // Milliseconds of the last server list received; 0 before the first.
    std::int64_t getUpdateTime() const { return updateTime; }

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;
    void handleKeyEvent(KeyEvent& event, Animation* node) override;
    void handleMouseEvent(MouseEvent&, Animation*) override {}
    void handleFocusEvent(FocusEvent&, Animation*) override {}

    const std::shared_ptr<TextAreaAnimation>& getHighscoreArea() const { return highscoreArea; }
    const std::shared_ptr<ButtonAnimation>& getReturnButton() const { return returnButton; }

protected:
    void resetOnShow() override;

private:
    std::shared_ptr<ButtonAnimation> returnButton;
    std::shared_ptr<TextAreaAnimation> highscoreArea;
    std::shared_ptr<ImageAnimation> highscoreBanner;
    std::shared_ptr<LogoAnimation> logoAnimation;
    std::shared_ptr<XMLTree> highscores;
    std::int64_t updateTime = 0;
};

} // namespace quarn
