/*
 * Resolves a shot arrow or a thrown item from the to-hit roll to its end in a cell. The to-hit
 * checks only roll; the hit handlers take a roll as their result and use it again for critical
 * damage, weapon wear and the wording of the line. A handler looks for a creature in the cell
 * first, then a throw may be cooked on an adjacent fire, then passable ground takes the missile,
 * and otherwise it breaks. A hit builds one Result, which feeds the printed line and then the
 * damage effects. The lines are said only when the hero takes part.
 */
#include "animations/GameAnimation.h"
#include "creatures/Beast.h"
#include "creatures/Creature.h"
#include "creatures/Monster.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Trainer.h"
#include "equipment/Arrow.h"
#include "equipment/Cookable.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Stackable.h"
#include "equipment/Weapon.h"
#include "knowledge/Potions.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "logic/ReRolls.h"
#include "logic/Result.h"
#include "logic/Target.h"
#include "util/ArrayUtils.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quarn {

namespace {

// One check, then at most one more roll when a failure may or a success must be rolled again.
int rollWithRerolls(const Creature& c, int difficulty, int modifier, bool rerollFailed,
                    bool rerollSuccess) {
    // The second roll stands even when it is worse than the first, and it is never rolled again.
    const int result = Dice::abilityCheck(c, difficulty, modifier);
    if ((Dice::isFailure(result) && rerollFailed) || (Dice::isSuccess(result) && rerollSuccess)) {
        return Dice::abilityCheck(c, difficulty, modifier);
    }
    return result;
}

// The integer division drops the remainder toward zero, so a modifier of 3 becomes 1 and one of -3
// becomes -1.
int darkVisionModifier(const Creature& c, int modifier) {
    return c.isTalentKnown(Talents::DARK_VISION) ? modifier / 2 : modifier;
}

// Both ends of the scale count, so a critical failure that still strikes a creature deals a
// critical hit too.
bool isCritical(int result) {
    return result == Dice::CRITICAL_SUCCESS || result == Dice::CRITICAL_FAILURE;
}

// Names are optional, and an absent one simply leaves a gap in the spoken line instead of
// throwing.
std::string text(const std::optional<std::string>& s) {
    return s.value_or("");
}

std::string lower(std::string s) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A pile of more than one speaks in the plural.
bool isSeveral(const std::shared_ptr<Item>& item) {
    // A null item or one that is no Stackable gives a null cast, and so does not count as several.
    const auto* stack = dynamic_cast<const Stackable*>(item.get());
    return stack && stack->getItemCount() > 1;
}

// True even for a pile of one, unlike isSeveral: this decides whether a fragile item survives, the
// other only the grammar.
bool isStackable(const std::shared_ptr<Item>& item) {
    return dynamic_cast<const Stackable*>(item.get()) != nullptr;
}

// Picks the end of a hit line from the combined damage. Halving is done in integers, so a partial
// reflection of 1 damage gives 1 / 2 = 0 and the line ends in a plain full stop. A disease keeps a
// hit without damage from being called resisted.
std::string hitEnding(const Result& result, bool disease) {
    const int combined = result.getCombinedDamage();
    if (result.isReflected() && combined > 0) {
        return ", but all damage is reflected back!";
    }
    if (result.isPartially() && combined / 2 > 0) {
        return ", but half of the damage is reflected back!";
    }
    return combined == 0 && !disease ? ", but all damage is resisted." : ".";
}

bool isHero(const std::shared_ptr<Creature>& c) {
    return c && c->isHero();
}

// Both names are compared whole and with their case, so "Meat" does not match "Fried Meat".
struct Tameness {
    const char* creature;
    const char* item;
};

// The food that turns a beast of that name into a friend.
constexpr Tameness TAMING[] = {
    {"Dog", "Meat"},
    {"Dire wolf", "Fried Meat"},
    {"Dread bat", "Fried Cap"},
    {"Giant rat", "Cheese"},
    {"Snake", "Egg"},
    {"Spider", "Bread"},
    {"Whelp", "Soul Gem"},
};

// The ending of the taming line, or none when the item does not tame the creature.
std::optional<std::string> tamingEnding(const std::shared_ptr<Creature>& creature,
                                        const std::shared_ptr<Item>& item) {
    const std::string name = text(creature->getName());
    const std::string itemName = text(item->getName());
    if (std::dynamic_pointer_cast<Beast>(creature)) {
        // The snail is kept out of the table because its potion is known by an effect bit, not by
        // name; a potion that mixes swiftness with other effects works as well.
        if (name == "Giant snail") {
            auto potion = std::dynamic_pointer_cast<Potion>(item);
            if (potion && (potion->getEffect() & Potions::SWIFTNESS) != 0) {
                return std::string(" and swallows it whole.");
            }
            return std::nullopt;
        }
        for (const auto& t : TAMING) {
            if (name == t.creature && itemName == t.item) {
                // The table holds char pointers, so one side is made a std::string to compare the
                // characters and not the addresses.
                return std::string(std::string(t.item) == "Soul Gem" ? " and drains its power."
                                                                     : " and swallows it whole.");
            }
        }
        return std::nullopt;
    }
    // A creature that is no Beast is tamed only as a polymorphed Monster named "Cave bear"; an
    // ordinary monster of that name is not.
    if (std::dynamic_pointer_cast<Monster>(creature) && creature->isPolymorphed() &&
        name == "Cave bear" && itemName == "Cheese") {
        return std::string(" and swallows it whole.");
    }
    return std::nullopt;
}

// Turns the creature into a friend of the thrower. Expects an item that tamingEnding has accepted,
// with its ending passed along, and does not check the pair again.
void tame(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& thrower,
          const std::shared_ptr<Creature>& creature, const std::shared_ptr<Item>& item,
          const std::string& ending) {
    if (thrower->isHero()) {
        const bool bear = std::dynamic_pointer_cast<Monster>(creature) != nullptr;
        actions::say(
            (bear ? std::string("Polymorphed cave bear") : text(creature->getTheName(true))) +
            " snaps " + text(item->getTheName(false)) + ending);
    }
    // Taming returns from handleThrownHit before usePotion is reached, so the change of speed is
    // made here.
    if (text(creature->getName()) == "Giant snail") {
        creature->setSlow(false);
        creature->setFast(true);
    }
    // The old enemies must go before the thrower's own are copied over, or the clearing would take
    // the copied ones as well.
    creature->removeAllEnemies();
    creature->setHostile(false);
    creature->setHungerLevel(4);
    creature->setThirstLevel(4);
    thrower->copyFriendsToFriend(area, creature);
    thrower->copyEnemiesToFriend(area, creature);
    thrower->addFriend(creature);
    // The hero's cursor would otherwise stay on a beast that is now a friend.
    if (thrower->isHero() && Singletons::gameAnimation) {
        Singletons::gameAnimation->clearCursor();
    }
    creature->setTarget(std::make_shared<Target>(thrower));
}

// An untriggered camp fire is one that burns. A cell whose tile is no Trainer fails the cast and
// gives false.
bool holdsLitCampFire(const Area& area, int x, int y) {
    auto fire = std::dynamic_pointer_cast<Trainer>(area.getTile(x, y));
    return fire && fire->getSubType() == Trainer::CAMP_FIRE && !fire->isTriggered();
}

} // namespace

