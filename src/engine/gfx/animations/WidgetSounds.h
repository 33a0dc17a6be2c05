#pragma once

#include <memory>

namespace quarn {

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

private:
    static void play(const std::shared_ptr<BufferedSound>& sound);
};

} // namespace quarn
