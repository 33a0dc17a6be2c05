/*
 * Turns the manifest's entries into files on disk. make() picks a maker by the entry's kind, and
 * the maker finds its source by the entry's path and returns the finished bytes, or none with a
 * reason in the error text. generate() shares the entries out among up to eight threads, each of
 * which makes an entry and writes it through writeFile(). The threads share an index counter, a
 * failure flag and the error text, so the makers run at the same time and must not depend on each
 * other's order.
 */
#include "AssetGenerator.h"

#include "CreatureSheets.h"
#include "DungeonSheets.h"
#include "EffectFiles.h"
#include "HudSheets.h"
#include "ItemSheets.h"
#include "LogoSheets.h"
#include "MusicComposer.h"
#include "OggEncoder.h"
#include "PortraitSheets.h"
#include "ScreenPictures.h"
#include "SoundRecipes.h"
#include "SplashPictures.h"
#include "ViewSheets.h"
#include "WavWriter.h"
#include "WidgetSheets.h"
#include "WindowSheets.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace quarn {

namespace {

// Cairo hands over the PNG in pieces; closure is the byte vector given to the write call, and each
// piece is added at its end.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::optional<std::vector<std::uint8_t>> makeImage(const AssetEntry& entry, std::string& error) {
    // "images/<tile>x<tile>/<name>" or "images/shared/<name>".
    const std::string rest = entry.path.substr(std::string("images/").size());
    // The path must start with "images/", which was cut off by length without a check.
    // "images/48x48/interface/hotkeys.png" splits at the first slash into the set "48x48" and the
    // name "interface/hotkeys.png"; later slashes stay in the name.
    const std::size_t slash = rest.find('/');
    const std::string set = rest.substr(0, slash);
    const std::string name = rest.substr(slash + 1);
    // Anything but "48x48" is drawn at 32, and that includes the shared pictures.
    const int tile = set == "48x48" ? 48 : 32;
    // The painters are asked in turn and the first that knows the name wins, so the order matters
    // if two of them know the same one. The set limits some: SplashPictures is asked for shared
    // pictures alone, and the painters from ViewSheets to CreatureSheets are passed over for them.
    std::optional<Sheet> sheet = WidgetSheets::byName(name, tile);
    if (!sheet) {
        sheet = LogoSheets::byName(name, tile);
    }
    if (!sheet) {
        sheet = ScreenPictures::byName(name, tile);
    }
    if (!sheet && set == "shared") {
        sheet = SplashPictures::byName(name);
    }
    if (!sheet) {
        sheet = DungeonSheets::byName(name, tile);
    }
    if (!sheet && set != "shared") {
        sheet = ViewSheets::byName(name, tile);
    }
    if (!sheet && set != "shared") {
        sheet = WindowSheets::byName(name, tile);
    }
    if (!sheet && set != "shared") {
        sheet = HudSheets::byName(name, tile);
    }
    if (!sheet && set != "shared") {
        sheet = PortraitSheets::byName(name, tile);
    }
    if (!sheet && set != "shared") {
        sheet = CreatureSheets::byName(name, tile);
    }
    if (!sheet) {
        sheet = ItemSheets::byName(name, tile);
    }
    if (!sheet) {
        error = "no painter for " + entry.path;
        return std::nullopt;
    }
    // The manifest and the painters state sizes separately; a mismatch stops here before a file of
    // the wrong size is written.
    if (sheet->width() != entry.width || sheet->height() != entry.height) {
        error = entry.path + " was drawn at " + std::to_string(sheet->width()) + "x" +
                std::to_string(sheet->height()) + " instead of " + std::to_string(entry.width) +
                "x" + std::to_string(entry.height);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // Drawing still pending on the surface has to be finished before its pixels are read.
    cairo_surface_flush(sheet->surface());
    if (cairo_surface_write_to_png_stream(sheet->surface(), appendBytes, &bytes) !=
        CAIRO_STATUS_SUCCESS) {
        error = "cannot encode " + entry.path;
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> makeSound(const AssetEntry& entry, std::string& error) {
    const SoundRecipe* recipe = SoundRecipes::find(entry.path);
    if (recipe == nullptr) {
        error = "no recipe for " + entry.path;
        return std::nullopt;
    }
    return WavWriter::encode(SoundRecipes::render(*recipe), SoundSynth::RATE);
}

std::optional<std::vector<std::uint8_t>> makeMusic(const AssetEntry& entry, std::string& error) {
    for (const MusicPiece& piece : MusicComposer::pieces()) {
        if (piece.path == entry.path) {
            // An empty result is the encoder's sign of failure, so it becomes an error and not an
            // empty file.
            std::vector<std::uint8_t> bytes =
                OggEncoder::encode(MusicComposer::render(piece), MusicComposer::CHANNELS,
                                   MusicComposer::RATE, 0.1, {"TITLE=" + piece.title});
            if (bytes.empty()) {
                error = "cannot encode " + entry.path;
                return std::nullopt;
            }
            return bytes;
        }
    }
    error = "no score for " + entry.path;
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> makeEffect(const AssetEntry& entry, std::string& error) {
    for (int n = 0; n < EffectFiles::COUNT; ++n) {
        if (EffectFiles::path(n) == entry.path) {
            const std::string text = EffectFiles::text(EffectFiles::effect(n));
            return std::vector<std::uint8_t>(text.begin(), text.end());
        }
    }
    error = "no effect for " + entry.path;
    return std::nullopt;
}

// Writes beside the target and renames, so an interrupted run never leaves half a file.
bool writeFile(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    std::error_code ec;
    // The error code is not looked at here: without the folder the stream below fails to open, and
    // that is reported.
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // all. The block then closes the file before the rename, which some platforms refuse for
        // an open file.
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        error = "cannot replace " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> AssetGenerator::make(const AssetEntry& entry,
                                                              std::string& error) {
    switch (entry.kind) {
    case AssetKind::Image:
        return makeImage(entry, error);
    case AssetKind::Sound:
        return makeSound(entry, error);
    case AssetKind::Music:
        return makeMusic(entry, error);
    case AssetKind::Effect:
        return makeEffect(entry, error);
    }
    error = "unknown kind of " + entry.path;
    return std::nullopt;
}

bool AssetGenerator::generate(const std::string& folder, std::string& error) {
    const std::vector<AssetEntry>& entries = AssetManifest::entries();
    // The music takes longest; start it first so the workers finish together.
    std::vector<const AssetEntry*> order;
    // The pointers stay valid because the manifest's list is built once and not changed
    // afterwards.
    order.reserve(entries.size());
    for (const AssetEntry& e : entries) {
        order.push_back(&e);
    }
    std::stable_partition(order.begin(), order.end(),
                          [](const AssetEntry* e) { return e->kind == AssetKind::Music; });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto work = [&] {
        // Each next++ hands out an index once, so no two workers make the same entry. After a
        // failure the others finish the entry in hand and take no more; files already written
        // stay.
        for (std::size_t i = next++; i < order.size() && !failed; i = next++) {
            std::string why;
            const std::optional<std::vector<std::uint8_t>> bytes = make(*order[i], why);
            if (!bytes || !writeFile(std::filesystem::path(folder) / order[i]->path, *bytes, why)) {
                const std::lock_guard<std::mutex> guard(errorLock);
                // exchange() returns the old value, so the first failure alone sets the error text
                // and later ones do not replace it.
                if (!failed.exchange(true)) {
                    error = why;
                }
            }
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread works too: 8 workers are 7 new threads and
    // this one.
    for (unsigned w = 1; w < workers; ++w) {
        threads.emplace_back(work);
    }
    work();
    // The threads use locals of this function by reference, so all must end before it returns.
    for (std::thread& t : threads) {
        t.join();
    }
    return !failed;
}

} // namespace quarn
