/*
 * Tests how the creature kinds behave: who sides with whom, who stands sentry, what gear and names
 * certain humans get, how a boss covers the map, what an illusion keeps of its source and what a
 * duplicate carries over. Creatures reach a test by two routes: built bare from a name, so the
 * test sets whatever else matters, or built from a name string through the rows of the built-in
 * lists. The code under test also reads shared state, namely the current player and the account's
 * heirlooms, so steps that change these must come before the question that depends on them. Where
 * dice matter, a scripted source of random numbers surrounds the one call that rolls, and its
 * draws must stand in the order of the rolls.
 */
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include "creatures/Beast.h"
#include "creatures/Boss.h"
#include "creatures/Daemon.h"
#include "creatures/Dialogue.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Illusion.h"
#include "creatures/Monster.h"
#include "creatures/Orc.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Trap.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "xml/XMLNode.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// A creature of the kind with the stored name and nothing read from a list: the kind's element
// constructor with an element holding only the name.
template <class Kind>
std::shared_ptr<Kind> blank(const std::string& listedName) {
    auto node = XMLNode::create(std::string("creature"));
    node->addAttribute("name", listedName);
    // The argument type picks the constructor: a node gives the bare creature, while a plain
    // string, as in make_shared<Human>("Altara") further down, gives the one filled from its list
    // row.
    return std::make_shared<Kind>(node);
}

// Sets the shown name: the alias goes into a new dialogue and the creature is marked as known. The
// stored name stays as it was, so a test can make the two differ. The same object comes back,
// typed as Creature, so a caller that needs methods of Beast or Human casts it back or keeps its
// own pointer.
std::shared_ptr<Creature> known(std::shared_ptr<Creature> creature, const std::string& alias) {
    auto talk = std::make_shared<Dialogue>(std::nullopt);
    talk->setAlias(alias);
    creature->setDialogue(talk);
    creature->setKnown(true);
    return creature;
}

// Base for both suites here; the suite for list rows derives from it and adds nothing, so a change
// to this setup reaches those tests too.
class CreatureKindsTest : public test::GameTest {
protected:
    void SetUp() override {
        // The base setup runs first because the hero is built on top of whatever it prepares.
        GameTest::SetUp();
        hero = Player::create();
        hero->setName(std::string("Hero"));
    }

    // Makes an item by name. The check is an EXPECT, so an unknown name records a failure showing
    // that name but does not stop the test: the caller goes on with a null pointer.
    std::shared_ptr<Item> item(const std::string& name) {
        auto made = Item::createItem(name, true);
        EXPECT_NE(made, nullptr) << name;
        return made;
    }

    // GoogleTest builds a new fixture object per test, so challenges, talents and gear given to
    // this hero do not carry over into the next test. Within one test the hero is shared, loops
    // included.
    std::shared_ptr<Player> hero;
};

