/*
 * Sends presses, traverse commands, keys, mouse and focus events to a town screen and checks what
 * comes back: widget state, focus requests, client codes, sounds and log lines. The fixture builds
 * hero, stocks and town together, and a test calls makeTown again when it needs another window
 * size or a fresh hero. Most events go straight to the town's handlers, while the last test plays
 * them through the surface. Focus requests, codes, sounds and log lines pile up, so a test empties
 * them before the step it wants to judge. Opening or closing the inventory starts a slide on the
 * manual clock, which settle() or drawn frames must run out.
 */
#include "game/animations/TownFixture.h"

#include "animations/events/MouseInterfaceEvent.h"
#include "defines/ButtonDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/Potion.h"
#include "equipment/Weapon.h"
#include "gfx/MouseCursor.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "support/game/LevelPicture.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn::test {
namespace {

using Inv = InventoryAnimation;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TownHub : public TownTest {};

// Each row builds a town for one tile and window size, then shows it again for several heroes.
TEST_F(TownHub, LayoutAndOffersFollowTheWindowAndTheHero) {
    struct Case {
        int tile, w, h;
        int buttonX, buttonY, frameX, frameY, restX, restY, offset;
    };
    const Case cases[] = {{32, 960, 600, 4, 86, 182, 112, 692, 14, 258},
                          {48, 1440, 900, 13, 133, 289, 173, 1041, 45, 372}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // The tile size has to be set before makeTown, so that the new town is laid out with it.
        ImageDefines::setTileSize(c.tile);
        makeTown(c.w, c.h);
        // Taken after makeTown, which replaces the town; widgets fetched earlier would belong to
        // the previous one.
        const auto& ui = town->widgets();
        EXPECT_EQ(ui.buttonFrame->getX(), c.buttonX);
        EXPECT_EQ(ui.buttonFrame->getY(), c.buttonY);
        // These frames share one position, which works because the town keeps a single service
        // frame open at a time.
        for (const auto& frame : {ui.tradeFrame, ui.repairFrame, ui.dispelFrame, ui.resetFrame}) {
            EXPECT_EQ(frame->getX(), c.frameX);
            EXPECT_EQ(frame->getY(), c.frameY);
        }
        EXPECT_EQ(town->getInventoryRestX(), c.restX);
        EXPECT_EQ(town->getInventoryRestY(), c.restY);

        struct Offer {
            int level;
            bool bossSpawned;
            bool quest, challenge;
            int challengeX;
        };
        // The quest appears between levels 10 and 11, and the spawned boss takes it away at level
        // 20. With both offers shown the challenge stands to the right of the quest, at 182 + 258
        // = 440 in the small layout and 289 + 372 = 661 in the large one; alone it moves into the
        // quest's place at 182 or 289. The zeros belong to hidden challenges and are not compared.
        const Offer offers[] = {{20, false, true, true, c.frameX + c.offset},
                                {20, true, false, true, c.frameX},
                                {10, false, false, false, 0},
                                {11, false, true, false, 0}};
        for (const Offer& o : offers) {
            SCOPED_TRACE(o.level);
            hero->setLevel(o.level);
            hero->setEncounter(Player::DEDODU_SPAWNED, o.bossSpawned);
            // The level and the encounter changed after the town was shown, so it is shown again
            // to bring the offers up to date.
            town->setVisible(true);
            EXPECT_EQ(ui.questFrame->isVisible(), o.quest);
            EXPECT_EQ(ui.challengeFrame->isVisible(), o.challenge);
            if (o.challenge) {
                EXPECT_EQ(ui.challengeFrame->getX(), o.challengeX);
                EXPECT_EQ(ui.challengeFrame->getY(), c.frameY);
            }
            // An offer that is shown still keeps its button disabled until its box is ticked.
            EXPECT_FALSE(ui.questButton->isEnabled());
            EXPECT_FALSE(ui.challengeButton->isEnabled());
        }
    }
}

// Every description of the town is read without scrolling: its areas have no bars.
TEST_F(TownHub, EveryDescriptionFitsItsFrameAtBothLayouts) {
    struct Case {
        int tile, w, h;
    };
    // The middle row keeps the small tile in a wider window, so the texts are also measured where
    // window and tile do not grow together.
    for (const Case& c : {Case{32, 960, 600}, Case{32, 1280, 800}, Case{48, 1440, 900}}) {
        SCOPED_TRACE(c.w);
        ImageDefines::setTileSize(c.tile);
        makeTown(c.w, c.h);
        int areas = 0;
        // A std::function rather than auto, because the lambda has to call itself for the
        // children. An ASSERT inside it leaves just the current call, and the callers go on with
        // the remaining nodes.
        std::function<void(const std::shared_ptr<Animation>&)> walk =
            [&](const std::shared_ptr<Animation>& node) {
                // The walk over the children ends at the first null, so getChild is relied on to
                // return null past the last one.
                for (int i = 0; auto child = node->getChild(i); ++i) {
                    if (auto area = std::dynamic_pointer_cast<TextAreaAnimation>(child)) {
                        ++areas;
                        const auto lines = area->getLines();
                        // The failure message below reads lines.back(), which is undefined on an
                        // empty list, so this check has to come first.
                        ASSERT_FALSE(lines.empty());
                        EXPECT_LE(area->getContentHeight(), area->getHeight())
                            << "cut off after: " << lines.back();
                    }
                    walk(child);
                }
            };
        walk(town);
        // Without this the test would pass even if the walk had met no text area at all.
        EXPECT_GT(areas, 0);
    }
}

TEST_F(TownHub, WithoutAHeroTheTownStillShowsAndTheInfoLineReadsItsDefaults) {
    // The coins give the label a value other than its default, so the later "0" proves that the
    // line was written anew and not just left as it was.
    pack()->addGoldCoins(120);
    town->setVisible(true);
    EXPECT_EQ(town->widgets().goldCoinsLabel->getText(), "120");
    // The fixture still holds its hero; what goes is the global pointer to the player.
    Singletons::player = nullptr;
    town->setVisible(true);
    EXPECT_EQ(town->widgets().goldCoinsLabel->getText(), "0");
    EXPECT_EQ(town->widgets().encounterLabel->getText(), "~3%");
    EXPECT_FALSE(town->widgets().resetButton->isEnabled());
    EXPECT_FALSE(town->widgets().questFrame->isVisible());
    // Closing with nothing open and no hero must not fail either.
    command(town->widgets().tradeButton, "FOCUS_TRAVERSE_ESCAPE");
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::MENU_BUTTON}));
}

