// The dungeon view's keyboard: the three modifier flags, the jump and travel prompts, the keys
// no binding changes and the bound actions, which become requests to the turn loop or view
// commands. Requests are made only while the turn loop waits for the hero's command.

#include "animations/GameAnimation.h"

#include "animations/ActionAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/ConsoleAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/TargetingCursor.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "gfx/Sequencer.h"
#include "gfx/mutators/LocationMutator.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "logic/Actions.h"
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"

#include <string>
#include <vector>

namespace quarn {

namespace {

using combatlog::refuse;
using combatlog::say;

// Without a client the request is dropped silently.
void button(int code) {
    if (Singletons::client) {
        Singletons::client->buttonPressed(code);
    }
}

// Without a key configuration each key yields -1, which holdDuringAnimation treats as unbound. The
// fixed keys go by key code and still work.
int actionOf(int code) {
    return Singletons::keyConfig ? Singletons::keyConfig->getKey(code) : -1;
}

// This relies on the eight move actions being numbered without a gap from MOVE_N to MOVE_SW;
// handleDirection uses the same run as an index into kSteps.
bool isDirection(int action) {
    return action >= KeyDefines::MOVE_N && action <= KeyDefines::MOVE_SW;
}

bool isModifier(int action) {
    return action == KeyDefines::ALT || action == KeyDefines::CTRL || action == KeyDefines::SHIFT;
}

// The step of a move action; y grows downwards.
struct Step {
    int dx;
    int dy;
};
// The order must match the move actions counted from MOVE_N. The four straight steps come first,
// at 0 to 3, which is the range the jump prompt accepts; index 4 is {1, -1}, one cell right and
// one up.
constexpr Step kSteps[] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};

// The first of the hero's states that stops the deed, as "You can't <verb> while ...".
// Polymorphed only where the deed needs hands; silenced only where it needs a voice.
struct Hindrances {
    // Blindness and confusion hinder by default. A call such as {.polymorphed = true} adds to
    // these two and does not replace them.
    bool blinded = true;
    bool confused = true;
    bool polymorphed = false;
    bool silenced = false;
};

// True means that the refusal has already been written, so callers only break. Since asking may
// write a line, callers put silent checks such as isCursorVisible before it. A hero both blinded
// and confused is told only of the blindness.
bool refusedBy(const Player& hero, const std::string& verb, Hindrances h) {
    const char* why = nullptr;
    if (h.blinded && hero.isBlinded()) {
        why = "blinded";
    } else if (h.confused && hero.isConfused()) {
        why = "confused";
    } else if (h.polymorphed && hero.isPolymorphed()) {
        why = "polymorphed";
    } else if (h.silenced && hero.isSilenced()) {
        why = "silenced";
    }
    if (!why) {
        return false;
    }
    refuse("You can't " + verb + " while " + why + ".");
    return true;
}

} // namespace

// Null when there is no wait state or when its next state takes no requests, so callers have to
// check before using the result.
ProcessInputState* GameAnimation::getInputRequests() const {
    return waitForInputState ? dynamic_cast<ProcessInputState*>(waitForInputState->getNextState())
                             : nullptr;
}

bool GameAnimation::isCreatureLoopRunning() const {
    return dynamic_cast<CreatureLoopState*>(stateMachine.getState()) != nullptr;
}

// The current state must be the view's own wait state and must also be READY. Bound actions are
// carried out only then, so a key cannot slip a request into the middle of another creature's
// turn.
bool GameAnimation::isAwaitingHero() const {
    const auto* waiting = dynamic_cast<WaitForInputState*>(stateMachine.getState());
    return waiting && waiting == waitForInputState &&
           waiting->getState() == WaitForInputState::READY;
}

// An open dialogue or loot window does not count as busy. A command that minds them has to ask for
// itself, as TRAVEL does.
bool GameAnimation::isFree() const {
    return !isCursorVisible() && !talentWindowVisible && !castWindowVisible && !inventoryVisible;
}

