// The item actions: equipping, unequipping, dropping and looting, with their lines.

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Browsable.h"
#include "dungeons/Snareable.h"
#include "dungeons/Tile.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Stackable.h"
#include "equipment/Tome.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Magic.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace quarn {

namespace {

using actions::heroSees;
using actions::say;

// The limit is inclusive: goldTest grants the challenge at exactly 2450 coins, but not at 2449.
constexpr int SCROOGE_GOLD = 2450;
constexpr int KING_SCREEN = 999;

std::optional<std::string> prefixed(const Item& item) {
    return item.getPrefixedName(false);
}

// Lets a missing name drop out of a spoken line as empty text.
std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

// Shedding weight in the blue shirt with no body armour brings a boulder down on the hero,
// once per account.
void checkBlueShirt(const Creature& creature) {
    const auto& hero = Singletons::player;
    const auto& profile = Singletons::keyConfig;
    const auto& view = Singletons::gameAnimation;
    // The creature must be the very object held as the player, and the encounter ends for good
    // once the profile holds the heirloom. The armour slot is read as it is now, so dropItem calls
    // this only after the item has left the body.
    if (!hero || hero.get() != &creature || !profile ||
        profile->getHeirloom(RewardDefines::LOOSE_WEIGHT) || !hero->isBlueShirt() || !view ||
        !view->isVisible() || hero->getEquippedItem(Equipment::ARMOUR)) {
        return;
    }
    if (const auto shown = view->getArea()) {
        shown->handleShirtEncounter(3);
    }
}

// Other creatures fail in silence, so callers can use this without first asking who is acting.
void refuse(const Creature& creature, const std::string& line) {
    if (creature.isHero()) {
        say(line);
        SoundDefines::playCantUseSound();
    }
}

// Used where only the count of the worn quiver changes and no slot is set.
void equipmentChanged(Creature& creature) {
    creature.processCreatureEvent(CreatureEvent(CreatureEvent::EQUIPMENT_CHANGED, &creature, 0));
}

// Whether a bound item is worn: it can neither come off nor be dropped.
// The slot an item goes to: none for an item that is neither wielded nor worn.
std::optional<int> slotFor(const Creature& creature, const Item& item, bool offHand) {
    if (!item.isWieldable() && !item.isWearable()) {
        return std::nullopt;
    }
    // The weapon set in use decides between the PRI and SEC slots. A weapon meant for the off hand
    // while the second set is active goes to SEC_OH.
    const bool primary = creature.getEquipment()->isPrimaryWeaponSet();
    if (const auto* armour = dynamic_cast<const Armour*>(&item)) {
        return armour->isHelmet() ? Equipment::HELMET : Equipment::ARMOUR;
    }
    if (dynamic_cast<const Weapon*>(&item)) {
        if (primary) {
            return offHand ? Equipment::PRI_OH : Equipment::PRI_MH;
        }
        return offHand ? Equipment::SEC_OH : Equipment::SEC_MH;
    }
    // Shields and arrows share the off-hand slot of the active set whatever offHand says. That
    // flag matters only for weapons and rings.
    if (dynamic_cast<const Shield*>(&item) || dynamic_cast<const Arrow*>(&item)) {
        return primary ? Equipment::PRI_OH : Equipment::SEC_OH;
    }
    if (dynamic_cast<const Amulet*>(&item)) {
        return Equipment::AMULET;
    }
    if (dynamic_cast<const Ring*>(&item)) {
        return offHand ? Equipment::RING_2 : Equipment::RING_1;
    }
    return std::nullopt;
}

// Missiles onto a worn quiver of the same look; none when the item is no such missile.
std::optional<bool> topUpQuiver(const std::shared_ptr<Creature>& creature,
                                const std::shared_ptr<Item>& item, bool print) {
    // The result has three meanings for equipItem: none means carry on with the ordinary slots,
    // false means the quiver is full and the hero has been told, true means the missiles have been
    // added. Two stacks count as the same kind when their large image paths match.
    auto missiles = std::dynamic_pointer_cast<Arrow>(item);
    auto quiver = std::dynamic_pointer_cast<Arrow>(creature->getEquipment()->getOffhandItem());
    if (!missiles || !quiver || quiver->getLargeImagePath() != missiles->getLargeImagePath()) {
        return std::nullopt;
    }
    const int room = quiver->getStackSize() - quiver->getItemCount();
    if (room <= 0) {
        refuse(*creature, "You can't equip any more of those.");
        return false;
    }
    const int count = missiles->getItemCount();
    // With 15 in a quiver that holds 20 there is room for 5. Four missiles all go in, making 19,
    // and their stack leaves the pack. Eight do not fit, so the other branch fills the quiver to
    // 20 and leaves 3 in the pack.
    if (count <= room) {
        Actions::printEquipItem(creature, item, print);
        quiver->setItemCount(quiver->getItemCount() + count);
        creature->getItemArray()->removeItem(item);
    } else {
        // The stack is cut to the moved amount just for the line, then set to what remains: 5
        // while speaking and 3 afterwards, in the example above.
        missiles->setItemCount(room);
        Actions::printEquipItem(creature, item, print);
        missiles->setItemCount(count - room);
        quiver->setItemCount(quiver->getStackSize());
    }
    equipmentChanged(*creature);
    return true;
}

// Where the displaced item d goes in the pack when the item leaves it for the slot.
std::optional<Location> placeForDisplaced(const ItemArray& pack, const std::shared_ptr<Item>& item,
                                          const std::shared_ptr<Item>& displaced) {
    // The position means something only if the pack holds the item, so it is used only behind the
    // contains check below.
    const int x = pack.getItemX(item);
    const int y = pack.getItemY(item);
    // An item no larger in both directions surely fits the block being left: 1 by 2 goes where 2
    // by 3 was. A larger one may still use the same corner if the cells around it are free, and
    // otherwise any vacant block is searched for, counting the leaving item's cells as free.
    const bool noLarger =
        displaced->getWidth() <= item->getWidth() && displaced->getHeight() <= item->getHeight();
    if (pack.contains(item) &&
        (noLarger || pack.isVacantLocationIgnoringItem(x, y, displaced->getWidth(),
                                                       displaced->getHeight(), item))) {
        return Location(x, y);
    }
    return pack.getVacantLocationIgnoringItem(displaced, item);
}

// The slot that held the item before an equip; none when it was not worn.
std::optional<int> slotOf(const std::array<std::shared_ptr<Item>, Equipment::SLOTS>& worn,
                          const std::shared_ptr<Item>& item) {
    // Works on the copy equipItem took before the change, because the equipment itself no longer
    // holds the displaced item.
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        if (worn[static_cast<std::size_t>(slot)] == item) {
            return slot;
        }
    }
    return std::nullopt;
}

