#include "animations/TownAnimation.h"

#include "defines/Singletons.h"

namespace quarn {

std::shared_ptr<TownAnimation> TownAnimation::create() {
    auto view = std::make_shared<TownAnimation>();
    Singletons::townAnimation = view;
    return view;
}

} // namespace quarn