// A press passes through the stages in a fixed order: modifier flags, running animations, an open
// prompt, the hero's death, a dragged item, the fixed keys, the dialogue and last the bound
// action. The first stage that takes it ends the search. Presses that return early are left
// unconsumed.
void GameAnimation::handleKeyEvent(KeyEvent& event) {
    if (!Singletons::player) {
        return;
    }
    const int action = actionOf(event.getKeyCode());
    if (event.getID() == KeyEvent::KEY_RELEASED) {
        handleKeyRelease(action);
        return;
    }
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    // The flags are set before the animation check, so a modifier pressed during an animation
    // already counts for the key that follows it.
    if (action == KeyDefines::ALT) {
        altPressed = true;
    } else if (action == KeyDefines::CTRL) {
        ctrlPressed = true;
    } else if (action == KeyDefines::SHIFT) {
        if (Singletons::combatLog) {
            Singletons::combatLog->showHistory();
        }
        shiftPressed = true;
    }
    if (holdDuringAnimation(event, action)) {
        return;
    }
    // Only Enter keeps the sixth sense's warning alive, so a second Enter on the same item
    // confirms the pick, while moving the cursor away withdraws the warning.
    if (action != KeyDefines::ENTER) {
        sixthSenseWarningShown = false;
    }
    // An open prompt comes before the fixed keys, so F1 or Tab neither opens nor closes a window
    // until the prompt is answered.
    if (waitForJump) {
        answerJumpPrompt(event, action);
    } else if (waitForTravel) {
        answerTravelPrompt(event, action);
    } else if (Singletons::player->getHealth() <= 0) {
        // Only the history (above) and Enter, which answers the verdict.
        if (action == KeyDefines::ENTER) {
            handleDeath();
        }
    } else {
        // An item dragged in a game window shows its picture as the pointer: keys wait.
        const Sequencer* surface = Animation::gfx;
        if (surface && surface->getMouseCursor() != surface->getDefaultCursor()) {
            return;
        }
        bool passOn = false;
        // The fixed keys do not wait for the hero's turn, and they come before the dialogue so
        // that Tab and Escape reach the windows lying over it.
        if (handleFixedKey(event, passOn)) {
            if (passOn) {
                return;
            }
        } else if (handleDialogueKey(event)) {
            // An open dialogue answers the key.
        } else if (isAwaitingHero()) {
            handleAction(action);
        }
    }
    event.consume();
}

void GameAnimation::handleFocusEvent(FocusEvent& event) {
    // The releases go to whichever window has the focus now.
    if (event.getID() == FocusEvent::FOCUS_LOST) {
        altPressed = false;
        ctrlPressed = false;
        shiftPressed = false;
        // Shown only while Shift is held here: its release will not come to this view (the
        // chat key shows it again over the console).
        if (Singletons::combatLog) {
            Singletons::combatLog->hideHistory();
        }
        // Nor does an item stay on the pointer while another window has the keys.
        clearMouseCursors();
    }
}

// A release is handled before animations, prompts or the hero's health are looked at, so no
// modifier flag stays set because its key came up at a busy moment.
void GameAnimation::handleKeyRelease(int action) {
    switch (action) {
    case KeyDefines::ALT:
        // The loot window shown while the key is held closes with it.
        sixthSenseWarningShown = false;
        // The tip goes back to the inventory's item if that window is open, and otherwise closes
        // along with the loot window.
        if (inventoryVisible) {
            tipItem(inventoryAnimation->getItem());
        } else {
            hideTip();
        }
        hideLootAnimation();
        altPressed = false;
        break;
    case KeyDefines::CTRL:
        ctrlPressed = false;
        break;
    case KeyDefines::SHIFT:
        if (Singletons::combatLog) {
            Singletons::combatLog->hideHistory();
        }
        shiftPressed = false;
        break;
    default:
        break;
    }
}

// True means that the press goes no further. While creatures act, a press that counts also cuts
// the animations short and is held for later; any other press is dropped.
bool GameAnimation::holdDuringAnimation(KeyEvent& event, int action) {
    if (!waitForAnimation) {
        return false;
    }
    // The hero's own animations drop every press. A modifier has done its work above; holding
    // it would only keep out the key it goes with (a held Ctrl repeats its press).
    const bool counts =
        action >= 0 && !isModifier(action) &&
        ((action != KeyDefines::REST && action != KeyDefines::SEARCH) || ctrlPressed);
    // A move key counts alone, while rest and search count only with Ctrl held. An unbound key,
    // -1, does not count.
    if (isCreatureLoopRunning() && counts) {
        AI::skipAllAnimations = true;
        holdKeyEvent(event);
        stopActionAnimations();
    }
    return true;
}

