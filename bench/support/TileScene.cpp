/*
 * Builds a repeatable scene of overlapping tiles and draws it frame by frame. A generated sheet is
 * saved to a temporary directory first, since the image nodes load it by name from the base path,
 * which is switched only while they are made. The layout is computed from the tile's index alone,
 * so another renderer can draw the same tiles.
 */
#include "support/TileScene.h"

#include "gfx/Sequencer.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

namespace quarn {

namespace {

std::shared_ptr<Image> makeSheet() {
    constexpr int TILE = TileScene::TILE;
    auto sheet = Image::create(TileScene::COLUMNS * TILE, TileScene::ROWS * TILE);
    for (int y = 0; y < sheet->getHeight(); ++y) {
        for (int x = 0; x < sheet->getWidth(); ++x) {
            int cell = (y / TILE) * TileScene::COLUMNS + x / TILE;
            bool edge = x % TILE < 3 || y % TILE < 3;
            // Three pixels along each cell's left and top are half-transparent white, the rest
            // opaque. At x = 100, y = 60 the cell is 1 * 8 + 2 = 10, giving red 400 % 256 = 144.
            std::uint32_t c = edge ? 0x80FFFFFFu
                                   : 0xFF000000u | std::uint32_t((cell * 40) % 256) << 16 |
                                         std::uint32_t((x * 5) % 256) << 8 |
                                         std::uint32_t((y * 3) % 256);
            sheet->setRGB(x, y, c);
        }
    }
    return sheet;
}

} // namespace

std::vector<TileScene::Tile> TileScene::layout() {
    std::vector<Tile> tiles;
    for (int i = 0; i < TILES; ++i) {
        // The remainders keep an unturned tile inside the frame: tile 40 lands at 1480 % 1392 = 88
        // and 2120 % 852 = 416, with cell 40 % 32 = 8.
        Tile t{(i * 37) % (WIDTH - TILE), (i * 53) % (HEIGHT - TILE), i % (COLUMNS * ROWS), 0, 1};
        if (i % 10 == 0) {
            // The tiles that stay turned have 0, 20 or 40 as remainder, so their angles are 15, 35
            // and 55 degrees.
            t.angle = 15 + i % 60;
        } else if (i % 10 == 5) {
            t.opacity = 0.5;
        }
        // Only a tenth are special: every twentieth turned, every twentieth translucent.
        if (i % 20 == 10) {
            t.angle = 0;
            t.opacity = 1;
        }
        if (i % 20 == 15) {
            t.opacity = 1;
        }
        tiles.push_back(t);
    }
    return tiles;
}

TileScene::TileScene() : surface(std::make_unique<Sequencer>(WIDTH, HEIGHT)) {
    dir =
        std::filesystem::temp_directory_path() / ("quarn_bench_tiles_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    sheet = dir / "benchTiles.png";
    makeSheet()->savePng(sheet.string());
    // The nodes read their sheet when they are made; the caller's base path comes back after.
    const std::string callersBase = Debugger::getBasePath();
    Debugger::setBasePath(dir.string());
    root = std::make_shared<LayerAnimation>(0, 0, WIDTH, HEIGHT, "root");
    root->setVisible(true);
    for (const Tile& t : layout()) {
        auto node = std::make_shared<ImageAnimation>("benchTiles.png", t.x, t.y, COLUMNS, ROWS);
        node->setImageIndex(t.cell);
        node->setAngle(t.angle);
        node->setPivot(0.5);
        node->setOpacity(t.opacity);
        node->setVisible(true);
        root->addChild(node);
    }
    Debugger::setBasePath(callersBase);
    surface->setRoot(root);
    surface->setFillColor(Color(0, 0, 0));
}

TileScene::~TileScene() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void TileScene::frame() {
    surface->drawFrame();
    benchmark::DoNotOptimize(surface->takeFrame());
}

} // namespace quarn
