#include "screens/StandInScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "interfaces/ClientInterface.h"

namespace quarn {

StandInScreen::StandInScreen(int width, int height, const std::string& title)
    : screenRoot(std::make_shared<LayerAnimation>(0, 0, width, height, title)) {
    const int w = ImageDefines::isHighResolution() ? 600 : 400;
    titleLabel = ButtonDefines::createDefaultTitle(title, width / 2 - w / 2, height / 2, w);
    titleLabel->setVisible(true);
    screenRoot->addChild(titleLabel);
}

bool StandInScreen::isVisible() {
    return screenRoot->isVisible();
}

bool StandInScreen::isEnabled() {
    return screenRoot->isEnabled();
}

void StandInScreen::setVisible(bool visible) {
    screenRoot->setEnabled(visible, true);
    screenRoot->setVisible(visible);
    if (visible) {
        screenRoot->setOpacity(1.0);
        reset();
        if (Singletons::client) {
            Singletons::client->requestFocus(screenRoot);
        }
    }
}

void StandInScreen::setEnabled(bool enabled) {
    screenRoot->setEnabled(enabled, true);
    screenRoot->setOpacity(enabled ? 1.0 : 0.5);
}

std::shared_ptr<Animation> StandInScreen::getScreenRoot() {
    return screenRoot;
}

} // namespace quarn
