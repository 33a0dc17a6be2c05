/*
 * Loads, saves, caches, transforms and converts images to and from hex text. Managed loading puts
 * a process-wide list, guarded by cacheMutex, in front of loadImage, which reads from disk or from
 * the archive. The transforms leave their source unchanged and answer null for a null image; they
 * either draw through Graphics or write pixels directly and then mark the result dirty. The hex
 * functions form a pair: imageToHexString writes the pixels row by row and hexStringToImage reads
 * the same layout back.
 */
#include "gfx/ImageManager.h"

#include "platform/Compositing.h"
#include "util/BitDefines.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace quarn {

namespace {

// Guards the list returned by cache(). It is not recursive, so a function holding it must not call
// another one that locks it, such as getManagedImage.
std::mutex cacheMutex;
std::vector<ImageManager::ImageMap>& cache() {
    // Built on first use, so the list is ready even when it is reached during static
    // initialisation elsewhere.
    static std::vector<ImageManager::ImageMap> entries;
    return entries;
}

// The two source pixels a destination pixel's centre falls between along one axis, and the
// weight of the second in 128ths; positions beyond the first and last centre are held there.
struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
};

// Both sizes must be positive. Stretching 2 pixels to 4 gives a step of 0.5 and positions -0.25,
// 0.25, 0.75 and 1.25; after clamping, the weights are 0, 32, 96 and 0, the last one with first =
// second = 1.
std::vector<Tap> bilinearTaps(int sourceSize, int size) {
    std::vector<Tap> taps(static_cast<std::size_t>(size));
    const double step = double(sourceSize) / size;
    for (int i = 0; i < size; ++i) {
        // The halves convert between pixel centres and pixel indices; without them the picture
        // would shift when its size changes.
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(sourceSize - 1));
        Tap& tap = taps[std::size_t(i)];
        tap.first = int(at);
        // On the last source pixel both taps name the same pixel, which keeps the index in range.
        tap.second = std::min(tap.first + 1, sourceSize - 1);
        // Rounding can reach the full 128, so the weight runs from 0 to 128 inclusive.
        tap.weight = int(std::lround((at - tap.first) * 128));
    }
    return taps;
}

} // namespace

// Paths are compared as plain text, so two spellings of one file count as different entries.
std::shared_ptr<Image> ImageManager::getManagedImage(const std::string& path) {
    std::lock_guard<std::mutex> guard(cacheMutex);
    for (const auto& entry : cache()) {
        if (entry.file == path) {
            return entry.image;
        }
    }
    return nullptr;
}

// The lookup releases the lock before the file is read, so a slow load does not block other users
// of the list. A failed load is not remembered, and the next call tries the file again.
std::shared_ptr<Image> ImageManager::loadManagedImage(const std::string& path) {
    if (auto cached = getManagedImage(path)) {
        return cached;
    }
    auto image = loadImage(path);
    if (!image) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(cacheMutex);
    cache().push_back({image, path});
    return image;
}

// Drops only the list's own reference; an image still held elsewhere lives on. Answers false when
// the path was not listed.
bool ImageManager::unloadManagedImage(const std::string& path) {
    std::lock_guard<std::mutex> guard(cacheMutex);
    auto& entries = cache();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->file == path) {
            entries.erase(it);
            return true;
        }
    }
    return false;
}

int ImageManager::countManagedImages() {
    std::lock_guard<std::mutex> guard(cacheMutex);
    return int(cache().size());
}

std::shared_ptr<Image> ImageManager::loadImage(const std::string& path) {
    std::shared_ptr<Image> image;
    if (Debugger::isPacked() && !FileManager::fileExists(path)) {
        // readBinaryFile falls back to the program's archive in the same case.
        if (auto bytes = FileManager::readBinaryFile(path)) {
            image = Image::decode(*bytes);
        }
    } else {
        image = Image::load(Debugger::getFullPath(path));
    }
    if (!image) {
        Debugger::println("ImageManager.loadImage: Can't read input file " + path, 2);
        Debugger::println("ImageManager.loadImage: no such file or not a readable PNG: " + path, 1);
    }
    return image;
}

