/*
 * Checks the small gauges that show a hero's abilities, resistances, status lines, health and
 * energy. The fixture puts a fresh hero and tool tip into Singletons, and the gauges read the
 * current hero from there, so the hero must be in place before a gauge is shown or drawn. Text
 * gauges are judged by their label strings, marker codes included. The health bar is drawn into an
 * image whose pixels are sampled, over sheets painted in plain colours so that a colour tells
 * which part was drawn.
 */
#include "animations/AbilityAnimation.h"
#include "animations/HealthBarAnimation.h"
#include "animations/ResistanceAnimation.h"
#include "animations/StatusAnimation.h"
#include "creatures/Player.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "platform/FontMetrics.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace quarn {
namespace {

// A hero whose resistances the test sets apart for critical and regular hits.
class TestHero : public Player {
public:
    // Returned for critical hits, with body for the others. Writing either field raises no event,
    // so a gauge already shown needs an event handed to it before it picks up the new number.
    int head = 0;
    int body = 0;
    int getModifiedFireResistance(bool critical) const override { return critical ? head : body; }
};

class HudGauges : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        hero = std::make_shared<TestHero>();
        hero->setName("Ann");
        Singletons::player = hero;
        Singletons::tooltip = std::make_shared<ToolTipAnimation>();
    }

    // The tool tip's text without the line breaks its box wraps it at.
    static std::string tipText() {
        // A missing text becomes "(none)", so a failed comparison tells it apart from a text that
        // is present but empty.
        std::string text = Singletons::tooltip->getText().value_or("(none)");
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    static std::string textOf(const std::shared_ptr<LabelAnimation>& label) {
        return label->getText().value_or("(none)");
    }
    static void mouse(Animation& node, int id, int x = 5, int y = 5) {
        MouseEvent event(id, 0, 0, x, y, 0, false, MouseEvent::NOBUTTON);
        node.handleMouseEvent(event);
    }

    std::shared_ptr<TestHero> hero;
};

TEST_F(HudGauges, AnAbilityShowsModifiedOverBaseOrTheModifierUnderThePointer) {
    struct Case {
        int modified, base;
        const char* shown;
        const char* pointed;
    };
    // The marker before the first number depends on how it compares with the base. 11 over 9 gives
    // "$2", "11", then "$7 / 9"; 5 over 7 gives "$1", "5", then "$7 / 7"; equal values carry no
    // marker.
    const Case cases[] = {
        {11, 9, "$211$7 / 9", "$2+4"},
        {7, 7, "7 / 7", "+0"},
        {5, 7, "$15$7 / 7", "$1-2"},
        {3, 3, "3 / 3", "-4"},
    };
    AbilityAnimation gauge(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        gauge.setValue(c.modified, c.base);
        EXPECT_EQ(textOf(gauge.getValueLabel()), c.shown);
    }
    // Under the pointer the hero's own values are shown as a modifier and the ability explained.
    hero->setAbilities(9, 7, 7, 7);
    // The loop left 3 / 3 in the gauge, so "+2" can come only from the hero: strength 9 is 2 above
    // 7, the value whose modifier is zero.
    mouse(gauge, MouseEvent::MOUSE_ENTERED);
    EXPECT_TRUE(gauge.isMouseOver());
    EXPECT_EQ(textOf(gauge.getValueLabel()), "+2");
    EXPECT_EQ(tipText(), AbilityAnimation::STRENGTH_TEXT);
    EXPECT_TRUE(Singletons::tooltip->isVisible());
    // The tip stays on screen when the pointer is near the left edge.
    EXPECT_EQ(Singletons::tooltip->getX(), 0);
    mouse(gauge, MouseEvent::MOUSE_EXITED);
    EXPECT_FALSE(Singletons::tooltip->isVisible());
    EXPECT_EQ(textOf(gauge.getValueLabel()), "9 / 9");
}