// Second half of an equip into a filled slot. On entry the new item is already on the body but
// still listed in the pack, and the displaced one is in neither. On return either the swap is
// complete or the old item is back on and the result is false.
bool swapIntoPack(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                  const std::shared_ptr<Item>& item, const std::shared_ptr<Item>& displaced,
                  const std::array<std::shared_ptr<Item>, Equipment::SLOTS>& worn, bool print) {
    auto& pack = *creature->getItemArray();
    // The place is sought before the pack is touched, so a refusal has only the equipment to put
    // right.
    const auto place = placeForDisplaced(pack, item, displaced);
    if (!place) {
        // Undo the swap: the new item comes off and the old one returns to its own slot.
        auto& equipment = *creature->getEquipment();
        equipment.removeItem(item);
        if (const auto slot = slotOf(worn, displaced)) {
            equipment.setItem(*slot, displaced);
        }
        refuse(*creature, "Not enough free space to unequip your equipped item.");
        return false;
    }
    // The new item must leave first, since the chosen place may overlap its cells.
    pack.removeItem(item);
    // The place was free but for the leaving item; should it be taken after all, the item is
    // kept in the pack elsewhere or on the floor rather than lost.
    if (pack.setItem(displaced, place->x, place->y) && !pack.addItem(displaced) && area) {
        Actions::checkWaterAndAddItem(area, displaced, creature->getX(), creature->getY());
    }
    Actions::printEquipItem(creature, item, print);
    // Runs once the displaced item is back with the creature, so that a ring of Familiar that
    // breaks can be taken out of the pack again.
    Actions::checkItemEffects(area, creature, displaced, item);
    creature->redrawImage();
    return true;
}

