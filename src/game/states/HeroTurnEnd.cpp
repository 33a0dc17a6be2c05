/*
 * Runs the checks that close the hero's turn: at most one tutorial hint, the next step of the
 * final phase, and the rewards. run passes the same area and hero to all three and stores nothing
 * itself; progress is read from and written to the hero's flags and the key config in the
 * singletons. The checks are made afresh on each run, so one-time effects are guarded by such a
 * flag. Clearing a dungeon is handled inside the hint chain, so it depends on how far that chain
 * gets.
 */
#include "states/HeroTurnEnd.h"

#include "animations/GameAnimation.h"
#include "creatures/Dialogue.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Entrance.h"
#include "dungeons/Tile.h"
#include "dungeons/Trap.h"
#include "dungeons/Usable.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
#include "interfaces/ClientInterface.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"

#include <cstdlib>
#include <string>

namespace quarn {

namespace {

constexpr int ENCOUNTER_LEVEL = 10;
constexpr int ENTRANCE_VIEW_RADIUS = 8;
constexpr int CLEARING_EXPERIENCE = 20;
constexpr int NOBLE_ABILITIES = 42;
constexpr int OVER_9000_SCORE = 9000;

constexpr int KING_EFFECT = 64;

// The king speaks the text of the file to the hero.
void showKingDialogue(const char* file) {
    auto king = Singletons::king;
    if (!king) {
        return;
    }
    // The king keeps the new dialogue even when there is no view to show it.
    king->setDialogue(std::make_shared<Dialogue>(std::string(file)));
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showDialogue(king);
    }
}

bool seen(int bit) {
    // Without a key config every hint counts as unseen, and offer then goes by the condition
    // alone.
    return Singletons::keyConfig && Singletons::keyConfig->getTutorial(bit);
}

void show(int bit) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showTutorial(bit);
    }
}

// Shows the hint when it is still unseen and its condition holds; true when it was shown.
bool offer(int bit, bool condition) {
    // The caller has already evaluated the condition, even for a hint seen long ago, so conditions
    // passed in must be free of side effects and must guard their own null pointers.
    if (seen(bit) || !condition) {
        return false;
    }
    show(bit);
    return true;
}

// Covers the eight neighbours but not the hero's own tile, which the loot hint deals with. A
// usable tile counts only when visible; a top item counts without that test.
bool hasItemAround(const Area& area, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            if (area.getTopItem(x + dx, y + dy)) {
                return true;
            }
            auto tile = area.getTile(x + dx, y + dy);
            if (tile && tile->isVisible() && dynamic_cast<Usable*>(tile.get()) != nullptr) {
                return true;
            }
        }
    }
    return false;
}

// The ranged weapon in the main hand when the off hand holds missiles it shoots; none
// otherwise.
std::shared_ptr<Weapon> armedRangedWeapon(const std::shared_ptr<Player>& hero) {
    auto weapon = std::dynamic_pointer_cast<Weapon>(hero->getMainHandItem());
    if (!weapon || !weapon->isRanged()) {
        return nullptr;
    }
    auto missiles = std::dynamic_pointer_cast<Arrow>(Actions::getOffhandItem(hero, 0));
    // The missiles are null when the off hand holds nothing or something other than arrows, so
    // arrowsMatch has to cope with null.
    return weapon->arrowsMatch(missiles) ? weapon : nullptr;
}

bool isDialogueUp() {
    return Singletons::gameAnimation && Singletons::gameAnimation->isDialogueVisible();
}

std::shared_ptr<Trap> trapAt(const Area& area, int x, int y) {
    return std::dynamic_pointer_cast<Trap>(area.getTile(x, y));
}

bool standsOnDownEntrance(const Area& area, const Player& hero) {
    auto entrance = std::dynamic_pointer_cast<Entrance>(area.getTile(hero.getX(), hero.getY()));
    return entrance && !entrance->goingUp();
}

