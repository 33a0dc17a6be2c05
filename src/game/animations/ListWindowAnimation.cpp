/*
 * Keeps the content box in a picture of its own and copies it into the window on each update,
 * redrawing it only after a repaint is marked. A redraw clears the picture, draws the box and
 * hands over to drawContent, where the derived class supplies its rows through drawRow. Drawing
 * works in box coordinates, while rowAt takes window coordinates and allows for the box's offset
 * itself. Both read the same layout table, so the hit test and the picture agree at either
 * resolution. A change to what the rows show needs setRepaint(true) before it appears.
 */
#include "animations/ListWindowAnimation.h"

#include "animations/GameAnimation.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"

namespace quarn {

namespace {

struct Layout {
    int width, height, margin, titleHeight;
    int contentWidth, contentHeight;
    int descX, descY, descWidth, descHeight;
    int listTop;
    int nameX, nameBaseline;
    int badgeX;
};

const Layout& layout() {
    // The sizes depend on each other: here 264 - 2 * 16 = 232 gives the box width and 20 + 16 +
    // 430 + 16 = 482 the window height. The high set keeps the same sums, so change such values
    // together.
    static constexpr Layout normal{264, 482, 16, 20, 232, 430, 23, 40, 218, 80, 99, 40, 122, 198};
    static constexpr Layout high{386, 710, 21, 30, 344, 638, 32, 56, 324, 120, 147, 60, 180, 294};
    return ImageDefines::isHighResolution() ? high : normal;
}

} // namespace

int ListWindowAnimation::getWindowWidth() {
    return layout().width;
}
int ListWindowAnimation::getWindowHeight() {
    return layout().height;
}
int ListWindowAnimation::getWindowMargin() {
    return layout().margin;
}
int ListWindowAnimation::getTitleHeight() {
    return layout().titleHeight;
}
int ListWindowAnimation::getCombinedHeight() {
    return getTitleHeight() + getWindowMargin();
}
int ListWindowAnimation::getContentWidth() {
    return layout().contentWidth;
}
int ListWindowAnimation::getContentHeight() {
    return layout().contentHeight;
}
int ListWindowAnimation::getListTop() {
    return layout().listTop;
}
int ListWindowAnimation::getRowPitch() {
    // One pixel more than the icon cell, for the line that neighbouring rows share.
    return ImageDefines::TILE_HEIGHT + 1;
}

ListWindowAnimation::ListWindowAnimation(const std::string& caption, std::string name)
    : WindowAnimation(ImageDefines::getDefaultWindowPath(), 0, 0, getWindowWidth(),
                      getWindowHeight(), std::move(name)) {
    const Layout& l = layout();
    setClickable(true);
    hotkeyImage = ImageDefines::loadImage(HOTKEYS);
    title =
        std::make_shared<LabelAnimation>(l.margin, 3 * l.margin / 4, l.contentWidth, l.titleHeight);
    title->setFont(FontDefines::getDefaultLabelFont());
    title->setText(caption);
    title->setVisible(true);
    addChild(title);
    textArea = std::make_shared<TextAreaAnimation>(std::nullopt, l.descX, l.descY, l.descWidth,
                                                   l.descHeight, nullptr);
    textArea->setFont(FontDefines::getDefaultDescFont());
    textArea->setColor(ColorDefines::DESC_COLOR);
    textArea->setVisible(true);
    textArea->setEnabled(false);
    textArea->setClickable(false);
    addChild(textArea);
}

int ListWindowAnimation::rowAt(int x, int y, bool lastRowClosed) {
    const int margin = getWindowMargin();
    const int top = getCombinedHeight() + getListTop();
    const int bottom = getCombinedHeight() + getContentHeight();
    // In the normal set the rows cover x 16 to 247 and y 135 to 465, with y 466 added when the
    // last row is closed. The number of entries is not known here, so a caller must check the
    // result against its list before using it as an index.
    if (x < margin || x >= margin + getContentWidth() || y < top ||
        (lastRowClosed ? y > bottom : y >= bottom)) {
        return -1;
    }
    return (y - top) / getRowPitch();
}

void ListWindowAnimation::setDescription(std::optional<std::string> text) {
    // Copied first, because the next line moves the text away.
    description = text;
    textArea->setText(std::move(text));
    textArea->setViewportLocation(0, 0);
}

void ListWindowAnimation::sendEscape(const MouseEvent& cause) {
    if (const auto view = Singletons::gameAnimation) {
        // The key event takes its time and modifiers from the click that caused it.
        KeyEvent escape(KeyEvent::KEY_PRESSED, cause.getWhen(), cause.getModifiers(),
                        KeyEvent::VK_ESCAPE, KeyEvent::CHAR_UNDEFINED);
        view->handleKeyEvent(escape);
    }
}

void ListWindowAnimation::drawBox(Graphics& g) const {
    const int w = getContentWidth(), h = getContentHeight();
    g.setColor(ColorDefines::GRAY_FILL_COLOR);
    g.fillRect(0, 0, w, h);
    g.setColor(ColorDefines::GRAY_EDGE_COLOR);
    g.drawRect(0, 0, w - 1, h - 1);
    g.drawLine(0, getListTop(), w - 1, getListTop());
    // drawRow sets no font of its own and relies on this one, so the box has to be drawn before
    // the rows.
    g.setFont(FontDefines::getDefaultLabelFont());
}

void ListWindowAnimation::drawRow(Graphics& g, const Row& row) const {
    const Layout& l = layout();
    const int tile = ImageDefines::TILE_WIDTH;
    const int pitch = getRowPitch();
    const int top = l.listTop + row.index * pitch;
    if (row.selected) {
        g.setColor(row.fill);
        g.fillRect(1, top + 1, l.contentWidth - 2, ImageDefines::TILE_HEIGHT);
        g.setColor(row.edge);
        g.drawRect(0, top, l.contentWidth - 1, pitch);
    } else {
        g.setColor(ColorDefines::GRAY_EDGE_COLOR);
        // This line is also the top edge of the next row. Drawing the rows from top to bottom
        // therefore keeps a selected row's coloured frame whole; the row above, drawn later, would
        // paint over its top edge in grey.
        g.drawLine(0, top + pitch, l.contentWidth - 1, top + pitch);
    }
    g.setColor(row.selected ? row.edge : ColorDefines::GRAY_EDGE_COLOR);
    g.drawString(row.name, l.nameX, l.nameBaseline + row.index * pitch);
    if (row.icons) {
        // iconX and iconY count cells of the sheet, not pixels.
        g.drawImage(*row.icons, 1, top + 1, tile, ImageDefines::TILE_HEIGHT, row.iconX * tile,
                    row.iconY * ImageDefines::TILE_HEIGHT, tile, ImageDefines::TILE_HEIGHT);
    }
    if (!hotkeyImage) {
        return;
    }
    // The badge sheet has two columns, the right one for selected rows, and one line of cells per
    // hotkey slot.
    const int bw = hotkeyImage->getWidth() / 2;
    const int bh = hotkeyImage->getHeight() / HOTKEY_SLOTS;
    for (int k = 0; k < HOTKEY_SLOTS; ++k) {
        if (row.hotkeys[std::size_t(k)]) {
            g.drawImage(*hotkeyImage, l.badgeX, top + pitch - bh, bw, bh, row.selected ? bw : 0,
                        k * bh, bw, bh);
        }
    }
}

void ListWindowAnimation::update(Graphics& g) {
    WindowAnimation::update(g);
    const int w = getContentWidth(), h = getContentHeight();
    if (!buffer) {
        repaint = true;
    }
    if (repaint && ImageManager::ensureSize(buffer, w, h)) {
        // Cleared before drawing, so a repaint marked while the content is being drawn stays set
        // for the next frame. If the picture could not be had, the mark stays set too and the next
        // frame tries again.
        repaint = false;
        Graphics content(buffer);
        content.clearRect(0, 0, w, h);
        drawBox(content);
        drawContent(content);
        content.release();
    }
    if (buffer) {
        g.drawImage(*buffer, getWindowMargin(), getCombinedHeight());
    }
}

} // namespace quarn
