/*
 * Gives an editor marker its picture and its blocking rule, both computed from the subtype.
 */
#include "dungeons/Extra.h"

namespace quarn {

namespace {
constexpr int FIRST_IMAGE = 288;
} // namespace

Extra::Extra(int kind) : Tile("extra") {
    setName("extra");
    setSubType(kind);
}

Extra::Extra(const std::shared_ptr<XMLNode>& node) : Tile("extra") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Extra::duplicate() const {
    return std::make_shared<Extra>(*this);
}

// Markers follow one another in the image set: kind 5 gives 288 + 5 = 293, while kind 8 is past
// the end and gives -1.
int Extra::getImageIndex() const {
    const int kind = getSubType();
    return kind < EXTRA_TYPES ? FIRST_IMAGE + kind : -1;
}

bool Extra::isImpassable() const {
    const int kind = getSubType();
    return kind == RANDOM_STORAGE || kind == RANDOM_TRAINER;
}

} // namespace quarn
