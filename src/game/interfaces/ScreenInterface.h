#pragma once

#include <memory>

namespace quarn {

class Animation;

// The small contract every full-window screen offers the application.
class ScreenInterface {
public:
    virtual ~ScreenInterface() = default;

    virtual bool isVisible() = 0;
    virtual bool isEnabled() = 0;
    // Shown: enabled, opaque, and the first widget gets the focus. Hidden: disabled.
    virtual void setVisible(bool visible) = 0;
    // Opacity 1 while enabled, 0.5 while a request is pending.
    virtual void setEnabled(bool enabled) = 0;
    // The full-window layer the application hangs under its background node.
    virtual std::shared_ptr<Animation> getScreenRoot() = 0;
};

} // namespace quarn