// A table of pairs, asked in one direction: what the subject thinks of the other, not the reverse.
// Friendly and hostile are two separate answers and both may be false, as for an orc and a dog.
TEST_F(CreatureKindsTest, FriendsAndFoesFollowEachKindsOwnTable) {
    using Make = std::function<std::shared_ptr<Creature>()>;
    // These helpers return makers, not creatures, so a row builds its pair when its turn comes,
    // and a maker used twice, as in "orc and another orc", yields two distinct objects. The
    // lambdas keep the bare char pointer, which is sound for string literals because they live as
    // long as the program; a pointer into a temporary string would dangle.
    auto beast = [](const char* n) -> Make { return [n] { return blank<Beast>(n); }; };
    auto monster = [](const char* n) -> Make { return [n] { return blank<Monster>(n); }; };
    // The hostile flag on the other creature can turn the answer round: a daemon befriends a
    // hostile whelp but is hostile to a tame one.
    auto hostileBeast = [](const char* n) -> Make {
        return [n] {
            auto b = blank<Beast>(n);
            b->setHostile(true);
            return b;
        };
    };
    // A covered face is what separates the bandit from the guard here: two bare-faced humans are
    // friends, while a bare-faced one is hostile to a masked one.
    auto masked = [](const char* n) -> Make {
        return [n] {
            auto h = blank<Human>(n);
            h->setFaceCover(true);
            return h;
        };
    };
    const Make orc = [] { return blank<Orc>("Orc warrior"); };
    const Make human = [] { return blank<Human>("Guard"); };
    struct Case {
        const char* what;
        Make subject;
        Make other;
        bool friendly;
        bool hostile;
    };
    const Case cases[] = {
        {"orc and dire wolf", orc, beast("Dire wolf"), true, false},
        {"orc and mamalob", orc, monster("Mamalob"), true, false},
        {"orc and giant rat", orc, beast("Giant rat"), false, true},
        {"orc and a dog", orc, beast("Dog"), false, false},
        {"orc and another orc", orc, orc, true, false},
        {"daemon and hostile whelp", [] { return blank<Daemon>("Imp"); }, hostileBeast("Whelp"),
         true, false},
        {"daemon and tame whelp", [] { return blank<Daemon>("Imp"); }, beast("Whelp"), false, true},
        {"undead and bat", [] { return blank<Undead>("Skeleton"); }, beast("Vampire bat"), true,
         false},
        {"undead and human", [] { return blank<Undead>("Skeleton"); }, human, false, true},
        {"cave bear and any beast", monster("Cave bear"), beast("Giant rat"), true, false},
        {"cave bear and a human", monster("Cave bear"), human, false, true},
        {"wraith and an undead", monster("Wraith"), [] { return blank<Undead>("Ghost"); }, true,
         false},
        {"lasher and a human", monster("Lasher"), human, true, false},
        {"a monster of no pack", monster("Banshee"), human, false, false},
        {"human and human alike", human, human, true, false},
        {"human and masked human", human, masked("Bandit"), false, true},
        {"dedodu and a snake", [] { return blank<Boss>("Dedodu"); }, beast("Giant snake"), true,
         false},
        {"dedodu and a slicer", [] { return blank<Boss>("Dedodu"); }, monster("Slicer"), true,
         false},
        {"dedodu and a human", [] { return blank<Boss>("Dedodu"); }, human, false, false},
        {"beast and a human", beast("Giant rat"), human, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto subject = c.subject();
        const auto other = c.other();
        EXPECT_EQ(subject->isFriendlyTowards(other), c.friendly);
        EXPECT_EQ(subject->isHostileTowards(other), c.hostile);
        // A null other must give false for both questions, even for subjects whose row says true
        // for a real creature.
        EXPECT_FALSE(subject->isFriendlyTowards(nullptr));
        EXPECT_FALSE(subject->isHostileTowards(nullptr));
    }
}

// The checks build on one another, as the same orc and rat pass through three states: hostile by
// kind, spared through a shared friend, then hostile again through an explicit enemy entry.
// Reordering the steps changes what is proved.
TEST_F(CreatureKindsTest, TheHeroAndItsFriendsAreSparedUnlessTheCommonRuleSaysOtherwise) {
    auto orc = blank<Orc>("Orc warrior");
    EXPECT_FALSE(orc->isHostileTowards(hero)) << "an orc that is not hostile leaves the hero be";
    orc->setHostile(true);
    EXPECT_TRUE(orc->isHostileTowards(hero));

    auto rat = blank<Beast>("Giant rat");
    auto peaceful = blank<Orc>("Orc warrior");
    // The starting point has to be hostility, or the later check that the rat is spared would
    // prove nothing; hence an ASSERT.
    ASSERT_TRUE(peaceful->isHostileTowards(rat));
    peaceful->addFriend(hero, false);
    rat->addFriend(hero, false);
    EXPECT_FALSE(peaceful->isHostileTowards(rat)) << "both count the hero as a friend";

    // Both still count the hero as a friend at this point, so the result shows that the enemy
    // entry outweighs the shared friend.
    peaceful->addEnemy(rat);
    EXPECT_TRUE(peaceful->isHostileTowards(rat)) << "an enemy by id stays one";

    // The stored name "Dog" with the shown name "Woof" is the same pair that the hero's dog gets
    // from its list row in a later test.
    auto dog = known(blank<Beast>("Dog"), "Woof");
    auto king = blank<Monster>("Cave bear");
    EXPECT_TRUE(king->isFriendlyTowards(dog)) << "the bear counts every beast as its own";
    EXPECT_FALSE(blank<Undead>("Skeleton")->isHostileTowards(dog));
}

// An illusion of a bare-faced guard is not friendly to a rat until both have the hero among their
// friends. Face cover works as between humans: the masked bandit is a foe, the bare-faced guard is
// not.
TEST_F(CreatureKindsTest, IllusionsBefriendTheHerosFriendsAndHateTheOtherFaceCover) {
    auto source = blank<Human>("Guard");
    auto illusion = std::make_shared<Illusion>(*source);
    auto other = blank<Beast>("Giant rat");
    EXPECT_FALSE(illusion->isFriendlyTowards(other));
    illusion->addFriend(hero, false);
    other->addFriend(hero, false);
    EXPECT_TRUE(illusion->isFriendlyTowards(other));
    auto masked = blank<Human>("Bandit");
    masked->setFaceCover(true);
    EXPECT_TRUE(illusion->isHostileTowards(masked));
    EXPECT_FALSE(illusion->isHostileTowards(blank<Human>("Guard")));
}

// Three routes to sentry duty for humans: Guard and Sentry during the first final phase, names
// such as Sorcerer or Cultist without that phase, and merchandise. The two Assassin rows separate
// the last route: no sentry in phase one without goods, but a sentry outside it with goods.
TEST_F(CreatureKindsTest, SentriesHoldTheirPostsByNameTradeAndTheFinalPhases) {
    struct Case {
        const char* name;
        bool merchant;
        bool phaseOne;
        bool sentry;
    };
    const Case cases[] = {
        {"Guard", false, false, false},    {"Guard", false, true, true},
        {"Sentry", false, true, true},     {"Sorcerer", false, false, true},
        {"Sorceress", false, false, true}, {"Henchman", false, false, true},
        {"Cultist", false, false, true},   {"Assassin", false, true, false},
        {"Assassin", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.phaseOne ? " in phase one" : ""));
        // Set in both directions on each pass because the hero outlives the row: the third row
        // switches the phase on, and the fourth needs it off to show that a Sorcerer stands watch
        // without it.
        hero->setChallenge(Player::FINAL_PHASE_1, c.phaseOne);
        auto human = blank<Human>(c.name);
        if (c.merchant) {
            // Having merchandise is what makes the human a merchant for this check; the array
            // itself stays empty.
            human->setMerchandise(std::make_shared<ItemArray>(12, 3));
        }
        EXPECT_EQ(human->isSentry(), c.sentry);
    }
    // The last row left the phase off, so it is switched on again. The stored name Knight is not
    // among the sentry names tested above, so the answer rests on the alias Guard.
    hero->setChallenge(Player::FINAL_PHASE_1, true);
    EXPECT_TRUE(known(blank<Human>("Knight"), "Guard")->isSentry()) << "the shown name counts";

    auto undead = blank<Undead>("Skeleton");
    EXPECT_FALSE(undead->isSentry());
    // Phase one is still on from above, so both phases hold when the undead is first refused and
    // then, once hostile, accepted. The hostile flag is the one thing that changes between those
    // two checks.
    hero->setChallenge(Player::FINAL_PHASE_2, true);
    EXPECT_FALSE(undead->isSentry()) << "only a hostile undead keeps watch";
    undead->setHostile(true);
    EXPECT_TRUE(undead->isSentry());
    // Sentry duty looks up the hero through this global, so with no player both kinds must answer
    // false instead of failing. It comes last since the checks above need the hero there; the
    // fixture's own pointer is untouched.
    Singletons::player = nullptr;
    EXPECT_FALSE(undead->isSentry());
    EXPECT_FALSE(blank<Human>("Guard")->isSentry());
}

// At health 0 an undead is named after what is left of it, and the remains depend on the stored
// name: a skull for the ghost, bones for the warrior. The flag passed to the name methods decides
// whether the article gets a capital letter.
TEST_F(CreatureKindsTest, DeadUndeadAreTheirRemainsAndTheRaisedFollowWhatTheHumanWas) {
    auto ghost = blank<Undead>("Ghost");
    auto warrior = blank<Undead>("Undead warrior");
    EXPECT_EQ(ghost->getTheName(false), "the ghost");
    ghost->setHealth(0);
    warrior->setHealth(0);
    EXPECT_EQ(ghost->getTheName(false), "the ghastly skull");
    EXPECT_EQ(ghost->getTheName(true), "The ghastly skull");
    EXPECT_EQ(ghost->getPrefixedName(false), "a ghastly skull");
    EXPECT_EQ(warrior->getTheName(true), "The pile of bones");
    EXPECT_EQ(warrior->getPrefixedName(true), "A pile of bones");
    // Asked through a pointer to the base type, the name must still be that of the remains,
    // article included. The ending is a plain "'s" even after a word that ends in s.
    const std::shared_ptr<Creature> asCreature = warrior;
    EXPECT_EQ(asCreature->getSuffixedName(false), "a pile of bones's");

    // The humans differ in the two flags that choose the raised class: caster and ranged together
    // give a mage, ranged alone an archer, and caster alone or neither a warrior. The prince,
    // known by his alias, becomes a ghost instead.
    auto prince = known(blank<Human>("Morvek"), "Prince Morvek");
    auto sorcerer = blank<Human>("Sorcerer");
    sorcerer->setCaster(true);
    sorcerer->setRanged(true);
    auto sentry = blank<Human>("Sentry");
    sentry->setRanged(true);
    auto priest = blank<Human>("Priest");
    priest->setCaster(true);
    // The helper returned a Creature, so a cast back is needed; casting to a reference throws on a
    // wrong type, where a pointer cast would give null.
    EXPECT_EQ(Undead::getRaisedClass(dynamic_cast<Human&>(*prince)), "Ghost");
    EXPECT_EQ(Undead::getRaisedClass(*sorcerer), "Undead mage");
    EXPECT_EQ(Undead::getRaisedClass(*sentry), "Undead archer");
    EXPECT_EQ(Undead::getRaisedClass(*blank<Human>("Guard")), "Undead warrior");
    EXPECT_EQ(Undead::getRaisedClass(*priest), "Undead warrior") << "a caster alone is no mage";
}

