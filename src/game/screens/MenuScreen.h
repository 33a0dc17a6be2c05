#pragma once

#include "screens/ScreenBase.h"

#include <memory>

namespace quarn {

class ButtonAnimation;
class LogoAnimation;

// The in-game menu: a column of nine buttons that each only hand their command code to the
// application, which switches the screens, plays the music and saves where a button needs it.
// Retire is offered only to a hero who has played long enough, unless the program runs
// unpacked (a developer's build).
class MenuScreen : public ScreenBase {
public:
    // The turns a hero must have played before it may retire.
    static constexpr int RETIRE_TURNS = 100;

    MenuScreen(int w, int h);

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;

    const std::shared_ptr<ButtonAnimation>& getHighscoreButton() const { return highscoreButton; }
    const std::shared_ptr<ButtonAnimation>& getHeritageButton() const { return heritageButton; }
    const std::shared_ptr<ButtonAnimation>& getChallengeButton() const { return challengeButton; }
    const std::shared_ptr<ButtonAnimation>& getRetireButton() const { return retireButton; }
    const std::shared_ptr<ButtonAnimation>& getOptionsButton() const { return optionsButton; }
    const std::shared_ptr<ButtonAnimation>& getAccountButton() const { return accountButton; }
    const std::shared_ptr<ButtonAnimation>& getLogoutButton() const { return logoutButton; }
    const std::shared_ptr<ButtonAnimation>& getExitButton() const { return exitButton; }
    const std::shared_ptr<ButtonAnimation>& getReturnButton() const { return returnButton; }

protected:
    void resetOnShow() override;

private:
    std::shared_ptr<ButtonAnimation> addButton(const char* caption, int yNormal, int yHigh);
    void activate(const Animation* source);
    // One step along the ring from the source, passing over the disabled Retire.
    void traverse(const Animation* source, bool forward);
    // Disables the button before its code goes out, so that a second press sends nothing.
    void pressOnce(const std::shared_ptr<ButtonAnimation>& button, int code);

    std::shared_ptr<ButtonAnimation> highscoreButton;
    std::shared_ptr<ButtonAnimation> heritageButton;
    std::shared_ptr<ButtonAnimation> challengeButton;
    std::shared_ptr<ButtonAnimation> retireButton;
    std::shared_ptr<ButtonAnimation> optionsButton;
    std::shared_ptr<ButtonAnimation> accountButton;
    std::shared_ptr<ButtonAnimation> logoutButton;
    std::shared_ptr<ButtonAnimation> exitButton;
    std::shared_ptr<ButtonAnimation> returnButton;
    std::shared_ptr<LogoAnimation> logoAnimation;
    FocusRing ring;
};

} // namespace quarn
