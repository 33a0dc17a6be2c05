// The dungeon view end to end on an offscreen surface: the player's mouse and keys, as the window
// system hands them on, walk the hero, hold a button, loot by the wheel and by a drag, trade with
// a merchant and bind and use a hotkey. What the game said, played and reported is compared with
// a stored transcript, one frame of the trade with a stored picture.

#include "game/animations/ViewCommandsScene.h"

#include "animations/ActionBarAnimation.h"
#include "animations/BackgroundAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TargetingCursor.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Statistics.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/SoundVariants.h"
#include "defines/TutorialDefines.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "states/WaitForInputState.h"
#include "support/game/LevelPicture.h"
#include "support/game/ReferenceFrame.h"
#include "support/game/StoredText.h"
#include "util/FileManager.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace quarn::test {
namespace {

// An empty lit room; the hero starts in its middle. A dagger and a potion lie where the first
// walk ends, and the merchant stands beside that cell.
const std::vector<std::string> kRoom = {
    "###############", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "#.............#", //
    "###############", //
};
// The script leans on this cell beyond the pile itself: the merchant is placed at PILE_X - 1, so
// the right click one cell west of the hero finds him at (3, 9) only if the walk has ended on (4,
// 9).
constexpr int PILE_X = 4, PILE_Y = 9;
constexpr int CTRL = InputEvent::CTRL_DOWN_MASK;

std::string cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Turns an event id into the word the transcript uses. The hotkeys are a run of ids counted from
// HOTKEY_1, so HOTKEY_1 + 2 becomes "HOTKEY_3"; an id without a name is written as its number and
// still shows up in the comparison.
std::string eventName(int id) {
    using E = MouseInterfaceEvent;
    static const std::map<int, std::string> names = {
        {E::ITEM_SELECTED_1, "ITEM_SELECTED_1"}, {E::ITEM_SELECTED_2, "ITEM_SELECTED_2"},
        {E::ITEMS_SORTED, "ITEMS_SORTED"},       {E::ITEM_D_N_D, "ITEM_D_N_D"},
        {E::DIALOGUE_OKAY, "DIALOGUE_OKAY"},     {E::DIALOGUE_LEAVE, "DIALOGUE_LEAVE"}};
    if (id >= E::HOTKEY_1 && id <= E::HOTKEY_6) {
        return "HOTKEY_" + std::to_string(id - E::HOTKEY_1 + 1);
    }
    const auto found = names.find(id);
    return found != names.end() ? found->second : "event " + std::to_string(id);
}

// The top-left cell of the window's grid that shows the item.
Location cellIn(const ItemArrayAnimation& grid, const std::shared_ptr<Item>& item) {
    // Rows are scanned from the top and each row from the left, so an item covering several cells
    // is found by its top-left one. The bounds are the 12 x 3 cells that the merchant's stock is
    // created with as well.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 12; ++x) {
            if (grid.getItem(x, y) == item) {
                return {x, y};
            }
        }
    }
    // This marks the test as failed without ending it, so the script goes on with cell (0, 0) and
    // the transcript is still produced.
    ADD_FAILURE() << "the window does not show the item";
    return {0, 0};
}

std::string modeName(int mode) {
    static const std::map<int, std::string> names = {
        {InventoryAnimation::EQUIP_ITEM, "equip"}, {InventoryAnimation::UNEQUIP_ITEM, "unequip"},
        {InventoryAnimation::BUY_ITEM, "buy"},     {InventoryAnimation::SELL_ITEM, "sell"},
        {InventoryAnimation::DROP_ITEM, "drop"},   {InventoryAnimation::SELECT_ITEM, "select"}};
    const auto found = names.find(mode);
    return found != names.end() ? found->second : "mode " + std::to_string(mode);
}

} // namespace

// The repeat is noted before the view handles it, so it is in the transcript even when the view
// does nothing with it. Other mouse events pass through without a note.
void CommandSceneView::handleMouseEvent(MouseEvent& event) {
    if (event.getID() == Sequencer::MOUSE_TICKED) {
        notes.push_back("repeat of the held button");
    }
    GameAnimation::handleMouseEvent(event);
}

