/*
 * Drives the map editor with clicks, drags and keys and reads back the level's cells, the
 * selection, the edit mode, the log and the files written. A palette pick or Tab sets the mode,
 * and the mode decides what later clicks, Enter and Delete do to the map. The tests of the design
 * rules build their levels directly and hand them over with setArea, while the autosave tests
 * close and reopen the editor so that the map passes through its file. A map of one room is 31
 * cells on a side, and its outer ring, at 0 and 30, stays rock.
 */
#include "game/animations/EditorFixture.h"

#include "dungeons/Blood.h"
#include "dungeons/Extra.h"
#include "dungeons/Gate.h"
#include "dungeons/Light.h"
#include "dungeons/Pillar.h"
#include "dungeons/Spawner.h"
#include "dungeons/Torch.h"
#include "dungeons/Trigger.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "support/game/LevelPicture.h"
#include "util/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

constexpr int SHIFT = InputEvent::SHIFT_DOWN_MASK;
constexpr int CTRL = InputEvent::CTRL_DOWN_MASK;
constexpr int VK_I = KeyEvent::VK_A + ('I' - 'A');

// Palette entries.
constexpr int BLOOD = 3, SHROOM = 4, TORCH = 5, PILLAR = 6, UP_EXIT = 8, DOWN_EXIT = 9, GATE = 10,
              GRAVE = 12;

class EditorAnimationTest : public test::EditorFixture {
protected:
    // Copies by iterators, so the buffer has exactly the length of the text and an empty text
    // gives an empty buffer.
    static FileManager::Bytes bytes(const std::string& text) {
        return FileManager::Bytes(text.begin(), text.end());
    }
    // Null for an empty cell and also for a tile of another type, so a true result proves both
    // that something stands there and that it is a marker.
    std::shared_ptr<Extra> markerAt(int x, int y) {
        return std::dynamic_pointer_cast<Extra>(level().getTile(x, y));
    }
    // Walks the level's tile list instead of its cells, so a marker left behind anywhere is
    // counted. Tiles that are no markers cast to null and add nothing.
    int countMarkers(int kind) {
        int n = 0;
        for (int i = 0; i < level().getTileCount(); ++i) {
            auto marker = std::dynamic_pointer_cast<Extra>(level().getTile(i));
            n += marker && marker->getSubType() == kind ? 1 : 0;
        }
        return n;
    }
};

TEST_F(EditorAnimationTest, ANewMapIsRockAndTheFloorBrushKeepsTheRing) {
    EXPECT_TRUE(editor->isEditorShown());
    EXPECT_EQ(level().getWidth(), 1);
    EXPECT_EQ(level().getTotalWidth(), 31);
    // The centre is 31 / 2 rounded down, which leaves 15 cells on either side of it.
    EXPECT_EQ(editor->getCenterX(), 15);
    EXPECT_EQ(editor->getCenterY(), 15);
    EXPECT_EQ(editor->getEditMode(), EditorAnimation::EDIT_FLOORS);
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            ASSERT_TRUE(level().isWall(x, y)) << x << ", " << y;
        }
    }
    // The ring stays rock, wherever it is clicked.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{30, 30},
                               std::pair{5, 30}, std::pair{30, 1}}) {
        // Each of these cells has a coordinate of 0 or 30 and so lies on the ring, corners
        // included.
        click(x, y);
        EXPECT_TRUE(level().isWall(x, y)) << x << ", " << y;
    }
    // Remembered before the click, because (2, 1) is the rock right beside the cell about to be
    // opened and its picture depends on its neighbours.
    const int wallBefore = level().getWallTile(2, 1);
    click(1, 1);
    EXPECT_TRUE(level().isFloor(1, 1));
    EXPECT_NE(level().getWallTile(2, 1), wallBefore) << "the walls around it are recomputed";
    // Dragging paints, the right button erases.
    mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 5, 5);
    // The drag events alone must open (6, 5) and (7, 5), since the press touched only (5, 5).
    mouse(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, 6, 5);
    mouse(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, 7, 5);
    mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 7, 5);
    EXPECT_TRUE(level().isFloor(6, 5) && level().isFloor(7, 5));
    click(6, 5, MouseEvent::BUTTON3);
    EXPECT_TRUE(level().isWall(6, 5));

    // Tab switches to the overlay brush and back.
    EXPECT_TRUE(key(KeyEvent::VK_TAB));
    EXPECT_EQ(editor->getEditMode(), EditorAnimation::EDIT_OVERLAY);
    EXPECT_TRUE(editor->getTileSelectAnimation()->isOverlaySelected());
    // The same corner refused the floor brush above, so the ring rule belongs to floors and not to
    // the overlay.
    click(0, 0);
    EXPECT_TRUE(level().isOverlay(0, 0)) << "the overlay reaches the ring";
    click(0, 0, MouseEvent::BUTTON3);
    EXPECT_FALSE(level().isOverlay(0, 0));
    key(KeyEvent::VK_TAB);
    EXPECT_EQ(editor->getEditMode(), EditorAnimation::EDIT_FLOORS);
    EXPECT_TRUE(editor->getTileSelectAnimation()->isFloorSelected());
}

