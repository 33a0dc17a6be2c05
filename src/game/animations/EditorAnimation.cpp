#include "animations/EditorAnimation.h"

#include "defines/Singletons.h"

namespace quarn {

std::shared_ptr<EditorAnimation> EditorAnimation::create() {
    auto view = std::make_shared<EditorAnimation>();
    Singletons::editorAnimation = view;
    return view;
}

} // namespace quarn
