/*
 * Checks the encounters a level stages for the hero: random ones at the stairs up, end-game ones
 * around the centre and shirt events beside the hero. The account's heirloom flags and the hero's
 * encounter bits decide what may come, and planned random values steer the first draws, so those
 * tests depend on the order in which the level draws. Results are read from the creatures on the
 * level, the combat log, the client's codes and the recording view. These recorders keep what
 * earlier steps left in them, which is why many tests empty them just before the call they
 * examine.
 */
#include "creatures/Creature.h"
#include "creatures/Daemon.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/King.h"
#include "creatures/Orc.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "dungeons/Entrance.h"
#include "equipment/Equipment.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/TestCreature.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

// Both sizes must not be negative, since the conversion to size_t would turn a negative one into a
// huge length.
std::vector<std::string> openRows(int w, int h) {
    return std::vector<std::string>(std::size_t(h), std::string(std::size_t(w), '.'));
}

// Holds the recording view and the current hero for the helpers and the tests. The hero is
// replaced whenever a level with stairs is made, so a looping test must set flags and encounter
// bits after that call.
class Encounters : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
    }

    // An open level with the way up at (10, 10) and the hero far from it.
    std::shared_ptr<Area> levelWithWayUp() {
        auto level = test::levelOf(openRows(21, 21));
        level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 10, 10);
        // A new hero starts without the encounter bits of the one before, so runs of a loop do not
        // block each other's encounters.
        hero = Player::create();
        level->addCreature(hero, 0, 0);
        return level;
    }

    // The creatures of the level other than the hero, by stored name.
    static std::map<std::string, int> census(const Area& level) {
        std::map<std::string, int> names;
        for (int i = 0; i < level.getCreatureCount(); ++i) {
            const auto c = level.getCreature(i);
            if (!c->isHero()) {
                // A creature without a name is counted as "null" instead of being skipped, so it
                // shows up as an unexpected entry in the comparisons.
                ++names[c->getUnmodifiedName().value_or("null")];
            }
        }
        return names;
    }

    // A summoned creature is stunned unless the gear it was made with keeps stuns off.
    static bool stunnedOrGuarded(const Creature& c) {
        // The equipment pointer may be null, so it is tested before its immunity is asked for.
        return c.isAffectedBy(Effects::STUNNED) ||
               (c.getEquipment() && c.getEquipment()->isImmuneToStun());
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Player> hero;
};

TEST_F(Encounters, WithoutTheHeirloomItIsAlwaysTheWolfPackAtTheWayUp) {
    // No draws are planned here, so the runs repeat with whatever comes up: the pack size may vary
    // from 6 to 10, but the kind of pack may not.
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        auto level = levelWithWayUp();
        // Taking the lines also empties the log, so the exact comparison below sees nothing from
        // setting up the level.
        combatLog->takePlainLines();
        client->codes.clear();
        level->handleRandomEncounter();
        const auto names = census(*level);
        // Two names in total rule out a stray creature of another kind. The counts below are
        // looked up before at() is used, because at() throws for a missing name.
        EXPECT_EQ(names.size(), 2u);
        EXPECT_EQ(names.count("Dread wolf") ? names.at("Dread wolf") : 0, 1);
        const int wolves = names.count("Dire wolf") ? names.at("Dire wolf") : 0;
        EXPECT_GE(wolves, 6);
        EXPECT_LE(wolves, 10);
        EXPECT_EQ(combatLog->takePlainLines(),
                  (std::vector<std::string>{"Dread wolf howls: OOOOooooouuuuuu!"}));
        EXPECT_TRUE(hero->getEncounter(Player::RANDOM_SPAWNED));
        EXPECT_TRUE(client->codes.empty()) << "the music goes on";
        std::shared_ptr<Creature> leader;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            const int dx = std::abs(c->getX() - 10);
            const int dy = std::abs(c->getY() - 10);
            // Distance is the larger of the two offsets, so a diagonal step counts as one: a wolf
            // at (12, 11) is 2 away.
            const int away = std::max(dx, dy);
            if (c->getUnmodifiedName() == std::optional<std::string>("Dread wolf")) {
                leader = c;
                EXPECT_LE(away, 1) << "the leader stands at the way up";
            } else if (!c->isHero()) {
                EXPECT_TRUE(away == 2 || away == 3) << "escort " << away << " cells away";
            }
        }
        ASSERT_TRUE(leader);
        // The friendships need a second pass, because the leader is not known until the first one
        // has gone through the creatures.
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            if (c != leader && !c->isHero()) {
                EXPECT_TRUE(leader->isFriend(c));
            }
        }
    }
}

