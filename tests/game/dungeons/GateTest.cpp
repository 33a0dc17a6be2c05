/*
 * Closes and opens gates on a small test level and checks what that does to whoever and whatever
 * lies beneath. Closing plays a cue and then decides the fate of a creature in the gate's cell: it
 * is passed through, steps aside or is mangled, while corpses and items vanish. The random draws
 * are scripted in the order the gate makes them, so a changed order of draws breaks these tests
 * even if the outcome is the same. Further tests cover the cases in which a gate changes state
 * without harming anything: opening, an open editor, a level that is not shown, and loading or
 * copying.
 */
#include "dungeons/Gate.h"

#include "FallingTestLevel.h"

#include "animations/EditorAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "equipment/Tool.h"
#include "knowledge/Talents.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::Draw;
using test::FakeGameAnimation;
using test::ScriptedRandom;

constexpr int GX = 6;
constexpr int GY = 6;
const std::string CLOSE = "sounds/actions/closeGate.wav";
const std::string OPEN = "sounds/actions/openGate.wav";

// Counts by type and position over the level's whole tile list, because the gate shares its cell
// with the blood and a lookup by cell alone could not tell them apart.
int bloodTiles(const Area& level, int x, int y) {
    int count = 0;
    for (int i = 0; i < level.getTileCount(); ++i) {
        const auto tile = level.getTile(i);
        count += tile->getType() == "blood" && tile->getX() == x && tile->getY() == y ? 1 : 0;
    }
    return count;
}

class GateTest : public test::FallingTestLevel {
protected:
    // The looping tests call this again for each case to get a new level and a new, open gate.
    // They also count on a fresh hero: the nimble guard expects 0 reflex saves although the nimble
    // hero scored 1 one case earlier.
    void buildLevel() override {
        FallingTestLevel::buildLevel();
        gate = std::make_shared<Gate>();
        level->addTile(gate, GX, GY);
    }

    // A corpse and an item under the gate, which every closing crushes away.
    void litter() {
        // Zero health turns the placed creature into the corpse that getDeadCreature finds in this
        // cell.
        place("Corpse", GX, GY)->setHealth(0);
        level->addItem(std::make_shared<Tool>(), GX, GY);
    }

    std::shared_ptr<Gate> gate;
};

TEST_F(GateTest, AnOpenOrClosedGateAndItsPictures) {
    Gate open;
    EXPECT_EQ(open.getType(), "gate");
    EXPECT_EQ(open.getName(), "gate");
    EXPECT_TRUE(open.isClosable());
    EXPECT_FALSE(open.isImpassable());
    EXPECT_EQ(open.getImageIndex(), 57);
    EXPECT_EQ(open.onLook(), "You see a gate.");

    // The constructor argument sets the closed state directly, without the cue that a later change
    // would play.
    Gate closed(true);
    EXPECT_TRUE(closed.isImpassable());
    EXPECT_FALSE(closed.isClosed()); // a gate's closed state is its impassable flag
    EXPECT_EQ(closed.getImageIndex(), 56);
    EXPECT_EQ(closed.onLook(), "You see a closed gate.");
    EXPECT_TRUE(output->take().empty()); // built closed without a sound

    EXPECT_EQ(closed.onEntry(), std::nullopt);
    // Bumping into a closed gate gives a line just for a blinded hero; a sighted one gets none,
    // and neither does a blinded one at an open gate.
    hero->addStatusEffect(Effects::BLINDED);
    EXPECT_EQ(closed.onEntry(), "You bump into something that feels like a gate.");
    EXPECT_EQ(open.onEntry(), std::nullopt);
}

// setClosed and setImpassable are two ways to the same change: both set the impassable flag and
// both play the cue. With the editor shown, the flag still changes but cue, harm and log lines are
// all left out.
TEST_F(GateTest, EachChangePlaysItsCueButNotWhileTheEditorIsOpen) {
    gate->setClosed(true);
    EXPECT_TRUE(gate->isImpassable());
    gate->setImpassable(false);
    EXPECT_FALSE(gate->isImpassable());
    EXPECT_EQ(output->take(), (std::vector<std::string>{CLOSE, OPEN}));

    const auto editor = EditorAnimation::create();
    gate->setClosed(true); // an editor that is not open changes nothing
    EXPECT_EQ(output->take(), std::vector<std::string>{CLOSE});
    // Opens the gate again and throws the cue away, so that the silent part starts from an open
    // gate and an empty output.
    gate->setClosed(false);
    output->take();

    editor->setEditorShown(true);
    // Placed in the gate's cell so that a closing that ignored the editor would show up as a dead
    // guard or a log line.
    const auto guard = place("Guard", GX, GY);
    gate->setImpassable(true);
    gate->setImpassable(false);
    gate->setClosed(true);
    EXPECT_TRUE(gate->isImpassable());
    EXPECT_TRUE(output->take().empty());
    EXPECT_FALSE(guard->isDead());
    EXPECT_TRUE(listed(guard));
    EXPECT_TRUE(combatLog->getLines().empty());
}