void CommandSceneView::startMoveAnimation() {
    notes.push_back("move animation");
    GameAnimation::startMoveAnimation();
}

void CommandSceneView::startCastAnimation() {
    notes.push_back("cast animation");
    GameAnimation::startCastAnimation();
}

void WindowEventLog::handleMouseInterfaceEvent(MouseInterfaceEvent& event) {
    // An event without a source is described by its target, and the same test chooses between
    // "from" and "onto" below. The pointer is just compared with the window addresses stored in
    // buildView and is not dereferenced.
    const Animation* from = event.getSource() ? event.getSource().get() : event.getTarget().get();
    std::string line = "event: " + eventName(event.getID());
    if (const auto& item = event.getItem()) {
        line += " " + item->getName().value_or("?");
    }
    line += event.getSource() ? " from " : " onto ";
    line += from == loot        ? "the loot window"
            : from == inventory ? "the inventory"
            : from == bar       ? "the hotkey bar"
            : from == dialogue  ? "the dialogue window"
                                : "another window";
    lines.push_back(line);
}

// The base set-up comes first because the lines below use the test folder and the key
// configuration. The game's resource folders are linked into that folder instead of copied, while
// "maps" is created as a real directory, so maps written there stay out of the game's folder.
void ViewCommandsScene::SetUp() {
    GameTest::SetUp();
    const std::filesystem::path game(QUARN_CLIENT_DIR);
    // A failure here leaves SetUp at once with the shell still null. TearDown runs all the same,
    // which is why it tests the shell before using it.
    ASSERT_TRUE(std::filesystem::is_directory(game / "images")) << game;
    for (const char* part : {"data", "images", "effects"}) {
        std::filesystem::create_directory_symlink(game / part, dir / part);
    }
    ASSERT_TRUE(FileManager::createDirectory("maps"));
    shell = std::make_shared<EditorShell>();
    Singletons::client = shell;
    keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
    forgetLastSoundVariants();
}

// The shell keeps a plain pointer to the surface, so that pointer is cleared before the surface is
// destroyed. The tile size is shared by the whole process: without setting it back to 32, a test
// running after the high layout would start with 48.
void ViewCommandsScene::TearDown() {
    if (shell) {
        shell->surface = nullptr;
        shell->editor.reset();
    }
    editor.reset();
    view.reset();
    root.reset();
    surface.reset();
    unloadGameFolderPictures();
    ImageDefines::setTileSize(32);
    GameTest::TearDown();
}

// One frame stands for 20 ms of game time, so 50 frames in the script are one second however fast
// the test runs. The finished picture is taken from the surface and dropped; shot() is the variant
// that keeps it.
void ViewCommandsScene::frame() {
    clock.advance(20);
    surface->drawFrame();
    surface->takeFrame();
}

