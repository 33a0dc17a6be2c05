/*
 * Checks how scrolls name, describe and price themselves, and what reading a tome does to its
 * reader. The scroll tests set up bare items and compare the results, while the tome tests mostly
 * give the hero a literacy and a set of known spells, call consume() and then look at the return
 * value, the spell bits, the text lines and the recorded view effects. The return value tells
 * whether the tome was used up, not whether a spell was learnt. lines() hands over the text
 * gathered so far and empties it, so a comparison covers only what came after the previous call.
 */
#include "creatures/CreatureEvent.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "equipment/Scroll.h"
#include "equipment/Tome.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "support/game/EventRecorder.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "util/BitDefines.h"

#include "HeroItemTest.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedRandom;

// The ten draconic spells.
constexpr int DRACONIC_SPELLS = ((1 << 10) - 1) << 10;

class ScrollTest : public test::HeroItemTest {};

// Quality, mastery and spell name are revealed separately: inspection uncovers only the curse,
// knowing the scroll uncovers "of Light", and identification uncovers both of these and the
// mastery title. Levels 2 and 3 both read as Adept's and 5 as Master's. The "(?)" marks identified
// shop stock of a kind the hero has not learnt.
TEST_F(ScrollTest, NamesByQualityAndWhatTheHeroKnows) {
    struct Case {
        const char* what;
        int effect;
        int mastery;
        int properties;
        bool known;
        const char* name;
    };
    const Case cases[] = {
        {"unlearnt", Scrolls::LIGHT, 0, 0, false, "Scroll"},
        {"inspected curse", Scrolls::LIGHT, 0, Item::INSPECTED + Item::CURSED, false,
         "Cursed Scroll"},
        {"inspected curse, learnt", Scrolls::LIGHT, 0, Item::INSPECTED + Item::CURSED, true,
         "Cursed Scroll of Light"},
        {"identified master", Scrolls::LIGHT, 5, Item::IDENTIFIED + Item::BLESSED, true,
         "Blessed Master's Scroll of Light"},
        {"identified adept, cursed", Scrolls::LIGHT, 2, Item::IDENTIFIED + Item::CURSED, true,
         "Cursed Adept's Scroll of Light"},
        {"shop stock", Scrolls::LIGHT, 3, Item::IDENTIFIED + Item::TRADABLE, false,
         "Adept's Scroll of Light (?)"},
        // Teleport has no mastery levels: given 4 it stays a novice's scroll.
        {"novice-only", Scrolls::TELEPORT, 4, Item::IDENTIFIED, false, "Scroll of Teleport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for both true and false, because the same hero serves the whole table and would
        // otherwise carry knowledge of Light into later cases.
        hero->setScrollKnown(c.effect, c.known);
        Scroll scroll;
        scroll.setEffect(c.effect);
        scroll.setName(Scrolls::getName(c.effect));
        scroll.setMastery(c.mastery);
        scroll.setProperties(c.properties);
        EXPECT_EQ(scroll.getName(), c.name);
    }
}

// The scroll's own description stays hidden behind a general text until it is identified; the
// hero's knowledge is not touched here.
TEST_F(ScrollTest, DescriptionAndPrice) {
    Scroll scroll;
    scroll.setEffect(Scrolls::LIGHT);
    scroll.setBaseCost(100);
    EXPECT_EQ(scroll.getDesc(), "In addition to being an excellent form of kindling, scrolls "
                                "can prove out to be very useful in certain situations.");
    scroll.setIdentified(true);
    EXPECT_EQ(scroll.getDesc(), Scrolls::getDesc(Scrolls::LIGHT));

    // The surcharge grows by ten points more per level: 20, 30, 40, 50, then 60 percent of the
    // base cost. Mastery 3 thus costs 100 + 20 + 30 + 40 = 190, and mastery 5 three times the
    // base.
    const int costs[] = {100, 120, 150, 190, 240, 300};
    for (int mastery = 0; mastery <= 5; ++mastery) {
        scroll.setMastery(mastery);
        EXPECT_EQ(scroll.getBaseCost(), costs[mastery]) << "mastery " << mastery;
    }
}

// Adds a recorder to the hero, so that a test can also check which creature events a reading sends
// out.
class TomeTest : public test::HeroItemTest {
protected:
    void SetUp() override {
        // The base fixture goes first here and last in TearDown, so the listener is added and
        // removed while the base set-up is in place.
        HeroItemTest::SetUp();
        hero->addCreatureListener(&heard);
    }
    void TearDown() override {
        // The hero was given the address of a member of this fixture, so the recorder has to be
        // taken off before the fixture is destroyed.
        hero->removeCreatureListener(&heard);
        HeroItemTest::TearDown();
    }

    // Builds a tome whose school mark follows from its spell, so callers pass only the other
    // properties. The spell is a single bit, and its index picks the school: 0 to 9 celestial, 10
    // to 19 draconic, 20 and up infernal. Flaming Orb, one of the draconic ten, therefore gets the
    // draconic mark.
    static std::shared_ptr<Tome> tome(int spell, int properties) {
        auto t = std::make_shared<Tome>();
        t->setSpell(spell);
        t->setName("Tome of " + Spells::getName(spell).value_or(""));
        const int index = BitDefines::getBit(spell);
        // The mark is added rather than or-ed in, so the passed properties must not already hold
        // it: a flag added twice would carry into another bit.
        t->setProperties(properties + (index < 10   ? Tome::CELESTIAL
                                       : index < 20 ? Tome::DRACONIC
                                                    : Tome::INFERNAL));
        return t;
    }

    test::EventRecorder heard;
};

// Literacy has to match the mark on the tome: Healing Touch is celestial, so draconic literacy
// does not help. The tome is kept, nothing is learnt, and being identified makes no difference.
TEST_F(TomeTest, WithoutTheSchoolsLiteracyTheHeroOnlyLooksAtThePictures) {
    hero->setTalentKnown(Talents::LITERACY_DRACONIC, true);
    auto t = tome(Spells::HEALING_TOUCH, Item::IDENTIFIED);
    EXPECT_FALSE(t->consume(hero));
    EXPECT_FALSE(hero->isSpellKnown(Spells::HEALING_TOUCH));
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "You browse through the tome and look for pretty pictures."});

    // A tome without a school mark can be read by nobody.
    auto unmarked = std::make_shared<Tome>();
    unmarked->setSpell(Spells::FLAMING_ORB);
    EXPECT_FALSE(unmarked->consume(hero));
    EXPECT_FALSE(hero->isSpellKnown(Spells::FLAMING_ORB));
    // Without a reader, consume() reports the tome as not used up.
    EXPECT_FALSE(t->consume(nullptr));
}