// The encounter number and the die are drawn whether or not the account owns the full set, so
// the pack that comes without it is the very pack a won die of 5 brings with it.
TEST_F(Encounters, ThePackWithoutTheHeirloomMakesTheSameDrawsAsAWonFive) {
    const auto play = [&](bool owned, double die) {
        keyConfig->setHeirloom(RewardDefines::CANIS_WOOFUS, owned);
        // The level and the hero are made before the values are planned, so that setting them up
        // cannot use up a planned draw.
        auto level = levelWithWayUp();
        // The spot, the encounter's draw (a pack: below 0.5), the die; the rest from a seed.
        test::PlannedRandom planned({0.0, 0.3, die});
        level->handleRandomEncounter();
        std::vector<std::string> seen;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            // Name and position are recorded in creature order, so comparing two runs also
            // compares the number of creatures, their order and their cells.
            seen.push_back(c->getUnmodifiedName().value_or("null") + "@" +
                           std::to_string(c->getX()) + "," + std::to_string(c->getY()));
        }
        return seen;
    };
    // With the full set a 2 would bring Papalob and the spiders. Getting the same wolves as a won
    // 5 shows that the die is drawn but its face ignored without the set.
    const auto withoutHeirloom = play(false, test::D6.shows(2).value);
    const auto wonFive = play(true, test::D6.shows(5).value);
    EXPECT_EQ(withoutHeirloom, wonFive);
    // The hero was added first and has index 0, so the leader is at 1. The planned 0.0 for the
    // spot selects the upper left neighbour of the stairs.
    EXPECT_EQ(withoutHeirloom.at(1), "Dread wolf@9,9");
}

// Each unique the encounter number names: its line, its spawned bit and its escort, who stand 2
// or 3 cells from the way up as the leader's friends.
TEST_F(Encounters, EachUniqueComesWithItsLineAndEscortToTheWayUp) {
    struct Case {
        int number;
        const char* leader;
        int bit;
        const char* line;
        std::map<std::string, int> escort;
    };
    const Case cases[] = {
        {1,
         "Morvek",
         Player::PRINCE_SPAWNED,
         "Prince Morvek yells: Find her and bring me her head!",
         {{"Guard", 2}, {"Sentry", 2}}},
        {2,
         "Gifin-Gif",
         Player::ASSASSIN_SPAWNED,
         "Master Gifin-Gif yells: Find her and bring me her head!",
         {{"Blackhand", 4}}},
        {3,
         "Gareth",
         Player::BEARTAMER_SPAWNED,
         "Beartamer Gareth yells: There's something for you to chew here!",
         {{"Cave bear", 2}}},
        {4,
         "Altara",
         Player::ICE_QUEEN_SPAWNED,
         "Ice Queen Altara yells: Come and face your doom!",
         {{"Drake", 2}}},
        {5,
         "Gyffendal",
         Player::ARCHMAGE_SPAWNED,
         "Archmage Gyffendal yells: Come out, come out, wherever your are!",
         {}},
        {6,
         "Ryan",
         Player::TRICKSTER_SPAWNED,
         "Ryan the Trickster yells: Squeeeeeeeeeeeeeeeeeeck!",
         {}},
        {7,
         "Logar",
         Player::SWORDMASTER_SPAWNED,
         "Swordmaster Logar yells: Come here, I need some practise!",
         {}},
        {8,
         "Satyr'Dae",
         Player::RANGER_SPAWNED,
         "Ranger Satyr'Dae yells: Haha, there is no escape for you!",
         {}},
        {9,
         "Duzaz",
         Player::PALADIN_SPAWNED,
         "Duzaz the Paladin yells: Feel the divine wrath of my hammer!",
         {}},
    };
    // Without this heirloom the wolf pack would come whatever number is drawn.
    keyConfig->setHeirloom(RewardDefines::CANIS_WOOFUS, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leader);
        auto level = levelWithWayUp();
        // The lines of the first two leaders speak of "her", which follows the sex of the hero.
        hero->setFemale(true);
        combatLog->takePlainLines();
        client->codes.clear();
        // The spot, then the hero's draws: a unique (0.5 or more), and which of the nine.
        test::PlannedRandom planned({0.0, 0.7, (c.number - 0.5) / 9.0});
        level->handleRandomEncounter();
        EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{c.line}));
        EXPECT_TRUE(hero->getEncounter(c.bit));
        // A unique marks its own bit and leaves the one for packs clear, so one kind of encounter
        // does not use up the other.
        EXPECT_FALSE(hero->getEncounter(Player::RANDOM_SPAWNED));
        EXPECT_TRUE(client->codes.empty()) << "the music goes on";
        // The leader is added to a copy of the escort, and the whole census is compared. A leader
        // with an empty escort must therefore have come alone.
        auto expected = c.escort;
        expected[c.leader] = 1;
        EXPECT_EQ(census(*level), expected);
        std::shared_ptr<Creature> leader;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto other = level->getCreature(i);
            if (other->getUnmodifiedName() == std::optional<std::string>(c.leader)) {
                leader = other;
            }
        }
        ASSERT_TRUE(leader);
        EXPECT_TRUE(leader->isAt(10, 10, 1)) << "the leader stands at the way up";
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto other = level->getCreature(i);
            if (other == leader || other->isHero()) {
                continue;
            }
            const int away = std::max(std::abs(other->getX() - 10), std::abs(other->getY() - 10));
            EXPECT_TRUE(away == 2 || away == 3) << "escort " << away << " cells away";
            EXPECT_TRUE(leader->isFriend(other));
        }
    }
}