void GameAnimation::stopActionAnimations() {
    std::vector<std::shared_ptr<Animation>> all = {moveAnimation, castAnimation, throwAnimation};
    all.insert(all.end(), std::begin(shootAnimations), std::end(shootAnimations));
    for (const auto& animation : all) {
        // The cast gives null both for an empty slot and for an animation of another kind, so one
        // test covers the two.
        auto flight = std::dynamic_pointer_cast<ActionAnimation>(animation);
        if (flight && flight->isRunning()) {
            flight->stop();
        }
    }
}

void GameAnimation::repaintHeroColumn() {
    if (const auto& hero = Singletons::player) {
        // The rectangle covers the hero's cell and the one above it: at (5, 7) it starts at (5, 6)
        // and is two cells high.
        setRepaint(CellRect{hero->getX(), hero->getY() - 1, 1, 2});
    }
}

void GameAnimation::answerJumpPrompt(const KeyEvent& event, int action) {
    if (event.getKeyCode() == KeyEvent::VK_ESCAPE) {
        say("Action cancelled.");
        waitForJump = false;
    } else if (action >= KeyDefines::MOVE_N && action <= KeyDefines::MOVE_W) {
        // The prompt closes before the jump is tried, so a refused jump also ends it and the hero
        // has to press the jump key again.
        waitForJump = false;
        // The difference is 0 for MOVE_N and at most 3, for MOVE_W.
        jump(action - KeyDefines::MOVE_N);
    }
    // Every other key, the diagonals among them, leaves the prompt open.
}

// The action decides whether the jump is possible and prepares moveAnimation; this method then
// only repaints and starts it.
void GameAnimation::jump(int direction) {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!Actions::jumpAt(area, hero, direction)) {
        refuse("You can't jump there.");
        return;
    }
    if (auto move = std::dynamic_pointer_cast<MoveAnimation>(moveAnimation)) {
        // The cell the hero leaves, with the one above it, is repainted from the animation's start
        // and not from the hero's current position.
        setRepaint(CellRect{move->getStartX(), move->getStartY() - 1, 1, 2});
    }
    // The turn ends when the hero lands.
    startOrSkip(moveAnimation, &GameAnimation::startMoveAnimation);
}

// Keys other than Escape and Enter leave the prompt open. The caller consumes them, so they do
// nothing else either.
void GameAnimation::answerTravelPrompt(const KeyEvent& event, int action) {
    if (event.getKeyCode() == KeyEvent::VK_ESCAPE) {
        say("Action cancelled.");
        waitForTravel = false;
    } else if (action == KeyDefines::ENTER) {
        confirmTravel();
    }
}

void GameAnimation::confirmTravel() {
    // The flag is cleared first, so the prompt is closed even if there is no state to take the
    // travel request.
    waitForTravel = false;
    if (auto* requests = getInputRequests()) {
        requests->travel();
    }
    // Leaving a boss's level gives up the dungeon: a fresh one waits, and the hero is kept.
    if (area && area->getBoss()) {
        if (Singletons::townAnimation) {
            Singletons::townAnimation->resetDungeon();
        }
        button(ButtonDefines::SAVE_HERO_BUTTON);
    }
}

