/*
 * Drives the dungeon view's windows with item, key and mouse events and checks what changes in the
 * backpack, floor, merchant's stock, gold, log, sounds and turn request. The base fixture puts a
 * hero on a lit level, builds the view and leaves it waiting for a command. A test then opens
 * windows, runs their slides to the end where it needs them at rest, feeds an event to the view or
 * the surface, and reads the records back. Reading the log or the sounds empties them, so tests
 * discard earlier entries just before the step they check. The state of the input processing shows
 * whether a step used the hero's turn. A second fixture adds key presses and releases for the
 * tests of the key handling.
 */
#include "game/animations/ItemWindowFixture.h"

#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/EffectAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/SpeakerWindow.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/TargetingCursor.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Storage.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Weapon.h"
#include "gfx/Mutator.h"
#include "gfx/animations/LayerAnimation.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

namespace quarn::test {
namespace {

using Inv = InventoryAnimation;
using MIE = MouseInterfaceEvent;

// The dialogue window as the view sees it when a dialogue is left: it names its speaker.
class SpeakingWindow : public LayerAnimation, public SpeakerWindow {
public:
    SpeakingWindow() : LayerAnimation(0, 0, 10, 10, "dialogue") {}
    std::shared_ptr<Creature> getSpeaker() const override { return speaker; }
    // Set by the test before the window is passed as the source of a leave event, since the view
    // takes the speaker from there.
    std::shared_ptr<Creature> speaker;
};

// The real dungeon view with its windows on an open lit level, the hero at (5, 5) and the turn
// loop waiting for the hero.
class GameViewWindows : public ItemWindowTest {
protected:
    // The base set-up runs first because keyConfig is used right after it. Hero and level have to
    // exist before build(), which hands the level to the view and waits for the hero's turn. In
    // the 11 by 11 grid the cell (5, 5) is the middle, with five open cells on each side.
    void SetUp() override {
        ItemWindowTest::SetUp();
        // With the bits of the mask set, the tutorial pages count as already shown and do not come
        // up in the middle of a test. Tests that are about those pages clear bits themselves.
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        Singletons::lootTips = std::make_shared<LootTipAnimation>(900, 500, 4);
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        Singletons::player = hero;
        level = levelOf(std::vector<std::string>(11, std::string(11, '.')));
        level->addCreature(hero, 5, 5);
        hero->setArea(level);
        build(960, 600);
    }
    // The fixture and the singleton both own the view, so both references are dropped before the
    // base class tears down what it set up. The singleton player goes too, so that the next test
    // does not meet this hero.
    void TearDown() override {
        view.reset();
        Singletons::gameAnimation.reset();
        Singletons::player.reset();
        ItemWindowTest::TearDown();
    }
    // Can be called again within a test to get a new view of another size or one with no past, on
    // the same level and with the same hero. It ends by emptying the sound and log records, so a
    // test starts with nothing left over from the construction.
    void build(int w, int h) {
        view = std::make_shared<GameAnimation>(w, h);
        Singletons::gameAnimation = view;
        view->setArea(level);
        level->fillShadows(5, 5, 30);
        awaitHeroTurn();
        output->take();
        combatLog->takePlainLines();
    }
    // Back to the hero's turn: the view awaits the next command.
    void awaitHeroTurn() {
        // The state is set before it is told to proceed; only then can an event be taken as the
        // hero's next command. Tests with several cases repeat this after a step that used the
        // turn, so that the next case can expect IDLE again.
        auto* wait = view->getWaitForInputState();
        view->getStateMachine().setState(wait);
        wait->proceed();
    }
    // Every window motion runs to its end.
    void settle() {
        // One millisecond past the slide time puts a motion started just now beyond its end.
        // Nothing is painted here: the mutators are updated by hand with the advanced clock, which
        // is enough to move and hide the windows.
        clock.advance(GameAnimation::SLIDE_TIME + 1);
        for (const auto& window : view->getChildAnimations()) {
            for (int i = 0; i < window->getMutators(); ++i) {
                window->getMutator(i)->update(Clock::millis());
            }
        }
    }
    // The windows on the surface, as the game screen hangs them.
    void hang() {
        // Needed by the tests that send the mouse through the surface, because the surface finds
        // the window under the pointer from its root. Tests that call the view or a window
        // directly do without it.
        auto root =
            std::make_shared<LayerAnimation>(0, 0, view->getWidth(), view->getHeight(), "root");
        root->setVisible(true);
        root->setEnabled(true);
        for (const auto& window : view->getChildAnimations()) {
            window->setEnabled(true);
            root->addChild(window);
        }
        surface->setRoot(root);
    }
    // IDLE means that the last step asked for no turn, SKIP that it used one up, and REST that the
    // hero was told to rest. The value stays until the hero's turn is awaited again.
    int turnRequest() const { return view->getProcessInputState()->getState(); }
    // Taking the lines also removes them, so a bare lines() call in a test throws away what was
    // logged up to that point.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    // Makes an identified item with a known base cost, one cell large unless told otherwise. The
    // prices in the trade tests rest on this cost: at 100 an identified item sells for 30, and an
    // unidentified one is offered for 50.
    template <typename T>
    std::shared_ptr<T> thing(const std::string& name, int cost = 100, int w = 1, int h = 1) {
        auto made = item<T>(name, w, h);
        made->setBaseCost(cost);
        made->setIdentified(true);
        return made;
    }
    // A merchant beside the hero with a stock grid and a dialogue, left just now.
    std::shared_ptr<TestCreature> merchant() {
        // Stock, dialogue and place on the level are set before the dialogue is left, because
        // leaving it is what makes this creature the view's trading partner. The caller gets a
        // shared reference and has to drop it as well if the merchant is to disappear.
        auto m = std::make_shared<TestCreature>("Trader");
        m->setHealth(m->getMaxHealth());
        m->setMerchandise(std::make_shared<ItemArray>(12, 3));
        m->setDialogue(std::make_shared<Dialogue>(std::string("trader.xml")));
        level->addCreature(m, 6, 5);
        leaveDialogueWith(m);
        return m;
    }
    // Passes the window as the source of the event. The window lives only for this call, while the
    // speaker is kept by the level and by the test.
    void leaveDialogueWith(const std::shared_ptr<Creature>& speaker) {
        auto window = std::make_shared<SpeakingWindow>();
        window->speaker = speaker;
        MIE leave(MIE::DIALOGUE_LEAVE, nullptr, window, nullptr);
        view->handleMouseInterfaceEvent(leave);
    }
    // Hands the event straight to the view as if the window in src had raised it, with no pointer
    // position and no target window. The view still decides whether the item belongs to that
    // window and whether the hero may act.
    void send(int id, const std::shared_ptr<Item>& it, const std::shared_ptr<Animation>& src) {
        MIE event(id, it, src, nullptr);
        view->handleMouseInterfaceEvent(event);
    }
    // Sums the coins over the piles in the backpack, so it does not matter how many cells the gold
    // takes.
    int gold() const { return hero->getItemArray()->getCombinedGoldCoins(); }

