#pragma once

#include "gfx/InputListener.h"
#include "screens/ScreenBase.h"

#include <array>
#include <memory>
#include <string>

namespace quarn {

class ButtonAnimation;
class CheckBoxAnimation;
class ImageAnimation;
class LogoAnimation;
class TextAreaAnimation;
class WindowAnimation;

// What the heritage and the challenge screens share: a framed list of 30 reward boxes in three
// columns of ten, ticked from the account profile, a description area that explains the box
// under the mouse, the screen's heading and Return. The boxes only show the profile: they stay
// disabled (so they cannot be ticked) and still take the mouse, which drives the descriptions.
// Only the screen's buttons are ever enabled.
class RewardListScreen : public ScreenBase, public InputListener {
public:
    static constexpr int BOXES = 30;
    static constexpr int BOX_ROWS = 10;
    static constexpr const char* FRAME_IMAGE = "interface/deathFrame.png";
    static const std::string DEFAULT_DESC;

    // Shows or hides the root; only the screen's buttons take the enabled flag. Shown, the
    // description is the default text and the boxes are refreshed from the profile.
    void setVisible(bool shown) override;
    // The buttons only; dims the screen to half opacity while disabled.
    void setEnabled(bool enabled) override;

    std::shared_ptr<Animation> getFocusTarget() override;
    void handleKeyEvent(KeyEvent& event, Animation* node) override;
    void handleMouseEvent(MouseEvent& event, Animation* node) override;
    void handleFocusEvent(FocusEvent&, Animation*) override {}

    const std::shared_ptr<CheckBoxAnimation>& getBox(int i) const {
        return boxes.at(std::size_t(i));
    }
    const std::shared_ptr<ButtonAnimation>& getReturnButton() const { return returnButton; }
    const std::shared_ptr<TextAreaAnimation>& getDescTextArea() const { return descTextArea; }
    const Animation* getMouseOver() const { return mouseOver; }

protected:
    // The key that opens the screen during play closes it again.
    RewardListScreen(int w, int h, const std::string& rootName, const std::string& bannerImage,
                     int closeKey);

    // Ticks (and names) the boxes from the profile.
    virtual void refreshBoxes() = 0;
    // The description of box i.
    virtual std::string describe(int i) const = 0;
    // The screen's buttons, which alone take the enabled flag.
    virtual void enableButtons(bool enabled);
    // Registers a button of the screen as one whose keys the screen hears.
    void listenTo(const std::shared_ptr<ButtonAnimation>& button);
    int boxIndex(const Animation* node) const;
    // Names box i in the title font, set smaller when the name would run past the box.
    void setBoxTitle(int i, const std::string& title);

    std::shared_ptr<WindowAnimation> frame;
    std::array<std::shared_ptr<CheckBoxAnimation>, BOXES> boxes;
    std::shared_ptr<ImageAnimation> banner;
    std::shared_ptr<ButtonAnimation> returnButton;
    std::shared_ptr<TextAreaAnimation> descTextArea;
    std::shared_ptr<LogoAnimation> logoAnimation;
    // The box whose description shows; none for the default text.
    const Animation* mouseOver = nullptr;

private:
    const int closeKey;
};

} // namespace quarn
