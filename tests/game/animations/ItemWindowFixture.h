#pragma once

#include "support/game/GameTest.h"

#include "animations/ItemArrayAnimation.h"
#include "animations/events/MouseInterfaceListener.h"
#include "defines/ImageDefines.h"
#include "equipment/Item.h"
#include "gfx/Sequencer.h"
#include "platform/Image.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

// What a window reported: the gesture and its item, and whatever the test reads while the
// event is delivered.
struct Reported {
    int id;
    std::shared_ptr<Item> item;
    bool hasTarget;
    int readDuring;
};

class ReportLog : public MouseInterfaceListener {
public:
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override {
        reports.push_back(
            {event.getID(), event.getItem(), event.getTarget() != nullptr, during ? during() : 0});
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& r : reports) {
            out.push_back(r.id);
        }
        return out;
    }
    std::vector<Reported> reports;
    std::function<int()> during;
};

// An offscreen surface with one item window on it, hand-drawn item pictures below the
// temporary base path, and the pointer driven through the surface as the window system does.
class ItemWindowTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        surface = std::make_unique<Sequencer>(960, 600);
    }
    void TearDown() override {
        surface.reset();
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }

    // A picture of frames x 1 frames of w x h cells each, in the current tile size, as
    // "test/<name>.png".
    std::string picture(const std::string& name, int w, int h, int frames = 1) {
        const int tile = ImageDefines::TILE_WIDTH;
        const auto folder =
            dir / ("images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/test");
        std::filesystem::create_directories(folder);
        auto image = Image::create(frames * w * tile, h * tile);
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                image->setRGB(x, y, 0xFF000000u | std::uint32_t(name.size() * 40 + x * 3));
            }
        }
        image->savePng((folder / (name + ".png")).string());
        return "test/" + name + ".png";
    }

    template <typename T>
    std::shared_ptr<T> item(const std::string& name, int w, int h, int frames = 1) {
        auto made = std::make_shared<T>();
        made->setName(name);
        made->setSize(w, h);
        made->setLargeImagePath(picture(name, w, h, frames));
        return made;
    }

    void show(const std::shared_ptr<Animation>& window) {
        window->setVisible(true);
        window->setEnabled(true);
        surface->setRoot(window);
    }

    void mouse(int id, int x, int y, int button = 0, int modifiers = 0) {
        MouseEvent event(id, 0, modifiers, x, y, 1, false, button);
        surface->dispatchMouseEvent(event);
    }
    void press(int x, int y, int button = MouseEvent::BUTTON1, int modifiers = 0) {
        mouse(MouseEvent::MOUSE_MOVED, x, y);
        mouse(MouseEvent::MOUSE_PRESSED, x, y, button, modifiers);
    }
    void release(int x, int y, int button = MouseEvent::BUTTON1, int modifiers = 0) {
        mouse(MouseEvent::MOUSE_RELEASED, x, y, button, modifiers);
    }
    void click(int x, int y, int button = MouseEvent::BUTTON1, int modifiers = 0) {
        press(x, y, button, modifiers);
        release(x, y, button, modifiers);
    }
    // Press at one point, drag in two steps to another, release there.
    void dragTo(int x0, int y0, int x1, int y1) {
        press(x0, y0);
        mouse(MouseEvent::MOUSE_DRAGGED, (x0 + x1) / 2, (y0 + y1) / 2, MouseEvent::BUTTON1);
        mouse(MouseEvent::MOUSE_DRAGGED, x1, y1, MouseEvent::BUTTON1);
        release(x1, y1);
    }

    // The window position of a point inside a grid cell (its top-left plus the offset).
    static int cellX(const ItemArrayAnimation& w, int cx, int dx = 10) {
        return w.getX() + w.getGridX() + cx * ItemArrayAnimation::cellWidth() + dx;
    }
    static int cellY(const ItemArrayAnimation& w, int cy, int dy = 10) {
        return w.getY() + w.getGridY() + cy * ItemArrayAnimation::cellHeight() + dy;
    }

    std::unique_ptr<Sequencer> surface;
};

} // namespace quarn::test