// True means that the key is spent, even where it did nothing: plus without Ctrl neither zooms nor
// reaches the dialogue or a binding. With passOn set, the caller leaves the event unconsumed.
bool GameAnimation::handleFixedKey(const KeyEvent& event, bool& passOn) {
    switch (event.getKeyCode()) {
    case KeyEvent::VK_F1:
        button(ButtonDefines::OPTIONS_BUTTON);
        return true;
    case KeyEvent::VK_F2:
        button(ButtonDefines::HIGHSCORES_BUTTON);
        return true;
    case KeyEvent::VK_F3:
        button(ButtonDefines::HERITAGES_BUTTON);
        return true;
    case KeyEvent::VK_F4:
        // With the Loot key held, Alt+F4 belongs to the window system.
        if (altPressed) {
            passOn = true;
        } else {
            button(ButtonDefines::CHALLENGES_BUTTON);
        }
        return true;
    case KeyEvent::VK_PLUS:
    case KeyEvent::VK_ADD:
        if (ctrlPressed) {
            zoomIn();
        }
        return true;
    case KeyEvent::VK_MINUS:
    case KeyEvent::VK_SUBTRACT:
        if (ctrlPressed) {
            zoomOut();
        }
        return true;
    case KeyEvent::VK_TAB:
        // Tab hands the focus between the two sides of a trade, else closes a window; it never
        // cancels the cursor or opens the menu.
        if (inventoryVisible && getInventoryMode() == InventoryAnimation::BUY_ITEM) {
            toggleInventory(InventoryAnimation::SELL_ITEM);
            SoundDefines::playDefaultTabSound();
        } else if (inventoryVisible && getInventoryMode() == InventoryAnimation::SELL_ITEM) {
            toggleInventory(InventoryAnimation::BUY_ITEM);
            SoundDefines::playDefaultTabSound();
        } else if (dialogueVisible && !talentWindowVisible && !castWindowVisible &&
                   !inventoryVisible && !lootWindowVisible) {
            // Tab closes the dialogue only when no window is open over it; otherwise the window
            // goes first and the dialogue stays.
            closeDialogueByKey();
        } else {
            closeOpenWindow();
        }
        return true;
    // Escape is the one fixed key handled below the switch; the others have returned by then.
    case KeyEvent::VK_ESCAPE:
        break;
    default:
        return false;
    }
    // Escape does not wait for the hero's turn, so there may be no requests here; the cursor is
    // cleared all the same.
    auto* requests = getInputRequests();
    // A talent still set in the requests counts as an action under way even without a visible
    // cursor, so Escape cancels it before it closes any window.
    if (isCursorVisible() || (requests && requests->getTalent() != 0)) {
        if (requests) {
            requests->setTalent(0);
        }
        // Ending a quick shot is not a plain cancel: it also sends a skip request to the turn
        // loop. The talent has to be read here, before clearData below empties the cursor.
        if (isCursorVisible() && cursor->getTalent() == Talents::QUICK_SHOT) {
            say("Quick shot finished.");
            if (requests) {
                requests->skip();
            }
        } else {
            say("Action cancelled.");
        }
        getTargetingCursor()->clearData();
    } else if (closeOpenWindow()) {
        // The open window took the Escape.
    } else if (dialogueVisible) {
        closeDialogueByKey();
    } else if (event.getKeyChar() != KeyEvent::CHAR_UNDEFINED) {
        // Only an Escape from the keyboard opens the menu: the window gives it the escape
        // character, while the ones made for the mouse buttons carry none.
        button(ButtonDefines::MENU_BUTTON);
    }
    return true;
}

// One call closes one layer, in the order talents, spells, inventory, loot. False tells Escape
// that nothing was open, so it can go on to the dialogue or the menu.
bool GameAnimation::closeOpenWindow() {
    if (talentWindowVisible) {
        toggleTalentWindow();
    } else if (castWindowVisible) {
        toggleCastWindow(true);
    } else if (inventoryVisible) {
        // The mode is read first because toggleInventory(0) resets it. The two modes tested wait
        // for an item to complete an action, so closing the window gives that action up.
        const int mode = getInventoryMode();
        if (mode == InventoryAnimation::DEADLY_THROW || mode == InventoryAnimation::SELECT_ITEM) {
            say("Action cancelled.");
        }
        toggleInventory(0);
        // Closing the inventory takes an open loot window with it, so a trade ends on both sides
        // with one key.
        if (lootWindowVisible) {
            hideLootAnimation();
            hideTip();
        }
    } else if (lootWindowVisible) {
        hideLootAnimation();
        hideTip();
    } else {
        return false;
    }
    return true;
}

// The comparison rests on the order of the modes: DEADLY_THROW and those above it shut out the
// window keys until the pick is made or cancelled. A mode added to the list has to go on the right
// side of it.
bool GameAnimation::isInventoryUsable() const {
    return getInventoryMode() < InventoryAnimation::DEADLY_THROW;
}

void GameAnimation::toggleInventoryByKey(int mode) {
    // While the window slides, only its own mode (or none) may toggle it again.
    const int current = getInventoryMode();
    // While the window slides in for EQUIP_ITEM, the drop key is ignored but the equip key closes
    // it again. While it slides out its mode is already 0, so any of these keys may bring it back.
    if (isInventoryUsable() && (!inventoryMover->isRunning() || current == mode || current == 0)) {
        toggleInventory(mode);
    }
}