// Each face of the pack's die with the full set owned: its leader and line at the way up, and an
// escort of its size and kind around it.
TEST_F(Encounters, EachFaceOfThePackDieSendsItsLeaderLineAndEscort) {
    struct Case {
        int face;
        const char* leader;
        const char* line;
        int fewest;
        int most;
        std::function<bool(const Creature&)> escort;
    };
    // The returned check keeps just the pointer, which is fine for string literals because they
    // live as long as the program.
    const auto named = [](const char* name) {
        return [name](const Creature& c) {
            return c.getUnmodifiedName() == std::optional<std::string>(name);
        };
    };
    // Spiders and wolves are recognised by name, the other escorts by class, so their names may
    // differ. Bandits are humans by class, so a covered face and hostility are demanded as well.
    const Case cases[] = {
        {1, "Infernal", "Infernal shouts: Kar eth ihm'nen!", 4, 6,
         [](const Creature& c) { return dynamic_cast<const Daemon*>(&c) != nullptr; }},
        {2, "Papalob", "Papalob shrieks: Tsihihi-tsi-hih!", 6, 10, named("Spider")},
        {3, "Bandit leader", "Bandit leader yells: Here kitty, kitty!", 5, 7,
         [](const Creature& c) {
             return dynamic_cast<const Human*>(&c) != nullptr && c.isFaceCover() && c.isHostile();
         }},
        {4, "Undead captain", "Undead captain rattles its bones!", 5, 7,
         [](const Creature& c) { return dynamic_cast<const Undead*>(&c) != nullptr; }},
        {5, "Dread wolf", "Dread wolf howls: OOOOooooouuuuuu!", 6, 10, named("Dire wolf")},
        {6, "Orc boss", "Orc boss yells: Wraaagh kek rega!", 5, 7,
         [](const Creature& c) { return dynamic_cast<const Orc*>(&c) != nullptr; }},
    };
    keyConfig->setHeirloom(RewardDefines::CANIS_WOOFUS, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leader);
        auto level = levelWithWayUp();
        combatLog->takePlainLines();
        // The spot, the hero's draw (a pack: below 0.5), the die.
        test::PlannedRandom planned({0.0, 0.3, test::D6.shows(c.face).value});
        level->handleRandomEncounter();
        EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{c.line}));
        EXPECT_TRUE(hero->getEncounter(Player::RANDOM_SPAWNED));
        std::shared_ptr<Creature> leader;
        int escorts = 0;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto other = level->getCreature(i);
            if (other->isHero()) {
                continue;
            }
            // The first creature that is not the hero is taken as the leader, so this also
            // requires the leader to be added before its escort.
            if (!leader) {
                leader = other;
                EXPECT_EQ(other->getUnmodifiedName(), std::optional<std::string>(c.leader));
                EXPECT_TRUE(other->isAt(10, 10, 1)) << "the leader stands at the way up";
                continue;
            }
            ++escorts;
            EXPECT_TRUE(c.escort(*other)) << other->getUnmodifiedName().value_or("null");
            EXPECT_TRUE(leader->isFriend(other));
        }
        ASSERT_TRUE(leader);
        // The escort's size comes from draws after the three planned ones, so a range is checked
        // instead of a number.
        EXPECT_GE(escorts, c.fewest);
        EXPECT_LE(escorts, c.most);
    }
}

