#include "animations/ConsoleAnimation.h"

#include "defines/Singletons.h"

namespace quarn {

std::shared_ptr<ConsoleAnimation> ConsoleAnimation::create() {
    auto view = std::make_shared<ConsoleAnimation>();
    Singletons::console = view;
    return view;
}

} // namespace quarn
