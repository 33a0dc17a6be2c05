/*
 * Runs combat results through Damage::applyDamageEffects and checks what they leave behind:
 * health, effects, energy, position, weapon coating, log lines and the static knock-back location.
 * The fixture puts an attacker and a victim side by side on an open level; a test fills in a
 * Result, applies it and reads the loss as maximum minus current health. Random rolls come from a
 * ScriptedRandom that has to be alive while the damage is applied, so its list states which rolls
 * a blow makes and in what order. Loops over cases place a new creature each time and remove it
 * afterwards.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "logic/Damage.h"
#include "logic/Result.h"
#include "logic/Target.h"
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D2;
using test::D3;
using test::D6;
using test::Draw;
using test::ScriptedRandom;
using test::TestCreature;

class ApplyDamage : public test::GameTest {
protected:
    // The knock-back location is static and outlives a test, so it is cleared here and again in
    // TearDown; otherwise a push of the hero in one test would show up in the checks of another.
    void SetUp() override {
        GameTest::SetUp();
        Damage::knockBackLocation.reset();
        level = test::levelOf({".....", ".....", ".....", ".....", "....."});
        // The attacker stands directly beside the victim on the same row, so a push from (1, 1)
        // sends the victim from (2, 1) to (3, 1).
        attacker = creatureAt(1, 1, "Orc");
        victim = creatureAt(2, 1, "Goblin");
    }
    void TearDown() override {
        Damage::knockBackLocation.reset();
        GameTest::TearDown();
    }

    std::shared_ptr<TestCreature> creatureAt(int x, int y, const std::string& name) {
        auto c = TestCreature::make(name);
        c->setAbilities(7, 7, 30, 7);
        // With all resistances at zero the amounts in a Result land unreduced, so expected losses
        // can be read straight off the hit.
        c->setResistances(0, 0, 0, 0, 0, 0);
        // Filled up only after the abilities are set, so that lossOf starts from zero.
        c->setHealth(c->getMaxHealth());
        level->addCreature(c, x, y);
        return c;
    }

    // A result of physical and fire damage, and of anything the caller adds.
    static std::shared_ptr<Result> hit(int physical, int fire = 0) {
        auto r = std::make_shared<Result>();
        r->setPhysicalDamage(physical);
        r->setFireDamage(fire);
        return r;
    }

    // The weapon's own damage of 1 is not added to a blow: the loss comes from the Result, and the
    // club matters only through its enchantment and poison coat. An enchant of 0 means none.
    static std::shared_ptr<Weapon> club(int enchant = 0) {
        auto w = std::make_shared<Weapon>();
        w->setName("Club");
        w->setAttributes(Weapon::MELEE);
        w->setDamage(std::make_shared<Damage>("1"));
        w->setEnchant(enchant);
        return w;
    }

    // What the blow took from the creature's health.
    static int lossOf(const Creature& c) { return c.getMaxHealth() - c.getHealth(); }

    // A null argument selects the fixture's own attacker or victim, so a test that really wants a
    // missing side has to call Damage::applyDamageEffects directly.
    void apply(const std::shared_ptr<Result>& result,
               const std::shared_ptr<Creature>& from = nullptr,
               const std::shared_ptr<Creature>& to = nullptr) {
        Damage::applyDamageEffects(level, from ? from : attacker, to ? to : victim, result);
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<TestCreature> attacker;
    std::shared_ptr<TestCreature> victim;
};

// Halving rounds down: 9 / 2 gives 4 for each side, and the odd point is lost.
TEST_F(ApplyDamage, AHalfReflectedHitLandsHalfOnEachSide) {
    auto r = hit(9);
    r->setPartially(true);
    ScriptedRandom noDraws{};
    apply(r);
    EXPECT_EQ(lossOf(*attacker), 4);
    EXPECT_EQ(lossOf(*victim), 4);
    // The result is changed in place: the flag is cleared and the amount cut, so afterwards it
    // reads as an ordinary hit of 4.
    EXPECT_FALSE(r->isPartially());
    EXPECT_EQ(r->getPhysicalDamage(), 4);
}

TEST_F(ApplyDamage, AFullyReflectedHitNeverTouchesTheVictim) {
    auto mail = std::make_shared<Armour>();
    mail->setArmour(true);
    ASSERT_EQ(victim->getEquipment()->setItem(Equipment::ARMOUR, mail), nullptr);
    auto r = hit(12, 0);
    r->setReflected(true);
    // An amount of 1 needs a 2D6 sum of 9 to shock, so the scripted 1 + 1 misses, but the point
    // still counts as damage.
    r->setShockDamage(1);
    // The attacker wears no armour, and its shock roll fails: had the victim been struck, its
    // mail would have asked for a wear roll the script does not hold.
    ScriptedRandom script{D6.shows(1), D6.shows(1)};
    apply(r);
    EXPECT_EQ(lossOf(*victim), 0);
    EXPECT_FALSE(mail->isDamaged());
    EXPECT_EQ(victim->getEffects()->getEffectCount(), 0);
    // The 12 physical and 1 shock both come back to the attacker.
    EXPECT_EQ(lossOf(*attacker), 13);

    // Without an attacker nobody is left to take it.
    auto lost = hit(5);
    lost->setReflected(true);
    Damage::applyDamageEffects(level, nullptr, victim, lost);
    EXPECT_EQ(lossOf(*victim), 0);
}

TEST_F(ApplyDamage, AnEtherealBodyTurnsSolidHarmIntoMagicalHarm) {
    // This local enum hides the class of the same name inside the test, which is why the item
    // below is created as quarn::Amulet.
    enum Amulet { NONE, PLAIN, BLESSED };
    struct Case {
        const char* what;
        int enchant;
        bool byNature;
        Amulet amulet;
        int physical;
        int fire;
    };
    // Against an ethereal body an unenchanted blow has its physical part halved, 6 to 3, and its
    // fire doubled, 3 to 6. A blessed amulet keeps the halving but avoids the doubling. An
    // enchanted weapon or a solid body leaves both amounts as they are.
    const Case cases[] = {
        {"an unenchanted blow", 0, true, NONE, 3, 6},
        {"an amulet of ghost form", 0, false, PLAIN, 3, 6},
        {"a blessed amulet of ghost form", 0, false, BLESSED, 3, 3},
        {"an enchanted blow", Enchants::SYMBOL_OF_LIGHT, true, NONE, 6, 3},
        {"a solid body", 0, false, NONE, 6, 3},
    };
    for (const auto& c : cases) {
        auto ghost = creatureAt(3, 2, "Ghost");
        ghost->setEthereal(c.byNature);
        if (c.amulet != NONE) {
            auto amulet = std::make_shared<quarn::Amulet>();
            amulet->setEffect(Amulets::GHOST_FORM);
            amulet->setName(Amulets::getName(Amulets::GHOST_FORM));
            amulet->setIdentified(true);
            amulet->setBlessed(c.amulet == BLESSED);
            ASSERT_EQ(ghost->getEquipment()->setItem(Equipment::AMULET, amulet), nullptr);
        }
        auto r = hit(6, 3);
        r->setWeapon(club(c.enchant));
        // Two low dice keep the ghost from catching fire, so no duration roll follows and the loss
        // is that of the blow alone.
        ScriptedRandom fireFails{D6.shows(1), D6.shows(1)};
        apply(r, attacker, ghost);
        EXPECT_EQ(lossOf(*ghost), c.physical + c.fire) << c.what;
        EXPECT_EQ(r->getPhysicalDamage(), 6) << "the result itself is left as rolled";
        level->removeCreature(ghost);
    }
}

TEST_F(ApplyDamage, AnEtherealVictimOfAFeatureHalvesItsSolidHarmToo) {
    victim->setEthereal(true);
    auto r = hit(7);
    r->setPoisonDamage(4);
    // Poison 2 after halving: 2D6 of 2 + 2 misses the 7 it needs.
    ScriptedRandom poisonFails{D6.shows(1), D6.shows(1)};
    Damage::applyDamageEffects(level, nullptr, victim, r);
    // Physical 7 / 2 gives 3 and poison 4 / 2 gives 2: a blow without attacker or weapon counts as
    // unenchanted, and poison is halved like physical harm.
    EXPECT_EQ(lossOf(*victim), 3 + 2);
}

TEST_F(ApplyDamage, EachKindOfHarmStartsItsEffectOnlyAboveItsChance) {
    struct Case {
        const char* what;
        void (Result::*set)(int);
        int kind;
        int lowestSum;           // of 2D6 for an amount of 1
        std::vector<Draw> after; // the draws of the effect it starts
        int duration;
        int power;
    };
    // A poison die of 2 lasts 20 and a D3 of 3 gives power 2; a disease die of 4 lasts 40 and a D2
    // of 1 gives power 0. Fire and frost last as long as their die shows, while shock rolls
    // nothing and lasts 1.
    const Case cases[] = {
        {"poison",
         &Result::setPoisonDamage,
         Effects::DEADLY_POISON,
         6,
         {D6.shows(2), D3.shows(3)},
         20,
         2},
        {"disease",
         &Result::setDiseaseDamage,
         Effects::DUNGEON_FEVER,
         9,
         {D6.shows(4), D2.shows(1)},
         40,
         0},
        {"fire", &Result::setFireDamage, Effects::ON_FIRE, 9, {D6.shows(5)}, 5, 1},
        {"frost", &Result::setFrostDamage, Effects::CHILLED, 9, {D6.shows(3)}, 3, 1},
        {"shock", &Result::setShockDamage, Effects::SHOCKED, 9, {}, 1, 1},
    };
    for (const auto& c : cases) {
        // Each kind is tried one below its threshold and exactly on it, which pins the boundary
        // from both sides.
        for (const int sum : {c.lowestSum - 1, c.lowestSum}) {
            auto target = creatureAt(3, 2, "Goblin");
            auto r = std::make_shared<Result>();
            ((*r).*c.set)(1);
            // Splits the sum over two dice, 9 into 5 and 4 or 5 into 3 and 2, so that each stays
            // within the faces of a D6.
            std::vector<Draw> draws{D6.shows(sum - sum / 2), D6.shows(sum / 2)};
            const bool takes = sum >= c.lowestSum;
            // The rolls for duration and power are due only once the effect takes hold, so the
            // failing run must not script them.
            if (takes) {
                draws.insert(draws.end(), c.after.begin(), c.after.end());
            }
            ScriptedRandom script(draws);
            apply(r, attacker, target);
            const auto effect = target->getEffects()->findEffect(c.kind);
            ASSERT_EQ(effect != nullptr, takes) << c.what << " on " << sum;
            if (effect) {
                EXPECT_EQ(effect->getDuration(), c.duration) << c.what;
                EXPECT_EQ(effect->getPowerLevel(), c.power) << c.what;
                EXPECT_EQ(effect->getSource(), attacker->getID()) << c.what;
            }
            // The single point of harm is lost whether or not the effect starts.
            EXPECT_EQ(lossOf(*target), 1) << c.what;
            level->removeCreature(target);
        }
    }
}

TEST_F(ApplyDamage, AKillingHitStartsNoRiderButTheCoatAndTheDeathTextFollow) {
    victim->setHealth(5);
    auto blade = club(Enchants::SEAL_OF_BLINDING);
    blade->setPoison(Poisons::DEADLY_POISON, 1);
    // Together 10 against a health of 5, so the blow kills before fire, seal, drain or push get
    // their turn.
    auto r = hit(4, 6);
    r->setKnockBackDamage(1);
    r->setEnergyDrainDamage(2);
    r->setWeapon(blade);
    const int energy = attacker->getEnergy();
    {
        // Only the poison's duration is rolled: no fire, no seal, no wear, no push.
        ScriptedRandom script{D6.shows(3)};
        apply(r);
    }
    EXPECT_TRUE(victim->isDead());
    EXPECT_FALSE(victim->isAffectedBy(Effects::ON_FIRE));
    EXPECT_FALSE(victim->isAffectedBy(Effects::BLINDED));
    EXPECT_EQ(attacker->getEnergy(), energy);
    EXPECT_EQ(victim->getLocation(), Location(2, 1));
    const auto poison = victim->getEffects()->findEffect(Effects::DEADLY_POISON);
    ASSERT_TRUE(poison) << "the coat acts on the dying too";
    // A coat of potency 1 rolls one die, and its 3 becomes a duration of 30.
    EXPECT_EQ(poison->getDuration(), 30);
    EXPECT_EQ(Poisons::getPotency(blade->getPoison()), 0) << "the coat wore off by a step";

    // The hero struck down learns who did it.
    auto hero = Player::create();
    // The sex chooses the pronoun in the death text checked below.
    hero->setFemale(false);
    hero->setAbilities(7, 7, 7, 7);
    level->addCreature(hero, 3, 1);
    hero->setHealth(5);
    auto blow = hit(4, 6);
    blow->setKnockBackDamage(1);
    {
        // Taking health from the hero costs one extra draw, which the other creatures here do not
        // need.
        ScriptedRandom script{Draw(0.5, "lose-health cue")};
        apply(blow, attacker, hero);
    }
    EXPECT_TRUE(hero->isDead());
    // A push on a living hero is stored here; it stays empty because the dead are not pushed.
    EXPECT_FALSE(Damage::knockBackLocation);
    // The creature's name "Orc" enters the sentence in lower case with its fitting article.
    EXPECT_EQ(hero->getCauseOfDeath(), "He was killed by an orc.");
}

TEST_F(ApplyDamage, AReflectedDeathBlamesTheHerosOwnAttack) {
    auto hero = Player::create();
    hero->setFemale(true);
    hero->setAbilities(7, 7, 7, 7);
    level->addCreature(hero, 3, 1);
    hero->setHealth(3);
    auto r = hit(5);
    r->setReflected(true);
    ScriptedRandom script{Draw(0.5, "lose-health cue")};
    // The hero is the attacker here: her hit of 5 comes back on her health of 3, and the goblin
    // she aimed at appears in the text as the one who reflected it.
    apply(r, hero, victim);
    EXPECT_EQ(lossOf(*victim), 0);
    EXPECT_EQ(hero->getCauseOfDeath(),
              "She was killed by her own attack that was reflected back by a goblin.");
}

TEST_F(ApplyDamage, ACriticalHitConfusesByAThirdOfItsHarm) {
    struct Case {
        const char* what;
        int physical;
        bool closedHelmet;
        std::vector<Draw> draws;
        int loss;
        int confusion; // 0 for none
    };
    // Confusion lasts a third of the harm, rounded down: 9 / 3 gives 3. A closed helmet halves
    // that again, so 9 leaves 1 and 2 leaves none, and it adds two die rolls. A critical hit with
    // no harm of its own still takes 1, too little to confuse.
    const Case cases[] = {
        {"nothing but the blow itself", 0, false, {}, 1, 0},
        {"nine", 9, false, {}, 9, 3},
        {"nine under a closed helmet", 9, true, {D6.shows(1), D6.shows(1)}, 9, 1},
        {"two under a closed helmet", 2, true, {D6.shows(1), D6.shows(1)}, 2, 0},
    };
    for (const auto& c : cases) {
        auto target = creatureAt(3, 2, "Goblin");
        if (c.closedHelmet) {
            auto helm = std::make_shared<Armour>();
            helm->setHelmet(true);
            helm->setClosed(true);
            ASSERT_EQ(target->getEquipment()->setItem(Equipment::HELMET, helm), nullptr);
        }
        // The constructor argument marks the result as a critical hit.
        auto r = std::make_shared<Result>(true);
        r->setPhysicalDamage(c.physical);
        ScriptedRandom script(c.draws);
        apply(r, attacker, target);
        EXPECT_EQ(lossOf(*target), c.loss) << c.what;
        const auto confused = target->getEffects()->findEffect(Effects::CONFUSED);
        EXPECT_EQ(confused ? confused->getDuration() : 0, c.confusion) << c.what;
        level->removeCreature(target);
    }
    // A critical hit from no one (a trap) confuses nobody and takes nothing.
    auto trap = std::make_shared<Result>(true);
    ScriptedRandom noDraws{};
    Damage::applyDamageEffects(level, nullptr, victim, trap);
    // The first case above loses 1 to an equally empty critical hit; that minimum applies only
    // when there is an attacker.
    EXPECT_EQ(lossOf(*victim), 0);
}

TEST_F(ApplyDamage, APoisonCoatWearsOffOneStepPerBlowThatTakesHealth) {
    auto blade = club();
    blade->setPoison(Poisons::DEADLY_POISON | Poisons::SLOWING_POISON, 2);
    test::EventRecorder heard;
    attacker->addCreatureListener(&heard);
    struct Blow {
        std::vector<Draw> draws;
        int power;
        int duration;
    };
    // The coat rolls one die per point of potency, but at least one, and each pip is worth 10:
    // potency 2 with 2 and 3 lasts 50, potency 1 with 4 lasts 40. Potency 0 still poisons once,
    // after which the coat is gone.
    const Blow blows[] = {
        {{D6.shows(2), D6.shows(3)}, 2, 20 + 30},
        {{D6.shows(4)}, 1, 40},
        {{D6.shows(1)}, 0, 10},
    };
    for (const auto& b : blows) {
        auto target = creatureAt(3, 2, "Goblin");
        auto r = hit(1);
        r->setWeapon(blade);
        // Drops what earlier blows reported, so that after the loop only the events of the last
        // blow remain.
        heard.take();
        ScriptedRandom script(b.draws);
        apply(r, attacker, target);
        // Both poisons of the coat share one set of dice and therefore get the same power and
        // duration.
        for (const int kind : {Effects::DEADLY_POISON, Effects::SLOWING_POISON}) {
            const auto effect = target->getEffects()->findEffect(kind);
            ASSERT_TRUE(effect) << kind;
            EXPECT_EQ(effect->getPowerLevel(), b.power);
            EXPECT_EQ(effect->getDuration(), b.duration);
        }
        level->removeCreature(target);
    }
    EXPECT_EQ(blade->getPoison(), 0);
    // The listener sits on the attacker: the blow that uses up the coat tells the wielder that its
    // effects changed.
    EXPECT_EQ(heard.take(),
              (std::vector<test::EventRecorder::Heard>{{CreatureEvent::EFFECTS_CHANGED, 0}}));

    // A clean blade and a blow that takes no health leave everything alone.
    auto target = creatureAt(3, 2, "Goblin");
    auto clean = hit(0);
    clean->setWeapon(blade);
    ScriptedRandom noDraws{};
    apply(clean, attacker, target);
    EXPECT_TRUE(heard.take().empty());
    // The attacker belongs to the fixture and outlives the local recorder, so it must let go of
    // the recorder's address first.
    attacker->removeCreatureListener(&heard);
}

TEST_F(ApplyDamage, AnImmuneVictimStillWearsTheCoatDown) {
    auto blade = club();
    blade->setPoison(Poisons::DEADLY_POISON, 3);
    victim->setUndead(true);
    ASSERT_TRUE(victim->isImmuneToPoison());
    auto r = hit(1);
    r->setWeapon(blade);
    // Potency 3 rolls its three dice even though the undead victim takes no poison, and the coat
    // then drops to 2.
    ScriptedRandom script{D6.shows(1), D6.shows(1), D6.shows(1)};
    apply(r);
    EXPECT_FALSE(victim->isAffectedBy(Effects::DEADLY_POISON));
    EXPECT_EQ(Poisons::getPotency(blade->getPoison()), 2);
}

TEST_F(ApplyDamage, AKnockedBackCreatureIsMovedAndTheHeroWaitsForTheView) {
    auto r = hit(0);
    r->setKnockBackDamage(1);
    ScriptedRandom noDraws{};
    apply(r);
    EXPECT_EQ(victim->getLocation(), Location(3, 1));
    EXPECT_FALSE(Damage::knockBackLocation);

    auto hero = Player::create();
    level->addCreature(hero, 2, 2);
    // Empties the log, so that the next comparison sees only what the push writes.
    combatLog->takePlainLines();
    auto push = hit(0);
    // The amount is not a distance: a push of 2 still aims just one square away, diagonally from
    // (2, 2) to (3, 3), as the attacker stands at (1, 1).
    push->setKnockBackDamage(2);
    Damage::applyDamageEffects(level, attacker, hero, push);
    EXPECT_EQ(hero->getLocation(), Location(2, 2)) << "the view moves the hero";
    ASSERT_TRUE(Damage::knockBackLocation);
    EXPECT_EQ(*Damage::knockBackLocation, Location(3, 3));
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"You are knocked back."}));

    // Against the hero's own blow another creature's push is told.
    push = hit(0);
    push->setKnockBackDamage(1);
    // The hero is still at (2, 2), so the goblin at (3, 1) goes diagonally to (4, 0).
    Damage::applyDamageEffects(level, hero, victim, push);
    EXPECT_EQ(victim->getLocation(), Location(4, 0));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"The goblin is knocked back."}));

    // Nowhere to go straight back, or an immobile body: nothing moves and nothing is said.
    hero->setLocation(3, 0);
    push = hit(0);
    push->setKnockBackDamage(1);
    // Straight back from (4, 0) would be (5, 0), outside the five columns, and no other square is
    // tried.
    Damage::applyDamageEffects(level, hero, victim, push);
    EXPECT_EQ(victim->getLocation(), Location(4, 0));
    victim->setLocation(2, 0);
    hero->setLocation(1, 0);
    // The square behind, (3, 0), is free now that the hero has left it, so only the immobility can
    // hold the goblin in place.
    victim->setImmobile(true);
    push = hit(0);
    push->setKnockBackDamage(1);
    Damage::applyDamageEffects(level, hero, victim, push);
    EXPECT_EQ(victim->getLocation(), Location(2, 0));
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

TEST_F(ApplyDamage, DrainsPassFromTheVictimToTheAttacker) {
    // Missing 10 health gives the attacker room to gain; at full health the 3 drained points could
    // not show.
    attacker->setHealth(attacker->getMaxHealth() - 10);
    const int energy = attacker->getEnergy();
    // Gives the victim energy to lose, so that the drain of 2 can be measured on both sides.
    victim->adjustEnergy(5);
    const int victimEnergy = victim->getEnergy();
    auto r = hit(0);
    r->setEnergyDrainDamage(2);
    r->setHealthDrainDamage(3);
    ScriptedRandom noDraws{};
    apply(r);
    EXPECT_EQ(attacker->getEnergy(), energy + 2);
    EXPECT_EQ(victim->getEnergy(), victimEnergy - 2);
    EXPECT_EQ(lossOf(*attacker), 10 - 3);
    EXPECT_EQ(lossOf(*victim), 3) << "the drained health is part of the blow";
}

TEST_F(ApplyDamage, FriendsGoingForTheVictimTurnOnItsAttacker) {
    auto guard = creatureAt(0, 0, "Guard");
    auto hunter = creatureAt(4, 2, "Hunter");
    auto elsewhere = creatureAt(0, 2, "Scout");
    // All three are friends of the victim, but only the guard is targeting it. The hunter has
    // another target and the scout none, and both must stay that way.
    for (const auto& ally : {guard, hunter, elsewhere}) {
        victim->addFriend(ally->getID());
    }
    guard->setTarget(std::make_shared<Target>(std::static_pointer_cast<Creature>(victim)));
    hunter->setTarget(std::make_shared<Target>(std::static_pointer_cast<Creature>(elsewhere)));
    ScriptedRandom noDraws{};
    // A blow without any harm is enough to make the guard switch.
    apply(hit(0));
    EXPECT_EQ(guard->getTarget()->getCreature(), attacker);
    EXPECT_EQ(hunter->getTarget()->getCreature(), elsewhere);
    EXPECT_FALSE(elsewhere->getTarget());
}

// Each call would cost someone 5 health if it went through. They bypass the apply helper, which
// would replace a null attacker or victim with the fixture's own.
TEST_F(ApplyDamage, NothingHappensWithoutALevelAVictimOrAResult) {
    ScriptedRandom noDraws{};
    Damage::applyDamageEffects(nullptr, attacker, victim, hit(5));
    Damage::applyDamageEffects(level, attacker, nullptr, hit(5));
    Damage::applyDamageEffects(level, attacker, victim, nullptr);
    EXPECT_EQ(lossOf(*victim), 0);
    EXPECT_EQ(lossOf(*attacker), 0);
}

} // namespace
} // namespace quarn