// The three ends of a creature beneath a closing gate: it stays where it is, moves to a free cell,
// or dies and leaves the level.
enum class Fate { PASSES, STEPS_ASIDE, MANGLED };

// One creature under the gate. The flags set up the scene and also decide which draws are
// scripted; line is the expected log line, empty where the hero cannot see the event.
struct FallCase {
    const char* what;
    bool isHero;
    bool ethereal;
    bool immobile;
    bool undead;
    bool nimble;
    bool crowded;
    bool hidden;
    std::optional<std::string> line;
    Fate fate;
};

// Stepping aside needs three things at once: a passed reflex check, freedom to move and a free
// cell. The rooted guard and the one without room both roll 6 and 6 like the nimble guard and are
// mangled all the same. Being ethereal comes before all of this and costs no draw.
TEST_F(GateTest, ClosingComesDownOnWhateverStandsBeneath) {
    const std::vector<FallCase> cases = {
        {"ethereal hero", true, true, false, false, false, false, false,
         "A gate falls down on you but it just passes through.", Fate::PASSES},
        {"ethereal guard", false, true, false, false, false, false, false,
         "A gate falls down on a guard but it just passes through the guard.", Fate::PASSES},
        {"ethereal guard out of sight", false, true, false, false, false, false, true, std::nullopt,
         Fate::PASSES},
        {"nimble hero", true, false, false, false, true, false, false,
         "A gate falls down on you but you step aside before being mangled.", Fate::STEPS_ASIDE},
        {"nimble guard", false, false, false, false, true, false, false,
         "A gate falls down on a guard but the guard steps aside before being mangled.",
         Fate::STEPS_ASIDE},
        {"nimble guard out of sight", false, false, false, false, true, false, true, std::nullopt,
         Fate::STEPS_ASIDE},
        {"nimble but rooted guard", false, false, true, false, true, false, false,
         "A gate falls down and mangles a guard.", Fate::MANGLED},
        {"nimble guard without room", false, false, false, false, true, true, false,
         "A gate falls down and mangles a guard.", Fate::MANGLED},
        {"slow guard", false, false, false, false, false, false, false,
         "A gate falls down and mangles a guard.", Fate::MANGLED},
        {"slow guard out of sight", false, false, false, false, false, false, true, std::nullopt,
         Fate::MANGLED},
        {"slow undead", false, false, false, true, false, false, false,
         "A gate falls down and mangles a guard.", Fate::MANGLED},
        {"slow hero", true, false, false, false, false, false, false,
         "A gate falls down and mangles you.", Fate::MANGLED},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.what);
        buildLevel();
        // The view is not rebuilt with the level, so texts and spatters of the previous case are
        // cleared by hand.
        view->bloodSpatters.clear();
        view->combatTexts.clear();
        litter();
        std::shared_ptr<Creature> under;
        if (c.isHero) {
            // The hero already stands elsewhere on the level and has to be taken off it before
            // being added in the gate's cell.
            level->removeCreature(hero);
            level->addCreature(hero, GX, GY);
            under = hero;
        } else {
            under = place("Guard", GX, GY);
        }
        under->setEthereal(c.ethereal);
        under->setImmobile(c.immobile);
        under->setUndead(c.undead);
        if (c.crowded) {
            crowdAround(GX, GY);
        }
        if (c.hidden) {
            // Taking away the floor of this cell puts the gate out of the hero's sight, which
            // silences the log but leaves the creature's fate unchanged.
            level->setFloor(4, HERO_Y, false);
        }
        std::vector<Draw> draws;
        // Draws are listed in the order they are made. A slow, visible guard with room around it
        // takes 2, 2, the free cell, the cue and the blood; an ethereal creature takes none.
        if (!c.ethereal) {
            draws = c.nimble ? std::vector<Draw>{D6.shows(6), D6.shows(6)}
                             : std::vector<Draw>{D6.shows(2), D6.shows(2)};
            // The free cell is drawn whether or not the reflex check passed, so the slow and the
            // rooted need this entry too. With no free cell around there is nothing to choose from
            // and no draw.
            if (!c.crowded) {
                draws.emplace_back(0.0, "the free cell (5, 5)");
            }
            if (c.fate == Fate::MANGLED) {
                draws.emplace_back(0.0, "the cue of lost health, within hearing");
            }
            // The undead do not bleed, so no look is drawn for a blood pool.
            if (c.fate == Fate::MANGLED && !c.undead) {
                draws.emplace_back(0.0, "the blood pool's look");
            }
        }
        // Empties the output of anything the setup played; otherwise front() below might not be
        // the gate's own cue.
        output->take();
        {
            ScriptedRandom script(draws);
            gate->setClosed(true);
        }
        // The gate's cue comes first, ahead of any sound the harm to the creature makes.
        EXPECT_EQ(output->take().front(), CLOSE);
        const auto lines = combatLog->takePlainLines();
        if (c.line) {
            EXPECT_EQ(lines, std::vector<std::string>{*c.line});
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // Corpses and items under the gate are always gone.
        EXPECT_EQ(level->getDeadCreature(GX, GY), nullptr);
        EXPECT_EQ(level->getItemCountAt(GX, GY), 0);

        switch (c.fate) {
        case Fate::PASSES:
            EXPECT_FALSE(under->isDead());
            EXPECT_TRUE(under->isAt(GX, GY));
            EXPECT_TRUE(view->textsBesideWounds().empty());
            break;
        case Fate::STEPS_ASIDE:
            EXPECT_FALSE(under->isDead());
            // The scripted draw of 0.0 picks (5, 5), diagonally next to the gate at (6, 6).
            EXPECT_TRUE(under->isAt(5, 5));
            EXPECT_TRUE(listed(under));
            if (c.isHero) {
                EXPECT_EQ(hero->getStatistic(Statistics::REFLEX_SAVES), 1);
                // The text floats over the gate's cell, where the check was made, and not over (5,
                // 5), where the hero now stands.
                const std::vector<FakeGameAnimation::CombatText> floated = {
                    {"$0Reflex save", GX, GY, 1000}};
                EXPECT_EQ(view->textsBesideWounds(), floated);
            } else {
                EXPECT_EQ(hero->getStatistic(Statistics::REFLEX_SAVES), 0);
                EXPECT_TRUE(view->textsBesideWounds().empty());
            }
            break;
        case Fate::MANGLED:
            // The check for corpses above ran for this fate as well, so the mangled creature
            // leaves no body in the cell, just the blood.
            EXPECT_TRUE(under->isDead());
            EXPECT_FALSE(listed(under));
            EXPECT_EQ(bloodTiles(*level, GX, GY), c.undead ? 0 : 1);
            // The cause of death belongs to the hero and stays empty when a guard dies.
            EXPECT_EQ(hero->getCauseOfDeath(),
                      c.isHero ? std::optional<std::string>(
                                     "He died of too many extra breathing holes caused by a "
                                     "falling gate.")
                               : std::nullopt);
            break;
        }
    }
}

