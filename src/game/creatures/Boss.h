#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {

// The large creatures of the boss list, whose body covers more than one cell: a rectangle
// placed by the creature's cell and the body's centre, optionally narrowed by a hit box.
class Boss : public Creature {
public:
    // A 1 x 1 body.
    Boss();
    // The body the name calls for; a name without a body of its own keeps 1 x 1.
    explicit Boss(const std::string& listedName);

    std::shared_ptr<Creature> duplicate() const override;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getCenterX() const { return centerX; }
    int getCenterY() const { return centerY; }
    // Whether the cell lies inside the body (and, with a hit box, on a marked cell of it).
    bool isLocatedOver(int cellX, int cellY) const;

private:
    void initVariables(const std::string& listedName);

    int width = 1;
    int height = 1;
    int centerX = 0;
    int centerY = 0;
    // Rows of the body from the top; empty for no hit box.
    std::vector<std::vector<int>> hitBox;
};

} // namespace quarn