// The modifier moves the difficulty while agility and the ranged bonus move the roll. With dark
// vision a modifier of 4 gives a difficulty of NORMAL + 2. The talent is the one used for this
// shot, and STEADY_SHOT grants a second try after a failure whatever ReRolls says.
int Combat::rangedToHitCheck(const std::shared_ptr<Creature>& shooter, int modifier, int talent) {
    if (!shooter) {
        return Dice::IMPOSSIBLE;
    }
    const int difficulty = Dice::NORMAL + darkVisionModifier(*shooter, modifier);
    const int bonus = shooter->getAgilityModifier() + shooter->getRangedHitModifier();
    return rollWithRerolls(*shooter, difficulty, bonus,
                           ReRolls::rerollFailedRangedToHitRolls(shooter.get()) ||
                               talent == Talents::STEADY_SHOT,
                           ReRolls::rerollSuccessfulRangedToHitRolls(shooter.get()));
}

int Combat::thrownToHitCheck(const std::shared_ptr<Creature>& thrower, int modifier) {
    if (!thrower) {
        return Dice::IMPOSSIBLE;
    }
    const int difficulty = Dice::NORMAL + darkVisionModifier(*thrower, modifier);
    int ability = thrower->getAgilityModifier();
    // The talent lets strength stand in for agility only when it is higher: agility 1 and strength
    // 3 roll with 3, while agility 3 and strength 1 still roll with 3.
    if (thrower->isTalentKnown(Talents::DEADLY_THROW) && thrower->getStrengthModifier() > ability) {
        ability = thrower->getStrengthModifier();
    }
    return rollWithRerolls(*thrower, difficulty, ability + thrower->getRangedHitModifier(),
                           ReRolls::rerollFailedRangedToHitRolls(thrower.get()),
                           ReRolls::rerollSuccessfulRangedToHitRolls(thrower.get()));
}

