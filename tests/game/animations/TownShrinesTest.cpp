/*
 * Drives the town's two shrines, one dispelling curses and bound jewellery, the other curing
 * poisons and diseases, through their buttons. A test gives the hero effects, worn items and gold,
 * opens a shrine, then reads the rows it shows or presses a row's donate button. Rows are built
 * from the hero's current state, so whatever should be listed has to be in place before the shrine
 * is opened. Results are read from the effect list, the purse, the GOLD_SPENT statistic, the
 * combat log and the last focus.
 */
#include "game/animations/TownFixture.h"

#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Statistics.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

class TownShrines : public TownTest {
protected:
    // Counts the visible row layers, because the widgets for unused rows still exist and are
    // merely hidden.
    int rows(bool dispel) const {
        const auto& layers = dispel ? town->widgets().dispelLayers : town->widgets().cureLayers;
        int n = 0;
        for (const auto& layer : layers) {
            n += layer->isVisible() ? 1 : 0;
        }
        return n;
    }
    // A button without text reads as an empty string, so a missing label fails the comparison
    // instead of throwing.
    std::string price(bool dispel, int row) const {
        const auto& buttons = dispel ? town->widgets().dispelButtons : town->widgets().cureButtons;
        return buttons[std::size_t(row)]->getText().value_or("");
    }
    std::string desc(int row) const {
        return town->widgets().dispelDescs[std::size_t(row)]->getText().value_or("");
    }
    // Presses the button by its index without checking that the row is shown or still backed by an
    // entry; the stale row test depends on that.
    void payRow(bool dispel, int row) {
        const auto& buttons = dispel ? town->widgets().dispelButtons : town->widgets().cureButtons;
        pressButton(buttons[std::size_t(row)]);
    }
    const std::shared_ptr<Effects>& effects() const { return hero->getEffects(); }
};

// Each case goes through a whole donation, so the price on the button, the gold taken, the
// statistic and the log line must all agree on one number.
TEST_F(TownShrines, PricesFollowKindPowerAndTurnsLeftAndAreChargedAsShown) {
    struct Case {
        const char* what;
        bool dispel;
        int kind, turns, power;
        int price;
    };
    // A duration of -1 stands for a permanent effect, and it is cheaper to lift (12) than the same
    // curse with 45 turns left (20).
    const Case cases[] = {
        {"a curse of 45 turns", true, Effects::FIRST_CURSE, 45, 0, 20},
        {"a permanent curse", true, Effects::FIRST_CURSE, -1, 0, 12},
        {"a poison of power 2, 100 turns", false, Effects::FIRST_POISON, 100, 2, 23},
        {"a disease of power 5, 250 turns", false, Effects::FIRST_DISEASE, 250, 5, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new town for each case also restarts the hero's spending: the second case expects
        // GOLD_SPENT to be 12, not 20 + 12.
        makeTown(960, 600);
        if (Effects::isCurseEffect(c.kind)) {
            effects()->addCurseEffect(c.kind, c.turns, c.power, std::nullopt);
        } else if (Effects::isPoisonEffect(c.kind)) {
            effects()->addPoisonEffect(c.kind, c.turns, c.power, std::nullopt);
        } else {
            effects()->addDiseaseEffect(c.kind, c.turns, c.power, std::nullopt);
        }
        ASSERT_EQ(effects()->getEffectCount(), 1);
        // The price depends on the turns left, so this makes sure that adding the effect did not
        // alter them.
        ASSERT_EQ(effects()->getEffect(0)->getDuration(), c.turns);
        // 200 covers the dearest case and still leaves change: 200 - 128 = 72.
        pack()->addGoldCoins(200);
        pressButton(c.dispel ? town->widgets().dispelButton : town->widgets().cureButton);
        ASSERT_EQ(rows(c.dispel), 1);
        EXPECT_EQ(price(c.dispel, 0), "Donate " + std::to_string(c.price) + "g");
        // The name has to be read now, since the donation removes the effect it comes from.
        const std::string name = effects()->getEffect(0)->getName().value_or("");
        // Taking the lines empties the log, so what is read after the payment was written by the
        // payment.
        combatLog->takePlainLines();
        payRow(c.dispel, 0);
        EXPECT_EQ(effects()->getEffectCount(), 0);
        EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), c.price);
        EXPECT_EQ(pack()->getCombinedGoldCoins(), 200 - c.price);
        const auto lines = combatLog->takePlainLines();
        ASSERT_FALSE(lines.empty());
        std::string lower = name;
        for (auto& ch : lower) {
            // The cast to unsigned char matters because std::tolower is undefined for negative
            // values other than EOF.
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(lines.back(), "You donate " + std::to_string(c.price) + " gold coins and the " +
                                    lower + (c.dispel ? " is removed." : " effect is cured."));
        EXPECT_EQ(rows(c.dispel), 0);
        EXPECT_EQ(lastFocus(), c.dispel ? town->widgets().dispelButton : town->widgets().cureButton)
            << "the only row paid for: the focus goes back to the shrine's button";
    }
}