TEST_F(CreatureKindsTest, DedoduStandsOnItsHitBoxWithFiveTimesTheHealth) {
    auto dedodu = blank<Boss>("Dedodu");
    dedodu->setLocation(10, 10);
    EXPECT_EQ(dedodu->getWidth(), 5);
    EXPECT_EQ(dedodu->getName(), "Dedodu") << "known under its own name";
    struct Cell {
        int x;
        int y;
        bool over;
    };
    // The location is the centre, so a width of 5 at 10,10 spans 8 to 12 and the cells at 7 and 13
    // lie outside. Inside that square not every cell counts: the tested corners are empty. The
    // shape is not the same above and below the centre either, as 8,9 belongs to it and 8,11 does
    // not.
    const Cell cells[] = {{10, 10, true},  {8, 8, false},   {12, 8, false},  {8, 9, true},
                          {12, 9, true},   {8, 11, false},  {9, 11, true},   {11, 12, true},
                          {12, 12, false}, {13, 10, false}, {10, 13, false}, {7, 10, false}};
    for (const Cell& c : cells) {
        EXPECT_EQ(dedodu->isLocatedOver(c.x, c.y), c.over) << c.x << "," << c.y;
    }

    // A plain creature supplies the common values, so the expected health follows the shared
    // formula and not a fixed number. Equal stamina is checked first, since the comparison below
    // would mean little if the two differed there.
    test::TestCreature plain;
    EXPECT_EQ(plain.getStamina(), dedodu->getStamina());
    const int levelWeight = plain.getBaseHealthMultiplier();
    EXPECT_EQ(dedodu->getHealthMultiplier(), 5);
    // The boss's health is not simply five times the plain one: five level weights are added
    // before multiplying. If the plain maximum were 20 and the weight 2, this would expect 5 * (20
    // + 10) = 150.
    EXPECT_EQ(dedodu->getMaxHealth(), 5 * (plain.getMaxHealth() + 5 * levelWeight));
    dedodu->getEquipment()->setItem(Equipment::RING_1, item("Ring of Regeneration"));
    EXPECT_EQ(dedodu->getHealthMultiplier(), 5) << "gear gives a boss nothing";

    // The large body and the multiplier go with the name Dedodu, not with being a boss: this one
    // covers a single column and multiplies by 1. It was not placed, and 0,0 counts as its
    // position.
    auto ogre = blank<Boss>("Ogre king");
    EXPECT_EQ(ogre->getWidth(), 1);
    EXPECT_EQ(ogre->getHealthMultiplier(), 1);
    EXPECT_TRUE(ogre->isLocatedOver(0, 0));

    // Duplication returns a Creature, so the cast also checks that the copy is still a Boss. A
    // height of 5 shows that the hit box came along.
    auto copy = std::dynamic_pointer_cast<Boss>(dedodu->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getHeight(), 5);
    EXPECT_FALSE(copy->isLocatedOver(8, 8));
}

TEST_F(CreatureKindsTest, DedoduLosesItsAmuletThenEachRingThenNothing) {
    auto dedodu = blank<Boss>("Dedodu");
    dedodu->getEquipment()->setItem(Equipment::AMULET, item("Amulet of Protection"));
    dedodu->getEquipment()->setItem(Equipment::RING_1, item("Ring of Regeneration"));
    dedodu->getEquipment()->setItem(Equipment::RING_2, item("Ring of Regeneration"));
    // Four calls against three worn pieces: each of the first three takes one piece and logs one
    // line, and the fourth finds nothing left. Since the whole log is compared, an extra line from
    // that fourth call would fail the test.
    for (int call = 0; call < 4; ++call) {
        dedodu->removePowerUp();
    }
    EXPECT_EQ(
        combatLog->getLines(),
        (std::vector<std::string>{"You feel as if there is no hope remaining.",
                                  "You feel as if there is still some hope remaining.",
                                  "You feel as if a shadow has been lifted from your shoulders."}));
    for (int slot : {Equipment::AMULET, Equipment::RING_1, Equipment::RING_2}) {
        EXPECT_EQ(dedodu->getEquippedItem(slot), nullptr);
    }

    // For a boss of another name the call must leave the gear alone, and the ring stays the very
    // same object.
    auto ogre = blank<Boss>("Ogre king");
    auto ring = item("Ring of Regeneration");
    ogre->getEquipment()->setItem(Equipment::RING_1, ring);
    ogre->removePowerUp();
    EXPECT_EQ(ogre->getEquippedItem(Equipment::RING_1), ring);
}

