/*
 * Plays the interface sounds from the slots of SoundManager and couples them to the delivery of a
 * widget's action. A slot is read at the moment of playing, so a sound exchanged later is heard
 * from the next call on.
 */
#include "gfx/animations/WidgetSounds.h"

#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ActionListener.h"

#include "sfx/BufferedSound.h"
#include "sfx/SoundManager.h"

namespace quarn {

void WidgetSounds::playClick() {
    play(SoundManager::DEFAULT_CLICK_SOUND);
}

void WidgetSounds::playCheck() {
    play(SoundManager::DEFAULT_CHECK_SOUND);
}

void WidgetSounds::playTyped() {
    play(SoundManager::DEFAULT_TYPED_SOUND);
}

void WidgetSounds::playTab() {
    play(SoundManager::DEFAULT_TAB_SOUND);
}

void WidgetSounds::play(const std::shared_ptr<BufferedSound>& sound) {
    // Copied first: the application may fill or clear a slot from another thread.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    std::shared_ptr<BufferedSound> loaded = sound;
    if (loaded) {
        loaded->play();
    }
}

// The sound does not depend on the listener: a disabled widget, or one without a listener, still
// plays it. The command is read after the listener has returned. sound must not be null.
void WidgetSounds::deliver(ActionListener* listener, bool enabled, ActionEvent& event,
                           const std::optional<std::string>& own, void (*sound)()) {
    if (listener && enabled) {
        listener->actionPerformed(event);
    }
    if (event.getActionCommand() == own) {
        sound();
    } else {
        playTab();
    }
}

} // namespace quarn