    // Declared before hero, level and view, so it is destroyed after them and time stays under the
    // test's control while they go.
    ManualClock clock;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Area> level;
    std::shared_ptr<GameAnimation> view;
};

// Checks the resting places at two tile sizes and screen sizes. Distances are measured from the
// bottom edge: a gap of 204 on a height of 800 puts the lower edge of a window at 596, and 145 on
// 900 puts it at 755.
TEST_F(GameViewWindows, WindowsRestAtTheirPlacesForBothTileSizes) {
    struct Case {
        int tile, w, h;
        int listX, barX, bottomGap;
    };
    const Case cases[] = {{32, 1200, 800, 124, 380, 204}, {48, 1440, 900, 13, 391, 145}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // The tile size is set before build(), so that the new view lays out its windows with it.
        ImageDefines::setTileSize(c.tile);
        build(c.w, c.h);
        // Pins the order of the view's children as well as their identity, since shared pointers
        // compare by the object they point to.
        EXPECT_EQ(view->getChildAnimations(),
                  (std::vector<std::shared_ptr<Animation>>{
                      view->getTalentWindow(), view->getCastWindow(), view->getActionBar(),
                      view->getLootAnimation(), view->getInventoryAnimation(),
                      std::static_pointer_cast<Animation>(view->getDialogueAnimation())}));
        const auto& talents = view->getTalentWindow();
        // With x at minus its own width the right edge lies at 0, so nothing of the window shows.
        // The same place is where a closed list returns to.
        EXPECT_EQ(talents->getX(), -talents->getWidth()) << "parked beyond the left edge";
        EXPECT_FALSE(talents->isClickable());
        view->toggleTalentWindow();
        settle();
        EXPECT_EQ(talents->getX(), c.listX);
        EXPECT_EQ(c.h - talents->getY() - talents->getHeight(), c.bottomGap);
        EXPECT_TRUE(talents->isClickable());
        // An open list pushes the action bar to the right. Once the list has closed, the bar is
        // expected back at x 0.
        EXPECT_EQ(view->getActionBar()->getX(), c.barX);
        view->toggleInventory(Inv::EQUIP_ITEM); // closes the talent window first
        settle();
        const auto& inv = view->getInventoryAnimation();
        // The inventory is aligned by its right edge, so its width is subtracted from the right
        // end of the centred window area. For the width of 1200 that edge is 600 + 480 - 4 = 1076,
        // and the list on the other side mirrors it at 600 - 480 + 4 = 124, the listX of the first
        // case.
        EXPECT_EQ(inv->getX(), c.w / 2 + view->getMinimumWindowWidth() / 2 - inv->getWidth() -
                                   view->getHorizontalWindowOffset());
        EXPECT_EQ(c.h - inv->getY() - inv->getHeight(), c.bottomGap);
        EXPECT_FALSE(view->isTalentWindowVisible());
        EXPECT_FALSE(talents->isVisible());
        EXPECT_EQ(view->getActionBar()->getX(), 0) << "back once the list has gone";
    }
    EXPECT_EQ(1200 / 2 + 480 - 4, 1076);
}

// The two lists share one place on the left. Opening the talents while the spell book is open has
// to close the book first, which shows in the order of the cues: hide, then show.
TEST_F(GameViewWindows, TalentOverCastSwapsInPlaceWithTheirCues) {
    const auto& cast = view->getCastWindow();
    const auto& talents = view->getTalentWindow();
    view->toggleCastWindow(true);
    settle();
    EXPECT_EQ(output->take(), std::vector<std::string>{GameAnimation::SHOW_WINDOW_SOUND});
    view->toggleTalentWindow();
    EXPECT_EQ(output->take(), (std::vector<std::string>{GameAnimation::HIDE_WINDOW_SOUND,
                                                        GameAnimation::SHOW_WINDOW_SOUND}));
    EXPECT_FALSE(cast->isClickable()) << "unclickable from the start of its slide out";
    settle();
    EXPECT_EQ(talents->getX(), cast->getWidth() > 0 ? view->getListWindowRestX() : 0);
    EXPECT_EQ(talents->getX(), view->getListWindowRestX());
    // The replaced book ends parked at minus its width and invisible, while the view's own flags
    // name just the talents as open.
    EXPECT_EQ(cast->getX(), -cast->getWidth());
    EXPECT_FALSE(cast->isVisible());
    EXPECT_TRUE(view->isTalentWindowVisible());
    EXPECT_FALSE(view->isCastWindowVisible());
    // The bar stays shifted through the swap because the place beside it is still taken by a list.
    EXPECT_EQ(view->getActionBar()->getX(), view->getActionBarShiftedX());

    // Closing while it slides in heads back from where it stands.
    view->toggleTalentWindow();
    // The talents were open, so the toggle before this starts their slide out. After 50 ms only
    // the talent window's mutators are updated, which leaves it part of the way.
    clock.advance(50);
    for (int i = 0; i < talents->getMutators(); ++i) {
        talents->getMutator(i)->update(Clock::millis());
    }
    const int midway = talents->getX();
    view->toggleTalentWindow();
    // Reopening replaces the motion with a single leg from the point reached to the resting place.
    // A start from the parked position would show as a jump, and the check on midway proves that
    // the window had not got that far.
    EXPECT_EQ(talents->getMutator(0)->getKeyFrames(), 1);
    settle();
    EXPECT_GT(midway, -talents->getWidth());
    EXPECT_EQ(talents->getX(), view->getListWindowRestX());
}

// The argument of toggleCastWindow() decides about the channelling, not whether the window opens
// or closes. The first call opens the book with false and the staff stays in use; the second
// closes it with true and ends the channelling with one log line.
TEST_F(GameViewWindows, ChannellingEndsOnlyWhenTheCallerAsks) {
    auto wand = thing<Weapon>("staff");
    hero->setChanneler(wand);
    view->toggleCastWindow(false);
    EXPECT_TRUE(hero->isChanneling());
    view->toggleCastWindow(true);
    EXPECT_FALSE(hero->isChanneling());
    EXPECT_EQ(lines(), std::vector<std::string>{"Action cancelled."});
}

// The flag of the view and the window itself change at different times. isLootWindowVisible() and
// the loot location are cleared as soon as the spell book opens, but the loot window stays visible
// until its motion has run out.
TEST_F(GameViewWindows, StorageLootWindowClosesForTheSpellBook) {
    auto chest = std::make_shared<Storage>();
    // Emptied and unlocked first, so that the count of 1 comes from the potion alone and no lock
    // stands in the way.
    chest->getItems().clear();
    chest->setLocked(false);
    chest->getItems().push_back(thing<Potion>("potion"));
    level->addTile(chest, 5, 4);
    view->showLootAnimation(5, 4);
    EXPECT_TRUE(view->isLootWindowVisible());
    EXPECT_EQ(view->getLootAnimation()->getItemCount(), 1);
    EXPECT_EQ(view->getLootLocation(), (Location{5, 4}));
    settle();
    view->toggleCastWindow(true);
    EXPECT_FALSE(view->isLootWindowVisible());
    EXPECT_FALSE(view->getLootLocation());
    settle();
    EXPECT_FALSE(view->getLootAnimation()->isVisible()) << "parked once scaled to nothing";
    EXPECT_FALSE(Singletons::lootTips->getItem()) << "the tip panel is hidden";
}

// The dependency runs one way. The inventory can close while the wares stay open, but closing the
// wares or switching the inventory to a mode outside the trade takes the other half of the trade
// along.
TEST_F(GameViewWindows, TradeWindowsCloseTogetherButTheInventoryAloneLeavesTheWares) {
    auto m = merchant();
    m->getMerchandise()->addItem(thing<Potion>("potion"));
    view->showLootAnimation(6, 5);
    EXPECT_EQ(view->getInventoryMode(), Inv::BUY_ITEM) << "wares open the inventory to buy";
    EXPECT_EQ(view->getLootAnimation()->getTitle(), "Buy item:");
    // The wares have the focus when buying, and the inventory is faded to show that it does not.
    EXPECT_EQ(view->getInventoryAnimation()->getOpacity(), 0.4);
    settle();
    // Mode 0 closes the inventory whatever mode it is in. The tests also use it to clean up
    // between cases.
    view->toggleInventory(0);
    EXPECT_TRUE(view->isLootWindowVisible());
    EXPECT_FALSE(view->isInventoryVisible());

    view->toggleInventory(Inv::SELL_ITEM);
    view->showLootAnimation(6, 5); // a refill in sell mode keeps the focus on the backpack
    EXPECT_EQ(view->getInventoryMode(), Inv::SELL_ITEM);
    view->hideLootAnimation();
    EXPECT_FALSE(view->isInventoryVisible()) << "no trade without the wares";

    // Switching the inventory away from trading closes the wares.
    view->showLootAnimation(6, 5);
    view->toggleInventory(Inv::DROP_ITEM);
    EXPECT_FALSE(view->isLootWindowVisible());
    // The title goes back to the looting text, so the next window on a floor or chest is not
    // labelled as a shop.
    EXPECT_EQ(view->getLootAnimation()->getTitle(), "Loot item:");
}

// Looting beside an inventory is allowed in other modes, but an inventory open for identifying
// makes way for the loot window. Mode 0 afterwards means that no inventory mode is left active.
TEST_F(GameViewWindows, LootWindowClosesAnIdentifyingInventory) {
    view->toggleInventory(Inv::IDENTIFY_ITEM);
    level->addItem(thing<Potion>("potion"), 5, 4);
    view->showLootAnimation(5, 4);
    EXPECT_FALSE(view->isInventoryVisible());
    EXPECT_EQ(view->getInventoryMode(), 0);
}

// Changing from one item mode to another keeps the window where it rests and plays neither the
// show nor the hide cue. Asking for the mode that is already active closes the window instead.
TEST_F(GameViewWindows, EquipModeReadsUnequipWithASlotSelected) {
    view->toggleInventory(Inv::DROP_ITEM);
    settle();
    // Read after settle(), so it is the resting place and not a point on the way in.
    const int restX = view->getInventoryAnimation()->getX();
    output->take();
    view->toggleInventory(Inv::EQUIP_ITEM);
    EXPECT_EQ(view->getInventoryAnimation()->getX(), restX);
    EXPECT_TRUE(output->take().empty()) << "a switch in place plays no window cue";
    EXPECT_EQ(view->getInventoryMode(), Inv::EQUIP_ITEM);
    view->toggleInventory(Inv::EQUIP_ITEM);
    EXPECT_FALSE(view->isInventoryVisible()) << "the same key twice closes";
}

// Fills the hero's own cell with nine items and checks both sides: the window shows all nine,
// packed by its own order, and the floor still holds nine.
TEST_F(GameViewWindows, OwnCellFillsInOrderAndStaysOpenWhenEmptied) {
    std::vector<std::shared_ptr<Item>> items;
    for (int i = 0; i < 8; ++i) {
        items.push_back(thing<Potion>("potion" + std::to_string(i)));
        level->addItem(items.back(), 5, 5);
    }
    // Added last and three cells high, while the potions take one cell each. Finding it in the
    // first cell therefore proves that the window sorts and does not follow the order on the
    // floor.
    items.push_back(thing<Weapon>("pike", 100, 1, 3));
    level->addItem(items.back(), 5, 5);
    view->refreshLootAnimation();
    const auto& loot = view->getLootAnimation();
    EXPECT_EQ(loot->getItemCount(), 9);
    // Sorting puts the larger shape first.
    EXPECT_EQ(loot->getItem(0, 0), items.back());
    // The loot window's own placement leaves where the floor keeps them alone.
    EXPECT_EQ(level->getItems(5, 5).size(), 9u);
}

TEST_F(GameViewWindows, LosingControlClosesTheLootWindow) {
    view->initAnimation(); // listens to the hero
    level->addItem(thing<Potion>("potion"), 5, 5);
    view->refreshLootAnimation();
    view->showLootAnimation();
    // The window has to close within this call, because nothing updates or repaints the view
    // before the check. That works only because initAnimation() has made the view a listener of
    // the hero.
    hero->getEffects()->addStatusEffect(Effects::BLINDED, 10, 1, "");
    EXPECT_FALSE(view->isLootWindowVisible());
}

// The frame that sees the hero dead puts the pack away, and the loot beside it with its tip,
// as Death's page comes up.
TEST_F(GameViewWindows, DeathPutsAwayThePackAndTheLootBesideIt) {
    struct Case {
        const char* what;
        bool inventory;
        bool loot;
    };
    const Case cases[] = {
        {"the pack", true, false},
        {"the pack beside the loot", true, true},
        {"nothing open", false, false},
    };
    // One potion serves all three cases, since none of them picks it up.
    level->addItem(thing<Potion>("potion"), 5, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(960, 600); // a new view has not seen the death yet
        // The case before ended with the hero at health 0, so the health is restored before any
        // window is opened.
        hero->setHealth(hero->getMaxHealth());
        if (c.loot) {
            // The loot is opened before the inventory. Equip mode may stand beside it, which the
            // assertions below confirm before the death is tested.
            view->showLootAnimation(5, 5);
        }
        if (c.inventory) {
            view->toggleInventory(Inv::EQUIP_ITEM);
        }
        settle();
        ASSERT_EQ(view->isInventoryVisible(), c.inventory);
        ASSERT_EQ(view->isLootWindowVisible(), c.loot);
        output->take();

        hero->setHealth(0);
        // Setting the health to 0 does not close anything by itself; the view notices the death
        // while it updates a frame. A small off-screen image is enough as the target, since no
        // pixels are checked.
        view->repaintAll(false);
        auto out = Image::create(64, 48);
        Graphics g = Graphics::deferred(out);
        view->update(g);
        g.flush();
        ASSERT_TRUE(view->isWaitingForDeath());
        EXPECT_TRUE(view->isDialogueVisible()) << "Death's page comes up";
        EXPECT_FALSE(view->isInventoryVisible());
        EXPECT_FALSE(view->isLootWindowVisible());
        EXPECT_FALSE(Singletons::lootTips->getItem()) << "the tip panel is hidden";
        const auto cues = output->take();
        // One hide cue is expected for each window that was open, so the second case counts 2 and
        // the last one 0. A cue for a window that was already closed would break the count.
        EXPECT_EQ(std::count(cues.begin(), cues.end(), GameAnimation::HIDE_WINDOW_SOUND),
                  int(c.inventory) + int(c.loot));
        settle();
        EXPECT_EQ(view->getInventoryAnimation()->getX(), view->getWidth()) << "off the right edge";
        EXPECT_FALSE(view->getLootAnimation()->isVisible());
    }
}

// Sends the same kind of event under conditions that must block it and then once more when nothing
// does. The floor count of 2 shows that neither potion moved, and the empty log shows that the
// refusals are silent.
TEST_F(GameViewWindows, EventsOnlyWhileTheHeroMayActAndOnlyForHeldItems) {
    auto potion = thing<Potion>("potion");
    level->addItem(potion, 5, 5);
    view->refreshLootAnimation();
    view->showLootAnimation();
    auto stray = thing<Potion>("stray");
    level->addItem(stray, 5, 5); // on the floor, but not shown in the window
    // The stray potion lies on the right cell but came after the window was filled. The view goes
    // by what the window shows, not by what the floor holds.
    send(MIE::ITEM_SELECTED_1, stray, view->getLootAnimation());
    EXPECT_EQ(level->getItems(5, 5).size(), 2u);
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE);