TEST_F(EditorAnimationTest, ThePaletteKeyShowsThePaletteAndItsPicksSetTheMode) {
    auto palette = editor->getTileSelectAnimation();
    EXPECT_FALSE(palette->isVisible());
    mouse(MouseEvent::MOUSE_MOVED, MouseEvent::NOBUTTON, 15, 15);
    key(KeyEvent::VK_ALT);
    EXPECT_TRUE(editor->isTileSelectVisible());
    EXPECT_TRUE(palette->isVisible());
    // Half the palette's width lies on each side of pixel 480, where the pointer over the centre
    // cell (15, 15) is expected.
    EXPECT_EQ(palette->getX(), 480 - palette->getWidth() / 2) << "centred on the pointer";
    pick(UP_EXIT);
    EXPECT_EQ(editor->getEditMode(), EditorAnimation::EDIT_TILES);
    // Only a pick of a feature carries a tile. The overlay pick that follows must drop it again,
    // or a stale feature would stay selected in a mode that places none.
    EXPECT_EQ(editor->getSelectedTile(), palette->getTile());
    pick(1);
    EXPECT_EQ(editor->getEditMode(), EditorAnimation::EDIT_OVERLAY);
    EXPECT_EQ(editor->getSelectedTile(), nullptr);
    pick(0);
    EXPECT_EQ(editor->getEditMode(), EditorAnimation::EDIT_FLOORS);
    // F4 passes while the palette key is held and is kept otherwise.
    EXPECT_FALSE(key(KeyEvent::VK_F4));
    key(KeyEvent::VK_ALT, 0, KeyEvent::KEY_RELEASED);
    EXPECT_FALSE(editor->isTileSelectVisible());
    EXPECT_TRUE(key(KeyEvent::VK_F4));
    // Presses with Ctrl are not consumed.
    EXPECT_FALSE(key(KeyEvent::VK_A, CTRL));

    // Losing the focus forgets the held palette key: F4 is kept again.
    key(KeyEvent::VK_ALT);
    // No release of the palette key is sent after this press, so the focus loss alone has to end
    // the held state.
    FocusEvent lost(FocusEvent::FOCUS_LOST, 0);
    editor->handleFocusEvent(lost);
    EXPECT_TRUE(key(KeyEvent::VK_F4));
}

TEST_F(EditorAnimationTest, ExitsKeepOneOfEachOnAClearFloorBlock) {
    floor(1, 1, 29, 29);
    // One rock cell at (21, 21) spoils the 3 by 3 block around (20, 20) but not the one around
    // (10, 10), which spans 9 to 11.
    level().setFloor(21, 21, false);
    pick(UP_EXIT);
    click(5, 5);
    ASSERT_TRUE(markerAt(5, 5));
    click(10, 10);
    // The old marker goes only because the new spot was accepted; the refused clicks below leave
    // the exit at (10, 10) alone.
    EXPECT_FALSE(level().getTile(5, 5)) << "a second up exit moves it";
    ASSERT_TRUE(markerAt(10, 10));
    EXPECT_EQ(countMarkers(Extra::RANDOM_EXIT_UP), 1);
    // Refused: beside the ring, and with rock in the block.
    for (const auto& [x, y] : {std::pair{1, 5}, std::pair{5, 29}, std::pair{20, 20}}) {
        // The block around (1, 5) reaches x = 0, the one around (5, 29) reaches y = 30, and the
        // one around (20, 20) holds the rock cell.
        click(x, y);
        EXPECT_FALSE(level().getTile(x, y)) << x << ", " << y;
    }
    EXPECT_TRUE(markerAt(10, 10));
    // The down exit keeps its own one.
    pick(DOWN_EXIT);
    click(15, 5);
    click(15, 15);
    EXPECT_EQ(countMarkers(Extra::RANDOM_EXIT_DN), 1);
    EXPECT_TRUE(markerAt(15, 15));
    EXPECT_TRUE(markerAt(10, 10));
    // An occupied cell takes nothing.
    pick(GATE);
    // The exit was placed first and must survive: a click on a taken cell neither replaces the
    // tile nor stacks a second one.
    click(10, 10);
    EXPECT_EQ(markerAt(10, 10)->getSubType(), Extra::RANDOM_EXIT_UP);
}