// Gives the aimed cell first, then randomly chosen neighbouring cells that hold a creature other
// than the shooter. Without a creature in the aimed cell there is no volley and the result is
// empty.
std::optional<std::vector<Location>>
Combat::getMultiShotLocations(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& shooter, int x, int y, int count) {
    if (!area || !shooter || !area->getCreature(x, y)) {
        return std::nullopt;
    }
    // Count means extra cells, so at most six come back. A count of 7 with three creatures around
    // the target gives four cells, and a count of 0 gives the target alone.
    count = std::min(count, 5);
    std::vector<Location> around;
    for (int row = y - 1; row <= y + 1; ++row) {
        for (int column = x - 1; column <= x + 1; ++column) {
            if (row == y && column == x) {
                continue;
            }
            auto c = area->getCreature(column, row);
            if (c && c != shooter) {
                around.emplace_back(column, row);
            }
        }
    }
    // Shuffled before the cut below, otherwise the upper left neighbours would be chosen every
    // time.
    ArrayUtils::randomizeObjects(around);
    std::vector<Location> cells{Location(x, y)};
    for (int i = 0; i < count && i < int(around.size()); ++i) {
        cells.push_back(around[std::size_t(i)]);
    }
    return cells;
}

// Returns true only when the arrow breaks against a cell that is neither occupied nor passable. An
// arrow that strikes a creature is not laid in the area here, although the result is false.
bool Combat::handleRangedHit(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& shooter,
                             const std::shared_ptr<Arrow>& arrow, int result, int x, int y,
                             int talent) {
    if (!area || !shooter || !arrow || !arrow->isShot()) {
        return false;
    }
    if (auto victim = area->getCreature(x, y)) {
        // Poor agility does not weaken an arrow: a modifier of -2 counts as 0.
        const int modifier = std::max(0, shooter->getAgilityModifier());
        // The damage comes from weapon and arrow together, so without a weapon in the main hand
        // there is neither damage nor a line, yet the victim is still revealed.
        if (auto weapon = std::dynamic_pointer_cast<Weapon>(shooter->getMainHandItem())) {
            auto hit = getWeaponDamage(shooter, victim, weapon, arrow, talent, modifier,
                                       isCritical(result), false, false);
            if (hit) {
                printArrowHits(shooter, victim, arrow, *hit, result);
                Damage::applyDamageEffects(area, shooter, victim, hit);
            }
        }
        Actions::revealHiddenCreature(victim);
        return false;
    }
    if (area->isPassable(x, y)) {
        SoundDefines::playArrowLandsSound(shooter, Location(x, y));
        printArrowLands(area, shooter, arrow, result, x, y);
        Actions::checkWaterAndAddItem(area, arrow, x, y);
        return false;
    }
    printArrowBreaks(area, shooter, arrow, result, x, y);
    return true;
}