    // While the creatures act the hero may not, so the event is dropped and not kept for later:
    // the potion is still on the floor after the flag is cleared.
    view->setWaitingForAnimation(true);
    send(MIE::ITEM_SELECTED_1, potion, view->getLootAnimation());
    EXPECT_EQ(level->getItems(5, 5).size(), 2u);
    view->setWaitingForAnimation(false);
    hero->setHealth(0);
    send(MIE::ITEM_SELECTED_1, potion, view->getLootAnimation());
    EXPECT_EQ(level->getItems(5, 5).size(), 2u);
    EXPECT_TRUE(lines().empty());
    hero->setHealth(hero->getMaxHealth());

    // The event that was ignored twice above now goes through, so the blocking came from the state
    // and not from the event. The pick uses the hero's turn.
    send(MIE::ITEM_SELECTED_1, potion, view->getLootAnimation());
    EXPECT_TRUE(hero->getItemArray()->contains(potion));
    EXPECT_EQ(turnRequest(), ProcessInputState::SKIP);
    EXPECT_TRUE(view->isLootWindowVisible()) << "the hero's own cell stays open";
}

// Taking the last item from a chest or a neighbouring floor closes the window, unlike on the
// hero's own cell. The chest is at (5, 4) and the ring at (4, 5), both directly beside the hero.
TEST_F(GameViewWindows, LootingTheLastOfAStorageOrANeighbourFloorClosesTheWindow) {
    auto chest = std::make_shared<Storage>();
    chest->getItems().clear();
    chest->setLocked(false);
    auto potion = thing<Potion>("potion");
    chest->getItems().push_back(potion);
    level->addTile(chest, 5, 4);
    auto ring = thing<Ring>("ring");
    level->addItem(ring, 4, 5);
    // Clears the bits that SetUp() had set, so that the pages asked for by the two picks can be
    // seen. The first pick sets the equip bit and the second the drop bit, while the throw bit
    // stays clear.
    keyConfig->setTutorials(0);

    view->showLootAnimation(5, 4);
    send(MIE::ITEM_SELECTED_1, potion, view->getLootAnimation());
    EXPECT_FALSE(view->isLootWindowVisible());
    view->showLootAnimation(4, 5);
    // The first pick used the turn, so the wait for the hero is set up again before the second
    // event is sent.
    awaitHeroTurn();
    send(MIE::ITEM_SELECTED_1, ring, view->getLootAnimation());
    EXPECT_FALSE(view->isLootWindowVisible());
    // The first loot asks for the equip page, the next for the drop page.
    EXPECT_TRUE(keyConfig->getTutorial(TutorialDefines::EQUIP_BUTTONS_1));
    EXPECT_TRUE(keyConfig->getTutorial(TutorialDefines::DROP_BUTTONS));
    EXPECT_FALSE(keyConfig->getTutorial(TutorialDefines::THROW_BUTTONS));
}

// The warning stands in for the pick the first time: the sword stays on the floor and no turn
// passes. Sending the same pick again is taken as a confirmation.
TEST_F(GameViewWindows, SixthSenseHoldsASuspiciousPickBackOnce) {
    hero->setTalentKnown(Talents::SIXTH_SENSE, true);
    auto sword = thing<Weapon>("sword");
    sword->setIdentified(false);
    sword->setCursed(true);
    level->addItem(sword, 5, 5);
    view->refreshLootAnimation();
    view->showLootAnimation();
    send(MIE::ITEM_SELECTED_1, sword, view->getLootAnimation());
    EXPECT_EQ(lines(), std::vector<std::string>{"You have a bad feeling about the sword."});
    EXPECT_FALSE(hero->getItemArray()->contains(sword));
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE);
    send(MIE::ITEM_SELECTED_1, sword, view->getLootAnimation());
    EXPECT_TRUE(hero->getItemArray()->contains(sword)) << "the same pick again is carried out";

    // An inspected cursed item raises nothing; a bound one always does.
    EXPECT_FALSE(view->showSixthSenseWarning(sword)) << "warned already";
    KeyEvent step(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_UP, KeyEvent::CHAR_UNDEFINED);
    view->handleKeyEvent(step); // any other key re-arms
    auto inspected = thing<Weapon>("axe");
    inspected->setIdentified(false);
    inspected->setCursed(true);
    inspected->setInspected(true);
    // The axe is cursed and unidentified like the sword, but its inspected mark means that the
    // hero knows about it already, so there is nothing to warn of.
    EXPECT_FALSE(view->showSixthSenseWarning(inspected));
    auto bound = thing<Weapon>("blade");
    // thing() has made the blade identified and it carries no curse, so the warning that follows
    // comes from this property alone.
    bound->setProperty(Item::DISPELLABLE, true);
    EXPECT_TRUE(view->showSixthSenseWarning(bound));
}

// In throw mode a pick of a worn item that is bound to the hero is refused and leaves the
// inventory open. An item that can be thrown closes the inventory and brings up the targeting
// cursor instead.
TEST_F(GameViewWindows, ABoundWornItemCannotBeThrown) {
    auto blade = thing<Weapon>("blade");
    blade->setProperty(Item::WIELDABLE, true);
    blade->setProperty(Item::DISPELLABLE, true);
    hero->getItemArray()->addItem(blade);
    ASSERT_TRUE(Actions::equipItem(level, hero, blade, false, false));
    view->toggleInventory(Inv::THROW_ITEM);
    lines();
    send(MIE::ITEM_SELECTED_1, blade, view->getInventoryAnimation());
    EXPECT_EQ(lines(),
              std::vector<std::string>{"You can't throw that, it's magically bound to you!"});
    // The refusal also tells the hero what the blade is, so it is marked as inspected.
    EXPECT_TRUE(blade->isInspected());
    EXPECT_TRUE(view->isInventoryVisible());
    EXPECT_FALSE(view->isCursorVisible());

    auto dagger = thing<Weapon>("dagger");
    dagger->setProperty(Item::THROWABLE, true);
    hero->getItemArray()->addItem(dagger);
    send(MIE::ITEM_SELECTED_1, dagger, view->getInventoryAnimation());
    EXPECT_TRUE(view->isCursorVisible());
    EXPECT_FALSE(view->isInventoryVisible());
    EXPECT_EQ(lines(),
              std::vector<std::string>{"Select a target to throw a dagger at and press [Enter]:"});
    // Choosing the item is only the first half of a throw, so no turn has passed yet.
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE) << "decided when the target is chosen";
}