TEST_F(EditorAnimationTest, AFeatureBesideAnExitRemovesItButBloodAndShroomsDoNot) {
    floor(1, 1, 29, 29);
    // One palette entry, the type name the placed tile must report, and whether an exit touching
    // it is left standing.
    struct Case {
        int entry;
        const char* kind;
        bool exitStays;
    } cases[] = {{BLOOD, "blood", true},
                 {SHROOM, "shroom", true},
                 {GRAVE, "grave", false},
                 {GATE, "gate", false}};
    for (const Case& c : cases) {
        pick(UP_EXIT);
        // Each round needs an exit to start from. Where the last feature spared it, this click
        // meets the old one; where it was removed, a new one is placed.
        click(10, 10);
        ASSERT_TRUE(markerAt(10, 10)) << c.kind;
        pick(c.entry);
        // (11, 11) touches (10, 10) at a corner, so it lies inside the exit's 3 by 3 block.
        click(11, 11);
        ASSERT_TRUE(level().getTile(11, 11)) << c.kind;
        EXPECT_EQ(level().getTile(11, 11)->getType(), c.kind);
        EXPECT_EQ(bool(markerAt(10, 10)), c.exitStays) << c.kind;
        // Besides testing the eraser, this empties the cell for the next round, as a taken cell
        // would refuse the next feature.
        click(11, 11, MouseEvent::BUTTON3);
        EXPECT_FALSE(level().getTile(11, 11)) << "the right button takes the feature away";
    }
    // The gate is placed open; a feature is refused on rock.
    pick(GATE);
    click(12, 12);
    auto gate = std::dynamic_pointer_cast<Gate>(level().getTile(12, 12));
    ASSERT_TRUE(gate);
    // Passable is how an open gate shows itself to the rules.
    EXPECT_FALSE(gate->isImpassable());
    click(0, 12);
    EXPECT_FALSE(level().getTile(0, 12));
}

TEST_F(EditorAnimationTest, TorchesAndPillarsFaceTheirFloorNeighbour) {
    // Rock at (10, 10) with floor only to the south.
    floor(10, 11, 10, 11);
    pick(TORCH);
    click(10, 10);
    auto torch = std::dynamic_pointer_cast<Torch>(level().getTile(10, 10));
    ASSERT_TRUE(torch);
    EXPECT_EQ(torch->getSubType(), Torch::SOUTH);
    // Placing one torch puts down two tiles: the torch in the rock and its light on the floor cell
    // it faces. The light must be the torch's own object, not a second one like it.
    auto light = std::dynamic_pointer_cast<Light>(level().getTileOrLight(10, 11));
    ASSERT_TRUE(light);
    EXPECT_EQ(light, torch->getLight());
    // On floor, and on rock whose only floor neighbour holds a tile (the light), refused.
    floor(20, 20, 20, 20);
    click(20, 20);
    EXPECT_FALSE(level().getTile(20, 20));
    // The only floor next to (11, 11) is (10, 11) to its west, and the first torch's light already
    // stands there.
    click(11, 11);
    EXPECT_FALSE(level().getTile(11, 11));
    click(5, 5);
    EXPECT_FALSE(level().getTile(5, 5)) << "no floor around";
    // West comes first.
    floor(21, 20, 21, 20);
    // The only floor next to (22, 20) is (21, 20) to its west, so the torch must face that way.
    click(22, 20);
    torch = std::dynamic_pointer_cast<Torch>(level().getTile(22, 20));
    ASSERT_TRUE(torch);
    EXPECT_EQ(torch->getSubType(), Torch::WEST);
    // A pillar takes its floor neighbour whatever stands there.
    pick(PILLAR);
    // The floor east of (9, 11) is the lit cell (10, 11) that made a torch refuse; a pillar puts
    // nothing there and so accepts it.
    click(9, 11);
    auto pillar = std::dynamic_pointer_cast<Pillar>(level().getTile(9, 11));
    ASSERT_TRUE(pillar);
    EXPECT_EQ(pillar->getSubType(), Pillar::EAST);
    // Erasing the torch's cell takes its light too.
    pick(TORCH);
    click(10, 10, MouseEvent::BUTTON3);
    EXPECT_FALSE(level().getTile(10, 10));
    EXPECT_FALSE(level().getTile(10, 11));
}

