#include "creatures/King.h"

#include "defines/Singletons.h"

namespace quarn {

King::King() : Creature(std::string("king")) {}

King::King(const std::shared_ptr<XMLNode>& node) : Creature(std::string("king")) {
    fromXMLNode(node);
}

std::shared_ptr<King> King::create() {
    auto king = std::make_shared<King>();
    Singletons::king = king;
    return king;
}

std::shared_ptr<King> King::create(const std::shared_ptr<XMLNode>& node) {
    auto king = std::make_shared<King>(node);
    Singletons::king = king;
    return king;
}

} // namespace quarn