// One matching literacy is enough when a tome bears several marks, whichever of the marks it
// matches. The last case gives the hero a literacy that is on neither mark and must fail.
TEST_F(TomeTest, ATomeMarkedWithTwoSchoolsIsReadWithEitherLiteracy) {
    struct Case {
        const char* what;
        int marks;
        int literacy;
        bool read;
    };
    const Case cases[] = {
        {"celestial and draconic, read draconic", Tome::CELESTIAL + Tome::DRACONIC,
         Talents::LITERACY_DRACONIC, true},
        {"celestial and draconic, read celestial", Tome::CELESTIAL + Tome::DRACONIC,
         Talents::LITERACY_CELESTIAL, true},
        {"draconic and infernal, read infernal", Tome::DRACONIC + Tome::INFERNAL,
         Talents::LITERACY_INFERNAL, true},
        {"celestial and infernal, read infernal", Tome::CELESTIAL + Tome::INFERNAL,
         Talents::LITERACY_INFERNAL, true},
        {"all three, read infernal", Tome::CELESTIAL + Tome::DRACONIC + Tome::INFERNAL,
         Talents::LITERACY_INFERNAL, true},
        {"celestial and draconic, read infernal only", Tome::CELESTIAL + Tome::DRACONIC,
         Talents::LITERACY_INFERNAL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the three literacies before granting one keeps an earlier case from making a
        // later one readable. The known spells are reset for the same reason, since Flaming Orb is
        // learnt in most cases.
        hero->setTalentKnown(Talents::LITERACY_CELESTIAL, false);
        hero->setTalentKnown(Talents::LITERACY_DRACONIC, false);
        hero->setTalentKnown(Talents::LITERACY_INFERNAL, false);
        hero->setTalentKnown(c.literacy, true);
        hero->setKnownSpells(0);
        auto t = std::make_shared<Tome>();
        t->setSpell(Spells::FLAMING_ORB);
        t->setName("Tome of Flaming Orb");
        t->setProperties(c.marks);
        // Throws away text from the preparation, so that front() below is the first line of this
        // reading.
        lines();
        // These tomes are neither blessed nor cursed, so a successful reading uses them up and
        // teaches the spell; here both checks can share one expected value.
        EXPECT_EQ(t->consume(hero), c.read);
        EXPECT_EQ(hero->isSpellKnown(Spells::FLAMING_ORB), c.read);
        EXPECT_EQ(lines().front(), c.read ? "You begin to read an unknown tome."
                                          : "You browse through the tome and look for pretty "
                                            "pictures.");
    }

    // Blessed, the appendix draws from the school the tome was read in.
    hero->setTalentKnown(Talents::LITERACY_CELESTIAL, false);
    // Infernal literacy is still set from the last case, but this tome has no infernal mark, so
    // draconic remains the only match.
    hero->setTalentKnown(Talents::LITERACY_DRACONIC, true);
    hero->setKnownSpells(0);
    auto blessed = std::make_shared<Tome>();
    blessed->setSpell(Spells::FLAMING_ORB);
    blessed->setProperties(Tome::CELESTIAL + Tome::DRACONIC + Item::BLESSED);
    EXPECT_TRUE(blessed->consume(hero));
    // The draw is not scripted, so the checks accept any outcome within the school: no bit outside
    // the ten draconic ones, and exactly two known spells, the tome's own and one from the
    // appendix.
    EXPECT_EQ(hero->getKnownSpells().getKnown() & ~DRACONIC_SPELLS, 0);
    EXPECT_EQ(BitDefines::countBits(hero->getKnownSpells().getKnown()), 2);
}

// A creature other than the hero with the right literacy uses the tome up, yet learns nothing and
// produces no text. The blessing is still there afterwards, in contrast to the hero's reading of a
// complete school.
TEST_F(TomeTest, AMonstersTomeIsSpentUnlearnt) {
    auto monster = test::TestCreature::make();
    monster->setTalentKnown(Talents::LITERACY_INFERNAL, true);
    auto t = tome(Spells::SUMMON_DAEMON, Item::BLESSED);
    EXPECT_TRUE(t->consume(monster));
    EXPECT_FALSE(monster->isSpellKnown(Spells::SUMMON_DAEMON));
    EXPECT_TRUE(t->isBlessed());
    EXPECT_TRUE(lines().empty());
}

TEST_F(TomeTest, ABlessedTomeOfACompleteSchoolStaysAndThenMarksTheBookmark) {
    hero->setTalentKnown(Talents::LITERACY_DRACONIC, true);
    // Nine of the ten draconic spells are known, and the tome teaches the tenth. That leaves the
    // appendix nothing to offer, which is why the tome survives.
    hero->setKnownSpells(DRACONIC_SPELLS & ~Spells::FLAMING_ORB);
    auto t = tome(Spells::FLAMING_ORB, Item::BLESSED + Item::IDENTIFIED);
    // False although the spell is learnt: the tome stays with the hero and pays with its blessing,
    // while its identification is kept.
    EXPECT_FALSE(t->consume(hero));
    EXPECT_TRUE(hero->isSpellKnown(Spells::FLAMING_ORB));
    EXPECT_TRUE(hero->isTomeKnown(Spells::FLAMING_ORB));
    EXPECT_FALSE(t->isBlessed());
    EXPECT_TRUE(t->isIdentified());
    // Completing the draconic school is the account's draconic mastery.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "You begin to read a blessed tome of flaming orb.",
                           "You have unlocked a new heritage!",
                           "You finish reading the tome and learn how to cast flaming orb."}));
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::DRACONIC_MASTERY));
    // An assertion rather than an expectation, because the next line reads element 0 and must not
    // run on an empty list.
    ASSERT_EQ(view->spellEffects.size(), 1u);
    EXPECT_EQ(view->spellEffects[0].spell, Spells::FLAMING_ORB);

    // The spell is now known and the tome is not cursed, so reading it again only opens the
    // bookmark. It is not used up, however often this is done, and the wording depends on the
    // hero's sex.
    EXPECT_FALSE(t->consume(hero));
    EXPECT_EQ(lines(),
              std::vector<std::string>{
                  "You open the tome at the bookmark and check out the ladies. Ooh la la!"});
    hero->setFemale(true);
    EXPECT_FALSE(t->consume(hero));
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "You open the tome at the bookmark and check out the nine inch males."});
}

