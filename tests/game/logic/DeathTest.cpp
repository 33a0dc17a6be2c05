/*
 * Kills creatures with Actions::die on a small level and checks what each death leaves behind:
 * dropped items, friend and enemy lists, encounter bits, rewards, log lines and client codes. The
 * fixture builds a fresh level and hero for each test; the test then adds its victims, calls die
 * and reads the results back from the level, the hero and the recorders. The combat log, the
 * output and the client codes gather entries until they are taken or cleared, so a test that
 * compares them in full empties them before the death it is about.
 */
#include "creatures/Beast.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "dungeons/Trap.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "knowledge/Rings.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

class Death : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Row 2 is solid wall. The hero at (0, 0) sees rows 0 and 1 but not row 3, so (1, 3) and
        // the pit at (4, 3) serve as places to die unseen.
        level = test::levelOf({".....", ".....", "#####", "....."});
        hero = Player::create();
        level->addCreature(hero, 0, 0);
        level->addTile(std::make_shared<Trap>(Trap::WATER_PIT), 4, 3);
    }

    // The returned pointer keeps the creature alive after a death takes it off the level, so a
    // test can still ask for its id and items. The name matters: several deaths are told apart by
    // it.
    std::shared_ptr<TestCreature> creatureAt(int x, int y, const std::string& name = "Orc") {
        auto c = TestCreature::make(name);
        level->addCreature(c, x, y);
        return c;
    }

    // Compares pointers, not names, so another item of the same kind on the cell does not count.
    // The first test needs this, because it carries two daggers.
    bool liesAt(const std::shared_ptr<Item>& item, int x, int y) const {
        const auto lying = level->getItems(x, y);
        return std::find(lying.begin(), lying.end(), item) != lying.end();
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// Covers both places a creature keeps things: the item array and the equipment slots. The token is
// a second dagger that differs from the first by its static mark, so that mark alone explains why
// it stays on the corpse.
TEST_F(Death, ACorpseDropsAllButItsStaticItems) {
    auto orc = creatureAt(2, 1);
    auto dagger = Item::createItem("Dagger", true);
    auto token = Item::createItem("Dagger", true);
    token->setStatic(true);
    auto sword = Item::createItem("Sword", true);
    ASSERT_TRUE(orc->getItemArray()->addItem(dagger));
    ASSERT_TRUE(orc->getItemArray()->addItem(token));
    ASSERT_EQ(orc->getEquipment()->setItem(Equipment::PRI_MH, sword), nullptr);
    orc->setHealth(0);
    combatLog->takePlainLines();
    Actions::die(level, orc);
    EXPECT_TRUE(orc->isDeadened());
    EXPECT_TRUE(liesAt(dagger, 2, 1));
    EXPECT_TRUE(liesAt(sword, 2, 1));
    EXPECT_FALSE(liesAt(token, 2, 1));
    EXPECT_TRUE(orc->getItemArray()->contains(token));
    EXPECT_FALSE(orc->getEquippedItem(Equipment::PRI_MH));
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"Orc dies."}));

    // The first call left the orc deadened and still on the level. Calling die on it again must
    // write no second line.
    Actions::die(level, orc);
    EXPECT_TRUE(combatLog->takePlainLines().empty()) << "a corpse dies once";
}

// A corpse the hero sees is drawn at once, with the view's cells around the hero drawn anew. A
// creature that dies hidden comes out of hiding as any hidden creature does.
TEST_F(Death, ADeathInSightRepaintsTheViewAndAHiddenVictimComesOut) {
    auto view = installDungeonView();
    view->setArea(level);
    view->setCenterLocation(hero->getX(), hero->getY());
    // Draws what installing and centring the view left pending, so the next request is the one
    // made by repaintAll alone.
    test::drawPendingRepaint(*view);
    view->repaintAll(false);
    // The cells repainted around the hero are recorded from a real request instead of being
    // written out as numbers. A death in sight must ask for the same cells.
    const auto around = view->getRepaint();
    ASSERT_TRUE(around);
    // Without this draw the recorded request would still be pending, and the first case would pass
    // even if the death asked for nothing.
    test::drawPendingRepaint(*view);
    struct Case {
        const char* what;
        int x, y;
        bool seen;
    };
    for (const Case& c : {Case{"in sight", 3, 1, true}, Case{"behind the wall", 1, 3, false}}) {
        SCOPED_TRACE(c.what);
        auto orc = creatureAt(c.x, c.y);
        orc->setHidden(true);
        orc->setHealth(0);
        combatLog->takePlainLines();
        Actions::die(level, orc);
        EXPECT_FALSE(orc->isHidden());
        EXPECT_EQ(combatLog->takePlainLines(),
                  c.seen ? std::vector<std::string>{"Orc dies."} : std::vector<std::string>{});
        EXPECT_EQ(view->getRepaint(), c.seen ? around : std::nullopt);
        // The case in sight leaves its repaint pending. It has to be drawn before the next case,
        // which expects no request at all.
        if (view->getRepaint()) {
            test::drawPendingRepaint(*view);
        }
    }
}

