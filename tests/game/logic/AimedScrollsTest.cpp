/*
 * Checks what a scroll does to the creature, body, feature or bare floor at the cell it is aimed
 * at, in its plain, blessed and cursed forms. Each reading goes through readAt, which hands level,
 * reader, scroll and cell to Magic::handleScrollHit; the tests then compare positions, effects and
 * tiles with the text from lines(). lines() gives the text written since its last call, so a bare
 * call drops what set-up wrote before the reading under test. The hero starts on (1, 1) and reads
 * unless another reader is passed. Landing cells are drawn at random, so most checks on a
 * dislocated creature only say that it left its old cell.
 */
#include "creatures/Creature.h"
#include "creatures/Dialogue.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "dungeons/Boulder.h"
#include "dungeons/Trap.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/ScrollFixture.h"
#include "support/game/TestTile.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using Lines = std::vector<std::string>;

class AimedScrolls : public test::ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        // Known kinds, so the lines name them; the reward for knowing them all is not the test's.
        hero->setScrollKnown(Scrolls::SCROLL_MASK, true);
        // Drops whatever the set-up wrote, so that the first lines() of a test holds only the
        // test's own text.
        lines();
    }

    // The reader defaults to null and is replaced by the hero inside, because a default argument
    // cannot name a non-static member.
    void readAt(const std::shared_ptr<Scroll>& read, int x, int y,
                const std::shared_ptr<Creature>& reader = nullptr) {
        Magic::handleScrollHit(level, reader ? reader : hero, read, x, y);
    }

    // A dead human of that listed name lying at the cell.
    std::shared_ptr<Creature> body(const std::string& name, int x, int y) {
        auto dead = Creature::createNamedCreature(name);
        EXPECT_TRUE(std::dynamic_pointer_cast<Human>(dead)) << name;
        level->addCreature(dead, x, y);
        // Health goes to 0 only once the creature is on the level, so it dies in place and its
        // body lies on that cell.
        dead->setHealth(0);
        return dead;
    }

    std::shared_ptr<Creature> livingAt(int x, int y) const { return level->getCreature(x, y); }
};

TEST_F(AimedScrolls, BlessingAndDispelCleanseACreatureWithOneHitsLine) {
    const auto goblin = creature("Goblin", 4, 2);
    // Three different curses and one expected line: the hit is told once per reading, not once per
    // curse lifted.
    for (const int curse :
         {Effects::CURSE_OF_AGONY, Effects::CURSE_OF_ENVY, Effects::CURSE_OF_GLUTTONY}) {
        goblin->getEffects()->addCurseEffect(curse, 50, 1, std::string("x"));
    }
    goblin->getEffects()->addMagicEffect(Effects::MAGE_ARMOUR, 50, 1, std::string("x"));
    readAt(scroll(Scrolls::BLESSING), 4, 2);
    EXPECT_EQ(lines(), (Lines{"The scroll of blessing hits the goblin."}));
    EXPECT_EQ(goblin->getEffects()->countCurseEffects(), 0);
    EXPECT_TRUE(goblin->isAffectedBy(Effects::MAGE_ARMOUR)) << "only curses go";

    // Only Mage Armour is left on the goblin. Blessing does not lift it, so this second reading
    // finds nothing to do and says so.
    readAt(scroll(Scrolls::BLESSING), 4, 2);
    EXPECT_EQ(lines(), (Lines{"The scroll of blessing has no effect on the goblin."}));

    // At the reader's own cell: the reader's magic goes, and no hits line for itself.
    hero->getEffects()->addMagicEffect(Effects::MAGE_ARMOUR, 50, 1, std::string("x"));
    // (1, 1) is the hero's own cell. Mage Armour, which blessing left on the goblin, is just what
    // dispel removes.
    readAt(scroll(Scrolls::DISPEL), 1, 1);
    EXPECT_FALSE(hero->isAffectedBy(Effects::MAGE_ARMOUR));
    // Other lines may be written here; only a line with the word for a hit would be wrong.
    for (const auto& line : lines()) {
        EXPECT_EQ(line.find("hits"), std::string::npos) << line;
    }
}