// Opens one service after another without closing the previous one, and checks that frame,
// inventory, button opacity and focus move along together.
TEST_F(TownHub, OneServiceFrameAtATimeWithItsButtonActive) {
    const auto& ui = town->widgets();
    pressButton(ui.repairButton);
    EXPECT_EQ(town->getOpenFrame(), ui.repairFrame);
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_REPAIR);
    EXPECT_TRUE(ui.infoIconLayer->isVisible());
    for (const auto& button : town->serviceButtons()) {
        EXPECT_EQ(button->getOpacity(), button == ui.repairButton ? 1.0 : 0.5);
    }
    pressButton(ui.restButton);
    EXPECT_EQ(town->getOpenFrame(), ui.restFrame);
    // The inn has no inventory mode, so changing to it must also put away the inventory that the
    // repair service had opened.
    EXPECT_FALSE(town->isInventoryVisible());
    EXPECT_EQ(lastFocus(), ui.feastAndRest);

    pressButton(ui.resetButton);
    EXPECT_EQ(town->getOpenFrame(), ui.resetFrame);
    EXPECT_FALSE(ui.resetDungeon->isEnabled());
    EXPECT_EQ(lastFocus(), ui.resetQuery);
    // The confirmation is compared exactly: lower case or a trailing space leaves the button
    // disabled.
    for (const char* typed : {"reset", "RESET ", ""}) {
        ui.resetQuery->setText(std::string(typed));
        EXPECT_FALSE(ui.resetDungeon->isEnabled()) << typed;
    }
    ui.resetQuery->setText(std::string("RESET"));
    EXPECT_TRUE(ui.resetDungeon->isEnabled());

    // A second press of an open service does not rebuild it; the focus still moves.
    ui.resetQuery->setText(std::string("RESET"));
    // Emptied so that the focus found below must come from the second press and not from the
    // first.
    client->focusRequests.clear();
    pressButton(ui.resetButton);
    // The frame came up with this button disabled, so finding it still enabled shows that the
    // opening steps did not run again.
    EXPECT_TRUE(ui.resetDungeon->isEnabled());
    EXPECT_EQ(lastFocus(), ui.resetQuery);
    pressButton(ui.tradeButton);
    settle();
    client->focusRequests.clear();
    pressButton(ui.tradeButton);
    // Trade gives the focus to the town node itself and not to a widget, since that node handles
    // Tab and the category keys.
    EXPECT_EQ(lastFocus(), town);
    EXPECT_EQ(town->getOpenFrame(), ui.tradeFrame);
    EXPECT_TRUE(town->isTradeWindowVisible());
}