// A merchant's goods lie in its merchandise, apart from the item array used in the first test, and
// death must empty them onto its cell. Both wares lose the tradable mark, but of the two only the
// single sword loses its identification; the stack of six arrows keeps it.
TEST_F(Death, AMerchantsStockDropsUntradableAndUnidentified) {
    auto trader = creatureAt(3, 0, "Merchant");
    auto stock = std::make_shared<ItemArray>(12, 3);
    auto sword = Item::createItem("Sword", true);
    auto quiver = std::make_shared<Arrow>();
    quiver->setSize(1, 1);
    quiver->setItemCount(6);
    for (const std::shared_ptr<Item>& ware : {sword, std::shared_ptr<Item>(quiver)}) {
        // Both marks are set beforehand, so finding one cleared afterwards can only come from the
        // death.
        ware->setTradable(true);
        ware->setIdentified(true);
        ASSERT_TRUE(stock->addItem(ware));
    }
    trader->setMerchandise(stock);
    Actions::die(level, trader);
    EXPECT_EQ(stock->getItemCount(), 0);
    for (const std::shared_ptr<Item>& ware : {sword, std::shared_ptr<Item>(quiver)}) {
        EXPECT_TRUE(liesAt(ware, 3, 0));
        EXPECT_FALSE(ware->getProperty(Item::TRADABLE));
    }
    EXPECT_FALSE(sword->isIdentified());
    EXPECT_TRUE(quiver->isIdentified()) << "stacks keep their mark";
}

// The cell holds the water pit from SetUp, so no corpse stays: the creature leaves the level with
// the dagger still in its item array, and nothing lands on the cell. The pit is behind the wall,
// which is why neither the log nor the output may say a word.
TEST_F(Death, ACreatureSinksOnWaterWithItsItemsSilentlyOutOfSight) {
    auto swimmer = creatureAt(4, 3);
    auto dagger = Item::createItem("Dagger", true);
    ASSERT_TRUE(swimmer->getItemArray()->addItem(dagger));
    output->take();
    combatLog->takePlainLines();
    Actions::die(level, swimmer);
    EXPECT_FALSE(level->getCreature(swimmer->getID()));
    EXPECT_TRUE(swimmer->getItemArray()->contains(dagger));
    EXPECT_TRUE(level->getItems(4, 3).empty());
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_TRUE(output->take().empty());
}

// Ring and whelp are tied together by an id: equipping the ring calls the whelp and stores the
// whelp's id as the ring's owner. When the whelp dies, the ring worn by the hero has to go too.
TEST_F(Death, TheDeathOfAWhelpDestroysTheRingThatCalledIt) {
    auto familiarRing = std::make_shared<Ring>();
    familiarRing->setSize(1, 1);
    familiarRing->setEffect(Rings::FAMILIAR);
    familiarRing->setProperty(Item::WEARABLE, true);
    ASSERT_TRUE(hero->getItemArray()->addItem(familiarRing));
    ASSERT_TRUE(Actions::equipItem(level, hero, familiarRing, false));
    // The owner is read after equipItem, since putting on the ring is what brings the whelp to the
    // level.
    auto whelp = level->getCreature(familiarRing->getOwner());
    ASSERT_TRUE(whelp);
    EXPECT_TRUE(dynamic_cast<Beast*>(whelp.get()));
    combatLog->takePlainLines();
    whelp->setHealth(0);
    Actions::die(level, whelp);
    EXPECT_FALSE(hero->getEquippedItem(Equipment::RING_1));
    const auto lines = combatLog->takePlainLines();
    ASSERT_FALSE(lines.empty());
    // Only the end of the first line is compared, because it starts with the ring's own name. The
    // slot RING_1 is worded as the main hand.
    EXPECT_TRUE(lines.front().ends_with(" worn on your main hand is destroyed.")) << lines.front();
}

