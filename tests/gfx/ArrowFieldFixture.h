/*
 * Builds arrow fields of a caller-chosen type on generated 3 by 3 sheets and feeds them key
 * presses and clicks. A test makes its field first, shown and enabled, and then hands it to the
 * static input helpers.
 */
#pragma once

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace quarn::test {

// The default selection and value field sheets: 3 by 3 cells of 45 (32-pixel tiles) or 60 (48).
constexpr int CELLS[] = {45, 60};

class ArrowFieldFixture : public ::testing::Test {
protected:
    template <typename Field>
    std::shared_ptr<Field> make(int cell, int width, ActionListener* listener) {
        // The cell size is part of the file name, so both sizes can be used in one test as
        // field45.png and field60.png.
        auto path = sheets_.sheet("field" + std::to_string(cell) + ".png", 3, 3, cell, cell);
        auto field = std::make_shared<Field>(path, 0, 0, width, listener);
        field->setVisible(true);
        field->setEnabled(true);
        return field;
    }
    static void key(Animation& field, int code, int modifiers = 0) {
        auto e = test::keyPress(code, modifiers);
        field.processKeyEvent(e);
    }
    static void click(Animation& field, int x, int y) {
        auto press = test::mouse(MouseEvent::MOUSE_PRESSED, x, y);
        auto release = test::mouse(MouseEvent::MOUSE_RELEASED, x, y);
        field.processMouseEvent(press);
        field.processMouseEvent(release);
    }

    test::SheetFolder sheets_;
    test::InterfaceSounds sounds_;
};

} // namespace quarn::test
