#pragma once

#include "gfx/animations/ArrowFieldAnimation.h"

namespace quarn {

// Steps an integer by one between a minimum and a maximum and shows it as its caption; an arrow
// that cannot move the value further shows its disabled look and does not react.
class ValueFieldAnimation : public ArrowFieldAnimation {
public:
    // "SansSerif", bold, 16.
    static const std::shared_ptr<Font> DEFAULT_FONT;
    static constexpr Color DEFAULT_COLOR{255, 255, 255};

    ValueFieldAnimation(const std::string& path, int x, int y, int width, ActionListener* listener,
                        std::string name = "ValueFieldAnimation");

    int getValue() const { return value_; }
    int getMinimumValue() const { return minValue_; }
    int getMaximumValue() const { return maxValue_; }
    bool isAdjustable() const { return minValue_ < maxValue_; }
    // Any value, also outside the range; sends nothing.
    void setValue(int value);
    // Kept only when min <= max; the value is not clamped.
    void setRange(int min, int max);

protected:
    bool canStepLeft() const override { return value_ > minValue_; }
    bool canStepRight() const override { return value_ < maxValue_; }
    void stepLeft() override { setValue(value_ - 1); }
    void stepRight() override { setValue(value_ + 1); }
    int idleRow(bool left) const override {
        return (left ? canStepLeft() : canStepRight()) ? 1 : 0;
    }
    bool showsFocusRing() const override { return isAdjustable(); }
    std::optional<std::string> caption() const override { return std::to_string(value_); }
    Color captionColor() const override { return getColor(); }

private:
    int value_ = 0;
    int minValue_ = -1;
    int maxValue_ = 1;
};

} // namespace quarn