TEST_F(AimedScrolls, DispelEndsAMirrorImage) {
    // The image comes from the real spell, cast as a critical success on (3, 3), so the scroll
    // meets an illusion made in the usual way.
    Magic::handleSpellHit(level, hero, Spells::MIRROR_IMAGE, Dice::CRITICAL_SUCCESS, 3, 3, 3,
                          false);
    const auto image = livingAt(3, 3);
    // The pointer is tested first, so a failed spell ends the test here and is not dereferenced.
    ASSERT_TRUE(image && image->isIllusion());
    lines();
    readAt(scroll(Scrolls::DISPEL), 3, 3);
    // The shared pointer keeps the image alive as an object even if the level has already let go
    // of it, so it can still be asked.
    EXPECT_TRUE(image->isDead());
}

TEST_F(AimedScrolls, BlessingAndDispelBreakTheirFeaturesOrMissThePlace) {
    // Blessing breaks a decursable feature and dispel a dispellable one. The third case swaps them
    // and expects the altar to stand.
    struct Case {
        const char* name;
        int effect;
        bool decursable;
        bool breaks;
    };
    const Case cases[] = {
        {"blessing on a cursed feature", Scrolls::BLESSING, true, true},
        {"dispel on a magic feature", Scrolls::DISPEL, false, true},
        {"dispel on a cursed feature", Scrolls::DISPEL, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tile = test::TestTile::make("altar");
        tile->setName(std::string("Altar"));
        tile->setDecursable(c.decursable);
        // Each altar has exactly one of the two flags, so it can give way only to its own kind of
        // scroll.
        tile->setDispellable(!c.decursable);
        level->addTile(tile, 5, 3);
        const int xp = hero->getExperience();
        readAt(scroll(c.effect), 5, 3);
        const auto said = lines();
        ASSERT_FALSE(said.empty());
        if (c.breaks) {
            EXPECT_NE(said[0].find(" is destroyed by the scroll of "), std::string::npos)
                << said[0];
            EXPECT_FALSE(level->getTile(5, 3));
            // The breaker earns the feature's own experience. The tile has left the level by now,
            // but the local pointer still holds it.
            EXPECT_EQ(hero->getExperience(), xp + tile->getBreakExperience());
        } else {
            EXPECT_NE(said[0].find(" has no effect on "), std::string::npos) << said[0];
            EXPECT_EQ(level->getTile(5, 3), tile);
            // Only an altar that survived needs clearing away; a broken one has already gone.
            level->removeTile(tile);
        }
    }
    // With neither creature nor feature on the cell, the line names the floor.
    readAt(scroll(Scrolls::DISPEL), 6, 3);
    EXPECT_EQ(lines(), (Lines{"The scroll of dispel has no effect on the floor."}));
}

TEST_F(AimedScrolls, ABlessedAnimationMakesAFollowerAndAPlainOneAnUndead) {
    // The blessed form raises a human friend and uses up the items on the cell. The other two
    // raise an undead and leave the items: the plain one is a friend, the cursed one an enemy.
    struct Case {
        const char* name;
        bool blessed;
        bool cursed;
        bool itemsStay;
    };
    const Case cases[] = {
        {"blessed", true, false, false},
        {"plain", false, false, true},
        {"cursed", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dead = body("Ryan", 4, 3);
        // Laid on the body's cell to see whether the raising takes the items there.
        level->addItem(Item::createItem("Dagger"), 4, 3);
        readAt(scroll(Scrolls::ANIMATION, 0, c.blessed, c.cursed), 4, 3);
        const auto risen = livingAt(4, 3);
        ASSERT_TRUE(risen);
        // The raised creature is a new object, not the old body brought back to health.
        EXPECT_NE(risen, dead);
        // This holds even for the cursed case: that undead is an enemy of the hero without being
        // hostile in general, as the checks on friend and enemy below show.
        EXPECT_FALSE(risen->isHostile());
        EXPECT_EQ(level->getItemCountAt(4, 3) > 0, c.itemsStay);
        if (c.blessed) {
            EXPECT_TRUE(std::dynamic_pointer_cast<Human>(risen));
            EXPECT_EQ(risen->getName(), std::optional<std::string>("Ryan the Trickster"));
            EXPECT_FALSE(risen->getEquippedItem(Equipment::AMULET));
            // The assertion protects the two checks that follow, which read the dialogue's file
            // and alias.
            ASSERT_TRUE(risen->getDialogue());
            EXPECT_EQ(risen->getDialogue()->getFile(),
                      std::optional<std::string>("data/dialogues/follower.xml"));
            EXPECT_EQ(risen->getDialogue()->getAlias(),
                      std::optional<std::string>("Ryan the Trickster"));
            EXPECT_TRUE(risen->isFriend(hero));
            EXPECT_EQ(lines(),
                      (Lines{"Ryan the Trickster is resurrected.", "You have gained a friend."}));
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<Undead>(risen));
            EXPECT_EQ(risen->isFriend(hero), !c.cursed);
            EXPECT_EQ(risen->isEnemy(hero), c.cursed);
            const auto said = lines();
            ASSERT_FALSE(said.empty());
            // Only the middle of the line is matched, since the name of the undead is not fixed by
            // the test.
            EXPECT_NE(said[0].find(" is reanimated as "), std::string::npos) << said[0];
        }
        // Level and hero are shared by the cases. Without this clearing the next body would find
        // the cell taken, and old friends and enemies would still be listed.
        level->removeCreature(risen);
        level->removeAllItems(4, 3);
        hero->removeAllFriends();
        hero->removeAllEnemies();
    }
    // Nothing there, somebody alive there, a body that is no human.
    readAt(scroll(Scrolls::ANIMATION), 5, 4);
    // The goblin is alive and the rat below is dead but not human, so neither can be raised.
    creature("Goblin", 6, 4);
    readAt(scroll(Scrolls::ANIMATION), 6, 4);
    const auto rat = creature("Rat", 7, 4);
    rat->setHealth(0);
    readAt(scroll(Scrolls::ANIMATION), 7, 4);
    // The lines of three readings are taken at once and stand in reading order: floor at (5, 4),
    // goblin at (6, 4), rat at (7, 4).
    EXPECT_EQ(lines(), (Lines{"The scroll of animation has no effect on the floor.",
                              "The scroll of animation has no effect on the goblin.",
                              "The scroll of animation has no effect on the rat."}));
}

TEST_F(AimedScrolls, ACursedDislocationMovesEveryoneTheTargetSeesButTheTarget) {
    const auto goblin = creature("Goblin", 4, 2);
    const auto orc = creature("Orc", 6, 3);
    // Kept in a variable because its curse is checked after the reading.
    const auto scrollRead = scroll(Scrolls::DISLOCATION, 0, false, true);
    readAt(scrollRead, 4, 2);
    EXPECT_EQ(goblin->getX(), 4);
    EXPECT_EQ(goblin->getY(), 2);
    // The new cell is random, so the test asks only that the pair of coordinates is no longer (1,
    // 1); one of the two may well be the same.
    EXPECT_FALSE(hero->getX() == 1 && hero->getY() == 1) << "the reader is in its sight";
    EXPECT_FALSE(orc->getX() == 6 && orc->getY() == 3);
    EXPECT_FALSE(scrollRead->isCursed()) << "the inner calls were plain ones";
    // Only the hero's own move is told: the goblin dislocated the others.
    EXPECT_EQ(lines(), (Lines{"Poof, you have been dislocated."}));
}

TEST_F(AimedScrolls, ABlessedDislocationLeavesOneGoldPileBehind) {
    // A pile of one and a pile of thirty must look alike on the floor: one item, not one for each
    // coin.
    for (const int coins : {1, 30}) {
        SCOPED_TRACE(coins);
        const auto goblin = creature("Goblin", 4, 2);
        auto pile = std::dynamic_pointer_cast<Coin>(Item::createItem("Gold Coin"));
        ASSERT_TRUE(pile);
        pile->setItemCount(coins);
        goblin->getItemArray()->addItem(pile);
        readAt(scroll(Scrolls::DISLOCATION, 0, true), 4, 2);
        EXPECT_FALSE(goblin->getX() == 4 && goblin->getY() == 2);
        EXPECT_EQ(level->getItemCountAt(4, 2), 1);
        // The gold must leave the pack, or it would exist both there and on the floor.
        EXPECT_FALSE(goblin->getItemArray()->contains(std::string("Gold Coin")));
        EXPECT_EQ(lines(), (Lines{"Poof, the goblin has been dislocated."}));
        level->removeAllItems(4, 2);
        // The goblin is now on some random cell and is removed, so the next case can put a new one
        // on (4, 2).
        level->removeCreature(goblin);
    }
    // Read at the reader's own cell: it moves and steals nothing from itself.
    auto own = std::dynamic_pointer_cast<Coin>(Item::createItem("Gold Coin"));
    hero->getItemArray()->addItem(own);
    readAt(scroll(Scrolls::DISLOCATION, 0, true), 1, 1);
    // The hero is moved like any target but keeps the coin, and the cell left behind stays empty.
    EXPECT_TRUE(hero->getItemArray()->contains(std::string("Gold Coin")));
    EXPECT_EQ(level->getItemCountAt(1, 1), 0);
    EXPECT_EQ(lines(), (Lines{"Poof, you have been dislocated."}));
}

TEST_F(AimedScrolls, DislocationWithoutAFreeCellMovesNothing) {
    // Two free cells, both taken by hero and goblin, so there is nowhere to move anybody.
    level = test::levelOf({"####", "#..#", "####"});
    level->addCreature(hero, 1, 1);
    // The hero comes from the fixture's first level, so its area is set to the new one as well.
    hero->setArea(level);
    const auto goblin = creature("Goblin", 2, 1);
    readAt(scroll(Scrolls::DISLOCATION), 2, 1);
    EXPECT_EQ(goblin->getX(), 2);
    EXPECT_EQ(hero->getX(), 1);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(view->scrollEffects.empty());
    // The failure goes to the log, once, while the player is told and shown nothing.
    EXPECT_EQ(logLines("Magic.handleDislocationScroll failed to relocate Goblin").size(), 1u);
    // The scroll is learnt all the same.
    hero->setScrollKnown(Scrolls::DISLOCATION, false);
    readAt(scroll(Scrolls::DISLOCATION), 2, 1);
    // Forgetting the kind first makes this check count: the failed reading itself must have taught
    // it again.
    EXPECT_TRUE(hero->isScrollKnown(Scrolls::DISLOCATION));
}

// The curse tries one harm after another on the reader: blindness first, polymorph if the reader
// is immune to that, and a boulder if immune to both. Each case closes off one more of them.
TEST_F(AimedScrolls, ACursedInvisibilityScrollTurnsOnTheReader) {
    const auto goblin = creature("Goblin", 4, 2);
    struct Case {
        const char* name;
        bool clarity; // immune to blindness
        bool huge;    // immune to polymorph
        int effect;   // what the reader gets; 0 for the boulder
    };
    const Case cases[] = {
        {"blinded", false, false, Effects::BLINDED},
        {"polymorphed", true, false, Effects::POLYMORPHED},
        {"crushed", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, since blindness or polymorph from the last one would still
        // be on the old one.
        const auto reader = creature("Reader", 2, 3);
        if (c.clarity) {
            auto ring = Item::createItem("Ring of Clarity");
            ASSERT_TRUE(ring);
            reader->setEquippedItem(Equipment::RING_1, ring);
            // Checks that the ring really gives the immunity; otherwise the second and third cases
            // would end in blindness and test nothing new.
            ASSERT_TRUE(reader->isImmuneToBlind());
        }
        reader->setHuge(c.huge);
        readAt(scroll(Scrolls::INVISIBILITY, 0, false, true), 4, 2, reader);
        EXPECT_FALSE(goblin->isInvisible());
        if (c.effect) {
            EXPECT_TRUE(reader->isAffectedBy(c.effect));
        } else {
            // The boulder lies on the reader's cell (2, 3), not on the cell aimed at.
            EXPECT_TRUE(std::dynamic_pointer_cast<Boulder>(level->getTile(2, 3)));
            level->removeTile(2, 3);
        }
        level->removeCreature(reader);
    }
    // At nobody: the place line only.
    lines();
    // The hero reads this one. With no creature on the cell the curse has nothing to start from,
    // so the hero is not blinded.
    readAt(scroll(Scrolls::INVISIBILITY, 0, false, true), 6, 4);
    EXPECT_EQ(lines(), (Lines{"The scroll of invisibility has no effect on the floor."}));
    EXPECT_FALSE(hero->isAffectedBy(Effects::BLINDED));
}

TEST_F(AimedScrolls, InvisibilityHidesTheTargetOnceAndTheKingSeesThroughIt) {
    const auto goblin = creature("Goblin", 4, 2);
    readAt(scroll(Scrolls::INVISIBILITY, 1), 4, 2);
    EXPECT_TRUE(goblin->isInvisible());
    // The scroll's own line, named while still seen, beside the effect's.
    EXPECT_EQ(lines(), (Lines{"Goblin turns invisible.", "The goblin turns invisible."}));
    // The goblin is already hidden, so nothing changes, and the line can no longer name it.
    readAt(scroll(Scrolls::INVISIBILITY, 1), 4, 2);
    EXPECT_EQ(lines(),
              (Lines{"The scroll of invisibility has no effect on the invisible creature."}));

    auto king = std::make_shared<King>();
    king->setHealth(10);
    level->addCreature(king, 7, 4);
    // The king has to stand on the level, be registered as the singleton and have the final phase
    // flagged on the hero before the reading, so that he can spoil it.
    Singletons::king = king;
    hero->setChallenge(Player::FINAL_PHASE_3, true);
    const auto orc = creature("Orc", 5, 3);
    // Forgotten so that the later check can show that a spoiled reading still teaches the scroll.
    hero->setScrollKnown(Scrolls::INVISIBILITY, false);
    readAt(scroll(Scrolls::INVISIBILITY, 1), 5, 3);
    const auto said = lines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(" yells: Your trickery is useless here!"), std::string::npos) << said[0];
    EXPECT_FALSE(orc->isInvisible());
    EXPECT_TRUE(hero->isScrollKnown(Scrolls::INVISIBILITY));
    // The singleton outlives the test, so the king is taken out again.
    Singletons::king.reset();
}

TEST_F(AimedScrolls, LevitationLiftsTheTargetOrDropsABoulderOnACursedReader) {
    const auto goblin = creature("Goblin", 4, 2);
    const auto orc = creature("Orc", 6, 3);
    // Kept in a variable to see below that the reading used up its blessing.
    const auto blessed = scroll(Scrolls::LEVITATION, 1, true);
    readAt(blessed, 4, 2);
    // The blessed scroll is aimed only at (4, 2), yet the goblin, the orc and the hero who reads
    // it are all lifted.
    for (const auto& c : std::vector<std::shared_ptr<Creature>>{goblin, orc, hero}) {
        EXPECT_TRUE(c->isAffectedBy(Effects::LEVITATED)) << c->toString();
    }
    EXPECT_FALSE(blessed->isBlessed());

    level->removeCreature(orc);
    // The orc on this cell is already levitated and could not show whether the cursed scroll lifts
    // its target, so a creature without the effect takes its place.
    const auto again = creature("Ogre", 6, 3);
    lines();
    readAt(scroll(Scrolls::LEVITATION, 1, false, true), 6, 3);
    EXPECT_FALSE(again->isAffectedBy(Effects::LEVITATED));
    // The boulder comes down on the reader, not on the one aimed at.
    const auto said = lines();
    ASSERT_FALSE(said.empty());
    // rfind with position 0 tests whether the line starts with this text. The last line is taken
    // because others may come before it.
    EXPECT_EQ(said.back().rfind("A boulder falls down ", 0), 0u) << said.back();
}

// The trickster reads from (5, 3) at the hero on (1, 1). Two readings must leave exactly one
// Ken'nih on the level, so the second calls nobody.
TEST_F(AimedScrolls, PolymorphByTheTricksterCallsHisFriendOnce) {
    auto trickster = Creature::createNamedCreature(std::string("Ryan"));
    ASSERT_TRUE(trickster);
    ASSERT_EQ(trickster->getName(), std::optional<std::string>("Ryan the Trickster"));
    ASSERT_TRUE(trickster);
    level->addCreature(trickster, 5, 3);
    for (int i = 0; i < 2; ++i) {
        // Clears the polymorph of the round before, so that the check below proves this reading
        // worked and does not see an old effect.
        hero->getEffects()->removeEffect(hero->getEffects()->findEffect(Effects::POLYMORPHED));
        readAt(scroll(Scrolls::POLYMORPH, 1), 1, 1, trickster);
        EXPECT_TRUE(hero->isAffectedBy(Effects::POLYMORPHED));
    }
    int friends = 0;
    // Walks all creatures by index, since the cell on which the friend appears is not known. The
    // unmodified name is compared, not the displayed one.
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        friends +=
            level->getCreature(i)->getUnmodifiedName() == std::optional<std::string>("Ken'nih") ? 1
                                                                                                : 0;
    }
    EXPECT_EQ(friends, 1);

    // A blessed scroll lights the target up as well; a cursed one turns on the reader.
    const auto goblin = creature("Goblin", 4, 2);
    readAt(scroll(Scrolls::POLYMORPH, 1, true), 4, 2);
    EXPECT_TRUE(goblin->isAffectedBy(Effects::ILLUMINATION));
    EXPECT_TRUE(goblin->isAffectedBy(Effects::POLYMORPHED));
    const auto orc = creature("Orc", 6, 4);
    readAt(scroll(Scrolls::POLYMORPH, 1, false, true), 6, 4);
    // The orc on the cell aimed at is spared, because the curse does not go to the target.
    EXPECT_FALSE(orc->isAffectedBy(Effects::POLYMORPHED));
}

