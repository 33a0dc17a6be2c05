/*
 * A column tile that blocks movement and whose facing, kept as the subtype, picks its image.
 */
#include "dungeons/Pillar.h"

namespace quarn {

namespace {
constexpr int FIRST_IMAGE = 281;
constexpr int FACINGS = 4;
} // namespace

Pillar::Pillar(int facing) : Tile("pillar") {
    setName("pillar");
    setImpassable(true);
    // getImageIndex reads this back: EAST, 2, gives 281 + 2 * 2 = 285.
    setSubType(facing);
}

Pillar::Pillar(const std::shared_ptr<XMLNode>& node) : Tile("pillar") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Pillar::duplicate() const {
    return std::make_shared<Pillar>(*this);
}

int Pillar::getImageIndex() const {
    const int facing = getSubType();
    return facing < FACINGS ? FIRST_IMAGE + 2 * facing : -1;
}

std::optional<std::string> Pillar::onLook() {
    return "You see a pillar.";
}

} // namespace quarn
