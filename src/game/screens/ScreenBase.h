#pragma once

#include "gfx/animations/ActionListener.h"
#include "gfx/animations/LayerAnimation.h"
#include "interfaces/ScreenInterface.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Animation;
class LabelAnimation;
class LogoAnimation;

// What every full-window screen shares: a root layer over the whole window that holds all of
// its widgets, the five ScreenInterface operations (showing re-enables every node, disabling
// dims the screen to half opacity), the choice between the normal and the high layout, the
// keyboard focus ring, and the command codes the screen hands to the application.
//
// A screen is a plain object, not a node: the application hangs its root once under the
// background and afterwards only shows, hides, enables and disables it.
class ScreenBase : public ScreenInterface, public ActionListener {
public:
    ScreenBase(int width, int height, const std::string& rootName);
    ~ScreenBase() override = default;
    ScreenBase(const ScreenBase&) = delete;
    ScreenBase& operator=(const ScreenBase&) = delete;

    bool isVisible() override;
    bool isEnabled() override;
    // Every node below the root takes the flag first, then the root shows or hides. Shown, the
    // screen is opaque again, resets itself (resetOnShow) and focuses getFocusTarget(); then
    // visibilityChanged tells the screen either way.
    void setVisible(bool shown) override;
    // Every node below the root takes the flag; opacity 1 when enabled, 0.5 while disabled.
    void setEnabled(bool enabled) override;
    std::shared_ptr<Animation> getScreenRoot() override { return screenRoot; }

    // The widget that takes the keyboard focus when the screen is shown; none focuses nothing.
    virtual std::shared_ptr<Animation> getFocusTarget() = 0;

    int getWidth() const { return width; }
    int getHeight() const { return height; }

protected:
    // Chosen once, when the screen is built.
    bool isHigh() const { return high; }
    // The value of the current layout.
    int pick(int normal, int highValue) const { return high ? highValue : normal; }

    // The screen's own reset on every showing, before its first widget is focused.
    virtual void resetOnShow() {}
    // After the convention's part of setVisible, shown or hidden.
    virtual void visibilityChanged(bool /*shown*/) {}

    // Adds the node to the root and hands it back, so a widget is made and placed in one line.
    template <typename Node>
    std::shared_ptr<Node> add(std::shared_ptr<Node> node) {
        screenRoot->addChild(node);
        return node;
    }

    // The screens with the logo (login, menu, account) place it and the one-line notice at the
    // bottom centre in the same spot.
    std::shared_ptr<LogoAnimation> addLogo();
    std::shared_ptr<LabelAnimation> addNoticeLine(const std::string& text);

    // Hands a command code of ButtonDefines to the application.
    static void send(int code);
    // Asks the application to focus the node.
    static void focus(const std::shared_ptr<Animation>& node);
    // The command is one of the traversal commands.
    static bool isCommand(const ActionEvent& event, const char* command);
    static bool isActivation(const ActionEvent& event) {
        return !event.getActionCommand().has_value();
    }

    // A fixed cycle of widgets the Tab keys walk.
    class FocusRing {
    public:
        FocusRing() = default;
        FocusRing(std::initializer_list<std::shared_ptr<Animation>> widgets) : ring(widgets) {}
        // The position of the event's source in the ring; -1 for any other source.
        int indexOf(const Animation* source) const;
        // Moves the focus one step from the source (forward or backward) and returns the widget
        // it went to; none when the source is not in the ring.
        std::shared_ptr<Animation> step(const Animation* source, bool forward) const;
        const std::shared_ptr<Animation>& at(int index) const { return ring.at(index); }
        int size() const { return int(ring.size()); }

    private:
        std::vector<std::shared_ptr<Animation>> ring;
    };
    // For FORWARD and BACKWARD commands: moves the focus along the ring and gives the widget it
    // went to; none for any other command or a source outside the ring.
    static std::shared_ptr<Animation> traverse(const FocusRing& ring, const ActionEvent& event);

    const int width;
    const int height;
    const bool high;
    const std::shared_ptr<LayerAnimation> screenRoot;
};

} // namespace quarn