// Takes the item from the container on the cell, else from the floor.
bool takeFromPlace(const std::shared_ptr<Area>& area, const std::shared_ptr<Item>& item,
                   const std::optional<Location>& container) {
    // A container that no longer holds the item is not an error; the floor is tried next. False
    // means it was in neither place, which callers take as a loot that must not go ahead.
    if (container) {
        auto* box = dynamic_cast<Browsable*>(area->getTile(container->x, container->y).get());
        if (box && box->getItemCount() > 0 && box->removeItem(item)) {
            return true;
        }
    }
    return area->removeItem(item);
}

// Whether the item lies where a loot takes it from, asked without taking it.
bool liesInPlace(const std::shared_ptr<Area>& area, const std::shared_ptr<Item>& item,
                 const std::optional<Location>& container) {
    if (container) {
        auto* box = dynamic_cast<Browsable*>(area->getTile(container->x, container->y).get());
        if (box && std::ranges::find(box->getItems(), item) != box->getItems().end()) {
            return true;
        }
    }
    // The floor cell comes from the item's own position, as no cell is passed in.
    const auto here = area->getItems(item->getX(), item->getY());
    return std::ranges::find(here, item) != here.end();
}

// The hero's line and sound come regardless of print, which only decides whether another
// creature's deed is told.
void pickUpLine(const std::shared_ptr<Creature>& creature, const std::shared_ptr<Item>& item,
                bool print, const char* heroVerb, const char* otherVerb) {
    if (creature->isHero()) {
        say(std::string("You ") + heroVerb + " " + text(prefixed(*item)) + ".");
        SoundDefines::playLootItemSound(item);
    } else if (print) {
        say(text(creature->getName()) + " " + otherVerb + " " + text(prefixed(*item)) + ".");
    }
}

// Says the line for `count` pieces of the stack, then gives it back its own count.
void pickUpLineFor(const std::shared_ptr<Creature>& creature, const std::shared_ptr<Item>& item,
                   int count, bool print, const char* heroVerb, const char* otherVerb) {
    // The cast is not checked, so the item must be stackable. StackMerges::tell keeps to this, as
    // its counts rise above zero only for an item that passed the same cast in mergeStack.
    auto* stack = dynamic_cast<Stackable*>(item.get());
    const int own = stack->getItemCount();
    // The wording is built from the item's current count, so the count is borrowed for the line. A
    // stack with 25 pieces left, of which 5 went on the quiver, speaks as 5 and returns to 25.
    stack->setItemCount(count);
    pickUpLine(creature, item, print, heroVerb, otherVerb);
    stack->setItemCount(own);
}

// Looks at all the gold in the pack rather than the coins just taken, so it must run after the
// coins have been added.
void goldTest(const Creature& creature) {
    if (creature.isHero() && Singletons::keyConfig &&
        creature.getItemArray()->getCombinedGoldCoins() >= SCROOGE_GOLD) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_SCROOGE, true);
    }
}

