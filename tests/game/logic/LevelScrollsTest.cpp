/*
 * Reads scrolls that act on the reader and the surroundings, through Magic::handleScrollHit, and
 * checks relations, knowledge, effects, tiles and messages. The fixture's read helper centres a
 * reading on the reader's own cell, with the hero as the usual reader. A scroll is given by kind,
 * mastery, blessed and cursed, and the tests mostly contrast the plain, blessed and cursed forms
 * of one kind. Lines and recorded scroll effects are shared by a whole test, so they are emptied
 * between steps wherever a later check counts them.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Door.h"
#include "dungeons/Light.h"
#include "dungeons/Torch.h"
#include "dungeons/Trap.h"
#include "equipment/Scroll.h"
#include "knowledge/Potions.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Magic.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScrollFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using Lines = std::vector<std::string>;

// Builds on the scroll fixture and adds the reading, a count of the effects shown and a filter for
// reward lines.
class LevelScrolls : public test::ScrollTest {
protected:
    void read(const std::shared_ptr<Scroll>& read, const std::shared_ptr<Creature>& reader) {
        Magic::handleScrollHit(level, reader, read, reader->getX(), reader->getY());
    }
    // The parameter hides the method of the same name, so the call has to go through this.
    void read(const std::shared_ptr<Scroll>& read) { this->read(read, hero); }

    // Counts instead of returning a bool, so a test can also catch an effect that is shown twice
    // on one cell.
    int scrollEffectsOn(int x, int y) const {
        int found = 0;
        for (const auto& e : view->scrollEffects) {
            found += e.x == x && e.y == y ? 1 : 0;
        }
        return found;
    }

    // The scroll's own lines, without the rewards that learning a whole table unlocks.
    Lines scrollLines() {
        // Matches on how a line begins. Learning the last entries of a table can unlock rewards in
        // the middle of a reading, and their lines would upset an exact comparison.
        Lines kept;
        for (const auto& line : lines()) {
            if (line.rfind("You have unlocked", 0) != 0 &&
                line.rfind("You have completed", 0) != 0) {
                kept.push_back(line);
            }
        }
        return kept;
    }

    // The lowest 22 bits set. One value serves the amulets, rings and wands alike.
    static constexpr int ALL_ITEM_KINDS = 4194303;
};

// Blessed darkness suits this test because it changes nothing in the world, which leaves only the
// message and the learning to look at.
TEST_F(LevelScrolls, TheHeroLearnsTheKindOnlyAfterTheScrollHasSpoken) {
    const auto darkness = scroll(Scrolls::DARKNESS, 0, true);
    ASSERT_FALSE(hero->isScrollKnown(Scrolls::DARKNESS));
    read(darkness);
    // The line still names the scroll as the hero knew it before reading.
    EXPECT_EQ(lines(), (Lines{"The scroll didn't seem to have any effect."}));
    EXPECT_TRUE(hero->isScrollKnown(Scrolls::DARKNESS));
    // The effect is shown on the reader even though the scroll had nothing to do.
    EXPECT_EQ(scrollEffectsOn(1, 1), 1);

    // The same scroll again, now named in full, as the first reading has taught it.
    read(scroll(Scrolls::DARKNESS, 0, true));
    EXPECT_EQ(lines(), (Lines{"The scroll of darkness didn't seem to have any effect."}));

    // A monster's reading teaches the hero nothing.
    const auto imp = creature("Imp", 4, 2);
    read(scroll(Scrolls::LIGHT), imp);
    // Light does have an effect, and the hero is on the same level, but only the reader could
    // learn the kind.
    EXPECT_FALSE(hero->isScrollKnown(Scrolls::LIGHT));
}

// The handler is chosen by the exact kind, so no bit, two bits or a kind meant for items all end
// in a log entry. Such a reading shows no effect either, unlike a valid scroll that merely finds
// nothing to do.
TEST_F(LevelScrolls, AnEffectWithoutAHandlerIsLoggedAndAppliesNothing) {
    struct Case {
        const char* name;
        int effect;
        bool learnt;
    };
    const Case cases[] = {
        {"no bit", 0, false},
        {"two bits", Scrolls::AGGRAVATION | Scrolls::AMNESIA, false},
        // One kind, but read on an item only: the kind is still learnt.
        {"an item scroll", Scrolls::ENCHANTING, true},
    };
    const auto goblin = creature("Goblin", 4, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Knowledge is wiped for each case, since the expected value covers the whole table and
        // not just one bit.
        hero->setScrollKnown(Scrolls::SCROLL_MASK, false);
        const auto before = logLines("is trying to handle").size();
        read(scroll(c.effect));
        EXPECT_EQ(logLines("Magic.handleScrollHit is trying to handle").size(), before + 1);
        EXPECT_TRUE(lines().empty());
        EXPECT_TRUE(view->scrollEffects.empty());
        // Aggravation is one of the two bits in the second case; an enemy here would mean that its
        // half of the value had been acted on.
        EXPECT_FALSE(goblin->isEnemy(hero));
        EXPECT_EQ(hero->getKnownScrolls().getKnown(), c.learnt ? c.effect : 0);
    }
    // Nothing at all without a reader or a scroll.
    Magic::handleScrollHit(level, nullptr, scroll(Scrolls::AGGRAVATION), 1, 1);
    Magic::handleScrollHit(level, hero, nullptr, 1, 1);
    EXPECT_FALSE(goblin->isEnemy(hero));
    // Still the kind learnt in the last case: calls without a reader or a scroll neither add to it
    // nor take it away.
    EXPECT_EQ(hero->getKnownScrolls().getKnown(), Scrolls::ENCHANTING);
}

// The follower starts as a friend, the foe as an enemy and the bystander as neither. Blessed calms
// the foe, plain turns the bystander hostile and leaves the friend alone, and cursed also costs
// the hero the friend, who ends as neither and not as an enemy.
TEST_F(LevelScrolls, AggravationChangesEveryRelationOnTheLevelByItsForm) {
    struct Case {
        const char* name;
        bool blessed;
        bool cursed;
        // What the follower, the foe and the bystander are to the hero afterwards:
        // 'f' friend, 'e' enemy, 'n' neither.
        const char* after;
        Lines lines;
    };
    // The letters stand for follower, foe and bystander in that order, so "nee" is a lost friend
    // and two enemies.
    const Case cases[] = {
        {"blessed", true, false, "fnn", {"You feel less threatened for some reason."}},
        {"cursed",
         false,
         true,
         "nee",
         {"You have lost a friend.",
          "You feel that you have upset your friends and made new enemies."}},
        {"plain", false, false, "fee", {"You feel that you have made new enemies."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto follower = creature("Follower", 7, 4);
        const auto foe = creature("Foe", 2, 4);
        const auto bystander = creature("Bystander", 4, 1);
        // Far out of sight and dead ones change nothing.
        const auto corpse = creature("Corpse", 5, 3);
        corpse->setHealth(0);
        hero->addFriend(follower, false);
        hero->addEnemy(foe);
        // The reader's effect is expected exactly once per case, so the one from the case before
        // has to go.
        view->scrollEffects.clear();
        read(scroll(Scrolls::AGGRAVATION, 0, c.blessed, c.cursed));
        std::string after;
        for (const auto& other : {follower, foe, bystander}) {
            // Friendship is tested first; a creature that is neither friend nor enemy gives 'n'.
            after += other->isFriend(hero) ? 'f' : other->isEnemy(hero) ? 'e' : 'n';
            // Relations are mutual.
            EXPECT_EQ(other->isFriend(hero), hero->isFriend(other));
            EXPECT_EQ(other->isEnemy(hero), hero->isEnemy(other));
        }
        EXPECT_EQ(after, c.after);
        EXPECT_FALSE(corpse->isEnemy(hero));
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(scrollEffectsOn(1, 1), 1) << "the reader's own effect";
        // One level and one hero serve all the cases. Creatures left standing would be drawn into
        // the next reading and change its lines.
        for (const auto& other : {follower, foe, bystander, corpse}) {
            level->removeCreature(other);
        }
        // Removing the creatures from the level does not by itself settle the hero's own
        // relations, so these are cleared as well.
        hero->removeAllFriends();
        hero->removeAllEnemies();
    }
    // Nobody to calm: the general line, and the effect still shows on the hero.
    view->scrollEffects.clear();
    // Both the level and the hero's relations are empty by now, so even the blessed form finds
    // nobody.
    read(scroll(Scrolls::AGGRAVATION, 0, true));
    EXPECT_EQ(lines(), (Lines{"The scroll of aggravation didn't seem to have any effect."}));
    EXPECT_EQ(scrollEffectsOn(1, 1), 1);
}

// The form decides where forgetting starts: blessed with the talents, cursed with the spells,
// plain with the item kinds. If the first choice is empty, the item kinds are used instead, which
// is why blessed without talents takes the potion and leaves the spell.
TEST_F(LevelScrolls, AmnesiaNeverForgetsItselfAndFallsBackOnTheItemKinds) {
    struct Case {
        const char* name;
        bool blessed;
        bool cursed;
        int talents;
        int spells;
        // What is left afterwards.
        int talentsAfter;
        int spellsAfter;
        // False means that the potion was the thing forgotten, which is how a fallback shows.
        bool potionAfter;
    };
    const Case cases[] = {
        {"plain", false, false, Talents::LITERACY_COMMON, Spells::CURE_POISON,
         Talents::LITERACY_COMMON, Spells::CURE_POISON, false},
        {"blessed with a talent", true, false, Talents::LITERACY_COMMON, 0, 0, 0, true},
        {"blessed without talents", true, false, 0, Spells::CURE_POISON, 0, Spells::CURE_POISON,
         false},
        {"cursed with a spell", false, true, 0, Spells::CURE_POISON, 0, 0, true},
        {"cursed without spells", false, true, Talents::LITERACY_COMMON, 0,
         Talents::LITERACY_COMMON, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each table holds at most one entry that can be forgotten, so the outcome does not hang
        // on the dice.
        hero->setKnownTalents(c.talents);
        hero->setKnownSpells(c.spells);
        // Of the item tables only the potions and the Amnesia scroll itself are known; with the
        // scroll out of the draw the potion is the one thing left to forget.
        hero->setScrollKnown(Scrolls::SCROLL_MASK, false);
        hero->setScrollKnown(Scrolls::AMNESIA, true);
        hero->setPotionKnown(Potions::HEALING, true);
        hero->setTomeKnown(Spells::SPELL_MASK, false);
        read(scroll(Scrolls::AMNESIA, 0, c.blessed, c.cursed));
        // The message is the same for all the cases and does not say what was lost; only the
        // tables checked below tell.
        EXPECT_EQ(lines(), (Lines{"You feel that you have forgotten something."}));
        EXPECT_EQ(hero->getKnownTalents().getKnown(), c.talentsAfter);
        EXPECT_EQ(hero->getKnownSpells().getKnown(), c.spellsAfter);
        EXPECT_EQ(hero->isPotionKnown(Potions::HEALING), c.potionAfter);
        EXPECT_TRUE(hero->isScrollKnown(Scrolls::AMNESIA));
    }
    // Nothing left to forget but the scroll itself, which is not forgotten; out of the draw
    // while it acts, it is named as an unknown scroll.
    read(scroll(Scrolls::AMNESIA));
    EXPECT_EQ(lines(), (Lines{"The scroll didn't seem to have any effect."}));
    EXPECT_TRUE(hero->isScrollKnown(Scrolls::AMNESIA));
}

// Both kinds deal with the knowledge of the hero. A monster's reading leaves its own talents
// alone, teaches the hero nothing and does not even show an effect on the reader.
TEST_F(LevelScrolls, AmnesiaAndKnowledgeDoNothingForAMonster) {
    const auto imp = creature("Imp", 4, 2);
    // Gives the imp something to lose: blessed amnesia would take this very talent from the hero.
    imp->setKnownTalents(Talents::LITERACY_COMMON);
    for (const int effect : {Scrolls::AMNESIA, Scrolls::KNOWLEDGE}) {
        SCOPED_TRACE(effect);
        for (const bool blessed : {false, true}) {
            read(scroll(effect, 0, blessed), imp);
        }
        EXPECT_TRUE(view->scrollEffects.empty());
        EXPECT_TRUE(lines().empty());
        EXPECT_EQ(imp->getKnownTalents().getKnown(), Talents::LITERACY_COMMON);
        EXPECT_EQ(hero->getKnownScrolls().getKnown(), 0);
    }
}

// The cursed form turns against its reader, but only one who is not a daemon. The hero becomes one
// just long enough to be struck.
TEST_F(LevelScrolls, CursedBanishmentStrikesAReaderThatIsNoDaemon) {
    // Read by a daemon: nobody in its sight is one, and it is not struck itself.
    const auto imp = creature("Imp", 4, 2);
    imp->setDaemon(true);
    const int impHealth = imp->getHealth();
    // The hero stands on the level too, so the empty log below also shows that no one else was
    // struck.
    read(scroll(Scrolls::BANISHMENT, 2, false, true), imp);
    EXPECT_EQ(imp->getHealth(), impHealth);
    EXPECT_TRUE(imp->isDaemon());
    EXPECT_TRUE(lines().empty());
    // Takes the daemon off the level, so the strike that follows can be put down to the hero's own
    // reading.
    level->removeCreature(imp);

    // Read by the hero: a daemon for the one strike, then itself again.
    hero->setHuge(true); // survives whatever the roll
    const int health = hero->getHealth();
    read(scroll(Scrolls::BANISHMENT, 2, false, true));
    EXPECT_LT(hero->getHealth(), health);
    // The change must not outlast the strike, or later checks for daemons would count the hero as
    // one.
    EXPECT_FALSE(hero->isDaemon());
    EXPECT_EQ(lines(), (Lines{"You feel daemon blood in your veins."}));
}

// Plain turning strikes once, blessed twice, and only undead that the reader can see. Mastery adds
// to the damage point for point.
TEST_F(LevelScrolls, TurningStrikesTheUndeadInSightOnceOrTwiceWhenBlessed) {
    // A wall between the hero and the ghoul.
    level = test::levelOf({"#########", //
                           "#...#...#", //
                           "#...#...#", //
                           "#...#...#", //
                           "#...#...#", //
                           "#########"});
    // The level from SetUp is replaced, so the hero has to be placed on the new one and told about
    // it before anything is read.
    level->addCreature(hero, 1, 1);
    hero->setArea(level);
    // Column 4 is wall. The skeleton at x 3 shares the hero's room, while the ghoul at x 7 stands
    // in the other one.
    const auto skeleton = creature("Skeleton", 3, 3);
    skeleton->setUndead(true);
    skeleton->setHuge(true); // never dies outright
    skeleton->setStamina(60);
    const auto hidden = creature("Ghoul", 7, 4);
    hidden->setUndead(true);
    // Heals both undead first, so each call starts from the same point, and returns how many hit
    // lines the skeleton caused. The ghoul is checked on each call, whatever the form.
    const auto struck = [&](const std::shared_ptr<Scroll>& turning) {
        skeleton->setHealth(skeleton->getMaxHealth());
        hidden->setHealth(hidden->getMaxHealth());
        read(turning);
        EXPECT_EQ(hidden->getHealth(), hidden->getMaxHealth()) << "out of sight";
        int hits = 0;
        for (const auto& line : lines()) {
            hits += line == "Turn undead hits the skeleton." ? 1 : 0;
        }
        return hits;
    };
    EXPECT_EQ(struck(scroll(Scrolls::TURNING, 3, true)), 2);
    EXPECT_EQ(struck(scroll(Scrolls::TURNING, 3)), 1);

    // The mastery is the power: with the same dice, mastery 3 takes three more than mastery 0.
    const auto loss = [&](int mastery) {
        skeleton->setHealth(skeleton->getMaxHealth());
        test::PlannedRandom same({});
        read(scroll(Scrolls::TURNING, mastery));
        // Throws the lines away, so they do not turn up in the exact comparison at the end of the
        // test.
        lines();
        return skeleton->getMaxHealth() - skeleton->getHealth();
    };
    const int plain = loss(0);
    EXPECT_GT(plain, 0);
    // If mastery 0 took 5 points, mastery 3 would have to take 8.
    EXPECT_EQ(loss(3), plain + 3);

    // No undead in sight: the general line, and the effect on the hero.
    level->removeCreature(skeleton);
    view->scrollEffects.clear();
    read(scroll(Scrolls::TURNING, 1));
    EXPECT_EQ(lines(), (Lines{"The scroll of turning didn't seem to have any effect."}));
    EXPECT_EQ(scrollEffectsOn(1, 1), 1);
}

TEST_F(LevelScrolls, DarknessBlindsAndACursedOneConfusesAsWell) {
    read(scroll(Scrolls::DARKNESS, 0, true));
    // No effect at all at this point, which means that the two found later come from the cursed
    // reading.
    EXPECT_EQ(hero->getEffects()->getEffectCount(), 0);
    lines();

    // Mastery 2 sets the power of both effects but has no part in how long they last.
    read(scroll(Scrolls::DARKNESS, 2, false, true));
    const auto confused = hero->getEffects()->findEffect(Effects::CONFUSED);
    const auto blinded = hero->getEffects()->findEffect(Effects::BLINDED);
    ASSERT_TRUE(confused);
    ASSERT_TRUE(blinded);
    // (2)D6 x 10 each, of power 2, from the reader itself.
    for (const auto& e : {confused, blinded}) {
        // Two dice give 2 to 12, so 20 to 120 turns; a 3 and a 4 make 70.
        EXPECT_GE(e->getDuration(), 20);
        EXPECT_LE(e->getDuration(), 120);
        EXPECT_EQ(e->getDuration() % 10, 0);
        EXPECT_EQ(e->getPowerLevel(), 2);
    }
}

// The three forms are read in turn on the same door, trap and ghost, and each starts from what the
// last one left. Cursed hides and locks, plain reveals but leaves locks alone, and blessed unlocks
// as well.
TEST_F(LevelScrolls, DetectionHidesAndLocksEverythingOrRevealsAndUnlocks) {
    auto door = std::make_shared<Door>(0);
    level->addTile(door, 4, 0);
    door->setLocked(true);
    // No lock is set on this one, unlike the first door, so it can show the cursed scroll locking
    // it.
    auto openDoor = std::make_shared<Door>(0);
    level->addTile(openDoor, 8, 2);
    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(trap, 5, 3);
    // Makes sure that the door and the trap are of a sort that can be locked and hidden at all;
    // otherwise the checks below would say nothing about the scroll.
    ASSERT_TRUE(door->isLockable());
    ASSERT_TRUE(trap->isHidable());
    const auto ghost = creature("Ghost", 6, 4);
    ghost->getEffects()->addStatusEffect(Effects::INVISIBLE, 50, 1, std::string("x"));
    ASSERT_TRUE(ghost->isInvisible());

    // The trap must be in the open first, or finding it hidden would prove nothing.
    trap->setHidden(false);
    read(scroll(Scrolls::DETECTION, 0, false, true));
    EXPECT_EQ(lines(), (Lines{"You feel that everything is hidden."}));
    EXPECT_TRUE(trap->isHidden());
    EXPECT_TRUE(door->isLocked());
    EXPECT_TRUE(openDoor->isLocked()) << "the one the hero had unlocked is locked again";
    EXPECT_TRUE(ghost->isInvisible());

    // The cursed reading may have shown effects of its own, and the counts below are for the plain
    // one.
    view->scrollEffects.clear();
    read(scroll(Scrolls::DETECTION));
    EXPECT_EQ(lines(), (Lines{"You feel that nothing is hidden anymore."}));
    EXPECT_FALSE(trap->isHidden());
    EXPECT_EQ(scrollEffectsOn(5, 3), 1);
    EXPECT_TRUE(door->isLocked()) << "a plain scroll unlocks nothing";
    EXPECT_FALSE(ghost->isInvisible());
    EXPECT_EQ(scrollEffectsOn(6, 4), 1);

    read(scroll(Scrolls::DETECTION, 0, true));
    EXPECT_FALSE(door->isLocked());
    // The blessed scroll opens the first door, locked from the start, and also the one the cursed
    // scroll had locked.
    EXPECT_FALSE(openDoor->isLocked());
}

// With no item kind left to teach, the scroll moves on to a talent, then to a spell, and at last
// has nothing to give. The three readings must come in this order, as each uses up what the one
// before found.
TEST_F(LevelScrolls, KnowledgeWithEverythingKnownGivesATalentThenASpell) {
    hero->setAmuletKnown(ALL_ITEM_KINDS, true);
    hero->setRingKnown(ALL_ITEM_KINDS, true);
    hero->setWandKnown(ALL_ITEM_KINDS, true);
    hero->setScrollKnown(Scrolls::SCROLL_MASK, true);
    // The lowest 24 bits set, the full mask for potions.
    hero->setPotionKnown(16777215, true);
    // Exactly one spell is missing, so the second reading can only teach that one.
    hero->setKnownSpells(Spells::SPELL_MASK & ~Spells::CURE_POISON);

    read(scroll(Scrolls::KNOWLEDGE));
    EXPECT_EQ(scrollLines(), (Lines{"You suddenly feel more talented than ever."}));
    EXPECT_TRUE(hero->isTalentKnown(Talents::SEVENTH_TALENT));

    read(scroll(Scrolls::KNOWLEDGE));
    EXPECT_EQ(scrollLines(), (Lines{"You learn how to cast cure poison."}));
    EXPECT_TRUE(hero->isSpellKnown(Spells::CURE_POISON));
    // Once the spell is learnt, its tome counts as known too, so it is not an unknown entry for a
    // later scroll.
    EXPECT_TRUE(hero->isTomeKnown(Spells::CURE_POISON));

    read(scroll(Scrolls::KNOWLEDGE));
    EXPECT_EQ(scrollLines(), (Lines{"The scroll of knowledge didn't seem to have any effect."}));
}

// Teaching draws from the tables with gaps. With a single gap in all of them the result is certain
// without any scripted dice.
TEST_F(LevelScrolls, KnowledgeTeachesOneUnknownEntryOrACursedOneTakesATalent) {
    // Everything but one potion: that is the one table left to draw from.
    hero->setAmuletKnown(ALL_ITEM_KINDS, true);
    hero->setRingKnown(ALL_ITEM_KINDS, true);
    hero->setWandKnown(ALL_ITEM_KINDS, true);
    hero->setScrollKnown(Scrolls::SCROLL_MASK, true);
    hero->setPotionKnown(16777215 & ~Potions::HEALING, true);
    hero->setTomeKnown(Spells::SPELL_MASK, true);
    read(scroll(Scrolls::KNOWLEDGE));
    EXPECT_EQ(scrollLines(), (Lines{"You gain knowledge about potion of healing."}));
    EXPECT_TRUE(hero->isPotionKnown(Potions::HEALING));

    // Opens the gap again, so the cursed reading could teach the potion if it taught anything. It
    // takes the only talent instead, and the potion stays unknown.
    hero->setPotionKnown(Potions::HEALING, false);
    hero->setKnownTalents(Talents::LITERACY_COMMON);
    read(scroll(Scrolls::KNOWLEDGE, 0, false, true));
    EXPECT_EQ(scrollLines(), (Lines{"You feel that you have forgotten something."}));
    EXPECT_EQ(hero->getKnownTalents().getKnown(), 0);
    EXPECT_FALSE(hero->isPotionKnown(Potions::HEALING));
}

// Light sets the radius of each torch to the mastery and gives every creature here the same power
// of illumination. Experience is paid only for torches that had never been lit.
TEST_F(LevelScrolls, LightPaysForEachTorchLitTheFirstTimeAndCursedDarkensAndConfuses) {
    // Puts a torch in the top wall. Its light is a separate tile with its own position and has to
    // be added to the level as well.
    const auto place = [&](int x) {
        auto torch = std::make_shared<Torch>(Torch::SOUTH);
        level->addTile(torch, x, 0);
        const auto& light = torch->getLight();
        level->addTile(light, light->getX(), light->getY());
        return torch;
    };
    const auto fresh = place(2);
    const auto used = place(6);
    // Marks the second torch as lit before, so it is brightened like the other but earns nothing.
    used->setTriggered(true);
    const auto goblin = creature("Goblin", 4, 3);

    const int xp = hero->getExperience();
    read(scroll(Scrolls::LIGHT, 2));
    // Two torches are lit and one point is paid, for the fresh one.
    EXPECT_EQ(hero->getExperience(), xp + 1);
    // This flag is what keeps the same torch from paying again on the next reading.
    EXPECT_TRUE(fresh->isTriggered());
    EXPECT_EQ(fresh->getLight()->getLightRadius(), 2);
    EXPECT_EQ(used->getLight()->getLightRadius(), 2);
    EXPECT_EQ(lines(), (Lines{"The world seems somewhat brighter now."}));
    // The element type is spelled out so that the hero and the goblin fit in one list. The goblin
    // shows that the light reaches others besides the reader.
    for (const auto& lit : std::vector<std::shared_ptr<Creature>>{hero, goblin}) {
        const auto light = lit->getEffects()->findEffect(Effects::ILLUMINATION);
        ASSERT_TRUE(light);
        EXPECT_EQ(light->getPowerLevel(), 2);
    }
    EXPECT_EQ(scrollEffectsOn(2, 0), 1);
    EXPECT_EQ(scrollEffectsOn(6, 0), 1);

    // A second reading pays nothing more.
    read(scroll(Scrolls::LIGHT, 2));
    EXPECT_EQ(hero->getExperience(), xp + 1);
    lines();

    read(scroll(Scrolls::LIGHT, 3, false, true));
    // The cursed form puts both torches out whatever the mastery; the 3 goes into the power of the
    // confusion.
    EXPECT_EQ(fresh->getLight()->getLightRadius(), 0);
    EXPECT_EQ(used->getLight()->getLightRadius(), 0);
    // Only the first line is compared, as the confusion may add lines of its own.
    EXPECT_EQ(lines().front(), "The world seems somewhat stranger now.");
    const auto confused = hero->getEffects()->findEffect(Effects::CONFUSED);
    ASSERT_TRUE(confused);
    // 5D6 turns, without the factor ten.
    EXPECT_GE(confused->getDuration(), 5);
    EXPECT_LE(confused->getDuration(), 30);
    EXPECT_EQ(confused->getPowerLevel(), 3);
}

} // namespace
} // namespace quarn
