/*
 * Paints the splash picture and runs the preloading behind it. start() puts run() on its own
 * thread, which works through the stored list or, when that cannot be used, through the folders.
 * Both ways report sizes to advance(), which turns the sum into a percentage for setProgress(),
 * and this in turn wakes the repaint handler. A replacement sleeper must be in place before
 * start(), since the thread reads it without a lock.
 */
#include "application/SplashDialog.h"

#include "defines/ImageDefines.h"
#include "gfx/ImageManager.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <filesystem>

namespace quarn {

namespace {

constexpr const char* SOUND_FOLDER = "sounds";

// Music is streamed while it plays, never preloaded.
constexpr const char* MUSIC_FILES[] = {"creditsScreen.ogg", "deathScreen.ogg", "gameScreen.ogg",
                                       "heroScreen.ogg",    "loginScreen.ogg", "menuScreen.ogg",
                                       "actionSound.ogg"};

// Matches by substring, so a name counts wherever it stands in the path: "old/gameScreen.ogg" is
// music too.
bool isMusic(const std::string& path) {
    return std::any_of(std::begin(MUSIC_FILES), std::end(MUSIC_FILES),
                       [&path](const char* name) { return path.find(name) != std::string::npos; });
}

// A listed name must stay inside its folder: the list is a file anybody can edit.
bool isConfined(const std::string& file) {
    if (file.empty() || file.front() == '/') {
        return false;
    }
    // Compared part by part: "a/../b.png" is refused, while "a..b.png" passes because its dots are
    // no part of their own.
    for (const auto& part : std::filesystem::path(file)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The list's total: a missing, malformed, zero or negative one counts as the start share alone.
std::int64_t totalOf(const XMLNode& root) {
    const std::int64_t total = root.getLongAttribute("size");
    // Never zero, so advance() can divide by it. With the start share as total, loaded begins at
    // 8000000 of 8000000, and the first positive size takes the share past 100, so the bar stays
    // where it was.
    return total > 0 ? total : SplashDialog::START_SHARE;
}

const std::shared_ptr<Font>& versionFont() {
    static const std::shared_ptr<Font> font = std::make_shared<Font>(Font::SANS_SERIF, 0, 12);
    return font;
}

} // namespace

SplashDialog::SplashDialog(Owner& owner, std::optional<std::string> versionText)
    : client(owner), image(ImageManager::loadImage(IMAGE_PATH)),
      bar(ImageManager::loadImage(BAR_PATH)), version(std::move(versionText)),
      sleeper([](int milliseconds) { Thread::sleep(milliseconds); }) {}

SplashDialog::~SplashDialog() {
    stop();
}

void SplashDialog::start() {
    // The exchange lets one caller through even when two arrive together; the flag is never reset,
    // so a start() after stop() does nothing either.
    if (started.exchange(true)) {
        return;
    }
    thread.start([this] { run(); }, "splash");
}

void SplashDialog::stop() {
    if (thread.joinable() && !thread.isCurrent()) {
        thread.interrupt();
        thread.join();
    }
}

std::string SplashDialog::getTileFolder() {
    return ImageDefines::isHighResolution() ? "images/48x48" : "images/32x32";
}

void SplashDialog::run() {
    const std::int64_t began = Clock::millis();
    const auto text = FileManager::readFile(RESOURCE_LIST);
    // A list counts as read once it has a root, even if it names no usable file; the folders are
    // scanned when the file or the root is missing.
    const bool listed = text && readList(*text);
    if (!listed) {
        scanFolders();
    }
    Debugger::println(std::string("SplashDialog.run: preloaded ") +
                          (listed ? "the listed files" : "the scanned folders") + " in " +
                          std::to_string(Clock::millis() - began) + " ms",
                      Debugger::DEBUG);
    if (progress == 100) {
        sleeper(FULL_BAR_PAUSE);
    }
    client.setVisible(true);
    setVisible(false);
}

bool SplashDialog::readList(const std::string& text) {
    const XMLTree tree(text);
    const auto root = tree.getRoot();
    if (!root) {
        return false;
    }
    const std::int64_t total = totalOf(*root);
    std::int64_t loaded = START_SHARE;
    auto node = root->getChild();
    for (int i = 0; i < root->countChildren() && node; ++i, node = node->getNext()) {
        loadListEntry(*node, total, loaded);
    }
    return true;
}

void SplashDialog::loadListEntry(const XMLNode& node, std::int64_t total, std::int64_t& loaded) {
    const bool isImage = node.getName() == "image";
    if (!isImage && node.getName() != "sound") {
        return;
    }
    const auto file = node.getAttribute("file");
    if (!file || !isConfined(*file)) {
        Debugger::println(
            "SplashDialog.run: skipped a listed file outside its folder: " + file.value_or(""), 3);
        return;
    }
    if (isImage) {
        // The list records no folder, so the same list serves both resolutions and the current one
        // picks the folder.
        ImageManager::loadManagedImage(getTileFolder() + "/" + *file);
    } else {
        SoundManager::loadManagedSound(std::string(SOUND_FOLDER) + "/" + *file);
    }
    if (node.getAttribute("size")) {
        advance(loaded, node.getLongAttribute("size"), total);
    }
}

void SplashDialog::scanFolders() {
    const std::string tileFolder = getTileFolder();
    auto images = FileManager::listAllFiles(tileFolder).value_or(FileManager::Names{});
    auto sounds = FileManager::listAllFiles(SOUND_FOLDER).value_or(FileManager::Names{});
    // Sorted so that the load order and the written list do not depend on the order in which the
    // folder was read.
    std::sort(images.begin(), images.end());
    std::sort(sounds.begin(), sounds.end());
    std::erase_if(sounds, isMusic);

    // The start share is part of the total because loaded begins with it. With 24000000 of files
    // the total is 32000000: the first 8000000 loaded make 16000000, which is 50 percent.
    const std::int64_t total = FileManager::getCombinedSize(tileFolder, images) +
                               FileManager::getCombinedSize(SOUND_FOLDER, sounds) + START_SHARE;
    std::int64_t loaded = START_SHARE;
    auto root = XMLNode::create("list");
    root->addAttribute("name", std::string("Resource list"));
    root->addAttribute("size", std::to_string(total));
    const auto preload = [&](const std::string& kind, const std::string& folder,
                             const std::string& file) {
        const std::string path = folder + "/" + file;
        if (kind == "image") {
            ImageManager::loadManagedImage(path);
        } else {
            SoundManager::loadManagedSound(path);
        }
        const std::int64_t size = FileManager::getFileSize(path);
        auto element = XMLNode::create(kind);
        element->addAttribute("file", file);
        element->addAttribute("size", std::to_string(size));
        root->addChild(element);
        advance(loaded, size, total);
    };
    for (const auto& file : images) {
        preload("image", tileFolder, file);
    }
    for (const auto& file : sounds) {
        preload("sound", SOUND_FOLDER, file);
    }
    // The list lives below the user's folder, which may not have a data folder yet.
    FileManager::createDirectory("data");
    // Written after the loading, so a run that ends in mid-scan leaves no new list behind.
    FileManager::writeFile(RESOURCE_LIST, XMLTree(root).toString());
}

void SplashDialog::advance(std::int64_t& loaded, std::int64_t size, std::int64_t total) {
    // A malformed or negative size moves nothing; neither may an edited list overflow the sum.
    if (size < 0 || size > (INT64_MAX - loaded)) {
        return;
    }
    loaded += size;
    // The cast below drops the fraction, so 99.9 shows as 99. A share above 100 leaves the bar
    // alone, though loaded keeps growing.
    const double share = double(loaded) / double(total) * 100.0;
    if (share >= 0.0 && share <= 100.0) {
        setProgress(int(share));
    }
}

void SplashDialog::setProgress(int percent) {
    if (percent < 0 || percent > 100) {
        return;
    }
    progress = percent;
    requestRepaint();
}

void SplashDialog::paint(Graphics& g) {
    if (image) {
        g.drawImage(*image, 0, 0);
    }
    if (version) {
        Graphics text = g.copy();
        text.setFont(versionFont());
        text.setColor(FOREGROUND);
        text.drawString(*version, VERSION_X, VERSION_Y);
    }
    update(g);
}

void SplashDialog::update(Graphics& g) {
    // Whole pixels, rounded down: 50 percent gives 221 of 442, 1 percent gives 4. The same width
    // is used for source and target, so the bar is uncovered from the left, not stretched.
    const int p = progress * BAR_WIDTH / 100;
    if (!bar || p <= 0) {
        return;
    }
    g.drawImage(*bar, BAR_X, BAR_Y, p, BAR_HEIGHT, 0, 0, p, BAR_HEIGHT);
}

void SplashDialog::setVisible(bool show) {
    visible = show;
    requestRepaint();
}

void SplashDialog::setRepaintHandler(std::function<void()> handler) {
    // Taking the lock waits for a call in progress, so the old handler no longer runs once this
    // returns.
    std::lock_guard<std::mutex> guard(handlerMutex);
    repaintHandler = std::move(handler);
}

void SplashDialog::setSleeper(std::function<void(int)> pause) {
    sleeper = std::move(pause);
}

void SplashDialog::requestRepaint() {
    // The handler runs with the mutex held, so it must not call setProgress(), setVisible() or
    // setRepaintHandler(), which would lock it again.
    std::lock_guard<std::mutex> guard(handlerMutex);
    if (repaintHandler) {
        repaintHandler();
    }
}

} // namespace quarn