// Blessed, the scroll calls a fixed kind already bound by an effect; plain, it calls some daemon,
// so only isDaemon is asked. An occupied cell or a wall gives a line and no summoning.
TEST_F(AimedScrolls, ABlessedSummoningCallsAnEnslavedInfernal) {
    readAt(scroll(Scrolls::SUMMONING, 0, true), 4, 2);
    const auto infernal = livingAt(4, 2);
    ASSERT_TRUE(infernal);
    EXPECT_EQ(infernal->getUnmodifiedName(), std::optional<std::string>("Infernal"));
    EXPECT_TRUE(infernal->isAffectedBy(Effects::ENSLAVE_DAEMON));
    lines();
    // The infernal from the first reading now occupies (4, 2), and the line names it as what
    // stands in the way.
    readAt(scroll(Scrolls::SUMMONING, 2), 4, 2);
    EXPECT_EQ(lines(), (Lines{"The scroll of summoning has no effect on the infernal."}));
    readAt(scroll(Scrolls::SUMMONING, 2), 0, 0);
    EXPECT_EQ(lines(), (Lines{"The scroll of summoning has no effect on the wall."}));
    readAt(scroll(Scrolls::SUMMONING, 0), 5, 3);
    const auto daemon = livingAt(5, 3);
    ASSERT_TRUE(daemon);
    EXPECT_TRUE(daemon->isDaemon());
}

