#pragma once

#include "gfx/animations/ArrowFieldAnimation.h"

namespace quarn {

// Chooses one of n choices by index; the arrows and step keys wrap around. The owner names the
// current choice through setTitle, usually in answer to the field's action event.
class SelectionFieldAnimation : public ArrowFieldAnimation {
public:
    // "SansSerif", bold, 14.
    static const std::shared_ptr<Font> DEFAULT_FONT;
    static constexpr Color DEFAULT_COLOR{223, 159, 0};
    static constexpr Color DISABLE_COLOR{191, 191, 191};

    SelectionFieldAnimation(const std::string& path, int x, int y, int width,
                            ActionListener* listener, std::string name = "SelectionFieldAnimation");

    int getIndex() const { return index_; }
    int getSelections() const { return selections_; }
    const std::optional<std::string>& getTitle() const { return title_; }
    // Brought into 0..n-1 by wrapping (-1 is the last choice); sends nothing.
    void setIndex(int index);
    // Ignored unless n > 0; a larger index becomes n - 1.
    void setSelections(int n);
    void setTitle(std::optional<std::string> title);

protected:
    bool canStepLeft() const override { return true; }
    bool canStepRight() const override { return true; }
    void stepLeft() override { setIndex(index_ - 1); }
    void stepRight() override { setIndex(index_ + 1); }
    int idleRow(bool) const override { return 1; }
    bool showsFocusRing() const override { return true; }
    std::optional<std::string> caption() const override { return title_; }
    Color captionColor() const override { return isEnabled() ? getColor() : DISABLE_COLOR; }

private:
    int index_ = 0;
    std::optional<std::string> title_;
    int selections_ = 10;
};

} // namespace quarn
