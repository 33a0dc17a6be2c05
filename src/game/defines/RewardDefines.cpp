/*
 * Holds the texts of the three kinds of reward (heritages, heirlooms and challenges) and works out
 * what a player has unlocked. The tables are parallel: one index selects the title, the
 * description and, where there is one, the bonus or title reward of the same entry. The
 * description methods copy a table text and, for a few entries, append progress read from the
 * current hero in Singletons. The cloak and title methods instead read the completed challenges
 * from the profile in Singletons, so they work without a hero. Nothing is cached, so each call
 * reflects the state at that moment.
 */
#include "defines/RewardDefines.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Wands.h"
#include "util/BitDefines.h"

namespace quarn {

// The position in this table is the identity of a heritage for the other heritage tables, and
// getHeritageDesc tests for positions 14 and 24 to 29 by number. Inserting or moving an entry
// means changing the tables and those tests together.
const char* const RewardDefines::HERITAGE_TITLES[HERITAGES] = {
    "Wizard's staff",     "Bow and arrows",     "Throwing knives",    "Sword and buckler",
    "Leather armour set", "Potion of antidote", "Potion of healing",  "The Seventh Talent",
    "The Interface Dog",  "The Silver Spoon",   "One Strange Trip",   "The Pandamonium",
    "Arcane Gimmickry",   "Lightning Reflexes", "Heroes of Zorazari", "Fire Resistant",
    "Frost Resistant",    "Shock Resistant",    "Poison Resistant",   "Disease Resistant",
    "Blissful Ignorance", "Celestial Mastery",  "Draconic Mastery",   "Infernal Mastery",
    "Amulet Knowledge",   "Ring Knowledge",     "Wand Knowledge",     "Scroll Knowledge",
    "Potion Knowledge",   "Enchant Knowledge",
};

// What the heritage gives, in the order of HERITAGE_TITLES. These are display texts only: changing
// a number here, such as the 3 throwing knives, does not change the effect in the game.
const char* const RewardDefines::HERITAGE_BONUSES[HERITAGES] = {
    "Equips the quarn with a staff at the start of the game.",
    "Equips the quarn with a bow and arrows at the start of the game.",
    "Equips the quarn with 3 throwing knives at the start of the game.",
    "Equips the quarn with a sword and buckler at the start of the game.",
    "Equips the quarn with a leather armour set at the start of the game.",
    "Equips the quarn with a potion of antidote at the start of the game.",
    "Equips the quarn with a potion of healing at the start of the game.",
    "Teaches Literacy: Common as the seventh talent at the start of the game.",
    "Places a blessing on the main hand weapon at the start of the game.",
    "Places a random enchant on the main hand weapon at the start of the game.",
    "Grants immunity against mushroom effects.",
    "Grants ability to use the following talents while unarmed:\n- Blade Flurry\n- Crushing "
    "Blow\n- Killing Blow\n- Sweeping Blow\n- Shield Bash",
    "Improves Trap Master talent so that it also works with magic traps.",
    "Grants a +1 modifier to all reflex checks.",
    "Increases physical resistance by 1.",
    "Increases fire resistance by 1.",
    "Increases frost resistance by 1.",
    "Increases shock resistance by 1.",
    "Increases poison resistance by 1.",
    "Increases disease resistance by 1.",
    "Grants ability to use wands without learning how to read.",
    "Grants knowledge of one random Celestial spell at the start of the game.",
    "Grants knowledge of one random Draconic spell at the start of the game.",
    "Grants knowledge of one random Infernal spell at the start of the game.",
    "Grants knowledge of all amulet effects at the start of the game.",
    "Grants knowledge of all ring effects at the start of the game.",
    "Grants knowledge of all wand effects at the start of the game.",
    "Grants knowledge of all scroll effects at the start of the game.",
    "Grants knowledge of all potion effects at the start of the game.",
    "Grants knowledge of all enchant effects at the start of the game and gives you a 20% discount "
    "when enchanting items at the Wizards' Guild.",
};

// How the heritage is earned, in the order of HERITAGE_TITLES. Entry 14 ends in a colon because
// getHeritageDesc continues it with a list of heroes, and entries 24 to 29 get a count of known
// effects in a paragraph of their own.
const char* const RewardDefines::HERITAGE_DESCS[HERITAGES] = {
    "This heritage can be unlocked by learning the following talents:\n- Literacy: Common\n- "
    "Literacy: Celestial\n- Literacy: Draconic\n- Literacy: Infernal",
    "This heritage can be unlocked by learning the following talents:\n- Aimed Shot\n- Multi "
    "Shot\n- Quick Shot\n- Dark Vision",
    "This heritage can be unlocked by learning the following talents:\n- Blade Flurry\n- Deadly "
    "Throw\n- Silent Move\n- Dual Wield",
    "This heritage can be unlocked by learning the following talents:\n- Heroic Charge\n- Crushing "
    "Blow\n- Sweeping Blow\n- Shield Bash",
    "This heritage can be unlocked by killing any monster.\n\nNote that monsters are visibly "
    "larger than your average creature.",
    "This heritage can be unlocked by reaching level 7.",
    "This heritage can be unlocked by reaching level 14.",
    "This heritage can be unlocked by learning the secret seventh talent.",
    "This heritage can be unlocked by viewing all tutorial entries.",
    "This heritage can be unlocked by having 7 enchanted items equipped at the same time (note "
    "that shirt or robe does not count).",
    "This heritage can be unlocked by reaching level 20 while eating only blood cap mushrooms.",
    "This heritage can be unlocked by reaching level 20 while causing physical damage with fists "
    "only.",
    "This heritage can be unlocked by finding three or more hidden magic traps with the search "
    "button in a single game.",
    "This heritage can be unlocked by passing three or more reflex checks in a single game.",
    "This heritage can be unlocked by visiting the Heroes of Zorazari:",
    "This heritage can be unlocked by having 15 or more points of fire resistance at any given "
    "time.",
    "This heritage can be unlocked by having 15 or more points of frost resistance at any given "
    "time.",
    "This heritage can be unlocked by having 15 or more points of shock resistance at any given "
    "time.",
    "This heritage can be unlocked by having 10 or more points of poison resistance at any given "
    "time.",
    "This heritage can be unlocked by having 10 or more points of disease resistance at any given "
    "time.",
    "This heritage can be unlocked by learning six talents without learning how to read.",
    "This heritage can be unlocked by learning all Celestial spells in a single game.",
    "This heritage can be unlocked by learning all Draconic spells in a single game.",
    "This heritage can be unlocked by learning all Infernal spells in a single game.",
    "This heritage can be unlocked by learning all amulet effects in a single game.",
    "This heritage can be unlocked by learning all ring effects in a single game.",
    "This heritage can be unlocked by learning all wand effects in a single game.",
    "This heritage can be unlocked by learning all scroll effects in a single game.",
    "This heritage can be unlocked by learning all potion effects in a single game.",
    "This heritage can be unlocked by learning all enchant effects in a single game.",
};

// The first seven texts repeat those of HERITAGE_TITLES, but the eighth names the item "Common
// literacy" where the heritage is called "The Seventh Talent", so this table cannot simply be
// replaced by the start of the other one.
const char* const RewardDefines::ITEM_REWARD_TITLES[ITEM_REWARDS] = {
    "Wizard's staff",     "Bow and arrows",     "Throwing knives",   "Sword and buckler",
    "Leather armour set", "Potion of antidote", "Potion of healing", "Common literacy",
};

// The order must match the found flags in getHeritageDesc, which pairs the two by position.
// Swapping two names here would list a hero as still to be visited after the wrong visit.
const char* const RewardDefines::HEROES[9] = {
    "Dodada from Black Field", "Didud from Helm's Keep", "Davod the Grove Dweller",
    "Rivod from Wharf Manor",  "Rereve from Cloudy Dam", "Zerez the Pandamonium",
    "Zuduro the Chuckler",     "Doruz the Dressmaker",   "Dideve the Tall One",
};

// The order is shared with HEIRLOOM_DESCS, and position 8, "Over 9000", is tested by number in
// getHeirloomDesc.
const char* const RewardDefines::HEIRLOOM_TITLES[HEIRLOOMS] = {
    "Defile This",     "Healthy Diet",   "Mighty Hulk",     "Loose Weight",  "The Wanderer",
    "Three Tails",     "The Pink Order", "Big Bada Boom",   "Over 9000",     "Dedodu's End",
    "Canis Woofus",    "Familiaripathy", "Traps Are Bad",   "Hardened Skin", "Winter Fur Coat",
    "Arctic Fur Coat", "Ferocious Bite", "Sharpened Fangs", "Rare Breed",    "Epic Breed",
};

// Gives the effect first and the way to earn it after a blank line. Entry 8 ends in "Current
// score: " with its trailing space, since getHeirloomDesc puts the number directly behind it.
const char* const RewardDefines::HEIRLOOM_DESCS[HEIRLOOMS] = {
    "Allows you to enchant your black shirt or robe.\n\nThis heritage can be unlocked by wearing a "
    "black shirt or robe and defiling graves until you see something purple.",
    "Allows you to enchant your red shirt or robe.\n\nThis heritage can be unlocked by wearing a "
    "red shirt or robe and eating some meat.",
    "Allows you to enchant your green shirt or robe.\n\nThis heritage can be unlocked by wearing a "
    "green shirt or robe and destroying an item by throwing it to a wall.",
    "Allows you to enchant your blue shirt or robe.\n\nThis heritage can be unlocked by wearing a "
    "blue shirt or robe and dropping an item while stuck in a water pit.",
    "Allows you to enchant your orange shirt or robe.\n\nThis heritage can be unlocked by wearing "
    "an orange shirt or robe and wielding two swords at the same time.",
    "Allows you to enchant your yellow shirt or robe.\n\nThis heritage can be unlocked by wearing "
    "a yellow shirt or robe and flipping a coin until you get three tails in a row.",
    "Allows you to enchant your pink shirt or robe.\n\nThis heritage can be unlocked by wearing a "
    "pink shirt or robe and saying \"I adore jam\" without the quotes on the chat.",
    "Allows you to enchant your white shirt or robe.\n\nThis heritage can be unlocked by wearing a "
    "white shirt or robe and using a soul gem until you receive your multipass.",
    "Your shirt or robe is now blessed and it may contain two enchants.\n\nThis heritage can be "
    "unlocked by obtaining a score of over 9000 after unlocking all of the above.\n\nCurrent "
    "score: ",
    "Gives you absolutely nothing since you obviously don't need any help.\n\nThis heritage can be "
    "unlocked by killing Dedodu and interrupting the cultists' plan to take over the world.",
    "Gives you a dog at the start of the game.\n\nThis heritage can be unlocked by killing a Dread "
    "Wolf.",
    "Allows you to see your dog's health bar.\n\nThis heritage can be unlocked by taking a look at "
    "your dog while it is badly hurt or almost dead.",
    "Makes your dog immune to snares.\n\nThis heritage can be unlocked by rescuing your dog from a "
    "pit.",
    "Grants your dog +1 physical resistance.\n\nThis heritage can be unlocked by having your dog "
    "reach level 3.",
    "Upgrades your dog's Hardened Skin to +2 physical resistance and +1 chromatic resistance at "
    "level 3.\n\nThis heritage can be unlocked by having your dog reach level 6.",
    "Upgrades your dog's Hardened Skin to +3 physical resistance and +2 chromatic resistance at "
    "level 6.\n\nThis heritage can be unlocked by having your dog reach level 9.",
    "Upgrades your dog's Vicious Bite to Ferocius Bite at level 9.\n\nThis heritage can be "
    "unlocked by having your dog reach level 12.",
    "Grants your dog +D3 physical damage at level 12.\n\nThis heritage can be unlocked by having "
    "your dog reach level 15.",
    "Grants your dog +1 agility and +1 stamina at the start of the game and Heroic Charge at level "
    "3.\n\nThis heritage can be unlocked by having your dog kill a Dire Wolf.",
    "Grants your dog +1 agility and +1 stamina at the start of the game and Strong Will at level "
    "6.\n\nThis heritage can be unlocked by having your dog kill a monster.",
};

// The first 22 challenges reward a hero title and the last 8, from "Bad Romance" on, reward cloak
// options. The split matters to getTitleRewards, which reads the first group by position.
const char* const RewardDefines::CHALLENGE_TITLES[CHALLENGES] = {
    "Bottled Rage",     "One Stray Shot",  "The Curve Ball",  "Itch Be Slapped", "The Ghostbuster",
    "Against the Odds", "Dark Passenger",  "The Loose Knot",  "True Devotion",   "Control Freak",
    "Meticulous One",   "Feel the Power",  "Peaceful Hippie", "The Bubble Boy",  "The Prodigal Son",
    "Merchant's Tale",  "Bigger They Are", "That's Cheating", "The Epic Splat",  "One Nasty Flu",
    "Just a Scratch",   "Idle Bookworm",   "Bad Romance",     "Undead Party",    "The Red Mist",
    "Poison Blade",     "Frosty Touch",    "My Precious",     "Dark Shroud",     "Fully Buffed",
};

// Follows the order of CHALLENGE_TITLES. Entry 10 ends in a colon and a line break, ready for the
// lines getChallengeDesc adds. The unlocks described in entries 22 to 29 are applied by
// getCloakStyles and getCloakColors, so a change to those rules needs a change to these texts as
// well.
const char* const RewardDefines::CHALLENGE_DESCS[CHALLENGES] = {
    "Unlocks \"The Alchemist\" title.\n\nThis challenge can be completed by killing an enemy with "
    "a healing potion.",
    "Unlocks \"The Archer\" title.\n\nThis challenge can be completed by causing 25 or more damage "
    "to an enemy with a single shot.\n\nInstant kill effects do not count.",
    "Unlocks \"The Assassin\" title.\n\nThis challenge can be completed by killing an uninjured "
    "level 10+ enemy with a single hit from a weapon that can only be thrown.\n\nInstant kill "
    "effects do not count.",
    "Unlocks \"The Bearhand\" title.\n\nThis challenge can be completed by killing an uninjured "
    "monster while causing damage only with your two bare hands.",
    "Unlocks \"The Chuckler\" title.\n\nThis challenge can be completed by killing all Heroes of "
    "Zorazari in the final battle.",
    "Unlocks \"The Cursed\" title.\n\nThis challenge can be completed by clearing an entire "
    "dungeon while having a cursed amulet and two cursed rings equipped.\n\nItems must be equipped "
    "at the time the dungeon is reset and closing an entrance does not count.",
    "Unlocks \"The Dweller\" title.\n\nThis challenge can be unlocked by reaching level 20 without "
    "lighting any torches.",
    "Unlocks \"The Gloomy\" title.\n\nThis challenge can be unlocked by killing yourself using "
    "telekinesis.",
    "Unlocks \"The Insane\" title.\n\nThis challenge can be completed by completing all other "
    "challenges.",
    "Unlocks \"The Friendly\" title.\n\nThis challenge can be unlocked by enslaving a daemon while "
    "having a human, undead, beast and monster friends at the same.",
    "Unlocks \"The Legend\" title.\n\nThis challenge can be unlocked by finishing the following "
    "encounters in a single game:\n",
    "Unlocks \"The Noble\" title.\n\nThis challenge can be completed by having 42 or more ability "
    "points without buffs or debuffs.\n\nNote that this challenge is triggered at the end of a "
    "turn and it cannot be unlocked while in town.",
    "Unlocks \"The Pacifist\" title.\n\nThis challenge can be completed by reaching level 10 "
    "without killing anyone or anything.",
    "Unlocks \"The Paladin\" title.\n\nThis challenge can be completed by regaining full health "
    "after casting Divine Shield while having only one health remaining.",
    "Unlocks \"The Prodigy\" title.\n\nThis challenge can be completed by having six unused talent "
    "points.",
    "Unlocks \"The Scrooge\" title.\n\nThis challenge can be completed by having 2450 gold coins.",
    "Unlocks \"The Slayer\" title.\n\nThis challenge can be unlocked by killing an uninjured "
    "monster with a single blow.\n\nInstant kill effects do not count.",
    "Unlocks \"The Undying\" title.\n\nThis challenge can be completed by looting the crown after "
    "dying at least once.",
    "Unlocks \"The Unlucky\" title.\n\nThis challenge can be unlocked by failing a reflex check "
    "while having Lightning Reflexes heritage and Sixth Sense talent.",
    "Unlocks \"The Vermin\" title.\n\nThis challenge can be unlocked by having 20 ability damage "
    "effects that reduce all abilities by 5.",
    "Unlocks \"The Warrior\" title.\n\nThis challenge can be completed by killing a creature that "
    "has hit you for 25 or more points of damage with a single attack or spell.",
    "Unlocks \"The Wizard\" title.\n\nThis challenge can be completed by learning all spells in a "
    "single game.",
    "Enables the cloak style and color selection during character creation.\n\nThis challenge can "
    "be completed by showing your inner quarn and killing your puppy eyed soul mate.",
    "Unlocks the option to select left and right cloak styles at the start of the game.\n\nThis "
    "challenge can be completed by starting the final battle with 8 or more undead friends.",
    "Unlocks the option to select red cloak color at the start of the game.\n\nThis challenge can "
    "be unlocked by killing five or more enemies with a single melee attack.",
    "Unlocks the option to select green cloak color at the start of the game.\n\nThis challenge "
    "can be completed by equipping a weapon that has ten or more poison effects.",
    "Unlocks the option to select blue cloak color at the start of the game.\n\nThis challenge can "
    "be unlocked by killing an uninjured drake with frozen orbs.\n\nInstant kill effects do not "
    "count.",
    "Unlocks the option to select purple cloak color at the start of the game.\n\nThis challenge "
    "can be completed by obtaining the ring of power.",
    "Unlocks the option to select black cloak color at the start of the game.\n\nThis challenge "
    "can be completed by having ten or more curse effects at the same time.",
    "Unlocks the option to select white cloak color at the start of the game.\n\nThis challenge "
    "can be completed by having twelve or more buff effects at the same time.",
};

// Entry i is the title earned by challenge i, and getTitleRewards looks the challenge up through
// BitDefines::BITS[i]. A title out of order would be handed out for another challenge: position 3,
// "the Bearhand", belongs to "Itch Be Slapped".
const char* const RewardDefines::CHALLENGE_REWARDS[TITLE_REWARDS] = {
    "the Alchemist", "the Archer",  "the Assassin", "the Bearhand", "the Chuckler", "the Cursed",
    "the Dweller",   "the Gloomy",  "the Insane",   "the Friendly", "the Legend",   "the Noble",
    "the Pacifist",  "the Paladin", "the Prodigy",  "the Scrooge",  "the Slayer",   "the Undying",
    "the Unlucky",   "the Vermin",  "the Warrior",  "the Wizard",
};

namespace {

// Takes the bit of a challenge in the profile's set, not its table index, because getChallenge
// tests the value with a bitwise and. Callers that hold an index convert it through
// BitDefines::BITS first.
bool challengeDone(int bit) {
    auto profile = Singletons::keyConfig;
    // Without a profile every challenge counts as not done, so the methods below fall back to
    // their locked results instead of failing.
    return profile && profile->getChallenge(bit);
}

} // namespace

// Returns the unlock text of heritage i, extended with the hero's progress for entries 14 and 24
// to 29. The index is not checked, so the caller must pass 0 to HERITAGES - 1. Without a hero the
// plain table text is returned.
std::string RewardDefines::getHeritageDesc(int i) {
    // Works on a copy, so what is appended for one call never reaches the shared table.
    std::string text = HERITAGE_DESCS[i];
    auto hero = Singletons::player;
    // Entry 14 is "Heroes of Zorazari", the one heritage that tracks visits to single heroes.
    if (i == 14) {
        if (hero) {
            // One flag per name in HEROES, in the same order; the loop below relies on both having
            // nine entries.
            const bool found[9] = {
                hero->hasFoundDodada(), hero->hasFoundDidud(),  hero->hasFoundDavod(),
                hero->hasFoundRivod(),  hero->hasFoundRereve(), hero->hasFoundZerez(),
                hero->hasFoundZuduro(), hero->hasFoundDoruz(),  hero->hasFoundDideve()};
            // Lists only the heroes still to be visited, so the list shrinks as the game goes on.
            // With Dodada and Didud found, seven lines remain and the first is "- Davod the Grove
            // Dweller". The line break comes before each name because the table text ends right
            // after its colon.
            for (int h = 0; h < 9; ++h) {
                if (!found[h]) {
                    text += std::string("\n- ") + HEROES[h];
                }
            }
        }
        return text;
    }
    // Entries 24 to 29 are the six knowledge heritages, from "Amulet Knowledge" to "Enchant
    // Knowledge". The hero is tested here too, as the counts below are read from it.
    if (i >= 24 && i <= 29 && hero) {
        // Both arrays follow the order of the titles from 24 on: amulets, rings, wands, scrolls,
        // potions, enchants. All six counts are fetched though one is used, which keeps the choice
        // down to a single index.
        const int known[6] = {hero->getNumberOfKnownAmulets(), hero->getNumberOfKnownRings(),
                              hero->getNumberOfKnownWands(),   hero->getNumberOfKnownScrolls(),
                              hero->getNumberOfKnownPotions(), hero->getNumberOfKnownEnchants()};
        // The totals come from the knowledge classes themselves, so the text stays right when the
        // number of effects changes.
        const int entries[6] = {Amulets::ENTRIES, Rings::ENTRIES,   Wands::ENTRIES,
                                Scrolls::ENTRIES, Potions::ENTRIES, Enchants::ENTRIES};
        // Subtracting 24 maps the heritage index to a slot from 0 to 5: for i = 26, "Wand
        // Knowledge", slot 2 gives the known wands and Wands::ENTRIES. With 3 wands known the
        // added text starts "Currently known: 3 / ".
        text += "\n\nCurrently known: " + std::to_string(known[i - 24]) + " / " +
                std::to_string(entries[i - 24]);
    }
    return text;
}

// Returns the text of heirloom i, which must be from 0 to HEIRLOOMS - 1 as it is not checked.
std::string RewardDefines::getHeirloomDesc(int i) {
    std::string text = HEIRLOOM_DESCS[i];
    // Only "Over 9000" depends on a number that changes during play. A score of 8500 makes the
    // text end in "Current score: 8500"; without a hero nothing follows the label.
    if (i == 8 && Singletons::player) {
        text += std::to_string(Singletons::player->getScore());
    }
    return text;
}

// Returns the text of challenge i, which must be from 0 to CHALLENGES - 1 as it is not checked.
// Challenge 10, "Meticulous One", also lists the encounters the current hero has yet to finish.
std::string RewardDefines::getChallengeDesc(int i) {
    std::string text = CHALLENGE_DESCS[i];
    auto hero = Singletons::player;
    // Leaves early for the other challenges and when there is no hero, so everything below may use
    // the hero without a further test.
    if (i != 10 || !hero) {
        return text;
    }
    // Each flag sits beside its own line, so entries can be reordered without breaking the
    // pairing; the order only sets the order on screen. The size of 9 must follow when an
    // encounter is added.
    const std::pair<bool, const char*> foes[9] = {
        {hero->princeKilled(), "- Prince Morvek\n"},
        {hero->assassinKilled(), "- Master Gifin-Gif\n"},
        {hero->beartamerKilled(), "- Beartamer Gareth\n"},
        {hero->iceQueenKilled(), "- Ice Queen Altara\n"},
        {hero->archmageKilled(), "- Archmage Gyffendal\n"},
        {hero->tricksterKilled(), "- Ryan the Trickster\n"},
        {hero->swordmasterKilled(), "- Swordmaster Logar\n"},
        {hero->rangerKilled(), "- Ranger Satyr'Dae\n"},
        {hero->paladinKilled(), "- Duzaz the Paladin\n"}};
    // Defeated foes are left out, so the list shows what remains. Each line carries its own break
    // at the end, the reverse of the hero list in getHeritageDesc, because the table text already
    // ends in one. Once all nine are defeated, only the introduction is left.
    for (const auto& [killed, line] : foes) {
        if (!killed) {
            text += line;
        }
    }
    return text;
}

// Builds the list of cloak styles open to a new hero from two independent challenges. With neither
// done it holds one entry, with both it holds six, and with UNDEAD_PARTY alone it holds five,
// without FULL_CLOAK.
std::vector<int> RewardDefines::getCloakStyles() {
    // Going without a cloak needs no challenge, so the result is never empty and its first entry
    // is the same for everyone.
    std::vector<int> styles{NO_CLOAK};
    if (challengeDone(BAD_ROMANCE)) {
        styles.push_back(FULL_CLOAK);
    }
    // The four one-sided styles are unlocked together and come after FULL_CLOAK when that is
    // present. Positions therefore shift with the profile, and a caller should use the stored
    // value rather than the position.
    if (challengeDone(UNDEAD_PARTY)) {
        styles.insert(styles.end(), {LEFT_CLOAK, RIGHT_CLOAK, FULL_LEFT_CLOAK, FULL_RIGHT_CLOAK});
    }
    return styles;
}

// Collects the unlocked cloak colors, or returns no value at all when there are none. A caller
// must test the result before using it, but may then count on at least one color.
std::optional<std::vector<int>> RewardDefines::getCloakColors() {
    // The order of this table is the order of the colors in the result. BAD_ROMANCE also unlocks
    // FULL_CLOAK in getCloakStyles, so whoever earns that style has gray to go with it. The other
    // six colors each have a challenge of their own and do not depend on BAD_ROMANCE.
    const std::pair<int, int> unlocks[CLOAK_COLORS] = {
        {GRAY_CLOAK, BAD_ROMANCE},  {RED_CLOAK, THE_RED_MIST},   {GREEN_CLOAK, POISON_BLADE},
        {BLUE_CLOAK, FROSTY_TOUCH}, {PURPLE_CLOAK, MY_PRECIOUS}, {BLACK_CLOAK, DARK_SHROUD},
        {WHITE_CLOAK, FULLY_BUFFED}};
    std::vector<int> colors;
    // With only THE_RED_MIST and FROSTY_TOUCH done, the result is RED_CLOAK followed by
    // BLUE_CLOAK.
    for (const auto& [color, challenge] : unlocks) {
        if (challengeDone(challenge)) {
            colors.push_back(color);
        }
    }
    // Turns the empty list into no value, which keeps "nothing unlocked" a single case for the
    // caller.
    if (colors.empty()) {
        return std::nullopt;
    }
    return colors;
}

// Returns the choices for a title selection: a prompt, followed by the titles earned so far in
// table order.
std::vector<std::string> RewardDefines::getTitleRewards() {
    // The prompt is present even when no title is earned, so the list is never empty and position
    // 0 is not a title.
    std::vector<std::string> titles{"Select Title"};
    // Stops at TITLE_REWARDS rather than CHALLENGES, because the challenges after that reward
    // cloak options and have no entry in CHALLENGE_REWARDS.
    for (int i = 0; i < TITLE_REWARDS; ++i) {
        // Locked titles are skipped, so a position in the result is not a challenge index. With
        // challenges 0 and 3 done the list is "Select Title", "the Alchemist", "the Bearhand",
        // which puts challenge 3 at position 2.
        if (challengeDone(BitDefines::BITS[i])) {
            titles.emplace_back(CHALLENGE_REWARDS[i]);
        }
    }
    return titles;
}

} // namespace quarn