// Covers two separate things on the same monster: how finishing a turn swaps the striking hand,
// and how frost adds up to death by freezing.
TEST_F(CreatureKindsTest, AMonsterStrikesWithEachHandInTurnAndFreezesAtItsMaximum) {
    auto monster = blank<Monster>("Mamalob");
    auto club = item("Club");
    auto dagger = item("Dagger");
    monster->getEquipment()->setItem(Equipment::PRI_MH, club);
    monster->getEquipment()->setItem(Equipment::PRI_OH, dagger);
    // If the off hand had refused the dagger, the alternation below could not happen, so the test
    // stops here instead of failing later with a confusing list.
    ASSERT_EQ(monster->getEquippedItem(Equipment::PRI_OH), dagger);
    std::vector<std::shared_ptr<Item>> hands;
    for (int turn = 0; turn < 4; ++turn) {
        // The weapon whose turn it is gets reported as the main hand item, whichever slot holds
        // it, and the off hand reads as empty throughout. Finishing a turn moves to the other
        // slot: club, dagger, club, dagger.
        hands.push_back(monster->getMainHandItem());
        EXPECT_EQ(monster->getOffhandItem(), nullptr);
        monster->finishTurn(nullptr);
    }
    EXPECT_EQ(hands, (std::vector<std::shared_ptr<Item>>{club, dagger, club, dagger}));

    // With nothing in the off hand, finishing a turn must not switch to the empty slot; the next
    // strike uses the club again.
    auto oneHanded = blank<Monster>("Cave bear");
    oneHanded->getEquipment()->setItem(Equipment::PRI_MH, club);
    oneHanded->finishTurn(nullptr);
    EXPECT_EQ(oneHanded->getMainHandItem(), club);

    monster->setOwner(std::string("owner-1"));
    monster->setBearhand(true);
    // One point below the maximum still leaves the monster alive, and the single point added later
    // reaches the maximum exactly, so the limit itself counts as frozen.
    monster->addFrostDamage(monster->getMaxHealth() - 1);
    EXPECT_FALSE(monster->isFrozenToDeath());
    // Copied while bearhand is set and the frost stands at one below the maximum, so the false and
    // 0 expected of the copy show that both start afresh, whereas the owner is carried over.
    auto copy = std::dynamic_pointer_cast<Monster>(monster->duplicate());
    monster->addFrostDamage(1);
    EXPECT_TRUE(monster->isFrozenToDeath());
    // This is the largest 32-bit signed int, so a plain int sum with the frost already gathered
    // would overflow, typically to a negative total. The monster has to stay frozen all the same.
    monster->addFrostDamage(2147483647);
    EXPECT_TRUE(monster->isFrozenToDeath()) << "the frost only grows";
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getOwner(), "owner-1");
    EXPECT_FALSE(copy->isBearhand());
    EXPECT_EQ(copy->getFrostDamage(), 0);
    // The text "null" is taken as having no owner, not as an owner of that name.
    monster->setOwner(std::string("null"));
    EXPECT_EQ(monster->getOwner(), std::nullopt);
}

TEST_F(CreatureKindsTest, AnIllusionOfTheHeroCopiesItsLooksKnowledgeAndGearButNotItsShield) {
    // The hero gets telling values before the illusion is made, since the constructor reads them
    // once. Some must come across, such as the second ability, agility 10, and the colours; others
    // must not, such as the two resistances and the deadened flag, which would otherwise show up
    // below.
    hero->setAbilities(9, 10, 11, 12);
    hero->setTalentKnown(Talents::FOCUSED_CAST, true);
    hero->setSpellKnown(Spells::MIRROR_IMAGE, true);
    hero->setBaseColor(5);
    hero->setCloakColor(2);
    hero->setPhysicalResistance(3);
    hero->setFireResistance(2);
    auto sword = item("Sword");
    auto helm = item("Leather Cap");
    hero->getEquipment()->setItem(Equipment::PRI_MH, sword);
    hero->getEquipment()->setItem(Equipment::HELMET, helm);
    hero->getEquipment()->setItem(Equipment::RING_1, item("Ring of Regeneration"));
    hero->setDeadened(true);

    Illusion illusion(*hero);
    EXPECT_EQ(illusion.getType(), "illusion");
    EXPECT_EQ(illusion.getUnmodifiedName(), "Illusion");
    // The illusion starts with a single point of health however healthy its source is, but with
    // full energy.
    EXPECT_EQ(illusion.getHealth(), 1);
    EXPECT_EQ(illusion.getEnergy(), illusion.getMaxEnergy());
    EXPECT_EQ(illusion.getAgility(), 10);
    EXPECT_EQ(illusion.getBaseColor(), 5);
    EXPECT_EQ(illusion.getCloakColor(), 2);
    EXPECT_TRUE(illusion.isIllusion());
    EXPECT_FALSE(illusion.isDeadened());
    EXPECT_TRUE(illusion.isCaster() && illusion.isRanged()) << "the hero knows Focused Cast";
    EXPECT_TRUE(illusion.isTalentKnown(Talents::FOCUSED_CAST));
    // Knowledge is not copied wholesale: the talent comes across, while Mirror Image, which the
    // hero knows, does not.
    EXPECT_FALSE(illusion.isSpellKnown(Spells::MIRROR_IMAGE));
    EXPECT_EQ(illusion.getTilesetImagePath(), "creatures/humans.png");
    EXPECT_EQ(illusion.getMoveSoundPath(), std::nullopt);
    EXPECT_TRUE(illusion.isImmuneToPolymorph());
    // The hero was given 3 and 2 above, so a zero here means that resistances are dropped and not
    // merely unset.
    EXPECT_EQ(illusion.getPhysicalResistance(), 0);
    EXPECT_EQ(illusion.getModifiedFireResistance(false), 0);
    EXPECT_EQ(illusion.getKillExperience(), 5);
    EXPECT_EQ(illusion.getBaseAbilityScore(), 28);

    // The worn piece must be a separate object. The static mark goes on the copy, and with a
    // shared pointer it would land on the hero's own sword, which the check on the sword rules
    // out.
    auto copied = illusion.getEquippedItem(Equipment::PRI_MH);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, sword) << "the illusion holds a copy";
    EXPECT_TRUE(copied->isStatic());
    EXPECT_FALSE(sword->isStatic());
    ASSERT_NE(illusion.getEquippedItem(Equipment::HELMET), nullptr);
    EXPECT_EQ(illusion.getEquippedItem(Equipment::RING_1), nullptr) << "rings stay behind";

    // The same talent on a source that is not the hero: it does not turn the illusion into a
    // caster. Marking this illusion as a monster makes it worth 10 experience, against 5 for the
    // unmarked one above.
    auto guard = blank<Human>("Guard");
    guard->setTalentKnown(Talents::FOCUSED_CAST, true);
    Illusion ofGuard(*guard);
    EXPECT_FALSE(ofGuard.isCaster()) << "only the hero's Focused Cast makes a caster";
    ofGuard.setMonster(true);
    EXPECT_EQ(ofGuard.getKillExperience(), 10);
}

// The treatment by name leaves this human dead, deadened and known at once. Its pack stays empty,
// whereas Altara in a later test gets a potion, water and food from the same call.
TEST_F(CreatureKindsTest, KennihIsADeadBodyTheHeroCanTalkTo) {
    auto kennih = blank<Human>("Ken'nih");
    kennih->applyNamedTreatment("Ken'nih");
    EXPECT_TRUE(kennih->isDead());
    EXPECT_TRUE(kennih->isDeadened());
    EXPECT_TRUE(kennih->isKnown());
    EXPECT_EQ(kennih->getName(), "Ken'nih");
    EXPECT_EQ(kennih->getItemArray()->getItemCount(), 0) << "no supplies for the dead";
}