TEST_F(Encounters, WithEveryUniqueSpawnedTheFullSetStillSendsAPack) {
    keyConfig->setHeirloom(RewardDefines::CANIS_WOOFUS, true);
    const std::vector<std::string> leaders = {"Infernal",       "Papalob",    "Bandit leader",
                                              "Undead captain", "Dread wolf", "Orc boss"};
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        auto level = levelWithWayUp();
        // With these nine bits set there is no unique left to send. A draw that would have named
        // one has to end in a pack as well, and the repeated unplanned runs give both draws a
        // chance.
        for (int bit :
             {Player::PRINCE_SPAWNED, Player::ASSASSIN_SPAWNED, Player::BEARTAMER_SPAWNED,
              Player::ICE_QUEEN_SPAWNED, Player::ARCHMAGE_SPAWNED, Player::TRICKSTER_SPAWNED,
              Player::SWORDMASTER_SPAWNED, Player::RANGER_SPAWNED, Player::PALADIN_SPAWNED}) {
            hero->setEncounter(bit, true);
        }
        level->handleRandomEncounter();
        const auto names = census(*level);
        // It does not matter which of the six packs comes, as long as one of their leaders is
        // there exactly once.
        EXPECT_TRUE(std::any_of(leaders.begin(), leaders.end(),
                                [&](const std::string& n) { return names.count(n) == 1; }));
        EXPECT_TRUE(hero->getEncounter(Player::RANDOM_SPAWNED));
    }
}

TEST_F(Encounters, WithNoWayUpTheFeelingFades) {
    auto level = test::levelOf(openRows(5, 5));
    hero = Player::create();
    level->addCreature(hero, 0, 0);
    combatLog->takePlainLines();
    level->handleRandomEncounter();
    EXPECT_EQ(level->getCreatureCount(), 1);
    // The successful encounters above expect no code at all; this one is sent when there is no
    // place to put anyone.
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::FINISH_ACTION_BUTTON}));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"That feeling quickly dissipates in the wind."}));
    // Nothing was placed, so the encounter is not marked as spent.
    EXPECT_FALSE(hero->getEncounter(Player::RANDOM_SPAWNED));
}

TEST_F(Encounters, TheEndGameLinesFollowTheRulerAndTheHero) {
    struct Case {
        int kind;
        bool queen;
        bool heroine;
        const char* line;
        const char* escort;
    };
    // The prince's line depends on the ruler alone, the assassin's on both: the hero decides "his"
    // or "her", the ruler "King" or "Queen".
    const Case cases[] = {
        {1, false, false, "Prince Morvek yells: Don't worry father, I will take care of this.",
         "Guard"},
        {1, true, false, "Prince Morvek yells: Don't worry mother, I will take care of this.",
         "Guard"},
        {2, false, false,
         "Master Gifin-Gif yells: Find the intruder and bring his head to the King!", "Blackhand"},
        {2, true, true,
         "Master Gifin-Gif yells: Find the intruder and bring her head to the Queen!", "Blackhand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // With 31 cells a side the centre is (15, 15), far from the hero in the corner.
        auto level = test::levelOf(openRows(31, 31));
        hero = Player::create();
        hero->setFemale(c.heroine);
        level->addCreature(hero, 0, 0);
        // The ruler is not put on the level, yet the lines must follow its sex.
        auto king = King::create();
        king->setFemale(c.queen);
        combatLog->takePlainLines();
        level->handleEndGameEncounter(c.kind);
        EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{c.line}));
        EXPECT_TRUE(
            hero->getEncounter(c.kind == 1 ? Player::PRINCE_SPAWNED : Player::ASSASSIN_SPAWNED));
        const auto names = census(*level);
        EXPECT_EQ(names.at(c.escort), c.kind == 1 ? 2 : 4);
        const std::string leaderName = c.kind == 1 ? "Morvek" : "Gifin-Gif";
        EXPECT_EQ(names.at(leaderName), 1);
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto other = level->getCreature(i);
            if (other->isHero()) {
                continue;
            }
            const bool isLeader = other->getUnmodifiedName() == std::optional(leaderName);
            // The escort has only an upper limit of two cells here, unlike the random encounters,
            // where it keeps at least two cells away.
            EXPECT_TRUE(other->isAt(15, 15, isLeader ? 1 : 2)) << "around the centre";
        }
    }
    auto level = test::levelOf(openRows(31, 31));
    // With the singleton cleared and a new, empty level there is no hero left for the calls below.
    Singletons::player.reset();
    client->codes.clear();
    // An unknown kind has to be turned away before the hero is looked for, since kind 1 without a
    // hero does send a code.
    level->handleEndGameEncounter(3);
    EXPECT_TRUE(client->codes.empty()) << "another kind does nothing at all";
    level->handleEndGameEncounter(1);
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::FINISH_ACTION_BUTTON}))
        << "no hero: nothing placed";
}

