#pragma once

#include "gfx/animations/ActionListener.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "interfaces/ScreenInterface.h"

#include <memory>
#include <string>

namespace quarn {

// A full-window screen that so far only names itself: a root layer over the window with one
// title line in its middle. It keeps the screen convention (shown means enabled and opaque,
// disabled means dimmed) so that the screen flow can show, hide, enable and disable it; the
// screen's own widgets grow in its class.
class StandInScreen : public ScreenInterface, public ActionListener {
public:
    StandInScreen(int width, int height, const std::string& title);

    bool isVisible() override;
    bool isEnabled() override;
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    std::shared_ptr<Animation> getScreenRoot() override;

    // Takes no commands yet.
    void actionPerformed(ActionEvent&) override {}

    std::optional<std::string> getTitle() const { return titleLabel->getText(); }

protected:
    // What a shown screen resets of itself; nothing by default.
    virtual void reset() {}

    std::shared_ptr<LayerAnimation> screenRoot;
    std::shared_ptr<LabelAnimation> titleLabel;
};

} // namespace quarn