bool visiblePitBeside(const Area& area, const Player& hero) {
    static constexpr int STEPS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : STEPS) {
        auto trap = trapAt(area, hero.getX() + step[0], hero.getY() + step[1]);
        // Only the four straight neighbours are looked at, not the diagonals, and a hidden pit is
        // passed over so that the hint does not give it away.
        if (trap && trap->getSubType() == Trap::SPIKED_PIT && !trap->isHidden()) {
            return true;
        }
    }
    return false;
}

bool upEntranceInView(const Area& area, const Player& hero) {
    auto up = area.getEntranceUp();
    if (!up) {
        return false;
    }
    // The limit is a square, not a circle: an entrance 8 columns and 8 rows away is still
    // considered, one 9 columns away is not.
    if (std::abs(up->x - hero.getX()) > ENTRANCE_VIEW_RADIUS ||
        std::abs(up->y - hero.getY()) > ENTRANCE_VIEW_RADIUS) {
        return false;
    }
    // Sight is traced from both ends and either result is enough, so the answer does not hang on
    // which end the trace starts from.
    return area.lineOfSight(hero.getX(), hero.getY(), up->x, up->y, 1) ||
           area.lineOfSight(up->x, up->y, hero.getX(), hero.getY(), 1);
}

bool hasSwordIn(const std::shared_ptr<Item>& item) {
    if (!item) {
        return false;
    }
    auto name = item->getName();
    // The match is case-sensitive and finds the word anywhere: "Long Sword" passes, "longsword"
    // does not.
    return name && name->find("Sword") != std::string::npos;
}

// Uses the key config unchecked, so call it only where a profile is known to exist, as
// checkRewards does after its early return.
void gainReward(bool heirloom, int bit) {
    if (heirloom) {
        Singletons::keyConfig->setHeirloom(bit, true);
    } else {
        Singletons::keyConfig->setChallenge(bit, true);
    }
}

} // namespace

void HeroTurnEnd::run(const std::shared_ptr<Area>& area, const std::shared_ptr<Player>& hero) {
    if (!area || !hero) {
        return;
    }
    showTutorialHint(area, hero);
    handleFinalPhase(area, hero);
    checkRewards(area, hero);
}

bool HeroTurnEnd::isCreatureAdjacent(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Player>& hero) {
    const int hx = hero->getX();
    const int hy = hero->getY();
    // Adjacent is meant widely here: the 24 tiles up to two steps away count, provided the hero
    // has a line of sight. A creature at two columns and one row off is adjacent if nothing blocks
    // the view.
    for (int y = hy - 2; y <= hy + 2; ++y) {
        for (int x = hx - 2; x <= hx + 2; ++x) {
            if ((x == hx && y == hy) || !area->getCreature(x, y)) {
                continue;
            }
            if (area->lineOfSight(hx, hy, x, y, 2)) {
                return true;
            }
        }
    }
    return false;
}

