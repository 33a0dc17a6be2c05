// The ways out of the town and the inn between them: entering the dungeon, resting, the dungeon
// reset (which the dungeon view also asks for after the hero leaves a boss's level), the
// cultists' quest and the King's challenge.

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/GameAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Dialogue.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ButtonAnimation.h"
#include "interfaces/ClientInterface.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <mutex>

namespace quarn {

namespace {

// A generator that never gives an up entrance must not hang the game.
constexpr int LEVEL_TRIES = 100;
constexpr int REST_COST = 50;
// The top of the satiated band of hunger and thirst.
constexpr int SATIATED = 1799;
constexpr int UNDEAD_PARTY_SIZE = 8;
constexpr const char* QUEST_LEVEL = "data/dungeons/dedodu.xml";
constexpr const char* FINAL_LEVEL = "data/dungeons/castle.xml";
constexpr const char* FINAL_DIALOGUE = "data/dialogues/finalPhase1.xml";

using combatlog::say;

// Without a client the request is dropped silently, so the methods below can call this without
// checking for one.
void send(int code) {
    if (Singletons::client) {
        Singletons::client->buttonPressed(code);
    }
}

// The hero and the friends standing beside it on its level stop their quarrels.
void endEnmities(Player& hero, bool withHero) {
    if (const auto old = hero.getArea()) {
        for (int i = 0; i < hero.getFriendCount(); ++i) {
            if (auto companion = old->getCreature(hero.getFriend(i))) {
                companion->removeAllEnemies();
            }
        }
    }
    if (withHero) {
        hero.removeAllEnemies();
    }
}

// Puts the hero on the level's way up and shows it; the friends come along.
void enterLevel(const std::shared_ptr<Player>& hero, const std::shared_ptr<Area>& level,
                const Location& entrance) {
    // Kept before setArea overwrites it, because the friends are fetched from the level being
    // left. A hero who had no level yet has nobody to fetch, and the transfer is skipped.
    const auto old = hero->getArea();
    level->addCreature(hero, entrance.x, entrance.y);
    hero->setArea(level);
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->setArea(level);
    }
    if (old && !level->transferFriendsFrom(old, hero)) {
        say("Some of your friends may have gotten lost in the process.");
    }
}

} // namespace

// The single source of the price: feastAndRest charges what this returns.
int TownAnimation::getRestCost() {
    return REST_COST;
}

void TownAnimation::enterDungeon() {
    closeFrame();
    setActiveButton(nullptr);
    SoundDefines::playUseStairsSound();
    toggleInventory(0);
    send(ButtonDefines::ENTER_DUNGEON_BUTTON);
    say("You leave the town and enter the dungeon below.");
}

// Payment comes first, and everything after it assumes the gold is gone. A rest restores the hero,
// renews the merchandise and unlocks resetDungeon, which later takes back the encounter bonus
// gathered here if an encounter is in progress.
void TownAnimation::feastAndRest() {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || !hero->getItemArray()) {
        return;
    }
    const int price = getRestCost();
    // The removal doubles as the affordability test: when it fails, the method ends before any
    // statistic, need or button is touched.
    if (!hero->getItemArray()->removeGoldCoins(price)) {
        say("You can't afford to feast and rest in the inn.");
        SoundDefines::playCantUseSound();
        return;
    }
    hero->incStatistic(Statistics::GOLD_SPENT, price);
    SoundDefines::playUseCoinsSound();
    // Each paid rest adds one, so three rests in a row raise the modifier by 3.
    hero->setEncounterModifier(hero->getEncounterModifier() + 1);
    hero->setHunger(SATIATED);
    hero->setThirst(SATIATED);
    // The adjustments are differences, not targets: a hero with 30 of 80 health gets +50, and one
    // at full health gets 0.
    hero->adjustHealth(hero->getMaxHealth() - hero->getHealth());
    hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
    // The flag on the hero and the enabled button say the same thing and must change together;
    // resetDungeon clears both.
    hero->setResetDungeon(true);
    w.resetButton->setEnabled(true);
    // The new stock has to exist before it is handed to the merchandise view on the next line.
    hero->createTownItems();
    setMerchandise(hero->getTownItems());
    say("You feast and rest in the inn as time passes by.");
    updateInfoLabels();
    setActiveButton(nullptr);
    closeFrame();
}

