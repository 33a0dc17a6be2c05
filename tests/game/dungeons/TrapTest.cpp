/*
 * Checks the six kinds of trap through their life: made hidden and armed with damage fixed from
 * the hero's level, then seen, entered, escaped, disarmed, looted, crushed and saved. Many answers
 * depend on the hero in Singletons::player and on the heritages in keyConfig, so makeHero() sets
 * both before a trap is asked. Sounds land in output and effects in the installed dungeon view,
 * and leftovers there would be counted for the next case. makeTrap() scripts the die of a magic
 * trap, so that its harm is known.
 */
#include "dungeons/Trap.h"

#include "animations/EditorAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "equipment/Item.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::FakeGameAnimation;
using test::ScriptedRandom;
using test::TestCreature;
using Line = std::optional<std::string>;

// Gives the exact saved text, damage child included, so that two traps can be compared by what
// would be saved of them.
std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

// What the hero is, for one case.
struct HeroIs {
    bool master = false;
    bool arcane = false; // the account owns the heritage (a master only counts with it)
    bool levitating = false;
    bool ethereal = false;
    bool blinded = false;
};

class TrapTest : public test::GameTest {
protected:
    // Each call makes a fresh hero and replaces the one in Singletons::player, so effects from an
    // earlier case do not linger. The heritage belongs to keyConfig and would outlive the hero,
    // which is why it is written as 0 when arcane is not asked for.
    std::shared_ptr<Player> makeHero(const HeroIs& is = {}) {
        auto hero = Player::create();
        hero->setTalentKnown(Talents::TRAP_MASTER, is.master);
        keyConfig->setHeritages(is.arcane ? RewardDefines::ARCANE_GIMMICKRY : 0);
        if (is.levitating) {
            hero->addStatusEffect(Effects::LEVITATED);
        }
        hero->setEthereal(is.ethereal);
        if (is.blinded) {
            hero->addStatusEffect(Effects::BLINDED);
        }
        Singletons::player = hero;
        // Throws away sounds made while the hero was set up, so that the next take() holds just
        // the trap's cues.
        output->take();
        return hero;
    }

    // A trap of the kind made without random draws (a magic trap's harm is scripted).
    static Trap makeTrap(int kind, int magicHarm = 5) {
        // A magic trap rolls a D6 for its harm in its constructor, so the script has to be alive
        // at that moment, and it ends with this block. The other kinds draw nothing and need no
        // script.
        if (kind == Trap::MAGIC_TRAP) {
            ScriptedRandom script{D6.shows(magicHarm)};
            return Trap(kind);
        }
        return Trap(kind);
    }
};

// Expected damage at one hero level: small for the bear trap and water pit, large for the spike
// trap, spiked pit and magic trap.
struct LevelRow {
    int level;
    const char* small;
    const char* large;
};

// The rows follow whole-number division: 1 + level / 7 dice, and a bonus from the remainder, level
// % 7, divided by 2 for the D6 kinds and by 4 for the D3 kinds. Level 11 gives 2 dice and
// remainder 4, so 2D6+2 and 2D3+1; level 14 starts again with three dice and no bonus.
TEST_F(TrapTest, DamageGrowsWithTheHerosLevelWhenTheKindIsSet) {
    const std::vector<LevelRow> rows = {
        {1, "D3", "D6"},        {2, "D3", "D6+1"},      {3, "D3", "D6+1"},
        {4, "D3+1", "D6+2"},    {5, "D3+1", "D6+2"},    {6, "D3+1", "D6+3"},
        {7, "2D3", "2D6"},      {8, "2D3", "2D6"},      {9, "2D3", "2D6+1"},
        {10, "2D3", "2D6+1"},   {11, "2D3+1", "2D6+2"}, {12, "2D3+1", "2D6+2"},
        {13, "2D3+1", "2D6+3"}, {14, "3D3", "3D6"},     {15, "3D3", "3D6"},
        {16, "3D3", "3D6+1"},   {17, "3D3", "3D6+1"},   {18, "3D3+1", "3D6+2"},
        {19, "3D3+1", "3D6+2"}, {20, "3D3+1", "3D6+3"},
    };
    const auto hero = makeHero();
    for (const LevelRow& row : rows) {
        SCOPED_TRACE(row.level);
        hero->setLevel(row.level);
        // Makes sure that the hero really took the level; otherwise the rows would be compared
        // with damage for another one.
        ASSERT_EQ(hero->getLevel(), row.level);
        for (const int kind : {Trap::BEAR_TRAP, Trap::WATER_PIT}) {
            const Trap trap(kind);
            EXPECT_EQ(trap.getDamage()->getExpression(), row.small);
            EXPECT_EQ(trap.getDamage()->getProperties(), Damage::MAGICAL);
        }
        for (const int kind : {Trap::SPIKE_TRAP, Trap::SPIKED_PIT}) {
            const Trap trap(kind);
            EXPECT_EQ(trap.getDamage()->getExpression(), row.large);
            EXPECT_EQ(trap.getDamage()->getProperties(), Damage::MAGICAL);
        }
        // Just the dice are compared here, because the harm of a magic trap comes from its die and
        // not from the level.
        EXPECT_EQ(makeTrap(Trap::MAGIC_TRAP).getDamage()->getExpression(), row.large);
    }
    // The damage is fixed when the kind is set: a later level changes nothing.
    hero->setLevel(9);
    Trap spikes(Trap::SPIKE_TRAP);
    hero->setLevel(20);
    EXPECT_EQ(spikes.getDamage()->getExpression(), "2D6+1");

    Singletons::player.reset();
    // Without a hero the damage is that of level 1.
    EXPECT_EQ(Trap(Trap::BEAR_TRAP).getDamage()->getExpression(), "D3");
    EXPECT_EQ(Trap(Trap::SPIKED_PIT).getDamage()->getExpression(), "D6");
    EXPECT_EQ(Trap(Trap::SPIDER_WEB).getDamage(), nullptr);
}