// Builds the whole game for one layout. The tile size is set before any window is made, and the
// random seed before the level, the hero and the items, so both layouts start from the same state
// and can be held to the same transcript.
void ViewCommandsScene::buildView(int tile, int width, int height) {
    ImageDefines::setTileSize(tile);
    tw = tile;
    Random::setSeed(20261219);
    surface = std::make_unique<Sequencer>(width, height);
    shell->surface = surface.get();
    // The game's own root, which clears the window under the dungeon every frame.
    auto background = std::make_shared<BackgroundAnimation>(width, height);
    background->setBackground(BackgroundAnimation::GAME_SCREEN);
    background->setVisible(true);
    root = background;
    view = std::make_shared<CommandSceneView>(width, height);
    Singletons::gameAnimation = view;
    root->addChild(view);
    // The windows over the view, as the game screen hangs them.
    for (const auto& child : view->getChildAnimations()) {
        child->setEnabled(true);
        root->addChild(child);
    }
    // Both positions are offsets from the middle of the window. At 1440 x 900 the tips hang at
    // (720 + 308, 522) = (1028, 522), at 960 x 600 at (480 + 207, 339) = (687, 339).
    const bool high = tile == 48;
    Singletons::lootTips = std::make_shared<LootTipAnimation>(
        high ? width / 2 + 308 : width / 2 + 207,
        high ? (height - 378) - (height - 900) / 2 : (height - 261) - (height - 600) / 2,
        LootTipAnimation::PIVOT_SOUTH_EAST);
    root->addChild(Singletons::lootTips);
    Singletons::tooltip = std::make_shared<ToolTipAnimation>();
    root->addChild(Singletons::tooltip);

    level = levelOf(kRoom);
    hero = Player::create();
    hero->setName("Hero");
    hero->setAbilities(8, 8, 10, 6);
    hero->setLevel(8);
    hero->setLightRadius(5);
    // The health is filled after abilities and level are set, so that it is the maximum belonging
    // to these values and not to a fresh hero.
    hero->setHealth(hero->getMaxHealth());
    // Two spells are known so that the scroll of amnesia can take one and still leave an entry in
    // the book.
    hero->setSpellKnown(Spells::AMPLIFY_MAGIC, true);
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setTalentKnown(Talents::LITERACY_COMMON, true);
    level->addCreature(hero, 7, 5);
    hero->setArea(level);
    Singletons::player = hero;

    // The hero's purse and two things to sell; the pile at the end of the walk.
    auto identified = [](const std::string& name) {
        auto item = Item::createItem(name);
        EXPECT_TRUE(item) << name;
        item->setIdentified(true);
        return item;
    };
    // The script reaches the ring and the cap by fixed cells, (6, 6) and (4, 0), so moving them
    // here means changing the clicks and drags in play() too. The scroll is added after them and
    // goes wherever there is room; its cell does not matter, as it is used through the view
    // directly.
    const auto& pack = hero->getItemArray();
    pack->addGoldCoins(40);
    ring = identified("Ring of Adornment");
    cap = identified("Studded Cap");
    pack->setItem(ring, 6, 6);
    pack->setItem(cap, 4, 0);
    amnesia = std::make_shared<Scroll>();
    amnesia->setEffect(Scrolls::AMNESIA);
    amnesia->setCursed(true);
    ASSERT_TRUE(pack->addItem(amnesia));
    dagger = identified("Dagger");
    potion = identified("Potion of Antidote");
    level->addItem(dagger, PILE_X, PILE_Y);
    level->addItem(potion, PILE_X, PILE_Y);

    // The merchant beside the pile, with a small stock of its own.
    merchant = Creature::createNamedCreature(std::string("Merchant"));
    // A failed ASSERT returns from buildView alone, not from the test. Both tests therefore ask
    // HasFatalFailure() before they play.
    ASSERT_TRUE(merchant);
    merchant->setMerchandise(std::make_shared<ItemArray>(12, 3));
    helm = identified("Leather Helm");
    helm->setTradable(true);
    wares = identified("Potion of Antidote");
    wares->setTradable(true);
    merchant->getMerchandise()->setItem(helm, 0, 0);
    merchant->getMerchandise()->setItem(wares, 2, 0);
    level->addCreature(merchant, PILE_X - 1, PILE_Y);

    // The log recognises a window by its address, so these pointers have to be set before the
    // first gesture. The log itself is registered by address too and is a member of the fixture,
    // so it is still there when TearDown lets go of the view.
    events.loot = view->getLootAnimation().get();
    events.inventory = view->getInventoryAnimation().get();
    events.bar = view->getActionBar().get();
    events.dialogue = view->getDialogueAnimation().get();
    view->getLootAnimation()->addMouseInterfaceListener(&events);
    view->getInventoryAnimation()->addMouseInterfaceListener(&events);
    view->getActionBar()->addMouseInterfaceListener(&events);
    view->getDialogueAnimation()->addMouseInterfaceListener(&events);

    // As the game screen does once its nodes are hung.
    root->setEnabled(true, true);
    surface->setRoot(root);
    view->setArea(level);
    level->fillShadows(7, 5, 30);
    view->initAnimation();
    view->setVisible(true);
    // The first turn is played until the hero can be commanded, and whatever it logged, sounded or
    // noted is thrown away. The transcript thus begins with the first scripted command and holds
    // nothing from the start of the game.
    playTurn();
    combatLog->takePlainLines();
    output->take();
    shell->codes.clear();
    view->notes.clear();
}