TEST_F(Encounters, WithoutAFreeCellBesideTheHeroNoShirtEventHappensAtAll) {
    for (int event = 1; event <= 7; ++event) {
        SCOPED_TRACE(event);
        // The hero fills the one floor cell, so there is no free neighbour. This stops even event
        // 3, whose boulder lands on the hero's own cell, and event 7, which brings no creature.
        // The heirloom is not granted either, so the event can still happen later.
        auto level = test::levelOf({"###", "#.#", "###"});
        hero = Player::create();
        level->addCreature(hero, 1, 1);
        const int before = keyConfig->getHeirlooms();
        level->handleShirtEncounter(event);
        EXPECT_EQ(keyConfig->getHeirlooms(), before);
        EXPECT_EQ(level->getCreatureCount(), 1);
        EXPECT_EQ(level->getTileCount(), 0);
    }
}

// The summoning shirt events: the heirloom, the leader stunned beside the hero with its line, its
// escort, and the summoning shown on every creature's cell in the small form.
TEST_F(Encounters, EachSummoningShirtEventBringsItsLeaderAndEscortStunned) {
    struct Case {
        int event;
        int heirloom;
        const char* leader;
        const char* line;
        const char* escort; // none for random orcs
        int escorts;
    };
    // Events 3, 6 and 7 work differently and have tests of their own below. A null escort leaves
    // the name unchecked: it stands in the rows without an escort and in the orc boss's row, where
    // four must come.
    const Case cases[] = {
        {1, RewardDefines::HEALTHY_DIET, "Cave bear", "Cave bear roars: Rrraaarrgghhrr!!!", nullptr,
         0},
        {2, RewardDefines::MIGHTY_HULK, "Orc boss", "Orc boss yells: Wraaagh kek Hulk!", nullptr,
         4},
        {4, RewardDefines::THE_WANDERER, "Knight", "Knight yells: Kill the Wanderer!!!", "Guard",
         4},
        {5, RewardDefines::THREE_TAILS, "Drake", "Drake roars: Rrraaarrgghhrr nom nom!!!", nullptr,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leader);
        auto level = test::levelOf(openRows(15, 15));
        hero = Player::create();
        level->addCreature(hero, 7, 7);
        combatLog->takePlainLines();
        // The view is shared by the rows of the table, so effects from an earlier row would upset
        // the count below.
        view->spellEffects.clear();
        level->handleShirtEncounter(c.event);
        EXPECT_TRUE(keyConfig->getHeirloom(c.heirloom));
        const auto lines = combatLog->takePlainLines();
        // The line is searched for instead of comparing the whole log, so other lines logged by
        // the event are tolerated.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
        std::shared_ptr<Creature> leader;
        int escorts = 0;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto other = level->getCreature(i);
            if (other->isHero()) {
                continue;
            }
            EXPECT_TRUE(stunnedOrGuarded(*other));
            if (!leader) {
                leader = other;
                EXPECT_EQ(other->getUnmodifiedName(), std::optional<std::string>(c.leader));
                EXPECT_TRUE(other->isAt(7, 7, 1)) << "beside the hero";
                continue;
            }
            ++escorts;
            if (c.escort) {
                EXPECT_EQ(other->getUnmodifiedName(), std::optional<std::string>(c.escort));
            }
            EXPECT_TRUE(leader->isFriend(other));
            // The escort's distance is measured from the leader, not from the hero, who may be
            // nearer or further away.
            const int away = std::max(std::abs(other->getX() - leader->getX()),
                                      std::abs(other->getY() - leader->getY()));
            EXPECT_TRUE(away == 2 || away == 3) << "escort " << away << " cells away";
        }
        ASSERT_TRUE(leader);
        EXPECT_EQ(escorts, c.escorts);
        std::vector<Location> summoned;
        for (const auto& e : view->spellEffects) {
            EXPECT_EQ(e.spell, Spells::SUMMON_DAEMON);
            EXPECT_FALSE(e.alternative) << "the small form";
            summoned.emplace_back(e.x, e.y);
        }
        // There is one effect for each summoned creature, so the orc boss with four orcs gives 5.
        // Together with the check that each creature's cell is among them, this leaves no room for
        // an effect on an empty cell.
        EXPECT_EQ(int(summoned.size()), 1 + c.escorts);
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto other = level->getCreature(i);
            if (!other->isHero()) {
                EXPECT_TRUE(std::any_of(summoned.begin(), summoned.end(), [&](const Location& l) {
                    return other->isAt(l.x, l.y);
                })) << "shown on its cell";
            }
        }
    }
}

