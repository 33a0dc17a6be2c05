#pragma once

#include <memory>

namespace quarn {

// A long-lived view of the game screen, reachable through the registry.
class EditorAnimation {
public:
    virtual ~EditorAnimation() = default;
    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<EditorAnimation> create();

    // True from opening the map editor to closing it.
    bool isEditorShown() const { return editorShown; }
    // Opening and closing the editor mark it.
    void setEditorShown(bool shown) { editorShown = shown; }

private:
    bool editorShown = false;
};

} // namespace quarn
