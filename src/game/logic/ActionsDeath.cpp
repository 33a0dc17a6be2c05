// The death of a creature: its corpse, its loot, its familiars and allies, and its story.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Familiar.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Snareable.h"
#include "dungeons/Tile.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Stackable.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"

#include <array>
#include <string_view>

namespace quarn {

namespace {

using actions::heroSees;
using actions::say;

constexpr int ACTION_MUSIC_ENDS = 202;
// A D6 roll of 5 or 6 gives the black gem in dropEverything, so one captured soul in three.
constexpr int BLACK_GEM_FROM = 5;

// The nine dead heroes of the undead list, in list order; their encounter bits follow one
// another from FIRST_GHOST_BIT up.
constexpr std::array<std::string_view, 9> GHOST_HEROES = {
    "Dodada", "Didud", "Davod", "Rivod", "Rereve", "Zerez", "Zuduro", "Doruz", "Dideve"};
// This is bit 22. The hero at index i gets FIRST_GHOST_BIT << i: Dodada (0) gets 4194304 and
// Dideve (8) gets 1073741824, which is bit 30. A tenth name would reach bit 31, the sign bit of a
// 32-bit int. Reordering the names would change which bit stands for which hero.
constexpr int FIRST_GHOST_BIT = 4194304;

struct UniqueDeath {
    std::string_view name;
    int encounter;
};
// Names are compared whole and case-sensitively with the creature's unmodified name, so a renamed
// creature has to be renamed here too or its encounter is not marked as ended.
constexpr std::array<UniqueDeath, 9> UNIQUE_DEATHS = {{
    {"Gifin-Gif", Player::ASSASSIN_KILLED},
    {"Gareth", Player::BEARTAMER_KILLED},
    {"Altara", Player::ICE_QUEEN_KILLED},
    {"Gyffendal", Player::ARCHMAGE_KILLED},
    {"Ryan", Player::TRICKSTER_KILLED},
    {"Logar", Player::SWORDMASTER_KILLED},
    {"Satyr'Dae", Player::RANGER_KILLED},
    {"Duzaz", Player::PALADIN_KILLED},
    {"Dedodu", Player::DEDODU_KILLED},
}};
// These names count only while RANDOM_SPAWNED is set on the hero. At other times such a creature
// dies without touching the encounter state.
constexpr std::array<std::string_view, 6> RANDOM_ENCOUNTER_LEADERS = {
    "Infernal", "Papalob", "Bandit leader", "Undead captain", "Dread wolf", "Orc boss"};

// The cast gives null both for a missing tile and for one that cannot snare, so both count as dry
// ground.
bool onWater(const Area& area, const Creature& creature) {
    auto* water = dynamic_cast<Snareable*>(area.getTile(creature.getX(), creature.getY()).get());
    return water && water->requiresSwimCheck();
}

void buttonPressed(int code) {
    if (Singletons::client) {
        Singletons::client->buttonPressed(code);
    }
}

void unlockHeirloom(int heirloom) {
    if (Singletons::keyConfig && !Singletons::keyConfig->getHeirloom(heirloom)) {
        Singletons::keyConfig->setHeirloom(heirloom, true);
    }
}

// The flag is set to true for a unique enemy that is now dead, and to false for RANDOM_SPAWNED,
// where clearing it marks the encounter as over.
void endEncounter(Player& hero, int bit, bool set) {
    SoundDefines::playUseStairsSound();
    hero.setEncounter(bit, set);
    buttonPressed(ACTION_MUSIC_ENDS);
    // The feasts counted towards the next encounter start again from none.
    hero.setEncounterModifier(0);
}

// A dying familiar takes the ring that summoned it with it.
void destroyOwnersRing(const Area& area, const Creature& creature) {
    // Anything that is not a familiar, and a familiar whose owner is not found on this level,
    // leaves here with no ring touched.
    const auto* pet = dynamic_cast<const Familiar*>(&creature);
    auto owner = pet ? area.getCreature(pet->getOwner()) : nullptr;
    if (!owner) {
        return;
    }
    // There is no break after a match, so if both rings name this creature, both are destroyed.
    for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
        auto ring = std::dynamic_pointer_cast<Ring>(owner->getEquippedItem(slot));
        // The effect is a bit mask, hence the & test. The ring must also name this very creature:
        // a familiar ring tied to another one, or to none, is kept.
        if (!ring || (ring->getEffect() & Rings::FAMILIAR) == 0 ||
            ring->getOwner() != std::optional<std::string>(creature.getID())) {
            continue;
        }
        // The local pointer keeps the ring alive after it leaves the owner, so its name can still
        // be read for the message below.
        owner->removeItem(ring);
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showSpellEffect(Spells::DISPEL_MAGIC, owner->getX(),
                                                       owner->getY(), false);
        }
        if (owner->isHero()) {
            say(ring->getTheName(true).value_or("") +
                (slot == Equipment::RING_1 ? " worn on your main hand is destroyed."
                                           : " worn on your offhand is destroyed."));
        }
    }
}

