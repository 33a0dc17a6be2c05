/*
 * Holds the explanations that EffectAnimation shows in the shared tool tip, one text for each of
 * the 100 icon numbers. When the pointer enters the square, handleMouseEvent() takes the number
 * from the effect's type or the special code, checks that it is 0 to 99 and copies the text at
 * that index into a std::string. The position in the list is the only link between a number and
 * its text, and the same number picks the picture in the icon sheet. A text that is added or moved
 * must therefore keep step with the effect types, the class's special-code constants and the
 * sheet.
 */
#include "animations/EffectAnimation.h"

namespace quarn {

// Indexed by icon number: the status-effect ids 1 to 72, then the special codes.
const std::array<const char*, EffectAnimation::ICONS>& EffectAnimation::tooltips() {
    // Adjacent string literals join into one entry, so only a comma ends a text: Deadly Poison
    // spans two literals yet fills just slot 27. A comma lost between two texts merges them, moves
    // every later text down one number and leaves the last slot a null pointer, since an array
    // with too few initialisers still compiles; building a std::string from that null is
    // undefined. One text too many does not compile. The unused entries hold their places so that
    // the first arrow text stays at ARROWS_REMAINING, 80, and the talent text at TALENT_AVAILABLE,
    // 99.
    static const std::array<const char*, ICONS> texts = {
        "Undefined",
        // 1 to 13: the spells that last.
        "You are affected by Divine Grace. It raises your charisma while it lasts.",
        "You are affected by Divine Might. It raises your strength while it lasts.",
        "You are affected by Divine Reach. Your spells are harder to resist while it lasts.",
        "You are affected by Divine Shield. It absorbs up to 5D6 points of damage before "
        "wearing off.",
        "You are affected by Renewing Touch. It restores some of your health every turn.",
        "You are affected by Amplify Magic. Your next spells hit harder.",
        "You are affected by Enlarge Orb. Your next orb covers a larger area.",
        "You are affected by Illumination. It lights up the cells around you.",
        "You are affected by Mage Armour. It raises your physical resistance while it lasts.",
        "You are affected by Mirror Image.",
        "You are affected by Capture Soul. The soul of a creature you kill goes into an empty "
        "soul gem you carry.",
        "You are affected by Demonic Visage. Creatures that see you may flee in fear.",
        "You are affected by Enslave Daemon.",
        // 14 to 23: curses.
        "You are affected by Curse of Agony. It causes you pain and wounds you now and then.",
        "You are affected by Curse of Envy. It makes you covet the belongings of others.",
        "You are affected by Curse of Gluttony. It makes you eat more than you need.",
        "You are affected by Curse of Greed. It makes you grab every item you see.",
        "You are affected by Curse of Hunger. It makes you hungry faster and more likely to "
        "fail critically.",
        "You are affected by Curse of Lust. It makes you easily charmed.",
        "You are affected by Curse of Pride. It keeps you from fleeing and from asking for help.",
        "You are affected by Curse of Sloth. It makes you slow and sleepy.",
        "You are affected by Curse of Thirst. It makes you thirsty faster and more likely to "
        "fail critically.",
        "You are affected by Curse of Wrath. It makes you fly into a frenzy.",
        // 24 to 34: poisons.
        "You are affected by Blinding Poison. It has a chance of blinding you.",
        "You are affected by Charming Poison. It has a chance of charming you.",
        "You are affected by Confusing Poison. It has a chance of confusing you.",
        "You are affected by Deadly Poison. It has a chance of causing D3 points of poison "
        "damage. Deadly poison also forces you to re-roll successful health regeneration rolls.",
        "You are affected by Deafening Poison. It has a chance of deafening you.",
        "You are affected by Draining Poison. It has a chance of draining your energy.",
        "You are affected by Leeching Poison. It has a chance of leeching your health.",
        "You are affected by Paralytic Poison. It has a chance of paralysing you.",
        "You are affected by Silencing Poison. It has a chance of silencing you.",
        "You are affected by Sleeping Poison. It has a chance of putting you to sleep.",
        "You are affected by Slowing Poison. It has a chance of slowing you down.",
        // 35 to 43: diseases.
        "You are affected by Aching Muscle. It lowers your strength while it lasts.",
        "You are affected by Bloody Flux. It makes you thirsty and weakens your stamina.",
        "You are affected by Bone Plague. It lowers your agility while it lasts.",
        "You are affected by Burning Lung. It keeps your energy from coming back.",
        "You are affected by Dungeon Fever. It keeps your health from coming back.",
        "You are affected by Itching Groin. It lowers your charisma while it lasts.",
        "You are affected by Putrid Breath. It lowers your charisma and makes creatures shun you.",
        "You are affected by Swollen Joint. It lowers your agility while it lasts.",
        "You are affected by Rotting Flesh. It lowers your stamina and your health.",
        // 44 to 68: states.
        "You are afraid and that causes you to run from your enemies.",
        "You are asleep and that causes you to miss your turn.",
        "You are blinded and that keeps you from seeing anything around you.",
        "You are charmed and that keeps you from attacking the one who charmed you.",
        "You are chilled and that makes you lose your next turn now and then.",
        "You are confused and that makes you stagger in a random direction.",
        "You are deafened and that keeps you from hearing anything.",
        "You are energised and that lets you regain your energy faster.",
        "You are envious and that makes you covet what others carry.",
        "You are frenzied and that makes you attack whatever is near you.",
        "You are greedy and that makes you pick up every item you see.",
        "You are hastened and that gives you extra turns.",
        "You are insightful and that lets you see hidden things more easily.",
        "You are invisible and that makes creatures lose track of you.",
        "You are levitated and that keeps you floating over traps, pits and water.",
        "You are lustful and that makes you easily charmed.",
        "You are on fire. You can always try to douse yourself with a water flask.",
        "You are paralysed and that causes you to miss your turn.",
        "You are polymorphed and that changes what you are and what you can use.",
        "You are reckless and that makes you attack without guarding yourself.",
        "You are shocked and that makes you lose your next turn now and then.",
        "You are silenced and that keeps you from casting spells.",
        "You are slowed and that makes you lose every other turn.",
        "You are stunned and that causes you to miss your turn.",
        "You are vitalised and that lets you regain your health faster.",
        // 69 to 72: lost ability points.
        "Your strength is lowered by 1.",
        "Your agility is lowered by 1.",
        "Your stamina is lowered by 1.",
        "Your charisma is lowered by 1.",
        // 73 to 79: unused.
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        // 80 to 91: arrows and bolts in the off hand.
        "You have 1 bolt or arrow equipped.",
        "You have 2 bolts or arrows equipped.",
        "You have 3 bolts or arrows equipped.",
        "You have 4 bolts or arrows equipped.",
        "You have 5 bolts or arrows equipped.",
        "You have 6 bolts or arrows equipped.",
        "You have 7 bolts or arrows equipped.",
        "You have 8 bolts or arrows equipped.",
        "You have 9 bolts or arrows equipped.",
        "You have 10 bolts or arrows equipped.",
        "You have 11 bolts or arrows equipped.",
        "You have 12 bolts or arrows equipped.",
        // 92 to 94: unused.
        "",
        "",
        "",
        "Your weapon must be reloaded by resting before it can be used again.",
        "Your main hand weapon is poisoned.",
        "Your offhand weapon is poisoned.",
        "The spell contained in your amulet is on cooldown. Recharge it by having it equipped "
        "for as many turns as it says.",
        "You can learn a talent now. Find a trainer or use one of the trainer tiles (altar, "
        "dummy, fireplace, target or well).",
    };
    // The array is static and its texts are string literals, so the reference and the pointers in
    // it stay valid until the program ends. operator[] of std::array does not test the range, so a
    // caller must make sure beforehand that the number is 0 to 99. Arrow counts start at their
    // base: five arrows are 80 + 5 - 1 = 84, and MAX_ARROWS, twelve, gives 91, the last slot
    // before the unused ones. handleMouseEvent() reaches slot 0 only through an effect of type 0,
    // because a special code must be above 0 to count.
    return texts;
}

} // namespace quarn
