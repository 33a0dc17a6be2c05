// What the town does with the player's keys, buttons, focus moves and item gestures.

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/ConsoleAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/TownAnimation.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "gfx/MouseCursor.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextEvent.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Talents.h"

#include <mutex>
#include <utility>

namespace quarn {

namespace {

// Without a key configuration the result is -1 and the configurable actions have nothing to match.
// The function keys, Tab, Escape, plus and minus still work, because handleFixedKey reads the raw
// key code.
int actionOf(int code) {
    return Singletons::keyConfig ? Singletons::keyConfig->getKey(code) : -1;
}

// Without a client the press is silently dropped.
void send(int code) {
    if (Singletons::client) {
        Singletons::client->buttonPressed(code);
    }
}

using combatlog::say;

// Mode 0, a closed inventory, counts as an item mode, so the equip and drop keys may open the
// window from nothing. Buying, selling, repairing, identifying and enchanting do not count, and
// toggleItemInventory ignores its keys during them.
bool isItemMode(int mode) {
    return mode == 0 || mode == InventoryAnimation::TOWN_EQUIP ||
           mode == InventoryAnimation::TOWN_UNEQUIP || mode == InventoryAnimation::TOWN_DISCARD;
}

} // namespace

// Compares cursors by identity: any cursor other than the surface's default one means an item is
// being carried. With no surface or no cursor at all the answer is no.
bool TownAnimation::itemHangsOnPointer() {
    const Sequencer* surface = Animation::gfx;
    return surface && surface->getMouseCursor() &&
           surface->getMouseCursor() != surface->getDefaultCursor();
}

// ---- buttons and focus

void TownAnimation::actionPerformed(ActionEvent& event) {
    std::lock_guard scene(Sequencer::sceneLock());
    const auto& command = event.getActionCommand();
    // An event without a command is a plain activation, and its source alone decides what happens.
    // The commands cover moving the focus, Escape and the ticking of check boxes.
    if (!command) {
        openService(event.getSource());
        return;
    }
    Animation* source = event.getSource();
    if (*command == "FOCUS_TRAVERSE_FORWARD" || *command == "FOCUS_TRAVERSE_BACKWARD") {
        traverse(source, *command == "FOCUS_TRAVERSE_FORWARD");
    } else if (*command == "FOCUS_TRAVERSE_ESCAPE") {
        // One Escape does one thing: if hideAllFrames reports a closed frame, the menu stays shut,
        // and a second Escape is needed to open it.
        if (hideAllFrames()) {
            setActiveButton(nullptr);
        } else {
            send(ButtonDefines::MENU_BUTTON);
        }
    } else if (*command == "FOCUS_TRAVERSE_SELECT") {
        // The tick decides whether the button can be used, and nextFocus reads the same enabled
        // flag, so the button joins the focus order only while its box is ticked.
        if (source == w.questCheckBox.get()) {
            w.questButton->setEnabled(w.questCheckBox->isChecked());
        } else if (source == w.challengeCheckBox.get()) {
            w.challengeButton->setEnabled(w.challengeCheckBox->isChecked());
        }
    }
}

void TownAnimation::textValueChanged(TextEvent& event) {
    std::lock_guard scene(Sequencer::sceneLock());
    // The comparison is exact: "reset" or "RESET " with a space leaves the button disabled, and a
    // field without text counts as empty. This enabled flag also decides whether Enter in the
    // field and a forward focus step may reach the reset.
    if (event.getSource() == w.resetQuery.get()) {
        w.resetDungeon->setEnabled(w.resetQuery->getText().value_or("") == "RESET");
    }
}

// Finds the pressed widget by pointer and runs its service. A source that matches nothing, the
// shrine rows at the end included, has no effect.
void TownAnimation::openService(Animation* source) {
    // For a frame that is already open only the focus moves. Otherwise the other frames must be
    // hidden before this one is shown, or hideAllFrames would take it away again. The focus goes
    // to the town and not to the button, so that Enter and the move keys then act on items.
    const auto opens = [&](const std::shared_ptr<WindowAnimation>& frame,
                           const std::shared_ptr<ButtonAnimation>& button, int mode) {
        if (!frame->isVisible()) {
            hideAllFrames();
            frame->setVisible(true);
            toggleInventory(mode);
            setActiveButton(button);
        }
        focusSelf();
    };
    if (source == w.tradeButton.get()) {
        // The grid is filled before it is shown, so it does not appear with old contents. The
        // trade frame has its own visibility check inside opens.
        if (!tradeWindowVisible) {
            refreshTradeAnimation();
            showTradeAnimation();
        }
        opens(w.tradeFrame, w.tradeButton, InventoryAnimation::TOWN_BUY);
    } else if (source == w.tradeField.get()) {
        // The field's index is not changed here, only followed: the title is rebuilt from it and
        // the grid refilled. changeCategory does the same after a key press, but moves the index
        // itself.
        w.tradeField->setTitle(getCategoryString());
        focusSelf();
        refreshTradeAnimation();
    } else if (source == w.repairButton.get()) {
        opens(w.repairFrame, w.repairButton, InventoryAnimation::TOWN_REPAIR);
    } else if (source == w.identifyButton.get()) {
        opens(w.identifyFrame, w.identifyButton, InventoryAnimation::TOWN_IDENTIFY);
    } else if (source == w.enchantButton.get()) {
        opens(w.enchantFrame, w.enchantButton, InventoryAnimation::TOWN_ENCHANT);
    } else if (source == w.enterButton.get()) {
        enterDungeon();
    } else if (source == w.feastAndRest.get()) {
        feastAndRest();
    } else if (source == w.resetQuery.get()) {
        // Enter in the field confirms only the exact word.
        if (w.resetDungeon->isEnabled()) {
            resetDungeon();
        }
    } else if (source == w.resetDungeon.get()) {
        resetDungeon();
    } else if (source == w.questButton.get()) {
        acceptQuest();
    } else if (source == w.challengeButton.get()) {
        challengeKing();
    } else if (source == w.dispelButton.get()) {
        if (!w.dispelFrame->isVisible()) {
            showDispelFrame();
        }
    } else if (source == w.cureButton.get()) {
        if (!w.cureFrame->isVisible()) {
            showCureFrame();
        }
    } else if (source == w.restButton.get() || source == w.resetButton.get()) {
        const bool rest = source == w.restButton.get();
        const auto& frame = rest ? w.restFrame : w.resetFrame;
        if (!frame->isVisible()) {
            // Resting and resetting work on no item, so the inventory is closed instead of being
            // switched to another mode.
            toggleInventory(0);
            hideAllFrames();
            frame->setVisible(true);
            setActiveButton(rest ? w.restButton : w.resetButton);
            if (!rest) {
                // Each opening starts over with an empty field and a disabled button, so a "RESET"
                // typed during an earlier visit cannot confirm this one.
                w.resetDungeon->setEnabled(false);
                w.resetQuery->setText(std::string());
            }
        }
        // Runs for an open frame too, so pressing the service button again brings the focus back
        // to the inn's button or the text field.
        focus(rest ? std::static_pointer_cast<Animation>(w.feastAndRest)
                   : std::static_pointer_cast<Animation>(w.resetQuery));
    } else {
        // The index of the button is the row of the effect, so the button arrays must stay in step
        // with the rows the shrine frames show.
        for (int i = 0; i < DEBUFF_ICONS; ++i) {
            if (source == w.dispelButtons[i].get()) {
                dispelEffect(i);
            } else if (source == w.cureButtons[i].get()) {
                cureEffect(i);
            }
        }
    }
}

// Steps through the visible rows of one shrine and wraps at both ends. With rows 0 to 2 visible,
// forward from 2 finds row 3 hidden and returns button 0; backward from 0 gives -1, and the search
// down from row 7 stops at button 2.
std::shared_ptr<Animation> TownAnimation::rowFocus(bool dispel, int row, bool forward) const {
    const auto& layers = dispel ? w.dispelLayers : w.cureLayers;
    const auto& buttons = dispel ? w.dispelButtons : w.cureButtons;
    const int next = row + (forward ? 1 : -1);
    // The range test must come before the lookup: from row 7 forward, next is 8, one past the end
    // of the array.
    if (next >= 0 && next < DEBUFF_ICONS && layers[next]->isVisible()) {
        return buttons[next];
    }
    if (forward) {
        return buttons[0];
    }
    for (int i = DEBUFF_ICONS - 1; i >= 0; --i) {
        if (layers[i]->isVisible()) {
            return buttons[i];
        }
    }
    // Reached only when going backward with no row visible; the focus then stays where it is.
    return buttons[row];
}

// Gives the widget that follows or precedes the source, without moving the focus. The service
// column and the visible offers form a ring: trade down to enter, then quest, then challenge, then
// trade again. Null means there is no neighbour, and traverse decides what that leads to.
std::shared_ptr<Animation> TownAnimation::nextFocus(Animation* source, bool forward) const {
    using Ptr = std::shared_ptr<Animation>;
    // Steps over a disabled node: for the quest it yields the button when the box is ticked and
    // the check box when it is not.
    const auto enabledOr = [](const Ptr& first, const Ptr& other) {
        return first->isEnabled() ? first : other;
    };
    // Going backward enters an offer at its far end, so these two name the last usable widget of
    // each offer.
    const Ptr questEnd = enabledOr(w.questButton, w.questCheckBox);
    const Ptr challengeEnd = enabledOr(w.challengeButton, w.challengeCheckBox);
    const bool quest = w.questFrame->isVisible();
    const bool challenge = w.challengeFrame->isVisible();
    // The place to go forward once the quest is passed: the challenge if it is shown, otherwise
    // round to the top of the column.
    const Ptr afterOffers = challenge ? Ptr(w.challengeCheckBox) : Ptr(w.tradeButton);
    // Backward from the top wraps to the lowest widget on offer, so the challenge is tried before
    // the quest, and the enter button serves when neither is shown.
    if (source == w.tradeButton.get()) {
        return forward ? Ptr(w.repairButton)
                       : (challenge ? challengeEnd
                          : quest   ? questEnd
                                    : Ptr(w.enterButton));
    }
    // Each row holds a node, then its forward and its backward target. The table is built anew on
    // each call because the targets depend on what is enabled and visible at that moment. While
    // the reset button is disabled, for example, rest leads straight to enter and enter leads back
    // to rest.
    const std::pair<Animation*, std::pair<Ptr, Ptr>> column[] = {
        {w.repairButton.get(), {w.identifyButton, w.tradeButton}},
        {w.identifyButton.get(), {w.enchantButton, w.repairButton}},
        {w.enchantButton.get(), {w.dispelButton, w.identifyButton}},
        {w.dispelButton.get(), {w.cureButton, w.enchantButton}},
        {w.cureButton.get(), {w.restButton, w.dispelButton}},
        {w.restButton.get(), {enabledOr(w.resetButton, w.enterButton), w.cureButton}},
        {w.resetButton.get(), {w.enterButton, w.restButton}},
        {w.enterButton.get(),
         {quest ? Ptr(w.questCheckBox) : afterOffers, enabledOr(w.resetButton, w.restButton)}},
        {w.questCheckBox.get(), {enabledOr(w.questButton, afterOffers), w.enterButton}},
        {w.questButton.get(), {afterOffers, w.questCheckBox}},
        {w.challengeCheckBox.get(),
         {enabledOr(w.challengeButton, w.tradeButton), quest ? questEnd : Ptr(w.enterButton)}},
        {w.challengeButton.get(), {w.tradeButton, w.challengeCheckBox}},
        {w.resetDungeon.get(), {nullptr, w.resetQuery}},
    };
    // The first match ends the search even if its target is null: forward from the confirm button
    // returns null on purpose, which traverse takes as leaving the frame.
    for (const auto& [node, targets] : column) {
        if (source == node) {
            return forward ? targets.first : targets.second;
        }
    }
    // The confirm button can be reached only after the exact word is typed. Until then forward
    // from the field gives null, as backward does, and the frame closes.
    if (source == w.resetQuery.get() && forward && w.resetDungeon->isEnabled()) {
        return w.resetDungeon;
    }
    for (int i = 0; i < DEBUFF_ICONS; ++i) {
        if (source == w.dispelButtons[i].get()) {
            return rowFocus(true, i, forward);
        }
        if (source == w.cureButtons[i].get()) {
            return rowFocus(false, i, forward);
        }
    }
    return nullptr; // the inn's button, the reset field and the confirm button close the frame
}

void TownAnimation::traverse(Animation* source, bool forward) {
    if (auto target = nextFocus(source, forward)) {
        focus(target);
        return;
    }
    // A missing target closes the frame only for these widgets: the inn's button and the reset
    // field in both directions, the confirm button going forward. From anything else without a
    // neighbour the focus simply stays.
    const bool closes = source == w.feastAndRest.get() || source == w.resetQuery.get() ||
                        (source == w.resetDungeon.get() && forward);
    if (closes) {
        closeFrame();
    }
}

void TownAnimation::handleFocusEvent(FocusEvent& event, Animation* node) {
    std::lock_guard scene(Sequencer::sceneLock());
    if (event.getID() == FocusEvent::FOCUS_GAINED && node) {
        // A weak pointer, so remembering the widget does not keep it alive. Losing the focus does
        // not clear it.
        lastFocusOwner = node->weak_from_this();
    }
}

void TownAnimation::handleFocusEvent(FocusEvent& event) {
    std::lock_guard scene(Sequencer::sceneLock());
    if (event.getID() == FocusEvent::FOCUS_LOST) {
        // Once the focus is gone, the release of a held key may never arrive here. A Ctrl left as
        // pressed would turn a plain click into a sale, so the modifiers are cleared together with
        // the carried item and the history view.
        altPressed = ctrlPressed = shiftPressed = false;
        clearMouseCursors();
        endHistory();
    }
}

// ---- keys

bool TownAnimation::handleFixedKey(KeyEvent& event, bool onNode) {
    // Handles the keys that cannot be configured and returns true when the press needs no further
    // action. Despite its name, onNode is true when the town itself has the focus and false when
    // one of its widgets has it.
    const int code = event.getKeyCode();
    if (code == KeyEvent::VK_F1 || code == KeyEvent::VK_F2 || code == KeyEvent::VK_F3) {
        // Frames and inventory are put away before another screen is asked for, so no service is
        // left open behind it.
        hideAllFrames();
        setActiveButton(nullptr);
        toggleInventory(0);
        send(code == KeyEvent::VK_F1   ? ButtonDefines::OPTIONS_BUTTON
             : code == KeyEvent::VK_F2 ? ButtonDefines::HIGHSCORES_BUTTON
                                       : ButtonDefines::HERITAGES_BUTTON);
        return true;
    }
    if (code == KeyEvent::VK_F4) {
        if (!altPressed) {
            send(ButtonDefines::CHALLENGES_BUTTON);
            return true;
        }
        // The town's own handler returns before this for Alt+F4, so what counts here is a focused
        // widget: true ends the press without running an action.
        return !onNode; // Alt+F4 belongs to the window system
    }
    // A focused widget gets only the function keys from here. Its focus steps and its Escape
    // arrive as commands in actionPerformed, and handling them here too would do them twice.
    if (!onNode) {
        return false;
    }
    // A hidden inventory counts as mode 0, whatever mode its window still holds.
    const int mode = inventoryVisible ? inventoryAnimation->getMode() : 0;
    const bool trading =
        mode == InventoryAnimation::TOWN_BUY || mode == InventoryAnimation::TOWN_SELL;
    // Must come before the general Tab branch, which would close the inventory. While trading, Tab
    // therefore switches between buying and selling, and Escape is the way out.
    if (code == KeyEvent::VK_TAB && trading) {
        toggleInventory(mode == InventoryAnimation::TOWN_BUY ? InventoryAnimation::TOWN_SELL
                                                             : InventoryAnimation::TOWN_BUY);
        SoundDefines::playDefaultTabSound();
        return true;
    }
    if (code == KeyEvent::VK_TAB || code == KeyEvent::VK_ESCAPE) {
        if (inventoryVisible) {
            setActiveButton(nullptr);
            // The mode was read before the window closes. Leaving trade, repair, identify or
            // enchant plays the tab sound here; the equip, unequip and discard modes do not get it
            // from this place.
            if (!isItemMode(mode)) {
                SoundDefines::playDefaultTabSound();
            }
            toggleInventory(0);
        } else if (code == KeyEvent::VK_ESCAPE && event.getKeyChar() != KeyEvent::CHAR_UNDEFINED) {
            // Only an Escape from the keyboard opens the menu, not one made for a mouse button.
            send(ButtonDefines::MENU_BUTTON);
        }
        return true;
    }
    const bool plus = code == KeyEvent::VK_PLUS || code == KeyEvent::VK_ADD;
    if (plus || code == KeyEvent::VK_MINUS || code == KeyEvent::VK_SUBTRACT) {
        if (trading) {
            SoundDefines::playDefaultClickSound();
            changeCategory(plus ? 1 : -1);
        }
        // Outside trading the key is still used up, so an action configured on plus or minus does
        // not run while the town has the focus.
        return true;
    }
    return false;
}

// Keys for the town itself, when no widget has the focus. Releases are handled before the checks
// for a carried item, so the modifier flags stay right during a drag.
void TownAnimation::handleKeyEvent(KeyEvent& event) {
    std::lock_guard scene(Sequencer::sceneLock());
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    const int action = actionOf(event.getKeyCode());
    if (event.getID() == KeyEvent::KEY_RELEASED) {
        if (action == KeyDefines::ALT) {
            altPressed = false;
        } else if (action == KeyDefines::CTRL) {
            ctrlPressed = false;
        } else if (action == KeyDefines::SHIFT) {
            shiftPressed = false;
        }
        event.consume();
        return;
    }
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    // A warning already given counts only for the Enter presses that directly follow it. Any other
    // key press, even a modifier, clears the flag.
    if (action != KeyDefines::ENTER) {
        sixthSenseWarningShown = false;
    }
    // While an item is carried the keyboard is ignored, because a key could switch the mode or
    // move the item in the middle of the drag.
    if (itemHangsOnPointer()) {
        return;
    }
    // Returns before consume, so the window system still gets Alt+F4.
    if (event.getKeyCode() == KeyEvent::VK_F4 && altPressed) {
        return;
    }
    if (!handleFixedKey(event, true)) {
        handleNodeAction(event, action);
    }
    event.consume();
}

void TownAnimation::handleNodeAction(KeyEvent&, int action) {
    switch (action) {
    case KeyDefines::ALT:
        altPressed = true;
        break;
    case KeyDefines::CTRL:
        ctrlPressed = true;
        break;
    case KeyDefines::SHIFT:
        // With the focus on the town, Shift only sets the flag: handleEnter reads it to equip the
        // off hand, and handleMove to scroll the log. The history view is opened from
        // handleWidgetAction.
        shiftPressed = true;
        break;
    case KeyDefines::ENTER:
        handleEnter();
        break;
    case KeyDefines::MOVE_N:
    case KeyDefines::MOVE_S:
    case KeyDefines::MOVE_E:
    case KeyDefines::MOVE_W:
    case KeyDefines::MOVE_NE:
    case KeyDefines::MOVE_SE:
    case KeyDefines::MOVE_NW:
    case KeyDefines::MOVE_SW:
        handleMove(action);
        break;
    case KeyDefines::SWAP:
    case KeyDefines::EQUIP:
    case KeyDefines::DROP:
        toggleItemInventory(action);
        break;
    case KeyDefines::SORT:
        sortBackpack();
        break;
    case KeyDefines::CHAT:
        toggleConsole(false);
        break;
    default:
        break;
    }
}

// Keys that arrive while a widget has the focus. Unlike the town's own handler it does not consume
// the event.
void TownAnimation::handleKeyEvent(KeyEvent& event, Animation* node) {
    std::lock_guard scene(Sequencer::sceneLock());
    if (!Singletons::player) {
        return;
    }
    const int action = actionOf(event.getKeyCode());
    if (event.getID() == KeyEvent::KEY_RELEASED) {
        if (action == KeyDefines::ALT) {
            altPressed = false;
        } else if (action == KeyDefines::CTRL) {
            ctrlPressed = false;
        } else if (action == KeyDefines::SHIFT) {
            endHistory();
            shiftPressed = false;
        }
        return;
    }
    // Typing in the reset field must not set off actions bound to letters, so its presses stop
    // here, function keys included.
    if (event.getID() != KeyEvent::KEY_PRESSED || node == w.resetQuery.get()) {
        return;
    }
    if (!handleFixedKey(event, false)) {
        handleWidgetAction(event, action, node);
    }
}

void TownAnimation::handleWidgetAction(KeyEvent&, int action, Animation* node) {
    switch (action) {
    case KeyDefines::ALT:
        altPressed = true;
        break;
    case KeyDefines::CTRL:
        ctrlPressed = true;
        break;
    case KeyDefines::SHIFT:
        if (Singletons::combatLog) {
            Singletons::combatLog->showHistory();
        }
        // The dimming lasts while Shift is held. endHistory takes it back on the release of the
        // key or when the town loses the focus.
        w.challengeFrame->setOpacity(0.3);
        w.buttonFrame->setOpacity(0.3);
        shiftPressed = true;
        break;
    case KeyDefines::MOVE_N:
    case KeyDefines::MOVE_S:
        // With Shift held the keys belong to the log. Otherwise they walk through the buttons, but
        // not while the inventory is open.
        if (shiftPressed) {
            scrollLog(action);
        } else if (!inventoryVisible) {
            traverse(node, action == KeyDefines::MOVE_S);
        }
        break;
    case KeyDefines::MOVE_W:
    case KeyDefines::MOVE_NE:
    case KeyDefines::MOVE_SE:
    case KeyDefines::MOVE_NW:
    case KeyDefines::MOVE_SW:
        if (shiftPressed) {
            scrollLog(action);
        }
        break;
    case KeyDefines::SWAP:
    case KeyDefines::EQUIP:
    case KeyDefines::DROP:
        toggleItemInventory(action);
        break;
    case KeyDefines::SORT:
        sortBackpack();
        break;
    case KeyDefines::CHAT:
        toggleConsole(true);
        break;
    default:
        break;
    }
}

void TownAnimation::scrollLog(int action) {
    if (const auto& log = Singletons::combatLog) {
        log->scrollByMoveAction(action);
    }
}

void TownAnimation::handleMove(int action) {
    struct Step {
        int action, dx, dy;
    };
    // Steps in grid cells with y growing downward, so north-east is one right and one up: 1, -1.
    static constexpr Step STEPS[] = {{KeyDefines::MOVE_N, 0, -1},   {KeyDefines::MOVE_S, 0, 1},
                                     {KeyDefines::MOVE_E, 1, 0},    {KeyDefines::MOVE_W, -1, 0},
                                     {KeyDefines::MOVE_NE, 1, -1},  {KeyDefines::MOVE_SE, 1, 1},
                                     {KeyDefines::MOVE_NW, -1, -1}, {KeyDefines::MOVE_SW, -1, 1}};
    // Without an inventory there is no cursor to move, and the keys serve only to scroll the log
    // under Shift. With the inventory open they move the cursor whether Shift is held or not.
    if (!inventoryVisible) {
        if (shiftPressed) {
            scrollLog(action);
        }
        return;
    }
    for (const Step& step : STEPS) {
        if (step.action == action) {
            // Buying is the one mode that works in the merchant's grid. handleEnter picks its item
            // by the same rule, so the cursor that moves is the one Enter acts on.
            if (inventoryAnimation->getMode() == InventoryAnimation::TOWN_BUY) {
                tradeAnimation->moveCursor(step.dx, step.dy);
            } else {
                inventoryAnimation->moveCursor(step.dx, step.dy);
            }
        }
    }
}

// Carries out the current mode's service on the item under the cursor. A closed inventory or an
// empty cell does nothing.
void TownAnimation::handleEnter() {
    if (!inventoryVisible) {
        return;
    }
    const int mode = inventoryAnimation->getMode();
    const auto item = mode == InventoryAnimation::TOWN_BUY ? tradeAnimation->getItem()
                                                           : inventoryAnimation->getItem();
    if (!item) {
        return;
    }
    switch (mode) {
    case InventoryAnimation::TOWN_EQUIP:
        // When this returns true, the Enter press is spent on the warning and nothing is equipped.
        if (showSixthSenseWarning(item)) {
            break;
        }
        if (item->isWieldable() || item->isWearable()) {
            equipItem(item, shiftPressed);
        } else {
            say("You can't equip " + item->getPrefixedName(false).value_or("") + ".");
            SoundDefines::playCantUseSound();
        }
        break;
    case InventoryAnimation::TOWN_UNEQUIP:
        unequipItem(item);
        break;
    case InventoryAnimation::TOWN_DISCARD:
        discardItem(item);
        break;
    case InventoryAnimation::TOWN_BUY:
        buyItem(item);
        break;
    case InventoryAnimation::TOWN_SELL:
        // Enter sells at once, while a mouse click in the same mode also needs Ctrl.
        sellItem(item);
        break;
    case InventoryAnimation::TOWN_REPAIR:
        repairItem(item);
        break;
    case InventoryAnimation::TOWN_IDENTIFY:
        identifyItem(item);
        break;
    case InventoryAnimation::TOWN_ENCHANT:
        enchantItem(item);
        break;
    default:
        break;
    }
}

void TownAnimation::swapWeapons() {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& equipment = hero ? hero->getEquipment() : nullptr;
    if (!equipment) {
        return;
    }
    SoundDefines::playSwapWeaponsSound();
    equipment->toggleWeaponSet();
    // Asked after the toggle, so the message names the set now in hand.
    say(equipment->isPrimaryWeaponSet() ? "Primary weapons equipped."
                                        : "Secondary weapons equipped.");
    hero->redrawImage();
    // The hands worn count for the encounter chance: a known curse or luck on the other set
    // changes the figure on the info line.
    updateInfoLabels();
}

void TownAnimation::toggleItemInventory(int action) {
    const int mode = inventoryAnimation->getMode();
    if (!isItemMode(mode)) {
        return;
    }
    // Swapping comes before the frame check because it needs no inventory window, so it also works
    // with a shrine, the inn or the reset frame open.
    if (action == KeyDefines::SWAP) {
        swapWeapons();
        return;
    }
    if (w.dispelFrame->isVisible() || w.cureFrame->isVisible() || w.restFrame->isVisible() ||
        w.resetFrame->isVisible()) {
        return;
    }
    const int wanted = action == KeyDefines::EQUIP ? InventoryAnimation::TOWN_EQUIP
                                                   : InventoryAnimation::TOWN_DISCARD;
    // A slide between the two item modes finishes before the other key may switch it.
    const bool sliding = inventoryMover->isRunning() && mode != 0 && mode != wanted;
    // A press refused here is not stored. With the window sliding in TOWN_EQUIP, the drop key is
    // ignored and must be pressed again later, while the equip key goes straight to
    // toggleInventory.
    if (!sliding) {
        toggleInventory(wanted);
    }
    endHistory();
}

// Relies on a hero being there, which both key handlers check before they come here.
void TownAnimation::sortBackpack() {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& pack = hero->getItemArray();
    if (!pack) {
        return;
    }
    // Remember every cell first: without a level to drop them on, the misfits go back.
    std::vector<std::pair<std::shared_ptr<Item>, Location>> before;
    for (int i = 0; i < pack->getItemCount(); ++i) {
        const auto item = pack->getItem(i);
        before.emplace_back(item, Location(pack->getItemX(item), pack->getItemY(item)));
    }
    std::vector<std::shared_ptr<Item>> misfits;
    // The sort runs on the array the inventory window holds, so the window must be set to the
    // hero's pack first.
    if (inventoryAnimation->getItemArray() != pack) {
        inventoryAnimation->setItemArray(pack);
    }
    if (inventoryAnimation->sortItems(misfits)) {
        say("Inventory sorted successfully.");
        SoundDefines::playLootItemSound(nullptr);
        return;
    }
    say("Something went wrong while sorting the inventory.");
    const auto& view = Singletons::gameAnimation;
    const auto level = view ? view->getArea() : nullptr;
    if (!level) {
        // The pack is emptied before anything is put back, since items already moved by the sort
        // could occupy the old cells. The list of cells holds shared pointers, so the items
        // survive the removal.
        pack->removeAllItems();
        for (const auto& [item, cell] : before) {
            pack->setItem(item, cell.x, cell.y);
        }
        return;
    }
    // With a level in the dungeon view, the misfits land on the cell where the hero stands there.
    // The view is repainted once, after the last of them.
    for (const auto& item : misfits) {
        level->addItem(item, hero->getX(), hero->getY());
        SoundDefines::playDropItemSound(hero);
        say("Your " + item->getLowerCaseName().value_or("") + " was dropped on the ground.");
    }
    view->repaintAll(true);
}

void TownAnimation::toggleConsole(bool silenceTest) {
    const auto& console = Singletons::console;
    if (!console) {
        return;
    }
    const std::shared_ptr<Player> hero = Singletons::player;
    // Closing comes before the silence test, so a console that is already open can be shut while
    // the hero is silenced.
    if (console->isVisible()) {
        console->hide();
    } else if (silenceTest && hero->isSilenced() && !hero->isTalentKnown(Talents::SILENT_CAST)) {
        say("You can't chat while silenced, duh!");
        SoundDefines::playCantUseSound();
    } else {
        console->showForKey();
    }
}

void TownAnimation::changeCategory(int step) {
    // The order matters: both the title and the grid follow the field's index, so it has to move
    // first.
    w.tradeField->setIndex(w.tradeField->getIndex() + step);
    w.tradeField->setTitle(getCategoryString());
    refreshTradeAnimation();
}

// ---- the mouse

void TownAnimation::handleMiddleButtonPressed(MouseEvent& event) {
    // Only the right part of the window reacts. With a minimumWindowWidth of 800 the border is
    // 600: x of 599 is ignored, 600 and above counts, also beyond 800 in a wider window.
    if (event.getX() < minimumWindowWidth * 3 / 4 || !Singletons::keyConfig) {
        return;
    }
    auto self = weak_from_this().lock();
    if (auto key = Singletons::keyConfig->createKeyPressedEvent(self, event.getModifiers(),
                                                                KeyDefines::EQUIP)) {
        // The made-up press takes the same path as the real equip key, checks included. The caller
        // already holds the scene lock and handleKeyEvent takes it again, so the lock has to be
        // one that a thread may take twice.
        handleKeyEvent(*key);
    }
}

void TownAnimation::dropOnBackground() {
    const Sequencer* surface = Animation::gfx;
    const auto& cursor = surface ? surface->getMouseCursor() : nullptr;
    // The pointer form of any_cast gives null instead of throwing when the cursor carries
    // something other than an item.
    const auto* dragged =
        cursor ? std::any_cast<std::shared_ptr<Item>>(&cursor->getDragObject()) : nullptr;
    if (!dragged || !*dragged) {
        return;
    }
    // A copy, because the calls below may replace the cursor, and the pointer leads into that
    // cursor's own drag object.
    const auto item = *dragged;
    // An item picked up from the merchant still belongs to him, so letting go of it over the
    // background only cancels the drag. The hero's own item is sold in sell mode and discarded
    // otherwise.
    if (tradeAnimation->getMousePressItem() == item) {
        tradeAnimation->clearMouseCursor();
    } else if (inventoryVisible && inventoryAnimation->getMode() == InventoryAnimation::TOWN_SELL) {
        sellItem(item, true);
    } else {
        discardItem(item);
    }
}

void TownAnimation::handleMouseEvent(MouseEvent& event) {
    std::lock_guard scene(Sequencer::sceneLock());
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    const bool middle =
        event.getID() == MouseEvent::MOUSE_RELEASED && event.getButton() == MouseEvent::BUTTON2;
    // The wheel and the release of the middle button both stand for the equip key.
    if (middle || event.getID() == MouseEvent::MOUSE_WHEEL) {
        handleMiddleButtonPressed(event);
        return;
    }
    switch (event.getID()) {
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            dropOnBackground();
        }
        break;
    case MouseEvent::MOUSE_MOVED:
        if (Singletons::tooltip) {
            Singletons::tooltip->setVisible(false);
        }
        break;
    case MouseEvent::MOUSE_DRAGGED:
        // Leaving the town's area cancels the drag. The far edges are exclusive, so x equal to the
        // width is already outside.
        if (event.getX() < 0 || event.getY() < 0 || event.getX() >= getWidth() ||
            event.getY() >= getHeight()) {
            clearMouseCursors();
        }
        break;
    default:
        break;
    }
}

