#include "support/game/GameTest.h"
#include "support/game/LockProbe.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "knowledge/Amulets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TestCreature;

// A change that reaches a second creature lets the first creature's lock go before the second
// creature hears of it: the second's listener finds the first free for any other thread.
class CreatureLockOrderTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = std::make_shared<Area>(10, 10);
        hero = Player::create();
        Singletons::player = hero;
        level->addCreature(hero, 1, 1);
    }
    std::shared_ptr<TestCreature> placed(const std::string& name, int x, int y) {
        auto c = TestCreature::make(name);
        level->addCreature(c, x, y);
        return c;
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(CreatureLockOrderTest, ASecondCreatureIsChangedOnlyOnceTheFirstIsLetGo) {
    struct Case {
        const char* what;
        // Makes the pair: the creature the change starts from, the one it reaches.
        std::function<std::pair<std::shared_ptr<Creature>, std::shared_ptr<Creature>>()> pair;
        int heardEvent;
        std::function<void(Creature& first, Creature& second)> change;
    };
    const std::vector<Case> cases = {
        {"a kill and the killer's experience",
         [&] {
             return std::pair{std::shared_ptr<Creature>(placed("Victim", 4, 4)),
                              std::shared_ptr<Creature>(placed("Killer", 5, 4))};
         },
         CreatureEvent::EXPERIENCE_GAINED,
         [](Creature& victim, Creature& killer) { victim.adjustHealth(-100, killer.getID()); }},
        {"a kill and the hero's experience",
         [&] {
             return std::pair{std::shared_ptr<Creature>(placed("Victim", 4, 5)),
                              std::shared_ptr<Creature>(hero)};
         },
         CreatureEvent::EXPERIENCE_GAINED,
         [](Creature& victim, Creature& killer) { victim.adjustHealth(-100, killer.getID()); }},
        {"an instant death",
         [&] {
             return std::pair{std::shared_ptr<Creature>(placed("Victim", 4, 6)),
                              std::shared_ptr<Creature>(placed("Killer", 5, 6))};
         },
         CreatureEvent::EXPERIENCE_GAINED,
         [](Creature& victim, Creature& killer) { victim.killInstantly(killer.getID()); }},
        {"friendships parted from one side",
         [&] {
             auto a = placed("Parting", 6, 6);
             auto b = placed("Friend", 7, 6);
             a->addFriend(b, false);
             return std::pair{std::shared_ptr<Creature>(a), std::shared_ptr<Creature>(b)};
         },
         CreatureEvent::FRIEND_LOST, [&](Creature& a, Creature&) { a.removeAllFriends(level); }},
        {"a blessed amulet of necromancy mends an undead friend",
         [&] {
             auto wearer = placed("Wearer", 2, 8);
             auto undead = placed("Skeleton", 3, 8);
             undead->setUndead(true);
             undead->setHealth(undead->getMaxHealth() - 1);
             wearer->addFriend(undead, false);
             auto amulet = std::make_shared<Amulet>();
             amulet->setEffect(Amulets::NECROMANCY);
             amulet->setBlessed(true);
             wearer->setEquippedItem(Equipment::AMULET, amulet);
             return std::pair{std::shared_ptr<Creature>(wearer), std::shared_ptr<Creature>(undead)};
         },
         CreatureEvent::HEALTH_MODIFIED,
         [&](Creature& wearer, Creature&) {
             test::ScriptedRandom script{test::D2.shows(1)};
             wearer.finishTurn(level);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [first, second] = c.pair();
        test::LockProbe probe;
        int heard = 0;
        int heldBy = 0;
        test::OnCreatureEvent listener(c.heardEvent, [&, one = first.get()] {
            ++heard;
            heldBy += probe.isFree(one->lock()) ? 0 : 1;
        });
        second->addCreatureListener(&listener);
        c.change(*first, *second);
        second->removeCreatureListener(&listener);
        EXPECT_GT(heard, 0) << "the second creature was not changed";
        EXPECT_EQ(heldBy, 0) << "the first creature's lock was held";
    }
}

} // namespace
} // namespace quarn