TEST_F(TrapTest, ANewTrapIsHiddenArmedAndNamedByItsKind) {
    // Indexed by kind, so the order must match the constants in Trap.
    const std::array<const char*, Trap::TRAP_TYPES> names = {
        "bear trap", "spike trap", "spider web", "spiked pit", "water pit", "magic trap"};
    for (int kind = 0; kind < Trap::TRAP_TYPES; ++kind) {
        SCOPED_TRACE(kind);
        const Trap trap = makeTrap(kind);
        EXPECT_EQ(trap.getType(), "trap");
        EXPECT_EQ(trap.getName(), names[static_cast<std::size_t>(kind)]);
        EXPECT_TRUE(trap.isHidable() && trap.isHidden() && trap.isTrapped() && trap.isTrapable());
        EXPECT_EQ(trap.isBurnable(), kind == Trap::SPIDER_WEB);
        EXPECT_FALSE(trap.isImpassable());
    }
    // A random trap draws its kind (and then, for a magic trap, its harm).
    ScriptedRandom script{0.99, D6.shows(6), 0.2};
    // The scripted numbers are used in order: 0.99 * 6 = 5.94 picks kind 5, the magic trap, and
    // then the face 6 picks TELEPORT.
    const Trap magic;
    EXPECT_EQ(magic.getSubType(), Trap::MAGIC_TRAP);
    EXPECT_EQ(magic.getDamage()->getProperties(), Damage::TELEPORT);
    // Takes the last number: 0.2 * 6 = 1.2 is kind 1, and a spike trap draws no harm, so nothing
    // more is needed from the script.
    EXPECT_EQ(Trap().getSubType(), Trap::SPIKE_TRAP);

    // BURNABLE stays when a web becomes another kind.
    Trap web(Trap::SPIDER_WEB);
    // Setting the kind renames the trap and gives it damage, which a web does not have, but it
    // does not take the burnable flag away.
    web.setSubType(Trap::BEAR_TRAP);
    EXPECT_TRUE(web.isBurnable());
    EXPECT_EQ(web.getName(), "bear trap");
    EXPECT_EQ(web.getDamage()->getExpression(), "D3");
}

TEST_F(TrapTest, AMagicTrapDrawsItsHarmOnce) {
    // Listed in the order of the die's faces, 1 for disease to 6 for teleport, hence the index
    // face - 1.
    const std::array<int, 6> harms = {Damage::DISEASE, Damage::POISON, Damage::FIRE,
                                      Damage::FROST,   Damage::SHOCK,  Damage::TELEPORT};
    for (int face = 1; face <= 6; ++face) {
        SCOPED_TRACE(face);
        const Trap trap = makeTrap(Trap::MAGIC_TRAP, face);
        EXPECT_EQ(trap.getDamage()->getExpression(), "D6");
        EXPECT_EQ(trap.getDamage()->getProperties(), harms[static_cast<std::size_t>(face - 1)]);
    }
    // A copy has no harm until its kind is set again; that draws anew.
    const Trap trap = makeTrap(Trap::MAGIC_TRAP, 2);
    const auto copy = trap.duplicate();
    EXPECT_EQ(dynamic_cast<Trap&>(*copy).getDamage(), nullptr);
    EXPECT_EQ(dynamic_cast<Trap&>(*copy).getSnareDamage(), nullptr);
    // Needed because setSubType() rolls the harm again; face 4 gives FROST, unlike the POISON of
    // the original.
    ScriptedRandom script{D6.shows(4)};
    copy->setSubType(Trap::MAGIC_TRAP);
    EXPECT_EQ(dynamic_cast<Trap&>(*copy).getDamage()->getProperties(), Damage::FROST);
}

TEST_F(TrapTest, OnlyAMagicTrapTakesTheHerosOwnHarmFromSnareDifficultyFour) {
    Trap magic = makeTrap(Trap::MAGIC_TRAP, 3);
    // 3 is the last value that keeps the drawn harm; 4 replaces it with MAGICAL damage.
    magic.setSnareDifficulty(3);
    EXPECT_EQ(magic.getDamage()->getProperties(), Damage::FIRE);
    magic.setSnareDifficulty(4);
    EXPECT_EQ(magic.getDamage()->getExpression(), "D6");
    EXPECT_EQ(magic.getDamage()->getProperties(), Damage::MAGICAL);
    Trap bear(Trap::BEAR_TRAP);
    // The same pointer is expected later, which shows that the bear trap's damage was left alone
    // and not rebuilt with equal values.
    const auto before = bear.getDamage();
    bear.setSnareDifficulty(4);
    EXPECT_EQ(bear.getDamage(), before);
    EXPECT_EQ(bear.getSnareDifficulty(nullptr), Dice::HARD) << "no difficulty is kept";
}

// image is the expected picture number, or -1 where nothing is drawn. editorShown says whether the
// editor is on screen while the picture is asked for.
struct PictureCase {
    const char* what;
    int kind;
    bool hidden;
    HeroIs hero;
    bool editorShown;
    int image;
};

// The rows pin down which rule wins. A visible trap has its plain picture, and the editor shows a
// hidden one with that same picture, 112 for the bear trap. Outside the editor, a hero who masters
// the kind sees a separate picture, 113. A master in the editor still gets 112, so the editor goes
// before the talent.
TEST_F(TrapTest, PicturesForTheHeroTheMastersAndTheEditor) {
    const HeroIs master{.master = true};
    const HeroIs arcane{.master = true, .arcane = true};
    const HeroIs heritageOnly{.arcane = true};
    const std::vector<PictureCase> cases = {
        {"visible bear trap", Trap::BEAR_TRAP, false, {}, false, 112},
        {"visible spike trap", Trap::SPIKE_TRAP, false, {}, false, 114},
        {"visible web", Trap::SPIDER_WEB, false, {}, false, 115},
        {"visible spiked pit", Trap::SPIKED_PIT, false, {}, false, 116},
        {"visible water pit", Trap::WATER_PIT, false, {}, false, 117},
        {"visible magic trap", Trap::MAGIC_TRAP, false, {}, false, 118},
        {"hidden bear trap", Trap::BEAR_TRAP, true, {}, false, -1},
        {"hidden bear trap, master", Trap::BEAR_TRAP, true, master, false, 113},
        {"hidden spike trap, master", Trap::SPIKE_TRAP, true, master, false, -1},
        {"hidden magic trap, master", Trap::MAGIC_TRAP, true, master, false, -1},
        {"hidden magic trap, heritage only", Trap::MAGIC_TRAP, true, heritageOnly, false, -1},
        {"hidden magic trap, arcane master", Trap::MAGIC_TRAP, true, arcane, false, 119},
        {"hidden bear trap, arcane master", Trap::BEAR_TRAP, true, arcane, false, 113},
        {"hidden web in the editor", Trap::SPIDER_WEB, true, {}, true, 115},
        {"hidden bear trap, master, in the editor", Trap::BEAR_TRAP, true, master, true, 112},
    };
    const auto editor = EditorAnimation::create();
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeHero(c.hero);
        // One editor serves all rows, so its visibility has to be set for each of them, also to
        // false.
        editor->setVisible(c.editorShown);
        Trap trap = makeTrap(c.kind);
        // A new trap is hidden, so the visible rows depend on this call.
        trap.setHidden(c.hidden);
        EXPECT_EQ(trap.getImageIndex(), c.image);
        // The look line names a hidden trap openly even where the picture is -1; in these rows it
        // follows the flag and not the hero.
        EXPECT_EQ(trap.onLook(), std::string(c.hidden ? "You see a hidden " : "You see a ") +
                                     *trap.getName() + ".");
    }
    editor->setVisible(false);
    // No hero: nothing is drawn, not even in the editor.
    Singletons::player.reset();
    editor->setVisible(true);
    Trap visible(Trap::BEAR_TRAP);
    visible.setHidden(false);
    // The trap is visible and the editor is on screen, yet the missing hero alone decides the
    // answer.
    EXPECT_EQ(visible.getImageIndex(), -1);
    // A registered editor that is not on screen shows nothing hidden.
    makeHero();
    editor->setVisible(false);
    EXPECT_EQ(Trap(Trap::SPIDER_WEB).getImageIndex(), -1);
    // Having no editor at all must count the same as having one that is off screen.
    Singletons::editorAnimation.reset();
    EXPECT_EQ(Trap(Trap::SPIDER_WEB).getImageIndex(), -1);
}

