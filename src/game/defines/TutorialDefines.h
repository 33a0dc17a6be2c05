#pragma once

namespace quarn {

// The pages of the tutorial dog: page i is bit 2^i of the profile's tutorial set.
class TutorialDefines {
public:
    TutorialDefines() = delete;

    static constexpr int TUTORIALS = 30;
    static constexpr int TUTORIAL_MASK = 1073741823;
    // No page: the message the dungeon view shows when the hero dies.
    static constexpr int FACE_OF_DEATH = -1;

    static constexpr int INTRO_PAGE_1 = 1;
    static constexpr int INTRO_PAGE_2 = 2;
    static constexpr int MOVE_BUTTONS_1 = 4;
    static constexpr int MOVE_BUTTONS_2 = 8;
    static constexpr int USE_BUTTONS = 16;
    static constexpr int LOOT_BUTTONS = 32;
    static constexpr int REST_BUTTONS_1 = 64;
    static constexpr int REST_BUTTONS_2 = 128;
    static constexpr int EQUIP_BUTTONS_1 = 256;
    static constexpr int EQUIP_BUTTONS_2 = 512;
    static constexpr int EQUIP_BUTTONS_3 = 1024;
    static constexpr int DROP_BUTTONS = 2048;
    static constexpr int THROW_BUTTONS = 4096;
    static constexpr int ATTACK_BUTTONS = 8192;
    static constexpr int REARM_BUTTONS = 16384;
    static constexpr int USE_ENTRANCES = 32768;
    static constexpr int TALENT_GAINS_1 = 65536;
    static constexpr int TALENT_GAINS_2 = 131072;
    static constexpr int USE_TALENTS_1 = 262144;
    static constexpr int USE_TALENTS_2 = 524288;
    static constexpr int CAST_SPELLS_1 = 1048576;
    static constexpr int CAST_SPELLS_2 = 2097152;
    static constexpr int CAST_SPELLS_3 = 4194304;
    static constexpr int ORDER_FRIENDS = 8388608;
    static constexpr int TRAVEL_BUTTON = 16777216;
    static constexpr int SEARCH_BUTTON = 33554432;
    static constexpr int JUMP_BUTTON = 67108864;
    static constexpr int LOOK_BUTTON = 134217728;
    static constexpr int SORT_BUTTON = 268435456;
    static constexpr int GAIN_HERITAGE = 536870912;

    static const char* const DESCS[TUTORIALS];

    // The page that follows the given one when the player closes it, or 0.
    static int getNextTutorial(int page);
};

} // namespace quarn