// Both the class and the stored name must match, so another kind of item that is called Crown does
// not end the game.
void crownTest(const Creature& creature, const Item& item) {
    auto* hero = dynamic_cast<Player*>(Singletons::player.get());
    if (!creature.isHero() || !hero || !dynamic_cast<const Tool*>(&item) ||
        item.getStoredName() != std::optional<std::string>("Crown")) {
        return;
    }
    hero->setChallenge(Player::GAME_OVER, true);
    // The second challenge asks for at least one earlier death; a hero who never died gets only
    // GAME_OVER.
    if (hero->getStatistic(Statistics::TIMES_DIED) > 0 && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_UNDYING, true);
    }
    if (Singletons::client) {
        Singletons::client->buttonPressed(KING_SCREEN);
    }
}

// What a ring of Scholars (and insight) identifies on picking up; wands only while looting.
void identifyOnPickUp(const std::shared_ptr<Creature>& creature, const std::shared_ptr<Item>& item,
                      bool wandsToo) {
    const bool learnt =
        dynamic_cast<const Scroll*>(item.get()) || dynamic_cast<const Tome*>(item.get());
    const bool brewed = dynamic_cast<const Potion*>(item.get()) != nullptr;
    const bool wand = dynamic_cast<const Wand*>(item.get()) != nullptr;
    // Either ring finger will do. A plain ring covers scrolls and tomes, a blessed one adds
    // potions, and wands as well when wandsToo is set. So a wand dragged out of a container stays
    // unidentified by the ring.
    for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
        auto ring = std::dynamic_pointer_cast<Ring>(creature->getEquippedItem(slot));
        if (!ring || (ring->getEffect() & Rings::SCHOLARS) == 0) {
            continue;
        }
        if (learnt || (ring->isBlessed() && (brewed || (wandsToo && wand)))) {
            Magic::identifyItem(creature, item);
        }
    }
    // Insight is not bound to a kind of item and identifies whatever was picked up, even without a
    // ring.
    if (creature->isAffectedBy(Effects::INSIGHTFUL)) {
        Magic::identifyItem(creature, item);
    }
}

// The pieces a loot moves onto the worn quiver and the pack's piles before the rest looks for
// a place of its own. They are moved first and told only once the item has left its place, so
// that a loot that is refused can put every count back and has said nothing of picking up.
struct StackMerges {
    // Stays null for an item that cannot be stacked, in which case undo does nothing and both
    // whole and moved answer false. The pointers here own nothing and are good only while the item
    // and the creature's belongings live, that is, within one loot.
    Stackable* stack = nullptr;
    // The pieces in the stack before anything was moved.
    int count = 0;
    // Set only when the worn quiver really had room, so undo leaves an untouched quiver alone.
    Stackable* quiver = nullptr;
    int quiverBefore = 0;
    int onQuiver = 0;
    // Each pile of the same look with its count from before the merge, including piles that end up
    // taking nothing.
    std::vector<std::pair<Stackable*, int>> piles;
    int onPiles = 0;

    // True once quiver and piles have taken everything, leaving an item with no pieces that needs
    // no place of its own.
    bool whole() const { return stack && stack->getItemCount() == 0; }
    bool moved() const { return onQuiver > 0 || onPiles > 0; }

    // Restores counts only. It belongs before tell, because spoken lines and the equipment event
    // cannot be taken back.
    void undo() {
        if (!stack) {
            return;
        }
        if (quiver) {
            quiver->setItemCount(quiverBefore);
        }
        for (auto& [pile, before] : piles) {
            pile->setItemCount(before);
        }
        stack->setItemCount(count);
    }

    // The lines of the pieces moved, the quiver's first, and its notice.
    void tell(const std::shared_ptr<Creature>& creature, const std::shared_ptr<Item>& item,
              bool print) const {
        if (onQuiver > 0) {
            pickUpLineFor(creature, item, onQuiver, print, "pick up and equip",
                          "picks up and equips");
            equipmentChanged(*creature);
        }
        if (onPiles > 0) {
            pickUpLineFor(creature, item, onPiles, print, "pick up", "picks up");
        }
    }
};