struct EntryCase {
    const char* what;
    int kind;
    int flags; // HIDDEN and TRAPPED as the trap holds them
    HeroIs hero;
    Line line;
};

// The rows fix the order of the rules. A floater is caught just by webs; over other traps a line
// appears if trap and hero can be seen and see, armed or not. Ethereal heroes get no line except
// on magic traps. A disarmed trap says nothing to a walker. Blindness then hides the trap's name,
// except for the water pit. What remains are the hidden and visible lines, where a master avoids
// the trap instead of stepping on it.
TEST_F(TrapTest, TheEntryLineFollowsTheFirstRuleThatApplies) {
    const int hidden = Tile::HIDDEN | Tile::TRAPPED;
    const int visible = Tile::TRAPPED;
    const HeroIs floating{.levitating = true};
    const HeroIs blind{.blinded = true};
    const HeroIs blindFloating{.levitating = true, .blinded = true};
    const HeroIs ghost{.ethereal = true};
    const HeroIs master{.master = true};
    const HeroIs arcane{.master = true, .arcane = true};
    const std::vector<EntryCase> cases = {
        {"float over a visible trap", Trap::BEAR_TRAP, visible, floating,
         "You gently float over a bear trap."},
        {"float over a hidden trap", Trap::SPIKED_PIT, hidden, floating, std::nullopt},
        {"float blind", Trap::WATER_PIT, visible, blindFloating, std::nullopt},
        {"float over an unarmed trap", Trap::MAGIC_TRAP, 0, floating,
         "You gently float over a magic trap."},
        {"a floater is caught by a web", Trap::SPIDER_WEB, visible, floating,
         "You float in a spider web."},
        {"a floater in a hidden web", Trap::SPIDER_WEB, hidden, floating,
         "You float in a hidden spider web."},
        {"a blind floater in a web", Trap::SPIDER_WEB, hidden, blindFloating,
         "You float in something and feel entangled."},
        {"ethereal past a bear trap", Trap::BEAR_TRAP, visible, ghost, std::nullopt},
        {"ethereal past a web", Trap::SPIDER_WEB, hidden, ghost, std::nullopt},
        {"ethereal on a magic trap", Trap::MAGIC_TRAP, visible, ghost,
         "You step on a magic trap and something hits you."},
        {"blind, bear trap", Trap::BEAR_TRAP, hidden, blind,
         "You step on something and feel pain on your leg."},
        {"blind, spike trap", Trap::SPIKE_TRAP, visible, blind,
         "You step on something and feel sharp pain."},
        {"blind, web", Trap::SPIDER_WEB, visible, blind,
         "You step in something and feel entangled."},
        {"blind, spiked pit", Trap::SPIKED_PIT, hidden, blind,
         "You fall down and feel sharp pain."},
        {"blind, water pit", Trap::WATER_PIT, visible, blind, "You fall down in a water pit."},
        {"blind, magic trap", Trap::MAGIC_TRAP, hidden, blind,
         "You take a step and something hits you."},
        {"blind, unarmed", Trap::SPIKE_TRAP, Tile::HIDDEN, blind, std::nullopt},
        {"hidden bear trap", Trap::BEAR_TRAP, hidden, {}, "You step on a hidden bear trap."},
        {"hidden bear trap, master", Trap::BEAR_TRAP, hidden, master,
         "You carefully avoid a hidden bear trap."},
        {"hidden spike trap", Trap::SPIKE_TRAP, hidden, {}, "You step on a hidden spike trap."},
        {"hidden web", Trap::SPIDER_WEB, hidden, {}, "You step in a hidden spider web."},
        {"hidden spiked pit",
         Trap::SPIKED_PIT,
         hidden,
         {},
         "You step on a hidden spiked pit and fall down."},
        {"hidden water pit",
         Trap::WATER_PIT,
         hidden,
         {},
         "You step on a hidden water pit and fall down."},
        {"hidden magic trap", Trap::MAGIC_TRAP, hidden, master,
         "You step on a hidden magic trap and something hits you."},
        {"hidden magic trap, arcane master", Trap::MAGIC_TRAP, hidden, arcane,
         "You carefully avoid a hidden magic trap."},
        {"bear trap", Trap::BEAR_TRAP, visible, {}, "You step on a bear trap."},
        {"bear trap, master", Trap::BEAR_TRAP, visible, master, "You carefully avoid a bear trap."},
        {"spike trap", Trap::SPIKE_TRAP, visible, {}, "You step on a spike trap."},
        {"web", Trap::SPIDER_WEB, visible, {}, "You step in a spider web."},
        {"spiked pit", Trap::SPIKED_PIT, visible, {}, "You step on a spiked pit and fall down."},
        {"water pit", Trap::WATER_PIT, visible, {}, "You step on a water pit and fall down."},
        {"magic trap",
         Trap::MAGIC_TRAP,
         visible,
         {},
         "You step on a magic trap and something hits you."},
        {"magic trap, arcane master", Trap::MAGIC_TRAP, visible, arcane,
         "You carefully avoid a magic trap."},
        {"disarmed", Trap::BEAR_TRAP, 0, {}, std::nullopt},
        {"hidden but disarmed", Trap::WATER_PIT, Tile::HIDDEN, {}, std::nullopt},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeHero(c.hero);
        Trap trap = makeTrap(c.kind);
        // Both flags are overwritten because a new trap starts hidden and armed; flags of 0 stand
        // for a visible, disarmed trap.
        trap.setHidden((c.flags & Tile::HIDDEN) != 0);
        trap.setTrapped((c.flags & Tile::TRAPPED) != 0);
        EXPECT_EQ(trap.onEntry(), c.line);
    }
}