TEST_F(TomeTest, ABlessedTomeTeachesOneMoreSpellOfItsSchoolFromTheAppendix) {
    hero->setTalentKnown(Talents::LITERACY_DRACONIC, true);
    // Of the draconic school only Amplify Magic and Frozen Orb are left after the tome's own.
    hero->setKnownSpells(DRACONIC_SPELLS &
                         ~(Spells::FLAMING_ORB | Spells::AMPLIFY_MAGIC | Spells::FROZEN_ORB));
    auto t = tome(Spells::FLAMING_ORB, Item::BLESSED);
    {
        // Two candidates remain once the tome's own spell is learnt. A roll of 0.99, close to the
        // top of the range, lands on Frozen Orb and not on Amplify Magic. The block limits the
        // script to this one reading.
        ScriptedRandom script{0.99};
        // True here, unlike with a complete school: an appendix that still had a spell to teach
        // uses the tome up. The log has no line about dust in this case.
        EXPECT_TRUE(t->consume(hero));
    }
    EXPECT_TRUE(hero->isSpellKnown(Spells::FROZEN_ORB));
    EXPECT_TRUE(hero->isTomeKnown(Spells::FROZEN_ORB));
    EXPECT_FALSE(hero->isSpellKnown(Spells::AMPLIFY_MAGIC));
    // Celestial and infernal spells are never drawn.
    EXPECT_FALSE(hero->getKnownSpells().isKnown(~DRACONIC_SPELLS));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "You begin to read an unknown tome.",
                           "You finish reading the tome and learn how to cast flaming orb.",
                           "You browse the appendix and also learn how to cast frozen orb."}));
}