TEST_F(EditorAnimationTest, RectanglesSelectWithShiftAndDeselectWithCtrl) {
    mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 5, 5, SHIFT);
    // Every event carries its own modifiers, so Shift has to be passed with the drags and the
    // release as well as with the press.
    mouse(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, 4, 7, SHIFT);
    mouse(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, 3, 8, SHIFT);
    ASSERT_TRUE(editor->getSelectBounds());
    // The rectangle keeps the pressed cell and signed distances to the pointer, not a size: 3 - 5
    // = -2 and 8 - 5 = 3.
    EXPECT_EQ(*editor->getSelectBounds(), (AreaAnimation::CellRect{5, 5, -2, 3}));
    EXPECT_TRUE(level().isWall(4, 7)) << "a rectangle does not paint";
    mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 3, 8, SHIFT);
    EXPECT_FALSE(editor->getSelectBounds());
    // Both ends count, and a negative distance works like a positive one: columns 3 to 5 and rows
    // 5 to 8 give 3 * 4 = 12 cells.
    EXPECT_EQ(countSelected(), 12);
    for (int y = 5; y <= 8; ++y) {
        for (int x = 3; x <= 5; ++x) {
            EXPECT_TRUE(editor->isSelected(x, y)) << x << ", " << y;
        }
    }
    // Ctrl takes cells out again.
    mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 3, 5, CTRL);
    mouse(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, 5, 5, CTRL);
    mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 5, 5, CTRL);
    // The Ctrl drag covers columns 3 to 5 of row 5, which takes 3 of the 12 cells away.
    EXPECT_EQ(countSelected(), 9);
    EXPECT_FALSE(editor->isSelected(4, 5));
    // Letting go of Shift before the button selects nothing.
    mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 20, 20, SHIFT);
    mouse(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, 22, 22, SHIFT);
    // The release is sent without a modifier, and it is the release that applies the rectangle, so
    // the count stays at 9.
    mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 22, 22);
    EXPECT_EQ(countSelected(), 9);
    // A drag outside the level leaves the rectangle as it was.
    mouse(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 28, 28, SHIFT);
    mouse(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, 40, 28, SHIFT);
    // Distances of zero still mean one cell, the pressed one.
    EXPECT_EQ(*editor->getSelectBounds(), (AreaAnimation::CellRect{28, 28, 0, 0}));
    mouse(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 40, 28, SHIFT);
    // The single cell (28, 28) joins the 9 selected before.
    EXPECT_EQ(countSelected(), 10);
}

TEST_F(EditorAnimationTest, InvertThenEscapeClearsTheSelectionInsteadOfClosing) {
    EXPECT_FALSE(editor->hasSelection());
    // Inverting an empty selection selects the whole level, ring included, which gives 31 * 31 =
    // 961 cells.
    key(VK_I, CTRL);
    EXPECT_EQ(countSelected(), 31 * 31);
    EXPECT_TRUE(editor->hasSelection());
    EXPECT_TRUE(key(KeyEvent::VK_ESCAPE));
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_EQ(countSelected(), 0);
    // The shell records the codes the editor sends, so an empty list means that no request to
    // close went out.
    EXPECT_TRUE(shell->codes.empty()) << "the first Escape only clears";
    EXPECT_TRUE(editor->isEditorShown());
}

TEST_F(EditorAnimationTest, EnterFillsTheInteriorAndDeleteTurnsTheSelectionToRock) {
    key(KeyEvent::VK_A, CTRL);
    EXPECT_EQ(countSelected(), 31 * 31);
    // The ring is selected too, yet Enter must leave it rock; the picture below checks every cell
    // for that.
    EXPECT_TRUE(key(KeyEvent::VK_ENTER));
    EXPECT_FALSE(editor->hasSelection()) << "floors mode clears the selection";
    const std::string picture = test::floorPicture(level());
    std::string expected;
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            // Rock on the four edges and floor everywhere else, one line per row, in the form
            // floorPicture writes.
            expected += (x == 0 || y == 0 || x == 30 || y == 30) ? '#' : '.';
        }
        expected += '\n';
    }
    EXPECT_EQ(picture, expected);

    // The distances 1 and 1 reach from (10, 10) to (11, 11), a block of four cells, so (12, 10)
    // lies just outside and must stay floor.
    editor->select(10, 10, 1, 1, true);
    key(KeyEvent::VK_DELETE);
    EXPECT_TRUE(level().isWall(10, 10) && level().isWall(11, 11));
    EXPECT_TRUE(level().isFloor(12, 10));
    // In tiles mode the selection does nothing and stays.
    pick(GRAVE);
    editor->select(3, 3, 0, 0, true);
    key(KeyEvent::VK_DELETE);
    EXPECT_TRUE(level().isFloor(3, 3));
    EXPECT_TRUE(editor->hasSelection());
}

