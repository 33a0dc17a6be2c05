// One frame of a 1440 x 900 scene of 2,000 tiles of 48 x 48 pixels (a tenth of them turned or
// translucent) drawn by the surface's walk, against the same blits issued straight to cairo.
// After the Google Benchmark report the program measures both once more and states whether the
// walk costs at most 1.5 times the straight blits and a frame takes under 8 ms.

#include "platform/Image.h"
#include "support/FrameBench.h"
#include "support/TileScene.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace quarn {
namespace {

constexpr int WIDTH = TileScene::WIDTH;
constexpr int HEIGHT = TileScene::HEIGHT;
constexpr int TILE = TileScene::TILE;
constexpr int COLUMNS = TileScene::COLUMNS;

// The shared tile scene, and the same blits issued straight to cairo.
class Scene {
public:
    Scene() {
        sheet = Image::load(sheetPath());
        target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
        tiles = TileScene::layout();
    }
    ~Scene() { cairo_surface_destroy(target); }

    void walkFrame() { walk.frame(); }

    // The same work by hand: background, then each tile's cell with its transform and alpha.
    void straightFrame() {
        cairo_t* cr = cairo_create(target);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (const TileScene::Tile& t : tiles) {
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

    TileScene walk;
    std::shared_ptr<Image> sheet;
    std::vector<TileScene::Tile> tiles;
    cairo_surface_t* target = nullptr;

private:
    std::string sheetPath() const { return walk.sheetFile().string(); }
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
