#pragma once

#include "screens/ScreenBase.h"

#include <memory>
#include <string>

namespace quarn {

class ButtonAnimation;
class CheckBoxAnimation;
class ImageAnimation;
class TextAreaAnimation;
class WindowAnimation;

// The terms of use in a framed, scrolling view: the player ticks the box and accepts, or
// rejects. Accept is usable only while the box is ticked; each button disables itself before
// it reports, so a double press reports once.
class TermsScreen : public ScreenBase {
public:
    static constexpr const char* BANNER_IMAGE = "interface/termsBanner.png";
    static constexpr const char* FRAME_IMAGE = "interface/deathFrame.png";
    // The terms, built once.
    static const std::string TERMS_OF_USE;

    TermsScreen(int w, int h);

    static std::string createTermsOfUse();
    bool acceptBoxChecked();

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;

    const std::shared_ptr<CheckBoxAnimation>& getAcceptBox() const { return acceptBox; }
    const std::shared_ptr<ButtonAnimation>& getAcceptButton() const { return acceptButton; }
    const std::shared_ptr<ButtonAnimation>& getRejectButton() const { return rejectButton; }
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea; }

protected:
    void resetOnShow() override;

private:
    void traverseForward(const Animation* source);
    void traverseBackward(const Animation* source);
    void press(const std::shared_ptr<ButtonAnimation>& button, int code);

    std::shared_ptr<ImageAnimation> termsBanner;
    std::shared_ptr<TextAreaAnimation> textArea;
    std::shared_ptr<CheckBoxAnimation> acceptBox;
    std::shared_ptr<ButtonAnimation> rejectButton;
    std::shared_ptr<ButtonAnimation> acceptButton;
};

} // namespace quarn
