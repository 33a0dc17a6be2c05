#include "animations/EditorAnimation.h"

#include "defines/Singletons.h"
#include "interfaces/ClientInterface.h"

namespace quarn {

EditorAnimation::EditorAnimation() : Animation("EditorAnimation") {}

std::shared_ptr<EditorAnimation> EditorAnimation::create() {
    auto view = std::make_shared<EditorAnimation>();
    Singletons::editorAnimation = view;
    return view;
}

void EditorAnimation::setVisible(bool visible) {
    Animation::setVisible(visible);
    if (visible && Singletons::client) {
        Singletons::client->requestFocus(shared_from_this());
    }
}

} // namespace quarn