// A null image is logged like a failed write. Nothing is returned, so the log is the only sign of
// failure.
void ImageManager::saveImage(const std::shared_ptr<Image>& image, const std::string& path) {
    if (!image || !image->savePng(Debugger::getFullPath(path))) {
        Debugger::println("ImageManager.saveImage: Can't write output file " + path, 2);
        Debugger::println("ImageManager.saveImage: PNG encoding or writing failed: " + path, 1);
    }
}

std::shared_ptr<Image> ImageManager::createImage(int width, int height) {
    return Image::create(width, height);
}

// An image that already fits is kept along with its pixels; otherwise the caller's pointer is
// replaced. When creation fails, that pointer ends up null and the answer is false.
bool ImageManager::ensureSize(std::shared_ptr<Image>& image, int width, int height) {
    if (!hasSize(image, width, height)) {
        image = createImage(width, height);
    }
    return image != nullptr;
}

std::shared_ptr<Image> ImageManager::createImage(const std::shared_ptr<Image>& image) {
    return image ? image->copy() : nullptr;
}

void ImageManager::clearGraphicsSurface(Graphics* g, int width, int height) {
    clearGraphicsSurface(g, 0, 0, width, height);
}

void ImageManager::clearGraphicsSurface(Graphics* g, int x, int y, int width, int height) {
    if (g) {
        g->clearRect(x, y, width, height);
    }
}

void ImageManager::setMaxGraphicsQuality(Graphics* g) {
    if (g) {
        g->setAntialias(true);
        g->setBilinear(true);
        g->setQualityAlpha(true);
    }
}

std::shared_ptr<Image> ImageManager::clipImage(const std::shared_ptr<Image>& image, int x, int y,
                                               int width, int height) {
    return image ? image->getSubimage(x, y, width, height) : nullptr;
}