// ---- item gestures

void TownAnimation::handleMouseInterfaceEvent(MouseInterfaceEvent& event) {
    std::lock_guard scene(Sequencer::sceneLock());
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || hero->getHealth() <= 0) {
        return;
    }
    // Drags are sorted out before the source checks, because handleDragAndDrop works out for
    // itself where the item came from.
    if (event.getID() == MouseInterfaceEvent::ITEM_D_N_D) {
        handleDragAndDrop(event);
        return;
    }
    if (event.getSource() == tradeAnimation) {
        // A click in the grid buys only while the inventory is open in buy mode. In sell mode the
        // grid is visible but its items do not react.
        if (event.getID() == MouseInterfaceEvent::ITEM_SELECTED_1 && inventoryVisible &&
            inventoryAnimation->getMode() == InventoryAnimation::TOWN_BUY) {
            buyItem(event.getItem());
        }
        return;
    }
    if (event.getSource() == inventoryAnimation) {
        handleInventoryGesture(event);
    }
}

// Does for clicks what handleEnter does for the keyboard, and also takes the weapon set tabs and
// the moves made inside the inventory window.
void TownAnimation::handleInventoryGesture(MouseInterfaceEvent& event) {
    const auto& item = event.getItem();
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& equipment = hero->getEquipment();
    switch (event.getID()) {
    case MouseInterfaceEvent::ITEM_SELECTED_1:
    case MouseInterfaceEvent::ITEM_SELECTED_2:
        if (!item) {
            return;
        }
        switch (inventoryAnimation->getMode()) {
        case InventoryAnimation::TOWN_EQUIP:
            if (!showSixthSenseWarning(item) && (item->isWieldable() || item->isWearable())) {
                // The second kind of selection means the off hand, as Shift does with Enter. In
                // the other modes both kinds do the same.
                equipItem(item, event.getID() == MouseInterfaceEvent::ITEM_SELECTED_2);
            }
            break;
        case InventoryAnimation::TOWN_UNEQUIP:
            unequipItem(item);
            break;
        case InventoryAnimation::TOWN_DISCARD:
            discardItem(item);
            break;
        case InventoryAnimation::TOWN_SELL:
            // Ctrl protects against selling by a stray click. Without it the player gets a hint,
            // except for static items.
            if (ctrlPressed) {
                sellItem(item);
            } else if (!item->isStatic()) {
                say("You can sell the item by holding down the Ctrl-key.");
            }
            break;
        case InventoryAnimation::TOWN_REPAIR:
            repairItem(item);
            break;
        case InventoryAnimation::TOWN_IDENTIFY:
            identifyItem(item);
            break;
        case InventoryAnimation::TOWN_ENCHANT:
            enchantItem(item);
            break;
        default:
            break;
        }
        break;
    case MouseInterfaceEvent::SET_SELECTED_1:
        // swapWeapons toggles blindly, so choosing the set already in hand must be filtered out,
        // or it would switch to the other one.
        if (equipment && !equipment->isPrimaryWeaponSet()) {
            swapWeapons();
        }
        break;
    case MouseInterfaceEvent::SET_SELECTED_2:
        if (equipment && equipment->isPrimaryWeaponSet()) {
            swapWeapons();
        }
        break;
    case MouseInterfaceEvent::ITEMS_SORTED:
        SoundDefines::playLootItemSound(item);
        break;
    case MouseInterfaceEvent::ITEMS_SWAPPED:
        say("You swap items between hands");
        break;
    case MouseInterfaceEvent::ITEM_REMOVED:
        // The flag keepCell is true here, unlike in the click that unequips an item.
        unequipItem(item, true);
        break;
    default:
        break;
    }
}

