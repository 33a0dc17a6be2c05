#pragma once

#include "gfx/animations/LabelAnimation.h"
#include "screens/ScreenBase.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// A full-window screen that so far only names itself with one title line in its middle. It
// keeps the screen convention, so the screen flow can show, hide, enable and disable it; the
// screen's own widgets grow in its class.
class StandInScreen : public ScreenBase {
public:
    StandInScreen(int w, int h, const std::string& title);

    // Nothing to focus yet.
    std::shared_ptr<Animation> getFocusTarget() override { return nullptr; }
    // Takes no commands yet.
    void actionPerformed(ActionEvent&) override {}

    std::optional<std::string> getTitle() const { return titleLabel->getText(); }

protected:
    std::shared_ptr<LabelAnimation> titleLabel;
};

} // namespace quarn