TEST_F(EditorAnimationTest, EscapeFromARealKeyClosesTheEditorAndAutosavesASentOneNothing) {
    click(3, 3);
    // The unknown key location is all that sets this Escape apart from the next one. It must
    // neither close the editor nor write the autosave.
    key(KeyEvent::VK_ESCAPE, 0, KeyEvent::KEY_PRESSED, KeyEvent::KEY_LOCATION_UNKNOWN);
    EXPECT_TRUE(shell->codes.empty());
    EXPECT_FALSE(FileManager::fileExists(EditorAnimation::AUTOSAVE));
    EXPECT_TRUE(editor->isEditorShown());

    key(KeyEvent::VK_ESCAPE);
    // Closing does three things that belong together: it tells the shell, hides the editor and
    // writes the autosave that the next opening reads.
    EXPECT_EQ(shell->codes, std::vector<int>{ButtonDefines::HIDE_EDITOR_BUTTON});
    EXPECT_FALSE(editor->isEditorShown());
    ASSERT_TRUE(FileManager::fileExists(EditorAnimation::AUTOSAVE));
    // Opening again brings the map back.
    editor->initAnimation(false);
    EXPECT_TRUE(level().isFloor(3, 3));
    // A failed read would be told in the log, so silence shows that the floor cell came from the
    // file.
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

TEST_F(EditorAnimationTest, ChecksTheDesignRulesInOrderWithTheirMessages) {
    // A room of floor with the up exit, and features counted against the limits.
    struct Case {
        // Most rows break the limit they are named after and the next one as well. With 31
        // creatures and 30 storages, for instance, only the creatures may be reported, which fixes
        // the order of the checks.
        const char* name;
        std::vector<std::pair<int, int>> markers; // kind, count
        // Traps and triggers share one limit: 6 traps and 5 triggers make 11, one too many, though
        // neither number alone is above 10.
        int spawners, triggers;
        bool exit;
        std::string message;
    } cases[] = {
        {"no up exit",
         {{Extra::RANDOM_SPAWN, 40}},
         0,
         0,
         false,
         "Error: Map does not contain an entrance to upper level (stairs up)."},
        {"31 creatures",
         {{Extra::RANDOM_SPAWN, 31}, {Extra::RANDOM_STORAGE, 30}},
         0,
         0,
         true,
         "Error: Map contains too many random creatures (31 > 30)."},
        {"21 storages",
         {{Extra::RANDOM_SPAWN, 30}, {Extra::RANDOM_STORAGE, 21}},
         11,
         0,
         true,
         "Error: Map contains too many random storages (21 > 20)."},
        {"11 spawn pits",
         {{Extra::RANDOM_STORAGE, 20}, {Extra::RANDOM_TRAINER, 11}},
         11,
         0,
         true,
         "Error: Map contains too many spawn pits (11 > 10)."},
        {"11 trainers",
         {{Extra::RANDOM_TRAINER, 11}, {Extra::RANDOM_TRAP, 11}},
         10,
         0,
         true,
         "Error: Map contains too many random trainers (11 > 10)."},
        {"traps and triggers",
         {{Extra::RANDOM_TRAINER, 10}, {Extra::RANDOM_TRAP, 6}},
         0,
         5,
         true,
         "Error: Map contains too many traps/triggers (11 > 10)."},
        {"every limit met",
         {{Extra::RANDOM_SPAWN, 30},
          {Extra::RANDOM_STORAGE, 20},
          {Extra::RANDOM_TRAINER, 10},
          {Extra::RANDOM_TRAP, 5},
          {Extra::PLAYER_SPAWN, 3},
          {Extra::RANDOM_EXIT_DN, 1}},
         10,
         5,
         true,
         ""},
    };
    // The same editor serves all cases; setArea swaps in a new level for each, so no feature
    // carries over.
    for (const Case& c : cases) {
        auto room = std::make_shared<Area>(1, 1);
        // Rows of floor with a rock column between features, so that placeholders never cut a
        // region off: row y is open; features stand on odd columns of even rows only.
        for (int y = 1; y <= 29; ++y) {
            // Opens the whole interior, 1 to 29 in both directions, and leaves the ring as rock.
            for (int x = 1; x <= 29; ++x) {
                room->setFloor(x, y, true);
            }
        }
        // 14 even rows times 15 odd columns make 210 spots. The fullest case needs 84, and open
        // floor remains on all sides of each spot.
        std::vector<std::pair<int, int>> spots;
        for (int y = 2; y <= 28; y += 2) {
            for (int x = 1; x <= 29; x += 2) {
                spots.emplace_back(x, y);
            }
        }
        // Shared by the three loops below, so markers, spawn pits and triggers never land on the
        // same cell.
        std::size_t next = 0;
        if (c.exit) {
            // Row 1 holds none of the spots, which start at row 2, so the exit cannot meet a
            // feature.
            room->addTile(std::make_shared<Extra>(Extra::RANDOM_EXIT_UP), 15, 1);
        }
        for (const auto& [kind, count] : c.markers) {
            for (int i = 0; i < count; ++i, ++next) {
                room->addTile(std::make_shared<Extra>(kind), spots[next].first, spots[next].second);
            }
        }
        for (int i = 0; i < c.spawners; ++i, ++next) {
            room->addTile(std::make_shared<Spawner>(), spots[next].first, spots[next].second);
        }
        for (int i = 0; i < c.triggers; ++i, ++next) {
            room->addTile(std::make_shared<Trigger>(Trigger::ALARM_TRIGGER), spots[next].first,
                          spots[next].second);
        }
        ASSERT_LE(next, spots.size()) << c.name;
        editor->setArea(room);
        // True means that an error was found, hence the comparison with a message that is not
        // empty.
        EXPECT_EQ(editor->checkMapErrors(), !c.message.empty()) << c.name;
        const auto lines = combatLog->takePlainLines();
        if (c.message.empty()) {
            EXPECT_TRUE(lines.empty()) << c.name;
        } else {
            // Comparing the whole list also proves that checking stops at the first broken rule,
            // with no second line after it.
            EXPECT_EQ(lines, std::vector<std::string>{c.message}) << c.name;
        }
    }
}

TEST_F(EditorAnimationTest, FindsRoomsTheUpExitCannotReach) {
    struct Case {
        const char* name;
        // In the pictures U is the up exit, ? a storage, ! a trainer and + a door. Storages and
        // trainers block the way like rock, while a door lets it through.
        std::vector<std::string> picture;
        bool isolated;
    } cases[] = {
        {"one room",
         {"#######", //
          "#.....#", //
          "#..U..#", //
          "#.....#", //
          "#######"},
         false},
        {"joined only diagonally",
         {"#########", //
          "#.....###", //
          "#..U..###", //
          "#.....###", //
          "######.##", //
          "#########"},
         true},
        {"through a random storage",
         {"#########", //
          "#.....#.#", //
          "#..U..?.#", //
          "#.....#.#", //
          "#########"},
         true},
        {"through a random trainer",
         {"#########", //
          "#.....#.#", //
          "#..U..!.#", //
          "#.....#.#", //
          "#########"},
         true},
        {"through a random door",
         {"#########", //
          "#.....#.#", //
          "#..U..+.#", //
          "#.....#.#", //
          "#########"},
         false},
    };
    for (const Case& c : cases) {
        // Each picture fills only the upper left corner of a 31 by 31 level; the cells beyond it
        // stay rock and so add no rooms.
        auto room = std::make_shared<Area>(1, 1);
        for (int y = 0; y < int(c.picture.size()); ++y) {
            for (int x = 0; x < int(c.picture[std::size_t(y)].size()); ++x) {
                const char ch = c.picture[std::size_t(y)][std::size_t(x)];
                // Everything but # becomes floor, so a placeholder stands on floor and blocks the
                // way by its kind alone.
                room->setFloor(x, y, ch != '#');
                const int kind = ch == 'U'   ? Extra::RANDOM_EXIT_UP
                                 : ch == '?' ? Extra::RANDOM_STORAGE
                                 : ch == '!' ? Extra::RANDOM_TRAINER
                                 : ch == '+' ? Extra::RANDOM_DOOR
                                             : -1;
                // A plain floor or rock character gives -1 and puts down no tile.
                if (kind >= 0) {
                    room->addTile(std::make_shared<Extra>(kind), x, y);
                }
            }
        }
        editor->setArea(room);
        // In the diagonal case the lone floor cell (6, 4) meets the room only at the corner of (5,
        // 3), and that does not count as a way in.
        EXPECT_EQ(editor->checkMapErrors(), c.isolated) << c.name;
        const auto lines = combatLog->takePlainLines();
        if (c.isolated) {
            EXPECT_EQ(lines,
                      std::vector<std::string>{
                          "Error: Map contains isolated rooms that cannot be reached."})
                << c.name;
        } else {
            EXPECT_TRUE(lines.empty()) << c.name;
        }
    }
}

TEST_F(EditorAnimationTest, CheckingBeforeTheEditorRanAsksToRunItFirst) {
    // This editor is built without initAnimation, so it has no level yet. The check must report an
    // error instead of passing a map that does not exist.
    auto fresh = std::make_shared<EditorAnimation>(960, 600);
    EXPECT_TRUE(fresh->checkMapErrors());
    // The raw lines are compared here, so the $1 and $0 marks are part of the expected text.
    EXPECT_EQ(combatLog->getLines(),
              std::vector<std::string>{
                  "$1Error:$0 Map editor needs to be run once before checking for errors."});
    // The name has the accepted form, so it is the lack of a level that makes the save fail.
    EXPECT_FALSE(fresh->saveArea(std::string("maps/x.qhm")));
}

TEST_F(EditorAnimationTest, SavesOnlyUnderTheMapFolderWithAPlainName) {
    // The folder must exist first, or the one good name inside it could fail for a reason other
    // than its spelling.
    ASSERT_TRUE(FileManager::createDirectory("maps"));
    floor(2, 2, 8, 8);
    struct Case {
        // An empty optional stands for no name at all and must be refused like a bad one.
        std::optional<std::string> path;
        bool saved;
    } cases[] = {
        {std::nullopt, false},
        {std::string("x.QHM"), false},
        {std::string("maps/x.QHM"), false},
        {std::string("../x.qhm"), false},
        {std::string("/x.qhm"), false},
        {std::string("maps/a/b.qhm"), false},
        {std::string("maps/../x.qhm"), false},
        {std::string("maps/..qhm"), false},
        {std::string("maps/.qhm"), false},
        {std::string("maps\\x.qhm"), false},
        {std::string("maps/a\\b.qhm"), false},
        {std::string("other/x.qhm"), false},
        {std::string("x.qhm"), false},
        {std::string("maps/good.qhm"), true},
        {std::string("editor.qhm"), true},
    };
    for (const Case& c : cases) {
        const std::string name = c.path.value_or("null");
        // Refusals pile up in the log over the cases, so each case is measured against the count
        // just before it and must add exactly one line.
        const auto before = logLines("refused the map name").size();
        EXPECT_EQ(editor->saveArea(c.path), c.saved) << name;
        if (c.saved) {
            // Only two names get this far: a plain lower-case .qhm file directly in maps, and
            // editor.qhm beside that folder.
            EXPECT_TRUE(FileManager::fileExists(*c.path)) << name;
        } else {
            EXPECT_EQ(logLines("refused the map name").size(), before + 1) << name;
        }
    }
    // This is where ../x.qhm would have ended up if it had been followed out of the game folder.
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "x.qhm"));

    // Saved, read back and saved again: the same bytes.
    const auto first = FileManager::readFile("maps/good.qhm");
    ASSERT_TRUE(first);
    // The second save works from the level read back, so equal bytes show that loading lost or
    // changed nothing that saving writes.
    editor->setArea(Area::createAreaFromFile("maps/good.qhm", false, true));
    EXPECT_TRUE(level().isFloor(5, 5));
    ASSERT_TRUE(editor->saveArea(std::string("maps/again.qhm")));
    EXPECT_EQ(FileManager::readFile("maps/again.qhm"), first);
}