// The caller has checked that the hero is awaited. Each case then decides which open windows it
// tolerates, and either sends one request or changes the view.
void GameAnimation::handleAction(int action) {
    const std::shared_ptr<Player> hero = Singletons::player;
    auto* requests = getInputRequests();
    if (!requests) {
        return;
    }
    if (isDirection(action)) {
        handleDirection(action);
        return;
    }
    switch (action) {
    case KeyDefines::ALT:
        if (isCursorVisible() || !isInventoryUsable()) {
            break;
        }
        // These windows close even if the looting itself is refused just below.
        if (castWindowVisible) {
            toggleCastWindow(true);
        }
        if (talentWindowVisible) {
            toggleTalentWindow();
        }
        // The open window is tested first, so a repeated press of the held key does nothing more.
        if (lootWindowVisible || refusedBy(*hero, "loot", {.polymorphed = true})) {
            break;
        }
        // The grid is filled before it is shown, and the tip reads its item only after that, so it
        // describes the current contents.
        refreshLootAnimation();
        showLootAnimation();
        tipItem(lootAnimation->getItem());
        if (!inventoryVisible && Singletons::lootTips) {
            Singletons::lootTips->show();
        }
        break;
    case KeyDefines::EQUIP:
        // While a target is being chosen, the equip key turns the cursor towards an item and does
        // not open the inventory.
        if (isCursorVisible()) {
            turnCursorToItemTarget();
            break;
        }
        if (!refusedBy(*hero, "equip or use items", {.polymorphed = true})) {
            toggleInventoryByKey(InventoryAnimation::EQUIP_ITEM);
        }
        break;
    case KeyDefines::DROP:
        if (!isCursorVisible() && !refusedBy(*hero, "drop items", {.polymorphed = true})) {
            toggleInventoryByKey(InventoryAnimation::DROP_ITEM);
        }
        break;
    case KeyDefines::THROW:
        if (!isCursorVisible() && !refusedBy(*hero, "throw items", {.polymorphed = true})) {
            toggleInventoryByKey(InventoryAnimation::THROW_ITEM);
        }
        break;
    case KeyDefines::EXERT:
        if (!isCursorVisible() && !refusedBy(*hero, "use talents", {.polymorphed = true}) &&
            isInventoryUsable()) {
            toggleTalentWindow();
        }
        break;
    case KeyDefines::CAST: {
        if (isCursorVisible()) {
            break;
        }
        // The talent lifts two hindrances at once: its owner casts while silenced or polymorphed,
        // but is still stopped when blinded or confused.
        const bool silentCaster = hero->isTalentKnown(Talents::SILENT_CAST);
        if (!refusedBy(*hero, "cast spells",
                       {.polymorphed = !silentCaster, .silenced = !silentCaster}) &&
            isInventoryUsable()) {
            toggleCastWindow(true);
        }
        break;
    }
    case KeyDefines::ENTER:
        handleEnterAction();
        break;
    case KeyDefines::REST:
        // Resting asks for no hindrance, so a blinded or confused hero can still rest.
        if (isFree()) {
            requests->rest();
        }
        break;
    case KeyDefines::JUMP:
        if (!isFree()) {
            break;
        }
        // The first reason that applies is the only one told. The empty branch is deliberate in
        // effect: refusedBy has already written its line, and the branch keeps the later tests
        // from adding another.
        if (Actions::isSnared(area, hero)) {
            refuse("You can't jump while snared.");
        } else if (refusedBy(*hero, "jump", {})) {
        } else if (hero->isLevitated()) {
            refuse("You can't jump while levitated.");
        } else if (hero->getEnergy() <= 0) {
            refuse("You are too tired to jump at the moment.");
        } else {
            say("Press $7[UP]$0, $7[DOWN]$0, $7[LEFT]$0, or $7[RIGHT]$0, to jump at the selected "
                "direction.");
            SoundDefines::playDefaultClickSound();
            // No turn is spent yet; the next key press goes to answerJumpPrompt.
            waitForJump = true;
        }
        break;
    case KeyDefines::SWAP:
        if (!isCursorVisible() && !talentWindowVisible && !castWindowVisible &&
            !refusedBy(*hero, "swap items", {.polymorphed = true})) {
            const int mode = getInventoryMode();
            // With the inventory closed its mode does not matter. An open one allows the swap only
            // while it equips or unequips, not during a trade or a pending pick.
            if (!inventoryVisible || mode == InventoryAnimation::EQUIP_ITEM ||
                mode == InventoryAnimation::UNEQUIP_ITEM) {
                swapWeapons();
            }
        }
        break;
    case KeyDefines::SORT:
        if (!isCursorVisible() && !talentWindowVisible && !castWindowVisible &&
            isInventoryUsable() && !refusedBy(*hero, "sort items", {.polymorphed = true})) {
            sortInventory();
        }
        break;
    case KeyDefines::TRAVEL:
        if (!isFree() || dialogueVisible || refusedBy(*hero, "travel", {}) || lootWindowVisible) {
            break;
        }
        if (area && area->isTravelPossible()) {
            say("Press $7[Enter]$0 to travel back to town.");
            SoundDefines::playDefaultClickSound();
            // The next key press goes to answerTravelPrompt, and nothing is requested until Enter
            // confirms.
            waitForTravel = true;
        } else {
            refuse("You can't travel at the moment.");
        }
        break;
    case KeyDefines::ATTACK:
        if (isFree() && !refusedBy(*hero, "make ranged attacks", {.polymorphed = true})) {
            showAttackCursor(requests->getTalent());
            SoundDefines::playDefaultClickSound();
        }
        break;
    case KeyDefines::SEARCH:
        if (isFree() && !refusedBy(*hero, "search", {})) {
            requests->search();
        }
        break;
    case KeyDefines::FOCUS:
        // Giving orders needs a voice but no hands, so silence stops it and polymorph does not.
        if (!isFree() || refusedBy(*hero, "order friends", {.silenced = true})) {
            break;
        }
        if (hero->getFriendCount() == 0) {
            refuse("You can't order friends that you don't have.");
            break;
        }
        getTargetingCursor()->setData(FOCUS_CURSOR, 0, 0, Actions::MAX_CAST_RADIUS, 0, 0, nullptr);
        say("Select a target to send your friends at and press $7[Enter]$0:");
        SoundDefines::playDefaultClickSound();
        break;
    case KeyDefines::LOOK:
        if (!isFree() || refusedBy(*hero, "look around", {})) {
            break;
        }
        getTargetingCursor()->setData(LOOK_CURSOR, 0, 0, Actions::MAX_LOOK_RADIUS, 0, 0, nullptr);
        say("Select a target to look at and press $7[Enter]$0:");
        SoundDefines::playDefaultClickSound();
        break;
    case KeyDefines::HOTKEY_1:
    case KeyDefines::HOTKEY_2:
    case KeyDefines::HOTKEY_3:
    case KeyDefines::HOTKEY_4:
    case KeyDefines::HOTKEY_5:
    case KeyDefines::HOTKEY_6:
        // The hotkeys have to be numbered in a row: HOTKEY_1 becomes 0 and HOTKEY_6 becomes 5.
        handleHotkey(action - KeyDefines::HOTKEY_1);
        break;
    case KeyDefines::CHAT:
        if (const auto& console = Singletons::console) {
            if (console->isVisible()) {
                console->hide();
            } else if (hero->isSilenced() && !hero->isTalentKnown(Talents::SILENT_CAST)) {
                refuse("You can't chat while silenced, duh!");
            } else {
                // Shift with the chat key opens the console over the held history: the view's
                // loss of the keys must not take it away; its release in the console does.
                const bool holdingHistory = shiftPressed;
                // The Shift flag has to be read before this call, because losing the focus clears
                // it in handleFocusEvent and hides the history.
                console->showForKey();
                if (holdingHistory && Singletons::combatLog) {
                    Singletons::combatLog->showHistory();
                }
            }
        }
        break;
    default:
        // Modifiers, unbound keys, and the item and window commands, which the game windows
        // answer.
        break;
    }
}

