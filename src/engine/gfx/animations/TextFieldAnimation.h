#pragma once

#include "gfx/animations/ActionListener.h"
#include "gfx/animations/TextListener.h"
#include "gfx/animations/WidgetAnimation.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

// The one-line text entry: a three-piece frame, a caret, a selection, optional masking by an
// echo character and four character filters. It works on characters (code points), never on
// bytes; its limit is the width of its text box, not a count. Enter and the traversal keys go to
// the action listener, every setting of the text to the text listener.
//
// Keys: the control keys (Escape, Enter, Tab, the caret keys, Backspace, Delete, Ctrl+A) act on
// key presses; characters are typed from key-typed events, which carry what the keyboard layout
// produced (shifted signs, Cyrillic letters), so each character is typed exactly once.
class TextFieldAnimation : public WidgetAnimation {
public:
    // "SansSerif", bold, 16.
    static const std::shared_ptr<Font> DEFAULT_FONT;
    static constexpr Color DEFAULT_COLOR{255, 255, 255};
    static constexpr Color CARET_COLOR{255, 191, 0};
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_RIGHT = 1;
    static constexpr int ALIGN_CENTER = 2;
    // The Russian letters in both cases, the numero sign and the euro sign (68 characters).
    static const std::u32string CYRILLIC;

    // Without its frame image (it could not be loaded) the field has no height and is never
    // drawn; it still takes text and keys.
    TextFieldAnimation(const std::string& imagePath, int x, int y, int width,
                       ActionListener* listener, std::string name = "TextFieldAnimation");

    // None when the field is empty.
    std::optional<std::string> getText() const;
    int getAlign() const { return align_; }
    int getCaretIndex() const { return caretIndex_; }
    Color getCaretColor() const { return caretColor_; }
    std::optional<char32_t> getEchoChar() const { return echoChar_; }
    // -1 for no selection.
    int getSelectionIndex() const { return selectionIndex_; }
    const std::optional<std::string>& getActionCommand() const { return actionCommand_; }
    ActionListener* getActionListener() const { return actionListener_; }
    TextListener* getTextListener() const { return textListener_; }
    bool isLimited() const { return limited_; }
    bool isCyrillic() const { return cyrillic_; }
    bool isUniversal() const { return universal_; }
    // What the field shows: the text, or one echo character per character.
    std::optional<std::string> getDisplayedText() const;
    // The text box in the field's coordinates.
    Rectangle getTextBounds() const { return textBox_; }
    Color getSelectionColor() const { return selectionColor_; }

    // Taken only when what it displays is narrower than the text box; the selection is cleared
    // and the text listener told either way.
    void setText(std::optional<std::string> text);
    void setAlign(int align);
    // A negative value leaves that direction as it is.
    void setMargin(int horizontal, int vertical);
    // Pixels at the right end of the text box kept free of text, for controls that stand over
    // the field there.
    void setTrailingRoom(int pixels);
    // With scrolling on, a text wider than the box is taken all the same and scrolls inside the
    // box so that the caret stays in view; off (the default), such a text is refused.
    void setScrolling(bool on);
    bool isScrolling() const { return scrolling_; }
    // The width is at least the frame's; the height is always the frame's.
    using Animation::setBounds;
    void setBounds(int x, int y, int width, int height) override;
    void setCaretIndex(int index);
    // Also sets the selection colour: the same colour with alpha 63.
    void setCaretColor(std::optional<Color> color);
    // None shows the text itself.
    void setEchoChar(std::optional<char32_t> echo);
    // 0 <= index < the text's length, else the selection is cleared.
    void setSelectionIndex(int index);
    void setActionCommand(std::optional<std::string> command) {
        actionCommand_ = std::move(command);
    }
    void setActionListener(ActionListener* listener) { actionListener_ = listener; }
    void setTextListener(TextListener* listener) { textListener_ = listener; }
    void setLimited(bool on) { limited_ = on; }
    void setCyrillic(bool on) { cyrillic_ = on; }
    void setUniversal(bool on) { universal_ = on; }

    void update(Graphics& g) override;
    // Removes the characters between the anchor and the caret.
    void deleteSelectedText();
    virtual void processActionEvent(ActionEvent& event);
    void handleKeyEvent(KeyEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent& event) override;

    // Letters A-Z, a-z and digits.
    static bool isLimited(char32_t c, bool on);
    // 32..127, the section sign and the one-half sign.
    static bool isEnglish(char32_t c, bool on);
    static bool isEnglish(const std::optional<std::string>& text);
    // 32..255 and the CYRILLIC table.
    static bool isCyrillic(char32_t c, bool on);
    static bool isCyrillic(const std::optional<std::string>& text);
    // 32..65534.
    static bool isUniversal(char32_t c, bool on);
    static bool isUniversal(const std::optional<std::string>& text);

private:
    void setChars(std::optional<std::u32string> chars);
    std::u32string display(const std::u32string& chars) const;
    int width(const std::u32string& chars) const;
    bool mayType(char32_t c) const;
    void typeCharacter(char32_t c);
    void applySelectionRule(bool shift);
    void backspace();
    void deleteForward();
    void placeCaret(int px, int py);
    void send(std::optional<std::string> command);
    // Draws the look into the cleared picture of the widget's size.
    void render(Graphics& g, int width, int height);
    void drawText(Graphics& g);
    // The text box's width less the trailing room.
    int boxWidth() const;
    // Keeps the caret inside the box's width by moving the scroll; the text's start is at
    // -scroll_ in the box.
    void followCaret();

    std::optional<std::u32string> text_;
    std::optional<std::u32string> echo_;
    int align_ = ALIGN_LEFT;
    std::optional<char32_t> echoChar_;
    std::optional<std::string> actionCommand_;
    ActionListener* actionListener_ = nullptr;
    TextListener* textListener_ = nullptr;
    bool leftPressed_ = false;
    Rectangle textBox_;
    std::shared_ptr<Image> image_;
    int caretIndex_ = 0;
    int selectionIndex_ = -1;
    Color caretColor_ = CARET_COLOR;
    Color selectionColor_{255, 191, 0, 63};
    bool limited_ = false;
    bool cyrillic_ = false;
    bool universal_ = false;
    int trailingRoom_ = 0;
    bool scrolling_ = false;
    // Set while the look is drawn, read by the mouse's caret placing.
    std::atomic<int> scroll_{0};
};

} // namespace quarn