TEST_F(EditorAnimationTest, AFailedAutosaveIsShown) {
    // A folder where the autosave should go: it cannot be written.
    ASSERT_TRUE(FileManager::createDirectory(EditorAnimation::AUTOSAVE));
    // The editor must close even though the save fails; the player gets one message and the
    // program log one line.
    editor->exitAnimation();
    EXPECT_FALSE(editor->isEditorShown());
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"Error: Map could not be saved."});
    EXPECT_EQ(logLines("the map could not be written").size(), 1U);
}

TEST_F(EditorAnimationTest, AnAutosaveThatCannotBeReadIsKeptAsideAndANewRoomOpens) {
    floor(2, 2, 20, 20);
    editor->exitAnimation();
    // A sound autosave is made first, since two of the damaged texts are derived from it.
    const auto good = FileManager::readFile(EditorAnimation::AUTOSAVE);
    ASSERT_TRUE(good);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"bad checksum",
         [&] {
             // Turns the floor cell after the first #. into rock. The length and the characters
             // used stay plausible, so only the checksum can tell that the text was altered.
             std::string t = *good;
             const auto at = t.find("#.");
             t[at + 1] = '#';
             return t;
         }()},
        {"cut short", good->substr(0, good->size() / 2)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // Clears the copy kept by the round before, so that the one found below was made in this
        // round. In the first round there is nothing to remove, which is no error.
        std::filesystem::remove(dir / EditorAnimation::AUTOSAVE_BACKUP);
        ASSERT_TRUE(FileManager::writeBinaryFile(EditorAnimation::AUTOSAVE, bytes(c.text)))
            << c.name;
        editor->initAnimation(false);
        EXPECT_EQ(combatLog->takePlainLines(),
                  std::vector<std::string>{"Error: Autosaved map could not be read."})
            << c.name;
        // One room by one, no tiles and rock at (5, 5), which was floor in the good map: nothing
        // of the damaged file may leak into the new level.
        EXPECT_EQ(level().getWidth(), 1) << c.name;
        EXPECT_EQ(level().getHeight(), 1) << c.name;
        EXPECT_EQ(level().getTileCount(), 0) << c.name;
        EXPECT_TRUE(level().isWall(5, 5)) << c.name << ": a new empty room, not a cave";
        // The copy must match byte for byte, even when the file was empty, as it is all that
        // remains of the player's map.
        EXPECT_EQ(FileManager::readBinaryFile(EditorAnimation::AUTOSAVE_BACKUP), bytes(c.text))
            << c.name;
        // Closing writes the new room over the autosave; the copy stays as it was.
        editor->exitAnimation();
        EXPECT_EQ(FileManager::readBinaryFile(EditorAnimation::AUTOSAVE_BACKUP), bytes(c.text))
            << c.name;
        // The autosave itself has to differ now, which shows that closing wrote a new map and did
        // not keep the unreadable one.
        EXPECT_NE(FileManager::readBinaryFile(EditorAnimation::AUTOSAVE), bytes(c.text)) << c.name;
        editor->initAnimation(false);
        EXPECT_TRUE(combatLog->takePlainLines().empty()) << c.name << ": the new autosave reads";
    }
}