// The ally has no quarrel with either foe beforehand; it gets both from the dying creature's list.
// If the lists were cleared first, there would be nothing left to hand over.
TEST_F(Death, EnemiesPassToFriendsBeforeTheListsAreCleared) {
    auto dying = creatureAt(1, 1);
    auto ally = creatureAt(2, 1, "Ally");
    auto foeA = creatureAt(3, 1, "Foe A");
    auto foeB = creatureAt(4, 1, "Foe B");
    dying->addFriend(std::shared_ptr<Creature>(ally), false);
    dying->addEnemy(foeA);
    dying->addEnemy(foeB);
    Actions::die(level, dying);
    EXPECT_TRUE(ally->isEnemy(foeA));
    EXPECT_TRUE(ally->isEnemy(foeB));
    EXPECT_FALSE(ally->isFriend(dying));
    EXPECT_FALSE(foeA->isEnemy(dying));
    // Counts cannot be negative, so a sum of zero means both lists are empty.
    EXPECT_EQ(dying->getFriendCount() + dying->getEnemyCount(), 0);
}

TEST_F(Death, ACapturedSoulLeavesAGem) {
    struct Case {
        int roll;
        const char* gem;
    };
    // A 5 or 6 on the die gives the black gem and a 4 or less the plain one. The cases 4 and 5
    // stand on either side of that border, 1 and 6 at the ends.
    for (const Case& c : {Case{5, "Black Soul Gem"}, Case{6, "Black Soul Gem"}, Case{4, "Soul Gem"},
                          Case{1, "Soul Gem"}}) {
        SCOPED_TRACE(c.roll);
        auto victim = creatureAt(1, 1);
        victim->addStatusEffect(Effects::CAPTURE_SOUL);
        {
            // The planned roll is in force only inside this block, so it covers the death and
            // nothing after it.
            test::PlannedRandom plan({test::D6.shows(c.roll).value});
            Actions::die(level, victim);
        }
        const auto lying = level->getItems(1, 1);
        ASSERT_EQ(lying.size(), 1U);
        EXPECT_EQ(lying.front()->getStoredName(), std::optional<std::string>(c.gem));
        // The cell is used again by the next case, which expects exactly one item there. A gem
        // left behind would make it two.
        level->removeItem(lying.front());
    }
}

TEST_F(Death, TheStoryOfTheGhosts) {
    // Before the final phases the first ghost hero's death costs the challenge.
    hero->setChallenge(Player::THE_GHOSTBUSTER, true);
    auto first = std::make_shared<Undead>(std::string("Dodada"));
    level->addCreature(first, 1, 1);
    first->setHealth(0);
    Actions::die(level, first);
    EXPECT_TRUE(hero->getEncounter(4194304));
    EXPECT_FALSE(hero->isGhostBuster());

    // In final phase three the last "Ghost of" completes the account's challenge.
    hero->setChallenge(Player::THE_GHOSTBUSTER, true);
    hero->setChallenge(Player::FINAL_PHASE_3, true);
    auto second = std::make_shared<Undead>(std::string("Didud"));
    auto last = std::make_shared<Undead>(std::string("Dideve"));
    // Both ghosts must be on the level before either dies. The one still standing is what holds
    // the reward back after the first of the two deaths.
    level->addCreature(second, 2, 1);
    level->addCreature(last, 3, 1);
    second->setHealth(0);
    Actions::die(level, second);
    // The same kind of death that cost the challenge before the final phases leaves it in place in
    // phase three.
    EXPECT_TRUE(hero->isGhostBuster());
    EXPECT_FALSE(keyConfig->getChallenge(RewardDefines::THE_CHUCKLER)) << "one ghost is left";
    last->setHealth(0);
    Actions::die(level, last);
    // This bit lies eight places above the first ghost's: 4194304 is 2 to the 22nd, and shifted by
    // 8 it becomes 2 to the 30th, which still fits a signed 32-bit int.
    EXPECT_TRUE(hero->getEncounter(4194304 << 8));
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::THE_CHUCKLER));
}

TEST_F(Death, AnEndedEncounterStartsTheEncounterModifierAgain) {
    struct Case {
        const char* name;
        bool randomRunning;
        int bit; // the encounter bit the death decides, 0 for none
        bool bitAfter;
        bool ends;
    };
    // The two named rows end their encounter with no random one running. The boss ends one only
    // while a random encounter runs, and a plain orc leaves even a running one untouched.
    const Case cases[] = {
        {"Dark prince", false, Player::PRINCE_KILLED, true, true},
        {"Gareth", false, Player::BEARTAMER_KILLED, true, true},
        {"Orc boss", true, Player::RANDOM_SPAWNED, false, true},
        {"Orc boss", false, 0, false, false},
        {"Orc", true, Player::RANDOM_SPAWNED, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.randomRunning ? " in a random encounter" : ""));
        // One hero serves all the rows, so kill bits set by an earlier row are cleared, or a later
        // check could pass on them.
        for (int bit : {Player::PRINCE_KILLED, Player::BEARTAMER_KILLED}) {
            hero->setEncounter(bit, false);
        }
        hero->setEncounter(Player::RANDOM_SPAWNED, c.randomRunning);
        // A value other than 0 tells a modifier that was reset from one that was left alone.
        hero->setEncounterModifier(3);
        auto dying = creatureAt(1, 1, c.name);
        client->codes.clear();
        Actions::die(level, dying);
        EXPECT_EQ(hero->getEncounterModifier(), c.ends ? 0 : 3);
        EXPECT_EQ(client->codes, c.ends ? std::vector<int>{202} : std::vector<int>{});
        if (c.bit != 0) {
            EXPECT_EQ(hero->getEncounter(c.bit), c.bitAfter);
        }
        level->removeCreature(dying);
    }
}

