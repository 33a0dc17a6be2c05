// One frame of a 1440 x 900 scene of 2,000 tiles of 48 x 48 pixels (a tenth of them turned or
// translucent) drawn by the surface's walk, against the same blits issued straight to cairo.
// After the Google Benchmark report the program measures both once more and states whether the
// walk costs at most 1.5 times the straight blits and a frame takes under 8 ms.

#include "gfx/Sequencer.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Image.h"
#include "support/FrameBench.h"
#include "util/Debugger.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace quarn {
namespace {

constexpr int WIDTH = 1440;
constexpr int HEIGHT = 900;
constexpr int TILES = 2000;
constexpr int TILE = 48;
constexpr int COLUMNS = 8; // cells across the sheet
constexpr int ROWS = 4;

struct Tile {
    int x, y, cell;
    int angle;
    double opacity;
};

std::vector<Tile> layout() {
    std::vector<Tile> tiles;
    for (int i = 0; i < TILES; ++i) {
        Tile t{(i * 37) % (WIDTH - TILE), (i * 53) % (HEIGHT - TILE), i % (COLUMNS * ROWS), 0, 1};
        if (i % 10 == 0) {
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

std::shared_ptr<Image> makeSheet() {
    auto sheet = Image::create(COLUMNS * TILE, ROWS * TILE);
    for (int y = 0; y < sheet->getHeight(); ++y) {
        for (int x = 0; x < sheet->getWidth(); ++x) {
            int cell = (y / TILE) * COLUMNS + x / TILE;
            bool edge = x % TILE < 3 || y % TILE < 3;
            std::uint32_t c = edge ? 0x80FFFFFFu
                                   : 0xFF000000u | std::uint32_t((cell * 40) % 256) << 16 |
                                         std::uint32_t((x * 5) % 256) << 8 |
                                         std::uint32_t((y * 3) % 256);
            sheet->setRGB(x, y, c);
        }
    }
    return sheet;
}

class Scene {
public:
    Scene() : surface(WIDTH, HEIGHT) {
        dir = std::filesystem::temp_directory_path() / ("quarn_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        Debugger::setBasePath(dir.string());
        sheet = makeSheet();
        sheet->savePng((dir / "tiles.png").string());
        root = std::make_shared<LayerAnimation>(0, 0, WIDTH, HEIGHT, "root");
        root->setVisible(true);
        for (const Tile& t : layout()) {
            auto node = std::make_shared<ImageAnimation>("tiles.png", t.x, t.y, COLUMNS, ROWS);
            node->setImageIndex(t.cell);
            node->setAngle(t.angle);
            node->setPivot(0.5);
            node->setOpacity(t.opacity);
            node->setVisible(true);
            root->addChild(node);
        }
        surface.setRoot(root);
        surface.setFillColor(Color(0, 0, 0));
        target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
        tiles = layout();
    }
    ~Scene() {
        cairo_surface_destroy(target);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void walkFrame() {
        surface.drawFrame();
        benchmark::DoNotOptimize(surface.takeFrame());
    }

    // The same work by hand: background, then each tile's cell with its transform and alpha.
    void straightFrame() {
        cairo_t* cr = cairo_create(target);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (const Tile& t : tiles) {
            cairo_save(cr);
            cairo_translate(cr, t.x + TILE / 2.0, t.y + TILE / 2.0);
            if (t.angle != 0) {
                cairo_rotate(cr, t.angle * M_PI / 180.0);
            }
            cairo_translate(cr, -TILE / 2.0, -TILE / 2.0);
            int sx = (t.cell % COLUMNS) * TILE;
            int sy = (t.cell / COLUMNS) * TILE;
            cairo_set_source_surface(cr, sheet->surface(), -sx, -sy);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_rectangle(cr, 0, 0, TILE, TILE);
            if (t.opacity < 1) {
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, t.opacity);
            } else {
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
    }

    Sequencer surface;
    std::shared_ptr<LayerAnimation> root;
    std::shared_ptr<Image> sheet;
    std::vector<Tile> tiles;
    cairo_surface_t* target = nullptr;
    std::filesystem::path dir;
};

Scene& scene() {
    static Scene instance;
    return instance;
}

void BM_SequencerWalkFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.walkFrame();
    }
}
BENCHMARK(BM_SequencerWalkFrame)->Unit(benchmark::kMillisecond);

void BM_StraightCairoBlits(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.straightFrame();
    }
}
BENCHMARK(BM_StraightCairoBlits)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quarn

int main(int argc, char** argv) {
    quarn::runBenchmarks("bench_gfx", argc, argv);

    quarn::Scene& s = quarn::scene();
    quarn::FrameComparison c =
        quarn::compareFrames([&s] { s.walkFrame(); }, [&s] { s.straightFrame(); });
    bool ok = c.meets(1.5, 8.0);
    std::printf("walk %.2f ms (fastest %.2f), straight blits %.2f ms (fastest %.2f), ratio %.2f "
                "(limit 1.5), frame limit 8 ms: %s\n",
                c.subject.median, c.subject.fastest, c.reference.median, c.reference.fastest,
                c.ratio, ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