void HeroTurnEnd::showTutorialHint(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Player>& hero) {
    // The order of the offers below is their priority, and the first one shown ends the chain for
    // this turn. The first hint comes even before the health test; the others need a living hero.
    if (offer(TutorialDefines::MOVE_BUTTONS_1, true) || hero->getHealth() <= 0) {
        return;
    }
    const int hx = hero->getX();
    const int hy = hero->getY();
    const bool adjacent = isCreatureAdjacent(area, hero);
    if (offer(TutorialDefines::MOVE_BUTTONS_2, adjacent)) {
        return;
    }
    // Not written as an offer, because it returns even when nothing is shown. A hero at 9 of 10
    // energy beside a creature gets no hint, and the later ones are held back until he has rested
    // or has seen this one.
    if (!seen(TutorialDefines::REST_BUTTONS_1) &&
        (hero->getEnergy() < hero->getMaxEnergy() || hero->getHealth() < hero->getMaxHealth())) {
        // Resting next to a creature is no advice to give.
        if (!adjacent) {
            show(TutorialDefines::REST_BUTTONS_1);
        }
        return;
    }
    if (offer(TutorialDefines::LOOT_BUTTONS, area->getTopItem(hx, hy) != nullptr) ||
        offer(TutorialDefines::USE_BUTTONS, hasItemAround(*area, hx, hy))) {
        return;
    }
    // One weapon serves two hints: isSlowed decides between attacking and rearming. With no
    // matching missiles the pointer is null and both are passed over.
    auto ranged = armedRangedWeapon(hero);
    if (offer(TutorialDefines::ATTACK_BUTTONS, ranged && !ranged->isSlowed()) ||
        offer(TutorialDefines::REARM_BUTTONS, ranged && ranged->isSlowed()) ||
        offer(TutorialDefines::USE_ENTRANCES, standsOnDownEntrance(*area, *hero)) ||
        offer(TutorialDefines::TALENT_GAINS_1,
              hero->getTalentChoices() > hero->getNumberOfKnownTalents())) {
        return;
    }
    // A cleared dungeon makes checkDungeonCleared return true wherever travel is possible, which
    // would end the chain here every turn. Skipping the call once the travel hint has been seen
    // lets the hints below have their chance.
    const bool skipClearing = seen(TutorialDefines::TRAVEL_BUTTON) && hero->isDungeonCleared();
    if (!skipClearing && checkDungeonCleared(area, hero)) {
        return;
    }
    auto underfoot = trapAt(*area, hx, hy);
    if (offer(TutorialDefines::SEARCH_BUTTON,
              underfoot && underfoot->getSubType() == Trap::BEAR_TRAP) ||
        offer(TutorialDefines::JUMP_BUTTON, visiblePitBeside(*area, *hero)) ||
        offer(TutorialDefines::LOOK_BUTTON,
              hero->getStatistic(Statistics::TURNS_PLAYED) >= 100 && !isDialogueUp()) ||
        offer(TutorialDefines::USE_TALENTS_1, hero->getKnownTalents().isActiveTalentsKnown())) {
        return;
    }
    offer(TutorialDefines::CAST_SPELLS_1,
          hero->getKnownSpells().getKnown() != 0 || hero->isArcaneSpellKnown());
}

// True tells the caller to stop looking for hints, not that the dungeon was cleared just now: it
// is also returned for one cleared earlier and for an area that still has a way down.
bool HeroTurnEnd::checkDungeonCleared(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Player>& hero) {
    if (!area->isTravelPossible()) {
        return false;
    }
    if (hero->isDungeonCleared() || area->getEntranceDown()) {
        return true;
    }
    offer(TutorialDefines::TRAVEL_BUTTON, true);
    SoundDefines::playUseStairsSound();
    // Set before anything else can happen, so the early return above keeps the experience, the
    // message and the encounter roll from being repeated.
    hero->setDungeonCleared(true);
    hero->setResetDungeon(true);
    hero->gainExperience(CLEARING_EXPERIENCE);
    bool ambushed = false;
    if (!upEntranceInView(*area, *hero) && hero->getLevel() >= ENCOUNTER_LEVEL) {
        const int roll = Dice::roll("2D6");
        // With both modifiers at 0 only a roll of 2 brings an ambush, 1 chance in 36. Modifiers
        // adding up to 3 let any roll up to 5 do it, 10 in 36. The dice are not rolled below level
        // 10 or with the way up in view.
        ambushed = roll - (hero->getCriticalFailureModifier() + hero->getEncounterModifier()) <= 2;
    }
    if (ambushed) {
        actions::say("$6You have cleared the dungeon but you are not alone!");
        if (Singletons::client) {
            Singletons::client->buttonPressed(ButtonDefines::START_ACTION_BUTTON);
        }
        area->handleRandomEncounter();
    } else {
        actions::say("$6You have cleared the dungeon!");
    }
    // Granted whether or not the clearing ended in an ambush.
    if (hero->isAgainstTheOdds() && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_CURSED, true);
    }
    return true;
}