// The order follows what holds the focus: the cursor, talents, spells, the loot window, the
// inventory, and only then the dungeon itself.
void GameAnimation::handleEnterAction() {
    if (isCursorVisible()) {
        finishCursorAction();
    } else if (talentWindowVisible) {
        useTalent(talentWindow->getTalent(), true);
    } else if (castWindowVisible) {
        if (shiftPressed) {
            selfCastSpell(true);
        } else {
            castSpellAt(true);
        }
    } else if (isLootWindowFocused()) {
        if (const auto item = lootAnimation->getItem()) {
            selectLootItem(item);
        }
    } else if (inventoryVisible) {
        if (const auto item = inventoryAnimation->getItem()) {
            // Shift asks for the second place, which equipItem takes as the offhand. The false
            // marks a pick by keyboard, which sells without Ctrl.
            selectInventoryItem(item, shiftPressed, false);
        }
    } else if (auto* requests = getInputRequests()) {
        requests->enter(0, 0);
    }
}

// The caller has tested isDirection, so the index stays within the eight steps. Only the first
// taker gets the step, and while a cursor or a window has the focus the hero does not move.
void GameAnimation::handleDirection(int action) {
    const Step step = kSteps[action - KeyDefines::MOVE_N];
    if (isCursorVisible()) {
        cursor->move(step.dx, step.dy);
        return;
    }
    if (isLootWindowFocused()) {
        lootAnimation->moveCursor(step.dx, step.dy);
        return;
    }
    if (talentWindowVisible) {
        talentWindow->moveCursor(step.dx, step.dy);
        return;
    }
    if (castWindowVisible) {
        castWindow->moveCursor(step.dx, step.dy);
        return;
    }
    if (inventoryVisible) {
        inventoryAnimation->moveCursor(step.dx, step.dy);
        return;
    }
    // The next loot window starts on its first cell.
    lootAnimation->setCursorLocation(0, 0);
    auto* requests = getInputRequests();
    // Ctrl wins if Shift is held too. Shift only scrolls the log and sends no request, so it costs
    // no turn. The requests were checked for null in handleAction.
    if (ctrlPressed) {
        requests->use(step.dx, step.dy);
    } else if (shiftPressed) {
        if (const auto& log = Singletons::combatLog) {
            log->scrollByMoveAction(action);
        }
    } else {
        requests->move(step.dx, step.dy);
    }
}

