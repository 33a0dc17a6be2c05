// The map editor at 1440 x 900 on 48-pixel cells: one room of floor and features, every cell
// selected and a selection rectangle being dragged over most of it. An editor frame in which
// nothing changed is held to 8 ms and to 1.5 times the dungeon view's steady frame of the same
// run; a frame while the rectangle grows is reported beside it.

#include "EditorBench.h"

#include "DungeonViewBench.h"
#include "animations/EditorAnimation.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Extra.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "support/FrameBench.h"
#include "util/Debugger.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace quarn {
namespace {

// Sets up the map editor with an unfinished selection drag and times its frames. The EditorScene
// constructor edits the editor's own area, then sends it key and mouse events as a user would, so
// the selection comes from the editor's event handling and not from state set by hand. frame draws
// without new input, while dragFrame sends one more drag event first. The verdict times the plain
// frame against the dungeon view's and the drag frame by itself, both on the single instance that
// editorScene keeps.
constexpr int WIDTH = 1440;
constexpr int HEIGHT = 900;
constexpr int TILE = 48;

class EditorScene {
public:
    EditorScene() {
        dir = std::filesystem::temp_directory_path() /
              ("quarn_bench_editor_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        for (const char* part : {"data", "images"}) {
            std::filesystem::create_directory_symlink(
                std::filesystem::path(QUARN_CLIENT_DIR) / part, dir / part);
        }
        Debugger::setBasePath(dir.string());
        ImageDefines::setTileSize(TILE);
        clock = std::make_unique<ManualClock>();
        surface = std::make_unique<Sequencer>(WIDTH, HEIGHT);
        auto root = std::make_shared<LayerAnimation>(0, 0, WIDTH, HEIGHT, "root");
        root->setVisible(true);
        surface->setRoot(root);
        surface->setFillColor(Color(0, 0, 0));
        editor = std::make_shared<EditorAnimation>(WIDTH, HEIGHT);
        root->addChild(editor);
        for (const auto& child : editor->getChildAnimations()) {
            root->addChild(child);
        }
        editor->initAnimation(true);
        auto level = editor->getArea();
        for (int y = 1; y < 30; ++y) {
            for (int x = 1; x < 30; ++x) {
                // Columns 6, 12, 18 and 24 stay solid except where y is a multiple of 4: (12, 13)
                // gets false, (12, 16) gets true.
                level->setFloor(x, y, x % 6 != 0 || y % 4 == 0);
            }
        }
        for (int i = 0; i < 30; ++i) {
            // Both steps wrap at 27, so the positions repeat from i = 27 on: it gives (2, 2)
            // again, like i = 0, and the check for an existing tile skips it. Cells without floor
            // are skipped too, such as (12, 13) at i = 13.
            const int x = 2 + (i * 7) % 27, y = 2 + (i * 5) % 27;
            if (level->isFloor(x, y) && !level->getTile(x, y)) {
                level->addTile(std::make_shared<Extra>(Extra::RANDOM_SPAWN), x, y);
            }
        }
        // No spawn above takes this cell: x = 15 comes up only at i = 25, where y = 19. It is also
        // floor, since 15 % 6 = 3.
        level->addTile(std::make_shared<Extra>(Extra::RANDOM_EXIT_UP), 15, 15);
        // The same area that getArea returned, handed back once its cells and tiles are complete.
        editor->setArea(level);
        editor->setVisible(true);
        // Ctrl + A, then a Shift rectangle pressed near one corner and dragged to the other.
        KeyEvent all(KeyEvent::KEY_PRESSED, 0, InputEvent::CTRL_DOWN_MASK, KeyEvent::VK_A,
                     KeyEvent::CHAR_UNDEFINED, KeyEvent::KEY_LOCATION_STANDARD);
        editor->handleKeyEvent(all);
        // The press must come before the drags, as it fixes the corner the rectangle starts from.
        // No release is ever sent, so the drag is still under way in every timed frame.
        mouse(MouseEvent::MOUSE_PRESSED, 100, 60);
        mouse(MouseEvent::MOUSE_DRAGGED, WIDTH - 100, HEIGHT - 60);
        frame();
        frame();
    }
    ~EditorScene() {
        editor.reset();
        Singletons::editorAnimation.reset();
        Debugger::setBasePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void frame() {
        surface->drawFrame();
        benchmark::DoNotOptimize(surface->takeFrame());
    }
    // The rectangle's far corner moves one cell each frame, back and forth.
    void dragFrame() {
        // step runs 1 to 7 and then 0, so x goes 1292, 1244 and on down to 1004, then jumps 336
        // pixels back to 1340. Each call therefore moves the corner and no frame repeats the
        // rectangle of the one before.
        step = (step + 1) % 8;
        mouse(MouseEvent::MOUSE_DRAGGED, WIDTH - 100 - step * TILE, HEIGHT - 60);
        frame();
    }

private:
    void mouse(int id, int x, int y) {
        // Every event carries Shift and button 1, so the press and the later drags belong to the
        // same gesture.
        MouseEvent event(id, 0, InputEvent::SHIFT_DOWN_MASK, x, y, 1, false, MouseEvent::BUTTON1);
        editor->handleMouseEvent(event);
    }

    std::filesystem::path dir;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<EditorAnimation> editor;
    // Kept between calls and shared by all users of the scene: a plain frame timed after drag
    // frames draws the rectangle at the width the last one left.
    int step = 0;
};

EditorScene& editorScene() {
    static EditorScene instance;
    return instance;
}

void BM_EditorFrame(benchmark::State& state) {
    EditorScene& s = editorScene();
    for (auto _ : state) {
        s.frame();
    }
}
BENCHMARK(BM_EditorFrame)->Unit(benchmark::kMillisecond);

void BM_EditorDragFrame(benchmark::State& state) {
    EditorScene& s = editorScene();
    for (auto _ : state) {
        s.dragFrame();
    }
}
BENCHMARK(BM_EditorDragFrame)->Unit(benchmark::kMillisecond);

} // namespace

bool editorVerdict() {
    EditorScene& editor = editorScene();
    FrameComparison steady =
        compareFrames([&] { editor.frame(); }, [] { dungeonViewSteadyFrame(); });
    const bool ok = steady.meets(1.5, 8.0);
    std::printf("editor frame, whole room selected and a rectangle dragged, %.2f ms (fastest "
                "%.2f), dungeon view steady frame %.2f ms (fastest %.2f), ratio %.2f (limit 1.5), "
                "frame limit 8 ms: %s\n",
                steady.subject.median, steady.subject.fastest, steady.reference.median,
                steady.reference.fastest, steady.ratio, ok ? "PASS" : "FAIL");
    // Timed after the steady comparison, which thus sees the rectangle before this function moves
    // it.
    const FrameTiming drag = measureFrames([&] { editor.dragFrame(); });
    std::printf("editor frame while the rectangle grows %.2f ms (fastest %.2f)\n", drag.median,
                drag.fastest);
    // Rests on the steady frame alone; the drag figure is printed for information and can't fail
    // the run.
    return ok;
}

} // namespace quarn
