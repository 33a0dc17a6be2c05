/*
 * Checks trainers, at which a hero with a free talent choice may learn. The fixture keeps one hero
 * with a listener attached. A use can leave three traces, which the tests compare for heroes with
 * and without a choice: the returned line, a TRAINER_ACTIVATED event and the record in
 * Singletons::trainer. Further tests cover the table of kinds, the random draw, the boulder and
 * the saved element. giveTalentChoice() has to come before the use it prepares, since it also
 * empties the event log.
 */
#include "dungeons/Trainer.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "knowledge/Talents.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace {

std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

// The old value is kept as the second number because a TRAINER_ACTIVATED event carries the
// trainer's kind there.
struct EventLog : CreatureListener {
    void handleCreatureEvent(const CreatureEvent& event) override {
        events.emplace_back(event.getID(), event.getOldValue());
    }
    std::vector<std::pair<int, int>> events;
};

class TrainerTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Nothing in this fixture assigns Singletons::player; the tests count on Player::create()
        // to register the hero, since onUseSuccess() is not handed one.
        hero = Player::create();
        hero->addCreatureListener(&events);
    }
    // The hero holds a plain pointer to events, and events is destroyed before hero because it is
    // declared later. Detaching first keeps the hero from reaching a listener that is gone.
    void TearDown() override {
        hero->removeCreatureListener(&events);
        GameTest::TearDown();
    }
    // One talent choice at level 3; none when the hero knows a talent.
    void giveTalentChoice(bool free) {
        hero->setLevel(3);
        // Knowing KEEN_EYE uses up the one choice, so the flag is inverted.
        hero->setTalentKnown(Talents::KEEN_EYE, !free);
        // Changing level and talents may raise events too; clearing last leaves the log to the
        // trainer.
        events.events.clear();
    }

    std::shared_ptr<Player> hero;
    EventLog events;
};

// fresh is the picture of an unused trainer, and the used one is the next number: the altar goes
// from 250 to 251. An empty usedUp means that a used trainer of that kind has no failure line.
struct KindCase {
    int kind;
    std::string name;
    int fresh;
    int radius;
    std::string look;
    std::string usedLook;
    std::string usedEntry;
    std::optional<std::string> usedUp;
    std::string practice;
    std::string untalented;
};

TEST_F(TrainerTest, EachKindHasItsNamePicturesLinesAndLight) {
    const std::vector<KindCase> cases = {
        {Trainer::TRAINING_DUMMY, "training dummy", 244, 0, "You see a training dummy.",
         "You see a broken training dummy.", "You see a broken training dummy here.",
         "There's nothing that this broken training dummy can teach you.",
         "You begin to practise with a training dummy.",
         "You try to practise with a training dummy but you don't feel talented enough."},
        {Trainer::ARCHERY_TARGET, "archery target", 246, 0, "You see an archery target.",
         "You see a broken archery target.", "You see a broken archery target here.",
         "There's nothing that this broken archery target can teach you.",
         "You begin to practise with an archery target.",
         "You try to practise with an archery target but you don't feel talented enough."},
        {Trainer::DARK_WELL, "dark well", 248, 0, "You see a dark well.",
         "You see a broken dark well.", "You see a broken dark well here.", std::nullopt,
         "You look into the depths of a dark well.",
         "You try to take a look into the depths but you don't feel talented enough."},
        {Trainer::MAGICAL_ALTAR, "magical altar", 250, 0, "You see a magical altar.",
         "You see a broken magical altar.", "You see a broken magical altar here.",
         "There's nothing that this broken magical altar can teach you.",
         "You contemplate your thoughts at a magical altar.",
         "You try to contemplate your thoughts but you don't feel talented enough."},
        {Trainer::CAMP_FIRE, "camp fire", 252, 2, "You see a camp fire.",
         "You see a doused camp fire.", "You see a doused camp fire here.",
         "There's nothing that this doused camp fire can teach you.",
         "You contemplate your thoughts at a camp fire.",
         "You try to contemplate your thoughts but you don't feel talented enough."},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        Trainer trainer(c.kind);
        EXPECT_EQ(trainer.getType(), "trainer");
        EXPECT_EQ(trainer.getName(), c.name);
        EXPECT_EQ(trainer.getSubType(), c.kind);
        EXPECT_TRUE(trainer.isImpassable());
        EXPECT_EQ(trainer.getImageIndex(), c.fresh);
        EXPECT_EQ(trainer.getLightRadius(), c.radius);
        EXPECT_EQ(trainer.onLook(), c.look);
        // Swaps the full stop for the ending: "You see a camp fire." becomes "You see a camp fire
        // here."
        EXPECT_EQ(trainer.onEntry(), c.look.substr(0, c.look.size() - 1) + " here.");
        EXPECT_EQ(trainer.getUseDifficulty(hero), Dice::AUTOMATIC);

        giveTalentChoice(false);
        EXPECT_EQ(trainer.onUseSuccess(), c.untalented);
        giveTalentChoice(true);
        EXPECT_EQ(trainer.onUseSuccess(), c.practice);

        // The mark alone switches several answers: the cell becomes passable, the camp fire loses
        // its radius of 2, and using the trainer becomes IMPOSSIBLE.
        trainer.setTriggered(true);
        EXPECT_FALSE(trainer.isImpassable());
        EXPECT_EQ(trainer.getImageIndex(), c.fresh + 1);
        EXPECT_EQ(trainer.getLightRadius(), 0);
        EXPECT_EQ(trainer.getUseDifficulty(hero), Dice::IMPOSSIBLE);
        EXPECT_EQ(trainer.onLook(), c.usedLook);
        EXPECT_EQ(trainer.onEntry(), c.usedEntry);
        EXPECT_EQ(trainer.onUseFailure(), c.usedUp);

        hero->addStatusEffect(Effects::BLINDED);
        // Cuts article and name out of the look line: "You see " takes 8 characters in front and
        // the full stop one behind. The 20 characters of "You see a camp fire." leave 11, "a camp
        // fire". The blind hero is not told that the trainer is used up.
        const std::string article = c.look.substr(8, c.look.size() - 9);
        EXPECT_EQ(trainer.onEntry(), "You bump into something that feels like " + article + ".");
        // The hero is shared by the cases, so the blindness must go before the next kind is looked
        // at.
        hero->removeStatusEffect(Effects::BLINDED);
    }
}