// Tops up the worn quiver, then the pack's piles, with the stack's pieces.
StackMerges mergeStack(const std::shared_ptr<Creature>& creature,
                       const std::shared_ptr<Item>& item) {
    // Say 30 pieces meet a quiver with 15 of 20 and piles with room for 10. The quiver takes 5,
    // leaving 25; the piles take 10, leaving 15. So count is 30, onQuiver 5 and onPiles 10, and
    // undo brings back 30 and 15 and the old piles.
    StackMerges merges;
    auto* stack = dynamic_cast<Stackable*>(item.get());
    if (!stack || !item->isStackable()) {
        return merges;
    }
    merges.stack = stack;
    merges.count = stack->getItemCount();
    auto worn = creature->getEquipment()->getOffhandItem();
    auto* quiver = dynamic_cast<Stackable*>(worn.get());
    // The item must not be the worn stack itself, or its pieces would be added to their own count.
    if (quiver && worn != item && worn->getLargeImagePath() == item->getLargeImagePath()) {
        const int room = quiver->getStackSize() - quiver->getItemCount();
        if (room > 0) {
            merges.quiver = quiver;
            merges.quiverBefore = quiver->getItemCount();
            // Takes the smaller of the free room and the stack, so neither the quiver overflows
            // nor the stack drops below zero.
            merges.onQuiver = std::min(room, merges.count);
            quiver->setItemCount(merges.quiverBefore + merges.onQuiver);
            stack->setItemCount(merges.count - merges.onQuiver);
        }
    }
    if (stack->getItemCount() == 0) {
        return merges;
    }
    auto& pack = *creature->getItemArray();
    // stackItem spreads the pieces over the piles by itself, so the counts undo would need must be
    // noted before it runs.
    for (int i = 0; i < pack.getItemCount(); ++i) {
        auto listed = pack.getItem(i);
        auto* pile = dynamic_cast<Stackable*>(listed.get());
        if (pile && listed != item && listed->getLargeImagePath() == item->getLargeImagePath()) {
            merges.piles.emplace_back(pile, pile->getItemCount());
        }
    }
    const int left = stack->getItemCount();
    pack.stackItem(item);
    // The amount is worked out from what the stack lost, since the piles were filled inside
    // stackItem.
    merges.onPiles = left - stack->getItemCount();
    return merges;
}

} // namespace

// Tries the quiver first, then finds the slot, and finishes itself when the slot was empty or
// hands over to swapIntoPack when it was not. False means that the item was not put on.
bool Actions::equipItem(const std::shared_ptr<Area>& area,
                        const std::shared_ptr<Creature>& creature,
                        const std::shared_ptr<Item>& item, bool offHand, bool print) {
    if (!creature || !item) {
        return false;
    }
    if (const auto quivered = topUpQuiver(creature, item, print)) {
        return *quivered;
    }
    const auto slot = slotFor(*creature, *item, offHand);
    if (!slot) {
        return false;
    }
    auto& equipment = *creature->getEquipment();
    // What is held in the target slot must be free to come off, so this is asked before anything
    // moves.
    if (auto held = equipment.getItem(*slot); held && held->isDispellable()) {
        say("You can't seem to equip that at the moment.");
        SoundDefines::playCantUseSound();
        return false;
    }
    // A copy of all slots from before the change. swapIntoPack needs it to return the displaced
    // item to its own slot if the pack has no room.
    std::array<std::shared_ptr<Item>, Equipment::SLOTS> worn;
    for (int i = 0; i < Equipment::SLOTS; ++i) {
        worn[static_cast<std::size_t>(i)] = equipment.getItem(i);
    }
    auto displaced = equipment.setItem(*slot, item);
    // The slot already held this very item, so there is nothing to print and no effect to set off.
    if (displaced == item) {
        return false;
    }
    if (displaced) {
        return swapIntoPack(area, creature, item, displaced, worn, print);
    }
    // Nothing was displaced, so the pack only has to give the item up; effects see a new item and
    // no old one.
    creature->getItemArray()->removeItem(item);
    printEquipItem(creature, item, print);
    checkItemEffects(area, creature, nullptr, item);
    creature->redrawImage();
    return true;
}

