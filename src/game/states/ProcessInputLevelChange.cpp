/*
 * Takes the hero from one level to another or up to the town, for the requests ENTER and TRAVEL.
 * Either changeLevel answers false after choosing the wait state itself, or proceed runs the end
 * of the turn on the level where the hero then stands. Levels form a chain linked both ways; a
 * missing next level is made on the first descent. Moves between levels go through arrive, while
 * leaveForTown presses the town button without moving the hero to another level.
 */
#include "states/ProcessInputState.h"

#include "animations/GameAnimation.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Entrance.h"
#include "interfaces/ClientInterface.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "states/WaitForInputState.h"
#include "util/Debugger.h"
#include "util/StateMachine.h"

#include <string>

namespace quarn {

namespace {

void press(int code) {
    if (Singletons::client) {
        Singletons::client->buttonPressed(code);
    }
}

std::string climbLine(const Entrance& e, bool up) {
    const std::string way = e.isStairs() ? "stairs." : "ladder.";
    return (up ? "You climb the " : "You descend the ") + way;
}

} // namespace

// With a chain of 1 the roll of 2 to 6 always leaves more than 0, so the new level is asked for
// with two exits; with 5 only a 6 does, one chance in nine. A level without a way up is refused
// because changeLevel needs it as the point of arrival. Null after the last draw sends the hero to
// the town.
std::shared_ptr<Area> ProcessInputState::createNextArea(const std::shared_ptr<Area>& area,
                                                        bool stairs) const {
    const int chain = area->countAreas();
    for (int draw = 0; draw < MAX_LEVEL_DRAWS; ++draw) {
        // Deeper chains make a bottom level ever more likely; from six levels on, always.
        const int exits = Dice::roll(std::string("2D3")) - chain > 0 ? 2 : 1;
        // A user map chosen for this level is read once and has the exits its maker gave it:
        // drawing again for a missing way down would throw the choice away unseen.
        const bool userMap = Singletons::player && Singletons::player->getNextArea();
        auto level = Area::createArea(exits, stairs, true);
        // A level meant to go on down that came out without its way down is drawn again, as
        // one without a way up is: the dungeon would otherwise end early on a random draw.
        if (level && level->getEntranceUp() &&
            (exits == 1 || userMap || level->getEntranceDown())) {
            return level;
        }
    }
    Debugger::println("No new level with a way up could be made: the hero goes to the town.",
                      Debugger::ERROR);
    return nullptr;
}

bool ProcessInputState::changeLevel(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Player>& hero) {
    if (state == TRAVEL) {
        return returnToTown(area, hero);
    }
    // For ENTER, x and y are the cell of the entrance itself, not an offset from the hero.
    auto entrance = std::dynamic_pointer_cast<Entrance>(area->getTile(x, y));
    if (!entrance) {
        getStateMachine().setStateByName(WaitForInputState::NAME);
        return false;
    }
    if (!area->isEnterPossible()) {
        actions::say(std::string(entrance->isStairs() ? "You can't use the stairs at the moment."
                                                      : "You can't use the ladder at the moment."));
        SoundDefines::playCantUseSound();
        getStateMachine().setStateByName(WaitForInputState::NAME);
        return false;
    }
    std::shared_ptr<Area> destination;
    std::optional<Location> arrival;
    if (entrance->goingUp()) {
        destination = area->getPrevArea();
        if (destination) {
            actions::say(climbLine(*entrance, true));
            arrival = destination->getEntranceDown();
            hero->setHidden(false);
            hero->redrawImage();
        }
    } else if (area->getNextArea()) {
        destination = area->getNextArea();
        actions::say(climbLine(*entrance, false));
        arrival = destination->getEntranceUp();
        hero->setHidden(false);
        hero->redrawImage();
    } else {
        destination = createNextArea(area, entrance->isStairs());
        if (destination) {
            // Both links are set so that later trips find this level again instead of drawing
            // another.
            area->setNextArea(destination);
            destination->setPrevArea(area);
            arrival = destination->getEntranceUp();
        }
    }
    SoundDefines::playUseStairsSound();
    // The destination is null when the hero goes up from a level with no previous one, or when no
    // new level could be drawn. The arrival is missing when a known neighbour lacks the matching
    // entrance.
    if (!destination || !arrival) {
        leaveForTown();
        return false;
    }
    arrive(area, destination, hero, arrival->x, arrival->y);
    return true;
}

// True only when the first level or its way up is missing: the hero stays where it is and proceed
// ends its turn as usual.
bool ProcessInputState::returnToTown(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Player>& hero) {
    auto first = area->getFirstArea();
    auto up = first ? first->getEntranceUp() : std::nullopt;
    if (!up) {
        return true;
    }
    SoundDefines::playUseStairsSound();
    press(ButtonDefines::ENTER_TOWN_BUTTON);
    actions::say(std::string("You leave the dungeon and enter the town above."));
    arrive(area, first, hero, up->x, up->y);
    getStateMachine().setStateByName(WaitForInputState::NAME);
    press(ButtonDefines::SAVE_TEMP_DATA_EVENT);
    return false;
}

void ProcessInputState::arrive(const std::shared_ptr<Area>& from, const std::shared_ptr<Area>& to,
                               const std::shared_ptr<Player>& hero, int ax, int ay) {
    // Removal comes first because both levels can be the same one, as when the hero travels from
    // the first level; the other way round the hero would be taken off again.
    from->removeCreature(hero);
    to->addCreature(hero, ax, ay);
    hero->setArea(to);
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->setArea(to);
    }
    if (!to->transferFriendsFrom(from, hero)) {
        actions::say(std::string("Some of your friends may have gotten lost in the process."));
    }
    Debugger::println(to->toString(), 2);
    // TRAVEL sends its save event in returnToTown instead, after the change of state.
    if (state == ENTER) {
        press(ButtonDefines::SAVE_TEMP_DATA_EVENT);
    }
}

void ProcessInputState::leaveForTown() {
    press(ButtonDefines::ENTER_TOWN_BUTTON);
    actions::say(std::string("You leave the dungeon and enter the town above."));
    getStateMachine().setStateByName(WaitForInputState::NAME);
    press(ButtonDefines::SAVE_TEMP_DATA_EVENT);
}

} // namespace quarn