// Being in the wait state is not enough: the state has a phase of its own and takes a command once
// that is READY. Both are checked, so a frame in between does not count as the hero's turn.
bool ViewCommandsScene::waitingForInput() {
    return view->getStateMachine().getState() == view->getWaitForInputState() &&
           view->getWaitForInputState()->getState() == WaitForInputState::READY;
}

// Draws frames until the hero is awaited again and no animation is pending. The test i > 0 forces
// at least one frame, because right after a command the view may still look ready and the loop
// would end before the command had any effect. The limit of 400 frames is 8 seconds of game time;
// reaching it fails the test instead of hanging it.
void ViewCommandsScene::playTurn() {
    for (int i = 0; i < 400 && !(i > 0 && waitingForInput() && !view->isWaitingForAnimation());
         ++i) {
        frame();
    }
    EXPECT_TRUE(waitingForInput()) << "the turn did not come back to the hero";
}

// The view keeps the hero in the middle of the surface, so offsets are added to half its size. At
// 960 x 600 an offset of (64, 0) is the point (544, 300).
void ViewCommandsScene::pointer(int id, int button, int ox, int oy, int modifiers) {
    mouseAt(id, button, surface->getWidth() / 2 + ox, surface->getHeight() / 2 + oy, modifiers);
}

// Distances given in cells follow the tile size: cells(2) is 64 px with 32 px tiles and 96 px with
// 48 px tiles. The same script line therefore hits the same cell in both layouts.
int ViewCommandsScene::cells(int n) {
    return n * ImageDefines::TILE_WIDTH;
}

void ViewCommandsScene::clickCell(int button, int ox, int oy, int modifiers) {
    pointer(MouseEvent::MOUSE_PRESSED, button, ox, oy, modifiers);
    pointer(MouseEvent::MOUSE_RELEASED, button, ox, oy, modifiers);
}

void ViewCommandsScene::wheelAt(int x) {
    // Along the top edge, clear of every window.
    MouseEvent event(MouseEvent::MOUSE_WHEEL, clock.now(), 0, x, 4, 0, false, MouseEvent::NOBUTTON);
    surface->dispatchMouseEvent(event);
}

// The event carries a key code but no character, so what it triggers has to be decided by the
// code.
void ViewCommandsScene::keyCode(int code, int id, int modifiers) {
    KeyEvent event(id, clock.now(), modifiers, code, KeyEvent::CHAR_UNDEFINED,
                   KeyEvent::KEY_LOCATION_STANDARD);
    surface->dispatchKeyEvent(event);
}

// The key is looked up at the moment of the call, so the script names the action and does not
// depend on which key is bound to it.
void ViewCommandsScene::action(int bound, int id, int modifiers) {
    keyCode(keyConfig->getKeyCode(bound), id, modifiers);
}

// The pointer is first moved to the start without a button, as a real mouse would arrive there,
// then pressed. The stop halfway makes the drag pass over the space between the two windows
// instead of jumping straight to its end.
void ViewCommandsScene::dragPoints(int x0, int y0, int x1, int y1) {
    mouseAt(MouseEvent::MOUSE_MOVED, MouseEvent::NOBUTTON, x0, y0);
    mouseAt(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, x0, y0);
    mouseAt(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, (x0 + x1) / 2, (y0 + y1) / 2);
    mouseAt(MouseEvent::MOUSE_DRAGGED, MouseEvent::BUTTON1, x1, y1);
    mouseAt(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, x1, y1);
}

// A point 10 px into a grid cell.
int ViewCommandsScene::gridX(const ItemArrayAnimation& grid, int cx) const {
    // The window's position and the grid's offset inside it are read on each call, so a point has
    // to be computed when the window has finished sliding. The 10 px keep it off the edge between
    // two cells.
    return grid.getX() + grid.getGridX() + cx * ItemArrayAnimation::cellWidth() + 10;
}

int ViewCommandsScene::gridY(const ItemArrayAnimation& grid, int cy) const {
    return grid.getY() + grid.getGridY() + cy * ItemArrayAnimation::cellHeight() + 10;
}

