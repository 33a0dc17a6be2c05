#pragma once

#include "animations/AreaAnimation.h"
#include "animations/InventoryHost.h"
#include "animations/events/MouseInterfaceListener.h"
#include "creatures/CreatureEvent.h"
#include "dungeons/Location.h"
#include "gfx/AnimationListener.h"
#include "gfx/MutatorListener.h"
#include "util/StateMachine.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Amulet;
class ActionBarAnimation;
class Area;
class CastWindowAnimation;
class CombatTextAnimation;
class MouseCursor;
class Creature;
class DialogueAnimation;
class Image;
class InventoryAnimation;
class Item;
class ItemArrayAnimation;
class LocationMutator;
class ScaleMutator;
class TalentWindowAnimation;
class ParticleEffectLayer;
class CreatureLoopState;
class Player;
class ProcessInputState;
class Scroll;
class TargetingCursor;
class WaitForInputState;

// The dungeon view: the hero's level drawn around the hero, its projectile and movement
// animations and the tutorial panel.
//
// Ownership: the view owns its action animations, particle layer and turn-loop states; the
// listeners it registers (with its animations and with the hero) are raw pointers to itself,
// which it takes back when it goes.
class GameAnimation : public AreaAnimation,
                      public CreatureListener,
                      public AnimationListener,
                      public InventoryHost,
                      public MutatorListener,
                      public MouseInterfaceListener {
public:
    static constexpr int SHOOT_ANIMATIONS = 6;
    // How long floating combat text stays, in ms, unless the caller says otherwise.
    static constexpr int COMBAT_TEXT_DURATION = 1000;
    // Floating texts shown at once; one more is dropped.
    static constexpr int COMBAT_TEXT_ANIMS = 32;
    // The blood splash frame of the tile sheet.
    static constexpr int BLOOD_SPATTER_FRAME = 63;

    // A view of the window's size.
    explicit GameAnimation(int width = 960, int height = 600);
    ~GameAnimation() override;

    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<GameAnimation> create();

    // The windows over the view, which the game screen hangs above it: the loot window, the
    // inventory, then the dialogue window.
    std::vector<std::shared_ptr<Animation>> getChildAnimations() override;
    // Entering play with the hero: the turn loop waits for the hero's input, the view centres
    // on the hero, listens to it and repaints the whole level. Without a hero it leaves instead.
    void initAnimation() override;
    // Ends the floating texts, clears the log and forgets the centre; the loop keeps its state.
    void exitAnimation() override;
    // Showing also centres on the hero, takes the keyboard focus, works out the light and
    // repaints; hiding and showing both close the loot tips.
    void setVisible(bool flag) override;
    // The keyboard: modifiers, prompts, fixed keys and the bound actions (GameAnimationKeys).
    void handleKeyEvent(KeyEvent& event) override;
    // The mouse over the level (GameAnimationMouse).
    void handleMouseEvent(MouseEvent& event) override;
    // Losing the keyboard focus lets go of the modifiers, so that none stays stuck.
    void handleFocusEvent(FocusEvent& event) override;

    // Shows the level (none allowed) with its light worked out, centred on the hero.
    void setArea(const std::shared_ptr<Area>& level) override;
    // Also keeps the particle layer's origin on the level's cell (0, 0), so that effects and
    // texts given in level pixels land on their cells.
    void setCenterLocation(int x, int y) override;

    // The frame: at most one step of the turn loop, none while a repaint is pending, then the
    // held input while the loop waits for the hero, then the level.
    void update(Graphics& g) override;
    // Besides the level's own reasons: the turn loop steps in the frames, so the view changes
    // by itself until the hero's command is awaited and no held event waits.
    bool changesByItself() const override;
    // The turn loop the frame advances; its states register with it. The state in which the
    // hero's held input is handed on is set apart.
    StateMachine& getStateMachine() { return stateMachine; }
    void setWaitForInputState(State* state) { waitForInputState = state; }
    // The view's own three turn states, made on first use (the process state reads the creature
    // lists) and linked wait -> process -> creature loop -> wait.
    WaitForInputState* getWaitForInputState();
    ProcessInputState* getProcessInputState();
    CreatureLoopState* getCreatureLoopState();
    // Input that would act while a creature's animation plays is held: the first key and the
    // first click; a later one is dropped. True when it was held.
    bool holdKeyEvent(const KeyEvent& event);
    bool holdMouseEvent(const MouseEvent& event);
    // An animation of the hero's or a creature's action is playing.
    bool isWaitingForAnimation() const { return waitForAnimation; }
    void setWaitingForAnimation(bool waiting) { waitForAnimation = waiting; }
    // The hero died and the verdict is shown.
    bool isWaitingForDeath() const { return waitForDeath; }

    // The places of the windows over the view, from its height and the cell size.
    int getMinimumWindowWidth() const;
    int getHorizontalWindowOffset() const;
    int getVerticalWindowOffset() const;
    int getActionBarLeftOffset() const;
    int getActionBarBottomOffset() const;

    // The hero's changes shown over the hero: health, energy and experience as floating
    // numbers, new levels' rewards, hunger and thirst, friends gained and lost.
    void handleCreatureEvent(const CreatureEvent& event) override;

    std::shared_ptr<Animation> getMoveAnimation() const { return moveAnimation; }
    std::shared_ptr<Animation> getCastAnimation() const { return castAnimation; }
    std::shared_ptr<Animation> getThrowAnimation() const { return throwAnimation; }
    // None unless 0 <= kind < 6.
    std::shared_ptr<Animation> getShootAnimation(int kind) const;
    // Plays the prepared move: one step of 200 ms from its start to its stop cell; a charge in
    // two legs, 100 ms for each cell from start to stop.
    virtual void startMoveAnimation();
    virtual void startChargeAnimation();
    // Plays the prepared cast from the caster's cell to its target, 50 ms a cell.
    virtual void startCastAnimation();
    // Plays the prepared throw, 70 ms a cell.
    virtual void startThrowAnimation();
    // Plays the prepared arrows, 50 ms a cell of each one's own flight: the first always, the
    // other five when they have a shooter.
    virtual void startShootAnimation();

    // The start and end of the action animations. An end (or a stop, which the creature AI
    // sends for an action it does not show) hands the outcome to the rules: the spell or the
    // item's magic, the arrow, the thrown item, the charge's strike; then the turn goes on: the
    // hero's turn ends, or the creature loop takes up the next creature. Of a shot of several
    // arrows only the last hands the turn back.
    void handleAnimationEvent(AnimationEvent& event) override;

    // Opens the loot window on a cell (a merchant's, a storage's, a neighbour floor's).
    virtual void showLootAnimation(int x, int y);
    // Shows the blood spatter picture bursting at the cell; no effect on the game.
    virtual void showBloodSpatter(int x, int y);
    // Shows picture imageIndex of the tile sheet bursting apart on the cell; nothing for a
    // negative index.
    virtual void showTileExplosion(int x, int y, int imageIndex);
    // Floats the coloured text above the cell for the duration in ms, within the hero's
    // hearing range; no effect on the game.
    virtual void showCombatText(const std::string& text, int x, int y, int duration);
    void showCombatText(const std::string& text, int x, int y) {
        showCombatText(text, x, y, COMBAT_TEXT_DURATION);
    }
    // The particle layer: effect number `effect` ("effects/effect<effect>.xml") on the cell after
    // `delay` ms (0 at once), with its kind's sound unless `mute`.
    void showEffect(int effect, int x, int y, int delay) { showEffect(effect, x, y, delay, false); }
    virtual void showEffect(int effect, int x, int y, int delay, bool mute);
    // The particle effects of one spell bit on the cell; `alternative` asks for the exploding
    // form of the orbs. Nothing for a value that is not one spell.
    virtual void showSpellEffect(int spell, int x, int y, bool alternative);
    // The particle effects of one wand bit on the cell; nothing for a value that is not one
    // wand.
    virtual void showWandEffect(int effect, int x, int y);
    // The particle effects of the amulet's spell on the cell; nothing for an amulet without one.
    virtual void showAmuletEffect(const std::shared_ptr<Amulet>& amulet, int x, int y);
    // The particle effects of a read scroll's kind on the cell; nothing for no scroll or one
    // whose effect is not one kind.
    virtual void showScrollEffect(const std::shared_ptr<Scroll>& scroll, int x, int y);
    // The glow on the holder of a blessed potion that refills or a wand that renews itself.
    virtual void showRefillEffect(int x, int y);
    // The blast of a spell gone wrong, with the miscast cue when the cell is within hearing.
    virtual void showMiscastEffect(int x, int y);

    // The particle layer, made with the combat texts under it on first use; the view hangs it
    // under itself and keeps its origin on the level's cell (0, 0).
    std::shared_ptr<ParticleEffectLayer> getParticleEffects();
    // The floating text label of an index 0..31 (none outside), in the layer after its particles.
    std::shared_ptr<CombatTextAnimation> getCombatText(int index);
    // Leaving the view ends every floating text at once.
    void hideCombatTexts();

    // ---- the dialogue window (GameAnimationDialogue)
    static constexpr int DIALOGUE_CLOSE_TIME = 150;
    // Shows a tutorial page not shown before, or Death's speech (-1), in the dialogue window,
    // sliding it in unless a page is up already; 0 or a page seen before closes the window,
    // whatever it shows. The window marks a shown page in the profile.
    virtual void showTutorial(int page);
    // Opens the dialogue window on the speaker's dialogue, or moves an open conversation to
    // the new speaker; nothing without a speaker with a dialogue file.
    virtual void showDialogue(const std::shared_ptr<Creature>& speaker);
    // The page in the dialogue window, 0 for none or while the window slides out.
    int getShownTutorial() const;
    // The player closed the page: the follow-up page, if any, takes its place.
    void closeTutorial();
    const std::shared_ptr<DialogueAnimation>& getDialogueAnimation() const {
        return dialogueAnimation;
    }
    // From the start of the window's opening slide to the start of its closing slide.
    bool isDialogueVisible() const { return dialogueVisible; }
    // The speaker of the last conversation left: the merchant of a trade, the one who
    // identifies for a fee. None once that creature is gone.
    std::shared_ptr<Creature> getDialogueSource() const { return dialogueSource.lock(); }
    // Where the window rests while it is open.
    int getDialogueRestY() const;
    // The gestures the game windows report. The dialogue window's are taken at any time.
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override;

    // ---- keyboard state
    // Whether the keys bound to "Loot", "Pri. Use" and "Sec. Use" are held.
    bool isAltPressed() const { return altPressed; }
    bool isCtrlPressed() const { return ctrlPressed; }
    bool isShiftPressed() const { return shiftPressed; }
    // The jump and travel prompts; the next key answers them.
    bool isWaitingForJump() const { return waitForJump; }
    bool isWaitingForTravel() const { return waitForTravel; }

    // ---- the targeting cursor (GameAnimationCursor)
    static constexpr int ATTACK_CURSOR = 1;
    static constexpr int CHARGE_CURSOR = 2;
    static constexpr int SHOOT_CURSOR = 3;
    static constexpr int THROW_CURSOR = 4;
    static constexpr int CAST_CURSOR = 5;
    static constexpr int LOOK_CURSOR = 6;
    static constexpr int SCROLL_CURSOR = 7;
    static constexpr int AMULET_CURSOR = 8;
    static constexpr int WAND_CURSOR = 9;
    static constexpr int FOCUS_CURSOR = 10;
    // The view's one cursor, made hidden on first use with its marker hung under the view.
    const std::shared_ptr<TargetingCursor>& getTargetingCursor();
    virtual bool isCursorVisible() const;
    // Hides the cursor and forgets the last target: the rules call it when they move creatures
    // so that a remembered target would be stale.
    virtual void clearCursor();
    // The cursor is shown near the top of the view over the hero's column, where the health
    // bar is drawn.
    virtual bool isCursorUnderHealthBar() const;
    // Carries out the shown cursor's action on its cell, then hides it.
    virtual void finishCursorAction();
    // The cursor for the wielded weapon's reach or shot, with the talent; a reason is told
    // when the weapon cannot attack from afar.
    void showAttackCursor(int talent);
    // A shown Dispel Magic, Remove Curse or Release Soul cursor, or one of a blessing or dispel
    // scroll, hides with its data kept and the inventory opens to pick the item it works on.
    // False for any other cursor, which stays as it was.
    bool turnCursorToItemTarget();
    // The picked item of that choice takes the cursor's scroll, amulet or spell; the cursor is
    // cleared and the inventory closes whatever happened.
    void castSpellOrItemAtItem(const std::shared_ptr<Item>& item);

    // ---- the item windows (GameAnimationInventory)
    static constexpr int SLIDE_TIME = 150;
    static constexpr const char* STR_LOOT_ITEM = "Loot item:";
    static constexpr const char* STR_BUY_ITEM = "Buy item:";
    static constexpr const char* SHOW_WINDOW_SOUND = "sounds/interface/showWindow.wav";
    static constexpr const char* HIDE_WINDOW_SOUND = "sounds/interface/hideWindow.wav";
    // Opens the inventory in a mode, switches its mode, or closes it (mode 0). While a
    // merchant's wares are shown, 5 gives the focus to the wares and 6 to the hero's backpack,
    // the other side dimmed.
    void toggleInventory(int mode) override;
    int getInventoryMode() const override;
    // Both item windows let go of an item held on the pointer.
    void clearMouseCursors() override;
    bool isInventoryVisible() const { return inventoryVisible; }
    const std::shared_ptr<ItemArrayAnimation>& getLootAnimation() const { return lootAnimation; }
    const std::shared_ptr<InventoryAnimation>& getInventoryAnimation() const {
        return inventoryAnimation;
    }
    // Where the inventory rests while it is open.
    int getInventoryRestX() const;
    int getInventoryRestY() const;
    // A finished slide or scaling out parks its window unseen.
    void handleMutatorEvent(MutatorEvent& event) override;

    // ---- mouse, hotkeys and talents (GameAnimationMouse, GameAnimationHotkeys)
    // The middle button and the wheel: by the pointer's column, the talent window, the loot
    // window or the inventory opens or closes; a cursor that may aim at items turns to one.
    void handleMiddleButtonPressed(MouseEvent& event);
    // A held button repeats faster the farther the pointer is from the hero.
    void setMouseTickDelay(const MouseEvent& event);
    // An item picked up in a game window keeps its picture while the pointer crosses the level.
    std::shared_ptr<MouseCursor> getCursor() override;
    // The left button went down over the level with no cursor shown and is still held.
    bool isLeftPressed() const { return leftPressed; }
    // Binds the spell or talent selected in the open cast or talent window to the slot (0..5),
    // or, with neither open, uses what the slot holds.
    void handleHotkey(int slot);
    // Starts an active talent: a cursor, a direction prompt or an item choice. `fromWindow`
    // closes the talent window afterwards.
    void useTalent(int talent, bool fromWindow);
    // Reads a scroll, zaps a wand, or hands any other backpack item to the rules.
    void useItem(const std::shared_ptr<Item>& item);
    // The spell of the cast window at a target, or on the hero.
    void castSpellAt(bool fromWindow);
    void selfCastSpell(bool fromWindow);
    // ---- the game windows (GameAnimationWindows, GameAnimationWindowEvents)
    // The talent window and the spell book share one place beside the inventory; only one of
    // the three is open at a time, and the hotkey bar steps aside while either list is open.
    void toggleTalentWindow();
    // `cancelChannel` also ends a spell the hero is channelling.
    void toggleCastWindow(bool cancelChannel);
    void showActionBar();
    void hideActionBar();
    // Opens, closes and refills the loot window; it shows `lootLocation`, or the hero's own cell
    // while that is none.
    void showLootAnimation();
    void hideLootAnimation();
    void refreshLootAnimation();
    const std::optional<Location>& getLootLocation() const { return lootLocation; }
    // The loot window is open and the keys steer it rather than the inventory.
    bool isLootWindowFocused() const;
    bool isLootWindowVisible() const { return lootWindowVisible; }
    bool isTalentWindowVisible() const { return talentWindowVisible; }
    bool isCastWindowVisible() const { return castWindowVisible; }
    const std::shared_ptr<TalentWindowAnimation>& getTalentWindow() const { return talentWindow; }
    const std::shared_ptr<CastWindowAnimation>& getCastWindow() const { return castWindow; }
    const std::shared_ptr<ActionBarAnimation>& getActionBar() const { return actionBar; }
    // Where the talent window and the spell book rest while open, and the hotkey bar's place
    // while one of them is.
    int getListWindowRestX() const;
    int getListWindowRestY() const;
    int getActionBarShiftedX() const;
    // The speaker of the dialogue left last: the merchant a trade and a paid identification
    // deal with. None once that creature is gone.
    // What the windows ask for: loot, buy, sell, equip, cast, use a talent and the drops
    // between windows; acted on only while the hero may act, apart from the dialogue's.

    // ---- item commands (GameAnimationItems) and trading (GameAnimationTrade)
    // The loot window's or the inventory's pick by the inventory's mode; `second` is the right
    // button or Shift (the off hand, the second ring).
    void selectLootItem(const std::shared_ptr<Item>& item);
    void selectInventoryItem(const std::shared_ptr<Item>& item, bool second, bool fromMouse);
    void lootItem(const std::shared_ptr<Item>& item);
    void dragAndLootItem(const std::shared_ptr<Item>& item);
    void equipItem(const std::shared_ptr<Item>& item, bool offhand);
    void unequipItem(const std::shared_ptr<Item>& item) { unequipItem(item, false); }
    void unequipItem(const std::shared_ptr<Item>& item, bool keepPlace);
    void dropItem(const std::shared_ptr<Item>& item);
    void throwItem(const std::shared_ptr<Item>& item);
    // The deadly-throw talent's pick: a thrown weapon opens the talent's throw cursor.
    void deadlyThrow(const std::shared_ptr<Item>& item);
    void identifyItem(const std::shared_ptr<Item>& item);
    // True when it warned: the command is held back once.
    bool showSixthSenseWarning(const std::shared_ptr<Item>& item);
    void buyItem(const std::shared_ptr<Item>& item);
    void dragAndBuyItem(const std::shared_ptr<Item>& item);
    void sellItem(const std::shared_ptr<Item>& item) { sellItem(item, false); }
    void sellItem(const std::shared_ptr<Item>& item, bool dragged);
    void printYouBuyString(const std::shared_ptr<Item>& item, int price);
    void printYouCantAffordString(const std::shared_ptr<Item>& item);
    void printDontHaveSpaceString(const std::shared_ptr<Item>& item);
    void printCantPlaceThereString(const std::shared_ptr<Item>& item);
    // The carried gold that completes the miser's challenge.
    static constexpr int SCROOGE_THRESHOLD = 2450;

protected:
    // Checks for the hero's death before the cells are drawn.
    void render(Graphics& g, const CellRect& cells) override;
    // The particle layer the view makes on first use; a stand-in view may make one that keeps
    // what it is asked to show instead of drawing it.
    virtual std::shared_ptr<ParticleEffectLayer> makeParticleEffects(int width, int height);

private:
    void checkDeath();

    // ---- the dialogue window (GameAnimationDialogue)
    void buildDialogueWindow();
    // The four-leg bounce in and the slide out below the bottom edge.
    void showDialogueAnimation();
    void hideDialogueAnimation();
    // Okay on Death's speech: the death is reported to the application once.
    void handleDeath();
    void handleDialogueEvent(MouseInterfaceEvent& event);
    // A finished slide out parks the window and gives the keys back to the view.
    void handleDialogueMutatorEvent(MutatorEvent& event);
    // The keys of an open dialogue window; true when the key was taken.
    bool handleDialogueKey(const KeyEvent& event);
    // Escape or Tab closing the open dialogue window, as its buttons would.
    void closeDialogueByKey();
    std::shared_ptr<DialogueAnimation> dialogueAnimation;
    std::unique_ptr<LocationMutator> dialogueMover;
    std::weak_ptr<Creature> dialogueSource;

    StateMachine stateMachine;
    State* waitForInputState = nullptr;
    std::optional<KeyEvent> delayedKeyEvent;
    std::optional<MouseEvent> delayedMouseEvent;
    bool waitForAnimation = false;
    bool waitForDeath = false;

    // The level's tile sheet, which the markers burst pictures of.
    std::shared_ptr<Image> getTileSheet();
    // Hangs the action animations under the view, in their drawing order; the particle layer
    // joins after the move animation when it is made.
    void hangChildren();
    void buildTurnLoop();
    // Listens to that hero only, from now on.
    void listenTo(const std::shared_ptr<Player>& hero);
    // A step with Quick Shot pending is a free one: the shooting cursor opens right after it.
    void followQuickShot(Player& hero);
    // The outcome of the ended animation; the creature whose action it was, if the turn goes
    // back to it.
    std::shared_ptr<Creature> resolveLanding(Animation* source, bool shown);
    void handBack(const std::shared_ptr<Creature>& owner, bool wasWaiting);

    std::unique_ptr<WaitForInputState> waitState;
    std::unique_ptr<ProcessInputState> processState;
    std::unique_ptr<CreatureLoopState> creatureLoop;
    std::weak_ptr<Player> listenedHero;

    std::shared_ptr<ParticleEffectLayer> particleEffects;
    std::array<std::shared_ptr<CombatTextAnimation>, COMBAT_TEXT_ANIMS> combatTexts;
    std::shared_ptr<Animation> moveAnimation;
    std::shared_ptr<Animation> castAnimation;
    std::shared_ptr<Animation> throwAnimation;
    std::shared_ptr<Animation> shootAnimations[SHOOT_ANIMATIONS];

    // ---- keyboard (GameAnimationKeys)
    void handleKeyRelease(int action);
    // The held press during a creature's animation; true when the press ends there.
    bool holdDuringAnimation(KeyEvent& event, int action);
    void answerJumpPrompt(const KeyEvent& event, int action);
    void answerTravelPrompt(const KeyEvent& event, int action);
    // The keys no binding changes; false when the key is none of them. Sets `passOn` for a key
    // left to the window system.
    bool handleFixedKey(const KeyEvent& event, bool& passOn);
    void handleAction(int action);
    void handleDirection(int action);
    // Escape and Tab close the first open window of talent list, spell book, inventory and loot
    // window; false when none was open.
    bool closeOpenWindow();
    // The inventory is in none of the modes that wait for an item target or belong to the town.
    bool isInventoryUsable() const;
    void toggleInventoryByKey(int mode);
    void handleEnterAction();
    // The turn states' request taker; none until the turn loop is built.
    ProcessInputState* getInputRequests() const;
    bool isCreatureLoopRunning() const;
    bool isAwaitingHero() const;
    // No cursor shown and no window open that takes the keys.
    bool isFree() const;
    void stopActionAnimations();
    // The hero's cell and the one above, as a step, charge, shot or throw redraws them.
    void repaintHeroColumn();
    void jump(int direction);
    void swapWeapons();
    void sortInventory();

    bool altPressed = false;
    bool ctrlPressed = false;
    bool shiftPressed = false;
    bool waitForJump = false;
    bool waitForTravel = false;
    bool sixthSenseWarningShown = false;
    // The game windows' open flags; the windows set them when they open.
    bool talentWindowVisible = false;
    bool castWindowVisible = false;
    bool inventoryVisible = false;
    bool lootWindowVisible = false;
    bool dialogueVisible = false;

    // ---- item windows (GameAnimationInventory)
    void buildItemWindows();
    std::shared_ptr<ItemArrayAnimation> lootAnimation;
    std::shared_ptr<InventoryAnimation> inventoryAnimation;
    std::unique_ptr<LocationMutator> inventoryMover;

    // ---- game windows (GameAnimationWindows)
    void buildGameWindows();
    // Closes the four windows at once, without motion or cues, as showing or hiding the view
    // does; the hotkey bar goes to its place for the view shown or hidden.
    void parkGameWindows(bool shown);
    // Stops the mover, drops its key frames and starts one slide of SLIDE_TIME.
    static void slide(LocationMutator& mover, int fromX, int fromY, int toX, int toY);
    void runLootScale(double target);
    // The hero may act: alive, no animation awaited, the turn loop ready for a command.
    bool canHeroAct() const;
    void handleDropBetweenWindows(const MouseInterfaceEvent& event);
    // A click on one of the hotkey bar's slots.
    void handleActionBarEvent(int id);
    void handleDialogueWindowEvent(MouseInterfaceEvent& event);
    // Fills the loot window from a list, sorting after the entries the rule names.
    void fillLootWindow(const std::vector<std::shared_ptr<Item>>& items, bool fromLast);
    // The tip panel shows the item, when there is a panel.
    static void tipItem(const std::shared_ptr<Item>& item);
    void hideTip();
    // Ends the hero's turn, as every item command that acted does.
    void endHeroTurn();
    std::shared_ptr<TalentWindowAnimation> talentWindow;
    std::shared_ptr<CastWindowAnimation> castWindow;
    std::shared_ptr<ActionBarAnimation> actionBar;
    std::unique_ptr<LocationMutator> talentWindowMover;
    std::unique_ptr<LocationMutator> castWindowMover;
    std::unique_ptr<LocationMutator> actionBarMover;
    std::unique_ptr<ScaleMutator> lootScaler;
    std::optional<Location> lootLocation;

    // ---- targeting cursor (GameAnimationCursor)
    // The rule prepared an animation of that kind: start it, else end the turn at once.
    void startOrSkip(const std::shared_ptr<Animation>& prepared, void (GameAnimation::*start)());
    std::shared_ptr<TargetingCursor> cursor;

    // ---- mouse, hotkeys and talents (GameAnimationMouse, GameAnimationHotkeys)
    // The cell offset from the hero under a view pixel, rounded to the nearest cell.
    int cellOffset(int pixel, int size, double scale) const;
    void handleLeftPress(const MouseEvent& event, int cellX, int cellY);
    void handleRightPress(const MouseEvent& event, int cellX, int cellY);
    void handleLeftRelease();
    // The key events the mouse stands in for, handed to the view's own key handling.
    void sendEscape(const MouseEvent& cause);
    void sendAction(const MouseEvent& cause, int action, bool pressed);
    void confirmTravel();
    void bindArcaneSpell(int slot);
    void bindSpell(int slot);
    void bindTalent(int slot);
    void useHotkey(int slot);
    void unbindHotkey(int slot);
    // Puts the pair on the slot (0, 0 empties it); the hotkey bar shows it on the next frame.
    void bindHotkey(int slot, int spell, int talent);
    void readScroll(const std::shared_ptr<Item>& item);
    void zapWand(const std::shared_ptr<Item>& item);
    bool leftPressed = false;
};

} // namespace quarn
