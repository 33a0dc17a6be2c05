/*
 * Exercises how a level treats the company around a hero: friends carried over from another level,
 * whether leaving or travelling is permitted, and the texts for a cell that is entered, looked at
 * or hit. The tests draw small levels from rows of characters, # for wall and . for floor, put
 * creatures and tiles on them and then question the level. Tables whose rows change the level
 * build a new one for each row, so no case leaks into the next. The travel table also clears the
 * hero singleton after each row.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "dungeons/Door.h"
#include "dungeons/Entrance.h"
#include "dungeons/Light.h"
#include "dungeons/Trap.h"
#include "equipment/Item.h"
#include "logic/Target.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

// Extends the shared game fixture with two helpers: one fills a level with befriended creatures,
// the other tells by pointer identity whether a creature is still on a level.
class Companions : public GameTest {
protected:
    // Friends of the leader standing on `old`, one per cell of its first row.
    std::vector<std::shared_ptr<Creature>>
    friendsOn(Area& old, const std::shared_ptr<Creature>& leader, int count) {
        std::vector<std::shared_ptr<Creature>> made;
        // The index doubles as the x coordinate, so count must not exceed the width of the level's
        // first row. The callers place at most five friends on rows of eight cells.
        for (int i = 0; i < count; ++i) {
            auto follower = TestCreature::make("Friend " + std::to_string(i));
            old.addCreature(follower, i, 0);
            leader->addFriend(follower, false);
            // These pointers keep a friend alive after a level has dropped it, so the tests can
            // still inspect the ones that were lost.
            made.push_back(follower);
        }
        return made;
    }

    static bool standsOn(const Area& level, const std::shared_ptr<Creature>& c) {
        for (int i = 0; i < level.getCreatureCount(); ++i) {
            if (level.getCreature(i) == c) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(Companions, FriendsFollowTheLeaderAndThoseWithoutACellAreLost) {
    auto old = test::levelOf({"........"});
    auto boxed = test::levelOf({"#####", "#...#", "#####"});
    auto leader = TestCreature::make("Leader");
    // The leader takes one of the three inner cells and leaves (2, 1) and (3, 1). The second of
    // these is two cells away, so the search has to go beyond the direct neighbours to place two
    // friends.
    boxed->addCreature(leader, 1, 1);
    const auto friends = friendsOn(*old, leader, 3);

    // False means that at least one friend was lost, not that the transfer was undone: two friends
    // are placed all the same, and the third is gone from the old level too.
    EXPECT_FALSE(boxed->transferFriendsFrom(old, leader)) << "two cells for three friends";
    int placed = 0;
    for (const auto& f : friends) {
        EXPECT_FALSE(standsOn(*old, f));
        if (standsOn(*boxed, f)) {
            ++placed;
            EXPECT_TRUE(leader->isFriend(f));
            EXPECT_TRUE(f->isFriend(leader));
            ASSERT_TRUE(f->getTarget());
            EXPECT_EQ(f->getTarget()->getCreature(), leader) << "it follows the leader";
        } else {
            EXPECT_FALSE(leader->isFriend(f));
            EXPECT_FALSE(f->getTarget()) << "a lost friend follows no one";
        }
    }
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(leader->getFriendCount(), 2);
    // The two set down are friends of each other too.
    std::vector<std::shared_ptr<Creature>> down;
    // Which two of the three get a cell is left open, so the survivors are picked by where they
    // stand.
    std::copy_if(friends.begin(), friends.end(), std::back_inserter(down),
                 [&](const auto& f) { return standsOn(*boxed, f); });
    ASSERT_EQ(down.size(), 2u);
    EXPECT_TRUE(down[0]->isFriend(down[1]));
    EXPECT_TRUE(down[1]->isFriend(down[0]));
}

TEST_F(Companions, TheSearchWidensWhileTheNearCellsAreTooFew) {
    auto old = test::levelOf({"........"});
    auto open = test::levelOf(
        {".......", ".......", ".......", ".......", ".......", ".......", "......."});
    auto leader = TestCreature::make("Leader");
    open->addCreature(leader, 3, 3);
    // Four of the eight neighbours taken: four cells at radius 1 for five friends.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 2}, {2, 3}}) {
        open->addCreature(TestCreature::make("Bystander"), x, y);
    }
    const auto friends = friendsOn(*old, leader, 5);
    EXPECT_TRUE(open->transferFriendsFrom(old, leader));
    bool further = false;
    for (const auto& f : friends) {
        ASSERT_TRUE(standsOn(*open, f));
        // The third argument of isAt is the permitted distance, so this accepts cells up to two
        // away, and the next line notes a friend that is not within one.
        EXPECT_TRUE(f->isAt(3, 3, 2));
        further = further || !f->isAt(3, 3, 1);
    }
    // Only four cells lie within 1, so one of the five stands two away.
    EXPECT_TRUE(further);
    EXPECT_EQ(leader->getFriendCount(), 5);
}

TEST_F(Companions, NoFriendsIsFineAndFriendsElsewhereAreDropped) {
    auto old = test::levelOf({"........"});
    auto elsewhere = test::levelOf({"........"});
    auto fresh = test::levelOf({"........"});
    auto leader = TestCreature::make("Leader");
    fresh->addCreature(leader, 4, 0);
    EXPECT_TRUE(fresh->transferFriendsFrom(old, leader)) << "no friends, nothing lost";
    // A missing level or leader counts as failure even though there are no friends to lose at this
    // point.
    EXPECT_FALSE(fresh->transferFriendsFrom(nullptr, leader));
    EXPECT_FALSE(fresh->transferFriendsFrom(old, nullptr));

    // These friends stand on a level that is not the one handed to the transfer. The leader
    // forgets them, but they are neither moved nor removed from where they are.
    const auto away = friendsOn(*elsewhere, leader, 2);
    EXPECT_FALSE(fresh->transferFriendsFrom(old, leader)) << "none of them came along";
    EXPECT_EQ(leader->getFriendCount(), 0) << "their ids are dropped";
    EXPECT_TRUE(standsOn(*elsewhere, away[0]));
}

TEST_F(Companions, TakingAnExitIsRefusedOnlyWhileAVisibleEnemySeesTheHero) {
    struct Case {
        const char* what;
        std::function<void(Player&, Creature&)> prepare;
        int enemyX;
        bool enemy;
        bool possible;
    };
    const auto none = [](Player&, Creature&) {};
    const Case cases[] = {
        {"an enemy in sight", none, 3, true, false},
        {"a stranger in sight", none, 3, false, true},
        {"an enemy behind the wall", none, 8, true, true},
        {"a hidden enemy", [](Player&, Creature& e) { e.setHidden(true); }, 3, true, true},
        {"a hidden hero", [](Player& h, Creature&) { h.setHidden(true); }, 3, true, true},
        {"an invisible hero", [](Player& h, Creature&) { h.addStatusEffect(Effects::INVISIBLE); },
         3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The wall at x = 5 splits the row: with the hero at 1, a creature at 3 is in plain view
        // and one at 8 is cut off.
        auto level = test::levelOf({".....#..."});
        auto hero = Player::create();
        level->addCreature(hero, 1, 0);
        auto other = TestCreature::make("Orc");
        level->addCreature(other, c.enemyX, 0);
        // Enmity is set from the creature's side alone. Without it the same creature in the same
        // cell is a stranger and leaves the exit open.
        if (c.enemy) {
            other->addEnemy(hero);
        }
        c.prepare(*hero, *other);
        EXPECT_EQ(level->isEnterPossible(), c.possible);
    }
}

TEST_F(Companions, TravelNeedsPeaceTheWholeFloorExploredAndAWayUp) {
    struct Case {
        const char* what;
        std::function<void(Area&, Player&)> prepare;
        bool pathNotNeeded;
        bool possible;
    };
    // Reaching 20 out from (0, 0) takes in the whole nine by three level. The row with the
    // unexplored corner then undoes this for (6, 2), which shows that one unknown cell is enough
    // to forbid travel.
    const auto exploreAll = [](Area& level) { level.setKnown(0, 0, 20); };
    const auto upAt = [](Area& level, int x, int y) {
        level.addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), x, y);
    };
    const Case cases[] = {
        {"explored, peaceful, a way up",
         [&](Area& l, Player&) {
             exploreAll(l);
             upAt(l, 6, 0);
         },
         false, true},
        {"a corner unexplored",
         [&](Area& l, Player&) {
             exploreAll(l);
             upAt(l, 6, 0);
             l.setKnown(6, 2, false);
         },
         false, false},
        {"no way up", [&](Area& l, Player&) { exploreAll(l); }, false, false},
        {"no way up, path not needed", [&](Area& l, Player&) { exploreAll(l); }, true, true},
        {"standing on the way up",
         [&](Area& l, Player& h) {
             exploreAll(l);
             upAt(l, 1, 1);
             h.setLocation(1, 1);
         },
         false, true},
        {"the way up walled in",
         [&](Area& l, Player&) {
             exploreAll(l);
             upAt(l, 8, 2);
         },
         false, false},
        {"an enemy anywhere",
         [&](Area& l, Player& h) {
             exploreAll(l);
             upAt(l, 6, 0);
             auto e = TestCreature::make("Orc");
             l.addCreature(e, 6, 2);
             // addEnemy wants a shared pointer while the row gets a reference. shared_from_this
             // works here because the hero is already owned by the pointer that Player::create
             // returned.
             e->addEnemy(h.shared_from_this());
         },
         true, false},
        {"a living hostile",
         [&](Area& l, Player&) {
             // There are no stairs in this row, and the path is waived by the flag. That leaves
             // the hostile creature as the one reason for a refusal, and the next row shows that
             // its death lifts it.
             exploreAll(l);
             auto e = TestCreature::make("Orc");
             e->setHostile(true);
             l.addCreature(e, 6, 2);
         },
         true, false},
        {"a dead hostile",
         [&](Area& l, Player&) {
             exploreAll(l);
             auto e = TestCreature::make("Orc");
             e->setHostile(true);
             l.addCreature(e, 6, 2);
             e->setHealth(0);
         },
         true, true},
        {"held by a bear trap",
         [&](Area& l, Player& h) {
             exploreAll(l);
             // The trap is laid on the cell the hero already occupies, which is enough to hold the
             // hero without a step onto it.
             l.addTile(std::make_shared<Trap>(Trap::BEAR_TRAP), h.getX(), h.getY());
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Column 7 is wall in all three rows, so the hero's side is x 0 to 6. Stairs at (6, 0) can
        // be walked to from (0, 0), while those at (8, 2) cannot be reached.
        auto level = test::levelOf({".......#.", ".......#.", ".......##"});
        EXPECT_FALSE(level->isTravelPossible(true)) << "no hero";
        auto hero = Player::create();
        level->addCreature(hero, 0, 0);
        c.prepare(*level, *hero);
        EXPECT_EQ(level->isTravelPossible(c.pathNotNeeded), c.possible);
        // The next row begins by asking for travel without a hero, so the current one must be gone
        // by then.
        Singletons::player.reset();
    }
}

TEST_F(Companions, CellTextsJoinTheFeatureAndTheItemsLyingThere) {
    struct Case {
        const char* what;
        int items; // swords on the cell
        bool door; // a broken door
        bool trap; // a visible spike trap
        const char* entry;
        const char* look;
    };
    // Without a feature the first item is named and the rest are counted, so five swords read as a
    // sword and four others. Beside a door a lone item is named, but from two on the items are
    // counted as a whole: three swords become "three items". With more than five items the number
    // gives way to "several" in both forms.
    const Case cases[] = {
        {"nothing", 0, false, false, nullptr, nullptr},
        {"one sword", 1, false, false, "You see a sword here.", "You see a sword."},
        {"two swords", 2, false, false, "You see a sword and one other item here.",
         "You see a sword and one other item."},
        {"five swords", 5, false, false, "You see a sword and four other items here.",
         "You see a sword and four other items."},
        {"six swords", 6, false, false, "You see a sword and several other items here.",
         "You see a sword and several other items."},
        {"a broken door", 0, true, false, "You see a broken door here.", "You see a broken door."},
        {"a broken door and a sword", 1, true, false, "You see a broken door and a sword here.",
         "You see a broken door and a sword."},
        {"a broken door and three items", 3, true, false,
         "You see a broken door and three items here.", "You see a broken door and three items."},
        {"a broken door and five items", 5, true, false,
         "You see a broken door and five items here.", "You see a broken door and five items."},
        {"a broken door and six items", 6, true, false,
         "You see a broken door and several items here.",
         "You see a broken door and several items."},
        {"a trap's text stands alone", 3, false, true, "You step on a spike trap.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = test::levelOf({"...."});
        if (c.door) {
            auto door = std::make_shared<Door>(0);
            door->setBroken(true);
            level->addTile(door, 1, 0);
        }
        if (c.trap) {
            auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
            // The wording depends on this: a trap left hidden is announced as "a hidden spike
            // trap", as the next test shows.
            trap->setHidden(false);
            level->addTile(trap, 1, 0);
        }
        for (int i = 0; i < c.items; ++i) {
            level->addItem(Item::createItem("Sword", true), 1, 0);
        }
        // A std::string must not be built from a null pointer, so null is turned into an empty
        // optional first.
        const auto optional = [](const char* text) {
            return text ? std::optional<std::string>(text) : std::nullopt;
        };
        EXPECT_EQ(level->onEntry(1, 0), optional(c.entry));
        // The trap row checks the entry text alone, so its look field is not read.
        if (!c.trap) {
            EXPECT_EQ(level->onLook(1, 0), optional(c.look));
        }
    }
}

TEST_F(Companions, CorpsesBlindnessAndHiddenFeaturesChangeWhatIsTold) {
    auto level = test::levelOf({"...."});
    auto hero = Player::create();
    level->addCreature(hero, 0, 0);
    auto corpse = TestCreature::make("Orc");
    level->addCreature(corpse, 2, 0);
    corpse->setHealth(0);
    level->addItem(Item::createItem("Sword", true), 2, 0);
    // The corpse and the sword share this cell. Entering tells of the corpse and leaves out the
    // sword, while looking does the reverse.
    EXPECT_EQ(level->onEntry(2, 0), std::optional<std::string>("You see a dead orc here."));
    EXPECT_EQ(level->onLook(2, 0), std::optional<std::string>("You see a sword."))
        << "looking ignores corpses";

    // A hidden trap without a picture is passed over by the look, not by the entry text.
    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(trap, 3, 0);
    level->addItem(Item::createItem("Sword", true), 3, 0);
    // The expected text holds just for a hidden trap without a picture, so the check is skipped
    // when the trap has one.
    if (trap->getImageIndex() == -1) {
        EXPECT_EQ(level->onLook(3, 0), std::optional<std::string>("You see a sword."));
    }
    EXPECT_EQ(level->onEntry(3, 0), std::optional<std::string>("You step on a hidden spike trap."));

    // The effect stays on the hero and changes the entry texts, so it has to come after the checks
    // that need a seeing hero.
    hero->addStatusEffect(Effects::BLINDED);
    EXPECT_EQ(level->onEntry(2, 0),
              std::optional<std::string>("You step on something that feels like a corpse."));
    EXPECT_EQ(level->onEntry(1, 0), std::nullopt) << "items are not felt";
}

TEST_F(Companions, HitNamesNameTheWallTheFloorOrAVisibleFeatureButNeverALight) {
    auto level = test::levelOf({"..#."});
    auto door = std::make_shared<Door>(0);
    level->addTile(door, 1, 0);
    level->addTile(std::make_shared<Light>(), 3, 0);
    auto hidden = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(hidden, 0, 0);
    struct Case {
        int x;
        int y;
        const char* a;
        const char* the;
    };
    // The hidden trap at (0, 0) and the light at (3, 0) both fall back to the floor beneath them.
    // (-1, 0) and (9, 9) lie outside the four by one level and are named as wall, so callers may
    // pass such cells.
    const Case cases[] = {
        {0, 0, "a floor", "the floor"}, {1, 0, "a door", "the door"},  {2, 0, "a wall", "the wall"},
        {3, 0, "a floor", "the floor"}, {-1, 0, "a wall", "the wall"}, {9, 9, "a wall", "the wall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(level->onHit(c.x, c.y), std::optional<std::string>(c.a));
        EXPECT_EQ(level->onTheHit(c.x, c.y), std::optional<std::string>(c.the));
    }
}

} // namespace
} // namespace quarn