// Cuts a grid of equal cells starting at x,y, row by row: with 3 columns, the cell at column 1,
// row 2 has index 7. The result is all or nothing, so one cell outside the image discards those
// already cut.
std::optional<std::vector<std::shared_ptr<Image>>>
ImageManager::clipImage(const std::shared_ptr<Image>& image, int x, int y, int width, int height,
                        int columns, int rows) {
    if (!image || columns <= 0 || rows <= 0) {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<Image>> cells;
    cells.reserve(std::size_t(columns) * std::size_t(rows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto view = image->getSubimage(x + column * width, y + row * height, width, height);
            if (!view) {
                Debugger::println("ImageManager.clipImage: cell " + std::to_string(column) + "," +
                                      std::to_string(row) + " lies outside the image",
                                  1);
                return std::nullopt;
            }
            // Stores a copy, whereas the single-cell overload hands back the subimage itself.
            cells.push_back(view->copy());
        }
    }
    return cells;
}

namespace {

// Copies pixels from the source to a new image, the target position given per source pixel.
template <typename Place>
std::shared_ptr<Image> remap(const Image& source, int width, int height, Place place) {
    // The size passed in must cover every position that place returns, since the writes below are
    // not range-checked.
    auto out = Image::create(width, height);
    if (!out) {
        return nullptr;
    }
    // Strides are in bytes and a pixel takes 4, so this is the distance between rows in pixels. It
    // need not equal the width, so rows are stepped by it.
    int inRow = source.stride() / 4;
    int outRow = out->stride() / 4;
    const std::uint32_t* in = source.data();
    std::uint32_t* to = out->writableData();
    for (int y = 0; y < source.getHeight(); ++y) {
        for (int x = 0; x < source.getWidth(); ++x) {
            auto [tx, ty] = place(x, y);
            to[std::size_t(ty) * outRow + tx] = in[std::size_t(y) * inRow + x];
        }
    }
    // The pixels were written through the raw pointer, so the image has to be told that they
    // changed.
    out->markDirty();
    return out;
}

} // namespace

std::shared_ptr<Image> ImageManager::flipImage(const std::shared_ptr<Image>& image) {
    if (!image) {
        return nullptr;
    }
    int h = image->getHeight();
    return remap(*image, image->getWidth(), h,
                 [h](int x, int y) { return std::pair<int, int>(x, h - 1 - y); });
}

std::shared_ptr<Image> ImageManager::mirrorImage(const std::shared_ptr<Image>& image) {
    if (!image) {
        return nullptr;
    }
    int w = image->getWidth();
    return remap(*image, w, image->getHeight(),
                 [w](int x, int y) { return std::pair<int, int>(w - 1 - x, y); });
}

std::shared_ptr<Image> ImageManager::rotateImage(const std::shared_ptr<Image>& image) {
    if (!image) {
        return nullptr;
    }
    // Width and height trade places: a 3x2 source gives a 2x3 result, where the bottom-left pixel
    // (0,1) lands at (0,0) and the top-right (2,0) at (1,2).
    int h = image->getHeight();
    // Clockwise: the source's left column becomes the top row, its top-left the top-right.
    return remap(*image, h, image->getWidth(),
                 [h](int x, int y) { return std::pair<int, int>(h - 1 - y, x); });
}

// Turns the picture about its centre by an angle in degrees. The result keeps the source's size,
// so corners that swing outside are cut off.
std::shared_ptr<Image> ImageManager::rotateImage(const std::shared_ptr<Image>& image,
                                                 double angle) {
    if (!image) {
        return nullptr;
    }
    if (std::fmod(angle, 360.0) == 0) {
        // For whole turns the caller gets the same image, not a copy, so later changes to the
        // result also show in the source.
        return image;
    }
    auto out = Image::create(image->getWidth(), image->getHeight());
    if (!out) {
        return nullptr;
    }
    Graphics g(out);
    g.setBilinear(true);
    g.setAntialias(true);
    // The transforms act on the picture in reverse order: its centre moves to the origin, it is
    // rotated there, and then it is moved back.
    g.translate(image->getWidth() / 2.0, image->getHeight() / 2.0);
    g.rotate(angle * M_PI / 180.0);
    g.translate(-image->getWidth() / 2.0, -image->getHeight() / 2.0);
    g.drawImage(*image, 0, 0);
    return out;
}

std::shared_ptr<Image> ImageManager::alphaImage(const std::shared_ptr<Image>& image, double alpha) {
    if (!image) {
        return nullptr;
    }
    auto out = Image::create(image->getWidth(), image->getHeight());
    if (!out) {
        return nullptr;
    }
    Graphics g(out);
    g.setComposite(Graphics::Composite::SourceOver, alpha);
    g.drawImage(*image, 0, 0);
    return out;
}

// The new sizes are truncated, not rounded: 5 pixels at factor 0.5 become 2. A side that shrinks
// to 0 makes the other overload answer null.
std::shared_ptr<Image> ImageManager::scaleImage(const std::shared_ptr<Image>& image,
                                                double factor) {
    if (!image) {
        return nullptr;
    }
    return scaleImage(image, int(factor * image->getWidth()), int(factor * image->getHeight()));
}

std::shared_ptr<Image> ImageManager::scaleImage(const std::shared_ptr<Image>& image, int width,
                                                int height) {
    if (!image || width <= 0 || height <= 0) {
        return nullptr;
    }
    auto out = Image::create(width, height);
    const int sw = image->getWidth();
    const int sh = image->getHeight();
    // An empty source has to be turned away before bilinearTaps, whose clamp needs an upper bound
    // of at least 0.
    if (!out || sw <= 0 || sh <= 0) {
        return nullptr;
    }
    // Each pixel takes the bilinear sample at its centre, with the samples beyond the picture
    // held at its edge pixels: an opaque picture stays opaque to its edges at any size, where
    // drawing it scaled would blend the outer pixels with the transparency around it.
    const std::vector<Tap> columns = bilinearTaps(sw, width);
    const std::vector<Tap> rows = bilinearTaps(sh, height);
    const std::uint32_t* source = image->data();
    const std::ptrdiff_t sourceRow = image->stride() / 4;
    std::uint32_t* target = out->writableData();
    const std::ptrdiff_t targetRow = out->stride() / 4;
    for (int y = 0; y < height; ++y) {
        const Tap& r = rows[std::size_t(y)];
        // The row's two taps choose the source lines above and below; at the bottom edge both are
        // the same line.
        const std::uint32_t* top = source + r.first * sourceRow;
        const std::uint32_t* bottom = source + r.second * sourceRow;
        std::uint32_t* line = target + y * targetRow;
        for (int x = 0; x < width; ++x) {
            const Tap& c = columns[std::size_t(x)];
            line[x] = compositing::bilinear(top[c.first], top[c.second], bottom[c.first],
                                            bottom[c.second], c.weight, r.weight);
        }
    }
    out->markDirty();
    return out;
}

// The upper four bits pick the first digit and the lower four the second: 171 uses table entries
// 10 and 11. Values outside a byte give 00.
std::string ImageManager::integerToHexString(int value) {
    if (value < 0 || value > 255) {
        return "00";
    }
    return {BitDefines::HEX[std::size_t(value >> 4)], BitDefines::HEX[std::size_t(value & 15)]};
}

// The pixel holds alpha in its top byte, but the text puts it last: 0x80123456 is written as the
// bytes 12, 34, 56, 80.
std::string ImageManager::pixelToHexString(std::uint32_t pixel) {
    return integerToHexString(int((pixel >> 16) & 0xFF)) +
           integerToHexString(int((pixel >> 8) & 0xFF)) + integerToHexString(int(pixel & 0xFF)) +
           integerToHexString(int(pixel >> 24));
}

std::string ImageManager::imageToHexString(const std::shared_ptr<Image>& image) {
    if (!image) {
        return {};
    }
    std::string out;
    // Eight digits and a comma per pixel, so the text grows without reallocating.
    out.reserve(std::size_t(image->getWidth()) * std::size_t(image->getHeight()) * 9);
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            if (!out.empty()) {
                out += ',';
            }
            out += pixelToHexString(image->getRGB(x, y));
        }
    }
    return out;
}

