#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quarn {
// The fixed tables of the three reward families that carry over from hero to hero, and the
// descriptions the hero creation, heritage and challenge screens show.
class RewardDefines {
public:
    RewardDefines() = delete;
    static constexpr int HERITAGES = 30;
    static constexpr int ITEM_REWARDS = 8;
    static constexpr int HEIRLOOMS = 20;
    static constexpr int CHALLENGES = 30;
    static constexpr int TITLE_REWARDS = 22;

    // Heritages, bit i = 2^i.
    static constexpr int WIZARD_STAFF = 1;
    static constexpr int BOW_AND_ARROWS = 2;
    static constexpr int THROWING_KNIVES = 4;
    static constexpr int SWORD_AND_BUCKLER = 8;
    static constexpr int LEATHER_ARMOUR_SET = 16;
    static constexpr int POTION_OF_ANTIDOTE = 32;
    static constexpr int POTION_OF_HEALING = 64;
    static constexpr int COMMON_LITERACY = 128;
    static constexpr int THE_INTERFACE_DOG = 256;
    static constexpr int THE_SILVER_SPOON = 512;
    static constexpr int ONE_STRANGE_TRIP = 1024;
    static constexpr int THE_PANDAMONIUM = 2048;
    static constexpr int ARCANE_GIMMICKRY = 4096;
    static constexpr int LIGHTNING_REFLEXES = 8192;
    static constexpr int HEROES_OF_ZORAZARI = 16384;
    static constexpr int FIRE_RESISTANT = 32768;
    static constexpr int FROST_RESISTANT = 65536;
    static constexpr int SHOCK_RESISTANT = 131072;
    static constexpr int POISON_RESISTANT = 262144;
    static constexpr int DISEASE_RESISTANT = 524288;
    static constexpr int BLISSFUL_IGNORANCE = 1048576;
    static constexpr int CELESTIAL_MASTERY = 2097152;
    static constexpr int DRACONIC_MASTERY = 4194304;
    static constexpr int INFERNAL_MASTERY = 8388608;
    static constexpr int AMULET_KNOWLEDGE = 16777216;
    static constexpr int RING_KNOWLEDGE = 33554432;
    static constexpr int WAND_KNOWLEDGE = 67108864;
    static constexpr int SCROLL_KNOWLEDGE = 134217728;
    static constexpr int POTION_KNOWLEDGE = 268435456;
    static constexpr int ENCHANT_KNOWLEDGE = 536870912;

    // Heirlooms.
    static constexpr int DEFILE_THIS = 1;
    static constexpr int HEALTHY_DIET = 2;
    static constexpr int MIGHTY_HULK = 4;
    static constexpr int LOOSE_WEIGHT = 8;
    static constexpr int THE_WANDERER = 16;
    static constexpr int THREE_TAILS = 32;
    static constexpr int THE_PINK_ORDER = 64;
    static constexpr int BIG_BADA_BOOM = 128;
    static constexpr int OVER_9000 = 256;
    static constexpr int DEDODUS_END = 512;
    static constexpr int CANIS_WOOFUS = 1024;
    static constexpr int FAMILIARIPATHY = 2048;
    static constexpr int TRAPS_ARE_BAD = 4096;
    static constexpr int HARDENED_SKIN = 8192;
    static constexpr int WINTER_FUR_COAT = 16384;
    static constexpr int ARCTIC_FUR_COAT = 32768;
    static constexpr int FEROCIOUS_BITE = 65536;
    static constexpr int SHARPENED_FANGS = 131072;
    static constexpr int RARE_BREED = 262144;
    static constexpr int EPIC_BREED = 524288;
    static constexpr int HEIRLOOM_SHIRT_MASK = 255;