// The places are tried in order: backpack, worn, merchant's stock, floor. The floor is searched at
// the pile's cell alone, so an item lying on another cell is reported as "nowhere"; the dropped
// helmet is found because the hero still stands on the pile's cell.
std::string ViewCommandsScene::where(const std::shared_ptr<Item>& item) const {
    const auto& pack = hero->getItemArray();
    if (pack->contains(item)) {
        return "in the backpack at " + cell(pack->getItemX(item), pack->getItemY(item));
    }
    if (hero->isEquipped(item)) {
        return "worn";
    }
    if (merchant->getMerchandise()->contains(item)) {
        return "in the merchant's stock";
    }
    const auto floor = level->getItems(PILE_X, PILE_Y);
    if (std::find(floor.begin(), floor.end(), item) != floor.end()) {
        return "on the floor at " + cell(PILE_X, PILE_Y);
    }
    return "nowhere";
}

// Runs one command and writes down all it caused. With a frame count exactly that many frames are
// drawn, which suits held buttons and sliding windows; with 0 the turn is played out until the
// hero is awaited. Each source is emptied as it is read, so a record holds what happened since the
// previous one. Lines are grouped by kind, not by the time they occurred.
void ViewCommandsScene::record(const std::string& title, const std::function<void()>& command,
                               int frames, bool showDelay) {
    const int turns = hero->getStatistic(Statistics::TURNS_PLAYED);
    command();
    if (frames > 0) {
        for (int i = 0; i < frames; ++i) {
            frame();
        }
    } else {
        playTurn();
    }
    transcript += "== " + title + "\n";
    for (const auto& line : combatLog->takePlainLines()) {
        transcript += "log: " + line + "\n";
    }
    for (const auto& cue : output->take()) {
        transcript += "cue: " + cue + "\n";
    }
    for (const auto& line : events.lines) {
        transcript += line + "\n";
    }
    events.lines.clear();
    for (int code : shell->codes) {
        transcript += "code: " + std::to_string(code) + "\n";
    }
    shell->codes.clear();
    for (const auto& note : view->notes) {
        transcript += "view: " + note + "\n";
    }
    view->notes.clear();
    // The counter was read before the command, so this difference also shows a step that took no
    // turn or more than one.
    const int passed = hero->getStatistic(Statistics::TURNS_PLAYED) - turns;
    transcript += "hero at " + cell(hero->getX(), hero->getY()) + ", cursor " +
                  (view->isCursorVisible() ? "shown" : "hidden") + ", " +
                  (passed == 0   ? "no turn passed"
                   : passed == 1 ? "1 turn passed"
                                 : std::to_string(passed) + " turns passed") +
                  "\n";
    const auto& loot = *view->getLootAnimation();
    transcript +=
        std::string("loot window ") +
        (view->isLootWindowVisible() ? "open with " + std::to_string(loot.getItemCount()) +
                                           (loot.getItemCount() == 1 ? " item" : " items")
                                     : "closed") +
        ", inventory " +
        (view->isInventoryVisible() ? modeName(view->getInventoryMode()) : "closed") +
        ", dialogue " + (view->isDialogueVisible() ? "open" : "closed") + ", gold " +
        std::to_string(hero->getItemArray()->getCombinedGoldCoins()) + "\n";
    // The delay is read after the frames have run, so it is the one in force at the end of the
    // hold.
    if (showDelay) {
        transcript += "repeat delay " + std::to_string(surface->getMouseTickDelay()) + " ms\n";
    }
}

// Draws one more frame, 20 ms later, and copies it into an image of its own, so that frames drawn
// afterwards cannot change the picture kept for the comparison.
std::shared_ptr<Image> ViewCommandsScene::shot() {
    clock.advance(20);
    surface->drawFrame();
    auto drawn = surface->takeFrame();
    auto copy = Image::create(drawn->getWidth(), drawn->getHeight());
    Graphics g(copy);
    g.drawImage(*drawn, 0, 0);
    g.flush();
    return copy;
}

