#include "creatures/King.h"

#include "defines/Singletons.h"

namespace quarn {

std::shared_ptr<King> King::create() {
    auto king = std::make_shared<King>();
    Singletons::king = king;
    return king;
}

} // namespace quarn