// The same command does two jobs: with a frame open it closes it and gives the focus back to that
// service's button, and with nothing open it sends the menu code.
TEST_F(TownHub, EscapeClosesTheFrameFirstAndThenAsksForTheMenu) {
    const auto& ui = town->widgets();
    pressButton(ui.restButton);
    command(ui.restButton, "FOCUS_TRAVERSE_ESCAPE");
    EXPECT_EQ(town->getOpenFrame(), nullptr);
    EXPECT_EQ(lastFocus(), ui.restButton);
    // The first Escape must be used up by the frame; a code here would mean that one press did
    // both.
    EXPECT_TRUE(client->codes.empty());
    for (const auto& button : town->serviceButtons()) {
        EXPECT_EQ(button->getOpacity(), 1.0);
    }
    command(ui.restButton, "FOCUS_TRAVERSE_ESCAPE");
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::MENU_BUTTON}));
}

// The tested part of the ring runs rest, reset, enter, quest box, quest button, challenge box and
// back to trade. Hidden frames and disabled buttons are skipped in both directions. Going back
// from trade with both offers shown, for example, passes the disabled challenge button and stops
// at the challenge box.
TEST_F(TownHub, FocusTraversalFollowsTheVisibleFramesAndEnabledButtons) {
    const auto& ui = town->widgets();
    using Ptr = std::shared_ptr<Animation>;
    struct Case {
        const char* what;
        Ptr source;
        bool forward;
        bool quest, challenge, resetEnabled, questButtonEnabled;
        Ptr expected;
    };
    const Case cases[] = {
        {"trade back, no offers", ui.tradeButton, false, false, false, true, false, ui.enterButton},
        {"trade back to the challenge box", ui.tradeButton, false, true, true, true, false,
         ui.challengeCheckBox},
        {"trade back to the quest box", ui.tradeButton, false, true, false, true, false,
         ui.questCheckBox},
        {"trade back to the enabled quest button", ui.tradeButton, false, true, false, true, true,
         ui.questButton},
        {"rest skips a disabled reset", ui.restButton, true, false, false, false, false,
         ui.enterButton},
        {"rest to reset", ui.restButton, true, false, false, true, false, ui.resetButton},
        {"enter back skips a disabled reset", ui.enterButton, false, false, false, false, false,
         ui.restButton},
        {"enter on to the quest box", ui.enterButton, true, true, true, true, false,
         ui.questCheckBox},
        {"enter on to the challenge box", ui.enterButton, true, false, true, true, false,
         ui.challengeCheckBox},
        {"enter wraps to trade", ui.enterButton, true, false, false, true, false, ui.tradeButton},
        {"quest box on past a disabled button", ui.questCheckBox, true, true, true, true, false,
         ui.challengeCheckBox},
        {"quest box on to its button", ui.questCheckBox, true, true, false, true, true,
         ui.questButton},
        {"challenge box back to the quest box", ui.challengeCheckBox, false, true, true, true,
         false, ui.questCheckBox},
        {"challenge box back to enter", ui.challengeCheckBox, false, false, true, true, false,
         ui.enterButton},
        {"challenge box on past its disabled button", ui.challengeCheckBox, true, false, true, true,
         false, ui.tradeButton},
        {"repair back", ui.repairButton, false, false, false, true, false, ui.tradeButton},
        {"cure on", ui.cureButton, true, false, false, true, false, ui.restButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Visibility and enabling are set by hand in each pass, so a row depends neither on the
        // hero's level nor on the row before it.
        ui.questFrame->setVisible(c.quest);
        ui.challengeFrame->setVisible(c.challenge);
        ui.resetButton->setEnabled(c.resetEnabled);
        ui.questButton->setEnabled(c.questButtonEnabled);
        ui.challengeButton->setEnabled(false);
        // With the list emptied, a traversal that asks for no focus makes lastFocus() return null
        // and the row fails, instead of matching a leftover request.
        client->focusRequests.clear();
        command(c.source, c.forward ? "FOCUS_TRAVERSE_FORWARD" : "FOCUS_TRAVERSE_BACKWARD");
        EXPECT_EQ(lastFocus(), c.expected);
    }
}

TEST_F(TownHub, CheckingAnOfferEnablesItsButtonAndTheInnButtonClosesItsFrame) {
    const auto& ui = town->widgets();
    // The box is changed before the command is sent, so the town finds the new state when it
    // reacts to the selection.
    ui.questCheckBox->setChecked(true);
    command(ui.questCheckBox, "FOCUS_TRAVERSE_SELECT");
    EXPECT_TRUE(ui.questButton->isEnabled());
    ui.questCheckBox->setChecked(false);
    command(ui.questCheckBox, "FOCUS_TRAVERSE_SELECT");
    EXPECT_FALSE(ui.questButton->isEnabled());

    pressButton(ui.restButton);
    // Going forward from the inn's button leads out of the frame: it closes and the focus returns
    // to the button that opened it.
    command(ui.feastAndRest, "FOCUS_TRAVERSE_FORWARD");
    EXPECT_EQ(town->getOpenFrame(), nullptr);
    EXPECT_EQ(lastFocus(), ui.restButton);
}

// One long sequence on a single town, in which each block starts from the state the previous one
// left; moving or removing a block changes what the later ones test.
TEST_F(TownHub, KeysOnTheTownNode) {
    const auto& ui = town->widgets();
    // Tab switches buying and selling with the tab sound.
    pressButton(ui.tradeButton);
    settle();
    // The result is dropped on purpose: the call discards sounds from opening the trade, so the
    // next count covers just the Tab press.
    tabSounds();
    EXPECT_TRUE(key(KeyEvent::VK_TAB));
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_SELL);
    EXPECT_EQ(tabSounds(), 1);
    key(KeyEvent::VK_TAB);
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_BUY);

    // The plus and minus keys walk the categories, wrapping both ways.
    key(KeyEvent::VK_SUBTRACT);
    EXPECT_EQ(ui.tradeField->getTitle(), "Rations (7 / 7)");
    key(KeyEvent::VK_ADD);
    EXPECT_EQ(ui.tradeField->getTitle(), "Weapons (1 / 7)");

    // In the crafts Tab closes the inventory, and the frame with it.
    pressButton(ui.identifyButton);
    settle();
    key(KeyEvent::VK_TAB);
    EXPECT_FALSE(town->isInventoryVisible());
    EXPECT_EQ(town->getOpenFrame(), nullptr);
    settle();
    // Nothing is left for Tab; the first Escape then asks for the menu.
    EXPECT_TRUE(key(KeyEvent::VK_TAB));
    EXPECT_TRUE(client->codes.empty());
    key(KeyEvent::VK_ESCAPE);
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::MENU_BUTTON}));

    // Alt+F4 reaches the window system untouched; F4 alone asks for the challenges.
    client->codes.clear();
    // Both F4 events below are built alike and carry no trace of Alt, so the town has to remember
    // the key from its own press and release.
    actionKey(KeyDefines::ALT);
    // Not consumed means that the event can travel on.
    EXPECT_FALSE(key(KeyEvent::VK_F4));
    EXPECT_TRUE(client->codes.empty());
    releaseAction(KeyDefines::ALT);
    EXPECT_TRUE(key(KeyEvent::VK_F4));
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::CHALLENGES_BUTTON}));

    // Equip twice toggles; equip while discarding switches the mode without closing.
    actionKey(KeyDefines::EQUIP);
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_EQUIP);
    settle();
    actionKey(KeyDefines::EQUIP);
    EXPECT_FALSE(town->isInventoryVisible());
    settle();
    // Opens the inventory for discarding, so that the equip key next meets an inventory that is
    // open in another mode.
    actionKey(KeyDefines::DROP);
    settle();
    actionKey(KeyDefines::EQUIP);
    EXPECT_TRUE(town->isInventoryVisible());
    EXPECT_EQ(town->getInventoryMode(), Inv::TOWN_EQUIP);
    // Escape in an item mode closes without the tab sound.
    output->take();
    tabSounds();
    key(KeyEvent::VK_ESCAPE);
    EXPECT_FALSE(town->isInventoryVisible());
    EXPECT_EQ(output->take(), (std::vector<std::string>{TownAnimation::HIDE_WINDOW_SOUND}));
    EXPECT_EQ(tabSounds(), 0);
}