// A curse turns the reading against the hero. With no known spell to lose, the hero is confused
// instead; with known spells, a roll picks one to forget. The tome is used up either way and its
// own spell is not taught.
TEST_F(TomeTest, ACursedTomeTakesASpellOrTheSenseOfDirection) {
    hero->setTalentKnown(Talents::LITERACY_CELESTIAL, true);
    auto t = tome(Spells::HEALING_TOUCH, Item::CURSED);
    // (A confused hero gasps, a cue of changing variants: the roll is left unscripted.)
    EXPECT_TRUE(t->consume(hero));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "You begin to read an unknown tome.",
                           "The tome glows brightly for a second and turns to dust.",
                           "You finish reading the tome and you forget how to walk straight.",
                           "You are confused."}));
    auto confusion = hero->getEffects()->findEffect(Effects::CONFUSED);
    ASSERT_TRUE(confusion);
    // Ten times a roll of five dice.
    EXPECT_EQ(confusion->getDuration() % 10, 0);
    // The limits are those of five six-sided dice times ten: 5 × 1 × 10 = 50 and 5 × 6 × 10 = 300.
    EXPECT_GE(confusion->getDuration(), 50);
    EXPECT_LE(confusion->getDuration(), 300);
    EXPECT_EQ(confusion->getPowerLevel(), 5);
    EXPECT_EQ(confusion->getSource(), "hero-1");
    EXPECT_FALSE(hero->isSpellKnown(Spells::HEALING_TOUCH));
    EXPECT_EQ(view->miscastEffects, std::vector<Location>{hero->getLocation()});

    // A cursed tome of a spell the hero knows is read all the same, and takes one spell.
    hero->setKnownSpells(Spells::HEALING_TOUCH | Spells::FLAMING_ORB);
    // Drops the events recorded so far, including those of preparing the known spells, so that the
    // later take() returns only what this reading caused.
    heard.take();
    auto again = tome(Spells::HEALING_TOUCH, Item::CURSED + Item::IDENTIFIED);
    {
        // A roll of 0.0 takes the first known spell. Healing Touch has a bit below 10 and Flaming
        // Orb one from 10 to 19, so Healing Touch goes. That it is also the tome's spell comes
        // from the roll, not from the tome.
        ScriptedRandom script{0.0};
        EXPECT_TRUE(again->consume(hero));
    }
    EXPECT_EQ(hero->getKnownSpells().getKnown(), Spells::FLAMING_ORB);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You begin to read a cursed tome of healing touch.",
                                        "The tome glows brightly for a second and turns to dust.",
                                        "You finish reading the tome and you forget something."}));
    using Heard = test::EventRecorder::Heard;
    std::vector<Heard> forgotten;
    // Other kinds of events are filtered out, so the comparison holds whatever else the reading
    // sends. One forgotten spell is announced three times, with second values 0, 1 and 2 in that
    // order.
    for (const auto& h : heard.take()) {
        if (h.id == CreatureEvent::SPELL_FORGOTTEN) {
            forgotten.push_back(h);
        }
    }
    EXPECT_EQ(forgotten, (std::vector<Heard>{{CreatureEvent::SPELL_FORGOTTEN, 0},
                                             {CreatureEvent::SPELL_FORGOTTEN, 1},
                                             {CreatureEvent::SPELL_FORGOTTEN, 2}}));
}