// The fee is 20 coins, tested on both sides of the limit. With 19 the sage refuses and neither
// gold nor ring changes; one coin more makes exactly 20, the ring is identified and no gold is
// left.
TEST_F(GameViewWindows, IdentifyingForAFee) {
    auto sage = std::make_shared<TestCreature>("Sage");
    level->addCreature(sage, 6, 5);
    leaveDialogueWith(sage);
    auto ring = thing<Ring>("ring");
    ring->setIdentified(false);
    hero->getItemArray()->addItem(ring);
    view->toggleInventory(Inv::IDENTIFY_ITEM);
    ASSERT_TRUE(hero->getItemArray()->addGoldCoins(19));
    lines();
    send(MIE::ITEM_SELECTED_1, ring, view->getInventoryAnimation());
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(gold(), 19);
    EXPECT_FALSE(ring->isIdentified());

    ASSERT_TRUE(hero->getItemArray()->addGoldCoins(1));
    send(MIE::ITEM_SELECTED_1, ring, view->getInventoryAnimation());
    EXPECT_TRUE(ring->isIdentified());
    EXPECT_EQ(gold(), 0);
    // Only the fee that was paid counts as spent; the refused attempt before it adds nothing.
    EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), 20);
    EXPECT_EQ(client->codes.back(), 556);
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE) << "identifying takes no turn";
    EXPECT_EQ(view->getInventoryMode(), Inv::IDENTIFY_ITEM);
    lines();

    // The hero has no gold left here, yet the answer is about the arrows and not about the fee.
    // That shows that the check for items needing no identification comes before the check of the
    // gold.
    auto arrows = thing<Arrow>("arrow");
    arrows->setItemCount(12);
    arrows->setIdentified(false);
    hero->getItemArray()->addItem(arrows);
    send(MIE::ITEM_SELECTED_1, arrows, view->getInventoryAnimation());
    const auto said = lines();
    ASSERT_EQ(said.size(), 1u);
    // A stack is spoken of in the plural. Only the start and the end of the line are compared,
    // which leaves the wording of the name between them open.
    EXPECT_EQ(said[0].rfind("Those ", 0), 0u);
    EXPECT_NE(said[0].find(" are already identified."), std::string::npos);
}

// Here a drag runs through the surface from cell to cell, so the drop cell is known. The result
// depends on that cell being free, not on there being room somewhere in the backpack.
TEST_F(GameViewWindows, DraggingLootIntoTheBackpackTakesATurnOnlyWhereItFits) {
    hang();
    auto potion = thing<Potion>("potion");
    level->addItem(potion, 5, 5);
    auto ring = thing<Ring>("ring");
    hero->getItemArray()->setItem(ring, 0, 0);
    view->refreshLootAnimation();
    view->showLootAnimation();
    view->toggleInventory(Inv::EQUIP_ITEM);
    settle();
    const auto& loot = view->getLootAnimation();
    const auto& inv = view->getInventoryAnimation();
    ASSERT_EQ(loot->getItem(0, 0), potion);
    // The ring lies in the target cell, so the potion goes back to the floor, no turn is used and
    // the pointer returns to its normal shape.
    dragTo(cellX(*loot, 0), cellY(*loot, 0), cellX(*inv, 0), cellY(*inv, 0));
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE) << "the ring's cell is taken";
    EXPECT_EQ(level->getTopItem(5, 5), potion);
    EXPECT_EQ(surface->getMouseCursor(), surface->getDefaultCursor());

    // The same drag to the free cell (3, 3) succeeds. The potion lands in exactly that cell, the
    // inventory's cursor follows it there, and the turn is used.
    dragTo(cellX(*loot, 0), cellY(*loot, 0), cellX(*inv, 3), cellY(*inv, 3));
    EXPECT_EQ(turnRequest(), ProcessInputState::SKIP);
    EXPECT_EQ(hero->getItemArray()->getItem(3, 3), potion);
    EXPECT_FALSE(level->getTopItem(5, 5));
    EXPECT_TRUE(view->isLootWindowVisible()) << "a drag never closes the emptied window";
    EXPECT_EQ(inv->getCursorX(), 3);
}

// A drag from the backpack to the wares sells the item, and the focus then passes to the wares, so
// the mode changes from selling to buying. The cup costs 100 and brings 30 coins.
TEST_F(GameViewWindows, DraggedSaleGivesTheWaresTheFocus) {
    hang();
    auto m = merchant();
    view->showLootAnimation(6, 5);
    auto cup = thing<Ring>("cup", 100);
    hero->getItemArray()->setItem(cup, 2, 2);
    // The wares were opened before this, because selling mode belongs to an open trade.
    view->toggleInventory(Inv::SELL_ITEM);
    settle();
    const auto& loot = view->getLootAnimation();
    const auto& inv = view->getInventoryAnimation();
    lines();
    // Picked up inside the backpack first, so that the item is on the pointer when it leaves.
    press(cellX(*inv, 2), cellY(*inv, 2));
    mouse(MouseEvent::MOUSE_DRAGGED, cellX(*inv, 3), cellY(*inv, 2), MouseEvent::BUTTON1);
    mouse(MouseEvent::MOUSE_DRAGGED, cellX(*loot, 5), cellY(*loot, 1), MouseEvent::BUTTON1);
    release(cellX(*loot, 5), cellY(*loot, 1));
    EXPECT_TRUE(m->getMerchandise()->contains(cup));
    EXPECT_EQ(gold(), 30);
    EXPECT_EQ(view->getInventoryMode(), Inv::BUY_ITEM);
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "You sell the cup to the trader and receive 30 gold coins."});
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE);
}

