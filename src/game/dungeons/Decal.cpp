/*
 * Implements a painted floor symbol whose subtype, passed in or read from XML, decides its image.
 */
#include "dungeons/Decal.h"

namespace quarn {

namespace {
constexpr int FIRST_IMAGE = 296;
constexpr int UNPLACED_IMAGE = 0;
} // namespace

Decal::Decal(int part) : Tile("decal") {
    setName("magical symbol");
    setSubType(part);
}

Decal::Decal(const std::shared_ptr<XMLNode>& node) : Tile("decal") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Decal::duplicate() const {
    return std::make_shared<Decal>(*this);
}

int Decal::getImageIndex() const {
    const int part = getSubType();
    // The images are consecutive, so part 3 gives 299. The unplaced marker lies beyond the parts
    // and needs its own test below.
    if (part < DECALS) {
        return FIRST_IMAGE + part;
    }
    return part == DEDODU ? UNPLACED_IMAGE : -1;
}

std::optional<std::string> Decal::onLook() {
    return "You see a magical symbol.";
}

} // namespace quarn