// The sound is played for any creature, even with print off; print governs only the lines about
// others. topUpQuiver calls this as well, so adding missiles sounds and reads like an ordinary
// equip.
void Actions::printEquipItem(const std::shared_ptr<Creature>& creature,
                             const std::shared_ptr<Item>& item, bool print) {
    if (!creature || !item) {
        return;
    }
    SoundDefines::playEquipItemSound(creature);
    const auto* amulet = dynamic_cast<const Amulet*>(item.get());
    const auto* ring = dynamic_cast<const Ring*>(item.get());
    if (creature->isHero()) {
        say("You equip " + text(prefixed(*item)) + ".");
        // Only amulets and rings are looked at here, by their curse bits. The checks that keep an
        // item on the body ask isDispellable instead.
        const bool bound = (amulet && (amulet->getEffect() & Amulets::CURSE_MASK) != 0) ||
                           (ring && (ring->getEffect() & Rings::CURSE_MASK) != 0);
        if (bound) {
            say("$1" + text(item->getTheName(true)) + " is magically bound to you!");
        }
    } else if (print) {
        say(text(creature->getName()) + " equips " + text(prefixed(*item)) + ".");
    }
    if (amulet && (amulet->getEffect() & Amulets::GHOST_FORM) != 0) {
        if (creature->isHero()) {
            say("You turn ethereal.");
        } else if (print) {
            say(text(creature->getName()) + " turns ethereal.");
        }
    }
}

// Both halves matter: a bound item lying in the pack can still be moved and dropped. A null item
// gives false.
bool Actions::isBoundAndWorn(const Creature& creature, const std::shared_ptr<Item>& item) {
    return item && item->isDispellable() && creature.isEquipped(item);
}

// All checks come before the first change, so a false result leaves body and pack as they were.
bool Actions::unequipItem(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature,
                          const std::shared_ptr<Item>& item, bool keepPlace, bool print) {
    if (!creature || !item) {
        return false;
    }
    if (isBoundAndWorn(*creature, item)) {
        refuse(*creature, BOUND_UNEQUIP_LINE);
        if (creature->isHero()) {
            // The hero has just found out that the item is bound, so it is marked as inspected.
            item->setInspected(true);
        }
        return false;
    }
    auto& equipment = *creature->getEquipment();
    // The loop ends at the first match. A slot still at -1 means that the item is not worn and
    // there is nothing to take off.
    int slot = -1;
    for (int i = 0; i < Equipment::SLOTS && slot < 0; ++i) {
        if (equipment.getItem(i) == item) {
            slot = i;
        }
    }
    if (slot < 0) {
        return false;
    }
    auto& pack = *creature->getItemArray();
    // With keepPlace the caller has already written the wanted pack cell into the item's own
    // position; otherwise a vacant block is looked up.
    Location place(item->getX(), item->getY());
    if (!keepPlace) {
        const auto found = pack.getVacantLocation(item);
        if (!found) {
            refuse(*creature, "Not enough free space to unequip the item.");
            return false;
        }
        place = *found;
    }
    // The block must be free before the item leaves the body, or it would be lost between.
    if (!pack.isVacantLocation(place.x, place.y, item->getWidth(), item->getHeight())) {
        refuse(*creature, "Not enough free space to unequip the item.");
        return false;
    }
    equipment.removeItem(slot);
    pack.setItem(item, place.x, place.y);
    printUnequipItem(creature, item, print);
    // Comes after the item is in the pack. If a ring of Familiar breaks here, dismissFamiliar
    // removes it from the creature; in the reverse order the broken ring would be put into the
    // pack afterwards.
    checkItemEffects(area, creature, item, nullptr);
    creature->redrawImage();
    return true;
}