// The meaning of letting go over the level depends on the mode at that moment. It drops the cup
// and uses a turn in equip mode, sells it without a turn in a trade, and puts it back while the
// creatures act.
TEST_F(GameViewWindows, LettingGoOverTheLevelSellsInATradeAndDropsOtherwise) {
    hang();
    auto m = merchant();
    struct Case {
        const char* name;
        int mode;
        bool creaturesActing;
        const char* endsIn; // "floor", "stock" or "backpack"
        int gold, modeAfter, turn;
    };
    const Case cases[] = {
        {"equip mode", Inv::EQUIP_ITEM, false, "floor", 0, Inv::EQUIP_ITEM,
         ProcessInputState::SKIP},
        {"a trade", Inv::SELL_ITEM, false, "stock", 30, Inv::BUY_ITEM, ProcessInputState::IDLE},
        {"while the creatures act", Inv::EQUIP_ITEM, true, "backpack", 0, Inv::EQUIP_ITEM,
         ProcessInputState::IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also throws away the coins from the sale in the case before, so that gold() starts at 0
        // and the last case can expect 0.
        hero->getItemArray()->removeAllItems();
        auto cup = thing<Ring>("cup", 100);
        hero->getItemArray()->setItem(cup, 2, 2);
        if (c.mode == Inv::SELL_ITEM) {
            view->showLootAnimation(6, 5);
        }
        view->toggleInventory(c.mode);
        settle();
        const auto& inv = view->getInventoryAnimation();
        // Picked up in the backpack, the pointer then leaves the window over the level.
        press(cellX(*inv, 2), cellY(*inv, 2));
        mouse(MouseEvent::MOUSE_DRAGGED, cellX(*inv, 3), cellY(*inv, 2), MouseEvent::BUTTON1);
        ASSERT_NE(surface->getMouseCursor(), surface->getDefaultCursor()) << "carried";
        // Set only after the cup has been picked up, so that the blocked state meets an item that
        // is already on the pointer.
        view->setWaitingForAnimation(c.creaturesActing);
        // Goes directly to the view with a point on the level, since no window takes this release.
        MouseEvent letGo(MouseEvent::MOUSE_RELEASED, 0, 0, 100, 100, 1, false, MouseEvent::BUTTON1);
        view->handleMouseEvent(letGo);
        view->setWaitingForAnimation(false);

        EXPECT_EQ(surface->getMouseCursor(), surface->getDefaultCursor());
        const auto floor = level->getItems(5, 5);
        const bool onFloor = std::find(floor.begin(), floor.end(), cup) != floor.end();
        const std::string endsIn = onFloor                               ? "floor"
                                   : m->getMerchandise()->contains(cup)  ? "stock"
                                   : hero->getItemArray()->contains(cup) ? "backpack"
                                                                         : "nowhere";
        EXPECT_EQ(endsIn, c.endsIn);
        EXPECT_EQ(gold(), c.gold);
        EXPECT_EQ(view->getInventoryMode(), c.modeAfter);
        EXPECT_EQ(turnRequest(), c.turn);

        // The next case starts with the windows closed and the hero's turn awaited.
        view->hideLootAnimation();
        // After a trade, closing the wares has already closed the inventory; in equip mode this
        // call does it.
        view->toggleInventory(0);
        settle();
        // The cup may have ended in the stock or on the floor, so both are cleared here. The
        // backpack is emptied at the top of the loop.
        m->getMerchandise()->removeItem(cup);
        level->removeAllItems(5, 5);
        awaitHeroTurn();
        lines();
    }
}

// An effect icon of the HUD is no window: a drag that comes over it ends there, as over the other
// HUD parts, and the item is back in its cell, not hidden in the backpack with its picture gone.
TEST_F(GameViewWindows, ADragOverAnEffectIconPutsTheItemBackInItsCell) {
    hang();
    // At (600, 20) and 30 pixels wide and high, the icon covers the point (610, 30) used for the
    // drag below. It is added to the surface's root so that the surface can find it under the
    // pointer.
    auto icon = std::make_shared<EffectAnimation>(600, 20);
    icon->setSize(30, 30);
    icon->setSpecialEffect(EffectAnimation::TALENT_AVAILABLE);
    icon->setVisible(true);
    icon->setEnabled(true);
    surface->getRoot()->addChild(icon);
    hero->getItemArray()->removeAllItems();
    auto cup = thing<Ring>("cup", 100);
    hero->getItemArray()->setItem(cup, 2, 2);
    view->toggleInventory(Inv::EQUIP_ITEM);
    settle();
    const auto& inv = view->getInventoryAnimation();
    press(cellX(*inv, 2), cellY(*inv, 2));
    mouse(MouseEvent::MOUSE_DRAGGED, cellX(*inv, 3), cellY(*inv, 2), MouseEvent::BUTTON1);
    ASSERT_NE(surface->getMouseCursor(), surface->getDefaultCursor()) << "carried";
    // The inventory remembers the carried item from the press on. If this memory outlived the
    // drag, a later click on the level could still act on the cup.
    ASSERT_EQ(inv->getMousePressItem(), cup);

    mouse(MouseEvent::MOUSE_DRAGGED, 610, 30, MouseEvent::BUTTON1);
    EXPECT_EQ(surface->getMouseCursor(), surface->getDefaultCursor());
    EXPECT_EQ(inv->getMousePressItem(), nullptr) << "the cup is still left out of its cell";
    mouse(MouseEvent::MOUSE_RELEASED, 610, 30, MouseEvent::BUTTON1);

    // The next click on the level finds nothing carried.
    MouseEvent click(MouseEvent::MOUSE_RELEASED, 0, 0, 100, 100, 1, false, MouseEvent::BUTTON1);
    view->handleMouseEvent(click);
    EXPECT_EQ(inv->getMousePressItem(), nullptr);
    EXPECT_TRUE(hero->getItemArray()->contains(cup));
    // Being in the backpack is not enough: the item must have its old cell again, the one it was
    // picked up from.
    EXPECT_EQ(cup->getX(), 2);
    EXPECT_EQ(cup->getY(), 2);
    EXPECT_TRUE(level->getItems(5, 5).empty());
}

// Runs a hotkey and a left click on the hero under four states of the dialogue window. Just an
// open talk blocks them; a tutorial page, and a talk that has begun to slide out, let them
// through.
TEST_F(GameViewWindows, ATalkHoldsBackTheHotkeyBarAndTheMouseButATutorialPageDoesNot) {
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setHotkey(2, Spells::ELECTRIC_ORB, 0);
    // The directory has to exist before the talk is written into it. The speaker's dialogue is
    // then found under the same relative path.
    std::filesystem::create_directories(dir / "data/dialogues");
    XMLTree talk("<talk entry=\"intro\"><choices id=\"intro\" title=\"Well?\">"
                 "<choice title=\"Bye.\" response=\"Later.\" result=\"CLOSE_DIALOGUE\"/>"
                 "</choices></talk>");
    ASSERT_TRUE(Singletons::writeData("data/dialogues/talk.xml", talk));
    auto speaker = std::make_shared<TestCreature>("Bob");
    speaker->setHealth(10);
    speaker->setDialogue(std::make_shared<Dialogue>(std::string("data/dialogues/talk.xml")));
    level->addCreature(speaker, 4, 5);
    const std::string aim = "Select a target to cast electric orb at and press [Enter]:";

    struct Case {
        const char* shown;
        std::function<void()> show;
        bool acts;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"a talk", [&] { view->showDialogue(speaker); }, false},
        {"a tutorial page",
         [&] {
             keyConfig->setTutorial(TutorialDefines::MOVE_BUTTONS_1, false);
             view->showTutorial(TutorialDefines::MOVE_BUTTONS_1);
         },
         true},
        // The flag goes with the start of the slide out, the talk stays until its end.
        {"a talk sliding out",
         [&] {
             view->showDialogue(speaker);
             view->showTutorial(0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        c.show();
        // Wrapped in a string so that the text is compared and not the pointers. The assertions
        // make sure that the talk was really loaded, since otherwise the blocking would be tested
        // without one.
        if (std::string(c.shown) == "a talk") {
            ASSERT_TRUE(view->isDialogueVisible());
            ASSERT_TRUE(view->getDialogueAnimation()->getData());
        }
        lines();

        // The bar's third hotkey belongs to index 2, where the orb was stored, because the hotkeys
        // are counted from 0.
        send(MIE::HOTKEY_3, nullptr, view->getActionBar());
        EXPECT_EQ(view->isCursorVisible(), c.acts) << "the bar's hotkey 3";
        EXPECT_EQ(lines(), c.acts ? std::vector<std::string>{aim} : std::vector<std::string>{});
        // Takes away the targeting cursor from the hotkey, so that the click below is a plain
        // click on the level.
        view->clearCursor();

        // (480, 300) is the middle of the 960 by 600 view, where the hero stands. Press and
        // release together make the click that asks for a rest.
        MouseEvent down(MouseEvent::MOUSE_PRESSED, 0, 0, 480, 300, 1, false, MouseEvent::BUTTON1);
        view->handleMouseEvent(down);
        MouseEvent up(MouseEvent::MOUSE_RELEASED, 0, 0, 480, 300, 1, false, MouseEvent::BUTTON1);
        view->handleMouseEvent(up);
        EXPECT_EQ(turnRequest(), c.acts ? ProcessInputState::REST : ProcessInputState::IDLE)
            << "a left click on the hero";

        // Page 0 closes whatever the case has left open, a talk as well as a tutorial page.
        // settle() then lets it slide out before the next case begins.
        view->showTutorial(0);
        settle();
        awaitHeroTurn();
        lines();
    }
}

// Clicks go to the windows in their own coordinates and have to come out at the view as a used
// spell or talent. The log line shows which one was used, and a list has to close after the click.
TEST_F(GameViewWindows, ClicksOnTheHotkeyBarTheSpellBookAndTheTalentListReachTheView) {
    hero->setSpellKnown(Spells::ELECTRIC_ORB, true);
    hero->setTalentKnown(Talents::SILENT_MOVE, true);
    hero->setHotkey(2, Spells::ELECTRIC_ORB, 0);
    // A left click as the window's own handling gets it, in its own pixels.
    const auto click = [](Animation& window, int x, int y) {
        MouseEvent down(MouseEvent::MOUSE_PRESSED, 0, 0, x, y, 1, false, MouseEvent::BUTTON1);
        window.handleMouseEvent(down);
        MouseEvent up(MouseEvent::MOUSE_RELEASED, 0, 0, x, y, 1, false, MouseEvent::BUTTON1);
        window.handleMouseEvent(up);
    };
    // Gives y 145, which falls on the first row in both lists, so the two cases share it.
    const int firstRow = 36 + 99 + 10;
    struct Case {
        const char* window;
        std::function<void()> open;
        std::function<void()> clickIt;
        std::string said;
        bool cursor;
    };
    const Case cases[] = {
        {"the hotkey bar's slot 3", [] {},
         [&] {
             // The third slot lies two offsets below the first; the extra 5 pixels in each
             // direction put the point inside the icon and not on its edge.
             click(*view->getActionBar(), ActionBarAnimation::getActionIconLeft() + 5,
                   ActionBarAnimation::getActionIconTop() +
                       2 * ActionBarAnimation::getActionIconOffset() + 5);
         },
         "Select a target to cast electric orb at and press [Enter]:", true},
        {"the spell book's first row",
         [&] {
             view->toggleCastWindow(true);
             view->getCastWindow()->selectSpell(Spells::ELECTRIC_ORB);
         },
         [&] { click(*view->getCastWindow(), 40, firstRow); },
         "Select a target to cast electric orb at and press [Enter]:", true},
        {"the talent list's first row",
         [&] {
             view->toggleTalentWindow();
             view->getTalentWindow()->selectTalent(Talents::SILENT_MOVE);
         },
         [&] { click(*view->getTalentWindow(), 40, firstRow); },
         "Select a direction to move silently at:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The list is brought to its resting place and the log is emptied before the click, so
        // that the one line compared afterwards comes from the click.
        c.open();
        settle();
        lines();
        c.clickIt();
        EXPECT_EQ(lines(), std::vector<std::string>{c.said});
        // The spell aims at a target and shows the cursor, while the talent only asks for a
        // direction, so no cursor is expected for it.
        EXPECT_EQ(view->isCursorVisible(), c.cursor);
        EXPECT_FALSE(view->isCastWindowVisible() || view->isTalentWindowVisible())
            << "a list used by a click closes";
        view->clearCursor();
        awaitHeroTurn();
    }
}

// Using a scroll or a potion from equip mode follows the use command. A refusal keeps the
// inventory open and the turn unused; a potion that is drunk closes it and uses the turn.
TEST_F(GameViewWindows, AnItemUsedInEquipModeIsReadDrunkOrRefusedAsTheUseCommandDoes) {
    hero->setTalentKnown(Talents::LITERACY_COMMON, false);
    struct Case {
        const char* name;
        std::shared_ptr<Item> item;
        std::vector<std::string> said;
        bool inventoryOpen;
        int turn;
    };
    const Case cases[] = {
        {"a scroll without literacy",
         thing<Scroll>("scroll"),
         {"You can't seem to figure out what to do with the scroll."},
         true,
         ProcessInputState::IDLE},
        {"a potion", thing<Potion>("potion"), {}, false, ProcessInputState::SKIP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->getItemArray()->removeAllItems();
        hero->getItemArray()->setItem(c.item, 0, 0);
        view->toggleInventory(Inv::EQUIP_ITEM);
        lines();
        send(MIE::ITEM_SELECTED_1, c.item, view->getInventoryAnimation());
        // For the potion the list is empty, which means that its lines are not checked, not that
        // there must be none.
        if (!c.said.empty()) {
            EXPECT_EQ(lines(), c.said);
        }
        EXPECT_EQ(view->isInventoryVisible(), c.inventoryOpen);
        EXPECT_EQ(turnRequest(), c.turn);
        view->toggleInventory(0);
        awaitHeroTurn();
    }
}

// The event is built by hand with no source and the inventory as its target. The potion has to
// stay on the floor and the turn unused, although the rest of the backpack is free.
TEST_F(GameViewWindows, DraggingLootOntoAnOccupiedCellUsesNoTurn) {
    auto potion = thing<Potion>("potion");
    level->addItem(potion, 5, 5);
    hero->getItemArray()->setItem(thing<Ring>("ring"), 0, 0);
    view->refreshLootAnimation();
    view->showLootAnimation();
    view->toggleInventory(Inv::EQUIP_ITEM);
    // No drop cell outside the delivery of the inventory's own drop: nothing happens.
    MIE drop(MIE::ITEM_D_N_D, potion, nullptr, view->getInventoryAnimation());
    view->handleMouseInterfaceEvent(drop);
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE);
    EXPECT_EQ(level->getItems(5, 5).size(), 1u);
}

// Tests the price on both sides of the limit. With 49 coins the sword stays in the stock and the
// gold is untouched; one more coin makes the 50 and the sale goes through.
TEST_F(GameViewWindows, BuyingPaysTheExactPriceAndRefusesWithoutGoldOrRoom) {
    auto m = merchant();
    auto sword = thing<Weapon>("sword", 100);
    sword->setTradable(true);
    sword->setIdentified(false); // offered unidentified, at half price
    m->getMerchandise()->addItem(sword);
    view->showLootAnimation(6, 5);
    // The base cost of 100 is halved because the sword is unidentified. The log lines and the
    // statistic below depend on this price.
    ASSERT_EQ(sword->getTradeCost(), 50);
    ASSERT_TRUE(hero->getItemArray()->addGoldCoins(49));
    lines();
    send(MIE::ITEM_SELECTED_1, sword, view->getLootAnimation());
    EXPECT_EQ(lines(), std::vector<std::string>{"You can't afford to buy the sword."});
    EXPECT_TRUE(m->getMerchandise()->contains(sword));
    EXPECT_EQ(gold(), 49);

    ASSERT_TRUE(hero->getItemArray()->addGoldCoins(1));
    send(MIE::ITEM_SELECTED_1, sword, view->getLootAnimation());
    EXPECT_EQ(lines(),
              std::vector<std::string>{"You buy the sword from the trader for 50 gold coins."});
    EXPECT_TRUE(hero->getItemArray()->contains(sword));
    EXPECT_FALSE(m->getMerchandise()->contains(sword));
    EXPECT_EQ(gold(), 0);
    // The sword is the one item left, so a gold pile that reaches 0 is removed and does not block
    // a cell.
    EXPECT_EQ(hero->getItemArray()->getItemCount(), 1) << "no empty gold pile is left";
    // Buying identifies the sword and takes off the mark of goods for sale, so it is priced as the
    // hero's own item from now on.
    EXPECT_TRUE(sword->isIdentified());
    EXPECT_FALSE(sword->isTradable());
    EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), 50);
    EXPECT_FALSE(view->getLootAnimation()->contains(sword)) << "the wares refilled";
    EXPECT_EQ(view->getInventoryMode(), Inv::BUY_ITEM);
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE) << "trading takes no turn";
}

// Checks the grammar of the trade lines: a stack is named with its count, a single item with the
// article, and a price of one is written as a gold coin.
TEST_F(GameViewWindows, PurchaseLinesNameStacksAndSingleCoins) {
    auto m = merchant();
    auto arrows = thing<Arrow>("arrow", 1);
    arrows->setItemCount(12);
    arrows->setTradable(true);
    auto pebble = thing<Weapon>("pebble", 1);
    pebble->setTradable(true);
    m->getMerchandise()->addItem(arrows);
    m->getMerchandise()->addItem(pebble);
    view->showLootAnimation(6, 5);
    ASSERT_TRUE(hero->getItemArray()->addGoldCoins(200));
    // Read before the purchase, because buying takes away the mark of goods for sale and the cost
    // could then differ from what was paid.
    const int price = arrows->getTradeCost();
    lines();
    view->buyItem(arrows);
    view->buyItem(pebble);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You buy 12 arrows from the trader for " +
                                            std::to_string(price) + " gold coins.",
                                        "You buy the pebble from the trader for a gold coin."}));

    // The builders' stack forms.
    view->printCantPlaceThereString(arrows);
    view->printYouCantAffordString(arrows);
    view->printDontHaveSpaceString(pebble);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You can't place those 12 arrows there.",
                                        "You can't afford to buy those 12 arrows.",
                                        "You don't have enough free space for the pebble."}));
}