TEST_F(HudGauges, AShownGaugeFollowsItsHeroAndLeavesItWhenHiddenOrAnotherComes) {
    // Held by pointer so that the gauge can be destroyed in the middle of the test while both
    // heroes live on.
    auto gauge = std::make_unique<AbilityAnimation>(0, 0, 0);
    hero->setAbilities(8, 7, 7, 7);
    gauge->setVisible(true);
    // Showing a shown gauge again must not attach it twice. If it did and hiding detached it once,
    // the strength of 12 set below would still reach the label.
    gauge->setVisible(true);
    EXPECT_EQ(textOf(gauge->getValueLabel()), "8 / 8");
    hero->setStrength(10);
    EXPECT_EQ(textOf(gauge->getValueLabel()), "10 / 10");
    gauge->setVisible(false);
    hero->setStrength(12);
    EXPECT_EQ(textOf(gauge->getValueLabel()), "10 / 10");

    // Shown again while another hero is current: the first one's changes no longer reach it,
    // and the gauge can go while the first hero lives on.
    gauge->setVisible(true);
    auto next = std::make_shared<TestHero>();
    next->setAbilities(6, 7, 7, 7);
    Singletons::player = next;
    // The gauge is already visible here, yet this call must move it from the old hero to the
    // current one.
    gauge->setVisible(true);
    EXPECT_EQ(textOf(gauge->getValueLabel()), "6 / 6");
    hero->setStrength(14);
    EXPECT_EQ(textOf(gauge->getValueLabel()), "6 / 6");
    // Both heroes change after the gauge is gone. No label is left to check; the point is that
    // neither hero still calls into the destroyed gauge.
    gauge.reset();
    hero->setStrength(9);
    next->setStrength(9);
}

TEST_F(HudGauges, AResistanceReachingItsThresholdUnlocksTheHeritageOnce) {
    ResistanceAnimation gauge(ResistanceAnimation::FIRE, 0, 0);
    // One below the threshold: 14 must unlock nothing and 15 must unlock the heritage, which pins
    // the limit from both sides.
    hero->head = 14;
    hero->body = 3;
    gauge.setVisible(true);
    EXPECT_EQ(textOf(gauge.getValueLabel()), "14 / 3");
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::FIRE_RESISTANT));
    hero->head = 15;
    gauge.handleCreatureEvent(CreatureEvent(CreatureEvent::FIRE_MODIFIED, hero.get(), 14));
    EXPECT_EQ(textOf(gauge.getValueLabel()), "15 / 3");
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::FIRE_RESISTANT));
    EXPECT_EQ(keyConfig->getHeritages(), RewardDefines::FIRE_RESISTANT);
    // Taking the lines also has to clear them, since the later check for an empty log counts on
    // this announcement being gone.
    EXPECT_EQ(combatLog->takePlainLines().size(), 1u);
    // The account owns it now: later refreshes announce nothing.
    gauge.handleCreatureEvent(CreatureEvent(CreatureEvent::EFFECTS_CHANGED, hero.get(), 0));
    // The new body value proves that the refresh really ran: the label moves to "15 / 20" while
    // the log stays empty.
    hero->body = 20;
    gauge.handleCreatureEvent(CreatureEvent(CreatureEvent::EQUIPMENT_CHANGED, hero.get(), 0));
    EXPECT_EQ(textOf(gauge.getValueLabel()), "15 / 20");
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    // Physical resistance unlocks nothing, however high.
    ResistanceAnimation physical(ResistanceAnimation::PHYSICAL, 0, 0);
    hero->setResistances(40, 0, 0, 0, 0, 0);
    physical.setVisible(true);
    EXPECT_EQ(keyConfig->getHeritages(), RewardDefines::FIRE_RESISTANT);
}