// The challenge is earned when the hero is mangled in spite of owning both the heritage and the
// talent; one of them is not enough. All four combinations are tried.
TEST_F(GateTest, AManglingOfTheHeroIsUnluckyOnlyWithTheHeritageAndTheTalent) {
    const struct {
        bool heritage;
        bool talent;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.heritage ? "heritage" : "no heritage") +
                     (c.talent ? ", talent" : ", no talent"));
        // Challenges, unlike the level, live in the key configuration, so they are reset before
        // each case to keep an earlier success from counting.
        keyConfig->setChallenges(0);
        keyConfig->setHeritages(c.heritage ? RewardDefines::LIGHTNING_REFLEXES : 0);
        buildLevel();
        hero->setTalentKnown(Talents::SIXTH_SENSE, c.talent);
        // Makes the cause of death begin with "She", the counterpart to the "He" of the previous
        // test.
        hero->setFemale(true);
        level->removeCreature(hero);
        level->addCreature(hero, GX, GY);
        {
            // A sixth sense gives a failed reflex check a second chance.
            ScriptedRandom script{D6.shows(1), D6.shows(2)};
            // The talent adds a second pair of dice, rolled right after the first fails and before
            // the free cell is drawn. Here 1 and 2 fail, and so do 2 and 1.
            if (c.talent) {
                script.add({D6.shows(2), D6.shows(1)});
            }
            script.add({{0.0, "the free cell"},
                        {0.0, "the cue of lost health"},
                        {0.0, "the blood pool's look"}});
            gate->setClosed(true);
        }
        EXPECT_TRUE(hero->isDead());
        EXPECT_EQ(hero->getCauseOfDeath(),
                  "She died of too many extra breathing holes caused by a falling gate.");
        EXPECT_EQ(keyConfig->getChallenge(RewardDefines::THE_UNLUCKY), c.heritage && c.talent);
    }
}