// Both reasons for a refusal are present at once: an item of 7 by 7 cells fills the backpack, and
// the hero has no gold. The expected line fixes which one is told.
TEST_F(GameViewWindows, AFullBackpackIsToldBeforeTheGold) {
    auto m = merchant();
    auto chest = thing<Weapon>("greatsword", 10, 7, 7);
    chest->setTradable(true);
    auto sword = thing<Weapon>("sword", 10);
    sword->setTradable(true);
    m->getMerchandise()->addItem(sword);
    hero->getItemArray()->setItem(chest, 0, 0); // fills the whole backpack, and no gold
    view->showLootAnimation(6, 5);
    lines();
    view->buyItem(sword);
    EXPECT_EQ(lines(), std::vector<std::string>{"You don't have enough free space for the sword."});
    EXPECT_TRUE(m->getMerchandise()->contains(sword));
}

// The hero has no gold either, so the missing place is told before the missing money. The focus
// goes to the backpack, where room would have to be made, and the mode becomes selling.
TEST_F(GameViewWindows, DraggedPurchaseThatDoesNotFitMovesTheFocusToTheBackpack) {
    auto m = merchant();
    auto pike = thing<Weapon>("pike", 10, 1, 3);
    pike->setTradable(true);
    m->getMerchandise()->addItem(pike);
    view->showLootAnimation(6, 5);
    lines();
    view->dragAndBuyItem(pike); // no drop cell outside a drop: it does not fit anywhere
    EXPECT_EQ(lines(), std::vector<std::string>{"You can't place the pike there."});
    EXPECT_EQ(view->getInventoryMode(), Inv::SELL_ITEM);
    EXPECT_TRUE(m->getMerchandise()->contains(pike));
}

// Three refusals in a row, for an unidentified item, a pile of coins and a single coin. The
// wording changes from those to that with the count, and nothing changes hands.
TEST_F(GameViewWindows, SellingRefusalsKeepEverythingAsItWas) {
    auto m = merchant();
    view->showLootAnimation(6, 5);
    auto gem = thing<Ring>("gem");
    gem->setIdentified(false);
    hero->getItemArray()->addItem(gem);
    ASSERT_TRUE(hero->getItemArray()->addGoldCoins(7));
    // The ring was added first and has index 0, so the coins are at index 1.
    auto pile = hero->getItemArray()->getItem(1);
    // This coin is not in the backpack; it is there to get the singular form of the refusal.
    auto one = std::make_shared<Coin>();
    one->setItemCount(1);
    one->setIdentified(true);
    lines();
    view->sellItem(gem);
    view->sellItem(pile);
    view->sellItem(one);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"The trader is not interested in unidentified items.",
                                        "The trader is not interested to buy those.",
                                        "The trader is not interested to buy that."}));
    EXPECT_EQ(gold(), 7);
    EXPECT_TRUE(hero->getItemArray()->contains(gem));
    EXPECT_EQ(m->getMerchandise()->getItemCount(), 0);
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE);
}

// Selling a worn item has to take it out of its slot before it moves to the stock. The price is
// checked from both sides: the hero is paid the lower one, and the stock asks more for the same
// blade.
TEST_F(GameViewWindows, SellingAWornItemTakesItOffAndTheStockOffersItAtFullPrice) {
    auto m = merchant();
    view->showLootAnimation(6, 5);
    auto blade = thing<Weapon>("blade", 100);
    blade->setProperty(Item::WIELDABLE, true);
    hero->getItemArray()->addItem(blade);
    ASSERT_TRUE(Actions::equipItem(level, hero, blade, false, false));
    // Read before the sale, since the same call gives a higher value once the blade belongs to the
    // wares.
    const int paid = blade->getTradeCost();
    lines();
    view->toggleInventory(Inv::SELL_ITEM);
    // This event only prints the hint about the Ctrl-key. The blade is still worn afterwards, so
    // the direct call below can sell it.
    send(MIE::ITEM_SELECTED_1, blade, view->getInventoryAnimation());
    EXPECT_EQ(lines(),
              std::vector<std::string>{"You can sell the item by holding down the Ctrl-key."});
    view->sellItem(blade);
    EXPECT_EQ(lines(), std::vector<std::string>{"You sell the blade to the trader and receive " +
                                                std::to_string(paid) + " gold coins."});
    EXPECT_FALSE(hero->isEquipped(blade));
    EXPECT_TRUE(m->getMerchandise()->contains(blade));
    EXPECT_TRUE(view->getLootAnimation()->contains(blade)) << "shown in the wares at once";
    EXPECT_GT(blade->getTradeCost(), paid) << "buying it back costs more";
    EXPECT_EQ(gold(), paid);
}

// A bound item cannot leave its slot, so the sale fails by a direct sale as well as by a drag.
// Nothing may change halfway: the blade stays worn, the stock does not get it and no gold is paid.
TEST_F(GameViewWindows, AWornItemBoundToItsSlotIsNotSold) {
    auto m = merchant();
    view->showLootAnimation(6, 5);
    auto blade = thing<Weapon>("blade", 100);
    blade->setProperty(Item::WIELDABLE, true);
    blade->setProperty(Item::DISPELLABLE, true);
    hero->getItemArray()->addItem(blade);
    ASSERT_TRUE(Actions::equipItem(level, hero, blade, false, false));
    lines();
    for (const bool dragged : {false, true}) {
        view->sellItem(blade, dragged);
        EXPECT_EQ(lines(),
                  std::vector<std::string>{"You can't unequip that, it's magically bound to you!"});
    }
    EXPECT_TRUE(hero->isEquipped(blade));
    EXPECT_FALSE(m->getMerchandise()->contains(blade));
    EXPECT_TRUE(blade->isInspected());
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE);
}

// The sale has to be undone when the payment finds no room. The item is then back in the same
// cell, with no gold paid and the reason told.
TEST_F(GameViewWindows, GoldThatDoesNotFitReturnsTheItemToItsCell) {
    auto m = merchant();
    view->showLootAnimation(6, 5);
    // Everything but one cell full; the item sold frees its own cell, but 120 gold needs 3 piles.
    auto filler = thing<Weapon>("crate", 1, 7, 6);
    // The crate covers 7 by 6 cells, the six flasks take most of the last row, and the idol gets
    // the one cell left: 42 + 6 + 1 = 49, the whole backpack.
    hero->getItemArray()->setItem(filler, 0, 0);
    for (int x = 0; x < 6; ++x) {
        hero->getItemArray()->setItem(thing<Potion>("flask" + std::to_string(x), 1), x, 6);
    }
    auto idol = thing<Ring>("idol", 1000);
    hero->getItemArray()->setItem(idol, 6, 6);
    // Keeps the test meaningful if prices change: the payment must be too large for the single
    // cell that the sold idol frees.
    ASSERT_GT(idol->getTradeCost(), 100);
    lines();
    view->sellItem(idol, true);
    EXPECT_EQ(lines(),
              std::vector<std::string>{"You don't have enough free space to carry all the gold."});
    EXPECT_EQ(hero->getItemArray()->getItem(6, 6), idol);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(view->getInventoryMode(), Inv::BUY_ITEM) << "a refused drag gives the wares focus";
}