TEST_F(HudGauges, StatusLinesNameHungerThirstAndExperience) {
    StatusAnimation hunger(StatusAnimation::HUNGER_LEVEL, 0, 0, 100, 20);
    StatusAnimation thirst(StatusAnimation::THIRST_LEVEL, 0, 0, 100, 20);
    StatusAnimation experience(StatusAnimation::EXPERIENCE, 0, 0, 200, 20);
    hunger.setVisible(true);
    thirst.setVisible(true);
    experience.setVisible(true);
    struct Case {
        int level;
        const char* hunger;
    };
    const Case cases[] = {
        {0, "$1Famished"}, {2, "$6Hungry"}, {3, "$6"}, {5, "$0Bloated"}, {6, "$1Choking"}};
    // The line was shown before the loop, so each new level must reach it through the hero's own
    // change, without another setVisible call. Level 3 is the neutral one: a marker with no word.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hunger);
        hero->setHungerLevel(c.level);
        EXPECT_EQ(hunger.getText(), std::string(c.hunger));
    }
    hero->setThirstLevel(1);
    // Only the two-character marker is compared, which leaves the wording free.
    EXPECT_EQ(thirst.getText().value_or("").substr(0, 2), "$0");
    hero->setLevel(3);
    hero->gainExperience(0);
    experience.setVisible(true);
    EXPECT_EQ(experience.getText(), "$6(Level 3) Exp: " + std::to_string(hero->getExperience()) +
                                        " / " + std::to_string(hero->getNextLevel()));
    hero->setLevel(20);
    experience.setVisible(true);
    EXPECT_EQ(experience.getText(), std::string("$6(Level 20) Exp: Maxed Out"));
    // Without a hero the line empties.
    Singletons::player.reset();
    experience.setVisible(true);
    EXPECT_EQ(experience.getText(), std::string());
}

TEST_F(HudGauges, TheHealthTextAndFillKeepWithinTheirBox) {
    struct Text {
        int health, maximum;
        const char* text;
    };
    // The text keeps five characters: health padded on the right to two places, a slash, and the
    // maximum padded on the left to two. Health below zero reads as 0, but health above the
    // maximum is shown as it is.
    for (const Text& t :
         {Text{5, 30, "5 /30"}, Text{25, 30, "25/30"}, Text{9, 9, "9 / 9"}, Text{12, 9, "12/ 9"},
          Text{0, 7, "0 / 7"}, Text{-2, 7, "0 / 7"}, Text{-15, 30, "0 /30"}}) {
        EXPECT_EQ(HealthBarAnimation::getHealthText(t.health, t.maximum), t.text);
    }
    struct Fill {
        int health, maximum, width;
    };
    // The width is 160 * health / maximum, rounded down and kept within 0 to 160. So 1 of 3 gives
    // 53, and 45 of 30 would give 240 but stops at 160. A maximum of zero or less gives 0.
    for (const Fill& f : {Fill{30, 30, 160}, Fill{15, 30, 80}, Fill{1, 3, 53}, Fill{5, 0, 0},
                          Fill{5, -4, 0}, Fill{-3, 30, 0}, Fill{45, 30, 160}}) {
        SCOPED_TRACE(std::to_string(f.health) + " of " + std::to_string(f.maximum));
        EXPECT_EQ(HealthBarAnimation::getFillWidth(f.health, f.maximum), f.width);
    }
}

// The bar drawn over plain sheets: the fill in red, full pips green and empty ones blue.
class HealthBarDrawing : public HudGauges {
protected:
    void SetUp() override {
        HudGauges::SetUp();
        // The plate is fully transparent, so any pixel with alpha in the result was put there by
        // the fill, the pips or the text.
        writeSheet(HealthBarAnimation::HEALTH_BAR, 266, 90, [](int, int) { return 0u; });
        writeSheet(HealthBarAnimation::HEALTH_LEVEL, 160, 25, [](int, int) { return 0xFFFF0000u; });
        // Two cells of 21 pixels side by side: the left one is the empty pip, the right one the
        // full pip.
        writeSheet(HealthBarAnimation::ENERGY_LEVEL, 42, 21,
                   [](int x, int) { return x < 21 ? 0xFF0000FFu : 0xFF00FF00u; });
    }
    void TearDown() override {
        for (const char* name : {HealthBarAnimation::HEALTH_BAR, HealthBarAnimation::HEALTH_LEVEL,
                                 HealthBarAnimation::ENERGY_LEVEL}) {
            // Dropped from the manager so that a later test does not get these painted sheets in
            // place of its own.
            ImageManager::unloadManagedImage(*ImageDefines::getImagePath(name));
        }
        HudGauges::TearDown();
    }
    static std::shared_ptr<Image> draw(HealthBarAnimation& bar) {
        auto target = Image::create(bar.getWidth(), bar.getHeight());
        Graphics g(target);
        bar.update(g);
        // Pending drawing must reach the image before its pixels are read.
        g.flush();
        return target;
    }
};

