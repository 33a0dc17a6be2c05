#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Image;

// The tile size of this run and the rule that turns an image name into the path of the
// matching image set ("images/32x32/" or "images/48x48/").
class ImageDefines {
public:
    ImageDefines() = delete;

    // Set once by the application's start-up, before any screen is built.
    static int TILE_WIDTH;
    static int TILE_HEIGHT;

    static constexpr const char* COPYRIGHT_STRING = "Quarnhall - made by the Quarnhall team";

    static constexpr const char* DEFAULT_BUTTON = "interface/defaultButton.png";
    static constexpr const char* DEFAULT_CHECK_BOX = "interface/defaultCheckBox.png";
    static constexpr const char* DEFAULT_SCROLL_BAR = "interface/defaultScrollBar.png";
    static constexpr const char* DEFAULT_TEXT_FIELD = "interface/defaultTextField.png";
    static constexpr const char* DEFAULT_VALUE_FIELD = "interface/defaultValueField.png";
    static constexpr const char* DEFAULT_SELECT_FIELD = "interface/defaultSelectField.png";
    static constexpr const char* DEFAULT_WINDOW = "interface/defaultWindow.png";
    static constexpr const char* DEFAULT_CURSOR = "images/shared/defaultCursor.png";

    static bool isHighResolution() { return TILE_WIDTH == 48; }
    static bool isLowResolution() { return TILE_WIDTH == 32; }
    // The tile size that fits a window of the given size: 48 from 1440 x 900 on, else 32.
    static int tileSizeFor(int windowWidth, int windowHeight);
    static void setTileSize(int size);

    // "images/<w>x<h>/" followed by the name; none for none.
    static std::optional<std::string> getImagePath(const std::optional<std::string>& name);
    // The image of the current set through the image cache; none when it cannot be read.
    static std::shared_ptr<Image> loadImage(const std::string& name);

    static std::string getDefaultButtonPath();
    static std::string getDefaultCheckBoxPath();
    static std::string getDefaultScrollBarPath();
    static std::string getDefaultTextFieldPath();
    static std::string getDefaultValueFieldPath();
    static std::string getDefaultSelectFieldPath();
    static std::string getDefaultWindowPath();
    static std::string getDefaultCursorPath() { return DEFAULT_CURSOR; }
};

} // namespace quarn