// Plays one continuous game, so each step starts from what the one before it left: the position
// after the walk, the open windows, the gold and the contents of the pack. A step inserted or
// moved changes the records after it as well.
void ViewCommandsScene::play() {
    const int width = surface->getWidth();
    const int quarter = view->getMinimumWindowWidth() / 4;
    const auto& loot = *view->getLootAnimation();
    const auto& inventory = *view->getInventoryAnimation();
    // The number of frames a window needs to slide in or out, with two to spare: a slide of 300 ms
    // would take 15 frames and get 17.
    const int settle = GameAnimation::SLIDE_TIME / 20 + 2;

    record("left click two cells east", [&] { clickCell(MouseEvent::BUTTON1, cells(2), 0); });
    // 164 px away in either layout: a repeat every 333 - 164 / 2 ms, each step waiting for
    // the hero's turn; the direction keeps to the diagonal between the two slopes.
    record(
        "hold the left button south-west for a second",
        [&] { pointer(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, -100, 130); }, 50, true);
    // The release has a record of its own, so a repeat that still arrived after the button was let
    // go would appear in the transcript.
    record(
        "release it", [&] { pointer(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, -100, 130); },
        20);
    record(
        "hold the left button on the hero for half a second",
        [&] { pointer(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, 0, 0); }, 25, true);
    record(
        "release it", [&] { pointer(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, 0, 0); }, 20);

    // The pile under the hero: the wheel opens the loot window and the inventory beside it,
    // and the dagger is dragged into the backpack.
    record(
        "turn the wheel over the middle", [&] { wheelAt(width / 2); }, settle);
    // The flag is not part of a record, so it is written separately: after the wheel has opened
    // the windows, after it has been turned over the right again, and after the right click on the
    // hero.
    transcript += std::string("loot flag ") + (view->isAltPressed() ? "held" : "free") + "\n";
    record(
        "turn the wheel over the right", [&] { wheelAt(width / 2 + quarter + 10); }, settle);
    record("drag the dagger into the backpack's cell (2, 3)", [&] {
        // The window decides where an item of the pile is shown, so the dagger's cell is looked up
        // while the window is open and not written into the script.
        const Location at = cellIn(loot, dagger);
        dragPoints(gridX(loot, at.x), gridY(loot, at.y), gridX(inventory, 2), gridY(inventory, 3));
    });
    transcript += "the dagger is " + where(dagger) + ", the potion " + where(potion) + "\n";
    record(
        "turn the wheel over the right again", [&] { wheelAt(width / 2 + quarter + 10); }, settle);
    transcript += std::string("loot flag ") + (view->isAltPressed() ? "held" : "free") + "\n";
    record(
        "right click on the hero", [&] { clickCell(MouseEvent::BUTTON3, 0, 0); }, settle);
    transcript += std::string("loot flag ") + (view->isAltPressed() ? "held" : "free") + "\n";

    // The merchant: a right click talks, the first answer shows the wares.
    record(
        "right click on the merchant", [&] { clickCell(MouseEvent::BUTTON3, cells(-1), 0); }, 30);
    record(
        "left click on the hero during the talk", [&] { clickCell(MouseEvent::BUTTON1, 0, 0); }, 5);
    record("answer 1", [&] {
        keyCode('1');
        keyCode('1', KeyEvent::KEY_RELEASED);
    });
    // These frames let the trade windows slide into place, so the points computed from their grids
    // are right. They run outside a record, so anything reported during them appears in the next
    // one, the purchase.
    for (int i = 0; i < settle; ++i) {
        frame();
    }
    transcript += "the helmet costs " + std::to_string(helm->getTradeCost()) + "\n";
    record(
        "Enter buys the helmet",
        [&] {
            action(KeyDefines::ENTER);
            action(KeyDefines::ENTER, KeyEvent::KEY_RELEASED);
        },
        2);
    transcript += "the helmet is " + where(helm) + "\n";
    record(
        "Tab hands the focus to the backpack",
        [&] {
            keyCode(KeyEvent::VK_TAB);
            keyCode(KeyEvent::VK_TAB, KeyEvent::KEY_RELEASED);
        },
        2);
    record(
        "click the ring",
        [&] {
            mouseAt(MouseEvent::MOUSE_MOVED, MouseEvent::NOBUTTON, gridX(inventory, 6),
                    gridY(inventory, 6));
            mouseAt(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, gridX(inventory, 6),
                    gridY(inventory, 6));
            mouseAt(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, gridX(inventory, 6),
                    gridY(inventory, 6));
        },
        2);
    record(
        "Ctrl-click the ring",
        [&] {
            // Ctrl is sent both as a key and as a modifier on the two mouse events, as a window
            // system would report it. The release carries no modifier, since the key is up by
            // then.
            action(KeyDefines::CTRL, KeyEvent::KEY_PRESSED, CTRL);
            mouseAt(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, gridX(inventory, 6),
                    gridY(inventory, 6), CTRL);
            mouseAt(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, gridX(inventory, 6),
                    gridY(inventory, 6), CTRL);
            action(KeyDefines::CTRL, KeyEvent::KEY_RELEASED);
        },
        2);
    transcript += "the ring is " + where(ring) + "\n";
    record(
        "drag the cap onto the merchant's wares",
        [&] {
            // During the trade the loot window shows the merchant's wares, so the target cell (6,
            // 1) is computed from its grid.
            dragPoints(gridX(inventory, 4), gridY(inventory, 0), gridX(loot, 6), gridY(loot, 1));
        },
        2);
    transcript += "the cap is " + where(cap) + "\n";
    // The picture is taken before Escape, while both trade windows are open; the tests compare it
    // after the script has ended.
    picture = shot();
    record(
        "Escape ends the trade",
        [&] {
            keyCode(KeyEvent::VK_ESCAPE);
            keyCode(KeyEvent::VK_ESCAPE, KeyEvent::KEY_RELEASED);
        },
        settle);

    // Out of the trade, an item let go over the level is dropped at the hero's feet.
    record(
        "turn the wheel over the right", [&] { wheelAt(width / 2 + quarter + 10); }, settle);
    record("drag the helmet out of the inventory onto the level", [&] {
        const auto& pack = *hero->getItemArray();
        // The game chose the helmet's cell when it was bought, so the start of the drag is asked
        // from the pack. The end is three cells left of and above the hero, (384, 204) in the 960
        // x 600 layout.
        dragPoints(gridX(inventory, pack.getItemX(helm)), gridY(inventory, pack.getItemY(helm)),
                   width / 2 - cells(3), surface->getHeight() / 2 - cells(3));
    });
    transcript += "the helmet is " + where(helm) + "\n";
    record(
        "turn the wheel over the right again", [&] { wheelAt(width / 2 + quarter + 10); }, settle);

    // Taken right before the binding, with the inventory slid away, so that a difference in the
    // slot comes from the new hotkey.
    const auto barBefore = shot();
    record(
        "bind electric orb to hotkey 3",
        [&] {
            // The same key has two meanings: with the spell book open it binds the selected spell,
            // with the book closed it uses the bound one, as a later step does. The book is
            // therefore opened, used and closed within one command.
            view->toggleCastWindow(true);
            view->getCastWindow()->selectSpell(Spells::ELECTRIC_ORB);
            action(KeyDefines::HOTKEY_3);
            view->toggleCastWindow(true);
        },
        10);
    transcript += std::string("hotkey bar slot 3 ") +
                  (slotDrawnAnew(*barBefore, *shot(), 2) ? "shows the spell" : "is unchanged") +
                  "\n";
    record(
        "click hotkey 3 on the bar, cancel with a right click",
        [&] {
            const auto& bar = *view->getActionBar();
            // The point lies 5 px inside the icon of slot 2, the slot bound just before. The right
            // click that follows in the same command ends the aiming before a target is confirmed.
            const int x = bar.getX() + ActionBarAnimation::getActionIconLeft() + 5;
            const int y = bar.getY() + ActionBarAnimation::getActionIconTop() +
                          2 * ActionBarAnimation::getActionIconOffset() + 5;
            mouseAt(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, x, y);
            mouseAt(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, x, y);
            clickCell(MouseEvent::BUTTON3, 0, 0);
        },
        5);
    // The hero reaches a cell next to him with his spells.
    record(
        "use hotkey 3, aim with the pointer, confirm with a left click and hold it",
        [&] {
            action(KeyDefines::HOTKEY_3);
            // The pointer goes to the cell north-east of the hero, so with the hero on (4, 9) the
            // cursor should be noted at (5, 8). The note joins the view's own list and so stands
            // in the right order before the cast animation.
            pointer(MouseEvent::MOUSE_MOVED, 0, cells(1), cells(-1));
            const auto& aim = view->getTargetingCursor();
            view->notes.push_back("cursor at " + cell(aim->getAbsoluteX(), aim->getAbsoluteY()));
            // The button stays down for the 40 frames of this record, 800 ms, so the transcript
            // also shows whether the confirming click goes on to act as a held button. The next
            // record lets it go.
            pointer(MouseEvent::MOUSE_PRESSED, MouseEvent::BUTTON1, cells(1), cells(-1));
        },
        40);
    record(
        "release it",
        [&] { pointer(MouseEvent::MOUSE_RELEASED, MouseEvent::BUTTON1, cells(1), cells(-1)); }, 10);

    // The spell book left on electric orb; a cursed scroll of amnesia read from the pack makes
    // the hero forget a spell, and the book opened again shows what is left.
    record(
        "open the spell book on electric orb",
        [&] {
            action(KeyDefines::CAST);
            view->getCastWindow()->selectSpell(Spells::ELECTRIC_ORB);
        },
        settle);
    describeBook();
    // No frame count is given because reading the scroll is a turn that has to be played out. The
    // inventory gets its sliding time inside the command, before the scroll is used.
    record("open the inventory and read the scroll of amnesia", [&] {
        action(KeyDefines::EQUIP);
        for (int i = 0; i < settle; ++i) {
            frame();
        }
        // As a click on the scroll in the inventory asks for it.
        view->useItem(amnesia);
    });
    record(
        "open the spell book again", [&] { action(KeyDefines::CAST); }, settle);
    describeBook();
    bookPicture = shot();
}

