/*
 * Builds and copies the light tile; a loaded one takes its state from its node.
 */
#include "dungeons/Light.h"

namespace quarn {

Light::Light() : Tile("light") {
    setName("light");
}

Light::Light(const std::shared_ptr<XMLNode>& node) : Tile("light") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Light::duplicate() const {
    return std::make_shared<Light>(*this);
}

} // namespace quarn
