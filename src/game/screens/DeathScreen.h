#pragma once

#include "gfx/InputListener.h"
#include "screens/ScreenBase.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class ButtonAnimation;
class ImageAnimation;
class TextAreaAnimation;

// The screen of a fallen hero: the epitaph with the final score and the hero's report, which the
// player may scroll, then, once the hero is laid to rest, the account's high scores and the way
// on to a new hero.
class DeathScreen : public ScreenBase, public InputListener {
public:
    static constexpr const char* FRAME_IMAGE = "interface/deathFrame.png";
    static constexpr const char* BANNER_IMAGE = "interface/highscoreBanner.png";

    DeathScreen(int w, int h);

    // The final score of the hero whose epitaph was written last.
    int getScore() const { return score; }
    // The epitaph makes way for the account's high scores and "Journey onward".
    void showHighscores();
    bool areHighscoresShown() const;

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;
    // Scrolling keys move the text that is shown.
    void handleKeyEvent(KeyEvent& event, Animation* node) override;
    void handleMouseEvent(MouseEvent&, Animation*) override {}
    void handleFocusEvent(FocusEvent&, Animation*) override {}

    const std::shared_ptr<ButtonAnimation>& getLogoutButton() const { return logoutButton; }
    const std::shared_ptr<ButtonAnimation>& getDeleteButton() const { return deleteButton; }
    const std::shared_ptr<ButtonAnimation>& getOnwardButton() const { return onwardButton; }
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea; }
    const std::shared_ptr<TextAreaAnimation>& getHighscoreArea() const { return highscoreArea; }

    // The epitaph of the current hero; none without a hero.
    std::optional<std::string> createSummaryString();

protected:
    void resetOnShow() override;

private:
    void press(const std::shared_ptr<ButtonAnimation>& button, int code);

    std::shared_ptr<ButtonAnimation> logoutButton;
    std::shared_ptr<ButtonAnimation> deleteButton;
    std::shared_ptr<ButtonAnimation> onwardButton;
    std::shared_ptr<TextAreaAnimation> textArea;
    std::shared_ptr<TextAreaAnimation> highscoreArea;
    std::shared_ptr<ImageAnimation> highscoreBanner;
    int score = 0;
};

} // namespace quarn
