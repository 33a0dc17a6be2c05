#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class ActionEvent;
class ActionListener;
class BufferedSound;

// The interface sounds the widgets play after notifying their listener. A slot the application
// has not filled (or whose file failed to load) plays nothing.
class WidgetSounds {
public:
    WidgetSounds() = delete;

    static void playClick();
    static void playCheck();
    static void playTyped();
    static void playTab();

    // Hands a widget's action to its listener while the widget is enabled, then plays sound
    // for the widget's own command and the tab sound for any other (a focus move).
    static void deliver(ActionListener* listener, bool enabled, ActionEvent& event,
                        const std::optional<std::string>& own, void (*sound)() = playClick);

private:
    static void play(const std::shared_ptr<BufferedSound>& sound);
};

} // namespace quarn