// The dead creature's friends take over its enemies and carry on the fight. This has to run while
// both lists are still filled, so die calls it before it clears them.
void bequeathEnemies(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (creature->getEnemyCount() == 0 || creature->getFriendCount() == 0) {
        return;
    }
    for (int i = 0; i < creature->getFriendCount(); ++i) {
        // Friends are held by ID, and one that is not found on this level is skipped.
        if (auto ally = area->getCreature(creature->getFriend(i))) {
            creature->copyEnemiesToFriend(area, ally);
        }
    }
}

// Pack, worn items and merchandise all go to the creature's cell through checkWaterAndAddItem.
// Static items are passed over in all three and stay with the creature.
void dropEverything(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    const int x = creature->getX();
    const int y = creature->getY();
    if (creature->isAffectedBy(Effects::CAPTURE_SOUL)) {
        const bool black = Dice::roll(std::string("D6")) >= BLACK_GEM_FROM;
        Actions::checkWaterAndAddItem(area, Item::createItem(black ? "Black Soul Gem" : "Soul Gem"),
                                      x, y);
    }
    // Polymorph ends before pack and equipment are fetched, so the loops below work on the items
    // as they are once the effect is gone.
    creature->removeStatusEffect(Effects::POLYMORPHED);
    auto& pack = *creature->getItemArray();
    // Going from last to first means that removing item i cannot shift an item still to be
    // visited. Counting upwards, removal of item 0 could move item 1 into its place and the loop
    // would miss it.
    for (int i = pack.getItemCount() - 1; i >= 0; --i) {
        if (!pack.getItem(i)->isStatic()) {
            Actions::checkWaterAndAddItem(area, pack.removeItem(i), x, y);
        }
    }
    auto& equipment = *creature->getEquipment();
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        auto worn = equipment.getItem(slot);
        if (worn && !worn->isStatic()) {
            Actions::checkWaterAndAddItem(area, equipment.removeItem(slot), x, y);
        }
    }
    if (const auto& stock = creature->getMerchandise()) {
        for (int i = stock->getItemCount() - 1; i >= 0; --i) {
            auto ware = stock->getItem(i);
            if (ware->isStatic()) {
                continue;
            }
            // Goods from a dead trader lose their tradable mark. Those that do not stack also
            // become unidentified, while stackable ones keep the state they had.
            ware->setTradable(false);
            if (!dynamic_cast<const Stackable*>(ware.get())) {
                ware->setIdentified(false);
            }
            Actions::checkWaterAndAddItem(area, stock->removeItem(i), x, y);
        }
    }
}

// Another living ghost on the level; the dying one never counts, whatever its health says.
bool anyGhostAlive(const Area& area, const Creature& dying) {
    // The dying ghost may still be in the area's list at this point, since leaveCorpse marks it as
    // deadened without removing it. That is why it is told apart by pointer.
    for (int i = 0; i < area.getCreatureCount(); ++i) {
        auto other = area.getCreature(i);
        const auto name = other ? other->getName() : std::nullopt;
        if (other && other.get() != &dying && !other->isDead() && name &&
            name->starts_with("Ghost of")) {
            return true;
        }
    }
    return false;
}

// Called for an undead that no earlier case in storyOfDeath has claimed, so the name need not be
// one of the nine. The bit depends on a match, but the check for the last ghost runs either way.
void ghostDied(const Area& area, Player& hero, const Creature& ghost, const std::string& name) {
    const bool finalPhase = hero.isFinalPhaseThree() || hero.isFinalPhaseFour();
    for (std::size_t i = 0; i < GHOST_HEROES.size(); ++i) {
        if (GHOST_HEROES[i] == name) {
            hero.setEncounter(FIRST_GHOST_BIT << i, true);
            if (!finalPhase) {
                // Killing one of the nine before the final phases costs the hero this challenge.
                // During them the challenge is left alone, and the test below can still reward it.
                hero.setChallenge(Player::THE_GHOSTBUSTER, false);
            }
        }
    }
    if (finalPhase && hero.isGhostBuster() && !anyGhostAlive(area, ghost) &&
        Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_CHUCKLER, true);
    }
}

// Reached when the Dark prince dies, and also when Morvek dies but no Dark prince can be created,
// so that the encounter still comes to an end.
void princeDied(Player& hero) {
    endEncounter(hero, Player::PRINCE_KILLED, true);
    say("$1Prince Morvek yells: What?!? This can't be! Noooo...");
}

