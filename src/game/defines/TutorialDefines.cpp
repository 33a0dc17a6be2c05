/*
 * Supplies the texts of the tutorial pages and the links that show some pages one after another. A
 * page is named by a single bit, and the bit's position is its index in DESCS, so the texts, the
 * page constants and the numbers returned by getNextTutorial have to change together.
 */
#include "defines/TutorialDefines.h"

namespace quarn {

// Entry i is the text of page 1 << i: entry 6 belongs to REST_BUTTONS_1, which is 64. Neighbouring
// literals without a comma join into one text, so a lost comma merges two pages, moves the later
// ones down by one index and leaves the last pointer null, and the fixed array size does not turn
// that into a compile error.
const char* const TutorialDefines::DESCS[TUTORIALS] = {
    "Why hello there. I'm the annoying user interface dog and my super accurate canine senses tell "
    "me that this is the first time you're playing this game...",
    "Please pay attention now. I'll be telling this only once and failure to comprehend will lead "
    "you to ask silly questions over the Internet...",
    "Allrighty then. You can move your toon onto any of the eight adjacent tiles by using the "
    "numeric keypad, or by left clicking in the desired direction...",
    "Now that looks like a nasty creature. If you want, you can attack it by moving towards it...",
    "You can use adjacent map objects or items by holding down the Ctrl-key and pressing the "
    "relevant movement key, or by right clicking in the desired direction...",
    "You can view the loot under your feet by holding down the Alt-key, or by nudging the mouse "
    "wheel near the center of the game window...",
    "Whenever you're fatigued or wounded, you can rest and gain energy or health with the "
    "Rest-button (Default: Numpad-5), or by left-clicking your toon...",
    "Note, however, that in order to gain health, your toon must have both hunger and thirst "
    "satiated (see the bottom right corner)...",
    "You can equip and use items in the inventory after bringing it up with the Equip-button "
    "(Default: E), or by nudging the mouse wheel on the right side of the game window...",
    "While the inventory is shown, you can equip and use items with the Enter-key, or Shift+Enter "
    "if you want to equip an offhand item...",
    "Alternatively, you can left click an item to use or equip it, or you can just drag and drop "
    "the item in the chosen slot...",
    "You can drop items from the inventory after bringing it up with the Drop-button (Default: D), "
    "or you can drag and drop items out of the inventory in equip/use mode...",
    "You can throw items from the inventory after bringing it up with the Throw-button (Default: "
    "F), or you can right click items in equip/use mode...",
    "Excellent! I see you have found yourself a ranged weapon. You can make ranged attacks with "
    "the Attack-button (Default: A)...",
    "Your weapon needs to be rearmed before it can be used again. This is done automatically if "
    "you rest while having such a weapon equipped...",
    "You can use stairs and ladders by pressing the Enter-key, or by right-clicking your toon...",
    "Oh look, you have earned your first talent point. You can spend it by visiting a trainer or "
    "by using one of the trainer tiles...",
    "Note, however, that you can learn a maximum of six talents and there's no money back "
    "guarantee, so choose them wisely...",
    "Great choice! You can use the talent by pressing the Exert-button (Default: X), or by nudging "
    "the mouse wheel on the left side of the game window...",
    "You can bind and unbind talents on hotkeys by hovering the mouse over a talent and by "
    "pressing one of the Hotkey-buttons (Default: 1,2,3,4,5,6)...",
    "Way to go you little Wizard! You can cast the spell you just learned by pressing the "
    "Cast-button (Default: C)...",
    "If the spell is in one of hidden tabs, you can use the movement keys or mouse wheel to select "
    "the right tab...",
    "You can bind and unbind spells on hotkeys by hovering the mouse over a spell and by pressing "
    "one of the Hotkey-buttons (Default: 1,2,3,4,5,6)...",
    "Oh look, you have gained a friend. You can order friends to follow you, move to a location, "
    "or attack a target with the Focus-key (Default: Z)...",
    "Great job, you've cleared the dungeon. Now you can quickly travel back to town with the "
    "Travel-button (Default: T)...",
    "Ouch, that's gotta hurt. I don't want to rub it in but you could have found the trap with the "
    "Search-button (Default: S)...",
    "So that's where I dug the hole. You can try to jump over it with the Jump-button (Default: "
    "Q)...",
    "If you can't seem to figure out what something is you can take a look at it with the "
    "Look-button (Default: V)...",
    "Look at all that junk... I mean valuables! If you need some quick space you can arrange your "
    "inventory with the Sort-button (Default: R)...",
    "Yikes, you might actually have what it takes to beat this game. You can check your heritage "
    "rewards in the main menu...",
};

// Takes one page bit and returns the bit of its follow-up, not an index. It looks up one link at a
// time, so a caller that wants a whole chain passes each result back in until it gets 0.
int TutorialDefines::getNextTutorial(int page) {
    switch (page) {
    // The introduction runs over three pages: 1 leads to 2, 2 leads to 4, and 4, MOVE_BUTTONS_1,
    // has no case and ends the chain.
    case INTRO_PAGE_1:
        return 2;
    case INTRO_PAGE_2:
        return 4;
    case REST_BUTTONS_1:
        return 128;
    // The link starts at the second equip page: EQUIP_BUTTONS_1, 256, has no case and returns 0,
    // while 512 leads on to 1024.
    case EQUIP_BUTTONS_2:
        return 1024;
    case TALENT_GAINS_1:
        return 131072;
    // As with the equip pages, the first page, CAST_SPELLS_1, has no follow-up.
    case CAST_SPELLS_2:
        return 4194304;
    // Pages without a follow-up end here, as do FACE_OF_DEATH and a value with several bits set,
    // such as 3. No page has the value 0, so the result cannot be mistaken for one.
    default:
        return 0;
    }
}

} // namespace quarn
