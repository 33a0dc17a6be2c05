/*
 * Holds the chosen index and its title and reports changes of either as a change of look. The
 * number of choices stays above 0, which the wrapping divides by.
 */
#include "gfx/animations/SelectionFieldAnimation.h"

namespace quarn {

const std::shared_ptr<Font> SelectionFieldAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 14);

SelectionFieldAnimation::SelectionFieldAnimation(const std::string& path, int x, int y, int width,
                                                 ActionListener* listener, std::string name)
    : ArrowFieldAnimation(path, x, y, width, listener, std::move(name), DEFAULT_FONT,
                          DEFAULT_COLOR) {
    setSelections(10);
}

void SelectionFieldAnimation::setIndex(int index) {
    int n = selections_;
    // % keeps the sign, so n is added: with 10 choices, -1 becomes 9 and 10 becomes 0.
    changeLook(index_, ((index % n) + n) % n);
}

void SelectionFieldAnimation::setSelections(int n) {
    if (n <= 0) {
        return;
    }
    // Keeps index_ within the new count.
    if (index_ >= n) {
        index_ = n - 1;
    }
    selections_ = n;
    lookChanged();
}

void SelectionFieldAnimation::setTitle(std::optional<std::string> title) {
    changeLook(title_, std::move(title));
}

} // namespace quarn