TEST_F(HealthBarDrawing, PipsShowEnergyAndTheFillShowsHealth) {
    HealthBarAnimation bar(0, 0);
    ASSERT_EQ(bar.getWidth(), 266);
    hero->setAbilities(7, 7, 7, 7);
    const int pips = hero->getMaxEnergy();
    // With pips - 1 of them full, at least two are needed to see both a full and an empty one.
    ASSERT_GE(pips, 2);
    hero->adjustEnergy(-hero->getMaxEnergy());
    hero->adjustEnergy(pips - 1);
    hero->setHealth(hero->getMaxHealth() / 2);
    const auto image = draw(bar);
    for (int i = 0; i < pips; ++i) {
        SCOPED_TRACE(i);
        // Pips are 21 wide but stand 17 apart, so neighbours overlap by 4 pixels. Sampling 10 in
        // from the left edge avoids the shared strip: x is 54 for the first pip and 71 for the
        // second.
        const std::uint32_t centre = image->getRGB(44 + i * 17 + 10, 72 + 10);
        EXPECT_EQ(centre, i < pips - 1 ? 0xFF00FF00u : 0xFF0000FFu);
    }
    EXPECT_EQ(image->getRGB(44 + pips * 17 + 10, 72 + 10) >> 24, 0u);
    const int fill = HealthBarAnimation::getFillWidth(hero->getHealth(), hero->getMaxHealth());
    // The fill starts at x 48. With 15 of 30 it is 80 wide, so x 127 is red and x 129 is clear.
    EXPECT_EQ(image->getRGB(48 + fill - 1, 40 + 24), 0xFFFF0000u);
    EXPECT_EQ(image->getRGB(48 + fill + 1, 40 + 24) >> 24, 0u);

    // Without a maximum the trough stays empty, and a change marks the bar for drawing.
    EXPECT_FALSE(bar.isRepaint());
    bar.handleCreatureEvent(CreatureEvent(CreatureEvent::HEALTH_MODIFIED, hero.get(), 0));
    EXPECT_TRUE(bar.isRepaint());
    bar.handleCreatureEvent(CreatureEvent(CreatureEvent::HUNGER_MODIFIED, hero.get(), 0));
    Singletons::player.reset();
    const auto bare = draw(bar);
    EXPECT_EQ(bare->getRGB(49, 41) >> 24, 0u);
}

TEST_F(HealthBarDrawing, ALongNameWithItsTitleStaysOnThePlate) {
    HealthBarAnimation bar(0, 0);
    ASSERT_EQ(bar.getWidth(), 266);
    // Looks for any pixel with alpha in rows 10 to 39; the right bound is not included.
    const auto inkIn = [](const Image& image, int left, int right) {
        for (int x = left; x < right; ++x) {
            for (int y = 10; y < 40; ++y) {
                if (image.getRGB(x, y) >> 24 != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    hero->setName(std::string("Wilhelmina"));
    hero->setTitle(std::string("the Alchemist"));
    const auto titled = draw(bar);
    EXPECT_TRUE(inkIn(*titled, 50, 70)) << "the name starts where it always does";
    EXPECT_FALSE(inkIn(*titled, 266 - 9, 266)) << "and ends before the face's margin";
    // A short name keeps the full size: it reaches as far right as before.
    hero->setName(std::string("Al"));
    hero->setTitle(std::nullopt);
    const auto plain = draw(bar);
    // With no title only "Al" is drawn, from x 50. Ink in the last four columns of its full-size
    // width shows that the text was not shrunk.
    const int full = FontMetrics(FontDefines::getDefaultValueFont()).stringWidth("Al");
    EXPECT_TRUE(inkIn(*plain, 50 + full - 4, 50 + full));
}

} // namespace
} // namespace quarn
