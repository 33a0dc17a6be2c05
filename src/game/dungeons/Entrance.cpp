/*
 * Describes a way out of a level, deriving its picture, its messages and its reaction to a boulder
 * from the subtype alone. Parity gives the direction and the half gives ladder or stairs, so no
 * separate state has to be kept in step with it.
 */
#include "dungeons/Entrance.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"

namespace quarn {

namespace {

std::string leading(bool up) {
    return up ? "leading up" : "leading down";
}

} // namespace

Entrance::Entrance(int kind) : Tile("entrance") {
    setName("entrance");
    setSubType(kind);
}

Entrance::Entrance(const std::shared_ptr<XMLNode>& node) : Tile("entrance") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Entrance::duplicate() const {
    return std::make_shared<Entrance>(*this);
}

int Entrance::getImageIndex() const {
    switch (getSubType()) {
    case LADDER_UP:
        return 60;
    case LADDER_DOWN:
        return 61;
    case STAIRS_UP:
        return 124;
    case STAIRS_DOWN:
        return 125;
    default:
        return -1;
    }
}

// A blinded hero learns what the thing is but not where it leads; without a hero the sighted line
// is given.
std::optional<std::string> Entrance::onEntry() {
    const auto& hero = Singletons::player;
    if (hero && hero->isBlinded()) {
        return isStairs() ? "You bump into something that feels like stairs."
                          : "You bump into something that feels like a ladder.";
    }
    const std::string what = isStairs() ? "You see stairs " : "You see a ladder ";
    return what + leading(goingUp()) + " here.";
}

// Whatever is not stairs is called a ladder, so subtype 5 reads as a ladder leading down although
// its image is -1.
std::optional<std::string> Entrance::onLook() {
    const std::string what = isStairs() ? "You see stairs " : "You see a ladder ";
    return what + leading(goingUp()) + ".";
}

std::optional<std::string> Entrance::onCrush(bool hit) {
    if (!goingDown()) {
        return std::nullopt;
    }
    return hit ? "The boulder lands on an entrance and seals it shut."
               : "A boulder falls down on an entrance and seals it shut.";
}

} // namespace quarn