void GameAnimation::swapWeapons() {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& equipment = hero->getEquipment();
    if (!equipment) {
        return;
    }
    SoundDefines::playSwapWeaponsSound();
    equipment->toggleWeaponSet();
    // The set is asked after the toggle, so the message names the weapons now in hand.
    say(equipment->isPrimaryWeaponSet() ? "Primary weapons equipped."
                                        : "Secondary weapons equipped.");
    hero->redrawImage();
    repaintHeroColumn();
    // The skip request tells the turn loop that the hero has acted; without a state to take it,
    // the swap still stands.
    if (auto* requests = getInputRequests()) {
        requests->skip();
    }
}

// The method sends no request to the turn loop, so sorting takes no turn. Items that find no place
// end up on the hero's cell, if there is a level.
void GameAnimation::sortInventory() {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& pack = hero->getItemArray();
    if (!pack) {
        return;
    }
    // Without a level there is nowhere to lay what no longer fits: it keeps its old place.
    std::vector<std::shared_ptr<Item>> misfits;
    // Sorted through the backpack window, as in town, so that an open one shows the new order.
    if (inventoryAnimation->getItemArray() != pack) {
        inventoryAnimation->setItemArray(pack);
    }
    // With a level, the sort hands back the items that found no place, to be laid down below;
    // without one, the plain sort is used and the list stays empty.
    const bool sorted =
        area ? inventoryAnimation->sortItems(misfits) : inventoryAnimation->sortItems();
    if (sorted) {
        say("Inventory sorted successfully.");
        SoundDefines::playLootItemSound(nullptr);
        return;
    }
    say("Something went wrong while sorting the inventory.");
    if (!area) {
        return;
    }
    // Each misfit goes to the hero's own cell with its own sound and line, so the player learns
    // exactly what left the pack.
    for (const auto& item : misfits) {
        area->addItem(item, hero->getX(), hero->getY());
        SoundDefines::playDropItemSound(hero);
        say("Your " + item->getLowerCaseName().value_or("item") + " was dropped on the ground.");
    }
    repaintAll(true);
}

} // namespace quarn