void TownAnimation::resetDungeon() {
    // Held until the method returns, so the change of level and the flags that go with it happen
    // under one scene lock.
    std::lock_guard scene(Sequencer::sceneLock());
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    // The level first: a reset that cannot make one must leave everything as it was.
    std::optional<Location> entrance;
    // Nothing on the hero has changed yet, so the failure branch can simply report and leave, with
    // the reset still on offer.
    const auto level = makeResetLevel(entrance);
    if (!level || !entrance) {
        Debugger::println("TownAnimation.resetDungeon: no level with an up entrance",
                          Debugger::ERROR);
        say(RESET_FAILED_LINE);
        SoundDefines::playCantUseSound();
        return;
    }
    endEnmities(*hero, true);
    // Read before the transfer, which can lose friends; the closing message is about the party
    // that set out.
    const bool hadFriends = hero->getFriendCount() > 0;
    enterLevel(hero, level, *entrance);
    hero->setDungeonCleared(false);
    hero->setResetDungeon(false);
    w.resetButton->setEnabled(false);
    setActiveButton(nullptr);
    closeFrame();
    // Judged on what the hero wears at the moment of the reset. A failed check leaves the
    // challenge flag as it was rather than clearing it.
    if (hero->getEquipment() && hero->getEquipment()->checkAgainstTheOddsChallenge()) {
        hero->setChallenge(Player::AGAINST_THE_ODDS, true);
    }
    say(hadFriends ? "You tell your friends to head out to the new dungeon..."
                   : "You prepare yourself for the new challenge ahead...");
    // From here on the code only winds up a running encounter. Without one, the encounter modifier
    // earned by resting is kept.
    if (!hero->encounterInProgress()) {
        return;
    }
    hero->setEncounter(Player::RANDOM_SPAWNED, false);
    // Pairs each unique's spawned flag with its killed flag; the loop below relies on that order
    // within a pair.
    static constexpr int UNIQUES[][2] = {{Player::PRINCE_SPAWNED, Player::PRINCE_KILLED},
                                         {Player::ASSASSIN_SPAWNED, Player::ASSASSIN_KILLED},
                                         {Player::BEARTAMER_SPAWNED, Player::BEARTAMER_KILLED},
                                         {Player::ICE_QUEEN_SPAWNED, Player::ICE_QUEEN_KILLED},
                                         {Player::ARCHMAGE_SPAWNED, Player::ARCHMAGE_KILLED},
                                         {Player::TRICKSTER_SPAWNED, Player::TRICKSTER_KILLED},
                                         {Player::SWORDMASTER_SPAWNED, Player::SWORDMASTER_KILLED},
                                         {Player::RANGER_SPAWNED, Player::RANGER_KILLED},
                                         {Player::PALADIN_SPAWNED, Player::PALADIN_KILLED}};
    for (const auto& [spawned, killed] : UNIQUES) {
        // A unique that appeared but still lives loses its spawned flag, so it no longer counts as
        // having appeared. With spawned and killed both set, nothing changes and the kill stays on
        // record.
        if (hero->getEncounter(spawned) && !hero->getEncounter(killed)) {
            hero->setEncounter(spawned, false);
        }
    }
    // Handled apart from the table above: here the spawned flag stays and the killed flag is set,
    // so an unfinished quest counts as settled after the reset.
    if (hero->dedoduSpawned() && !hero->dedoduKilled()) {
        hero->setEncounter(Player::DEDODU_KILLED, true);
    }
    send(ButtonDefines::FINISH_ACTION_BUTTON);
    // Drops the bonus of all rests so far: a modifier of 3 becomes 0, and the next feast starts
    // again from 1.
    hero->setEncounterModifier(0);
    // The feasts are gone with the encounter: the info line shows the chance as it is now.
    updateInfoLabels();
}

// Returns a level only together with a filled entrance, and null once the attempts run out.
std::shared_ptr<Area> TownAnimation::makeResetLevel(std::optional<Location>& entrance) {
    auto level = Area::createArea(2, true, true);
    entrance = level ? level->getEntranceUp() : std::nullopt;
    // The count starts at 1 because the call above was the first attempt; with LEVEL_TRIES at 100
    // the loop adds at most 99 more. The retries leave out the third argument that the first
    // attempt passes.
    for (int tries = 1; (!level || !entrance) && tries < LEVEL_TRIES; ++tries) {
        level = Area::createArea(2, true);
        entrance = level ? level->getEntranceUp() : std::nullopt;
    }
    // Testing the entrance is enough, since it is emptied whenever the level is null.
    return entrance ? level : nullptr;
}