void Actions::printUnequipItem(const std::shared_ptr<Creature>& creature,
                               const std::shared_ptr<Item>& item, bool print) {
    if (!creature || !item) {
        return;
    }
    SoundDefines::playEquipItemSound(creature);
    if (creature->isHero()) {
        say("You unequip " + text(prefixed(*item)) + ".");
    } else if (print) {
        say(text(creature->getName()) + " unequips " + text(prefixed(*item)) + ".");
    }
    const auto* amulet = dynamic_cast<const Amulet*>(item.get());
    if (amulet && (amulet->getEffect() & Amulets::GHOST_FORM) != 0) {
        if (creature->isHero()) {
            say("You turn corporeal.");
        } else if (print) {
            say(text(creature->getName()) + " turns corporeal.");
        }
    }
}

// Takes the item from body or pack, then lets it reach the floor unless it sank or broke. True
// means that the creature no longer has it, even if nothing lies on the ground.
bool Actions::dropItem(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                       const std::shared_ptr<Item>& item, bool print) {
    if (!creature || !item) {
        return false;
    }
    // Asked before the removal, because afterwards the item no longer counts as equipped and its
    // effects would not be settled.
    const bool wasWorn = creature->isEquipped(item);
    if (wasWorn && item->isDispellable()) {
        refuse(*creature, "You can't drop that, it's magically bound to you!");
        if (creature->isHero()) {
            item->setInspected(true);
        }
        return false;
    }
    if (!creature->removeItem(item)) {
        return false;
    }
    if (!area) {
        say("You discard " + text(prefixed(*item)) + ".");
        SoundDefines::playDropItemSound(creature);
        creature->redrawImage();
        return true;
    }
    printDropItem(creature, item, print);
    // What a worn item's leaving sets off is settled before it reaches the floor: a ring of
    // Familiar that its weak familiar tears apart is gone, and must not be left lying there.
    const bool destroyed = wasWorn && checkItemEffects(area, creature, item, nullptr);
    if (!destroyed) {
        // Passing the creature as dropper is what gives the drop its sound.
        checkWaterAndAddItem(area, item, creature->getX(), creature->getY(), creature);
    }
    if (creature->isHero()) {
        checkBlueShirt(*creature);
    }
    creature->redrawImage();
    return true;
}

void Actions::printDropItem(const std::shared_ptr<Creature>& creature,
                            const std::shared_ptr<Item>& item, bool print) {
    if (!creature || !item) {
        return;
    }
    if (creature->isHero()) {
        say("You drop " + text(prefixed(*item)) + ".");
    } else if (print) {
        say(text(creature->getName()) + " drops " + text(prefixed(*item)) + ".");
    }
}

// Static items are ignored and never laid down by this call.
void Actions::checkWaterAndAddItem(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Item>& item, int x, int y,
                                   const std::shared_ptr<Creature>& dropper) {
    if (!area || !item || item->isStatic()) {
        return;
    }
    auto* water = dynamic_cast<Snareable*>(area->getTile(x, y).get());
    // An item that falls here is not added to the area at all, so it is gone for good. The hero
    // hears of it only when the cell is in sight.
    if (water && water->requiresSwimCheck()) {
        if (heroSees(*area, x, y)) {
            SoundDefines::playWaterPitSound();
            say(text(item->getTheName(true)) + " sinks in the water.");
        }
        return;
    }
    // Without a dropper the item is laid down in silence, as when swapIntoPack has to use the
    // floor.
    if (dropper) {
        SoundDefines::playDropItemSound(dropper);
    }
    area->addItem(item, x, y);
}

