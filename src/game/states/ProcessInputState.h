#pragma once

#include "util/State.h"

#include <memory>
#include <utility>

namespace quarn {

class Area;
class Creature;
class Player;
class StateMachine;

// Carries out the one request of the hero, then the end of the hero's turn, and chooses the
// next state: the creature loop, or the wait state again when the hero acts twice, has just
// entered a level or was refused. Requests come from the view's input handling under the scene
// lock; each is accepted only while nothing is pending, so a second one is dropped.
class ProcessInputState : public State {
public:
    static constexpr int IDLE = 0;
    static constexpr int ENTER = 1;
    static constexpr int TRAVEL = 2;
    static constexpr int SEARCH = 3;
    static constexpr int MOVE = 4;
    static constexpr int BREAK = 5;
    static constexpr int REST = 6;
    static constexpr int USE = 7;
    static constexpr int AFRAID = 10;
    static constexpr int CHARMED = 11;
    static constexpr int ENVIOUS = 12;
    static constexpr int FRENZIED = 13;
    static constexpr int RECKLESS = 14;
    static constexpr int GREEDY = 15;
    static constexpr int LUSTFUL = 16;
    static constexpr int SKIP = 99;
    static constexpr const char* NAME = "ProcessInputState";
    // How often a new level is drawn before the hero is sent to the town instead.
    static constexpr int MAX_LEVEL_DRAWS = 100;

    explicit ProcessInputState(StateMachine& stateMachine);

    void proceed() override;
    void handleStateEntry(State* previous) override;
    void handleStateExit(State* next) override;

    // ---- requests
    void move(int dx, int dy);
    void use(int dx, int dy);
    void rest();
    void enter(int dx, int dy);
    void travel() { request(TRAVEL); }
    void search();
    void skip() { request(SKIP); }
    void beAfraid() { request(AFRAID); }
    void beCharmed() { request(CHARMED); }
    void beEnvious() { request(ENVIOUS); }
    void beFrenzied() { request(FRENZIED); }
    void beReckless() { request(RECKLESS); }
    void beGreedy() { request(GREEDY); }
    void beLustful() { request(LUSTFUL); }

    int getState() const { return state; }
    int getX() const { return x; }
    int getY() const { return y; }
    void setTalent(int bit) { talent = bit; }
    int getTalent() const { return talent; }
    void setSearches(int n) { searches = n; }
    int getSearches() const { return searches; }
    // The speaker of the exit question; none when it could not be made.
    const std::shared_ptr<Creature>& getExitPrompt() const { return exitPrompt; }
    // Another speaker (none: the question cannot be asked, as when the lists lack the wolf).
    void setExitPrompt(std::shared_ptr<Creature> speaker) { exitPrompt = std::move(speaker); }

protected:
    // The hero acts out the mood of the request (AFRAID .. LUSTFUL) as the creature AI would.
    virtual void actOutMood(const std::shared_ptr<Area>& area, const std::shared_ptr<Player>& hero,
                            int mood);

private:
    // Stores the code and moves the machine here; nothing while a request is pending.
    bool request(int code);
    // The request's own action; false when it returns to the wait state with no turn used.
    bool carryOut(const std::shared_ptr<Area>& area, const std::shared_ptr<Player>& hero);
    // ENTER and TRAVEL; false when the turn's end is not to run.
    bool changeLevel(const std::shared_ptr<Area>& area, const std::shared_ptr<Player>& hero);
    bool returnToTown(const std::shared_ptr<Area>& area, const std::shared_ptr<Player>& hero);
    std::shared_ptr<Area> createNextArea(const std::shared_ptr<Area>& area, bool stairs) const;
    void arrive(const std::shared_ptr<Area>& from, const std::shared_ptr<Area>& to,
                const std::shared_ptr<Player>& hero, int ax, int ay);
    void leaveForTown();
    void finishHeroTurn(const std::shared_ptr<Area>& area, const std::shared_ptr<Player>& hero);

    int state = IDLE;
    int x = 0;
    int y = 0;
    int talent = 0;
    int searches = 0;
    std::shared_ptr<Creature> exitPrompt;
};

} // namespace quarn
