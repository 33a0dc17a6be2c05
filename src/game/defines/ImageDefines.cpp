/*
 * Keeps the tile size as shared static state and builds image paths from it. A path is composed
 * anew at each call, so it follows the size in force at that moment, and strings fetched before a
 * change still name the former set.
 */
#include "defines/ImageDefines.h"

#include "gfx/ImageManager.h"

namespace quarn {

int ImageDefines::TILE_WIDTH = 32;
int ImageDefines::TILE_HEIGHT = 32;

namespace {
constexpr int kLowTile = 32;
constexpr int kHighTile = 48;
constexpr int kHighWidth = 1440;
constexpr int kHighHeight = 900;
} // namespace

int ImageDefines::tileSizeFor(int windowWidth, int windowHeight) {
    // Both sides must reach the limit: 1440 x 899 still gives 32.
    return windowWidth >= kHighWidth && windowHeight >= kHighHeight ? kHighTile : kLowTile;
}

void ImageDefines::setTileSize(int size) {
    // Anything other than 48 becomes 32, so the size always names one of the two image sets.
    TILE_WIDTH = size == kHighTile ? kHighTile : kLowTile;
    TILE_HEIGHT = TILE_WIDTH;
}

std::optional<std::string> ImageDefines::getImagePath(const std::optional<std::string>& name) {
    if (!name) {
        return std::nullopt;
    }
    return "images/" + std::to_string(TILE_WIDTH) + "x" + std::to_string(TILE_HEIGHT) + "/" + *name;
}

std::shared_ptr<Image> ImageDefines::loadImage(const std::string& name) {
    // Dereferencing is fine because getImagePath gives none only when it gets no name.
    return ImageManager::loadManagedImage(*getImagePath(name));
}

std::string ImageDefines::getDefaultButtonPath() {
    return *getImagePath(DEFAULT_BUTTON);
}
std::string ImageDefines::getDefaultCheckBoxPath() {
    return *getImagePath(DEFAULT_CHECK_BOX);
}
std::string ImageDefines::getDefaultScrollBarPath() {
    return *getImagePath(DEFAULT_SCROLL_BAR);
}
std::string ImageDefines::getDefaultTextFieldPath() {
    return *getImagePath(DEFAULT_TEXT_FIELD);
}
std::string ImageDefines::getDefaultValueFieldPath() {
    return *getImagePath(DEFAULT_VALUE_FIELD);
}
std::string ImageDefines::getDefaultSelectFieldPath() {
    return *getImagePath(DEFAULT_SELECT_FIELD);
}
std::string ImageDefines::getDefaultWindowPath() {
    return *getImagePath(DEFAULT_WINDOW);
}

} // namespace quarn
