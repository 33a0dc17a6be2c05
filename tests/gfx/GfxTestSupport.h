#pragma once

#include "gfx/Animation.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace quarn::test {

// A node that writes what happens to it into a shared log, so tests can check the order of
// draws and deliveries across nodes.
class RecordingNode : public Animation {
public:
    RecordingNode(std::string name, std::vector<std::string>* log) : Animation(name), log_(log) {}

    void update(Graphics& g) override {
        lastTransform = g.getTransform();
        lastAlpha = g.getAlpha();
        ++draws;
        if (log_) {
            log_->push_back("draw " + getName());
        }
        if (onUpdate) {
            onUpdate(g);
        }
    }
    void handleKeyEvent(KeyEvent& e) override { record("key " + std::to_string(e.getID())); }
    void handleMouseEvent(MouseEvent& e) override {
        lastMouse = {e.getID(), e.getX(), e.getY(), e.getButton(), e.getWhen()};
        mouse.push_back(lastMouse);
        record("mouse " + std::to_string(e.getID()));
    }
    void handleFocusEvent(FocusEvent& e) override { record("focus " + std::to_string(e.getID())); }
    void setVisible(bool flag) override {
        ++visibleCalls;
        Animation::setVisible(flag);
    }
    using Animation::setVisible;
    // A recording node draws every frame unless a test makes it still.
    bool changesByItself() const override { return changing; }

    struct Mouse {
        int id = 0, x = 0, y = 0, button = 0;
        std::int64_t when = 0;
    };
    Graphics::Transform lastTransform;
    double lastAlpha = -1;
    int draws = 0;
    int visibleCalls = 0;
    Mouse lastMouse;
    std::vector<Mouse> mouse;
    std::function<void(Graphics&)> onUpdate;
    bool changing = true;

private:
    void record(const std::string& what) {
        if (log_) {
            log_->push_back(getName() + " " + what);
        }
    }
    std::vector<std::string>* log_;
};

// Shown, sized and placed in one call.
inline std::shared_ptr<RecordingNode>
makeNode(const std::string& name, std::vector<std::string>* log, int x, int y, int w, int h) {
    auto node = std::make_shared<RecordingNode>(name, log);
    node->setBounds(x, y, w, h);
    node->setVisible(true);
    return node;
}

// A temporary base path for image files written by the test; restores the base path after.
class TempBasePath {
public:
    TempBasePath() {
        dir_ = std::filesystem::temp_directory_path() /
               ("quarn_gfx_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(dir_);
        previous_ = Debugger::getBasePath();
        Debugger::setBasePath(dir_.string());
    }
    ~TempBasePath() {
        Debugger::setBasePath(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempBasePath(const TempBasePath&) = delete;
    TempBasePath& operator=(const TempBasePath&) = delete;

    // Writes the image as PNG below the base path and gives the relative path.
    std::string write(const std::string& relative, const Image& image) const {
        auto full = dir_ / relative;
        std::filesystem::create_directories(full.parent_path());
        EXPECT_TRUE(image.savePng(full.string()));
        return relative;
    }
    std::filesystem::path full(const std::string& relative) const { return dir_ / relative; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
    std::string previous_;
};

// A w x h image filled with one colour.
inline std::shared_ptr<Image> solid(int w, int h, std::uint32_t argb) {
    auto image = Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image->setRGB(x, y, argb);
        }
    }
    return image;
}

} // namespace quarn::test