TEST_F(GateTest, OpeningHarmsAndRemovesNothing) {
    Tile& plain = *gate;
    // The qualified call bypasses the gate's own override, so the flag is set without a cue and
    // without a closing that would crush what is placed next.
    plain.Tile::setImpassable(true);
    litter();
    const auto guard = place("Guard", GX, GY);
    {
        // An empty script: opening must not draw at all.
        ScriptedRandom none{};
        gate->setClosed(false);
    }
    EXPECT_EQ(output->take(), std::vector<std::string>{OPEN});
    EXPECT_FALSE(guard->isDead());
    EXPECT_TRUE(guard->isAt(GX, GY));
    EXPECT_NE(level->getDeadCreature(GX, GY), nullptr);
    EXPECT_EQ(level->getItemCountAt(GX, GY), 1);
    EXPECT_TRUE(combatLog->getLines().empty());
}

// A closing gate needs to lie on the shown level, with a view and a hero present, before it
// touches anything. Where one of these is absent, it still changes its flag and plays its cue.
TEST_F(GateTest, AGateOffTheShownLevelOrWithoutViewOrHeroOnlyPlaysItsCue) {
    const auto guard = place("Guard", GX, GY);
    litter();
    auto elsewhere = std::make_shared<Area>(1, 1);
    auto other = std::make_shared<Gate>();
    // Same coordinates as the guard and the litter, but on another level: a gate that compared
    // coordinates alone would crush them.
    elsewhere->addTile(other, GX, GY);
    auto loose = std::make_shared<Gate>(); // on no level at all
    loose->setLocation(GX, GY);
    {
        ScriptedRandom none{};
        other->setClosed(true);
        loose->setClosed(true);
        // The gate under test is now on a level the view does not show. It is opened again so that
        // the next closing is a real change.
        view->setArea(nullptr);
        gate->setClosed(true);
        gate->setClosed(false);
        view->setArea(level);
        Singletons::player.reset();
        gate->setClosed(true);
        gate->setClosed(false);
        // The hero is put back first, so that the last closing lacks nothing but the view.
        Singletons::player = hero;
        Singletons::gameAnimation.reset();
        gate->setClosed(true);
    }
    // Seven cues in order: the gate elsewhere, the loose one, a closing and an opening without a
    // shown level, the same pair without a hero, and the closing without a view.
    EXPECT_EQ(output->take(),
              (std::vector<std::string>{CLOSE, CLOSE, CLOSE, OPEN, CLOSE, OPEN, CLOSE}));
    EXPECT_FALSE(guard->isDead());
    EXPECT_NE(level->getDeadCreature(GX, GY), nullptr);
    EXPECT_EQ(level->getItemCountAt(GX, GY), 1);
    EXPECT_TRUE(other->isImpassable());
}

TEST_F(GateTest, SavingReadingAndCopyingKeepTheStateSilently) {
    Gate closed(true);
    closed.setLocation(GX, GY);
    const std::string first = closed.toXMLTree()->toString();
    // The closed state travels in the status as the impassable flag; there is no attribute of its
    // own for it.
    EXPECT_EQ(first, "<gate name=\"gate\" x=\"6\" y=\"6\" status=\"" +
                         std::to_string(Tile::CLOSABLE | Tile::IMPASSABLE) + "\"/>\n");
    // Stands at the saved coordinates. Reading or copying a closed gate must restore the flag
    // directly, for a real closing would harm the guard and play a cue.
    const auto guard = place("Guard", GX, GY);
    ScriptedRandom none{};
    const auto back = Tile::createSubClass(closed.toXMLTree()->getRoot());
    ASSERT_NE(dynamic_cast<Gate*>(back.get()), nullptr);
    EXPECT_TRUE(back->isImpassable());
    EXPECT_EQ(back->toXMLTree()->toString(), first);
    EXPECT_EQ(closed.duplicate()->toXMLTree()->toString(), first);
    EXPECT_TRUE(output->take().empty());
    EXPECT_FALSE(guard->isDead());
}

} // namespace
} // namespace quarn