// The snare lines of one kind, in the order of the table.
struct SnareLines {
    int kind;
    HeroIs hero;
    // Entries 0 to 4 are for moving out: success, failure, critical failure, fatigue and cause of
    // death. Entries 5 to 8 are for resting, in the same order without fatigue.
    std::array<Line, 9> lines;
};

// The calls must stay in the order of SnareLines::lines, since the comparison goes by index alone.
std::array<Line, 9> snareLinesOf(Trap& trap) {
    return {trap.onMoveOutSuccess(), trap.onMoveOutFailure(),      trap.onMoveOutCriticalFailure(),
            trap.onMoveOutFatigue(), trap.onMoveOutCauseOfDeath(), trap.onRestSuccess(),
            trap.onRestFailure(),    trap.onRestCriticalFailure(), trap.onRestCauseOfDeath()};
}

// Mastery changes two entries: moving out succeeds silently, and the critical failure tells of
// setting the trap off. For a magic trap the talent alone still gives the ordinary lines, and the
// heritage has to join it. The web has no cause of death, in line with its missing damage, and
// kind 15 keeps just the resting line that the kinds share.
TEST_F(TrapTest, SnareLinesByKind) {
    const std::string rest = "You rest and feel a bit more energetic.";
    const std::vector<SnareLines> cases = {
        {Trap::BEAR_TRAP,
         {},
         {"You successfully break free from the bear trap.",
          "You fail to break free from the bear trap.",
          "You attempt to break free from the bear trap but it just claws deeper into your leg.",
          "You are too tired to break free from the bear trap.",
          "He died of a mutilated leg after stepping on a bear trap.", rest,
          "You wonder who put this bear trap here.",
          "You rest but you feel blood gushing out of your trapped leg.",
          "He died of a mutilated leg while resting on a bear trap."}},
        {Trap::BEAR_TRAP,
         {.master = true},
         {std::nullopt, "You fail to break free from the bear trap.",
          "You attempt to carefully move out of the bear trap but you accidentally trigger it.",
          "You are too tired to break free from the bear trap.",
          "He died of a mutilated leg after stepping on a bear trap.", rest,
          "You wonder who put this bear trap here.",
          "You rest but you feel blood gushing out of your trapped leg.",
          "He died of a mutilated leg while resting on a bear trap."}},
        {Trap::SPIKE_TRAP,
         {},
         {"You move out of the spike trap.", "You move out of the spike trap.",
          "As you move out of the spike trap, a spike hits you in the back.",
          "You move out of the spike trap.",
          "He died of a pierced artery after stepping on a spike trap.", rest,
          "You wonder who put this spike trap here.",
          "You rest on the spike trap but and of the spikes hit you.",
          "He died of a pierced artery while resting on a spike trap."}},
        {Trap::SPIDER_WEB,
         {},
         {"You successfully break free from the spider web.",
          "You fail to break free from the spider web.",
          "You attempt to break free from the spider web but you are interrupted by a strange "
          "sound.",
          "You are too tired to break free from the spider web.", std::nullopt, rest,
          "You wonder who or what put this web here.",
          "You rest in the web and you hear a strange sound above you.", std::nullopt}},
        {Trap::SPIKED_PIT,
         {},
         {"You successfully climb out of the spiked pit.",
          "You fail to climb out of the spiked pit.",
          "You attempt to climb out of the spiked pit but you fail miserably and fall down.",
          "You are too tired to climb out of the spiked pit.",
          "He died of a pierced lung after falling down to a spiked pit.", rest,
          "You wonder who dug this spiked pit here.",
          "You rest in the spiked pit and one of the spikes hit you.",
          "He died of a pierced lung while resting in a spiked pit."}},
        {Trap::WATER_PIT,
         {},
         {"You successfully climb out of the water pit.", "You fail to climb out of the water pit.",
          "You attempt to climb out of the water pit but you inhale some water.",
          "You are too tired to climb out of the water pit.",
          "He died of drowning after falling down to a water pit.", rest,
          "You wonder who dug this water pit here.",
          "You rest in the water pit and you inhale some water.",
          "He died of drowning while trying to escape a water pit."}},
        {Trap::MAGIC_TRAP,
         {.master = true},
         {"You move out of the magic trap.", "You move out of the magic trap.",
          "As you move out of the magic trap something hits you in the back.",
          "You move out of the magic trap.", "He died of damage caused by a magic trap.", rest,
          "You wonder who put this magic trap here.",
          "You rest on the magic trap and something hits you.",
          "He died of damage caused by a magic trap."}},
        {Trap::MAGIC_TRAP,
         {.master = true, .arcane = true},
         {std::nullopt, "You move out of the magic trap.",
          "You attempt to carefully move out of the magic trap but you accidentally trigger it.",
          "You move out of the magic trap.", "He died of damage caused by a magic trap.", rest,
          "You wonder who put this magic trap here.",
          "You rest on the magic trap and something hits you.",
          "He died of damage caused by a magic trap."}},
        {15,
         {},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, rest, std::nullopt,
          std::nullopt, std::nullopt}},
    };
    for (const SnareLines& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.hero.master ? " master" : "") +
                     (c.hero.arcane ? " arcane" : ""));
        makeHero(c.hero);
        Trap trap = makeTrap(c.kind);
        const auto lines = snareLinesOf(trap);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], c.lines[i]) << "line " << i;
        }
    }
    // The cause of death takes the hero's pronoun.
    makeHero()->setFemale(true);
    Trap pit(Trap::WATER_PIT);
    EXPECT_EQ(pit.onRestCauseOfDeath(), "She died of drowning while trying to escape a water pit.");
}