// Goes up to the limit in two steps. The spoon's 30 per cent is 1.2 and pays 1, so 2399 becomes
// 2400 and the challenge stays open; the cup's 50.1 pays 50 and makes exactly 2450, which
// completes it.
TEST_F(GameViewWindows, SellingUpToTheMisersGoldCompletesTheChallenge) {
    auto m = merchant();
    view->showLootAnimation(6, 5);
    ASSERT_TRUE(hero->getItemArray()->addGoldCoins(2399));
    auto spoon = thing<Ring>("spoon", 4); // 30 per cent of 4: one coin short of the mark
    auto cup = thing<Ring>("cup", 167);   // 30 per cent of 167: 50 coins, to exactly 2450
    hero->getItemArray()->addItem(spoon);
    hero->getItemArray()->addItem(cup);
    ASSERT_EQ(spoon->getTradeCost(), 1);
    ASSERT_EQ(cup->getTradeCost(), 50);
    view->sellItem(spoon);
    EXPECT_FALSE(keyConfig->getChallenge(RewardDefines::THE_SCROOGE)) << "2400 coins";
    EXPECT_EQ(lines().back(), "You sell the spoon to the trader and receive a gold coin.");
    view->sellItem(cup);
    EXPECT_EQ(gold(), 2450);
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::THE_SCROOGE));
}

// Both the level's and the test's references are dropped, so the merchant is gone while the view
// may still expect a trade. Buying and selling must then do nothing, without a line and without
// touching the gold.
TEST_F(GameViewWindows, AGoneMerchantEndsATradeStepSilently) {
    auto m = merchant();
    auto sword = thing<Weapon>("sword", 10);
    sword->setTradable(true);
    m->getMerchandise()->addItem(sword);
    ASSERT_TRUE(hero->getItemArray()->addGoldCoins(50));
    level->removeCreature(m);
    m.reset();
    lines();
    view->buyItem(sword);
    view->sellItem(hero->getItemArray()->getItem(0));
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(gold(), 50);
}

// Keys by their default bindings.
constexpr int KEY_ALT = 18, KEY_ENTER = 10, KEY_RIGHT = 39, KEY_EQUIP = 69, KEY_DROP = 68,
              KEY_THROW = 70, KEY_EXERT = 88, KEY_CAST = 67, KEY_TAB = 9, KEY_ESCAPE = 27;

// Works through the view's key handling, so a test covers the binding and the conditions for each
// key as well as the action behind it.
class GameViewWindowKeys : public GameViewWindows {
protected:
    // Sends just the press. A key therefore counts as held until up() is called for it, which
    // matters for the loot key.
    void key(int code, char32_t ch = KeyEvent::CHAR_UNDEFINED) {
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, 0, code, ch);
        view->handleKeyEvent(event);
    }
    void up(int code) {
        KeyEvent event(KeyEvent::KEY_RELEASED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        view->handleKeyEvent(event);
    }
};

// Pressing a key twice opens and closes its mode. Another item key switches the mode in place, but
// only once the window has come to rest.
TEST_F(GameViewWindowKeys, ItemKeysToggleTheirModeAndSwitchBetweenThemInPlace) {
    struct Case {
        int key, mode;
    };
    for (const Case c : {Case{KEY_EQUIP, Inv::EQUIP_ITEM}, Case{KEY_DROP, Inv::DROP_ITEM},
                         Case{KEY_THROW, Inv::THROW_ITEM}}) {
        SCOPED_TRACE(c.mode);
        key(c.key);
        EXPECT_EQ(view->getInventoryMode(), c.mode);
        // The second press comes when the slide is over, as item keys for another mode are ignored
        // during it.
        settle();
        key(c.key);
        EXPECT_FALSE(view->isInventoryVisible());
        settle();
    }
    key(KEY_DROP);
    key(KEY_EQUIP); // while it still slides in, another mode is ignored
    EXPECT_EQ(view->getInventoryMode(), Inv::DROP_ITEM);
    settle();
    const int restX = view->getInventoryAnimation()->getX();
    output->take();
    key(KEY_EQUIP);
    EXPECT_EQ(view->getInventoryMode(), Inv::EQUIP_ITEM);
    EXPECT_EQ(view->getInventoryAnimation()->getX(), restX);
    EXPECT_TRUE(output->take().empty()) << "a click, but no window cue";

    // The list keys take the place beside it; the inventory makes way.
    key(KEY_EXERT);
    EXPECT_TRUE(view->isTalentWindowVisible());
    EXPECT_FALSE(view->isInventoryVisible());
    // Follows the talent key without a settle(), so the list keys also work while a list is still
    // sliding in.
    key(KEY_CAST);
    EXPECT_TRUE(view->isCastWindowVisible());
    EXPECT_FALSE(view->isTalentWindowVisible());
}

// Tab moves the focus between the wares and the backpack, and the inventory's mode follows it.
// Escape ends both halves of the trade with one press.
TEST_F(GameViewWindowKeys, TabHandsTheTradeFocusOverAndEscapeEndsTheTrade) {
    auto m = merchant();
    m->getMerchandise()->addItem(thing<Potion>("potion"));
    view->showLootAnimation(6, 5);
    key(KEY_TAB);
    EXPECT_EQ(view->getInventoryMode(), Inv::SELL_ITEM);
    EXPECT_FALSE(view->isLootWindowFocused());
    key(KEY_TAB);
    EXPECT_EQ(view->getInventoryMode(), Inv::BUY_ITEM);
    EXPECT_TRUE(view->isLootWindowFocused());
    key(KEY_ESCAPE, U'\x1b');
    EXPECT_FALSE(view->isInventoryVisible());
    EXPECT_FALSE(view->isLootWindowVisible());
    EXPECT_TRUE(client->codes.empty()) << "closing windows is not the menu";
    // With no window left to close, the second Escape reaches the client.
    key(KEY_ESCAPE, U'\x1b');
    EXPECT_EQ(client->codes, std::vector<int>{100});
}

// While a talent waits for an item, the equip key may not switch the mode, or the pick would be
// lost without notice. Escape ends it and says so in the log.
TEST_F(GameViewWindowKeys, EscapeCancelsAnItemPickForATalent) {
    view->toggleInventory(Inv::DEADLY_THROW);
    key(KEY_EQUIP); // no item key acts while the inventory waits for a talent's pick
    EXPECT_EQ(view->getInventoryMode(), Inv::DEADLY_THROW);
    lines();
    key(KEY_ESCAPE, U'\x1b');
    EXPECT_EQ(lines(), std::vector<std::string>{"Action cancelled."});
    EXPECT_FALSE(view->isInventoryVisible());
}

// The window stays open while the key is held, and steering and Enter act on the loot in the
// meantime. The release at the end closes it although one item is still on the floor.
TEST_F(GameViewWindowKeys, TheLootKeyShowsTheOwnCellWhileHeldAndEnterTakesTheCursorItem) {
    auto first = thing<Potion>("potion");
    auto second = thing<Weapon>("dagger");
    level->addItem(first, 5, 5);
    level->addItem(second, 5, 5);
    key(KEY_ALT);
    EXPECT_TRUE(view->isLootWindowVisible());
    EXPECT_FALSE(view->getLootLocation()) << "the hero's own cell";
    EXPECT_EQ(view->getLootAnimation()->getItemCount(), 2);
    // With the loot window open the arrow moves its cursor to column 1. The unused turn proves
    // that the hero did not step.
    key(KEY_RIGHT); // steers the loot grid, not the hero
    EXPECT_EQ(view->getLootAnimation()->getCursorX(), 1);
    EXPECT_EQ(turnRequest(), ProcessInputState::IDLE);
    // Which of the two items lies at the cursor depends on the sorting, so it is read from the
    // window and not assumed.
    const auto picked = view->getLootAnimation()->getItem();
    ASSERT_TRUE(picked);
    key(KEY_ENTER);
    EXPECT_TRUE(hero->getItemArray()->contains(picked));
    EXPECT_EQ(turnRequest(), ProcessInputState::SKIP);
    up(KEY_ALT);
    EXPECT_FALSE(view->isLootWindowVisible());
}

// In drop mode Enter moves the item under the cursor from the backpack to the hero's cell and uses
// the turn. The cursor is put on the flask's cell first, so the test does not depend on where it
// starts.
TEST_F(GameViewWindowKeys, EnterInTheInventoryActsByItsMode) {
    auto flask = thing<Potion>("flask");
    hero->getItemArray()->setItem(flask, 0, 0);
    view->toggleInventory(Inv::DROP_ITEM);
    view->getInventoryAnimation()->setCursorLocation(0, 0);
    key(KEY_ENTER);
    EXPECT_FALSE(hero->getItemArray()->contains(flask));
    EXPECT_EQ(level->getTopItem(5, 5), flask);
    EXPECT_EQ(turnRequest(), ProcessInputState::SKIP);
}

// After the death the equip key does nothing. Enter is pressed twice, but the client must get its
// code just once.
TEST_F(GameViewWindowKeys, EnterAfterDeathReportsTheDeathOnce) {
    hero->setHealth(0);
    key(KEY_EQUIP); // nothing but the history and Enter while dead
    EXPECT_FALSE(view->isInventoryVisible());
    key(KEY_ENTER);
    key(KEY_ENTER);
    EXPECT_EQ(client->codes, std::vector<int>{666});
    EXPECT_TRUE(hero->isFaceCover());
    ASSERT_FALSE(client->focusRequests.empty());
    EXPECT_EQ(client->focusRequests.back(), nullptr);
}