// With nothing to remove the frame still opens, but there is no row to focus and the service
// buttons stay fully opaque.
TEST_F(TownShrines, AnEmptyShrineFocusesItsButtonAndDimsNothing) {
    pressButton(town->widgets().dispelButton);
    EXPECT_EQ(town->getOpenFrame(), town->widgets().dispelFrame);
    EXPECT_EQ(rows(true), 0);
    EXPECT_EQ(lastFocus(), town->widgets().dispelButton);
    for (const auto& button : town->serviceButtons()) {
        EXPECT_EQ(button->getOpacity(), 1.0);
    }
    EXPECT_TRUE(town->widgets().infoIconLayer->isVisible());
    EXPECT_FALSE(town->widgets().questFrame->isVisible());
}

// Nine entries compete for eight rows: one amulet, two rings and six curses. The jewellery takes
// rows 0 to 2, so row 3 shows effect 0 and the sixth curse has no row at first.
TEST_F(TownShrines, BoundJewelleryComesFirstAndCostsFifty) {
    auto amulet = ware<Amulet>("amulet", 10, Item::IDENTIFIED);
    amulet->setEffect(Amulets::ASPHYXIA);
    hero->getEquipment()->setItem(Equipment::AMULET, amulet);
    for (const int slot : {Equipment::RING_1, Equipment::RING_2}) {
        auto ring = ware<Ring>("ring", 10, Item::IDENTIFIED);
        ring->setEffect(Rings::HUNGER);
        hero->getEquipment()->setItem(slot, ring);
    }
    // Six different kinds are used so that each call adds an entry of its own.
    for (int kind = Effects::FIRST_CURSE; kind < Effects::FIRST_CURSE + 6; ++kind) {
        effects()->addCurseEffect(kind, 45, 0, std::nullopt);
    }
    pack()->addGoldCoins(100);
    pressButton(town->widgets().dispelButton);
    EXPECT_EQ(rows(true), 8);
    EXPECT_EQ(desc(0), "Destroy bound amulet");
    EXPECT_EQ(desc(1), "Destroy bound ring");
    EXPECT_EQ(desc(2), "Destroy bound ring");
    EXPECT_EQ(price(true, 0), "Donate 50g");
    EXPECT_EQ(desc(3), effects()->getEffect(0)->getUpperCaseName().value_or(""));
    payRow(true, 0);
    EXPECT_EQ(hero->getEquipment()->getItem(Equipment::AMULET), nullptr);
    EXPECT_EQ(combatLog->takePlainLines().back(),
              "You donate 50 gold coins and the bound amulet is destroyed.");
    EXPECT_EQ(rows(true), 8) << "the sixth curse moves up into the last row";
    // With the amulet gone two rings remain in front, so row 7 shows effect 7 - 2 = 5, the sixth
    // curse.
    EXPECT_EQ(desc(7), effects()->getEffect(5)->getUpperCaseName().value_or(""));
}

TEST_F(TownShrines, PayingTheLastRowMovesTheFocusUpAndAStaleRowResolvesAgainstTheList) {
    for (int kind = Effects::FIRST_CURSE; kind < Effects::FIRST_CURSE + 3; ++kind) {
        effects()->addCurseEffect(kind, 45, 0, std::nullopt);
    }
    pack()->addGoldCoins(200);
    pressButton(town->widgets().dispelButton);
    ASSERT_EQ(rows(true), 3);
    payRow(true, 2);
    EXPECT_EQ(rows(true), 2);
    // Row 2 no longer exists after the payment, so the focus lands on row 1, the new last row.
    EXPECT_EQ(lastFocus(), town->widgets().dispelButtons[1]);

    // The list shrinks behind the frame's back: row 1 now means nothing, row 0 the one left.
    const auto kept = effects()->getEffect(1);
    // Removing the effect directly does not go through the shrine. The kept curse slides from
    // index 1 to index 0, which is why it was fetched beforehand.
    effects()->removeEffect(effects()->getEffect(0));
    const int spent = hero->getStatistic(Statistics::GOLD_SPENT);
    payRow(true, 1);
    // Pressing the stale row must neither charge the hero nor remove the curse that is left.
    EXPECT_EQ(hero->getStatistic(Statistics::GOLD_SPENT), spent);
    EXPECT_EQ(effects()->getEffectCount(), 1);
    payRow(true, 0);
    EXPECT_EQ(effects()->getEffectCount(), 0) << kept->getName().value_or("");

    // Too poor: one line, nothing removed.
    effects()->addCurseEffect(Effects::FIRST_CURSE, 45, 0, std::nullopt);
    // Two donations of 20 left 160 of the 200 coins, so the pack is emptied to make the hero poor.
    pack()->removeAllItems();
    // Visiting the other shrine first makes the dispel shrine open anew and list the curse that
    // was just added.
    pressButton(town->widgets().cureButton);
    pressButton(town->widgets().dispelButton);
    combatLog->takePlainLines();
    payRow(true, 0);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You can't afford to donate 20 gold coins."});
    EXPECT_EQ(effects()->getEffectCount(), 1);
}

} // namespace
} // namespace quarn::test