void TownAnimation::handleDragAndDrop(MouseInterfaceEvent& event) {
    const auto& item = event.getItem();
    if (!item || !event.getTarget()) {
        return;
    }
    // The source is worked out from who holds the item now: the pack and the worn equipment belong
    // to the inventory window, the shown stock to the grid. An item found in none of them ends the
    // drag without a trade.
    std::shared_ptr<Animation> source;
    const auto& pack = inventoryAnimation->getItemArray();
    const auto& stock = tradeAnimation->getItemArray();
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& worn = hero->getEquipment();
    // The inventory window shows the worn items too.
    if ((pack && pack->contains(item)) || (worn && worn->contains(item))) {
        source = inventoryAnimation;
    } else if (stock && stock->contains(item)) {
        source = tradeAnimation;
    }
    // Dropping an item back into its own window is no trade.
    if (!source || source == event.getTarget()) {
        return;
    }
    const int mode = inventoryVisible ? inventoryAnimation->getMode() : 0;
    // The direction of the drag must fit the mode: inventory to grid sells only in sell mode, grid
    // to inventory buys only in buy mode. Any other pairing, or a closed inventory, changes
    // nothing here.
    if (source == inventoryAnimation && event.getTarget() == tradeAnimation &&
        mode == InventoryAnimation::TOWN_SELL) {
        sellItem(item, true);
    } else if (source == tradeAnimation && event.getTarget() == inventoryAnimation &&
               mode == InventoryAnimation::TOWN_BUY) {
        dragAndBuyItem(item);
    }
}

} // namespace quarn