// The name comes from the same table that the game uses and the scroll is identified, so log lines
// can be compared with the scroll's own name.
std::shared_ptr<Scroll> scrollOf(int effect) {
    auto scroll = std::make_shared<Scroll>();
    scroll->setEffect(effect);
    scroll->setName(Scrolls::getName(effect));
    scroll->setIdentified(true);
    scroll->setSize(1, 1);
    return scroll;
}

// Only the spells and scrolls that also work on items turn their shown cursor into a pick; the
// cursor then hides but keeps what it casts.
TEST_F(GameViewWindowKeys, TheEquipKeyTurnsOnlyAnItemCursorIntoAPick) {
    struct Case {
        const char* what;
        int type, spell, scrollEffect; // a scroll cursor when scrollEffect is not 0
        bool turns;
    };
    const Case cases[] = {
        {"dispel magic", TargetingCursor::CAST_CURSOR, Spells::DISPEL_MAGIC, 0, true},
        {"remove curse", TargetingCursor::CAST_CURSOR, Spells::REMOVE_CURSE, 0, true},
        {"release soul", TargetingCursor::CAST_CURSOR, Spells::RELEASE_SOUL, 0, true},
        {"flaming orb", TargetingCursor::CAST_CURSOR, Spells::FLAMING_ORB, 0, false},
        {"blessing", TargetingCursor::SCROLL_CURSOR, 0, Scrolls::BLESSING, true},
        {"dispel", TargetingCursor::SCROLL_CURSOR, 0, Scrolls::DISPEL, true},
        {"teleport", TargetingCursor::SCROLL_CURSOR, 0, Scrolls::TELEPORT, false},
        {"look", TargetingCursor::LOOK_CURSOR, 0, 0, false},
    };
    const auto& cursor = view->getTargetingCursor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto scroll = c.scrollEffect != 0 ? scrollOf(c.scrollEffect) : nullptr;
        // The kind of cursor and its spell or scroll decide whether the equip key may act.
        // Blindness does not come into it here, so the log has to stay empty.
        cursor->setData(c.type, 0, 0, 8, 0, c.spell, scroll);
        lines();
        key(KEY_EQUIP);
        EXPECT_EQ(view->isCursorVisible(), !c.turns);
        // What the cursor holds is the same whether it was hidden or not, because the later pick
        // still needs to know what to cast.
        EXPECT_EQ(cursor->getType(), c.type);
        EXPECT_EQ(cursor->getSpell(), c.spell);
        EXPECT_EQ(cursor->getItem(), scroll);
        EXPECT_EQ(view->isInventoryVisible(), c.turns);
        EXPECT_EQ(view->getInventoryMode(), c.turns ? Inv::SELECT_ITEM : 0);
        EXPECT_TRUE(lines().empty()) << "no refusal, and the blindness test is not asked";
        EXPECT_EQ(turnRequest(), ProcessInputState::IDLE);
        // Cleared so that the next case does not start with the cursor of this one, which can be
        // hidden and still set.
        cursor->clearData();
        if (view->isInventoryVisible()) {
            view->toggleInventory(0);
            settle();
        }
    }
}

// The picked item takes the scroll or the spell; the scroll is read up, the turn passes, and
// the pick ends with the cursor cleared and the inventory closed, a refused pick too.
TEST_F(GameViewWindowKeys, ThePickedItemTakesTheCursorsScrollOrSpell) {
    struct Case {
        const char* what;
        int spell, scrollEffect;
        bool pickTheScroll;
        // The rolls for the spell in the order they are drawn. The scroll cases plan none.
        std::vector<double> draws;
        // The dagger afterwards; whether a landed spell lifts the curse is the rules' roll.
        std::optional<bool> cursed;
        bool blessed;
        int request;
    };
    const Case cases[] = {
        {"a blessing lifts a curse",
         0,
         Scrolls::BLESSING,
         false,
         {},
         false,
         false,
         ProcessInputState::SKIP},
        {"a dispel takes the blessing",
         0,
         Scrolls::DISPEL,
         false,
         {},
         false,
         false,
         ProcessInputState::SKIP},
        {"the scroll on itself",
         0,
         Scrolls::BLESSING,
         true,
         {},
         true,
         false,
         ProcessInputState::IDLE},
        {"remove curse",
         Spells::REMOVE_CURSE,
         0,
         false,
         {D6.shows(6).value, D6.shows(5).value},
         std::nullopt,
         false,
         ProcessInputState::SKIP},
    };
    const auto& cursor = view->getTargetingCursor();
    const auto& pack = hero->getItemArray();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dagger = thing<Weapon>("dagger");
        // The dagger starts in the state that the scroll is meant to remove: blessed for the
        // dispel, cursed for the others.
        const bool dispelling = c.scrollEffect == Scrolls::DISPEL;
        dagger->setCursed(!dispelling);
        dagger->setBlessed(dispelling);
        pack->setItem(dagger, 0, 0);
        const auto scroll = c.scrollEffect != 0 ? scrollOf(c.scrollEffect) : nullptr;
        if (scroll) {
            pack->setItem(scroll, 1, 0);
            cursor->setData(TargetingCursor::SCROLL_CURSOR, 0, 0, 8, 0, 0, scroll);
        } else {
            hero->setSpellKnown(c.spell, true);
            // Fills the energy to its maximum, for example 20 - 5 = 15 more at 5 of 20, so that
            // the spell does not fail for lack of it.
            hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
            cursor->setData(TargetingCursor::CAST_CURSOR, 0, 0, 1, 0, c.spell, nullptr);
        }
        key(KEY_EQUIP);
        settle();
        view->getInventoryAnimation()->setCursorLocation(c.pickTheScroll ? 1 : 0, 0);
        ASSERT_EQ(view->getInventoryAnimation()->getItem(),
                  c.pickTheScroll ? std::shared_ptr<Item>(scroll) : dagger);
        // Taken before Enter, since the cast may change the curse or blessing while the log names
        // the dagger as it was.
        const std::string daggerName = dagger->getPrefixedName(false).value_or("?");
        lines();
        output->take();
        {
            // Lives only for the key press, so the planned rolls are not used up by anything
            // before or after it.
            PlannedRandom dice(c.draws);
            key(KEY_ENTER);
        }
        const auto said = lines();
        if (c.pickTheScroll) {
            EXPECT_EQ(said, std::vector<std::string>{
                                "You can't cast a scroll on itself, nice try though!"});
            const auto cues = output->take();
            EXPECT_NE(std::find(cues.begin(), cues.end(), "sounds/actions/cantUse.wav"),
                      cues.end());
        } else {
            ASSERT_FALSE(said.empty());
            // Only the first line is compared, as the effect may add lines of its own after it.
            EXPECT_EQ(said.front(), "You cast " +
                                        (scroll ? scroll->getTheName(false).value_or("?")
                                                : Spells::getLowerCaseName(c.spell).value_or("?")) +
                                        " on " + daggerName + ".");
        }
        if (c.cursed) {
            EXPECT_EQ(dagger->isCursed(), *c.cursed);
        }
        EXPECT_EQ(dagger->isBlessed(), c.blessed);
        if (scroll) {
            // A scroll is used up by the cast. It stays only when it was itself the pick, because
            // that one is refused.
            EXPECT_EQ(pack->contains(scroll), c.pickTheScroll) << "a read scroll is gone";
        }
        EXPECT_EQ(turnRequest(), c.request);
        EXPECT_FALSE(view->isCursorVisible());
        EXPECT_EQ(cursor->getType(), 0);
        EXPECT_FALSE(cursor->getItem());
        EXPECT_FALSE(view->isInventoryVisible());
        EXPECT_EQ(view->getInventoryMode(), 0);

        settle();
        pack->removeAllItems();
        awaitHeroTurn();
    }
}

// An amulet whose spell works on items waits hidden for the pick; a click in the inventory casts
// it there, and the amulet then rests.
TEST_F(GameViewWindowKeys, AnAmuletsItemSpellLandsOnTheClickedItem) {
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(Amulets::DIVINATION);
    amulet->setIdentified(true);
    // Worn directly in its slot, from where the spell book offers its spell.
    hero->getEquipment()->setItem(Equipment::AMULET, amulet);
    auto dagger = thing<Weapon>("dagger");
    dagger->setIdentified(false);
    hero->getItemArray()->setItem(dagger, 0, 0);
    view->toggleCastWindow(true);
    view->getCastWindow()->setSchool(CastWindowAnimation::ARCANE_TAB);
    lines();
    // Casting asks for an item at once: the spell book closes, the inventory opens for the pick
    // and one line is logged. The cursor is not shown but keeps its type, from which the pick
    // later knows that the amulet is casting.
    view->castSpellAt(true);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_FALSE(view->isCursorVisible());
    EXPECT_EQ(view->getTargetingCursor()->getType(), TargetingCursor::AMULET_CURSOR);
    EXPECT_EQ(view->getInventoryMode(), Inv::SELECT_ITEM);
    EXPECT_FALSE(view->isCastWindowVisible());
    settle();

    {
        // Two sixes: the amulet does not wear out.
        PlannedRandom dice({D6.shows(6).value, D6.shows(6).value});
        // Sent as a click in the inventory, not with Enter, so this also covers the mouse way of
        // ending a pick.
        send(MIE::ITEM_SELECTED_1, dagger, view->getInventoryAnimation());
    }
    const auto said = lines();
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(said.front().starts_with("You cast ")) << said.front();
    EXPECT_TRUE(dagger->isIdentified());
    // After the cast the amulet has to rest before it can be used again. It is still in its slot,
    // so it was not used up like a scroll.
    EXPECT_GT(amulet->getCooldown(), 0);
    EXPECT_EQ(hero->getEquipment()->getItem(Equipment::AMULET), amulet);
    EXPECT_EQ(turnRequest(), ProcessInputState::SKIP);
    EXPECT_EQ(view->getTargetingCursor()->getType(), 0);
    EXPECT_FALSE(view->isInventoryVisible());
}

} // namespace
} // namespace quarn::test