TEST_F(AimedScrolls, TeleportLandsOnTheCellAndItsFormsDealWithTheFeatureThere) {
    readAt(scroll(Scrolls::TELEPORT), 5, 2);
    EXPECT_EQ(hero->getX(), 5);
    EXPECT_EQ(lines(), (Lines{"You teleport to a new location."}));

    // Cursed onto bare floor: a visible trap appears and the reader lands on it. The trap's
    // kind is drawn, and a magic trap would send the reader on at once: a fixed seed keeps
    // it one that holds the reader where the scroll put it.
    Random::setSeed(3);
    readAt(scroll(Scrolls::TELEPORT, 0, false, true), 3, 3);
    const auto trap = std::dynamic_pointer_cast<Trap>(level->getTile(3, 3));
    ASSERT_TRUE(trap);
    // Guards the choice of seed: if the order of random draws changes and a magic trap comes up,
    // the test stops here and not at the position checks below, where the cause would be hard to
    // see.
    ASSERT_NE(trap->getSubType(), Trap::MAGIC_TRAP);
    EXPECT_FALSE(trap->isHidden());
    EXPECT_EQ(hero->getX(), 3);
    EXPECT_EQ(hero->getY(), 3);
    const auto said = lines();
    // At least two lines, because the trap may add its own after the teleport.
    ASSERT_GE(said.size(), 2u);
    EXPECT_NE(said[0].find(" appears before you teleport on it."), std::string::npos) << said[0];
    EXPECT_EQ(said[1], "You teleport to a new location.");

    // Blessed onto a seen trap: it vanishes first.
    hero->setLocation(1, 1);
    auto spikes = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    // The blessed form is tested on a trap in plain sight, so it is uncovered by hand.
    spikes->setHidden(false);
    level->addTile(spikes, 6, 4);
    readAt(scroll(Scrolls::TELEPORT, 0, true), 6, 4);
    // The trap is gone before the landing, so the two lines below are all that is said and nothing
    // goes off.
    EXPECT_FALSE(level->getTile(6, 4));
    EXPECT_EQ(lines(), (Lines{"The spike trap vanishes before you teleport on it.",
                              "You teleport to a new location."}));

    // Cursed onto a feature: the reader is dislocated instead.
    hero->setLocation(1, 1);
    auto hidden = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(hidden, 7, 1);
    const auto cursed = scroll(Scrolls::TELEPORT, 0, false, true);
    readAt(cursed, 7, 1);
    EXPECT_FALSE(hero->getX() == 7 && hero->getY() == 1);
    // The curse is spent in turning the teleport into a dislocation, as with the cursed
    // dislocation scroll.
    EXPECT_FALSE(cursed->isCursed());
    EXPECT_EQ(lines(), (Lines{"Poof, you have been dislocated."}));
}

