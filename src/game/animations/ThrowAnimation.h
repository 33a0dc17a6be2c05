#pragma once

#include "animations/ActionAnimation.h"

#include <memory>

namespace quarn {

class AngleMutator;
class Creature;
class Item;

// A thrown item flying to its target cell: spinning once per flight, or, for a large throwing
// weapon, held pointing past the target.
class ThrowAnimation : public ActionAnimation {
public:
    // Degrees past the direction of flight that a large throwing weapon is held at.
    static constexpr int LARGE_WEAPON_OFFSET = 30;

    explicit ThrowAnimation(AnimationListener* listener);
    ~ThrowAnimation() override;

    // A throw still in flight ends first, with its own data.
    void setData(const std::shared_ptr<Creature>& thrower, const std::shared_ptr<Item>& thrown,
                 int stopX, int stopY, int result, int talent);
    void animate(int x1, int y1, int x2, int y2, int duration);
    void update(Graphics& g) override;
    // Stops the spin as well.
    void stop() override;

    const std::shared_ptr<Creature>& getSource() const { return source; }
    const std::shared_ptr<Item>& getItem() const { return item; }
    int getStartX() const;
    int getStartY() const;
    int getStopX() const { return stopX; }
    int getStopY() const { return stopY; }
    int getResult() const { return result; }
    int getTalent() const { return talent; }

private:
    std::unique_ptr<AngleMutator> angleMutator;
    std::shared_ptr<Creature> source;
    std::shared_ptr<Item> item;
    int stopX = 0, stopY = 0;
    int result = 0;
    int talent = 0;
};

} // namespace quarn