TEST_F(TrainerTest, ATalentChoiceLeftOpensTheChoiceAndRecordsTheTrainer) {
    // Held by a shared_ptr because the record shares ownership: once dummy is reset below,
    // Singletons::trainer is what keeps the trainer alive.
    auto dummy = std::make_shared<Trainer>(Trainer::ARCHERY_TARGET);
    giveTalentChoice(true);
    EXPECT_EQ(dummy->onUseSuccess(), "You begin to practise with an archery target.");
    const std::vector<std::pair<int, int>> activated = {
        {CreatureEvent::TRAINER_ACTIVATED, Trainer::ARCHERY_TARGET}};
    EXPECT_EQ(events.events, activated);
    EXPECT_EQ(Singletons::trainer, dummy);

    // Without a choice left: no event, and the record is cleared.
    giveTalentChoice(false);
    EXPECT_EQ(dummy->onUseSuccess(),
              "You try to practise with an archery target but you don't feel talented enough.");
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(Singletons::trainer, nullptr);

    // A trainer removed from its level meanwhile stays valid through the record.
    giveTalentChoice(true);
    dummy->onUseSuccess();
    std::weak_ptr<Trainer> held = dummy;
    dummy.reset();
    ASSERT_FALSE(held.expired());
    Singletons::trainer->setTriggered(true);
    EXPECT_TRUE(Singletons::trainer->isTriggered());
}

TEST_F(TrainerTest, ADarkWellOpensTheChoiceButIsNeverRecorded) {
    auto well = std::make_shared<Trainer>(Trainer::DARK_WELL);
    // Another trainer is recorded beforehand to show that using the well empties the record and
    // does not merely leave it alone.
    Singletons::trainer = std::make_shared<Trainer>(Trainer::CAMP_FIRE);
    giveTalentChoice(true);
    EXPECT_EQ(well->onUseSuccess(), "You look into the depths of a dark well.");
    EXPECT_EQ(events.events, (std::vector<std::pair<int, int>>{
                                 {CreatureEvent::TRAINER_ACTIVATED, Trainer::DARK_WELL}}));
    EXPECT_EQ(Singletons::trainer, nullptr);
    // Used up only by a falling boulder; then it says nothing.
    well->setTriggered(true);
    EXPECT_EQ(well->onUseFailure(), std::nullopt);
}

TEST_F(TrainerTest, WithoutAHeroNothingHappens) {
    Trainer fire(Trainer::CAMP_FIRE);
    hero->removeCreatureListener(&events);
    Singletons::player.reset();
    Singletons::trainer = std::make_shared<Trainer>(Trainer::CAMP_FIRE);
    EXPECT_EQ(fire.onUseSuccess(), std::nullopt);
    // Without a hero the record is left untouched, whereas a hero without a choice clears it.
    EXPECT_NE(Singletons::trainer, nullptr);
    EXPECT_EQ(fire.onEntry(), "You see a camp fire here.");
    // Put back so that TearDown() finds the listener it removes.
    hero->addCreatureListener(&events);
}