TEST_F(CreatureKindsTest, NamedHumansEndWithFullHealthAndEnergyAndGuardsWithTheirRing) {
    for (const char* name : {"Assassin", "Guard", "Cultist"}) {
        SCOPED_TRACE(name);
        auto human = blank<Human>(name);
        // Health and energy are run down first, so full values afterwards must come from the
        // treatment. The maxima are read after it as well: a refill done before gear that raises
        // them would fall short here.
        human->setHealth(1);
        human->adjustEnergy(-100);
        human->applyNamedTreatment(name);
        EXPECT_EQ(human->getHealth(), human->getMaxHealth());
        EXPECT_EQ(human->getEnergy(), human->getMaxEnergy());
    }
    // A bare guard has no ring, so the one found in this slot was put there by the treatment, both
    // blessed and static.
    auto guard = blank<Human>("Guard");
    guard->applyNamedTreatment("Guard");
    auto ring = std::dynamic_pointer_cast<Ring>(guard->getEquippedItem(Equipment::RING_1));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getStoredName(), "Ring of Sustenance");
    EXPECT_TRUE(ring->isBlessed());
    EXPECT_TRUE(ring->isStatic());
    EXPECT_FALSE(guard->isKnown()) << "a guard has no alias";
}

// Starts from bare humans and hands them a few pieces, so that the treatment's effect on worn gear
// can be told apart from the gear it adds. Blessing and the static mark vary by character and
// slot, which is why they are checked piece by piece.
TEST_F(CreatureKindsTest, TheUniqueCharactersWearTheirOwnGearAndCarrySupplies) {
    auto altara = blank<Human>("Altara");
    auto staff = item("Staff");
    // The flaws are there to be removed: the treatment has to lift the curse and mend the damage
    // along with enchanting the staff.
    staff->setCursed(true);
    staff->setDamaged(true);
    altara->getEquipment()->setItem(Equipment::PRI_MH, staff);
    altara->applyNamedTreatment("Altara");
    auto weapon = std::dynamic_pointer_cast<Weapon>(altara->getEquippedItem(Equipment::PRI_MH));
    // Same pointer as before: the staff is changed in place and not swapped for a new one.
    ASSERT_EQ(weapon, staff);
    EXPECT_EQ(weapon->getEnchant(), Enchants::OF_THE_ICE_QUEEN);
    EXPECT_EQ(weapon->getStoredBaseCost(), 100);
    EXPECT_FALSE(weapon->isCursed());
    EXPECT_FALSE(weapon->isDamaged());
    EXPECT_FALSE(weapon->isBlessed()) << "her staff keeps its blessing as it was";
    auto amulet = altara->getEquippedItem(Equipment::AMULET);
    ASSERT_NE(amulet, nullptr);
    EXPECT_EQ(amulet->getStoredName(), "Amulet of Protection");
    EXPECT_TRUE(amulet->isBlessed());
    EXPECT_FALSE(amulet->isStatic());
    auto fortitude = altara->getEquippedItem(Equipment::RING_2);
    ASSERT_NE(fortitude, nullptr);
    EXPECT_TRUE(fortitude->isBlessed() && fortitude->isStatic());
    EXPECT_EQ(altara->getBaseColor(), 7);
    EXPECT_EQ(altara->getHairColor(), 3);
    EXPECT_EQ(altara->getName(), "Ice Queen Altara");
    EXPECT_TRUE(altara->isUniqueCharacter());
    // The pack is read out as a list of names so that order and count are checked together. Stored
    // names are optional, and an item without one would appear as "null" instead of breaking the
    // loop.
    std::vector<std::string> pack;
    for (int i = 0; i < altara->getItemArray()->getItemCount(); ++i) {
        pack.push_back(altara->getItemArray()->getItem(i)->getStoredName().value_or("null"));
    }
    EXPECT_EQ(pack, (std::vector<std::string>{"Potion of Healing", "Water Flask", "Food Ration"}));
    EXPECT_TRUE(altara->getItemArray()->getItem(0)->isStatic());

    // The expected enchant is the sum of two symbols, so a single piece of armour carries both at
    // once. He was given no weapon, and the treatment must neither fail on the empty hand nor fill
    // it.
    auto morvek = blank<Human>("Morvek");
    auto helmet = item("Leather Cap");
    morvek->getEquipment()->setItem(Equipment::HELMET, helmet);
    morvek->applyNamedTreatment("Morvek");
    EXPECT_EQ(std::dynamic_pointer_cast<Armour>(helmet)->getEnchant(),
              Enchants::SYMBOL_OF_FEAR + Enchants::SYMBOL_OF_LIFE);
    EXPECT_TRUE(helmet->isBlessed());
    EXPECT_EQ(morvek->getEquippedItem(Equipment::PRI_MH), nullptr) << "an empty hand is skipped";
    EXPECT_EQ(morvek->getEquippedItem(Equipment::RING_1)->getStoredName(), "Ring of Accuracy");
    EXPECT_EQ(morvek->getName(), "Prince Morvek");

    // The worn amulet is replaced, not altered: what is found afterwards has another name and is
    // cursed, without blessing or static mark.
    auto ryan = blank<Human>("Ryan");
    ryan->getEquipment()->setItem(Equipment::AMULET, item("Amulet of Protection"));
    ryan->applyNamedTreatment("Ryan");
    auto pestilence = ryan->getEquippedItem(Equipment::AMULET);
    EXPECT_EQ(pestilence->getStoredName(), "Amulet of Pestilence") << "the row's amulet is gone";
    EXPECT_TRUE(pestilence->isCursed());
    EXPECT_FALSE(pestilence->isBlessed() || pestilence->isStatic());
    // Three supplies, as in Altara's pack, plus three scrolls make 6.
    EXPECT_EQ(ryan->getItemArray()->getItemCount(), 6) << "supplies and three polymorph scrolls";
    EXPECT_EQ(ryan->getHairStyle(), 1);

    // Rings differ by character and by slot. This one is neither blessed nor static, and of
    // Logar's two rings the first is static and the second is not, so one common rule for rings
    // would break these checks.
    auto satyr = blank<Human>("Satyr'Dae");
    satyr->applyNamedTreatment("Satyr'Dae");
    auto accuracy = satyr->getEquippedItem(Equipment::RING_1);
    EXPECT_FALSE(accuracy->isBlessed() || accuracy->isStatic());
    auto logar = blank<Human>("Logar");
    logar->applyNamedTreatment("Logar");
    EXPECT_FALSE(logar->getEquippedItem(Equipment::RING_2)->isStatic());
    EXPECT_TRUE(logar->getEquippedItem(Equipment::RING_1)->isStatic());

    auto duzaz = blank<Human>("Duzaz");
    auto shield = item("Buckler");
    duzaz->getEquipment()->setItem(Equipment::PRI_OH, shield);
    duzaz->applyNamedTreatment("Duzaz");
    EXPECT_EQ(duzaz->getName(), "Duzaz the Paladin");
    EXPECT_TRUE(shield->isBlessed()) << "his off hand is treated like his main hand";
}