// difficulty is for a creature without the talent, and equally for no creature at all;
// masterDifficulty is for one with it. The last two fields say which checks the trap asks for.
struct HoldCase {
    int kind;
    int difficulty;
    int masterDifficulty;
    bool floaters;
    bool ethereals;
    bool climb;
    bool swim;
};

// Difficulty 10 is Dice::HARD. The talent lowers just the bear trap, from 10 to 2; spike and magic
// traps give 2 to anyone, and webs and pits stay at 10 even for a master. The water pit asks for
// both a climb and a swim check, the spiked pit for a climb alone.
TEST_F(TrapTest, WhatEachKindHoldsAndHow) {
    const std::vector<HoldCase> cases = {
        {Trap::BEAR_TRAP, 10, 2, false, false, false, false},
        {Trap::SPIKE_TRAP, 2, 2, false, false, false, false},
        {Trap::SPIDER_WEB, 10, 10, true, false, false, false},
        {Trap::SPIKED_PIT, 10, 10, false, false, true, false},
        {Trap::WATER_PIT, 10, 10, false, false, true, true},
        {Trap::MAGIC_TRAP, 2, 2, false, true, false, false},
        {15, 10, 10, false, false, false, false},
    };
    const auto master = TestCreature::make();
    master->setTalentKnown(Talents::TRAP_MASTER, true);
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Trap trap = makeTrap(c.kind);
        EXPECT_EQ(trap.getSnareDifficulty(TestCreature::make()), c.difficulty);
        EXPECT_EQ(trap.getSnareDifficulty(nullptr), c.difficulty);
        EXPECT_EQ(trap.getSnareDifficulty(master), c.masterDifficulty);
        EXPECT_EQ(trap.canSnareFloaters(), c.floaters);
        EXPECT_EQ(trap.canDamageEthereals(), c.ethereals);
        EXPECT_EQ(trap.requiresClimbCheck(), c.climb);
        EXPECT_EQ(trap.requiresSwimCheck(), c.swim);
        // The snare uses the trap's own damage object, not an equal one; for a web both are null.
        EXPECT_EQ(trap.getSnareDamage(), trap.getDamage());
    }
}

struct CatchCase {
    const char* what;
    int kind;
    bool levitating;
    bool ethereal;
    bool strider;
    bool caught;
};

// Floating and being ethereal are separate ways out, and a trap must beat both. A web holds
// floaters but not ethereals, a magic trap the reverse, so a floating ghost escapes either one. A
// strider is spared even by the web and the pit.
TEST_F(TrapTest, WhoASnareCanCatch) {
    const std::vector<CatchCase> cases = {
        {"walker, bear trap", Trap::BEAR_TRAP, false, false, false, true},
        {"floater, bear trap", Trap::BEAR_TRAP, true, false, false, false},
        {"floater, web", Trap::SPIDER_WEB, true, false, false, true},
        {"ghost, web", Trap::SPIDER_WEB, false, true, false, false},
        {"ghost, magic trap", Trap::MAGIC_TRAP, false, true, false, true},
        {"floating ghost, magic trap", Trap::MAGIC_TRAP, true, true, false, false},
        {"floating ghost, web", Trap::SPIDER_WEB, true, true, false, false},
        {"strider, web", Trap::SPIDER_WEB, false, false, true, false},
        {"strider, pit", Trap::SPIKED_PIT, false, false, true, false},
    };
    for (const CatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto creature = TestCreature::make();
        if (c.levitating) {
            creature->addStatusEffect(Effects::LEVITATED);
        }
        creature->setEthereal(c.ethereal);
        creature->setStrider(c.strider);
        // Held as a Tile because canSnare() takes a tile and finds out itself whether it is a
        // snare, as the TestTile below shows.
        const std::shared_ptr<Tile> trap = std::make_shared<Trap>(makeTrap(c.kind));
        EXPECT_EQ(Actions::canSnare(trap, creature), c.caught);
    }
    EXPECT_FALSE(Actions::canSnare(std::make_shared<Trap>(Trap::BEAR_TRAP), nullptr));
    EXPECT_FALSE(Actions::canSnare(nullptr, TestCreature::make()));
    EXPECT_FALSE(Actions::canSnare(std::make_shared<test::TestTile>("trap"), TestCreature::make()))
        << "a tile that is no snare";
}

// hero describes the player in Singletons::player even when creatureIsHero is false and another
// creature walks in. spells lists the effects expected in the dungeon view, with the trap's cell.
struct CueCase {
    const char* what;
    int kind;
    int harm; // the magic trap's D6
    bool creatureIsHero;
    HeroIs hero;
    bool levitating;
    std::vector<std::string> cues;
    std::vector<FakeGameAnimation::SpellEffect> spells;
};

