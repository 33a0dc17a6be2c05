#pragma once

#include "gfx/InputListener.h"
#include "gfx/animations/ActionListener.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WindowAnimation.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// A window with a centred text area and one "Okay" button. show(text, command) fills and shows
// it; pressing Okay reports the command once to the box's listener, which hides the box.
//
// A text longer than the area scrolls: the area takes the mouse (its bar's arrows, track and
// thumb, and the wheel), and the scroll keys pressed while the Okay button holds the focus reach
// the area too.
class MessageBoxAnimation : public WindowAnimation, public ActionListener, public InputListener {
public:
    // "SansSerif", bold, 16, and gold: the text area's font and colour.
    static const std::shared_ptr<Font> DEFAULT_FONT;
    static constexpr Color DEFAULT_COLOR{223, 159, 0};

    // The text area and the button are placed relative to the box.
    static std::shared_ptr<MessageBoxAnimation>
    create(const std::string& framePath, int x, int y, int width, int height,
           const std::string& scrollBarPath, int tx, int ty, int tw, int th,
           const std::string& buttonPath, int bx, int by, int bw, ActionListener* listener);

    std::optional<std::string> getText() const { return textArea_->getText(); }
    const std::shared_ptr<Font>& getTextFont() const { return textArea_->getFont(); }
    const std::shared_ptr<Font>& getButtonFont() const { return okayButton_->getFont(); }
    const std::optional<std::string>& getActionCommand() const { return actionCommand_; }
    ActionListener* getActionListener() const { return actionListener_; }
    // The node to give the keyboard focus while the box shows: the Okay button.
    std::shared_ptr<ButtonAnimation> getFocusTarget() const { return okayButton_; }
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea_; }

    void setText(std::optional<std::string> text) { textArea_->setText(std::move(text)); }
    void setTextFont(std::shared_ptr<Font> font) { textArea_->setFont(std::move(font)); }
    void setButtonFont(std::shared_ptr<Font> font) { okayButton_->setFont(std::move(font)); }
    void setActionCommand(std::optional<std::string> command) {
        actionCommand_ = std::move(command);
    }
    void setActionListener(ActionListener* listener) { actionListener_ = listener; }
    void show(std::optional<std::string> text, std::optional<std::string> command);
    void setClickBounds(int x, int y, int w, int h) { okayButton_->setClickBounds(x, y, w, h); }
    void setFocusBounds(int x, int y, int w, int h) { okayButton_->setFocusBounds(x, y, w, h); }

    // Only the Okay button's press counts.
    void actionPerformed(ActionEvent& event) override;
    // The box is never dragged.
    void handleMouseEvent(MouseEvent&) override {}
    // Of the Okay button's input: the scroll keys, passed on to the text area.
    void handleKeyEvent(KeyEvent& event, Animation* node) override;
    void handleMouseEvent(MouseEvent&, Animation*) override {}
    void handleFocusEvent(FocusEvent&, Animation*) override {}
    using WindowAnimation::handleFocusEvent;
    using WindowAnimation::handleKeyEvent;

private:
    struct Token {};

public:
    // For create() only: the children need the box's shared_ptr as their parent.
    MessageBoxAnimation(Token, const std::string& framePath, int x, int y, int width, int height);
    ~MessageBoxAnimation() override;
    MessageBoxAnimation(const MessageBoxAnimation&) = delete;
    MessageBoxAnimation& operator=(const MessageBoxAnimation&) = delete;

private:
    std::optional<std::string> actionCommand_;
    ActionListener* actionListener_ = nullptr;
    std::shared_ptr<TextAreaAnimation> textArea_;
    std::shared_ptr<ButtonAnimation> okayButton_;
};

} // namespace quarn
