#pragma once

#include "animations/ActionAnimation.h"

#include <memory>

namespace quarn {

class Arrow;
class Creature;

// One arrow of a shot flying to its target cell; the view keeps six for shots of several.
class ShootAnimation : public ActionAnimation {
public:
    // The arrow picture lies diagonally, pointing up and left.
    static constexpr int ARROW_OFFSET = 45;

    explicit ShootAnimation(AnimationListener* listener);

    // None as the shooter marks the slot as not in use. An arrow still in flight lands first,
    // with its own data.
    void setData(const std::shared_ptr<Creature>& shooter, const std::shared_ptr<Arrow>& shot,
                 int stopX, int stopY, int result, int talent);
    void animate(int x1, int y1, int x2, int y2, int duration);
    void update(Graphics& g) override;

    const std::shared_ptr<Creature>& getSource() const { return source; }
    const std::shared_ptr<Arrow>& getArrow() const { return arrow; }
    int getStartX() const;
    int getStartY() const;
    int getStopX() const { return stopX; }
    int getStopY() const { return stopY; }
    int getResult() const { return result; }
    int getTalent() const { return talent; }

private:
    std::shared_ptr<Creature> source;
    std::shared_ptr<Arrow> arrow;
    int stopX = 0, stopY = 0;
    int result = 0;
    int talent = 0;
};

} // namespace quarn
