/*
 * Plays forty turns of a hero beside a rat with a fixed seed and compares what happened with a
 * stored text. Log lines, sound cues, creature events and dice rolls all go into one debug log,
 * which keeps their order among each other; at the end the lines with known beginnings are picked
 * out of it. The rat takes no turns of its own: a plan, keyed by turn number, supplies its attacks
 * and the hero's deeds. The outputs and the random source are global, so the text can be repeated
 * only if the setting up keeps its order.
 */
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"
#include "support/game/TestCreature.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Trap.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "knowledge/Amulets.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TestCreature;

constexpr int TURNS = 40;
// The seed stands in this name and again in the test. Another seed or another number of turns
// makes another text.
constexpr const char* EXPECTED = "creature-turns-seed7.txt";

// Every record of the run goes to the debug log, where the dice write their rolls, so that
// the transcript keeps the order in which things happened.
void record(const std::string& line) {
    // The beginning of the line, such as "log: " or "event: ", is what the filter at the end of
    // the test goes by. A new kind of record has to be added to that list, or it is dropped.
    Debugger::println(line, Debugger::ERROR);
}

class TranscriptLog : public CombatLogAnimation {
public:
    TranscriptLog() : CombatLogAnimation(0, 0, 640) {}
    void println(const std::optional<std::string>& line) override {
        // An absent line is kept as a bare "log: ", so that it still has its place in the order.
        record("log: " + line.value_or(""));
    }
};

class TranscriptCues : public SoundDefines::Output {
public:
    // Nothing is reported as playing, so what the game does next cannot depend on how long a sound
    // lasts.
    bool isPlaying(const std::string&) override { return false; }
    // A cue's variant number ("loseHealth2.wav") is shown as "#": some cues take turns through
    // their variants across the whole program, so the number depends on what played before.
    void play(const std::string& path) override {
        // Replaces digits directly before the ending .wav and no others; a path without them is
        // recorded as it is.
        record("cue: " + std::regex_replace(path, std::regex("[0-9]+\\.wav$"), "#.wav"));
    }
};

class TranscriptEvents : public CreatureListener {
public:
    explicit TranscriptEvents(std::string who) : name(std::move(who)) {}
    void handleCreatureEvent(const CreatureEvent& event) override {
        record("event: " + name + " " + CreatureEvent::getName(event.getID()) + " " +
               std::to_string(event.getOldValue()));
    }

private:
    std::string name;
};

// Answers the draws from a fixed list, over and over.
class FixedDraws : public Random::Source {
public:
    explicit FixedDraws(std::vector<double> values) : draws(std::move(values)) {}
    // The remainder wraps round to the start, so the list must hold at least one value. {0.1, 0.4}
    // answers 0.1, 0.4, 0.1 and so on, for as many draws as are asked for.
    double next() override { return draws[taken++ % draws.size()]; }

private:
    std::vector<double> draws;
    std::size_t taken = 0;
};

// The two event recorders are declared after the creatures and are therefore destroyed before
// them, while the creatures have been given their bare addresses. That is why TearDown detaches
// them.
class CreatureTurnTranscript : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = test::levelOf({"#######", "#.....#", "#.....#", "#######"});
        hero = Player::create();
        // Has to come before the transcript's own sound output is installed, or the two groans
        // would be recorded as cues.
        settleGroan();
        Singletons::combatLog = std::make_shared<TranscriptLog>();
        SoundDefines::setOutput(std::make_shared<TranscriptCues>());
        hero->setIdentifier("hero");
        hero->setAbilities(8, 8, 14, 8);
        level->addCreature(hero, 2, 1);
        rat = TestCreature::make("Giant rat");
        rat->setIdentifier("rat");
        rat->killExperience = 30;
        rat->setImmobile(true);
        level->addCreature(rat, 3, 1);
        hero->addEnemy(rat);
        hero->setHealth(hero->getMaxHealth());
        // The listeners are attached last, so that events of the setting up stay out of the
        // transcript.
        hero->addCreatureListener(&heroEvents);
        rat->addCreatureListener(&ratEvents);
    }
    void TearDown() override {
        hero->removeCreatureListener(&heroEvents);
        rat->removeCreatureListener(&ratEvents);
        GameTest::TearDown();
    }

    // The groan never repeats its last variant, so how often it draws depends on whatever
    // groaned before in this program. Two groans leave it at variant 2 whatever came before:
    // the first ends at 0 or 1, the second picks 2, which is neither.
    void settleGroan() {
        // 0.1 asks for variant 0. If that was the last one played, it is refused and 0.4 gives
        // variant 1; otherwise the first draw stands.
        Random::setSource(std::make_shared<FixedDraws>(std::vector<double>{0.1, 0.4}));
        SoundDefines::playGroanSound(hero);
        Random::setSource(std::make_shared<FixedDraws>(std::vector<double>{0.9}));
        SoundDefines::playGroanSound(hero);
        Random::setSource(nullptr);
    }

    // The rat bites the hero for the amount.
    void bite(int amount) { hero->adjustHealth(-amount, rat->getID()); }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> rat;
    TranscriptEvents heroEvents{"hero"};
    TranscriptEvents ratEvents{"rat"};
};

