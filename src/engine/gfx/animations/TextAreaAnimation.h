#pragma once

#include "gfx/animations/ActionListener.h"
#include "gfx/animations/ViewportAnimation.h"
#include "platform/Font.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// A read-only multi-line text view: the text is cut into paragraphs at line feeds, each wrapped
// at blanks to the width, and drawn in one font and one colour, left, right or centred, scrolled
// by the bars, the keys and the wheel. Colour markup is drawn as it stands. Enter, Escape and
// Tab go to the one action listener.
class TextAreaAnimation : public ViewportAnimation {
public:
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_RIGHT = 1;
    static constexpr int ALIGN_CENTER = 2;
    // "SansSerif", bold, 16.
    static const std::shared_ptr<Font> DEFAULT_FONT;
    static constexpr Color DEFAULT_COLOR{255, 255, 255};

    // Without a sheet (no path, or it could not be loaded) the area has no bars.
    TextAreaAnimation(std::optional<std::string> path, int x, int y, int width, int height,
                      ActionListener* listener, std::string name = "TextAreaAnimation");

    // The wrapped lines joined by line feeds; none when no text is set.
    std::optional<std::string> getText() const;
    int getAlign() const { return align_; }
    const std::optional<std::string>& getActionCommand() const { return actionCommand_; }
    ActionListener* getActionListener() const { return actionListener_; }
    // The wrapped lines (empty when there are none).
    std::vector<std::string> getLines() const;

    // The font (setFont) does not wrap again: owners set the font before the text.
    // Wraps the text to the width; the offsets stay as they are.
    void setText(std::optional<std::string> text);
    void setAlign(int align);
    void setActionCommand(std::optional<std::string> command) {
        actionCommand_ = std::move(command);
    }
    void setActionListener(ActionListener* listener) { actionListener_ = listener; }

    void update(Graphics& g) override;
    int getContentWidth() const override { return contentWidth_; }
    int getContentHeight() const override { return contentHeight_; }
    std::shared_ptr<Image> getScrollBarImage() const override { return sheet_; }
    // Notifies the listener (when enabled), then plays the click sound for the area's own
    // command and the tab sound for any other.
    virtual void processActionEvent(ActionEvent& event);
    void handleKeyEvent(KeyEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;

private:
    using Lines = std::vector<std::string>;
    // Draws the look into the cleared picture of the widget's size.
    void render(Graphics& g, int width, int height);
    void drawContent(Graphics& g, const Lines& lines);
    void getWrappedLines(const std::string& paragraph, int available, Lines& out);
    void send(std::optional<std::string> command);

    // Replaced whole by setText, so the render thread sees either the old or the new lines.
    std::shared_ptr<const Lines> lines_;
    int align_ = ALIGN_LEFT;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    std::shared_ptr<Image> sheet_;
    std::optional<std::string> actionCommand_;
    ActionListener* actionListener_ = nullptr;
};

} // namespace quarn