TEST_F(EditorAnimationTest, ALargerDroppedMapCanBeViewedSelectedAndCheckedButNotSaved) {
    ASSERT_TRUE(FileManager::createDirectory("maps"));
    // Two rooms each way make 62 cells on a side, so the last index is 61 and the interior runs
    // from 1 to 60.
    auto big = std::make_shared<Area>(2, 2);
    for (int y = 1; y < 61; ++y) {
        for (int x = 1; x < 61; ++x) {
            big->setFloor(x, y, true);
        }
    }
    editor->setArea(big);
    EXPECT_EQ(editor->getTotalWidth(), 62);
    key(KeyEvent::VK_A, CTRL);
    EXPECT_EQ(countSelected(), 62 * 62);
    EXPECT_TRUE(editor->isSelected(61, 61));
    // Inverting a full selection empties it, which also shows that the flags cover all 62 * 62
    // cells.
    key(VK_I, CTRL);
    EXPECT_EQ(countSelected(), 0);
    // Both rectangles run far past the edge and are cut to the level: columns and rows 60 to 61
    // here, 0 to 1 for the next, four cells each.
    editor->select(60, 60, 100, 100, true);
    editor->select(1, 1, -100, -100, true);
    EXPECT_EQ(countSelected(), 4 + 4);
    // Drawing the selection over the whole level stays inside the flags.
    editor->invertSelection();
    auto frame = Image::create(960, 600);
    {
        // The inner block ends the drawing context before the checks go on; the picture itself is
        // not compared.
        Graphics g(frame);
        editor->update(g);
        g.release();
    }
    EXPECT_TRUE(editor->checkMapErrors());
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{
                  "Error: Map does not contain an entrance to upper level (stairs up)."});
    // The same form of name was accepted for a map of one room, so the refusal here comes from the
    // size.
    EXPECT_FALSE(editor->saveArea(std::string("maps/big.qhm")));
    EXPECT_FALSE(FileManager::fileExists("maps/big.qhm"));
    // Back on one room the flags shrink with it.
    editor->setArea(std::make_shared<Area>(1, 1));
    // Flags left over from the larger level would show up as a count above 961.
    key(KeyEvent::VK_A, CTRL);
    EXPECT_EQ(countSelected(), 31 * 31);
}

TEST_F(EditorAnimationTest, RandomnessFollowsWhatTheMapHolds) {
    floor(2, 2, 10, 10);
    // A map with floor and no markers already counts as random, so the placeholders below must
    // merely not change that.
    EXPECT_TRUE(editor->isRandomLevel());
    for (int kind : {Extra::RANDOM_SPAWN, Extra::RANDOM_DOOR, Extra::RANDOM_STORAGE,
                     Extra::RANDOM_TRAINER, Extra::RANDOM_TRAP, Extra::RANDOM_EXIT_UP}) {
        // Each kind is a different number, so 2 + kind gives each marker a column of its own in
        // row 3.
        level().addTile(std::make_shared<Extra>(kind), 2 + kind, 3);
    }
    EXPECT_TRUE(editor->isRandomLevel());
    // One fixed player spawn is enough to turn the answer, although the random placeholders are
    // all still there.
    level().addTile(std::make_shared<Extra>(Extra::PLAYER_SPAWN), 5, 5);
    EXPECT_FALSE(editor->isRandomLevel());
}

} // namespace
} // namespace quarn
