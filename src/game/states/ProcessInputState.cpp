/*
 * Turns one request into one hero action and closes the turn behind it. A request stores its code
 * and operands, then makes this the current state; proceed carries the code out through
 * changeLevel or carryOut, runs finishHeroTurn when a turn was used and picks the next state.
 * Leaving the state sets the code back to IDLE, which opens it for the next request. The search
 * count outlives single requests: WaitForInputState calls search again while it is above 0.
 */
#include "states/ProcessInputState.h"

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Dialogue.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Entrance.h"
#include "logic/AI.h"
#include "logic/Actions.h"
#include "states/CreatureLoopState.h"
#include "states/HeroTurnEnd.h"
#include "states/WaitForInputState.h"
#include "util/Debugger.h"
#include "util/StateMachine.h"
#include "xml/XMLTree.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr int SEARCH_RADIUS = 8;

} // namespace

// A missing speaker is only logged here; enter then drops requests on levels with a boss.
ProcessInputState::ProcessInputState(StateMachine& stateMachine) : State(stateMachine, NAME) {
    exitPrompt = Creature::createNamedCreature(std::string("Dire wolf"));
    if (exitPrompt) {
        exitPrompt->setDialogue(
            std::make_shared<Dialogue>(std::string("data/dialogues/exitPrompt.xml")));
    } else {
        Debugger::println("The exit question has no speaker: \"Dire wolf\" is not listed.",
                          Debugger::ERROR);
    }
}

void ProcessInputState::handleStateEntry(State*) {
    if (Singletons::player) {
        Singletons::player->startTurn();
    }
}

// Clearing the code is what lets request accept again. The talent holds for one request, while
// searches is left alone so that a series can go on.
void ProcessInputState::handleStateExit(State*) {
    state = IDLE;
    talent = 0;
}

bool ProcessInputState::request(int code) {
    if (state != IDLE) {
        return false;
    }
    state = code;
    getStateMachine().setState(this);
    return true;
}

// For MOVE and USE, x and y hold an offset; for ENTER and SEARCH, a cell of the level. The test
// comes before they are written so that a dropped request can't change the target of the pending
// one.
void ProcessInputState::move(int dx, int dy) {
    if (state != IDLE) {
        return;
    }
    x = dx;
    y = dy;
    request(MOVE);
}

void ProcessInputState::use(int dx, int dy) {
    if (state != IDLE) {
        return;
    }
    x = dx;
    y = dy;
    request(USE);
}

void ProcessInputState::rest() {
    if (state != IDLE) {
        return;
    }
    // A confused hero cannot keep still: it stumbles a step instead.
    if (Singletons::player && Singletons::player->isConfused()) {
        move(1, 1);
    } else {
        request(REST);
    }
}

// Starts a series or continues one. With three searches per request the count goes 3, 2, 1, 0, one
// step per turn in carryOut. If an enemy sees the hero at 2, the series ends with no request; at 3
// the count is cut to 1 and a single search is made.
void ProcessInputState::search() {
    auto hero = Singletons::player;
    if (state != IDLE || !hero) {
        return;
    }
    x = hero->getX();
    y = hero->getY();
    // The stored count is read as it stands; a damaged profile's count is held to the
    // series the option offers, so a search never runs on without end or not at all.
    const int stored = Singletons::keyConfig ? Singletons::keyConfig->getSearches() : 1;
    const int perRequest = std::clamp(stored, 1, KeyConfig::MAX_SEARCHES);
    if (searches == 0) {
        searches = perRequest;
    }
    auto area = hero->getArea();
    auto around = area ? area->getCreaturesWithin(x, y, SEARCH_RADIUS) : std::nullopt;
    if (around) {
        for (const auto& c : *around) {
            if (!c || c == hero || !(c->isHostileTowards(hero) || c->isEnemy(hero))) {
                continue;
            }
            if (!AI::canSee(area, c, x, y)) {
                continue;
            }
            // Someone watches: a running series stops at once, a new one is a single search.
            if (perRequest > 1 && searches != perRequest) {
                searches = 0;
                return;
            }
            searches = 1;
            break;
        }
    }
    request(SEARCH);
}

