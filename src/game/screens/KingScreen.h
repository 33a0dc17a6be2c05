#pragma once

#include "animations/events/MouseInterfaceListener.h"
#include "gfx/InputListener.h"
#include "gfx/MutatorListener.h"
#include "screens/ScreenBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

class ButtonAnimation;
class CheckBoxAnimation;
class DialogueAnimation;
class LocationMutator;
class TextAreaAnimation;
class WindowAnimation;

// The victory screen of a crowned hero (or queen). It plays a slow sequence over the background:
// after a pause the two buttons rise and the story drops in, later the ruler's dialogue rises and
// puts the new ruler to the test of kings; once the verdict is given a new game may be started
// and a check box switches the text between the story and the hero's statistics.
class KingScreen : public ScreenBase,
                   public InputListener,
                   public MutatorListener,
                   public MouseInterfaceListener {
public:
    // How long the buttons wait below the window before they rise.
    static constexpr std::int64_t BUTTON_DELAY = 20000;
    // How long the dialogue waits below the window before it rises.
    static constexpr std::int64_t DIALOGUE_DELAY = 25000;
    static constexpr std::int64_t BUTTON_RISE = 300;
    static constexpr std::int64_t FRAME_DROP = 500;
    static constexpr std::int64_t BOX_SLIDE = 300;
    static constexpr const char* FRAME_IMAGE = "interface/defaultWindow.png";
    static constexpr const char* TEST_OF_KINGS = "data/dialogues/testOfKings.xml";

    KingScreen(int w, int h);
    ~KingScreen() override;

    // The screen itself holds the focus until the buttons have risen.
    std::shared_ptr<Animation> getFocusTarget() override { return screenRoot; }
    void actionPerformed(ActionEvent& event) override;
    // Drives the timed sequence: each mover's end starts the next step.
    void handleMutatorEvent(MutatorEvent& event) override;
    // Scrolling of the statistics and the number keys of the dialogue.
    void handleKeyEvent(KeyEvent& event, Animation* node) override;
    void handleMouseEvent(MouseEvent&, Animation*) override {}
    void handleFocusEvent(FocusEvent&, Animation*) override {}
    // The end of the test of kings.
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override;

    const std::shared_ptr<WindowAnimation>& getTextAreaFrame() const { return textAreaFrame; }
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea; }
    const std::shared_ptr<CheckBoxAnimation>& getShowStatsBox() const { return showStatsBox; }
    const std::shared_ptr<ButtonAnimation>& getLogoutButton() const { return logoutButton; }
    const std::shared_ptr<ButtonAnimation>& getNewGameButton() const { return newGameButton; }
    const std::shared_ptr<DialogueAnimation>& getDialogueAnimation() const {
        return dialogueAnimation;
    }
    // The movers, for the render loop's ticks.
    LocationMutator& getTextAreaMover() const { return *textAreaMover; }
    LocationMutator& getShowStatsMover() const { return *showStatsMover; }
    LocationMutator& getLogoutMover() const { return *logoutMover; }
    LocationMutator& getNewGameMover() const { return *newGameMover; }
    LocationMutator& getDialogueMover() const { return *dialogueMover; }

    // The story of the crowning; none without a hero or a defeated ruler.
    std::optional<std::string> createStoryString() const;
    // The new ruler's statistics and report; none without a hero or a defeated ruler.
    std::optional<std::string> createSummaryString() const;

protected:
    void resetOnShow() override;
    // A hidden screen's sequence stops where it is; the next showing starts it anew.
    void visibilityChanged(bool shown) override;

private:
    struct Slide {
        int startX, startY, endX, endY, width;
    };

    void press(const std::shared_ptr<ButtonAnimation>& button, int code);
    void riseButton(ButtonAnimation& button, LocationMutator& mover, const Slide& slide);
    void slideShowStatsIn();
    void showDialogueAnimation();
    void showStory();
    void showSummary();

    Slide textAreaCoords;
    int textAreaHeight;
    Slide showStatsCoords;
    Slide logoutCoords;
    Slide newGameCoords;
    int dialogueOffset;

    std::shared_ptr<WindowAnimation> textAreaFrame;
    std::shared_ptr<TextAreaAnimation> textArea;
    std::shared_ptr<CheckBoxAnimation> showStatsBox;
    std::shared_ptr<ButtonAnimation> logoutButton;
    std::shared_ptr<ButtonAnimation> newGameButton;
    std::shared_ptr<DialogueAnimation> dialogueAnimation;
    // After the nodes, so they go first and unregister from living nodes.
    std::unique_ptr<LocationMutator> textAreaMover;
    std::unique_ptr<LocationMutator> showStatsMover;
    std::unique_ptr<LocationMutator> logoutMover;
    std::unique_ptr<LocationMutator> newGameMover;
    std::unique_ptr<LocationMutator> dialogueMover;
};

} // namespace quarn
