/*
 * Builds a window with a scrollable text and one button, and reports the button's press to a
 * listener. The box itself listens to its children: scroll keys typed on the button go on to the
 * text area, and the button's action is reported again as the box's own, under the command given
 * to show. create has to make the box, because show and the key handler rely on the children it
 * adds.
 */
#include "gfx/animations/MessageBoxAnimation.h"

namespace quarn {

const std::shared_ptr<Font> MessageBoxAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 16);

MessageBoxAnimation::MessageBoxAnimation(Token, const std::string& framePath, int x, int y,
                                         int width, int height)
    : WindowAnimation(framePath, x, y, width, height, "MessageBoxAnimationAnimation") {}

std::shared_ptr<MessageBoxAnimation>
MessageBoxAnimation::create(const std::string& framePath, int x, int y, int width, int height,
                            const std::string& scrollBarPath, int tx, int ty, int tw, int th,
                            const std::string& buttonPath, int bx, int by, int bw,
                            ActionListener* listener) {
    // The box must exist before its children, which are given a plain pointer to it. Such a
    // pointer does not own the box, so box and children do not keep each other alive.
    auto box = std::make_shared<MessageBoxAnimation>(Token{}, framePath, x, y, width, height);
    box->actionListener_ = listener;

    box->textArea_ = std::make_shared<TextAreaAnimation>(scrollBarPath, tx, ty, tw, th, box.get());
    box->textArea_->setAlign(TextAreaAnimation::ALIGN_CENTER);
    box->textArea_->setColor(DEFAULT_COLOR);
    box->textArea_->setFont(DEFAULT_FONT);
    box->textArea_->setVisible(true);
    box->textArea_->setEnabled(true);
    box->textArea_->setClickable(true);
    box->addChild(box->textArea_);

    box->okayButton_ = std::make_shared<ButtonAnimation>(buttonPath, bx, by, bw, box.get());
    box->okayButton_->setText(std::string("Okay"));
    box->okayButton_->setVisible(true);
    box->okayButton_->setEnabled(true);
    // Brings the button's keys to handleKeyEvent; the destructor takes this registration back.
    box->okayButton_->addInputListener(box.get());
    box->addChild(box->okayButton_);
    return box;
}

MessageBoxAnimation::~MessageBoxAnimation() {
    // The button is shared and may outlive the box, so it must not keep a pointer to it.
    if (okayButton_) {
        okayButton_->removeInputListener(this);
    }
}

void MessageBoxAnimation::handleKeyEvent(KeyEvent& event, Animation* node) {
    // Other keys are left to the button, and events from other nodes are ignored.
    if (node == okayButton_.get() && ViewportAnimation::isViewportKey(event.getKeyCode())) {
        textArea_->processKeyEvent(event);
    }
}

void MessageBoxAnimation::show(std::optional<std::string> text,
                               std::optional<std::string> command) {
    setText(std::move(text));
    // A new text is read from its first line.
    textArea_->setViewportLocation(0, 0);
    setActionCommand(std::move(command));
    setVisible(true);
}

void MessageBoxAnimation::actionPerformed(ActionEvent& event) {
    // A press of the button is known by its missing command. Traversal commands carry one and stop
    // here.
    if (event.getActionCommand() || event.getSource() != okayButton_.get() || !actionListener_) {
        return;
    }
    ActionEvent reported(this, ActionEvent::ACTION_PERFORMED, actionCommand_);
    // The event is built first so that it carries the command. Clearing comes before the call
    // because the listener may call show again, and clearing afterwards would wipe out the new
    // command.
    actionCommand_.reset();
    actionListener_->actionPerformed(reported);
}

} // namespace quarn