// Pieces are merged into existing stacks first, and only the remainder needs a free block in the
// pack. Every way out after the merge must call either tell or undo, or counts would have changed
// without a word.
bool Actions::lootItem(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                       const std::shared_ptr<Item>& item, const std::optional<Location>& container,
                       bool print) {
    if (!area || !creature || !item || creature->isIllusion()) {
        return false;
    }
    StackMerges merges = mergeStack(creature, item);
    if (merges.whole()) {
        // The stack is empty by now but still lies in its place, so it has to be taken away. If it
        // is not there, the moved pieces were never the creature's to take and go back.
        if (!takeFromPlace(area, item, container)) {
            merges.undo();
            return false;
        }
        merges.tell(creature, item, print);
        // Gold can only have grown if the pack's piles took something; pieces on the quiver do not
        // count.
        if (merges.onPiles > 0) {
            goldTest(*creature);
        }
        return true;
    }
    auto& pack = *creature->getItemArray();
    // Asked after the merge, so a full pack can still take a stack that fits wholly onto its
    // piles.
    const auto place = pack.getVacantLocation(item);
    if (!place) {
        // The pieces that found a quiver or a pile are kept and told, and the loot takes the
        // turn; the rest stays where it lay, and the hero hears why.
        const bool kept = merges.moved() && liesInPlace(area, item, container);
        if (kept) {
            merges.tell(creature, item, print);
        } else {
            merges.undo();
        }
        if (creature->isHero()) {
            if (Singletons::gameAnimation) {
                Singletons::gameAnimation->showTutorial(TutorialDefines::SORT_BUTTON);
            }
            refuse(*creature, "Sorry, not enough space to loot that item.");
        }
        goldTest(*creature);
        return kept;
    }
    // The place was found first, so the item never leaves the floor or container without somewhere
    // to go.
    if (!takeFromPlace(area, item, container)) {
        merges.undo();
        return false;
    }
    merges.tell(creature, item, print);
    // Comes before the line is spoken, so that the line can use the identified name.
    identifyOnPickUp(creature, item, true);
    pack.setItem(item, place->x, place->y);
    pickUpLine(creature, item, print, "pick up", "picks up");
    goldTest(*creature);
    crownTest(*creature, *item);
    return true;
}

// Puts the item at the very cell chosen by the caller. Nothing is merged, so a dragged stack stays
// a pile of its own. A container cell is required, though takeFromPlace may still find the item on
// the floor.
bool Actions::dragAndLootItem(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& creature,
                              const std::shared_ptr<Item>& item,
                              const std::optional<Location>& container, int x, int y, bool print) {
    if (!area || !creature || !item || !container) {
        return false;
    }
    auto& pack = *creature->getItemArray();
    // Checked before the item is taken, so a refused drag leaves it where it was.
    if (!pack.isVacantLocation(x, y, item->getWidth(), item->getHeight())) {
        return false;
    }
    if (!takeFromPlace(area, item, container)) {
        return false;
    }
    identifyOnPickUp(creature, item, false);
    pack.setItem(item, x, y);
    pickUpLine(creature, item, print, "pick up", "picks up");
    crownTest(*creature, *item);
    return true;
}

bool Actions::dragAndLootItem(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&,
                              const std::shared_ptr<Item>&, const std::optional<Location>&, int,
                              bool) {
    return false;
}

// Payment comes first: if the coins do not suffice, false is returned with stock and pack
// unchanged. The three pointers must not be null, and x and y must name a free block before the
// call, since the gold is spent by the time the item is set down.
bool Actions::payAndTakeItem(const std::shared_ptr<Player>& hero,
                             const std::shared_ptr<ItemArray>& stock,
                             const std::shared_ptr<Item>& item, int price, int x, int y) {
    const auto& pack = hero->getItemArray();
    if (!pack->removeGoldCoins(price)) {
        return false;
    }
    hero->incStatistic(Statistics::GOLD_SPENT, price);
    SoundDefines::playUseCoinsSound();
    stock->removeItem(item);
    stock->sortItems();
    // Done as the item passes from the stock to the hero, who also gets it identified whatever
    // rings are worn.
    item->setTradable(false);
    Magic::identifyItem(hero, item);
    pack->setItem(item, x, y);
    return true;
}

} // namespace quarn
