// The map editor end to end on an offscreen surface: a new map is painted, checked and saved
// through the events the window hands on, and the saved file is compared byte for byte.

#include "game/animations/ViewCommandsScene.h"

#include "defines/ImageDefines.h"
#include "dungeons/Extra.h"
#include "gfx/animations/LayerAnimation.h"
#include "support/game/StoredText.h"
#include "util/FileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace quarn::test {
namespace {

constexpr int SHIFT = InputEvent::SHIFT_DOWN_MASK;
constexpr const char* SAVED = "maps/editor-map.qhm";

} // namespace

void ViewCommandsScene::build(int tile, int width, int height) {
    ImageDefines::setTileSize(tile);
    tw = tile;
    surface = std::make_unique<Sequencer>(width, height);
    shell->surface = surface.get();
    auto layer = std::make_shared<LayerAnimation>(0, 0, width, height, "root");
    layer->setVisible(true);
    surface->setRoot(layer);
    editor = EditorAnimation::create(width, height);
    shell->editor = editor;
    layer->addChild(editor);
    for (const auto& child : editor->getChildAnimations()) {
        layer->addChild(child);
    }
    editor->initAnimation(true);
    editor->setVisible(true);
    frame();
}

int ViewCommandsScene::px(int x) const {
    return editor->getWidth() / 2 + (x - editor->getCenterX()) * tw;
}
int ViewCommandsScene::py(int y) const {
    return editor->getHeight() / 2 + (y - editor->getCenterY()) * tw;
}
void ViewCommandsScene::mouseAt(int id, int button, int x, int y, int modifiers) {
    MouseEvent event(id, clock.now(), modifiers, x, y, 1, false, button);
    surface->dispatchMouseEvent(event);
}
void ViewCommandsScene::mouse(int id, int button, int x, int y, int modifiers) {
    mouseAt(id, button, px(x), py(y), modifiers);
}
// Presses at the first cell, drags over the cells between and lets go at the last.
void ViewCommandsScene::drag(int button, int x0, int y0, int x1, int y1, int modifiers) {
    mouse(MouseEvent::MOUSE_PRESSED, button, x0, y0, modifiers);
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 1; i <= steps; ++i) {
        mouse(MouseEvent::MOUSE_DRAGGED, button, x0 + (x1 - x0) * i / steps,
              y0 + (y1 - y0) * i / steps, modifiers);
    }
    frame();
    mouse(MouseEvent::MOUSE_RELEASED, button, x1, y1, modifiers);
    frame();
}
void ViewCommandsScene::click(int x, int y, int button) {
    mouse(MouseEvent::MOUSE_PRESSED, button, x, y);
    mouse(MouseEvent::MOUSE_RELEASED, button, x, y);
    frame();
}
void ViewCommandsScene::key(int code, int id, int modifiers) {
    KeyEvent event(id, clock.now(), modifiers, code, KeyEvent::CHAR_UNDEFINED,
                   KeyEvent::KEY_LOCATION_STANDARD);
    surface->dispatchKeyEvent(event);
    frame();
}
// Holds the palette key, picks the entry with a left press on the palette and lets go.
void ViewCommandsScene::pick(int index) {
    key(KeyEvent::VK_ALT);
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    const auto palette = editor->getTileSelectAnimation();
    EXPECT_EQ(palette->getScaleX(), 1.0);
    const int margin = TileSelectAnimation::getWindowMargin();
    const int top = TileSelectAnimation::getCombinedHeight();
    const int x = palette->getX() + margin + 1 + (index % 7) * (tw + 1) + tw / 2;
    const int y = palette->getY() + top + 1 + (index / 7) * (tw + 1) + tw / 2;
    mouseAt(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, x, y);
    mouseAt(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, x, y);
    // The pointer goes back over the map before the key is let go.
    mouse(MouseEvent::MOUSE_MOVED, MouseEvent::NOBUTTON, 15, 15);
    key(KeyEvent::VK_ALT, KeyEvent::KEY_RELEASED);
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_FALSE(palette->isVisible()) << "scaled away";
}
// Pans with the middle button until the cell is the centre.
void ViewCommandsScene::panTo(int y) {
    const int from = py(15);
    mouseAt(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON2, px(15), from);
    mouseAt(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON2, px(15),
            from - (y - editor->getCenterY()) * tw);
    mouseAt(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON2, px(15), py(15));
    frame();
    EXPECT_EQ(editor->getCenterY(), y);
}

// The map of the scene: two halves of floor, a wall between them with one gap, overlay on
// the north ring, both exits, two creature spots and a torch.
std::string ViewCommandsScene::paintCheckAndSave() {
    EXPECT_EQ(surface->getFocusOwner(), editor);
    drag(MouseEvent::BUTTON1, 3, 7, 27, 23, SHIFT);
    key(KeyEvent::VK_ENTER);
    panTo(10);
    drag(MouseEvent::BUTTON1, 3, 3, 27, 6, SHIFT);
    key(KeyEvent::VK_ENTER);
    EXPECT_FALSE(editor->hasSelection());
    drag(MouseEvent::BUTTON3, 15, 3, 15, 19);
    panTo(15);
    drag(MouseEvent::BUTTON3, 15, 19, 15, 23);
    panTo(10);
    key(KeyEvent::VK_TAB);
    drag(MouseEvent::BUTTON1, 3, 2, 10, 2);
    key(KeyEvent::VK_TAB);

    pick(8);
    click(6, 6);
    // Two halves, not yet joined.
    EXPECT_TRUE(editor->checkMapErrors());
    panTo(15);
    // Tab leaves the features for the floor brush; the gap joins the halves.
    key(KeyEvent::VK_TAB);
    click(15, 18);
    pick(9);
    click(24, 20);
    pick(2);
    click(10, 20);
    click(20, 10);
    panTo(10);
    pick(5);
    click(5, 2);
    EXPECT_FALSE(editor->checkMapErrors());
    EXPECT_TRUE(editor->saveArea(std::string(SAVED)));
    auto text = FileManager::readFile(SAVED);
    return text.value_or("");
}

void ViewCommandsScene::expectStoredMap(const std::string& text) {
    test::expectStoredText(text, "editor-map.qhm");
}

TEST_F(ViewCommandsScene, EditorPaintsChecksAndSavesAMap) {
    build(32, 960, 600);
    const std::string text = paintCheckAndSave();
    // The isolated halves were reported, then the joined map passed.
    EXPECT_EQ(
        combatLog->takePlainLines(),
        std::vector<std::string>{"Error: Map contains isolated rooms that cannot be reached."});
    expectStoredMap(text);
    const auto torch = editor->getArea()->getTile(5, 2);
    ASSERT_TRUE(torch);
    EXPECT_EQ(torch->getType(), "torch");

    // Escape from the keyboard closes the editor, which autosaves the same map.
    key(KeyEvent::VK_ESCAPE);
    EXPECT_EQ(shell->codes, std::vector<int>{ButtonDefines::HIDE_EDITOR_BUTTON});
    EXPECT_FALSE(editor->isVisible());
    const auto autosave = FileManager::readFile(EditorAnimation::AUTOSAVE);
    EXPECT_EQ(autosave, text);
}

TEST_F(ViewCommandsScene, EditorSavesTheSameMapAtTheHighLayout) {
    build(48, 1440, 900);
    EXPECT_EQ(paintCheckAndSave(),
              test::readTextFile(std::filesystem::path(QUARN_TEST_DATA) / "editor-map.qhm"));
}

} // namespace quarn::test