// The keys arrive through a focused widget while a craft's frame and inventory are open; both must
// be gone once the code is sent.
TEST_F(TownHub, FunctionKeysCloseEverythingAndSendTheirCodes) {
    const auto& ui = town->widgets();
    struct Case {
        int key, code;
    };
    for (const Case c : {Case{KeyEvent::VK_F1, ButtonDefines::OPTIONS_BUTTON},
                         Case{KeyEvent::VK_F2, ButtonDefines::HIGHSCORES_BUTTON},
                         Case{KeyEvent::VK_F3, ButtonDefines::HERITAGES_BUTTON}}) {
        pressButton(ui.enchantButton);
        client->codes.clear();
        widgetKey(ui.enchantButton, c.key);
        EXPECT_EQ(client->codes, std::vector<int>{c.code});
        EXPECT_EQ(town->getOpenFrame(), nullptr);
        EXPECT_FALSE(town->isInventoryVisible());
        // Lets the closing slide finish before the next row opens the same service again.
        settle();
    }
}

// While an item is held, a key that would close the inventory must neither act nor be consumed.
// Once the pointer is cleared, the same key closes it.
TEST_F(TownHub, KeysWaitWhileAnItemHangsOnThePointer) {
    auto potion = item<Potion>("potion", 1, 1);
    pack()->setItem(potion, 0, 0);
    actionKey(KeyDefines::EQUIP);
    settle();
    const auto& inv = town->getInventoryAnimation();
    press(cellX(*inv, 0), cellY(*inv, 0));
    // If the press had picked nothing up, the refusal below would test nothing, so the test stops
    // here.
    ASSERT_TRUE(town->getCursor());
    EXPECT_FALSE(actionKey(KeyDefines::EQUIP));
    EXPECT_TRUE(town->isInventoryVisible());
    town->clearMouseCursors();
    EXPECT_TRUE(actionKey(KeyDefines::EQUIP));
    EXPECT_FALSE(town->isInventoryVisible());
}