void HeroTurnEnd::handleFinalPhase(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Player>& hero) {
    auto king = Singletons::king;
    // The phase-one flag must still be set in the later phases, or they would never be reached.
    // That is why the tests below run from phase four backwards: asking for phase one first would
    // hide the others.
    if (!hero->isFinalPhaseOne() || !king) {
        return;
    }
    auto view = Singletons::gameAnimation;
    if (hero->isFinalPhaseFour()) {
        if (view) {
            // The glow returns every turn of the phase; its sound would too.
            view->showEffect(KING_EFFECT, king->getX(), king->getY(), 0, true);
        }
    } else if (hero->isFinalPhaseThree()) {
        if (king->isDead()) {
            auto profile = Singletons::keyConfig;
            // The second challenge builds on the first, so it is granted only to a profile that
            // already holds MY_PRECIOUS.
            if (profile && profile->getChallenge(RewardDefines::MY_PRECIOUS)) {
                profile->setChallenge(RewardDefines::NO_MORE_PRECIOUS, true);
            }
            showKingDialogue("data/dialogues/finalPhase3.xml");
        }
    } else if (hero->isFinalPhaseTwo()) {
        if (area->isTravelPossible(true)) {
            showKingDialogue("data/dialogues/finalPhase2.xml");
        }
    } else if (area->isTravelPossible(true)) {
        showKingDialogue("data/dialogues/finalPhase1.xml");
    } else if (!hero->encounterInProgress()) {
        // The court sends its killers one after the other.
        const int kind = !hero->assassinKilled() ? 2 : !hero->princeKilled() ? 1 : 0;
        if (kind != 0) {
            if (Singletons::client) {
                Singletons::client->buttonPressed(ButtonDefines::START_ACTION_BUTTON);
            }
            area->handleEndGameEncounter(kind);
        }
    }
}

void HeroTurnEnd::checkRewards(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Player>& hero) {
    auto profile = Singletons::keyConfig;
    if (!profile) {
        return;
    }
    auto equipment = hero->getEquipment();
    // A hero without an equipment object counts as wearing no body armour.
    const bool noBodyArmour = !equipment || !equipment->getItem(Equipment::ARMOUR);
    // Only the encounter is started here; the heirloom is not set, so the conditions are tested
    // again next turn.
    if (!profile->getHeirloom(RewardDefines::THE_WANDERER) && hero->isOrangeShirt() &&
        noBodyArmour && hasSwordIn(hero->getMainHandItem()) &&
        hasSwordIn(Actions::getOffhandItem(hero, 0))) {
        area->handleShirtEncounter(4);
    }
    if (profile->getHeirloom(RewardDefines::THREE_TAILS)) {
        // Once the heirloom is held, the counter is cleared every turn and cannot build up to 3
        // again.
        Actions::tailsThrown = 0;
    } else if (Actions::tailsThrown == 3 && hero->isYellowShirt() && noBodyArmour) {
        area->handleShirtEncounter(5);
    }
    if (!profile->getHeirloom(RewardDefines::OVER_9000) &&
        (profile->getHeirlooms() & RewardDefines::HEIRLOOM_SHIRT_MASK) ==
            RewardDefines::HEIRLOOM_SHIRT_MASK &&
        hero->getScore() > OVER_9000_SCORE) {
        gainReward(true, RewardDefines::OVER_9000);
    }
    if (!profile->getChallenge(RewardDefines::THE_NOBLE)) {
        // Abilities of the hero and bonuses of the equipment count together, so 36 of his own and
        // 6 from equipment reach the 42 needed. Without equipment his own must suffice.
        int sum =
            hero->getStrength() + hero->getAgility() + hero->getStamina() + hero->getCharisma();
        if (equipment) {
            sum += equipment->getStrength() + equipment->getAgility() + equipment->getStamina() +
                   equipment->getCharisma();
        }
        if (sum >= NOBLE_ABILITIES) {
            gainReward(false, RewardDefines::THE_NOBLE);
        }
    }
}

} // namespace quarn