TEST_F(CreatureTurnTranscript, FortyTurnsOfSeedSeven) {
    // Seeded after the setting up, so that draws made there do not shift the sequence of the run.
    Random::setSeed(7);
    // FLOOD lets the dice write their rolls into the log. The level goes back to DEBUG after the
    // last turn.
    Debugger::setDebugLevel(Debugger::FLOOD);
    record("start: hero health " + std::to_string(hero->getHealth()) + "/" +
           std::to_string(hero->getMaxHealth()) + ", rat health " +
           std::to_string(rat->getHealth()));
    // The deeds of the run, by the turn before whose start they happen.
    const std::map<int, std::vector<std::pair<const char*, std::function<void()>>>> plan = {
        {1,
         {{"the rat lays a curse of agony of power 1 for 12 turns on the hero",
           [&] {
               hero->getEffects()->addCurseEffect(Effects::CURSE_OF_AGONY, 12, 1, rat->getID());
           }}}},
        {4,
         {{"the rat's bite poisons the hero with deadly poison of power 1 for 8 turns",
           [&] {
               // The bite comes first, so the lost health stands before the poison in the
               // transcript.
               bite(1);
               hero->getEffects()->addPoisonEffect(Effects::DEADLY_POISON, 8, 1, rat->getID());
           }}}},
        {8,
         {{"the rat passes on the bloody flux for 6 turns",
           [&] {
               hero->getEffects()->addDiseaseEffect(Effects::BLOODY_FLUX, 6, 0, rat->getID());
           }}}},
        {12,
         {{"the rat sets the hero on fire for 3 turns",
           [&] { hero->getEffects()->addStatusEffect(Effects::ON_FIRE, 3, 0, rat->getID()); }}}},
        {15,
         {{"the hero heals itself with renewing touch of power 2 for 6 turns",
           [&] {
               hero->getEffects()->addMagicEffect(Effects::RENEWING_TOUCH, 6, 2, hero->getID());
           }}}},
        {20,
         {{"the hero raises a divine shield for 25 turns",
           [&] {
               // Laid before the bites of turns 21 to 26, which meet the shield for as long as it
               // holds.
               hero->getEffects()->addMagicEffect(Effects::DIVINE_SHIELD, 25, 0, hero->getID());
           }}}},
        {21, {{"the rat bites for 2", [&] { bite(2); }}}},
        {22, {{"the rat bites for 3", [&] { bite(3); }}}},
        {24,
         {{"the hero puts on a blessed amulet of nine lives",
           [&] {
               // Deeds of one turn run in the order of their list, so the amulet is on before this
               // turn's bite, and well before the bite for 30 on turn 26.
               auto amulet = std::make_shared<Amulet>();
               amulet->setEffect(Amulets::NINE_LIVES);
               amulet->setName(Amulets::getName(Amulets::NINE_LIVES));
               amulet->setIdentified(true);
               amulet->setBlessed(true);
               hero->setEquippedItem(Equipment::AMULET, amulet);
           }},
          {"the rat bites for 1", [&] { bite(1); }}}},
        {25, {{"the rat bites for 1", [&] { bite(1); }}}},
        {23, {{"the rat bites for 1", [&] { bite(1); }}}},
        {26, {{"the rat bites for 30", [&] { bite(30); }}}},
        {30,
         {{"the hero kills the rat",
           [&] { rat->adjustHealth(-rat->getHealth() - 1, hero->getID()); }}}},
        {32,
         {{"the hero's levitation spell lifts it for 3 turns over a spike trap laid on its cell",
           [&] {
               // The hero is lifted before the trap is laid under him. With one tick at the end of
               // each turn, the 3 turns run out at the end of turn 34, and he lands on it then.
               hero->getEffects()->addStatusEffect(Effects::LEVITATED, 3, 0, hero->getID());
               level->addTile(std::make_shared<Trap>(Trap::SPIKE_TRAP), hero->getX(), hero->getY());
           }}}},
    };
    for (int turn = 1; turn <= TURNS; ++turn) {
        record("turn " + std::to_string(turn));
        // The plan is looked up by number, so the entry for turn 23, written after that for 25,
        // still happens in its place. Turns without an entry go by without deeds.
        if (auto at = plan.find(turn); at != plan.end()) {
            for (const auto& [what, deed] : at->second) {
                record(std::string("do: ") + what);
                deed();
            }
        }
        hero->startTurn();
        hero->finishTurn(level);
        record("end: hero health " + std::to_string(hero->getHealth()) + "/" +
               std::to_string(hero->getMaxHealth()) + ", hunger " +
               std::to_string(hero->getHunger()) + ", level " + std::to_string(hero->getLevel()) +
               ", effects " + std::to_string(hero->getEffects()->getEffectCount()));
    }
    Debugger::setDebugLevel(Debugger::DEBUG);

    std::string transcript;
    std::istringstream all(logText());
    for (std::string line; std::getline(all, line);) {
        for (const char* kept :
             {"start: ", "turn ", "do: ", "log: ", "cue: ", "event: ", "end: ", "Dice.roll("}) {
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // for a prefix: "turn 12" is kept, a line with "turn " further in is not.
            if (line.rfind(kept, 0) == 0) {
                transcript += line + "\n";
                break;
            }
        }
    }
    test::expectStoredText(transcript, EXPECTED);
}

} // namespace
} // namespace quarn