// In the window 960 wide, x 719 leaves the inventory hidden and 720 opens it, which pins the
// border to the pixel. The wheel is tried as well; its event carries no button, so the town must
// accept it by its event id.
TEST_F(TownHub, TheMiddleButtonOpensTheEquipInventoryOnlyOnTheRight) {
    struct Case {
        int x;
        bool opens;
    };
    for (const Case c : {Case{719, false}, Case{720, true}}) {
        for (const int id : {MouseEvent::MOUSE_RELEASED, MouseEvent::MOUSE_WHEEL}) {
            MouseEvent event(id, 0, 0, c.x, 300, 1, false,
                             id == MouseEvent::MOUSE_WHEEL ? 0 : MouseEvent::BUTTON2, 1);
            town->handleMouseEvent(event);
            EXPECT_EQ(town->isInventoryVisible(), c.opens) << c.x;
            // Puts the inventory away again, so that the next gesture also starts from a hidden
            // one.
            if (town->isInventoryVisible()) {
                town->toggleInventory(0);
            }
            settle();
        }
    }
}

TEST_F(TownHub, ShiftShowsTheHistoryAndDimsTheColumnUntilReleased) {
    const auto& ui = town->widgets();
    widgetKey(ui.tradeButton, codeOf(KeyDefines::SHIFT));
    EXPECT_EQ(ui.buttonFrame->getOpacity(), 0.3);
    EXPECT_EQ(ui.challengeFrame->getOpacity(), 0.3);
    // The release goes through the same widget as the press, because the town must notice it while
    // a button has the focus.
    auto release = keyEvent(codeOf(KeyDefines::SHIFT), false);
    town->handleKeyEvent(release, ui.tradeButton.get());
    EXPECT_EQ(ui.buttonFrame->getOpacity(), 1.0);
}

TEST_F(TownHub, TheHistoryGoesWhenTheTownLosesTheKeysWithShiftHeld) {
    const auto& ui = town->widgets();
    widgetKey(ui.tradeButton, codeOf(KeyDefines::SHIFT));
    ASSERT_TRUE(combatLog->isHistoryShown());
    // After losing the focus the town cannot count on getting the release of Shift, so the loss
    // itself has to end the history and the dimming.
    FocusEvent lost(FocusEvent::FOCUS_LOST, 0);
    town->handleFocusEvent(lost);
    EXPECT_FALSE(combatLog->isHistoryShown());
    EXPECT_EQ(ui.buttonFrame->getOpacity(), 1.0) << "the column is lit again";
}