// The blue shirt's event brings no creature: a boulder drops on the hero's cell, once per account.
TEST_F(Encounters, TheLooseWeightDropsOneBoulderOnTheHeroOnce) {
    auto level = test::levelOf(openRows(9, 9));
    hero = Player::create();
    level->addCreature(hero, 4, 4);
    level->handleShirtEncounter(3);
    EXPECT_TRUE(keyConfig->getHeirloom(RewardDefines::LOOSE_WEIGHT));
    // Counts the boulders by going through the tiles, where the cast yields null for other kinds.
    // Each call also checks that a boulder found lies on the hero's cell.
    const auto boulders = [&] {
        int count = 0;
        for (int i = 0; i < level->getTileCount(); ++i) {
            if (const auto boulder = std::dynamic_pointer_cast<Boulder>(level->getTile(i))) {
                EXPECT_EQ(boulder->getX(), 4);
                EXPECT_EQ(boulder->getY(), 4);
                ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(boulders(), 1);
    // The hero may not live through it; no other creature comes either way.
    EXPECT_TRUE(census(*level).empty()) << "no creature comes with it";
    level->handleShirtEncounter(3);
    EXPECT_EQ(boulders(), 1) << "owned now: nothing drops again";
}

TEST_F(Encounters, ThePinkOrderComesDressedOnceForTheAccount) {
    auto level = test::levelOf(openRows(9, 9));
    hero = Player::create();
    level->addCreature(hero, 4, 4);
    combatLog->takePlainLines();
    level->handleShirtEncounter(6);
    EXPECT_TRUE(keyConfig->getHeirloom(RewardDefines::THE_PINK_ORDER));
    const auto lines = combatLog->takePlainLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Wizard yells: Who dares to insult the Sacred Order of the Pink?!?"),
              lines.end());
    int wizards = 0;
    std::shared_ptr<Creature> leader;
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        const auto c = level->getCreature(i);
        if (c->isHero()) {
            continue;
        }
        ++wizards;
        SCOPED_TRACE(wizards);
        EXPECT_EQ(c->getUnmodifiedName(), std::optional<std::string>("Wizard"));
        EXPECT_EQ(c->getBaseColor(), 6);
        EXPECT_EQ(c->getCloakColor(), 3);
        EXPECT_FALSE(c->isFaceCover());
        EXPECT_TRUE(c->isHostile());
        EXPECT_TRUE(c->isTalentKnown(Talents::FOCUSED_CAST));
        EXPECT_FALSE(c->getEquippedItem(Equipment::HELMET));
        EXPECT_FALSE(c->getEquippedItem(Equipment::ARMOUR));
        EXPECT_TRUE(stunnedOrGuarded(*c));
        // The first wizard found serves as the leader and must stand beside the hero; the later
        // ones must be its friends.
        if (!leader) {
            leader = c;
            EXPECT_TRUE(c->isAt(4, 4, 1));
        } else {
            EXPECT_TRUE(leader->isFriend(c));
        }
    }
    // The leader is included in this number, so between none and four others come along.
    EXPECT_GE(wizards, 1);
    EXPECT_LE(wizards, 5);
    // One summoning is shown for each wizard. Other spells are filtered out, so they would not
    // disturb the count.
    EXPECT_EQ(std::count_if(view->spellEffects.begin(), view->spellEffects.end(),
                            [](const auto& e) { return e.spell == Spells::SUMMON_DAEMON; }),
              wizards);

    // Owned now: the second time nothing comes.
    const int count = level->getCreatureCount();
    level->handleShirtEncounter(6);
    EXPECT_EQ(level->getCreatureCount(), count);
}

TEST_F(Encounters, TheBigBoomKillsEveryoneButTheHeroAndTurnsOldCorpsesToBlood) {
    auto level = test::levelOf(openRows(9, 9));
    hero = Player::create();
    level->addCreature(hero, 4, 4);
    auto corpse = TestCreature::make("Orc");
    level->addCreature(corpse, 1, 1);
    // Killed before the event, this orc is the old corpse that the blast clears away, in contrast
    // to the two creatures it kills itself.
    corpse->setHealth(0);
    auto hidden = TestCreature::make("Rogue");
    level->addCreature(hidden, 7, 7);
    hidden->setHidden(true);
    auto standing = TestCreature::make("Guard");
    level->addCreature(standing, 2, 6);

    // A creature has already been killed during set-up, so the records are emptied to leave just
    // what the event shows.
    view->bloodSpatters.clear();
    view->particleSpatters.clear();
    level->handleShirtEncounter(7);
    EXPECT_TRUE(keyConfig->getHeirloom(RewardDefines::BIG_BADA_BOOM));
    EXPECT_FALSE(level->getCreature(corpse->getID())) << "an old corpse is cleared";
    EXPECT_TRUE(std::dynamic_pointer_cast<Blood>(level->getTile(1, 1)));
    // From the last creature to the first: two fresh wounds bleed, then the old corpse's
    // spatter bursts.
    auto cells = [](const std::vector<Location>& shown) {
        std::vector<std::pair<int, int>> out;
        for (const auto& cell : shown) {
            out.emplace_back(cell.x, cell.y);
        }
        return out;
    };
    // The creatures were added in the order hero, orc, rogue, guard. Going backwards, the guard at
    // (2, 6) bleeds before the rogue at (7, 7), and the orc at (1, 1) shows up in the other
    // record.
    EXPECT_EQ(cells(view->particleSpatters), (std::vector<std::pair<int, int>>{{2, 6}, {7, 7}}));
    EXPECT_EQ(cells(view->bloodSpatters), (std::vector<std::pair<int, int>>{{1, 1}}));
    for (const auto& victim : {hidden, standing}) {
        EXPECT_EQ(level->getCreature(victim->getID()), victim) << "a fresh corpse stays";
        EXPECT_TRUE(victim->isDead());
        // Being hidden gives no protection from the blast, and the victim is revealed by it.
        EXPECT_FALSE(victim->isHidden());
    }
    EXPECT_FALSE(hero->isDead());
    // This must stop the test when there are too few effects, because the lines below read entries
    // by index.
    ASSERT_GE(view->spellEffects.size(), 9u);
    EXPECT_EQ(view->spellEffects[0].spell, Spells::ELECTRIC_ORB);
    EXPECT_EQ(view->spellEffects[0].x, 4);
    // The first blast is on the hero at (4, 4), the second two cells to the left and one up, at
    // (2, 3).
    EXPECT_EQ(view->spellEffects[1].x, 2);
    EXPECT_EQ(view->spellEffects[1].y, 3);
    EXPECT_TRUE(view->spellEffects[0].alternative) << "the large form";
    // The two victims add one effect each to the nine blasts, 9 + 2 = 11, so neither the old
    // corpse nor the hero gets one of their own.
    EXPECT_EQ(view->spellEffects.size(), 11u) << "nine blasts and one on each victim";
}

} // namespace
} // namespace quarn
