#pragma once

#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class XMLNode;

// The small frameless picture shown while the game builds its scene and preloads, and the
// preloading job itself: its thread reads the preload list "data/resources.xml" (or scans the
// resource folders and writes a new list), loads every listed picture and sound effect into the
// caches, and then has the game window shown.
//
// The dialog only paints into images; the window that shows them belongs to the main thread,
// which repaints whenever the repaint handler wakes it (from any thread).
class SplashDialog {
public:
    // What the job shows when it ends.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void setVisible(bool show) = 0;
    };

    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 300;
    static constexpr int VERSION_X = 20;
    static constexpr int VERSION_Y = 265;
    static constexpr int BAR_X = 19;
    static constexpr int BAR_Y = 273;
    static constexpr int BAR_WIDTH = 442;
    static constexpr int BAR_HEIGHT = 10;
    static constexpr Color FOREGROUND{191, 191, 191};
    static constexpr const char* TITLE = "Quarnhall";
    static constexpr const char* IMAGE_PATH = "images/shared/splashScreen.png";
    static constexpr const char* BAR_PATH = "images/shared/progressBar.png";
    static constexpr const char* RESOURCE_LIST = "data/resources.xml";
    // The share of the bar the scene's construction fills before the first listed file.
    static constexpr std::int64_t START_SHARE = 8000000;
    // How long a full bar stays on screen.
    static constexpr int FULL_BAR_PAUSE = 300;

    SplashDialog(Owner& client, std::optional<std::string> version);
    ~SplashDialog();
    SplashDialog(const SplashDialog&) = delete;
    SplashDialog& operator=(const SplashDialog&) = delete;

    // Starts the preloading thread, once.
    void start();
    // Waits for the preloading thread (interrupting its pause).
    void stop();
    // The preloading job; on the preloading thread (tests call it directly).
    void run();

    // Stores 0 to 100 and asks for a repaint; anything else is ignored.
    void setProgress(int percent);
    int getProgress() const { return progress; }

    // The whole dialog: picture, version text and bar.
    void paint(Graphics& g);
    // Only the bar, over what is already drawn.
    void update(Graphics& g);

    bool isVisible() const { return visible; }
    void setVisible(bool show);

    // Called, on any thread, whenever the dialog must be painted again or hidden.
    void setRepaintHandler(std::function<void()> handler);
    // Replaces the pause (tests record it instead of waiting).
    void setSleeper(std::function<void(int)> sleeper);

    // The folder the pictures are preloaded from: "images/48x48" or "images/32x32".
    static std::string getTileFolder();

private:
    bool readList(const std::string& text);
    void loadListEntry(const XMLNode& node, std::int64_t total, std::int64_t& loaded);
    void scanFolders();
    void advance(std::int64_t& loaded, std::int64_t size, std::int64_t total);
    void requestRepaint();

    Owner& client;
    Thread thread;
    std::atomic<bool> started{false};
    std::shared_ptr<Image> image;
    std::shared_ptr<Image> bar;
    std::optional<std::string> version;
    std::atomic<int> progress{0};
    std::atomic<bool> visible{true};
    std::mutex handlerMutex;
    std::function<void()> repaintHandler;
    std::function<void(int)> sleeper;
};

} // namespace quarn
