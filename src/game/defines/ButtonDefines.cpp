/*
 * Makes the interface's standard buttons, check boxes, fields and labels, ready to show. The
 * factories pair a default picture with areas measured for it in one of two sizes, chosen by the
 * resolution in use at the moment of the call, then set font, visibility and text. Widths come
 * from the caller, so right-hand areas are reckoned back from w. Check boxes go one step further:
 * their focus frame is fitted to the title.
 */
#include "defines/ButtonDefines.h"

#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/FontManager.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "platform/Image.h"

#include <algorithm>

namespace quarn {

namespace {

bool high() {
    return ImageDefines::isHighResolution();
}

// The arrows and the focus ring of a selection (or mixed) field of width w.
void styleSelection(SelectionFieldAnimation& field, int w) {
    if (high()) {
        field.setLeftBounds(9, 14, 34, 34);
        // Mirrors the left arrow: for w = 200 it runs from 157 to 191, leaving the same 9 pixels
        // at the edge.
        field.setRightBounds(w - 43, 14, 34, 34);
        // Lies between the arrows with equal room on both sides: for w = 200 it starts at 54 and
        // is 92 wide, ending at 146.
        field.setFocusBounds(54, 13, w - 108, 34);
    } else {
        field.setLeftBounds(9, 12, 22, 22);
        field.setRightBounds(w - 31, 12, 22, 22);
        field.setFocusBounds(40, 12, w - 80, 21);
    }
    field.setFont(FontDefines::getDefaultTitleFont());
    field.setVisible(true);
}

// Shared by labels and titles, which differ only in height and font. The font is shrunk for the
// given text, so a long text gets a smaller face instead of running out of the label.
std::shared_ptr<LabelAnimation> centredLabel(const std::string& text, int x, int y, int w,
                                             int height, std::shared_ptr<Font> font) {
    auto label = std::make_shared<LabelAnimation>(x, y, w, height);
    // The text is drawn from one pixel in, with a shadow a pixel either side.
    label->setFont(
        FontDefines::shrinkToWidth(std::move(font), LabelAnimation::getShadowString(text), w - 2));
    label->setVisible(true);
    label->setText(text);
    label->setAlign(LabelAnimation::ALIGN_CENTER);
    return label;
}

} // namespace

std::shared_ptr<ButtonAnimation> ButtonDefines::createDefaultButton(const std::string& text, int x,
                                                                    int y, int w,
                                                                    ActionListener* listener) {
    auto button =
        std::make_shared<ButtonAnimation>(ImageDefines::getDefaultButtonPath(), x, y, w, listener);
    if (high()) {
        // The focus ring lies 4 pixels inside the click area on every side: for w = 100 the click
        // area spans 9 to 91 and the ring 13 to 87. In the small size the gap is 2 pixels.
        button->setClickBounds(9, 9, w - 18, 34);
        button->setFocusBounds(13, 13, w - 26, 26);
    } else {
        button->setClickBounds(9, 9, w - 18, 22);
        button->setFocusBounds(11, 11, w - 22, 18);
    }
    button->setFont(FontDefines::getDefaultTitleFont());
    button->setVisible(true);
    button->setText(text);
    return button;
}

std::shared_ptr<CheckBoxAnimation> ButtonDefines::createDefaultCheckBox(const std::string& text,
                                                                        int x, int y, int w,
                                                                        ActionListener* listener) {
    auto box = std::make_shared<CheckBoxAnimation>(ImageDefines::getDefaultCheckBoxPath(), x, y, w,
                                                   listener);
    if (high()) {
        // A starting frame only: setCheckBoxTitle below replaces it when the box has a picture, so
        // that call has to come after these bounds.
        box->setFocusBounds(40, 8, w - 49, 28);
    } else {
        box->setFocusBounds(31, 8, w - 39, 19);
    }
    box->setFont(FontDefines::getDefaultTitleFont());
    box->setVisible(true);
    setCheckBoxTitle(*box, text);
    return box;
}

// Fits the font to the room beside the picture, sets the title and draws the focus frame round it.
// Title and frame depend on each other, so a later change of title should come through here too.
void ButtonDefines::setCheckBoxTitle(CheckBoxAnimation& box, const std::string& text) {
    const auto& picture = box.getImage();
    const int w = box.getWidth();
    const int start = picture ? picture->getWidth() : 0;
    // Drawn a pixel after the picture, with a shadow a pixel right; two pixels of frame after.
    box.setFont(
        FontDefines::shrinkToWidth(FontDefines::getDefaultTitleFont(), text, w - start - 6));
    box.setTitle(text);
    // Without a picture the frame set earlier stays.
    if (!picture) {
        return;
    }
    // The focus frame goes round the title as our face sets it, not round the room the
    // interface was measured for: a fixed frame runs through a longer or taller title.
    const int h = box.getHeight();
    // Taken back from the box, because shrinkToWidth may have chosen a smaller font than the
    // default and the frame must fit the one in use.
    const auto& font = box.getFont();
    const int lineHeight = FontManager::getMaxHeight(font);
    // Centres the line in the box. With h = 34 and a line of 20, top is 7 and the frame runs from
    // 6 to 28.
    const int top = (h - lineHeight) / 2;
    const int left = std::max(0, start - 1);
    // With the picture 24 wide and a title of 60, the frame runs from 23 to 88. The minimum keeps
    // it inside the box when the title fills the room.
    const int right = std::min(w - 1, start + FontManager::getStringWidth(font, text) + 4);
    const int upper = std::max(0, top - 1);
    const int lower = std::min(h - 1, top + lineHeight + 1);
    box.setFocusBounds(left, upper, right - left, lower - upper);
}

std::shared_ptr<SelectionFieldAnimation>
ButtonDefines::createDefaultSelectionField(const std::string& text, int x, int y, int w,
                                           ActionListener* listener) {
    auto field = std::make_shared<SelectionFieldAnimation>(
        ImageDefines::getDefaultSelectFieldPath(), x, y, w, listener);
    styleSelection(*field, w);
    field->setTitle(text);
    return field;
}

std::shared_ptr<ValueFieldAnimation>
ButtonDefines::createDefaultValueField(int x, int y, int w, ActionListener* listener) {
    auto field = std::make_shared<ValueFieldAnimation>(ImageDefines::getDefaultValueFieldPath(), x,
                                                       y, w, listener);
    if (high()) {
        field->setLeftBounds(9, 14, 34, 34);
        field->setRightBounds(w - 43, 14, 34, 34);
        field->setFocusBounds(54, 13, w - 108, 34);
    } else {
        // The small value field has a right arrow of its own size and place, 21 pixels wide and
        // ending 8 from the edge, so styleSelection does not fit here.
        field->setLeftBounds(9, 12, 22, 22);
        field->setRightBounds(w - 29, 14, 21, 21);
        field->setFocusBounds(40, 12, w - 80, 21);
    }
    field->setFont(FontDefines::getDefaultLabelFont());
    field->setVisible(true);
    return field;
}

std::shared_ptr<SelectionFieldAnimation>
ButtonDefines::createDefaultMixedField(const std::string& text, int x, int y, int w,
                                       ActionListener* listener) {
    // Behaves as a selection field but wears the value field's picture; areas and font are those
    // of styleSelection.
    auto field = std::make_shared<SelectionFieldAnimation>(ImageDefines::getDefaultValueFieldPath(),
                                                           x, y, w, listener);
    styleSelection(*field, w);
    field->setTitle(text);
    return field;
}

std::shared_ptr<TextFieldAnimation>
ButtonDefines::createDefaultTextField(const std::string& text, int x, int y, int w,
                                      ActionListener* listener) {
    auto field = std::make_shared<TextFieldAnimation>(ImageDefines::getDefaultTextFieldPath(), x, y,
                                                      w, listener);
    // In the small size no margin is set and the field keeps its own.
    if (high()) {
        field->setMargin(20, 16);
    }
    field->setFont(FontDefines::getDefaultLabelFont());
    field->setVisible(true);
    field->setText(text);
    return field;
}

std::shared_ptr<LabelAnimation> ButtonDefines::createDefaultLabel(const std::string& text, int x,
                                                                  int y, int w) {
    return centredLabel(text, x, y, w, high() ? 33 : 22, FontDefines::getDefaultLabelFont());
}

std::shared_ptr<LabelAnimation> ButtonDefines::createDefaultTitle(const std::string& text, int x,
                                                                  int y, int w) {
    return centredLabel(text, x, y, w, high() ? 30 : 20, FontDefines::getDefaultTitleFont());
}

} // namespace quarn
