#pragma once

#include "animations/events/MouseInterfaceSource.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Color.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Image;
class LabelAnimation;
class TextAreaAnimation;

// What the spell book and the talent list share: a framed window with a caption, the selected
// entry's description above a box of rows (icon, name and the badges of the hotkeys bound to
// the entry), the row hit test and the Escape the middle button sends to the dungeon view.
class ListWindowAnimation : public WindowAnimation, public MouseInterfaceSource {
public:
    static constexpr const char* HOTKEYS = "interface/hotkeys.png";
    static constexpr int HOTKEY_SLOTS = 6;

    static int getWindowWidth();
    static int getWindowHeight();
    static int getWindowMargin();
    static int getTitleHeight();
    static int getCombinedHeight();
    static int getContentWidth();
    static int getContentHeight();
    // The top of the rows in the content box, and the distance from one row to the next.
    static int getListTop();
    static int getRowPitch();

    void setRepaint(bool flag) { repaint = flag; }
    bool isRepaint() const { return repaint; }
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea; }
    // The description shown now, lines joined by blanks rather than by the wrapping.
    std::optional<std::string> getDescription() const { return description; }

    void update(Graphics& g) override;
    // Draws state of its own in its frame: drawn in every frame while it is shown.
    bool changesByItself() const override { return true; }
    void handleKeyEvent(KeyEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

protected:
    ListWindowAnimation(const std::string& caption, std::string name);

    // The row under a point of the window; -1 outside the rows. `lastRowClosed` takes the
    // box's bottom edge in.
    static int rowAt(int x, int y, bool lastRowClosed);
    void setDescription(std::optional<std::string> text);
    // The Escape key, as the dungeon view would get it, so that it closes this window.
    static void sendEscape(const MouseEvent& cause);

    // The row drawing: the box, and one row with its selection colours, icon cell and badges.
    void drawBox(Graphics& g) const;
    struct Row {
        int index = 0;
        bool selected = false;
        Color fill;
        Color edge;
        std::string name;
        const Image* icons = nullptr;
        int iconX = 0;
        int iconY = 0;
        // The hotkeys bound to the entry.
        std::array<bool, HOTKEY_SLOTS> hotkeys{};
    };
    void drawRow(Graphics& g, const Row& row) const;
    // Draws the content box's rows; called only when a repaint is marked.
    virtual void drawContent(Graphics& g) = 0;

    std::shared_ptr<Image> hotkeyImage;
    int mousePressIndex = -1;

private:
    std::shared_ptr<LabelAnimation> title;
    std::shared_ptr<TextAreaAnimation> textArea;
    std::optional<std::string> description;
    std::shared_ptr<Image> buffer;
    std::atomic<bool> repaint{true};
};

} // namespace quarn