// Spike and bear traps answer with a sound, magic traps with a spell effect on their own cell,
// chosen by the harm: face 3, fire, shows FLAMING_ORB at (4, 5). A creature that the trap lets off
// causes neither. In the frost row the hero is an arcane master but another creature walks in, and
// the effect still shows: the hero's mastery does not cover others.
TEST_F(TrapTest, TheEntryCueSoundsForWhatTheTrapCatches) {
    const HeroIs master{.master = true};
    const HeroIs arcane{.master = true, .arcane = true};
    const auto view = installDungeonView();
    const std::vector<CueCase> cases = {
        {"bear trap", Trap::BEAR_TRAP, 1, false, {}, false, {"sounds/actions/bearTrap.wav"}, {}},
        {"bear trap, master", Trap::BEAR_TRAP, 1, true, master, false, {}, {}},
        {"bear trap, floater", Trap::BEAR_TRAP, 1, false, {}, true, {}, {}},
        {"spike trap", Trap::SPIKE_TRAP, 1, false, {}, false, {"sounds/actions/spikeTrap.wav"}, {}},
        {"spiked pit",
         Trap::SPIKED_PIT,
         1,
         true,
         master,
         false,
         {"sounds/actions/spikedPit.wav"},
         {}},
        {"magic trap, disease",
         Trap::MAGIC_TRAP,
         1,
         false,
         {},
         false,
         {},
         {{Spells::VIRULENT_ORB, 4, 5, false}}},
        {"magic trap, poison",
         Trap::MAGIC_TRAP,
         2,
         false,
         {},
         false,
         {},
         {{Spells::VENOMOUS_ORB, 4, 5, false}}},
        {"magic trap, fire",
         Trap::MAGIC_TRAP,
         3,
         true,
         master,
         false,
         {},
         {{Spells::FLAMING_ORB, 4, 5, false}}},
        {"magic trap, frost",
         Trap::MAGIC_TRAP,
         4,
         false,
         arcane,
         false,
         {},
         {{Spells::FROZEN_ORB, 4, 5, false}}},
        {"magic trap, shock",
         Trap::MAGIC_TRAP,
         5,
         false,
         {},
         false,
         {},
         {{Spells::ELECTRIC_ORB, 4, 5, false}}},
        {"magic trap, teleport",
         Trap::MAGIC_TRAP,
         6,
         false,
         {},
         false,
         {},
         {{Spells::PLANE_SHIFT, 4, 5, false}}},
        {"magic trap, the arcane master", Trap::MAGIC_TRAP, 6, true, arcane, false, {}, {}},
        {"magic trap, floater", Trap::MAGIC_TRAP, 6, false, {}, true, {}, {}},
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hero = makeHero(c.hero);
        std::shared_ptr<Creature> walker = TestCreature::make();
        if (c.creatureIsHero) {
            walker = hero;
        }
        if (c.levitating) {
            walker->addStatusEffect(Effects::LEVITATED);
        }
        // Repeats the emptying done in makeHero(), because LEVITATED is added after it and might
        // leave a sound.
        output->take();
        view->spellEffects.clear();
        Trap trap = makeTrap(c.kind, c.harm);
        trap.setLocation(4, 5);
        trap.playEntrySound(walker);
        EXPECT_EQ(output->take(), c.cues);
        EXPECT_EQ(view->spellEffects, c.spells);
    }
    // The hero's own magic trap shows its magical harm; without any harm nothing shows.
    Trap own = makeTrap(Trap::MAGIC_TRAP);
    // From 4 the harm becomes MAGICAL, which has its own effect, RELEASE_SOUL, apart from the six
    // of the die.
    own.setSnareDifficulty(4);
    view->spellEffects.clear();
    own.playEntrySound(TestCreature::make());
    ASSERT_EQ(view->spellEffects.size(), 1U);
    EXPECT_EQ(view->spellEffects[0].spell, Spells::RELEASE_SOUL);
    // Status 20 is 5 << 2, so the element is a magic trap. Loading rolls no harm, and without a
    // damage child there is none, a state that the constructor by kind would not give.
    auto bare = Trap(XMLTree("<trap status=\"20\"/>").getRoot());
    ASSERT_EQ(bare.getSubType(), Trap::MAGIC_TRAP);
    bare.playEntrySound(TestCreature::make());
    // Still the 1 from the trap above; the trap without harm added nothing, and neither does the
    // missing creature below.
    EXPECT_EQ(view->spellEffects.size(), 1U);
    own.playEntrySound(nullptr);
    EXPECT_EQ(view->spellEffects.size(), 1U);
    EXPECT_TRUE(output->take().empty());
}

TEST_F(TrapTest, AWebGroansForWhoeverItCatchesAndAWaterPitSplashes) {
    const auto hero = makeHero();
    Trap web(Trap::SPIDER_WEB);
    web.playEntrySound(hero);
    const auto cues = output->take();
    ASSERT_EQ(cues.size(), 1U);
    // rfind() with position 0 tests for a prefix. The ending of the file name is left open, here
    // and for the splash below, so the test does not depend on which recording is played.
    EXPECT_EQ(cues[0].rfind("sounds/effects/maleGroan", 0), 0U) << cues[0];
    Trap water(Trap::WATER_PIT);
    water.playEntrySound(TestCreature::make());
    const auto splash = output->take();
    ASSERT_EQ(splash.size(), 1U);
    EXPECT_EQ(splash[0].rfind("sounds/actions/waterPit", 0), 0U) << splash[0];
}

// hero, master and arcane are for a player without the talent, with it, and with both talent and
// heritage; creature is for another creature without the talent and for no user at all.
struct DisarmCase {
    int kind;
    bool trapped;
    int hero;
    int master;
    int arcane;
    int creature;
};

// 16 is Dice::IMPOSSIBLE: pits, unknown kinds and traps already disarmed cannot be disarmed. The
// talent brings the bear trap from 6 to 2, while the magic trap stays at 10 until the heritage
// joins it. The hero finds a spike trap harder than a creature does, 12 against 6.
TEST_F(TrapTest, DisarmDifficultiesByKindAndUser) {
    const std::vector<DisarmCase> cases = {
        {Trap::BEAR_TRAP, true, 6, 2, 2, 6},
        {Trap::SPIKE_TRAP, true, 12, 12, 12, 6},
        {Trap::SPIDER_WEB, true, 6, 6, 6, 6},
        {Trap::SPIKED_PIT, true, 16, 16, 16, 16},
        {Trap::WATER_PIT, true, 16, 16, 16, 16},
        {Trap::MAGIC_TRAP, true, 10, 10, 2, 6},
        {15, true, 16, 16, 16, 16},
        {Trap::BEAR_TRAP, false, 16, 16, 16, 16},
        {Trap::MAGIC_TRAP, false, 16, 16, 16, 16},
    };
    for (const DisarmCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.trapped ? " armed" : " disarmed"));
        Trap trap = makeTrap(c.kind);
        trap.setTrapped(c.trapped);
        EXPECT_EQ(trap.getUseDifficulty(makeHero()), c.hero);
        EXPECT_EQ(trap.getUseDifficulty(makeHero({.master = true})), c.master);
        EXPECT_EQ(trap.getUseDifficulty(makeHero({.master = true, .arcane = true})), c.arcane);
        // The arcane master from the line above is still in Singletons::player, yet the creature
        // gets its own column: the hero's skill is not lent to others.
        EXPECT_EQ(trap.getUseDifficulty(TestCreature::make()), c.creature);
        EXPECT_EQ(trap.getUseDifficulty(nullptr), c.creature);
    }
    // A creature that is a master is spared the bear trap like the hero.
    auto master = TestCreature::make();
    master->setTalentKnown(Talents::TRAP_MASTER, true);
    EXPECT_EQ(makeTrap(Trap::BEAR_TRAP).getUseDifficulty(master), Dice::AUTOMATIC);
    // keyConfig still holds the heritage from the last makeHero() of the loop, but it does nothing
    // for a creature, so the magic trap stays EASY.
    EXPECT_EQ(makeTrap(Trap::MAGIC_TRAP).getUseDifficulty(master), Dice::EASY);
}

struct OutcomeCase {
    const char* what;
    int kind;
    HeroIs hero;
    Line success;
    std::vector<std::string> successCues;
    Line failure;
    Line critical;
    std::vector<std::string> failureCues; // for each of failure and critical failure
    bool effectOnFailure;
};