// The ordinary path: the spell is learnt and noted as known from a tome, and the item is used up.
// The line about dust comes before the one about learning.
TEST_F(TomeTest, APlainTomeTeachesItsSpellAndTurnsToDust) {
    hero->setTalentKnown(Talents::LITERACY_INFERNAL, true);
    auto t = tome(Spells::PLANE_SHIFT, Item::IDENTIFIED);
    EXPECT_TRUE(t->consume(hero));
    EXPECT_TRUE(hero->isSpellKnown(Spells::PLANE_SHIFT));
    EXPECT_TRUE(hero->isTomeKnown(Spells::PLANE_SHIFT));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "You begin to read a tome of plane shift.",
                           "The tome glows brightly for a second and turns to dust.",
                           "You finish reading the tome and learn how to cast plane shift."}));
    EXPECT_EQ(view->spellEffects, (std::vector<test::FakeGameAnimation::SpellEffect>{
                                      {Spells::PLANE_SHIFT, hero->getX(), hero->getY(), false}}));
}

// Follows one tome while knowledge is added step by step, so the order of the calls matters.
// Literacy changes only the description, inspection shows the curse, knowing the spell gives its
// name without identification, and identification settles the description.
TEST_F(TomeTest, NamesAndDescriptionsFollowTheHerosKnowledge) {
    auto t = tome(Spells::CURE_DISEASE, 0);
    EXPECT_EQ(t->getName(), "Tome");
    EXPECT_EQ(t->getDesc(), "This tome appears to be written in some unknown language.");
    hero->setTalentKnown(Talents::LITERACY_CELESTIAL, true);
    EXPECT_EQ(t->getDesc(), "You recognize the celestial symbol on the tome. You may want to "
                            "identify it before reading though.");
    t->setInspected(true);
    t->setCursed(true);
    EXPECT_EQ(t->getName(), "Cursed Tome");
    hero->setSpellKnown(Spells::CURE_DISEASE, true);
    EXPECT_EQ(t->getName(), "Cursed Tome of Cure Disease");
    EXPECT_EQ(t->getDesc(), "You know that this tome contains the Cure Disease spell but it has "
                            "not been properly identified.");
    t->setIdentified(true);
    EXPECT_EQ(t->getDesc(), "You have identified this tome to be cursed and that it contains "
                            "the Cure Disease spell.");
    t->setCursed(false);
    // Set only to show that it is ignored: a tome composes its description from its state and its
    // spell.
    t->setDesc("Never shown.");
    EXPECT_EQ(t->getDesc(), "You have identified this tome and know that it contains the Cure "
                            "Disease spell.");
    t->setTradable(true);
    EXPECT_EQ(t->getName(), "Tome of Cure Disease");
    // Forgetting the spell does not hide the name of an identified tome for sale; it only adds the
    // "(?)".
    hero->setSpellKnown(Spells::CURE_DISEASE, false);
    EXPECT_EQ(t->getName(), "Tome of Cure Disease (?)");

    // Kept at the end because the checks above need the player. Without one, the description is
    // empty and the name falls back to the plain "Tome".
    Singletons::player.reset();
    EXPECT_FALSE(t->getDesc());
    EXPECT_EQ(tome(Spells::CURE_DISEASE, 0)->getName(), "Tome");
}

} // namespace
} // namespace quarn