    // Challenges; bit 30 is an account state flag, not a challenge.
    static constexpr int THE_ALCHEMIST = 1;
    static constexpr int THE_ARCHER = 2;
    static constexpr int THE_ASSASSIN = 4;
    static constexpr int THE_BEARHAND = 8;
    static constexpr int THE_CHUCKLER = 16;
    static constexpr int THE_CURSED = 32;
    static constexpr int THE_DWELLER = 64;
    static constexpr int THE_GLOOMY = 128;
    static constexpr int THE_INSANE = 256;
    static constexpr int THE_FRIENDLY = 512;
    static constexpr int THE_LEGEND = 1024;
    static constexpr int THE_NOBLE = 2048;
    static constexpr int THE_PACIFIST = 4096;
    static constexpr int THE_PALADIN = 8192;
    static constexpr int THE_PRODIGY = 16384;
    static constexpr int THE_SCROOGE = 32768;
    static constexpr int THE_SLAYER = 65536;
    static constexpr int THE_UNDYING = 131072;
    static constexpr int THE_UNLUCKY = 262144;
    static constexpr int THE_VERMIN = 524288;
    static constexpr int THE_WARRIOR = 1048576;
    static constexpr int THE_WIZARD = 2097152;
    static constexpr int BAD_ROMANCE = 4194304;
    static constexpr int UNDEAD_PARTY = 8388608;
    static constexpr int THE_RED_MIST = 16777216;
    static constexpr int POISON_BLADE = 33554432;
    static constexpr int FROSTY_TOUCH = 67108864;
    static constexpr int MY_PRECIOUS = 134217728;
    static constexpr int DARK_SHROUD = 268435456;
    static constexpr int FULLY_BUFFED = 536870912;
    static constexpr int NO_MORE_PRECIOUS = 1073741824;
    static constexpr int CHALLENGE_MASK = 1073741823;
    static constexpr int INSANE_MASK = 1073741567;

    // Talent sets whose completion grants a starting-item heritage.
    static constexpr int WIZARD_MASK = 61440;
    static constexpr int ARCHER_MASK = 262151;
    static constexpr int ASSASSIN_MASK = 526384;
    static constexpr int WARRIOR_MASK = 1728;

    // Thresholds the rules compare with.
    static constexpr int ANTIDOTE_THRESHOLD = 7;
    static constexpr int HEALING_THRESHOLD = 14;
    static constexpr int ELEMENTAL_THRESHOLD = 15;
    static constexpr int NATURAL_THRESHOLD = 10;
    static constexpr int MAGIC_TRAPS_FOUND = 3;
    static constexpr int REFLEX_SAVES_TAKEN = 3;
    static constexpr int PACIFIST_THRESHOLD = 10;
    static constexpr int SCROOGE_THRESHOLD = 2450;
    static constexpr int NOBLE_THRESHOLD = 42;
    static constexpr int WARRIOR_THRESHOLD = 25;
    static constexpr int PARTY_THRESHOLD = 8;
    static constexpr int RED_MIST_THRESHOLD = 5;

    // Cloak styles and colours.
    static constexpr int CLOAK_STYLES = 6;
    static constexpr int NO_CLOAK = 0;
    static constexpr int FULL_CLOAK = 1;
    static constexpr int LEFT_CLOAK = 2;
    static constexpr int RIGHT_CLOAK = 3;
    static constexpr int FULL_LEFT_CLOAK = 4;
    static constexpr int FULL_RIGHT_CLOAK = 5;
    static constexpr int CLOAK_COLORS = 7;
    static constexpr int GRAY_CLOAK = 0;
    static constexpr int RED_CLOAK = 1;
    static constexpr int GREEN_CLOAK = 2;
    static constexpr int BLUE_CLOAK = 3;
    static constexpr int PURPLE_CLOAK = 4;
    static constexpr int BLACK_CLOAK = 5;
    static constexpr int WHITE_CLOAK = 6;

    static const char* const HERITAGE_TITLES[HERITAGES];
    static const char* const HERITAGE_BONUSES[HERITAGES];
    static const char* const HERITAGE_DESCS[HERITAGES];
    static const char* const ITEM_REWARD_TITLES[ITEM_REWARDS];
    static const char* const HEROES[9];
    static const char* const HEIRLOOM_TITLES[HEIRLOOMS];
    static const char* const HEIRLOOM_DESCS[HEIRLOOMS];
    static const char* const CHALLENGE_TITLES[CHALLENGES];
    static const char* const CHALLENGE_DESCS[CHALLENGES];
    static const char* const CHALLENGE_REWARDS[TITLE_REWARDS];

    // The unlock text of heritage i, completed from the current hero where it counts progress.
    static std::string getHeritageDesc(int i);
    // The text of heirloom i; the score heirloom ends with the current hero's score.
    static std::string getHeirloomDesc(int i);
    // The text of challenge i; the encounter challenge lists the foes still alive.
    static std::string getChallengeDesc(int i);
    // The cloak styles the account may choose; never empty.
    static std::vector<int> getCloakStyles();
    // The cloak colours the account may choose; none when no colour is unlocked.
    static std::optional<std::vector<int>> getCloakColors();
    // "Select Title" followed by the titles of the completed challenges.
    static std::vector<std::string> getTitleRewards();
};

} // namespace quarn