namespace {

// Accepts both letter cases; -1 marks a character that is not a hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

// Needs exactly width * height entries, otherwise the result is null. A malformed entry does not
// fail the whole text: its pixel is skipped and stays as Image::create left it.
std::shared_ptr<Image> ImageManager::hexStringToImage(const std::string& text, int width,
                                                      int height) {
    if (width <= 0 || height <= 0 || width > Image::MAX_DIMENSION ||
        height > Image::MAX_DIMENSION) {
        return nullptr;
    }
    std::vector<std::string> entries;
    std::size_t start = 0;
    std::size_t expected = std::size_t(width) * std::size_t(height);
    while (true) {
        std::size_t comma = text.find(',', start);
        entries.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        // Stops at the first surplus entry, so an overlong text is not split to its end. A
        // trailing comma also counts, since it adds an empty entry.
        if (entries.size() > expected || comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (entries.size() != expected) {
        return nullptr;
    }
    auto out = Image::create(width, height);
    if (!out) {
        return nullptr;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Trimming allows spaces and line breaks around the commas; the length test then applies
        // to the digits alone.
        std::string entry = trim(entries[i]);
        if (entry.size() != 8) {
            continue;
        }
        std::uint32_t rgba = 0;
        bool valid = true;
        for (char c : entry) {
            int d = hexDigit(c);
            valid = valid && d >= 0;
            // A bad character shifts in 0 so that -1 never reaches the bits; the valid flag then
            // keeps the pixel from being set.
            rgba = (rgba << 4) | std::uint32_t(d < 0 ? 0 : d);
        }
        if (valid) {
            // Undoes pixelToHexString by moving alpha back to the top: 0x12345680 becomes
            // 0x00123456 | 0x80000000 = 0x80123456. The index gives the place row by row: at width
            // 3, entry 7 is x 1, y 2.
            out->setRGB(int(i % std::size_t(width)), int(i / std::size_t(width)),
                        (rgba >> 8) | (rgba << 24));
        }
    }
    return out;
}

} // namespace quarn
