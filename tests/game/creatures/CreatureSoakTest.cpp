/*
 * Plays a hero and a second creature through up to ten thousand turns of random deeds and tests
 * that effects, energy and health stay within their limits. For each creature, playTurn starts the
 * turn, runs a few deeds through act and finishes the turn, with check called after every one of
 * these steps. The first breach lands in failure, or in the HealthWatch listener when a health
 * notice shows it, and either one ends the loop. The deeds ask for out-of-range values on purpose,
 * so the limits have to be kept by the creature and its effect list.
 */
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "util/Random.h"

#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TestCreature;

constexpr int TURNS = 10000;

// Checks at every health notice that the health is within the maximum; keeps the first breach.
class HealthWatch : public CreatureListener {
public:
    // Sees the health while a change is still being announced, a moment that check, called between
    // steps, can miss. An event without a source is skipped.
    void handleCreatureEvent(const CreatureEvent& event) override {
        const Creature* c = event.getSource();
        if (event.getID() == CreatureEvent::HEALTH_MODIFIED && c &&
            c->getHealth() > c->getMaxHealth() && breach.empty()) {
            std::ostringstream s;
            s << c->toString() << ": health " << c->getHealth() << " above its maximum "
              << c->getMaxHealth() << " at a health notice";
            breach = s.str();
        }
    }
    std::string breach;
};

class CreatureSoak : public test::GameTest {
protected:
    // Gives 0 to n - 1 while Random::uniform() stays below 1; the cast cuts off the fraction.
    int below(int n) { return int(Random::uniform() * n); }
    bool chance(double p) { return Random::uniform() < p; }

    // Needs hero and other to be set. The source may be the very creature acted on, the other one,
    // or nobody.
    std::optional<std::string> anySource() {
        switch (below(3)) {
        case 0:
            return hero->getID();
        case 1:
            return other->getID();
        default:
            return std::nullopt;
        }
    }

    void addRandomEffect(Creature& c) {
        const int kind = 1 + below(72);
        // Durations run from -5 to 314 and powers from -1 to 6, while check accepts a listed
        // duration of -1 or 1 to 300 alone. A request for 310 or 0 must therefore not enter the
        // list unchanged.
        const int duration = below(320) - 5;
        const int power = below(8) - 1;
        c.getEffects()->addEffect(kind, duration, power, anySource());
    }

    void removeRandomEffect(Creature& c) {
        const auto& list = c.getEffects();
        // An empty list has no valid index, and below(0) would still answer 0.
        if (list->getEffectCount() > 0) {
            list->removeEffect(below(list->getEffectCount()));
        }
    }

    void equipRandomItem(Creature& c) {
        if (auto item = Item::createRandomItem()) {
            // The slot is drawn without regard to the item, so unfitting pairs are offered too.
            c.setEquippedItem(below(Equipment::SLOTS), item);
        }
    }

    void rearrange(Creature& c) {
        const auto& worn = c.getEquipment();
        switch (below(3)) {
        case 0:
            worn->toggleWeaponSet();
            break;
        case 1:
            worn->swapWeapons();
            break;
        default:
            worn->swapRings();
            break;
        }
    }

    void dropRandomItem(Creature& c) {
        if (auto item = c.getEquippedItem(below(Equipment::SLOTS))) {
            c.removeItem(item);
        }
    }

    void feed(Creature& c) {
        // Both values run from -50 to 2649.
        c.setHunger(below(2700) - 50);
        c.setThirst(below(2700) - 50);
    }

    // One random deed done to the creature between its turn's start and end.
    void act(Creature& c) {
        // Two of the ten cases add effects, so entries arrive about twice as often as case 2 takes
        // them out. The last case feeds one time in ten, which is one deed in a hundred, and
        // otherwise grants 0 to 19 experience.
        switch (below(10)) {
        case 0:
        case 1:
            addRandomEffect(c);
            break;
        case 2:
            removeRandomEffect(c);
            break;
        case 3:
            equipRandomItem(c);
            break;
        case 4:
            rearrange(c);
            break;
        case 5:
            dropRandomItem(c);
            break;
        case 6:
            c.adjustHealth(-(1 + below(30)), anySource());
            break;
        case 7:
            c.adjustHealth(1 + below(30), anySource());
            break;
        case 8:
            c.adjustEnergy(below(7) - 3);
            break;
        default:
            if (chance(0.1)) {
                feed(c);
            } else {
                c.gainExperience(below(20));
            }
            break;
        }
        check(c, "after a deed");
    }