TEST_F(TownHub, AnArrowKeyOnAButtonMovesTheFocusWhileTheInventoryIsHidden) {
    const auto& ui = town->widgets();
    widgetKey(ui.repairButton, codeOf(KeyDefines::MOVE_S));
    EXPECT_EQ(lastFocus(), ui.identifyButton);
    widgetKey(ui.repairButton, codeOf(KeyDefines::MOVE_N));
    EXPECT_EQ(lastFocus(), ui.tradeButton);
    actionKey(KeyDefines::EQUIP);
    // Opening the inventory may move the focus itself, so the list is emptied before checking that
    // the arrow key asks for none.
    client->focusRequests.clear();
    widgetKey(ui.repairButton, codeOf(KeyDefines::MOVE_S));
    EXPECT_TRUE(client->focusRequests.empty());
}

TEST_F(TownHub, SwappingWeaponsNamesTheSetAndTheInfoLineFollowsTheChance) {
    // A known cursed blade in the secondary hands counts against the hero only while that set
    // is the one worn: each swap changes the encounter chance the info line shows.
    const auto& ui = town->widgets();
    auto blade = ware<Weapon>("blade", 10, Item::IDENTIFIED + Item::CURSED);
    // Placed in the secondary hand while the primary set is worn, so the chance read on the next
    // line is still the one without the curse.
    hero->getEquipment()->setItem(Equipment::SEC_MH, blade);
    const std::string clean = "~" + std::to_string(hero->getEncounterChance()) + "%";
    struct Case {
        const char* gesture;
        std::function<void()> open;
        // The argument matters to the inventory gesture alone, whose event names the wanted set;
        // the swap key just toggles and ignores it.
        std::function<void(bool toSecondary)> swap;
    };
    const Case cases[] = {
        {"the key on the inn's button", [&] { pressButton(ui.restButton); },
         [&](bool) { widgetKey(ui.feastAndRest, codeOf(KeyDefines::SWAP)); }},
        {"the key on the town in a shrine", [&] { pressButton(ui.cureButton); },
         [&](bool) { actionKey(KeyDefines::SWAP); }},
        {"a set picked in the equip inventory", [&] { actionKey(KeyDefines::EQUIP); },
         [&](bool toSecondary) {
             MouseInterfaceEvent event(toSecondary ? MouseInterfaceEvent::SET_SELECTED_2
                                                   : MouseInterfaceEvent::SET_SELECTED_1,
                                       nullptr, town->getInventoryAnimation(), nullptr);
             town->handleMouseInterfaceEvent(event);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        c.open();
        combatLog->takePlainLines();
        c.swap(true);
        EXPECT_FALSE(hero->getEquipment()->isPrimaryWeaponSet());
        EXPECT_EQ(combatLog->takePlainLines(),
                  std::vector<std::string>{"Secondary weapons equipped."});
        const std::string cursed = "~" + std::to_string(hero->getEncounterChance()) + "%";
        // If both chances were equal, the label would match whether it was refreshed or not.
        ASSERT_NE(cursed, clean) << "the worn curse must raise the chance";
        EXPECT_EQ(ui.encounterLabel->getText(), std::optional<std::string>(cursed));
        c.swap(false);
        EXPECT_TRUE(hero->getEquipment()->isPrimaryWeaponSet());
        EXPECT_EQ(combatLog->takePlainLines(),
                  std::vector<std::string>{"Primary weapons equipped."});
        EXPECT_EQ(ui.encounterLabel->getText(), std::optional<std::string>(clean));
        // Back to the idle town for the next gesture.
        key(KeyEvent::VK_ESCAPE);
        // The gestures leave different things open, so Escape goes both to the town and through a
        // button; a menu code this may cause is not looked at.
        command(ui.tradeButton, "FOCUS_TRAVERSE_ESCAPE");
        settle();
    }
}

// The backpack has 7 x 7 = 49 cells, and the singles take 40. Packed row by row they fill five
// rows and five cells of the sixth, leaving two cells there and seven in the last row. That row
// holds 3 + 3, and the third wide wand finds no three cells side by side. Without a level
// everything returns to its old cell; with one the misfit falls to the floor.
TEST_F(TownHub, ASortThatCannotFitEverythingLosesNoItem) {
    // Three wands three cells wide and forty singles fill the backpack. The sort packs the
    // singles first, which leaves room for only two of the wide ones.
    struct Case {
        bool withLevel;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.withLevel);
        const auto& grid = pack();
        // Both rounds use the same hero, so the items of the first round must go before the second
        // fills the grid.
        grid->removeAllItems();
        // Remembers each item with its cell and keeps it alive, so that one missing from the grid
        // can still be looked up afterwards.
        std::vector<std::pair<std::shared_ptr<Item>, Location>> before;
        for (const Location at : {Location(0, 0), Location(3, 0), Location(0, 1)}) {
            auto wide = item<Weapon>("pike", 3, 1);
            grid->setItem(wide, at.x, at.y);
            before.emplace_back(wide, at);
        }
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                if (grid->isVacantLocation(x, y, 1, 1)) {
                    auto potion = item<Potion>("potion", 1, 1);
                    grid->setItem(potion, x, y);
                    before.emplace_back(potion, Location(x, y));
                }
            }
        }
        // 3 wide items and 49 - 9 = 40 singles; a different count would mean that the grid is not
        // full and the sort might succeed.
        ASSERT_EQ(grid->getItemCount(), 43);
        std::shared_ptr<Area> level;
        if (c.withLevel) {
            auto view = installDungeonView();
            level = levelOf({".......", ".......", "......."});
            // The hero stands at (3, 1), the same cell where the dropped wand is looked for below.
            level->addCreature(hero, 3, 1);
            hero->setArea(level);
            view->setArea(level);
        }
        combatLog->takePlainLines();
        actionKey(KeyDefines::SORT);
        const auto lines = combatLog->takePlainLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "Something went wrong while sorting the inventory.");
        int kept = 0;
        for (const auto& [thing, cell] : before) {
            if (grid->contains(thing)) {
                ++kept;
                // Old cells are compared just without a level, since with one the sorted order
                // stays and the items have moved.
                if (!c.withLevel) {
                    EXPECT_EQ(grid->getItemX(thing), cell.x) << "back on its old cell";
                    EXPECT_EQ(grid->getItemY(thing), cell.y);
                }
            }
        }
        if (!c.withLevel) {
            EXPECT_EQ(kept, 43);
            EXPECT_EQ(lines.size(), 1u) << "nothing is lost, so nothing is said about it";
        } else {
            EXPECT_EQ(kept, 42);
            EXPECT_EQ(level->getItems(3, 1).size(), 1u) << "the misfit lies at the hero's feet";
            EXPECT_EQ(lines.back(), "Your pike was dropped on the ground.");
        }
    }
}