// Returns true when the item is gone: eaten, cooked or broken. After a completed throw, false
// means the item was handed to checkWaterAndAddItem for the cell; with a null argument it means
// that nothing was done.
bool Combat::handleThrownHit(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& thrower,
                             const std::shared_ptr<Item>& item, int result, int x, int y,
                             int talent) {
    if (!area || !thrower || !item) {
        return false;
    }
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    if (auto victim = area->getCreature(x, y)) {
        // Taming comes before any damage and does not look at the roll, so even a failed throw
        // that reaches the right beast feeds it.
        if (auto ending = tamingEnding(victim, item)) {
            tame(area, thrower, victim, item, *ending);
            return true;
        }
        const bool critical = isCritical(result);
        // Mirrors thrownToHitCheck the other way round: strength is the rule for damage, and
        // DEADLY_THROW puts in agility when that is higher. Unlike with arrows, a negative
        // modifier is kept.
        int modifier = thrower->getStrengthModifier();
        if (thrower->isTalentKnown(Talents::DEADLY_THROW) &&
            thrower->getAgilityModifier() > modifier) {
            modifier = thrower->getAgilityModifier();
        }
        std::shared_ptr<Result> hit;
        if (weapon && weapon->isThrowable()) {
            hit = getWeaponDamage(thrower, victim, weapon, nullptr, talent, modifier, critical,
                                  true, false);
        }
        // Catches whatever has no weapon damage of its own. A throwable item deals the full
        // modifier, others half of it: with a modifier of 3 that is 3 against 1.
        if (!hit) {
            hit = std::make_shared<Result>(critical);
            hit->setPhysicalDamage(item->isThrowable() ? modifier : modifier / 2);
        }
        if (auto potion = std::dynamic_pointer_cast<Potion>(item)) {
            const bool disease = (potion->getEffect() & Potions::DISEASE_MASK) != 0;
            printThrownHits(thrower, victim, item, *hit, result, disease);
            // The potion works on the victim only if the throw did damage or the potion carries a
            // disease; a fully resisted throw of another potion has no effect.
            if (hit->getCombinedDamage() > 0 || disease) {
                potion->usePotion(thrower, victim);
            }
            if (potion->getEffect() == Potions::HEALING) {
                hit->setChallenge(1);
            }
        } else {
            printThrownHits(thrower, victim, item, *hit, result, false);
        }
        Damage::applyDamageEffects(area, thrower, victim, hit);
        // Must stay between the line and the fragile test below: the line still uses the old name,
        // and a weapon that breaks here is marked fragile, so the test counts it as used up
        // instead of laying it in the cell.
        if (result == Dice::CRITICAL_FAILURE && weapon) {
            handleDamageToWeapon(thrower, weapon, true);
        }
        bool usedUp = false;
        if (item->isFragile() && !isStackable(item)) {
            usedUp = true;
        } else {
            Actions::checkWaterAndAddItem(area, item, x, y);
        }
        Actions::revealHiddenCreature(victim);
        return usedUp;
    }
    // The larger of the two offsets, so a diagonal neighbour at 1 and 1 is also at distance 1 and
    // can be cooked on.
    const int distance = std::max(std::abs(x - thrower->getX()), std::abs(y - thrower->getY()));
    auto* cookable = dynamic_cast<Cookable*>(item.get());
    if (distance == 1 && Dice::isSuccess(result) && holdsLitCampFire(*area, x, y) && cookable &&
        cookable->isCookable()) {
        if (auto cooked = cookable->getCookedItem()) {
            // A full pack leaves the cooked food at the cook's feet rather than losing it.
            if (!thrower->getItemArray() || !thrower->getItemArray()->addItem(cooked)) {
                Actions::checkWaterAndAddItem(area, cooked, thrower->getX(), thrower->getY(),
                                              thrower);
            }
        }
        printThrownCooked(thrower, item);
        SoundDefines::playOnFireSound(thrower);
        return true;
    }
    // A static item, or a fragile one outside a stack, breaks even on open ground. A fragile stack
    // lands whole.
    if (area->isPassable(x, y) && !item->isStatic() && (!item->isFragile() || isStackable(item))) {
        printThrownLands(area, thrower, item, result, x, y);
        if (result == Dice::CRITICAL_FAILURE && weapon) {
            handleDamageToWeapon(thrower, weapon, true);
        }
        // Asked again because the wear just above may have made the weapon fragile. It was sound
        // on entry, but if it broke it must not be added to the area.
        if (!item->isFragile() || isStackable(item)) {
            Actions::checkWaterAndAddItem(area, item, x, y);
            return false;
        }
        return true;
    }
    printThrownBreaks(area, thrower, item, result, x, y);
    return true;
}

// ---- lines

void Combat::printArrowHits(const std::shared_ptr<Creature>& shooter,
                            const std::shared_ptr<Creature>& victim,
                            const std::shared_ptr<Arrow>& arrow, const Result& result, int roll) {
    // Fights between others stay silent; the hero must be the shooter or the victim.
    if (!arrow || !victim || !(isHero(shooter) || isHero(victim))) {
        return;
    }
    const std::string missile = text(arrow->getTheName(true));
    const std::string crit = result.isCritical() ? " critically" : "";
    const std::string ending = hitEnding(result, false);
    // A failed roll can still end in an occupied cell, which makes this an accidental hit on
    // someone "instead" of the target.
    actions::say(Dice::isFailure(roll)
                     ? missile + " misses its target and" + crit + " hits " +
                           text(victim->getPrefixedName(false)) + " instead" + ending
                     : missile + crit + " hits " + text(victim->getTheName(false)) + ending);
}

