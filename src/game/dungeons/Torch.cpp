/*
 * Couples a wall tile to a separate light object, whose radius alone tells whether the torch is
 * lit. The direction lives in the tile's subtype, and setLocation derives the light's cell from
 * it, so changes of direction pass through there too. Using the torch switches the light's radius
 * between 0 and LIT_RADIUS. The light is saved as a child element of the torch and read back from
 * it.
 */
#include "dungeons/Torch.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Light.h"
#include "logic/Dice.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <cstdint>

namespace quarn {

namespace {

constexpr int DIRECTIONS = 4;
constexpr int FIRST_UNLIT_IMAGE = 272;
constexpr int FIRST_LIT_IMAGE = 280;
// The cell in front of the torch, by direction.
constexpr int STEP_X[DIRECTIONS] = {0, 0, 1, -1};
constexpr int STEP_Y[DIRECTIONS] = {-1, 1, 0, 0};

// The first child that is an element (not text), or none.
std::shared_ptr<XMLNode> firstChildElement(const std::shared_ptr<XMLNode>& node) {
    // The caller has already ruled out a null node. The child's element name is not compared with
    // anything.
    for (const auto& child : node->children()) {
        if (child && !child->getName().empty()) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

// The light must exist before the body runs, since setDirection places it. At the starting cell 0,
// 0 a north torch would light row -1, so the light falls back to the torch's own cell.
Torch::Torch(int direction) : Tile("torch"), light(std::make_shared<Light>()) {
    setName("wall torch");
    setClosed(true);
    setImpassable(true);
    setDirection(direction);
}

// The light made here remains when the node is null, as fromXMLNode then returns at once; isLit
// and the setters use the pointer without a check.
Torch::Torch(const std::shared_ptr<XMLNode>& node)
    : Tile("torch"), light(std::make_shared<Light>()) {
    fromXMLNode(node);
}

// The light is copied, not shared: otherwise dousing one torch would darken its duplicate too.
Torch::Torch(const Torch& other)
    : Tile(other), Usable(other), light(std::make_shared<Light>(*other.light)) {}

std::shared_ptr<Tile> Torch::duplicate() const {
    return std::make_shared<Torch>(*this);
}

void Torch::setDirection(int direction) {
    if (direction < 0 || direction >= DIRECTIONS) {
        return;
    }
    setSubType(direction);
    // Setting the same cell again moves the light to the side the torch now faces.
    setLocation(getX(), getY());
}

bool Torch::isLit() const {
    return light->getLightRadius() > 0;
}

void Torch::setLocation(int column, int row) {
    if (column < 0 || row < 0) {
        return;
    }
    Tile::setLocation(column, row);
    const int direction = getDirection();
    // Wide, so that a cell at the top of the range read from a damaged save cannot overflow.
    std::int64_t lightX = column;
    std::int64_t lightY = row;
    // A status word read from a save can hold a direction of 4 to 15, which would run past the
    // step tables; the light then stays on the torch's cell. A torch at 5, 3 facing east lights 6,
    // 3.
    if (direction < DIRECTIONS) {
        lightX += STEP_X[direction];
        lightY += STEP_Y[direction];
    }
    if (lightX < 0 || lightY < 0 || lightX > INT32_MAX || lightY > INT32_MAX) {
        lightX = column;
        lightY = row;
    }
    light->setLocation(static_cast<int>(lightX), static_cast<int>(lightY));
}

void Torch::setLightRadius(int radius) {
    light->setLightRadius(radius);
}

std::shared_ptr<XMLTree> Torch::toXMLTree() const {
    auto tree = toTileXMLTree();
    // When the light gives no tree, the torch is saved without a child, and reading it back makes
    // a new light.
    if (const auto lightTree = light->toSuperXMLTree()) {
        tree->getRoot()->addChild(lightTree->getRoot());
    }
    return tree;
}

void Torch::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    // The cell and direction must be read first, because placing a new light below uses both. A
    // light read from a child is not placed again here.
    Tile::fromXMLNode(node);
    if (const auto child = firstChildElement(node)) {
        light = std::make_shared<Light>(child);
        return;
    }
    // A new light goes in front of the torch, not onto the level's corner where it would
    // shine once the torch is lit.
    light = std::make_shared<Light>();
    setLocation(getX(), getY());
}

int Torch::getImageIndex() const {
    const int direction = getDirection();
    if (direction >= DIRECTIONS) {
        return -1;
    }
    // Pictures lie two apart by direction: a lit torch facing east is 280 + 2 * 2 = 284, an unlit
    // one 276.
    return (isLit() ? FIRST_LIT_IMAGE : FIRST_UNLIT_IMAGE) + 2 * direction;
}

std::optional<std::string> Torch::onLook() {
    return isLit() ? "You see a lit wall torch." : "You see an unlit wall torch.";
}

int Torch::getUseDifficulty(const std::shared_ptr<Creature>&) {
    return Dice::AUTOMATIC;
}

std::optional<std::string> Torch::onUseSuccess() {
    if (isLit()) {
        light->setLightRadius(0);
        SoundDefines::playDouseTorchSound();
        return "You douse the wall torch.";
    }
    light->setLightRadius(LIT_RADIUS);
    const auto& hero = Singletons::player;
    // Dousing leaves TRIGGERED set, so lighting the torch again earns nothing. The flag is set
    // even when there is no hero to reward.
    if (!isTriggered()) {
        setTriggered(true);
        if (hero) {
            hero->gainExperience(1);
        }
    }
    SoundDefines::playLightTorchSound();
    // Unlike the experience, this happens at every lighting, not just the first.
    if (hero) {
        hero->setChallenge(Player::DARK_PASSENGER, false);
    }
    return "You light the wall torch.";
}

} // namespace quarn