TEST_F(CreatureKindsTest, TheHerosDogWearsTheHeirloomsItsAccountOwns) {
    // The account owns two of the dog's heirlooms but not the hardened skin, which is why both
    // ring slots fill and the armour slot stays empty.
    keyConfig->setHeirloom(RewardDefines::RARE_BREED, true);
    keyConfig->setHeirloom(RewardDefines::EPIC_BREED, true);
    auto dog = blank<Beast>("Dog");
    known(dog, Beast::PLAYER_DOG_NAME);
    dog->setHealth(1);
    dog->fitDogHeirlooms();
    // These compare pointers: the accessor hands out the same ring object at each call and the dog
    // wears that very object. A change made to it through one holder is therefore seen by the
    // others.
    EXPECT_EQ(dog->getEquippedItem(Equipment::RING_1), Beast::RARE_BREED_RING());
    EXPECT_EQ(dog->getEquippedItem(Equipment::RING_2), Beast::EPIC_BREED_RING());
    EXPECT_NE(Beast::RARE_BREED_RING(), Beast::EPIC_BREED_RING());
    EXPECT_EQ(dog->getEquippedItem(Equipment::ARMOUR), nullptr);
    EXPECT_EQ(dog->getHealth(), dog->getMaxHealth()) << "healed to the maximum the rings give";
    EXPECT_FALSE(Beast::RARE_BREED_RING()->isBlessed());
    EXPECT_EQ(Beast::RARE_BREED_RING()->getStoredName(), "Ring of Adornment");
    EXPECT_TRUE(Beast::HARDENED_SKIN()->isStatic());

    // The account still owns the rings, so it is the creature's name that keeps the wolf from
    // being fitted or healed.
    auto wolf = blank<Beast>("Wolf");
    wolf->setHealth(1);
    wolf->fitDogHeirlooms();
    EXPECT_EQ(wolf->getEquippedItem(Equipment::RING_1), nullptr);
    EXPECT_EQ(wolf->getHealth(), 1) << "other beasts keep the health their row gave";

    // The heirloom is granted between the two checks without fitting the dog again, so immunity is
    // looked up when asked and not stored with the gear. The wolf with the alias Woof fails the
    // test by its stored name.
    EXPECT_FALSE(dog->isImmuneToSnare());
    keyConfig->setHeirloom(RewardDefines::TRAPS_ARE_BAD, true);
    EXPECT_TRUE(dog->isImmuneToSnare());
    EXPECT_FALSE(known(blank<Beast>("Wolf"), "Woof")->isImmuneToSnare()) << "no dog by name";
}

TEST_F(CreatureKindsTest, NameTestsReadTheStoredNameNotTheShownOne) {
    // The two names disagree on purpose: stored as a rat, shown as a snake. A test that read the
    // alias would swap the two answers.
    auto rat = known(blank<Beast>("Giant Rat"), "Snake");
    auto beast = std::dynamic_pointer_cast<Beast>(rat);
    EXPECT_TRUE(beast->isRat());
    EXPECT_FALSE(beast->isSnake());
    EXPECT_TRUE(blank<Monster>("Papalob")->isPapalob());
    EXPECT_TRUE(blank<Monster>("Slicer")->isLasherOrSlicer());
    // Lower case and extra words after the name still count as Dedodu, so this is not an exact
    // comparison.
    EXPECT_TRUE(blank<Boss>("dedodu the great")->isDedodu());
    EXPECT_FALSE(blank<Monster>("Mamalob")->isPapalob());
}

TEST_F(CreatureKindsTest, RandomFirstNamesComeFromTheTableOfTheirSex) {
    // Five draws for five names, one per call and in this order. A draw of 0 gives the first names
    // and one just below 1 the last. The value 55.5 / 90 lies in the middle of the 56th of 90
    // equal parts, so rounding cannot push it into a neighbouring one.
    test::ScriptedRandom script{0.0, 0.0, 0.9999999, 0.9999999, 55.5 / 90};
    EXPECT_EQ(Human::getRandomName(false), "Abner");
    EXPECT_EQ(Human::getRandomName(true), "Agnes");
    EXPECT_EQ(Human::getRandomName(false), "Zachary");
    EXPECT_EQ(Human::getRandomName(true), "Zelene");
    EXPECT_EQ(Human::getRandomName(false), "Zuduro");
}

TEST_F(CreatureKindsTest, EveryKindDuplicatesIntoItsOwnKindUnderAFreshId) {
    const std::vector<std::shared_ptr<Creature>> kinds = {
        blank<Human>("Guard"),  blank<Beast>("Wolf"), blank<Orc>("Orc"),
        blank<Undead>("Ghost"), blank<Daemon>("Imp"), blank<Monster>("Drake"),
        blank<Boss>("Dedodu"),
    };
    for (const auto& original : kinds) {
        auto copy = original->duplicate();
        // Applied to the dereferenced objects, typeid gives their run-time type. A duplicate that
        // came back as a parent kind would fail here even though both pointers are typed as
        // Creature.
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_EQ(copy->getType(), original->getType());
        EXPECT_NE(copy->getID(), original->getID());
    }
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// The kinds built from the rows of the built-in creature lists.
class CreatureKindRowsTest : public CreatureKindsTest {};

// Keeps the kinds of poison and clears the potency: a value with no effects and the highest
// potency serves as the mask, and its complement removes those bits. Returns -1 for null or for an
// item that is no weapon, so that differs from a weapon without poison.
int poisonEffects(const std::shared_ptr<Item>& item) {
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    return weapon ? weapon->getPoison() & ~Poisons::setPoison(0, Poisons::MAX_POTENCY) : -1;
}

// The other half of the same packed number, with the same -1 when there is no weapon to read.
int poisonPotency(const std::shared_ptr<Item>& item) {
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    return weapon ? Poisons::getPotency(weapon->getPoison()) : -1;
}

// Here the string constructor does the work, without a call to the named treatment by the test.
// The results have to match those of the tests that apply it by hand, such as the staff's enchant
// and its cost of 100.
TEST_F(CreatureKindRowsTest, TheUniqueCharactersComeFromTheirRowsReadyToFight) {
    auto altara = std::make_shared<Human>("Altara");
    EXPECT_FALSE(altara->isDead());
    EXPECT_TRUE(altara->isFemale()) << "her row makes her a woman on every face";
    EXPECT_EQ(altara->getName(), "Ice Queen Altara");
    EXPECT_EQ(altara->getHealth(), altara->getMaxHealth());
    EXPECT_EQ(altara->getEnergy(), altara->getMaxEnergy());
    auto staff = std::dynamic_pointer_cast<Weapon>(altara->getEquippedItem(Equipment::PRI_MH));
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->getEnchant(), Enchants::OF_THE_ICE_QUEEN);
    EXPECT_EQ(staff->getStoredBaseCost(), 100);
    EXPECT_EQ(altara->getBaseColor(), 7);
    EXPECT_EQ(altara->getTilesetImagePath(), "creatures/humans.png");

    auto gifin = std::make_shared<Human>("Gifin-Gif");
    // Both hands must carry the same poison: the sum of the two effects, read without the potency,
    // and a potency of 1.
    for (int slot : {Equipment::PRI_MH, Equipment::PRI_OH}) {
        SCOPED_TRACE(slot);
        const auto blade = gifin->getEquippedItem(slot);
        ASSERT_NE(blade, nullptr);
        EXPECT_EQ(poisonEffects(blade), Poisons::DEADLY_POISON + Poisons::PARALYTIC_POISON);
        EXPECT_EQ(poisonPotency(blade), 1);
        EXPECT_TRUE(blade->isBlessed());
    }

    auto kennih = std::make_shared<Human>("Ken'nih");
    EXPECT_TRUE(kennih->isDead());
    EXPECT_TRUE(kennih->isDeadened());
    EXPECT_EQ(kennih->getName(), "Ken'nih");

    auto guard = std::make_shared<Human>("Guard");
    EXPECT_EQ(guard->getEquippedItem(Equipment::RING_1)->getStoredName(), "Ring of Sustenance");
    EXPECT_FALSE(guard->isUniqueCharacter());
}

