/*
 * Implements a floor tile whose subtype selects its look, drawn at random for a new pool or
 * restored from XML. The image follows from that look alone, while the entry text depends on the
 * shared hero's state.
 */
#include "dungeons/Blood.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "util/Random.h"

namespace quarn {

namespace {
constexpr int FRAMES_PER_LOOK = 64;
constexpr int FIRST_IMAGE = 63;
} // namespace

Blood::Blood() : Tile("blood") {
    setName("blood pool");
    setSubType(static_cast<int>(Random::uniform() * IMAGES));
}

Blood::Blood(const std::shared_ptr<XMLNode>& node) : Tile("blood") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Blood::duplicate() const {
    return std::make_shared<Blood>(*this);
}

int Blood::getImageIndex() const {
    const int look = getSubType();
    return look < IMAGES ? look * FRAMES_PER_LOOK + FIRST_IMAGE : -1;
}

// A blinded hero floating over the pool notices nothing, so there is no line. With no hero both
// tests are false and the plain stepping line is used.
std::optional<std::string> Blood::onEntry() {
    const auto& hero = Singletons::player;
    const bool blinded = hero && hero->isBlinded();
    if (hero && hero->isLevitated()) {
        return blinded ? std::nullopt : std::optional<std::string>("You float over a blood pool.");
    }
    return blinded ? "You step on something icky." : "You step on a blood pool.";
}

std::optional<std::string> Blood::onLook() {
    return "You see a blood pool.";
}

} // namespace quarn
