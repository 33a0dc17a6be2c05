#pragma once

#include "gfx/Animation.h"

#include <memory>

namespace quarn {

// The map editor's view, a long-lived node of the game screen reachable through the registry.
// It is built hidden; the game screen shows it while the editor is open, and the map features
// read that visibility (hidden traps and tripwires show their pictures in the editor). So far
// it is only that node: the edited level, its drawing and its input come with the view.
class EditorAnimation : public Animation {
public:
    EditorAnimation();
    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<EditorAnimation> create();

    using Animation::setVisible;
    // On showing, the editor asks the application for the keyboard focus.
    void setVisible(bool visible) override;

    void update(Graphics&) override {}
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

    // True from opening the map editor to closing it (the view may be shown a while longer).
    bool isEditorShown() const { return editorShown; }
    // Opening and closing the editor mark it.
    void setEditorShown(bool shown) { editorShown = shown; }

private:
    bool editorShown = false;
};

} // namespace quarn
