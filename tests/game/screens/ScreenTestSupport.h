#pragma once

#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/Animation.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ActionListener.h"
#include "interfaces/ClientInterface.h"

#include "support/game/GameTest.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {

// An application that records what screens ask of it: the command codes and the focus
// requests, in order.
class ScreenClient : public ClientInterface {
public:
    bool useLocalServerList() override { return useLocal; }
    void imageLoaded(int) override {}
    void buttonPressed(int code) override { codes.push_back(code); }
    void requestFocus(const std::shared_ptr<Animation>& node) override { focused.push_back(node); }
    void forwardFocusTo(const std::shared_ptr<Animation>&) override {}
    bool isOffline() override { return true; }

    std::shared_ptr<Animation> lastFocused() const {
        return focused.empty() ? nullptr : focused.back();
    }

    bool useLocal = false;
    std::vector<int> codes;
    std::vector<std::shared_ptr<Animation>> focused;
};

// The registry fixture with the screen client in place, the generated pictures of the game
// folder visible below the temporary base path, and the tile size the test asks for.
class ScreenTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        std::filesystem::create_directory_symlink(
            std::filesystem::path(QUARN_CLIENT_DIR) / "images", dir / "images");
        screenClient = std::make_shared<ScreenClient>();
        Singletons::client = screenClient;
    }

    void TearDown() override {
        ImageDefines::setTileSize(32);
        RegistryTest::TearDown();
    }

    // What a widget sends its listener: no command for activation, else a traversal command.
    static void act(ActionListener& screen, const std::shared_ptr<Animation>& source,
                    std::optional<std::string> command = std::nullopt) {
        ActionEvent event(source.get(), ActionEvent::ACTION_PERFORMED, std::move(command));
        screen.actionPerformed(event);
    }
    static void tab(ActionListener& screen, const std::shared_ptr<Animation>& source) {
        act(screen, source, Animation::FOCUS_TRAVERSE_FORWARD);
    }
    static void backTab(ActionListener& screen, const std::shared_ptr<Animation>& source) {
        act(screen, source, Animation::FOCUS_TRAVERSE_BACKWARD);
    }

    // Every node below the root (the root itself not included) has the flag.
    static bool allEnabled(const Animation& node, bool flag) {
        for (const auto& child : node.children()) {
            if (child->isEnabled() != flag || !allEnabled(*child, flag)) {
                return false;
            }
        }
        return true;
    }

    std::shared_ptr<ScreenClient> screenClient;
};

} // namespace quarn::test