// Two poisons end up on both blades, deadly and slowing, the second of them settled by the dice.
// The enchant roll is a separate matter and fails here.
TEST_F(CreatureKindRowsTest, BlackhandsBladesCarryDeadlyPoisonAndOneMoreByTheDie) {
    auto blackhand = blank<Human>("Blackhand");
    auto first = item("Talon");
    auto second = item("Talon");
    // Damage is the marker for the enchant: mending goes with enchanting, so a blade that is still
    // damaged was not enchanted.
    first->setDamaged(true);
    blackhand->getEquipment()->setItem(Equipment::PRI_MH, first);
    blackhand->getEquipment()->setItem(Equipment::PRI_OH, second);
    ASSERT_EQ(blackhand->getEquippedItem(Equipment::PRI_OH), second);
    {
        // The inner block limits the script to the one call under test; the blades were made
        // before it, so making them uses up none of the three draws.
        test::ScriptedRandom script{test::D6.shows(6), test::D6.shows(3), test::D6.shows(1)};
        blackhand->applyNamedTreatment("Blackhand");
    }
    for (const auto& blade : {first, second}) {
        EXPECT_EQ(poisonEffects(blade), Poisons::DEADLY_POISON + Poisons::SLOWING_POISON);
        EXPECT_EQ(poisonPotency(blade), 1);
    }
    EXPECT_TRUE(first->isDamaged()) << "no enchant on a three, so the damage stays";

    // The guard needs a single die for the sword. A three is below the 4 required, so the sword is
    // neither enchanted nor mended.
    auto guard = blank<Human>("Guard");
    auto sword = item("Sword");
    sword->setDamaged(true);
    guard->getEquipment()->setItem(Equipment::PRI_MH, sword);
    {
        test::ScriptedRandom script{test::D6.shows(3)};
        guard->applyNamedTreatment("Guard");
    }
    EXPECT_TRUE(sword->isDamaged());
    EXPECT_FALSE(std::dynamic_pointer_cast<Weapon>(sword)->isEnchanted());
}

// False for an empty slot as well as for an item that cannot hold an enchant, since the cast gives
// null in both cases.
bool enchanted(const std::shared_ptr<Item>& item) {
    auto enchantable = std::dynamic_pointer_cast<Enchantable>(item);
    return enchantable && enchantable->isEnchanted();
}

// The commanders roll four more dice whatever they wear, in the order main hand, helmet, body
// armour, off hand; a roll of 4 or more mends and enchants the piece it stands for when that
// piece is there (the off hand only when it takes enchants). A guard rolls for the main hand
// alone.
TEST_F(CreatureKindRowsTest, TheCommandersRollFourDiceWhateverTheirSlotsHold) {
    using test::D6;
    // An additional draw that follows a successful roll when there is a piece to enchant. Scripts
    // therefore differ in length with the gear, not just with the rolls.
    const test::Draw anEnchant{0.0, "enchant"};
    struct Case {
        const char* name;
        std::vector<const char*> gear; // main hand, helmet, armour, off hand; "" for none
        std::vector<test::Draw> draws;
        // Indexed by slot like the gear, so an empty slot needs an entry too, although its value
        // is not looked at.
        std::vector<bool> enchanted; // per piece of gear that is there
    };
    // A filled main hand costs one die before the four of a commander. The Knight with the sword
    // thus rolls 3 for that, 3 again for the main hand, 6 for the missing helmet, 6 for the
    // armour, which draws an enchant, and 6 for the arrow, which takes none: five dice and one
    // enchant. With bare hands the first die falls away, leaving the four of the first row.
    const std::vector<Case> cases = {
        {"Knight",
         {"", "", "", ""},
         {D6.shows(6), D6.shows(6), D6.shows(6), D6.shows(6)},
         {false, false, false, false}},
        {"Archmage",
         {"", "Leather Cap", "", ""},
         {D6.shows(1), D6.shows(6), anEnchant, D6.shows(1), D6.shows(1)},
         {false, true, false, false}},
        {"Knight",
         {"Sword", "", "Leather Armour", "Arrow"},
         {D6.shows(3), D6.shows(3), D6.shows(6), D6.shows(6), anEnchant, D6.shows(6)},
         {false, false, true, false}},
        {"Archmage",
         {"Sword", "Leather Cap", "Leather Armour", "Buckler"},
         {D6.shows(3), D6.shows(6), anEnchant, D6.shows(3), D6.shows(3), D6.shows(6), anEnchant},
         {true, false, false, true}},
        {"Guard",
         {"Sword", "Leather Cap", "Leather Armour", "Buckler"},
         {D6.shows(3)},
         {false, false, false, false}},
    };
    // Has to keep the order of the gear lists, as both are read with the same index.
    const int slots[] = {Equipment::PRI_MH, Equipment::HELMET, Equipment::ARMOUR,
                         Equipment::PRI_OH};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + c.gear[0] + "/" + c.gear[1] + "/" +
                     c.gear[2] + "/" + c.gear[3]);
        auto human = blank<Human>(c.name);
        std::vector<std::shared_ptr<Item>> worn;
        for (std::size_t i = 0; i < 4; ++i) {
            // Looks at the first character: an empty string begins with its terminator, which
            // counts as false, and leaves the piece null.
            auto piece = *c.gear[i] ? item(c.gear[i]) : nullptr;
            if (piece) {
                piece->setDamaged(true);
                human->getEquipment()->setItem(slots[i], piece);
            }
            // Null goes in as well, so that the index still stands for the slot when the results
            // are checked.
            worn.push_back(piece);
        }
        {
            test::ScriptedRandom script(c.draws);
            human->applyNamedTreatment(c.name);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // Either the same object as before or still nothing: enchanting changes a piece in
            // place, and an empty slot is not filled by a good roll.
            EXPECT_EQ(human->getEquippedItem(slots[i]), worn[i]);
            if (!worn[i]) {
                continue;
            }
            EXPECT_EQ(enchanted(worn[i]), c.enchanted[i]);
            // Damage tells something only about pieces that take enchants: enchanted ones must be
            // mended and the rest still damaged. The arrow is left out.
            if (std::dynamic_pointer_cast<Enchantable>(worn[i])) {
                EXPECT_EQ(worn[i]->isDamaged(), !c.enchanted[i]);
            }
            // Index 0 is the main hand. A helmet or shield enchanted by its roll stays unblessed.
            EXPECT_EQ(worn[i]->isBlessed(), i == 0 && c.enchanted[i]) << "the main hand alone";
        }
    }
}