TEST_F(AimedScrolls, TeleportNeverPutsTwoCreaturesOnOneCell) {
    // Cursed: the occupant dislocates those in its sight and stays; the reader stays away.
    const auto goblin = creature("Goblin", 4, 2);
    // The goblin on (4, 2) acts as the centre of a dislocation, so the hero who reads may be moved
    // as well, just not onto that cell.
    readAt(scroll(Scrolls::TELEPORT, 0, false, true), 4, 2);
    EXPECT_EQ(livingAt(4, 2), goblin);
    EXPECT_FALSE(hero->getX() == 4 && hero->getY() == 2);
    // Lines about dislocation may appear; the one that tells of a finished teleport must not.
    for (const auto& line : lines()) {
        EXPECT_NE(line, "You teleport to a new location.");
    }

    // Plain on a level without a free cell: nobody can make room.
    level = test::levelOf({"####", "#..#", "####"});
    level->addCreature(hero, 1, 1);
    hero->setArea(level);
    const auto orc = creature("Orc", 2, 1);
    readAt(scroll(Scrolls::TELEPORT), 2, 1);
    EXPECT_EQ(hero->getX(), 1);
    EXPECT_EQ(orc->getX(), 2);
    // When the occupant cannot be moved the reading ends without a line, and both stay where they
    // were.
    EXPECT_TRUE(lines().empty());

    // Plain with room: the occupant is moved off and the reader lands.
    level = test::levelOf({"######", "#....#", "######"});
    level->addCreature(hero, 1, 1);
    hero->setArea(level);
    const auto ogre = creature("Ogre", 2, 1);
    readAt(scroll(Scrolls::TELEPORT), 2, 1);
    EXPECT_EQ(hero->getX(), 2);
    EXPECT_NE(ogre->getX(), 2);
    // The order of the lines shows the order of the steps: the ogre leaves (2, 1) first, and only
    // then does the reader land there. Of the four free cells, (3, 1) and (4, 1) were open to the
    // ogre.
    EXPECT_EQ(lines(),
              (Lines{"Poof, the ogre has been dislocated.", "You teleport to a new location."}));
}

} // namespace
} // namespace quarn