// A master's bear trap goes into a kit and makes no sound on success. Pits have a success line
// although their difficulty is IMPOSSIBLE, and their outcomes are silent. Where a kind in this
// table has cues, failure and critical failure share the one ending in 0, and success has the one
// ending in 1.
TEST_F(TrapTest, DisarmLinesCuesAndEffects) {
    const auto view = installDungeonView();
    const std::vector<OutcomeCase> cases = {
        {"bear trap",
         Trap::BEAR_TRAP,
         {},
         "You disarm the bear trap.",
         {"sounds/actions/disarmBearTrap1.wav"},
         "You fail to disarm the bear trap.",
         "You attempt to disarm the bear trap but you stumble right on it.",
         {"sounds/actions/disarmBearTrap0.wav"},
         false},
        {"bear trap, master",
         Trap::BEAR_TRAP,
         {.master = true},
         "You disarm the bear trap into a trap kit.",
         {},
         "You fail to disarm the bear trap.",
         "You attempt to disarm the bear trap but you stumble right on it.",
         {"sounds/actions/disarmBearTrap0.wav"},
         false},
        {"spike trap",
         Trap::SPIKE_TRAP,
         {},
         "You disarm the spike trap.",
         {"sounds/actions/disarmSpikeTrap1.wav"},
         "You fail to disarm the spike trap.",
         "You attempt to disarm the spike trap but you stumble right on it.",
         {"sounds/actions/disarmSpikeTrap0.wav"},
         false},
        {"spiked pit",
         Trap::SPIKED_PIT,
         {},
         "You disarm the spiked pit.",
         {},
         "You can't seem to figure out a way to disarm the spiked pit.",
         "You attempt to disarm the spiked pit but you stumble right on it.",
         {},
         false},
        {"water pit",
         Trap::WATER_PIT,
         {},
         "You disarm the water pit.",
         {},
         "You can't seem to figure out a way to disarm the water pit.",
         "You attempt to disarm the water pit but you stumble right on it.",
         {},
         false},
        {"magic trap, arcane master",
         Trap::MAGIC_TRAP,
         {.master = true, .arcane = true},
         "You disarm the magic trap.",
         {"sounds/actions/disarmMagicTrap1.wav"},
         "You fail to disarm the magic trap.",
         "You attempt to disarm the magic trap but you stumble right on it.",
         {"sounds/actions/disarmMagicTrap0.wav"},
         false},
        {"unknown kind", 15, {}, std::nullopt, {}, std::nullopt, std::nullopt, {}, false},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeHero(c.hero);
        Trap trap = makeTrap(c.kind);
        trap.setLocation(3, 9);
        // One trap is asked for the three outcomes in turn; output is emptied after each, so a cue
        // cannot count for the wrong one.
        EXPECT_EQ(trap.onUseSuccess(), c.success);
        EXPECT_EQ(output->take(), c.successCues);
        EXPECT_EQ(trap.onUseFailure(), c.failure);
        EXPECT_EQ(output->take(), c.failureCues);
        EXPECT_EQ(trap.onUseCriticalFailure(), c.critical);
        EXPECT_EQ(output->take(), c.failureCues);
        EXPECT_EQ(trap.getUseDamage(), nullptr);
        EXPECT_EQ(trap.onUseCauseOfDeath(), std::nullopt);
    }
    // Checked once after the loop, since the view gathers effects over all rows and none of them
    // may leave one.
    EXPECT_TRUE(view->effects.empty());

    // The web: a miss cue for every outcome, and the effect on the cell for the failures.
    makeHero();
    Trap web(Trap::SPIDER_WEB);
    web.setLocation(3, 9);
    // A call empties output, so it may be made just once per outcome. The file name is compared by
    // its beginning, because the rest is not fixed here.
    const auto oneMissCue = [&] {
        const auto cues = output->take();
        return cues.size() == 1 && cues[0].rfind("sounds/actions/meleeMiss", 0) == 0;
    };
    EXPECT_EQ(web.onUseSuccess(), "You disarm the spider web.");
    EXPECT_TRUE(oneMissCue());
    EXPECT_TRUE(view->effects.empty());
    EXPECT_EQ(web.onUseFailure(), "You fail to disarm the spider web.");
    EXPECT_TRUE(oneMissCue());
    EXPECT_EQ(web.onUseCriticalFailure(),
              "You attempt to disarm the spider web but you stumble right on it.");
    EXPECT_TRUE(oneMissCue());
    // One entry for the failure and one for the critical failure, both on the web's cell (3, 9).
    const std::vector<FakeGameAnimation::Effect> failed = {{116, 3, 9, 0}, {116, 3, 9, 0}};
    EXPECT_EQ(view->effects, failed);
}

// Taking the kit sets the triggered mark; from then on the count is 0 and the item null, so a kit
// cannot be taken twice. A hero who may not take one gets null and leaves the mark clear. The bear
// trap needs the talent, the magic trap also the heritage, and a spike trap gives nothing even to
// an arcane master.
TEST_F(TrapTest, TheKitIsTakenOnceAndOnlyByAMaster) {
    struct KitCase {
        const char* what;
        int kind;
        HeroIs hero;
        int count;
        const char* kit;
    };
    const std::vector<KitCase> cases = {
        {"bear trap, no talent", Trap::BEAR_TRAP, {}, 0, nullptr},
        {"bear trap, heritage only", Trap::BEAR_TRAP, {.arcane = true}, 0, nullptr},
        {"bear trap, master", Trap::BEAR_TRAP, {.master = true}, 1, "Bear Trap"},
        {"magic trap, master", Trap::MAGIC_TRAP, {.master = true}, 0, nullptr},
        {"magic trap, arcane master",
         Trap::MAGIC_TRAP,
         {.master = true, .arcane = true},
         1,
         "Magic Trap"},
        {"spike trap, arcane master",
         Trap::SPIKE_TRAP,
         {.master = true, .arcane = true},
         0,
         nullptr},
    };
    for (const KitCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeHero(c.hero);
        Trap trap = makeTrap(c.kind);
        EXPECT_TRUE(trap.removeTileAfterLooting());
        EXPECT_EQ(trap.getLootableItemCount(), c.count);
        const auto kit = trap.getLootableItem();
        if (c.kit == nullptr) {
            EXPECT_EQ(kit, nullptr);
            EXPECT_FALSE(trap.isTriggered());
            continue;
        }
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->getName(), c.kit);
        EXPECT_EQ(kit->getType(), "tool");
        EXPECT_TRUE(trap.isTriggered());
        EXPECT_EQ(trap.getLootableItemCount(), 0);
        EXPECT_EQ(trap.getLootableItem(), nullptr);
    }
    // Without a hero nobody is a master.
    Singletons::player.reset();
    EXPECT_EQ(Trap(Trap::BEAR_TRAP).getLootableItemCount(), 0);
}