TEST_F(TrainerTest, AKindBeyondTheTableHasNoNameNoPictureAndNoLines) {
    Trainer odd(99);
    // Limited to the highest subtype and not cut to its low bits: 99 & 15 would be 3, a kind
    // inside the table.
    EXPECT_EQ(odd.getSubType(), 15);
    EXPECT_EQ(odd.getName(), std::nullopt);
    EXPECT_EQ(odd.getImageIndex(), -1);
    EXPECT_EQ(odd.getLightRadius(), 0);
    EXPECT_EQ(odd.onLook(), std::nullopt);
    EXPECT_EQ(odd.onEntry(), std::nullopt);
    EXPECT_EQ(odd.onCrush(false), std::nullopt);
    giveTalentChoice(true);
    EXPECT_EQ(odd.onUseSuccess(), std::nullopt);
    // The event and the record still happen.
    EXPECT_EQ(events.events.size(), 1U);
    odd.setTriggered(true);
    EXPECT_EQ(odd.getImageIndex(), -1);
    EXPECT_EQ(odd.onUseFailure(), std::nullopt);
    giveTalentChoice(false);
    EXPECT_EQ(odd.onUseSuccess(), std::nullopt);

    // A later kind of the table names a trainer; a kind beyond it keeps the name.
    odd.setSubType(Trainer::MAGICAL_ALTAR);
    EXPECT_EQ(odd.getName(), "magical altar");
    odd.setSubType(7);
    EXPECT_EQ(odd.getName(), "magical altar");
}

TEST_F(TrainerTest, ANewTrainerDrawsItsKind) {
    const std::vector<std::pair<double, int>> draws = {{0.0, Trainer::TRAINING_DUMMY},
                                                       {0.39, Trainer::ARCHERY_TARGET},
                                                       {0.4, Trainer::DARK_WELL},
                                                       {0.79, Trainer::MAGICAL_ALTAR},
                                                       {0.999, Trainer::CAMP_FIRE}};
    for (const auto& [r, kind] : draws) {
        // The script must exist before the trainer, whose constructor takes the number. Five kinds
        // share the range evenly: 0.39 * 5 = 1.95 is still the second kind, 0.4 * 5 = 2 is the
        // third.
        test::ScriptedRandom script{r};
        Trainer trainer;
        EXPECT_EQ(trainer.getSubType(), kind) << r;
    }
}

TEST_F(TrainerTest, ABoulderUsesItUp) {
    Trainer fire(Trainer::CAMP_FIRE);
    EXPECT_EQ(fire.onCrush(true), "The boulder lands on a camp fire and breaks it.");
    EXPECT_EQ(fire.onCrush(false), "A boulder falls down on a camp fire and breaks it.");
    // The three answers together mean that the trainer stays on the level as a used one: it is to
    // be triggered, not broken or removed.
    EXPECT_FALSE(fire.breakOnCrush());
    EXPECT_FALSE(fire.removeOnCrush());
    EXPECT_TRUE(fire.triggerOnCrush());
    fire.setBroken(true);
    EXPECT_EQ(fire.onCrush(true), std::nullopt);
}

TEST_F(TrainerTest, SavingReadingAndCopyingKeepKindNameAndState) {
    Trainer altar(Trainer::MAGICAL_ALTAR);
    altar.setLocation(3, 12);
    altar.setTriggered(true);
    const std::string first = written(altar);
    EXPECT_EQ(first, "<trainer name=\"magical altar\" x=\"3\" y=\"12\" status=\"" +
                         std::to_string(Tile::TRIGGERED | (Trainer::MAGICAL_ALTAR << 2)) +
                         "\"/>\n");
    const auto back = Tile::createSubClass(altar.toXMLTree()->getRoot());
    ASSERT_NE(dynamic_cast<Trainer*>(back.get()), nullptr);
    EXPECT_EQ(written(*back), first);
    EXPECT_EQ(back->getImageIndex(), 251);
    EXPECT_EQ(written(*altar.duplicate()), first);

    // The name travels with the element, not with the kind.
    const auto renamed = Tile::createSubClass(
        XMLTree::create("<trainer name=\"old stump\" x=\"1\" y=\"1\" status=\"1073741824\"/>")
            ->getRoot());
    ASSERT_NE(renamed, nullptr);
    // The kind bits of this status are 0, yet no name from the table replaces the saved one, and
    // the article follows the saved name as well.
    EXPECT_EQ(renamed->getName(), "old stump");
    EXPECT_EQ(renamed->onLook(), "You see an old stump.");
    EXPECT_EQ(renamed->getLightRadius(), 0);
}

} // namespace
} // namespace quarn
