#include "creatures/Boss.h"

namespace quarn {

Boss::Boss() = default;

Boss::Boss(const std::string& listedName) {
    setName(listedName);
    initVariables(listedName);
}

std::shared_ptr<Creature> Boss::duplicate() const {
    auto copy = std::make_shared<Boss>(*this);
    if (auto listed = getUnmodifiedName()) {
        copy->initVariables(*listed);
    }
    return copy;
}

void Boss::initVariables(const std::string& listedName) {
    if (listedName != "Dedodu") {
        return;
    }
    width = 5;
    height = 5;
    centerX = 2;
    centerY = 2;
    hitBox = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}};
}

bool Boss::isLocatedOver(int cellX, int cellY) const {
    int dx = cellX - (getX() - centerX);
    int dy = cellY - (getY() - centerY);
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) {
        return false;
    }
    return hitBox.empty() || hitBox[std::size_t(dy)][std::size_t(dx)] == 1;
}

} // namespace quarn