// Written once before the scroll is read and once after, so the two lines side by side show what
// the loss of a spell did to the tab, the row and the number of spells. A selection without a name
// is written as "nothing".
void ViewCommandsScene::describeBook() {
    const auto& book = *view->getCastWindow();
    transcript += std::string("spell book ") + (view->isCastWindowVisible() ? "open" : "closed") +
                  ", tab " + std::to_string(book.getSchool()) + ", row " +
                  std::to_string(book.getIndex(book.getSchool())) + " of " +
                  std::to_string(book.getKnownSpells(book.getSchool())) + ": " +
                  Spells::getName(book.getSpell()).value_or("nothing") + "\n";
}

// Compares the square of one tile at the slot and stops at the first differing pixel. It tells
// that the slot changed, not what it shows; the bar must stand at the same place in both pictures,
// as its position is read once.
bool ViewCommandsScene::slotDrawnAnew(const Image& before, const Image& after, int slot) const {
    const auto& bar = *view->getActionBar();
    const int x0 = bar.getX() + ActionBarAnimation::getActionIconLeft();
    const int y0 = bar.getY() + ActionBarAnimation::getActionIconTop() +
                   slot * ActionBarAnimation::getActionIconOffset();
    for (int y = y0; y < y0 + tw; ++y) {
        for (int x = x0; x < x0 + tw; ++x) {
            if (before.getRGB(x, y) != after.getRGB(x, y)) {
                return true;
            }
        }
    }
    return false;
}

// Both layouts are compared with one stored text, so the transcript may hold cells, counts and
// times but no pixel positions. The repeat delay fits in because the held pointer's offset is
// given in pixels and is the same in both.
void ViewCommandsScene::expectText() {
    expectStoredText(transcript, "view-commands.txt");
}

TEST_F(ViewCommandsScene, PlaysAtTheNormalLayout) {
    buildView(32, 960, 600);
    ASSERT_FALSE(HasFatalFailure());
    play();
    expectText();
    ASSERT_TRUE(picture);
    expectFrame(*picture, "view-commands-32.png");
    ASSERT_TRUE(bookPicture);
    expectFrame(*bookPicture, "view-commands-book-32.png");
}

// The larger tiles and window change the pictures, which are stored per layout, but must not
// change what the game says or does.
TEST_F(ViewCommandsScene, PlaysTheSameAtTheHighLayout) {
    buildView(48, 1440, 900);
    ASSERT_FALSE(HasFatalFailure());
    play();
    expectText();
    ASSERT_TRUE(picture);
    expectFrame(*picture, "view-commands-48.png");
    ASSERT_TRUE(bookPicture);
    expectFrame(*bookPicture, "view-commands-book-48.png");
}

} // namespace quarn::test