TEST_F(TownHub, AnItemDroppedOnTheBareBackgroundIsDiscardedOrSoldWhenSelling) {
    struct Case {
        int mode;
        bool sold;
    };
    // The equip inventory lets its items be dragged; the discard one only picks them.
    for (const Case c : {Case{Inv::TOWN_EQUIP, false}, Case{Inv::TOWN_SELL, true}}) {
        SCOPED_TRACE(c.mode);
        // A fresh hero and empty stocks for each row, so that coins or potions of the previous row
        // cannot satisfy the checks.
        makeTown(960, 600);
        auto potion = ware<Potion>("potion", 100, Item::IDENTIFIED);
        pack()->setItem(potion, 0, 0);
        // Selling belongs to the trade window, so that is opened first and its inventory then
        // switched from buying to selling.
        if (c.mode == Inv::TOWN_SELL) {
            pressButton(town->widgets().tradeButton);
            settle();
        }
        town->toggleInventory(c.mode);
        settle();
        ASSERT_EQ(town->getInventoryMode(), c.mode);
        const auto& inv = *town->getInventoryAnimation();
        combatLog->takePlainLines();
        dragTo(cellX(inv, 0), cellY(inv, 0), 2, 2);
        EXPECT_FALSE(pack()->contains(potion));
        // A sold potion turns up in the arcane stock, while a discarded one reaches neither that
        // stock nor the purse.
        EXPECT_EQ(stock(Player::ARCANE)->contains(potion), c.sold);
        EXPECT_EQ(pack()->getCombinedGoldCoins() > 0, c.sold);
        EXPECT_FALSE(town->getCursor());
    }
}