TEST_F(CreatureKindRowsTest, TheDogTheGhostsTheDarkPrinceAndDedoduComeFromTheirRows) {
    // Sets the owned heirlooms as one combined mask. Rare breed and hardened skin are in it and
    // epic breed is not, so the first ring and the armour are worn while the second ring slot
    // stays empty.
    keyConfig->setHeirlooms(RewardDefines::RARE_BREED | RewardDefines::HARDENED_SKIN);
    auto dog = std::make_shared<Beast>(Beast::PLAYER_DOG_NAME);
    EXPECT_EQ(dog->getUnmodifiedName(), "Dog");
    EXPECT_EQ(dog->getName(), "Woof");
    EXPECT_TRUE(Creature::isPlayerDog(dog));
    EXPECT_EQ(dog->getEquippedItem(Equipment::RING_1), Beast::RARE_BREED_RING());
    EXPECT_EQ(dog->getEquippedItem(Equipment::ARMOUR), Beast::HARDENED_SKIN());
    EXPECT_EQ(dog->getEquippedItem(Equipment::RING_2), nullptr);
    EXPECT_EQ(dog->getHealth(), dog->getMaxHealth());

    auto ghost = std::make_shared<Undead>("Dodada");
    EXPECT_EQ(ghost->getName(), "Ghost of Dodada");
    auto armour = ghost->getEffects()->findEffect(Effects::MAGE_ARMOUR);
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->getDuration(), Effect::MAX_DURATION) << "6000 turns, as long as any lasts";
    EXPECT_EQ(armour->getPowerLevel(), 4);

    auto prince = std::make_shared<Human>("Morvek");
    // A unique character is expected to rise as a ghost, so this has to hold before the raised
    // name means anything.
    ASSERT_TRUE(prince->isUniqueCharacter());
    Undead raised(*prince);
    EXPECT_EQ(raised.getUnmodifiedName(), "Ghost");
    // Walks through the slots and skips empty ones, so it demands nothing about which pieces were
    // carried over, just that those present are static.
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        if (auto worn = raised.getEquippedItem(slot)) {
            EXPECT_TRUE(worn->isStatic()) << slot;
        }
    }

    auto darkPrince = std::make_shared<Monster>("Dark prince");
    EXPECT_EQ(darkPrince->getName(), "Prince Morvek");

    auto dedodu = std::make_shared<Boss>("Dedodu");
    EXPECT_FALSE(dedodu->isDead());
    EXPECT_EQ(dedodu->getLevel(), Creature::MAX_LEVEL);
    EXPECT_EQ(dedodu->getWidth(), 5);
    EXPECT_EQ(dedodu->getEquippedItem(Equipment::AMULET)->getStoredName(), "Amulet of Protection");
    EXPECT_TRUE(dedodu->getEquippedItem(Equipment::RING_2)->isStatic());
    EXPECT_EQ(dedodu->getTilesetImagePath(), "creatures/dedodu.png");

    auto wolf = std::make_shared<Beast>("Dire wolf");
    EXPECT_EQ(wolf->getTilesetImagePath(), "creatures/wolf.png");
    EXPECT_EQ(wolf->getMoveSoundPath(), "sounds/actions/wolfMove.wav");
    // A name without a row does not make the constructor fail. The result is a creature that is
    // dead and deadened and has no image path, so a caller can recognise it by its state.
    auto nobody = std::make_shared<Human>("Nobody");
    EXPECT_EQ(nobody->getTilesetImagePath(), std::nullopt);
    EXPECT_TRUE(nobody->isDead() && nobody->isDeadened()) << "no row: never made, not revived";
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// Wings alone do not decide it: a daemon or human with wings is still caught. In the table, winged
// is what the test sets and levitated the answer it expects.
TEST_F(CreatureKindsTest, WingsLiftOnlyBeastsAndMonstersOverSnares) {
    using Make = std::function<std::shared_ptr<Creature>()>;
    struct Case {
        const char* what;
        Make make;
        bool winged;
        bool levitated;
    };
    const std::vector<Case> cases = {
        {"dread bat", [] { return std::make_shared<Beast>("Dread bat"); }, true, true},
        {"whelp", [] { return std::make_shared<Beast>("Whelp"); }, true, true},
        {"winged monster", [] { return blank<Monster>("Drake"); }, true, true},
        {"wingless beast", [] { return blank<Beast>("Giant rat"); }, false, false},
        {"winged daemon", [] { return blank<Daemon>("Imp"); }, true, false},
        {"winged human", [] { return blank<Human>("Bandit"); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto creature = c.make();
        if (c.winged) {
            creature->setWinged(true);
        }
        EXPECT_EQ(creature->isLevitated(), c.levitated);
        // Rules out a levitation effect as the cause, so a true answer above comes from the wings.
        EXPECT_FALSE(creature->isAffectedBy(Effects::LEVITATED)) << "no effect lifts it";

        // Two rows of three cells; the creature and the trap share the middle cell of the second
        // row, so whether it is snared depends on levitation. The giant rat, the imp and the
        // bandit are caught, the other three are not.
        auto level = test::levelOf({"...", "..."});
        level->addCreature(creature, 1, 1);
        level->addTile(std::make_shared<Trap>(Trap::BEAR_TRAP), 1, 1);
        EXPECT_EQ(Actions::isSnared(level, creature), !c.levitated);
    }
}

} // namespace
} // namespace quarn