void Combat::printArrowLands(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& shooter,
                             const std::shared_ptr<Arrow>& arrow, int roll, int x, int y) {
    // Here only the shooter matters, as there is no victim who could be the hero.
    if (!area || !arrow || !isHero(shooter)) {
        return;
    }
    const std::string missile = text(arrow->getTheName(true));
    actions::say(Dice::isFailure(roll)
                     ? missile + " misses its target and lands on " + text(area->onHit(x, y)) + "."
                     : missile + " lands on " + text(area->onTheHit(x, y)) + ".");
}

void Combat::printArrowBreaks(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& shooter,
                              const std::shared_ptr<Arrow>& arrow, int roll, int x, int y) {
    if (!area || !arrow || !isHero(shooter)) {
        return;
    }
    const std::string missile = text(arrow->getTheName(true));
    actions::say(Dice::isFailure(roll)
                     ? missile + " misses its target and breaks when it hits " +
                           text(area->onHit(x, y)) + "."
                     : missile + " breaks when it hits " + text(area->onTheHit(x, y)) + ".");
}

void Combat::printThrownHits(const std::shared_ptr<Creature>& thrower,
                             const std::shared_ptr<Creature>& victim,
                             const std::shared_ptr<Item>& item, const Result& result, int roll,
                             bool disease) {
    if (!item || !victim || !(isHero(thrower) || isHero(victim))) {
        return;
    }
    const std::string name = text(victim->getPrefixedName(false));
    const std::string crit = result.isCritical() ? " critically" : "";
    const std::string ending = hitEnding(result, disease);
    // The name of a pile opens the sentence in lower case and takes the plural verb.
    if (isSeveral(item)) {
        const std::string items = lower(text(item->getName()));
        actions::say(Dice::isFailure(roll) ? items + " miss their target and" + crit + " hit " +
                                                 name + " instead" + ending
                                           : items + " hit " + name + ending);
        return;
    }
    const std::string one = text(item->getTheName(true));
    actions::say(Dice::isFailure(roll)
                     ? one + " misses its target and" + crit + " hits " + name + " instead" + ending
                     : one + crit + " hits " + name + ending);
}

namespace {

// A thrown item's line where it comes down, with the verb of landing or of breaking; a miss
// names the cell without its article ("misses its target and lands on the floor").
void sayWhereThrownEnds(const std::shared_ptr<Area>& area, const std::shared_ptr<Item>& item,
                        int roll, int x, int y, const std::string& severalVerb,
                        const std::string& oneVerb) {
    const bool miss = Dice::isFailure(roll);
    const std::string cell = miss ? text(area->onHit(x, y)) : text(area->onTheHit(x, y));
    if (isSeveral(item)) {
        const std::string items = lower(text(item->getName()));
        actions::say(items + (miss ? " miss their target and " : " ") + severalVerb + cell + ".");
        return;
    }
    const std::string one = text(item->getTheName(true));
    actions::say(one + (miss ? " misses its target and " : " ") + oneVerb + cell + ".");
}

} // namespace

void Combat::printThrownLands(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& thrower,
                              const std::shared_ptr<Item>& item, int roll, int x, int y) {
    if (!area || !item || !isHero(thrower)) {
        return;
    }
    // The verbs end in a space because the name of the cell is joined straight to them.
    sayWhereThrownEnds(area, item, roll, x, y, "land on ", "lands on ");
}

void Combat::printThrownCooked(const std::shared_ptr<Creature>& thrower,
                               const std::shared_ptr<Item>& item) {
    if (!item || !isHero(thrower)) {
        return;
    }
    actions::say("You throw " + text(item->getTheName(false)) + " in the fire and cook it.");
}

void Combat::printThrownBreaks(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& thrower,
                               const std::shared_ptr<Item>& item, int roll, int x, int y) {
    if (!area || !item || !isHero(thrower)) {
        return;
    }
    sayWhereThrownEnds(area, item, roll, x, y, "break when they hit ", "breaks when it hits ");
}

} // namespace quarn
