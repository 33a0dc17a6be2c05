#pragma once

#include "animations/EditorAnimation.h"
#include "animations/TileSelectAnimation.h"
#include "defines/ButtonDefines.h"
#include "dungeons/Area.h"
#include "platform/InputEvent.h"
#include "support/game/GameTest.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// An application that closes the editor when it asks for it, as the shell does.
class EditorShell : public RecordingClient {
public:
    void buttonPressed(int code) override {
        RecordingClient::buttonPressed(code);
        if (code == ButtonDefines::HIDE_EDITOR_BUTTON && editor) {
            editor->setVisible(false);
            editor->exitAnimation();
        }
    }
    std::shared_ptr<EditorAnimation> editor;
};

// A map editor of 960 x 600 on 32-pixel cells, open on a new map, driven by the events the
// window would hand it.
class EditorFixture : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        shell = std::make_shared<EditorShell>();
        Singletons::client = shell;
        editor = EditorAnimation::create(960, 600);
        shell->editor = editor;
        editor->initAnimation(true);
        combatLog->takePlainLines();
    }
    void TearDown() override {
        shell->editor.reset();
        editor.reset();
        GameTest::TearDown();
    }

    Area& level() { return *editor->getArea(); }

    // The pixel of the editor that lies on the cell's centre.
    int pixelX(int x) const { return editor->getWidth() / 2 + (x - editor->getCenterX()) * 32; }
    int pixelY(int y) const { return editor->getHeight() / 2 + (y - editor->getCenterY()) * 32; }

    void mouse(int id, int button, int x, int y, int modifiers = 0) {
        MouseEvent event(id, 0, modifiers, pixelX(x), pixelY(y), 1, false, button);
        editor->handleMouseEvent(event);
    }
    void click(int x, int y, int button = MouseEvent::BUTTON1, int modifiers = 0) {
        mouse(MouseEvent::MOUSE_PRESSED, button, x, y, modifiers);
        mouse(MouseEvent::MOUSE_RELEASED, button, x, y, modifiers);
    }
    // A real key (with its place on the keyboard) unless said otherwise.
    bool key(int code, int modifiers = 0, int id = KeyEvent::KEY_PRESSED,
             int location = KeyEvent::KEY_LOCATION_STANDARD) {
        KeyEvent event(id, 0, modifiers, code, KeyEvent::CHAR_UNDEFINED, location);
        editor->handleKeyEvent(event);
        return event.isConsumed();
    }
    // Picks the palette's entry as a left press on it does.
    void pick(int index) {
        const int x = 16 + 1 + (index % 7) * 33, y = 36 + 1 + (index / 7) * 33;
        MouseEvent event(MouseEvent::MOUSE_PRESSED, 0, 0, x, y, 1, false, MouseEvent::BUTTON1);
        editor->getTileSelectAnimation()->handleMouseEvent(event);
    }
    // Floor from (x0, y0) to (x1, y1) inclusive, as the floor brush paints it.
    void floor(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                level().setFloor(x, y, true);
            }
        }
        level().createWalls();
    }
    int countSelected() const {
        int n = 0;
        for (int y = 0; y < editor->getTotalHeight(); ++y) {
            for (int x = 0; x < editor->getTotalWidth(); ++x) {
                n += editor->isSelected(x, y) ? 1 : 0;
            }
        }
        return n;
    }

    std::shared_ptr<EditorShell> shell;
    std::shared_ptr<EditorAnimation> editor;
};

} // namespace quarn::test
