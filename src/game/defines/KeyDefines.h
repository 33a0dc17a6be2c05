/*
 * Gives each bindable action a fixed index from 0 to 32, which is also the position of its display
 * name in NAMES. KeyConfig sizes its array of bindings by KEYS, so a new action needs its number,
 * its name at the same position and a larger KEYS together.
 */
#pragma once

namespace quarn {

// The 33 actions of the dungeon view that the account profile binds to keys.
class KeyDefines {
public:
    KeyDefines() = delete;

    // Must stay one above the highest index, CHAT at 32. A smaller value makes NAMES fail to
    // compile, while a larger one leaves null names at its end.
    static constexpr int KEYS = 33;
    static constexpr int HOTKEYS = 6;

    // The constant names an action, not a physical key: NAMES shows indexes 0, 1 and 2 as Loot,
    // Pri. Use and Sec. Use.
    static constexpr int ALT = 0;
    static constexpr int CTRL = 1;
    static constexpr int SHIFT = 2;
    static constexpr int ENTER = 3;
    static constexpr int MOVE_N = 4;
    static constexpr int MOVE_S = 5;
    static constexpr int MOVE_E = 6;
    static constexpr int MOVE_W = 7;
    static constexpr int MOVE_NE = 8;
    static constexpr int MOVE_SE = 9;
    static constexpr int MOVE_NW = 10;
    static constexpr int MOVE_SW = 11;
    static constexpr int REST = 12;
    // The hotkeys take consecutive indexes, 13 to 18, so hotkey 4 is HOTKEY_1 + 3.
    static constexpr int HOTKEY_1 = 13;
    static constexpr int HOTKEY_2 = 14;
    static constexpr int HOTKEY_3 = 15;
    static constexpr int HOTKEY_4 = 16;
    static constexpr int HOTKEY_5 = 17;
    static constexpr int HOTKEY_6 = 18;
    static constexpr int JUMP = 19;
    static constexpr int SWAP = 20;
    static constexpr int EQUIP = 21;
    static constexpr int SORT = 22;
    static constexpr int TRAVEL = 23;
    static constexpr int ATTACK = 24;
    static constexpr int SEARCH = 25;
    static constexpr int DROP = 26;
    static constexpr int THROW = 27;
    static constexpr int FOCUS = 28;
    static constexpr int EXERT = 29;
    static constexpr int CAST = 30;
    static constexpr int LOOK = 31;
    static constexpr int CHAT = 32;

    // Display names in action order.
    static constexpr const char* NAMES[KEYS] = {
        "Loot",     "Pri. Use", "Sec. Use", "Enter",    "Move N",   "Move S", "Move E",
        "Move W",   "Move NE",  "Move SE",  "Move NW",  "Move SW",  "Rest",   "Hotkey 1",
        "Hotkey 2", "Hotkey 3", "Hotkey 4", "Hotkey 5", "Hotkey 6", "Jump",   "Swap",
        "Equip",    "Sort",     "Travel",   "Attack",   "Search",   "Drop",   "Throw",
        "Focus",    "Exert",    "Cast",     "Look",     "Chat"};
};

} // namespace quarn
