/*
 * Puts the shared screen behaviour to work on one root layer: showing enables the tree, reveals
 * it, runs the hook resetOnShow and then asks the client for the focus. Command codes and focus
 * requests go out through Singletons::client and are dropped when there is none. Tab commands run
 * from traverse through FocusRing::step, which finds the event's source in the ring and focuses
 * its neighbour.
 */
#include "screens/ScreenBase.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/LabelAnimation.h"
#include "interfaces/ClientInterface.h"

#include <cstring>

namespace quarn {

namespace {
constexpr double DIMMED = 0.5;
} // namespace

ScreenBase::ScreenBase(int w, int h, const std::string& rootName)
    : width(w), height(h), high(ImageDefines::isHighResolution()),
      screenRoot(std::make_shared<LayerAnimation>(0, 0, w, h, rootName)) {}

bool ScreenBase::isVisible() {
    return screenRoot->isVisible();
}

bool ScreenBase::isEnabled() {
    return screenRoot->isEnabled();
}

void ScreenBase::setVisible(bool shown) {
    screenRoot->setEnabled(shown, true);
    screenRoot->setVisible(shown, false);
    if (shown) {
        screenRoot->setOpacity(1.0);
        // The reset has to come before the focus request, because getFocusTarget may depend on
        // what it enables or fills in.
        resetOnShow();
        focus(getFocusTarget());
    }
    visibilityChanged(shown);
}

void ScreenBase::setEnabled(bool enabled) {
    screenRoot->setEnabled(enabled, true);
    screenRoot->setOpacity(enabled ? 1.0 : DIMMED);
}

std::shared_ptr<LogoAnimation> ScreenBase::addLogo() {
    auto logo =
        std::make_shared<LogoAnimation>(width / 2 - pick(189, 285), height - pick(140, 202));
    logo->setVisible(true);
    return add(logo);
}

std::shared_ptr<LabelAnimation> ScreenBase::addNoticeLine(const std::string& text) {
    return add(ButtonDefines::createDefaultTitle(text, width / 2 - pick(200, 300),
                                                 height - pick(25, 38), pick(400, 600)));
}

void ScreenBase::send(int code) {
    if (auto client = Singletons::client) {
        client->buttonPressed(code);
    }
}

void ScreenBase::focus(const std::shared_ptr<Animation>& node) {
    if (auto client = Singletons::client; client && node) {
        client->requestFocus(node);
    }
}

bool ScreenBase::isCommand(const ActionEvent& event, const char* command) {
    const auto& given = event.getActionCommand();
    // An event without a command is an activation, so it matches no command here.
    return given && *given == command;
}

int ScreenBase::FocusRing::indexOf(const Animation* source) const {
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (source != nullptr && ring[i].get() == source) {
            return int(i);
        }
    }
    return -1;
}

std::shared_ptr<Animation> ScreenBase::FocusRing::step(const Animation* source,
                                                       bool forward) const {
    const int at = indexOf(source);
    if (at < 0) {
        return nullptr;
    }
    const int n = size();
    // Backward adds n - 1 instead of subtracting 1, so the remainder never goes negative: in a
    // ring of three, position 0 steps back to (0 + 2) % 3 = 2 and position 2 steps forward to 0.
    // An empty ring has already left above, so n is at least 1.
    const auto& next = ring[std::size_t((at + (forward ? 1 : n - 1)) % n)];
    focus(next);
    return next;
}

std::shared_ptr<Animation> ScreenBase::traverse(const FocusRing& ring, const ActionEvent& event) {
    if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD)) {
        return ring.step(event.getSource(), true);
    }
    if (isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        return ring.step(event.getSource(), false);
    }
    return nullptr;
}

} // namespace quarn