// The cases are tried in order and the first match ends the method. The cell is passed in because
// the creature may already have been taken off the level.
void storyOfDeath(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                  int x, int y) {
    auto* hero = dynamic_cast<Player*>(Singletons::player.get());
    const auto& stored = creature->getUnmodifiedName();
    if (!hero || creature->isHero() || !stored) {
        return;
    }
    const std::string& name = *stored;
    if (name == "Dark prince") {
        princeDied(*hero);
        return;
    }
    if (name == "Morvek") {
        // Morvek's death is a change of form: a Dark prince, already hostile to the player,
        // appears on the cell where he fell. PRINCE_KILLED waits until that second body dies.
        hero->setEncounter(Player::PRINCE_MORPHED, true);
        auto prince = Creature::createNamedCreature(std::string("Dark prince"));
        if (!prince) {
            princeDied(*hero);
            return;
        }
        prince->addEnemy(Singletons::player);
        area->addCreature(prince, x, y);
        say("$1Prince Morvek yells: Hahaha! You have finally set me free!");
        return;
    }
    for (const auto& unique : UNIQUE_DEATHS) {
        if (unique.name == name) {
            endEncounter(*hero, unique.encounter, true);
            if (unique.encounter == Player::DEDODU_KILLED) {
                unlockHeirloom(RewardDefines::DEDODUS_END);
            }
            return;
        }
    }
    if (hero->getEncounter(Player::RANDOM_SPAWNED)) {
        for (const auto leader : RANDOM_ENCOUNTER_LEADERS) {
            if (leader == name) {
                endEncounter(*hero, Player::RANDOM_SPAWNED, false);
                if (leader == "Dread wolf") {
                    unlockHeirloom(RewardDefines::CANIS_WOOFUS);
                }
                return;
            }
        }
    }
    if (dynamic_cast<const Undead*>(creature.get())) {
        ghostDied(*area, *hero, *creature, name);
    }
}

// Takes the creature off the level; a line for the hero when it is seen.
void vanish(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    // Sight is tested before the removal, while the creature still stands on its cell.
    const bool seen = heroSees(*area, creature->getX(), creature->getY());
    area->removeCreature(creature);
    if (seen) {
        say(creature->getName().value_or("") + " vanishes.");
    }
}

// Nothing is dropped here: what the creature carried goes down with it. The hero's own death gets
// the sound but no line.
void sink(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    const bool seen = heroSees(*area, creature->getX(), creature->getY());
    area->removeCreature(creature);
    if (seen) {
        SoundDefines::playWaterPitSound();
        if (!creature->isHero()) {
            say(creature->getName().value_or("") + " dies and sinks in the water.");
        }
    }
}

// Any other death. False when nothing of the story may follow (a cultist's).
bool leaveCorpse(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    const int x = creature->getX();
    const int y = creature->getY();
    dropEverything(area, creature);
    // The cultist's items have been dropped by now, but the body goes. It must be off the level
    // before spawnLasher looks for someone on the cell, or the lasher would push the dead cultist
    // aside.
    if (creature->getUnmodifiedName() == std::optional<std::string>("Cultist")) {
        area->removeCreature(creature);
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showBloodSpatter(x, y);
        }
        Actions::spawnLasher(area, creature, x, y);
        return false;
    }
    // This mark makes a second call of die for the same creature return at once, so loot and story
    // are not handed out twice.
    creature->setDeadened(true);
    if (!creature->isHero() && heroSees(*area, x, y)) {
        say(creature->getName().value_or("") + " dies.");
        // The corpse replaces the creature on the map at once, and its dropped items with it.
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->repaintAll(false);
        }
    }
    return true;
}

} // namespace

// The order matters. Rings and ties to friends and enemies are settled while the creature is still
// whole, then the body is dealt with, then the story. Position is saved first for that last step.
void Actions::die(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature || creature->isDeadened()) {
        return;
    }
    const int x = creature->getX();
    const int y = creature->getY();
    revealHiddenCreature(creature);
    auto& equipment = *creature->getEquipment();
    checkRingOfFamiliar(area, creature, equipment.getItem(Equipment::RING_1), nullptr);
    checkRingOfFamiliar(area, creature, equipment.getItem(Equipment::RING_2), nullptr);
    destroyOwnersRing(*area, *creature);
    bequeathEnemies(area, creature);
    creature->removeAllFriends(area);
    creature->removeAllEnemies(area);
    // Illusion is tested before water, so an illusion over water vanishes instead of sinking.
    // Neither of these two drops loot, yet both go on to the story.
    if (creature->isIllusion()) {
        vanish(area, creature);
    } else if (onWater(*area, *creature)) {
        sink(area, creature);
    } else if (!leaveCorpse(area, creature)) {
        return;
    }
    storyOfDeath(area, creature, x, y);
}

} // namespace quarn
