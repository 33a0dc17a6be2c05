#pragma once

#include "platform/Graphics.h"
#include "platform/Image.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The engine's static image toolkit: loading pictures by path (below the base path, or from the
// program's archive when packed and missing there) into a cache keyed by the exact path text,
// blank translucent images, clearing, quality hints, transformations and a colour text form.
// The cache is safe to use from several threads; two threads loading the same new path at once
// may both load it, and later lookups give the earlier entry.
class ImageManager {
public:
    struct ImageMap {
        std::shared_ptr<Image> image;
        std::string file;
    };

    ImageManager() = delete;

    // The cached image for exactly this path, else loadImage and cache it; none on failure
    // (nothing is cached, so a later call tries again).
    static std::shared_ptr<Image> loadManagedImage(const std::string& path);
    // Removes the path's entry; true if there was one.
    static bool unloadManagedImage(const std::string& path);
    // The first cached entry's image for exactly this path; none when absent.
    static std::shared_ptr<Image> getManagedImage(const std::string& path);
    // Reads and decodes a picture without caching; none (after a level-2 log line) on failure.
    static std::shared_ptr<Image> loadImage(const std::string& path);
    // Writes the image as PNG to the path below the base path; logs on failure.
    static void saveImage(const std::shared_ptr<Image>& image, const std::string& path);

    // A new fully transparent image; none for a size of 0 or less.
    static std::shared_ptr<Image> createImage(int width, int height);
    // A new image of the same size with the given one drawn into it; none for none.
    static std::shared_ptr<Image> createImage(const std::shared_ptr<Image>& image);
    // True when the image is there at exactly width x height: a widget's offscreen look that
    // still fits its node.
    static bool hasSize(const std::shared_ptr<Image>& image, int width, int height) {
        return image && image->getWidth() == width && image->getHeight() == height;
    }
    // Gives the image that size, making a fresh one unless it already fits; false when none
    // could be made.
    static bool ensureSize(std::shared_ptr<Image>& image, int width, int height);
    // Draws a widget's offscreen look at 0, 0, first calling render to remake it when it is
    // marked stale (the mark is cleared) or no longer fits width x height.
    template <typename Render>
    static void drawLook(Graphics& g, const std::shared_ptr<Image>& look, std::atomic<bool>& stale,
                         int width, int height, Render render) {
        if (stale.exchange(false) || !hasSize(look, width, height)) {
            render();
        }
        if (look) {
            g.drawImage(*look, 0, 0);
        }
    }
    // Sets the rectangle (in the context's transform) to full transparency; the context keeps
    // its composite. None is ignored.
    static void clearGraphicsSurface(Graphics* g, int width, int height);
    static void clearGraphicsSurface(Graphics* g, int x, int y, int width, int height);
    // Antialiasing, bilinear interpolation and quality alpha interpolation on; none ignored.
    static void setMaxGraphicsQuality(Graphics* g);

    // A view sharing the pixels; none unless the rectangle lies inside the image.
    static std::shared_ptr<Image> clipImage(const std::shared_ptr<Image>& image, int x, int y,
                                            int width, int height);
    // columns x rows copied cells in row order; none when any cell falls outside the image.
    static std::optional<std::vector<std::shared_ptr<Image>>>
    clipImage(const std::shared_ptr<Image>& image, int x, int y, int width, int height, int columns,
              int rows);
    // Upside down.
    static std::shared_ptr<Image> flipImage(const std::shared_ptr<Image>& image);
    // Left to right.
    static std::shared_ptr<Image> mirrorImage(const std::shared_ptr<Image>& image);
    // A quarter turn clockwise (width and height exchanged).
    static std::shared_ptr<Image> rotateImage(const std::shared_ptr<Image>& image);
    // A multiple of 360 gives back the same image; otherwise a bilinear resampling turned about
    // the centre, of the source's size (corners that turn out are cut).
    static std::shared_ptr<Image> rotateImage(const std::shared_ptr<Image>& image, double angle);
    // Every pixel's alpha multiplied by alpha (clamped to 0..1).
    static std::shared_ptr<Image> alphaImage(const std::shared_ptr<Image>& image, double alpha);
    // Both sizes times factor, truncated; none when a size becomes 0 or less.
    static std::shared_ptr<Image> scaleImage(const std::shared_ptr<Image>& image, double factor);
    static std::shared_ptr<Image> scaleImage(const std::shared_ptr<Image>& image, int width,
                                             int height);

    // 0..255 as two upper-case hex digits; anything else "00".
    static std::string integerToHexString(int value);
    // 0xAARRGGBB written RRGGBBAA.
    static std::string pixelToHexString(std::uint32_t pixel);
    // Every pixel, row by row, RRGGBBAA joined by ",".
    static std::string imageToHexString(const std::shared_ptr<Image>& image);
    // The inverse; none unless there are exactly width * height entries; an entry that is not
    // eight hex digits (blanks around it removed) leaves its pixel transparent.
    static std::shared_ptr<Image> hexStringToImage(const std::string& text, int width, int height);

    // The number of cached entries (for tests and diagnostics).
    static int countManagedImages();
};

} // namespace quarn
