#pragma once

#include "gfx/Animation.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/ActionListener.h"
#include "platform/AudioDevice.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "sfx/BufferedSound.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"

#include "support/TempDir.h"
#include "support/WavTestFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {

// The colour of cell (column, row) of a generated sheet: every cell differs, so a pixel tells
// which cell was drawn where.
inline std::uint32_t cellColor(int column, int row) {
    return 0xFF000000u | (std::uint32_t(30 + column * 40) << 16) |
           (std::uint32_t(30 + row * 40) << 8) | 0x55u;
}

// A sheet of columns x rows cells of cw x ch pixels, each cell filled with cellColor.
inline std::shared_ptr<Image> makeSheet(int columns, int rows, int cw, int ch) {
    auto image = Image::create(columns * cw, rows * ch);
    for (int y = 0; y < rows * ch; ++y) {
        for (int x = 0; x < columns * cw; ++x) {
            image->setRGB(x, y, cellColor(x / cw, y / ch));
        }
    }
    return image;
}

// A base path of its own for the sheets a test writes; the images it wrote are dropped from the
// shared cache afterwards, so the next test's sheet of the same name is read afresh.
class SheetFolder {
public:
    SheetFolder() : previous_(Debugger::getBasePath()) { Debugger::setBasePath(dir_.path()); }
    ~SheetFolder() {
        for (const std::string& path : written_) {
            ImageManager::unloadManagedImage(path);
        }
        Debugger::setBasePath(previous_);
    }
    SheetFolder(const SheetFolder&) = delete;
    SheetFolder& operator=(const SheetFolder&) = delete;

    std::string write(const std::string& relative, const Image& image) {
        auto full = dir_.path() / relative;
        std::filesystem::create_directories(full.parent_path());
        EXPECT_TRUE(image.savePng(full.string()));
        written_.push_back(relative);
        return relative;
    }
    std::string sheet(const std::string& relative, int columns, int rows, int cw, int ch) {
        return write(relative, *makeSheet(columns, rows, cw, ch));
    }
    void put(const std::string& relative, const std::string& content) {
        dir_.put(relative, content);
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::string previous_;
    std::vector<std::string> written_;
};

// Draws a node as the render loop would, into a fresh transparent image of the given size.
inline std::shared_ptr<Image> render(Animation& node, int width, int height) {
    auto image = Image::create(width, height);
    Graphics g(image);
    node.update(g);
    g.release();
    return image;
}
inline std::shared_ptr<Image> render(Animation& node) {
    return render(node, node.getWidth(), node.getHeight());
}

// Records every action event a widget sends.
class ActionRecorder : public ActionListener {
public:
    void actionPerformed(ActionEvent& event) override {
        EXPECT_EQ(event.getID(), ActionEvent::ACTION_PERFORMED);
        sources.push_back(event.getSource());
        commands.push_back(event.getActionCommand());
    }
    std::vector<Animation*> sources;
    std::vector<std::optional<std::string>> commands;
};

// The four interface sound slots filled with short sounds on a hand-pulled audio device;
// played() tells which slots were started since the last call (and silences them).
class InterfaceSounds {
public:
    InterfaceSounds() : previous_(Debugger::getBasePath()) {
        Debugger::setBasePath(dir_.path());
        device_ = AudioDevice::install(AudioDevice::Backend::Manual);
        auto bytes = constantWav(4410, 1000);
        for (const char* name : {"click", "check", "typed", "tab"}) {
            std::ofstream out(dir_.path() / (std::string(name) + ".wav"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        SoundManager::DEFAULT_CLICK_SOUND = std::make_shared<BufferedSound>("click.wav");
        SoundManager::DEFAULT_CHECK_SOUND = std::make_shared<BufferedSound>("check.wav");
        SoundManager::DEFAULT_TYPED_SOUND = std::make_shared<BufferedSound>("typed.wav");
        SoundManager::DEFAULT_TAB_SOUND = std::make_shared<BufferedSound>("tab.wav");
        Debugger::setBasePath(previous_);
    }
    ~InterfaceSounds() {
        SoundManager::DEFAULT_CLICK_SOUND.reset();
        SoundManager::DEFAULT_CHECK_SOUND.reset();
        SoundManager::DEFAULT_TYPED_SOUND.reset();
        SoundManager::DEFAULT_TAB_SOUND.reset();
        device_.reset();
        AudioDevice::shutdown();
    }
    InterfaceSounds(const InterfaceSounds&) = delete;
    InterfaceSounds& operator=(const InterfaceSounds&) = delete;

    // "click", "check", "typed", "tab" for each slot that sounds now, in that order.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        const std::pair<const char*, std::shared_ptr<BufferedSound>> slots[] = {
            {"click", SoundManager::DEFAULT_CLICK_SOUND},
            {"check", SoundManager::DEFAULT_CHECK_SOUND},
            {"typed", SoundManager::DEFAULT_TYPED_SOUND},
            {"tab", SoundManager::DEFAULT_TAB_SOUND}};
        for (const auto& [name, sound] : slots) {
            if (sound && sound->isPlaying()) {
                out.push_back(name);
                sound->stop();
            }
        }
        return out;
    }

private:
    TempDir dir_;
    std::string previous_;
    std::shared_ptr<AudioDevice> device_;
};

inline KeyEvent keyPress(int code, int modifiers = 0, char32_t ch = KeyEvent::CHAR_UNDEFINED) {
    return KeyEvent(KeyEvent::KEY_PRESSED, 0, modifiers, code, ch);
}
inline KeyEvent keyTyped(char32_t ch, int modifiers = 0) {
    return KeyEvent(KeyEvent::KEY_TYPED, 0, modifiers, KeyEvent::VK_UNDEFINED, ch);
}
inline MouseEvent mouse(int id, int x, int y, int button = MouseEvent::BUTTON1, int modifiers = 0,
                        int wheel = 0) {
    return MouseEvent(id, 0, modifiers, x, y, 1, false, button, wheel);
}
inline FocusEvent focus(int id) {
    return FocusEvent(id, 0);
}

} // namespace quarn::test