// The backpack slides in for a moment after Trade or Repair. Whatever switches its mode
// meanwhile, Tab, a second service or a purchase, played through the surface as the window
// system delivers them, it goes on to its place instead of staying half beyond the edge.
TEST_F(TownHub, AModeSwitchWhileTheBackpackSlidesInCarriesItToItsPlace) {
    enum Then { TAB, REPAIR, TRADE, BUY };
    struct Case {
        const char* what;
        bool tradeFirst;
        Then then;
        int mode;
    };
    const Case cases[] = {
        {"Tab to selling", true, TAB, Inv::TOWN_SELL},
        {"Repair after Trade", true, REPAIR, Inv::TOWN_REPAIR},
        {"Trade after Repair", false, TRADE, Inv::TOWN_BUY},
        {"a purchase by Enter", true, BUY, Inv::TOWN_BUY},
    };
    // Plays time in steps of 20 ms through drawn frames. Unlike settle(), it does not update the
    // slides by hand, so a slide that the surface no longer moves would stay where it stopped.
    const auto frames = [&](int ms) {
        for (int t = 0; t < ms; t += 20) {
            clock.advance(20);
            surface->drawFrame();
            surface->takeFrame();
        }
    };
    const auto clickOn = [&](const std::shared_ptr<Animation>& node) {
        // Aims at the middle of the node in surface coordinates, since its own position is
        // relative to its parent.
        click(node->getAbsoluteX() + node->getWidth() / 2,
              node->getAbsoluteY() + node->getHeight() / 2);
    };
    const auto tap = [&](int code) {
        // Sends the release too, so that no key counts as held when the next step begins.
        for (int id : {KeyEvent::KEY_PRESSED, KeyEvent::KEY_RELEASED}) {
            KeyEvent event(id, Clock::millis(), 0, code, KeyEvent::CHAR_UNDEFINED);
            surface->dispatchKeyEvent(event);
        }
    };
    // Buttons of a picture of their own, so that a click finds them.
    writeSheet(ImageDefines::DEFAULT_BUTTON, 120, 120, [](int, int) { return 0xFF404040u; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTown(960, 600);
        // The coins added below are enough for its price, and it lies in the first cell, where
        // Enter can buy it without moving the selection.
        auto sword = ware<Weapon>("sword", 10, Item::TRADABLE + Item::IDENTIFIED);
        stock(Player::WEAPONS)->setItem(sword, 0, 0);
        pack()->addGoldCoins(10);
        const auto& ui = town->widgets();
        const auto& inv = town->getInventoryAnimation();
        clickOn(c.tradeFirst ? ui.tradeButton : ui.repairButton);
        ASSERT_TRUE(town->isInventoryVisible());
        // Three frames of 20 ms, enough to start the slide but not to finish it; the two checks on
        // halfway make sure of that.
        frames(60);
        const int halfway = inv->getX();
        ASSERT_LT(halfway, 960) << "under way";
        ASSERT_GT(halfway, town->getInventoryRestX()) << "not there yet";
        // The keys tapped below are dispatched to the surface, so they reach the town only while
        // it owns the focus.
        ASSERT_EQ(surface->getFocusOwner(), town) << "the keys go to the town";
        switch (c.then) {
        case TAB:
            tap(KeyEvent::VK_TAB);
            break;
        case REPAIR:
            clickOn(ui.repairButton);
            break;
        case TRADE:
            clickOn(ui.tradeButton);
            break;
        case BUY:
            tap(codeOf(KeyDefines::ENTER));
            EXPECT_TRUE(pack()->contains(sword)) << "bought";
            break;
        }
        EXPECT_TRUE(town->isInventoryVisible());
        EXPECT_EQ(town->getInventoryMode(), c.mode);
        // Allows a full slide time counted from the switch and two more frames, so that even a
        // slide begun anew has time to arrive.
        frames(TownAnimation::SLIDE_TIME + 40);
        EXPECT_EQ(inv->getX(), town->getInventoryRestX()) << "not left half out";
        // The same rest position as in the small layout's row of the first test, so a wrong
        // getInventoryRestX() cannot hide behind the comparison above.
        EXPECT_EQ(inv->getX(), 692);
        EXPECT_TRUE(inv->isVisible());
    }
}

} // namespace
} // namespace quarn::test