void ProcessInputState::enter(int dx, int dy) {
    auto hero = Singletons::player;
    auto area = hero ? hero->getArea() : nullptr;
    if (state != IDLE || !area) {
        return;
    }
    const int ex = hero->getX() + dx;
    const int ey = hero->getY() + dy;
    if (!std::dynamic_pointer_cast<Entrance>(area->getTile(ex, ey))) {
        return;
    }
    x = ex;
    y = ey;
    // While the level has a boss, the entrance only brings up the question: state stays IDLE and
    // no turn is used.
    if (area->getBoss()) {
        // Without its speaker or its text the question cannot be asked; the request is lost,
        // but no turn with it.
        auto talk = exitPrompt ? exitPrompt->getDialogue() : nullptr;
        auto text = talk ? talk->getData() : nullptr;
        if (!text || !text->getRoot()) {
            Debugger::println("The exit question cannot be asked: the request is dropped.",
                              Debugger::ERROR);
            return;
        }
        talk->setEntry(std::string("intro"));
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showDialogue(exitPrompt);
        }
        return;
    }
    request(ENTER);
}

void ProcessInputState::actOutMood(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Player>& hero, int mood) {
    switch (mood) {
    case AFRAID:
        AI::beAfraid(area, hero);
        break;
    case CHARMED:
        AI::beCharmed(area, hero);
        break;
    case ENVIOUS:
        AI::beEnvious(area, hero);
        break;
    case FRENZIED:
        AI::beFrenzied(area, hero);
        break;
    case RECKLESS:
        AI::beReckless(area, hero);
        break;
    case GREEDY:
        AI::beGreedy(area, hero);
        break;
    case LUSTFUL:
        AI::beLustful(area, hero);
        break;
    default:
        break;
    }
}

void ProcessInputState::proceed() {
    auto hero = Singletons::player;
    auto area = hero ? hero->getArea() : nullptr;
    if (state == IDLE || !hero || !area) {
        return;
    }
    const int request = state;
    if (request == ENTER || request == TRAVEL) {
        // False means that changeLevel has already chosen the next state.
        if (!changeLevel(area, hero)) {
            return;
        }
        // The hero may stand on another level now, and the turn has to end on that one.
        area = hero->getArea();
    } else if (!carryOut(area, hero)) {
        getStateMachine().setStateByName(WaitForInputState::NAME);
        return;
    }
    finishHeroTurn(area, hero);
    // After ENTER the hero acts first on the new level, before the creature loop runs.
    const bool again = hero->canActTwice() || request == ENTER;
    getStateMachine().setStateByName(again ? WaitForInputState::NAME : CreatureLoopState::NAME);
}

// Only move, rest and use can be refused here. SKIP lands in the default and passes the turn
// without any action.
bool ProcessInputState::carryOut(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Player>& hero) {
    switch (state) {
    case MOVE:
        return Actions::move(area, hero, x, y, talent);
    case REST:
        return Actions::rest(area, hero);
    case USE:
        return Actions::use(area, hero, x, y);
    case SEARCH:
        Actions::search(area, hero, false);
        if (searches > 0) {
            --searches;
        }
        return true;
    case AFRAID:
    case CHARMED:
    case ENVIOUS:
    case FRENZIED:
    case RECKLESS:
    case GREEDY:
    case LUSTFUL:
        actOutMood(area, hero, state);
        return true;
    default:
        return true;
    }
}

// Shadows are made before the repaint so that the picture can show them. HeroTurnEnd comes last
// because its hints and checks follow the hero's own end of turn.
void ProcessInputState::finishHeroTurn(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Player>& hero) {
    hero->finishTurn(area);
    area->createShadows();
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->repaintAll(false);
    }
    HeroTurnEnd::run(area, hero);
}

} // namespace quarn
