/*
 * Checks the two small values passed around when a creature chooses what to do: the Target it aims
 * at and the Decision it takes. A Target either follows a living creature or keeps a fixed cell,
 * while a Decision corrects bad numbers on the way in.
 */
#include "support/game/GameTest.h"

#include "creatures/Creature.h"
#include "equipment/Item.h"
#include "equipment/Wand.h"
#include "logic/Decision.h"
#include "logic/Target.h"

#include <climits>

namespace quarn {
namespace {

class TargetDecisionTest : public test::GameTest {};

TEST_F(TargetDecisionTest, ACreatureTargetFollowsItsCreature) {
    auto orc = std::make_shared<Creature>();
    orc->setName("Orc");
    orc->setLocation(3, 4);
    const Target target(orc);
    EXPECT_TRUE(target.isCreature());
    EXPECT_EQ(target.getCreature(), orc);
    EXPECT_EQ(target.toString(), "Target [Orc at 3, 4]");
    orc->setLocation(7, 1);
    EXPECT_EQ(target.getX(), 7);
    EXPECT_EQ(target.getY(), 1);
    EXPECT_EQ(target.toString(), "Target [Orc at 7, 1]");
    // The target does not keep its creature alive.
    orc.reset();
    EXPECT_EQ(target.getCreature(), nullptr);
    EXPECT_TRUE(target.isCreature());
    EXPECT_EQ(target.getX(), 0);
}

TEST_F(TargetDecisionTest, APlaceTargetKeepsItsCell) {
    const Target fromCell(5, -2);
    EXPECT_FALSE(fromCell.isCreature());
    EXPECT_EQ(fromCell.getCreature(), nullptr);
    EXPECT_EQ(fromCell.getX(), 5);
    EXPECT_EQ(fromCell.getY(), -2);
    EXPECT_EQ(fromCell.toString(), "Target [Location [5, -2]]");
    const Target fromLocation(Location(9, 8));
    EXPECT_EQ(fromLocation.getLocation(), Location(9, 8));
    EXPECT_EQ(fromLocation.toString(), "Target [Location [9, 8]]");

    const Target noPlace(std::optional<Location>{});
    EXPECT_FALSE(noPlace.isCreature());
    EXPECT_EQ(noPlace.getLocation(), std::nullopt);
    // The kind is settled on construction: a null creature never makes a creature target, unlike
    // one whose creature has died since.
    const Target noCreature(std::shared_ptr<Creature>{});
    EXPECT_FALSE(noCreature.isCreature());
    EXPECT_EQ(noCreature.getCreature(), nullptr);
}

TEST_F(TargetDecisionTest, DecisionsKeepOnlyKnownActionsAndChancesInRange) {
    struct Case {
        int action;
        int chance;
        int keptAction;
        int keptChance;
    };
    // Action 28 is kept as CRUSH, while -1, 0, 29 and 40 all end as CONFUSED. The chance is held
    // between 1 and 100: 0 and INT_MIN become 1, 250 and INT_MAX become 100.
    const Case cases[] = {
        {40, 50, Decision::CONFUSED, 50},           {-1, 1, Decision::CONFUSED, 1},
        {29, 100, Decision::CONFUSED, 100},         {28, 0, Decision::CRUSH, 1},
        {Decision::REST, 250, Decision::REST, 100}, {Decision::FLEE, INT_MIN, Decision::FLEE, 1},
        {0, INT_MAX, Decision::CONFUSED, 100},
    };
    for (const auto& c : cases) {
        const Decision d(c.action, c.chance);
        EXPECT_EQ(d.getAction(), c.keptAction) << c.action;
        EXPECT_EQ(d.getChance(), c.keptChance) << c.chance;
    }
    Decision d(Decision::MOVE, 1, -1, 30);
    // The setter treats an unknown action differently from the constructor: it keeps the old one,
    // here MOVE, and does not switch to CONFUSED.
    d.setAction(99);
    EXPECT_EQ(d.getAction(), Decision::MOVE);
    d.setRelativeY(3);
    EXPECT_EQ(d.getRelativeY(), 3);
    EXPECT_EQ(d.getRelativeX(), 1);
    d.setChance(0);
    EXPECT_EQ(d.getChance(), 1);
    d.setChance(250);
    EXPECT_EQ(d.getChance(), 100);
}

TEST_F(TargetDecisionTest, DecisionTextNamesTheActionAndItsItem) {
    // Action 8 prints as REST, and the short constructor leaves both offsets at 0 and the item
    // null.
    EXPECT_EQ(Decision(8, 100).toString(),
              "Decision (action=REST, dx=0, dy=0, chance=100, item=null)");
    auto wand = std::make_shared<Wand>();
    wand->setName("Wand of Zapping");
    const Decision zap(Decision::ZAP, -2, 3, 45, wand);
    EXPECT_EQ(zap.toString(),
              "Decision (action=ZAP, dx=-2, dy=3, chance=45, item=Wand of Zapping)");
    EXPECT_EQ(Decision(Decision::CRUSH, 1).toString(),
              "Decision (action=CRUSH, dx=0, dy=0, chance=1, item=null)");
    EXPECT_EQ(Decision(Decision::CONFUSED, 1).toString(),
              "Decision (action=CONFUSED, dx=0, dy=0, chance=1, item=null)");
}

} // namespace
} // namespace quarn