TEST_F(Death, NamedCreaturesEndTheirEncounters) {
    auto paladin = creatureAt(1, 1, "Duzaz");
    client->codes.clear();
    Actions::die(level, paladin);
    EXPECT_TRUE(hero->getEncounter(Player::PALADIN_KILLED));
    EXPECT_EQ(client->codes, (std::vector<int>{202}));

    // The bit has to be set first, or the check that the wolf's death clears it would prove
    // nothing.
    hero->setEncounter(Player::RANDOM_SPAWNED, true);
    auto wolf = creatureAt(2, 1, "Dread wolf");
    Actions::die(level, wolf);
    EXPECT_FALSE(hero->getEncounter(Player::RANDOM_SPAWNED));
    EXPECT_TRUE(keyConfig->getHeirloom(RewardDefines::CANIS_WOOFUS));

    auto illusion = creatureAt(3, 1, "Illusion");
    // The illusion mark changes the outcome: the creature leaves the level at once and the log
    // says that it vanishes, not that it dies.
    illusion->setIllusion(true);
    combatLog->takePlainLines();
    Actions::die(level, illusion);
    EXPECT_FALSE(level->getCreature(illusion->getID()));
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"Illusion vanishes."}));
}

// The prince set free, the crusher's end and a cultist's lasher: what each story death leaves.
TEST_F(Death, TheStoryDeathsOfThePrinceTheCrusherAndACultist) {
    auto morvek = creatureAt(1, 1, "Morvek");
    client->codes.clear();
    combatLog->takePlainLines();
    Actions::die(level, morvek);
    // This death is a change of shape and not the end of the encounter, so the killed bit stays
    // clear and no code 202 is sent.
    EXPECT_TRUE(hero->getEncounter(Player::PRINCE_MORPHED));
    EXPECT_FALSE(hero->getEncounter(Player::PRINCE_KILLED));
    EXPECT_TRUE(client->codes.empty()) << "the fight goes on";
    ASSERT_FALSE(combatLog->getLines().empty());
    // The last raw line is read, with its "$1" mark still on it; lines written before the yell are
    // not compared.
    EXPECT_EQ(combatLog->getLines().back(),
              "$1Prince Morvek yells: Hahaha! You have finally set me free!");
    std::shared_ptr<Creature> prince;
    // The death hands back no pointer to the new creature, so the level is searched for it by its
    // unmodified name.
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        const auto c = level->getCreature(i);
        if (c->getUnmodifiedName() == std::optional<std::string>("Dark prince")) {
            prince = c;
        }
    }
    ASSERT_TRUE(prince);
    EXPECT_TRUE(prince->isAt(1, 1));
    // The quarrel must stand on both sides, so both directions are checked.
    EXPECT_TRUE(prince->isEnemy(hero));
    EXPECT_TRUE(hero->isEnemy(prince));

    auto crusher = creatureAt(2, 1, "Dedodu");
    client->codes.clear();
    Actions::die(level, crusher);
    EXPECT_TRUE(hero->getEncounter(Player::DEDODU_KILLED));
    EXPECT_TRUE(keyConfig->getHeirloom(RewardDefines::DEDODUS_END));
    // The action music stops, then the new heirloom is announced.
    EXPECT_EQ(client->codes, (std::vector<int>{202, ButtonDefines::REWARD_GAINED_EVENT}));

    auto cultist = creatureAt(3, 1, "Cultist");
    client->codes.clear();
    Actions::die(level, cultist);
    EXPECT_FALSE(level->getCreature(cultist->getID())) << "no corpse is left";
    const auto risen = level->getCreature(3, 1);
    ASSERT_TRUE(risen);
    // No roll is planned here, so either of the two creatures may rise on the cultist's cell, and
    // both are accepted.
    const auto risenName = risen->getUnmodifiedName().value_or("");
    EXPECT_TRUE(risenName == "Lasher" || risenName == "Slicer") << risenName;
    EXPECT_TRUE(client->codes.empty());
}

} // namespace
} // namespace quarn