    // The record's invariants; reports the first breach with the turn it happened in.
    void check(const Creature& c, const char* when) {
        if (!failure.empty()) {
            return;
        }
        std::ostringstream s;
        // One counter per kind, indexed by the kind itself, so index 0 stays unused. A kind
        // outside 1 to 72 is reported and skipped before it could index past the array.
        std::array<int, 73> counts{};
        const auto& list = c.getEffects();
        for (int i = 0; i < list->getEffectCount(); ++i) {
            const auto effect = list->getEffect(i);
            const int kind = effect->getType();
            if (kind < 1 || kind > 72) {
                s << "kind " << kind << " in the list; ";
                continue;
            }
            ++counts[std::size_t(kind)];
            const int d = effect->getDuration();
            if (d != -1 && (d < 1 || d > 300)) {
                s << effect->getName().value_or("?") << " lasts " << d << "; ";
            }
        }
        for (int kind = 1; kind <= 72; ++kind) {
            // Kinds up to LAST_STATUS may be listed once, later kinds up to five times.
            const int limit = kind <= Effects::LAST_STATUS ? 1 : 5;
            if (counts[std::size_t(kind)] > limit) {
                s << counts[std::size_t(kind)] << " entries of kind " << kind << "; ";
            }
        }
        if (c.getEnergy() < 0 || c.getEnergy() > c.getMaxEnergy()) {
            s << "energy " << c.getEnergy() << " outside 0.." << c.getMaxEnergy() << "; ";
        }
        // Health has no lower limit here, because a creature may be dead when it is checked.
        if (c.getHealth() > c.getMaxHealth()) {
            s << "health " << c.getHealth() << " above " << c.getMaxHealth() << "; ";
        }
        if (!s.str().empty()) {
            failure = c.toString() + " " + when + " in turn " + std::to_string(turn) + ": " +
                      s.str() + c.getEffects()->toString() + worn(c);
        }
    }

    static std::string worn(const Creature& c) {
        std::string text = "Worn:\n";
        for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
            if (auto item = c.getEquippedItem(slot)) {
                text +=
                    "  " + std::to_string(slot) + " " + item->getStoredName().value_or("?") + "\n";
            }
        }
        return text;
    }

    void playTurn(Creature& c) {
        c.startTurn();
        check(c, "after the start of its turn");
        for (int deeds = below(4); deeds > 0; --deeds) {
            act(c);
        }
        c.finishTurn(level);
        check(c, "after the end of its turn");
        if (c.isDead()) {
            // Asks for the whole gap: at health -4 of 30 that is 34 points. Without it a dead
            // creature would go into the remaining turns.
            c.adjustHealth(c.getMaxHealth() - c.getHealth());
            check(c, "after healing back");
        }
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> other;
    std::string failure;
    // A member rather than a loop variable, so that check can name the turn in its report.
    int turn = 0;
};

TEST_F(CreatureSoak, TenThousandTurns) {
    std::cout << "CreatureSoak seed " << seed << " (QUARN_SEED=" << seed << " repeats it)\n";
    level = test::levelOf({"#######", "#.....#", "#.....#", "#.....#", "#######"});
    hero = Player::create();
    level->addCreature(hero, 1, 1);
    other = TestCreature::make("Soak rat");
    level->addCreature(other, 3, 2);
    HealthWatch watch;
    hero->addCreatureListener(&watch);
    other->addCreatureListener(&watch);

    // Stops at the first breach, which leaves the creatures as they were soon after it.
    for (turn = 0; turn < TURNS && failure.empty() && watch.breach.empty(); ++turn) {
        playTurn(*hero);
        playTurn(*other);
        // The log would only grow; nothing here reads it.
        combatLog->takePlainLines();
    }
    EXPECT_EQ(failure, "");
    std::cout << failure;
    EXPECT_EQ(watch.breach, "");
    // The watch lives on this function's stack and was registered by address, while the creatures
    // belong to the fixture and outlive it. Both must let go of it before the body returns.
    hero->removeCreatureListener(&watch);
    other->removeCreatureListener(&watch);
}

} // namespace
} // namespace quarn
