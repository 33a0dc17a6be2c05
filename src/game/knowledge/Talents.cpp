/*
 * Holds the talents' names and descriptions and works out how far a creature can use a talent at
 * this moment. Text, name and active-or-passive lookups all go through one table, where a row's
 * position ties it to its bit. The radius lookup leaves the table alone: it switches on the bit
 * and passes the melee talents to helpers that look at the hands and ability modifiers and return
 * a direction or 0. Nothing is cached, so swapping a weapon changes the next answer.
 */
#include "knowledge/Talents.h"

#include "knowledge/KnowledgeTable.h"

#include "creatures/Creature.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"

namespace quarn {

namespace {

constexpr int DESC = 0;
// Serves as condition and result: a creature counts as shooting only when its attack radius is
// exactly this number.
constexpr int SHOT_RADIUS = 8;
constexpr int THROW_RADIUS = 3;
// Two cells of movement plus the cell of the target struck at the end.
constexpr int CHARGE_RADIUS = 3;
// A result of 1 means choosing a direction instead of a target cell, so lowering one of the radii
// above to 1 would change how that talent is aimed.
constexpr int DIRECTION = 1;

// The hero whose account holds the heritage that lets it fight with bare hands.
bool isBareHandedHero(const Creature& c) {
    // The order matters: the key configuration may be null, and it is tested before the heritage
    // is read from it. Without a configuration nobody fights bare-handed.
    return c.isHero() && Singletons::keyConfig &&
           Singletons::keyConfig->getHeritage(RewardDefines::THE_PANDAMONIUM);
}

// An item that is not a weapon, such as a shield, is neither small nor empty and gives false.
bool isSmallOrEmpty(const std::shared_ptr<Item>& item) {
    if (!item) {
        return true;
    }
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    return weapon && weapon->isSmall();
}

bool isSmallWeapon(const std::shared_ptr<Item>& item) {
    // The null test comes first because isSmallOrEmpty accepts an empty hand, which must not pass
    // for a weapon here.
    return item && isSmallOrEmpty(item);
}

bool isMediumWeapon(const std::shared_ptr<Item>& item) {
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    // The cast of an empty hand yields null, so no separate null test is needed.
    return weapon && weapon->isMedium();
}

// An empty main hand is not slow, so by itself it never blocks the multi or quick shot.
bool isMainHandSlow(const Creature& c) {
    auto weapon = std::dynamic_pointer_cast<Weapon>(c.getMainHandItem());
    return weapon && weapon->isSlow();
}

int bladeFlurryRadius(const Creature& c) {
    if (c.getAgilityModifier() <= 0) {
        return 0;
    }
    const auto main = c.getMainHandItem();
    const auto off = c.getOffhandItem();
    // Covers what the next two tests refuse: both hands empty, or one small weapon with the other
    // hand empty. A shield in the off hand still fails it.
    const bool bareHanded = isBareHandedHero(c) && isSmallOrEmpty(main) && isSmallOrEmpty(off);
    const bool twoSmall = isSmallWeapon(main) && isSmallWeapon(off);
    // Two-handed use is read from the empty off hand: a medium weapon with a shield beside it
    // gives 0.
    const bool mediumAlone = isMediumWeapon(main) && !off;
    return bareHanded || twoSmall || mediumAlone ? DIRECTION : 0;
}

// Crushing, killing and sweeping blows.
int heavyBlowRadius(const Creature& c) {
    if (c.getStrengthModifier() <= 0) {
        return 0;
    }
    const auto main = c.getMainHandItem();
    // Only the main hand has to be empty; the off hand is not looked at. A hero holding a small
    // weapon there falls through to the weapon test and gets 0, heritage or not.
    if (isBareHandedHero(c) && !main) {
        return DIRECTION;
    }
    auto weapon = std::dynamic_pointer_cast<Weapon>(main);
    return weapon && (weapon->isMedium() || weapon->isLarge()) ? DIRECTION : 0;
}

// Unlike the other melee helpers this one asks for no ability modifier, only for the right things
// in the hands.
int shieldBashRadius(const Creature& c) {
    const auto off = c.getOffhandItem();
    // The main hand plays no part for a bare-handed hero: a free off hand is enough.
    if (isBareHandedHero(c) && !off) {
        return DIRECTION;
    }
    const bool weaponAndShield = std::dynamic_pointer_cast<Weapon>(c.getMainHandItem()) &&
                                 std::dynamic_pointer_cast<Shield>(off);
    return weaponAndShield ? DIRECTION : 0;
}

} // namespace

// The rows must stay in the order of the bits in the header, because the lookups go by position:
// Blade Flurry is 16, or 1 shifted by 4, and is the fifth row. Moving a row would give two talents
// each other's texts.
const KnowledgeTable& Talents::table() {
    static const KnowledgeTable rows({
        {"Aimed Shot",
         {"Ranged attack that receives D3 extra damage instead of 1 for each point of agility "
          "bonus modifier."},
         {}},
        {"Multi Shot",
         {"Ranged attack that hits up to agility bonus modifier number of extra targets."},
         {}},
        {"Quick Shot",
         {"Ranged attack that allows the creature to move before taking the shot."},
         {}},
        {"Steady Shot",
         {"Ranged attack that allows the creature to re-roll a failed to-hit check."},
         {}},
        {"Blade Flurry",
         {"Melee attack that receives +AGI / 2 extra main hand attacks rounding up. Blade Flurry "
          "requires either two small weapons or a medium weapon that is used two-handedly."},
         {}},
        {"Deadly Throw",
         {"Thrown weapon attack that receives D3 extra damage instead of 1 for each point of "
          "strength or agility bonus modifier, whichever is higher (modifier also applies to "
          "to-hit checks)."},
         {}},
        {"Heroic Charge",
         {"Allows the creature to move up to two spaces and attack a target at the end of the "
          "move. Also adds +1 damage modifier for the attack."},
         {}},
        {"Crushing Blow",
         {"Melee attack that receives D3 extra damage instead of 1 for each point of strength "
          "bonus modifier. Requires a medium or large weapon."},
         {}},
        {"Killing Blow",
         {"Melee attack that can instantly kill the target creature on hit (if the attack hits and "
          "the to-hit roll is a pair). Requires a medium or large weapon."},
         {}},
        {"Sweeping Blow",
         {"Melee attack that hits the target creature and up to +STR adjacent targets. Requires a "
          "medium or large weapon and grants +1 min block and +1 max parry modifier with large "
          "weapons."},
         {}},
        {"Shield Bash",
         {"Shield attack that can knock back and stun the target for D3 turns. This attack cannot "
          "be blocked, dodged, or parried and causes the creature's deflect modifier to equal "
          "block modifier."},
         {}},
        {"Silent Move",
         {"Move action that hides the creature in plain sight. Melee attacks made while hidden "
          "cause double damage and cannot be blocked, dodged or parried."},
         {}},
        {"Literacy: Common",
         {"Allows the creature to read and write Common, cast spells scribed on scrolls and zap "
          "with wands."},
         {}},
        {"Literacy: Celestial",
         {"Allows the creature to learn Celestial spells from magical tomes."},
         {}},
        {"Literacy: Draconic",
         {"Allows the creature to learn Draconic spells from magical tomes."},
         {}},
        {"Literacy: Infernal",
         {"Allows the creature to learn Infernal spells from magical tomes."},
         {}},
        {"Focused Cast",
         {"Allows the creature to cast spells at any space within line of sight. Direct damage and "
          "healing spells receive extra damage or healing depending on the relevant bonus "
          "modifier."},
         {}},
        {"Silent Cast",
         {"Allows the creature to cast spells while silenced and makes the creature immune against "
          "the negative casting modifier of Silencing Poison."},
         {}},
        {"Dark Vision",
         {"Increases light radius by 1 and halves ranged attack to-hit range modifier rounding "
          "down."},
         {}},
        {"Dual Wield",
         {"Off-hand attacks no longer receive penalties to hit and damage and parry modifier "
          "equals to agility bonus modifier instead of one half of it."},
         {}},
        {"Keen Eye",
         {"Allows the creature to re-roll failed search checks, increases search radius by 1 and "
          "grants a free action that searches the surroundings when taking a move or rest action."},
         {}},
        {"Sixth Sense",
         {"Allows the creature to re-roll failed reflex checks and shows a warning before "
          "picking up or equipping an unidentified cursed item."},
         {}},
        {"Strong Will",
         {"Allows the creature to re-roll failed mental checks and halves the duration of charm, "
          "envy, fear, frenzy, greed, lust and reckless effects, rounding down."},
         {}},
        {"Trap Master",
         {"Allows the creature to see hidden bear traps and step on them without triggering the "
          "effects and allows the creature to disassemble bear traps into trap kits for later "
          "use."},
         {}},
    });
    return rows;
}

std::optional<std::string> Talents::getDesc(int value) {
    return table().getText(value, DESC);
}

bool Talents::isActiveTalent(int value) {
    const int index = table().indexOf(value);
    // Relies on the active talents filling the first twelve rows. Silent Move (2048) has index 11
    // and passes; Literacy: Common (4096) has index 12 and does not. A negative index means no
    // row.
    return index >= 0 && index < ACTIVE_TALENTS;
}

int Talents::getUseRadius(const std::shared_ptr<Creature>& creature, int bit) {
    if (!creature) {
        return 0;
    }
    const Creature& c = *creature;
    // Taken once for the four shots. A creature with any other attack radius, even a larger one,
    // gets 0 for all of them.
    const bool shoots = c.getAttackRadius() == SHOT_RADIUS;
    switch (bit) {
    case AIMED_SHOT:
        return shoots && c.getAgilityModifier() > 0 ? SHOT_RADIUS : 0;
    case MULTI_SHOT:
        // Needs all three: a shooter, a positive agility modifier, since that modifier is the
        // number of extra targets, and a main-hand weapon that is not slow.
        return shoots && c.getAgilityModifier() > 0 && !isMainHandSlow(c) ? SHOT_RADIUS : 0;
    case QUICK_SHOT:
        return shoots && !isMainHandSlow(c) ? SHOT_RADIUS : 0;
    case STEADY_SHOT:
        return shoots ? SHOT_RADIUS : 0;
    case BLADE_FLURRY:
        return bladeFlurryRadius(c);
    case DEADLY_THROW:
        // Either modifier will do because the throw uses the higher one: agility -1 with strength
        // 2 gives 3, while 0 and 0 give 0. The hands are not checked.
        return c.getAgilityModifier() > 0 || c.getStrengthModifier() > 0 ? THROW_RADIUS : 0;
    case HEROIC_CHARGE:
        return CHARGE_RADIUS;
    case CRUSHING_BLOW:
    case KILLING_BLOW:
    case SWEEPING_BLOW:
        return heavyBlowRadius(c);
    case SHIELD_BASH:
        return shieldBashRadius(c);
    // Reached by passive talents, combined bits and 0, and also by Silent Move, which has no case
    // although it is active.
    default:
        return 0;
    }
}

int Talents::getTalentByName(const std::optional<std::string>& name) {
    return table().findByName(name);
}

} // namespace quarn