// A non-null result guarantees that entrance is set, which is why the callers test the level alone
// before dereferencing the entrance.
std::shared_ptr<Area> TownAnimation::loadFixedLevel(const char* path,
                                                    std::optional<Location>& entrance) {
    // A missing or damaged fixed level must not turn into a random cave: the quest and the end
    // game happen only on their own maps. The player learns nothing; the offer stays.
    const auto tree = Singletons::readData(path);
    if (!tree || !tree->getRoot()) {
        Debugger::println(std::string("TownAnimation: ") + path + " is missing or damaged",
                          Debugger::DEBUG);
        return nullptr;
    }
    // The draw gives the second argument an even chance of being true, so it can differ between
    // two loads of the same map.
    auto level = Area::createAreaFromData(tree, Random::uniform() < 0.5, false);
    entrance = level ? level->getEntranceUp() : std::nullopt;
    if (!level || !entrance) {
        Debugger::println(std::string("TownAnimation: ") + path + " has no way up",
                          Debugger::DEBUG);
        return nullptr;
    }
    return level;
}

void TownAnimation::acceptQuest() {
    focus(w.tradeButton);
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    endEnmities(*hero, true);
    std::optional<Location> entrance;
    const auto level = loadFixedLevel(QUEST_LEVEL, entrance);
    if (!level) {
        return;
    }
    // The spawned flag is set after the hero is on the quest level, so a level that fails to load
    // leaves the quest unmarked.
    enterLevel(hero, level, *entrance);
    hero->setEncounter(Player::DEDODU_SPAWNED, true);
    closeFrame();
    setActiveButton(nullptr);
    SoundDefines::playUseStairsSound();
    toggleInventory(0);
    say("You accept the quest and head out to face the cultists in their lair.");
    send(ButtonDefines::ENTER_DUNGEON_BUTTON);
    send(ButtonDefines::START_ACTION_BUTTON);
    // Sent last, after the new level, the quest flag and the start of the action, so that the
    // request to save follows all of them.
    send(ButtonDefines::SAVE_HERO_BUTTON);
}

void TownAnimation::challengeKing() {
    focus(w.tradeButton);
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    endEnmities(*hero, false);
    if (const auto& king = Singletons::king) {
        king->setDialogue(std::make_shared<Dialogue>(std::string(FINAL_DIALOGUE)));
    }
    // Completes what endEnmities was told to leave out, so both the friends and the hero enter the
    // last level without old enemies.
    hero->removeAllEnemies();
    std::optional<Location> entrance;
    const auto level = loadFixedLevel(FINAL_LEVEL, entrance);
    if (!level) {
        return;
    }
    enterLevel(hero, level, *entrance);
    hero->setChallenge(Player::FINAL_PHASE_1, true);
    // Counted on the new level after the transfer, so friends who got lost on the way don't help.
    // Ten undead friends of whom seven arrive give 7, one short of the 8 required.
    int undead = 0;
    for (int i = 0; i < hero->getFriendCount(); ++i) {
        const auto companion = level->getCreature(hero->getFriend(i));
        undead += companion && companion->isUndead() ? 1 : 0;
    }
    if (undead >= UNDEAD_PARTY_SIZE && Singletons::keyConfig) {
        // Recorded in the key configuration, unlike FINAL_PHASE_1, which is stored on the hero.
        Singletons::keyConfig->setChallenge(RewardDefines::UNDEAD_PARTY, true);
    }
    closeFrame();
    setActiveButton(nullptr);
    SoundDefines::playUseStairsSound();
    toggleInventory(0);
    send(ButtonDefines::ENTER_DUNGEON_BUTTON);
    const auto& king = Singletons::king;
    // A missing king or a king without a name leaves a blank in the sentence instead of stopping
    // the challenge.
    say("You issue a challenge to " + (king ? king->getName().value_or("") : std::string()) +
        " and enter the Ruruveruro Keep.");
    send(ButtonDefines::SAVE_HERO_BUTTON);
}

} // namespace quarn