// Pits are removed without counting as broken, since the boulder seals them; the other four kinds
// are both broken and removed. The trigger answer is false throughout, unlike for a trainer, which
// stays in place as a used one.
TEST_F(TrapTest, BouldersFillPitsAndBreakTheRest) {
    for (int kind = 0; kind < Trap::TRAP_TYPES; ++kind) {
        SCOPED_TRACE(kind);
        Trap trap = makeTrap(kind);
        const bool pit = kind == Trap::SPIKED_PIT || kind == Trap::WATER_PIT;
        const std::string ending = pit ? " and seals it shut." : " and breaks it.";
        EXPECT_EQ(trap.onCrush(true),
                  "The boulder lands on " + *trap.getPrefixedName(false) + ending);
        EXPECT_EQ(trap.onCrush(false),
                  "A boulder falls down on " + *trap.getPrefixedName(false) + ending);
        EXPECT_EQ(trap.breakOnCrush(), !pit);
        EXPECT_TRUE(trap.removeOnCrush());
        EXPECT_FALSE(trap.triggerOnCrush());
    }
    // 4 is 1 << 2, a spike trap, but loading does not fill in the name that the kind would have,
    // and the line is built from the name.
    EXPECT_EQ(Trap(XMLTree("<trap x=\"1\" y=\"1\" status=\"4\"/>").getRoot()).onCrush(true),
              std::nullopt)
        << "a nameless trap has no line";
}

TEST_F(TrapTest, SavedTrapsKeepTheirDamageAndComeBackAsTheyWere) {
    // The level must be set before the trap is made, as the damage is fixed then: level 11 gives
    // 2D6+2, and face 5, shock, is saved as properties 64.
    makeHero()->setLevel(11);
    Trap trap = makeTrap(Trap::MAGIC_TRAP, 5);
    trap.setLocation(8, 3);
    // Clears HIDDEN, which is why it is missing from the expected status, while the other three
    // flags of a new trap remain.
    trap.setHidden(false);
    const std::string once = written(trap);
    EXPECT_EQ(once, "<trap name=\"magic trap\" x=\"8\" y=\"3\" status=\"" +
                        std::to_string(Tile::HIDABLE | Tile::TRAPPED | Tile::TRAPABLE |
                                       (Trap::MAGIC_TRAP << 2)) +
                        "\">\n  <damage expression=\"2D6+2\" properties=\"64\"/>\n</trap>\n");
    const auto back = Tile::createSubClass(XMLTree(once).getRoot());
    ASSERT_NE(dynamic_cast<Trap*>(back.get()), nullptr);
    EXPECT_EQ(written(*back), once);
    EXPECT_EQ(written(*Tile::createSubClass(XMLTree(written(*back)).getRoot())), once);

    // A copy takes the tile's state, not the damage.
    const auto copy = trap.duplicate();
    EXPECT_EQ(written(*copy), "<trap name=\"magic trap\" x=\"8\" y=\"3\" status=\"" +
                                  std::to_string(Tile::HIDABLE | Tile::TRAPPED | Tile::TRAPABLE |
                                                 (Trap::MAGIC_TRAP << 2)) +
                                  "\"/>\n");

    // The element decides everything: the last "damage" counts, other children are skipped,
    // and the kind's defaults are not applied.
    const Trap twice(XMLTree("<trap name=\"odd\" x=\"2\" y=\"2\" status=\"167772160\">"
                             "<damage expression=\"D2\" properties=\"1\"/><spring/>"
                             "<damage expression=\"4D4\" properties=\"8\"/></trap>")
                         .getRoot());
    EXPECT_EQ(twice.getName(), "odd");
    EXPECT_EQ(twice.getDamage()->getExpression(), "4D4");
    // 8 is POISON, from the second damage element; the first would have given D2 with properties
    // 1.
    EXPECT_EQ(twice.getDamage()->getProperties(), Damage::POISON);
    // A trap made by kind would be hidable; here the flags come from the status, which sets hidden
    // and trapped without it.
    EXPECT_FALSE(twice.isHidable());
    EXPECT_TRUE(twice.isHidden() && twice.isTrapped());
    const std::string text = written(twice);
    EXPECT_EQ(written(*Tile::createSubClass(XMLTree(text).getRoot())), text);
    const Trap none(XMLTree("<trap name=\"bear trap\" status=\"0\"/>").getRoot());
    // A bear trap made by kind would have dice here; loading without a damage child leaves none.
    EXPECT_EQ(none.getDamage(), nullptr);
}

TEST_F(TrapTest, AKindOutsideTheTableHasNoNameNoDamageNoLinesAndCannotBeDisarmed) {
    makeHero();
    Trap trap(99);
    // 99 is limited to the highest subtype, 15. Keeping just its low bits would give 3, a spiked
    // pit with a name and damage.
    EXPECT_EQ(trap.getSubType(), 15);
    EXPECT_EQ(trap.getName(), std::nullopt);
    EXPECT_EQ(trap.getDamage(), nullptr);
    // Made visible first, so that the missing picture below is due to the kind and not to hiding.
    trap.setHidden(false);
    EXPECT_EQ(trap.getImageIndex(), -1);
    EXPECT_EQ(trap.onLook(), std::nullopt);
    EXPECT_EQ(trap.onEntry(), std::nullopt);
    EXPECT_EQ(trap.getUseDifficulty(Singletons::player), Dice::IMPOSSIBLE);
    trap.playEntrySound(TestCreature::make());
    EXPECT_TRUE(output->take().empty());

    // A kind set below the table is clamped to a bear trap, named and armed as one.
    Trap low(-3);
    EXPECT_EQ(low.getSubType(), Trap::BEAR_TRAP);
    EXPECT_EQ(low.getName(), "bear trap");
    // The limit is applied before name and damage are chosen, so they are looked up for kind 0 and
    // not for -3.
    EXPECT_NE(low.getDamage(), nullptr);
}

} // namespace
} // namespace quarn
