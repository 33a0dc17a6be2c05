#include "screens/HeroScreen.h"

#include "ScreenTestSupport.h"

#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"

#include <gtest/gtest.h>

#include <array>

namespace quarn {
namespace {

using Values = std::array<int, HeroScreen::ABILITIES>;
using Ranges = std::array<std::pair<int, int>, HeroScreen::ABILITIES>;

class HeroScreenTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = std::make_unique<HeroScreen>(1280, 800);
        screen->setVisible(true);
    }
    Values values() const {
        Values v{};
        for (int i = 0; i < HeroScreen::ABILITIES; ++i) {
            v[i] = screen->getAbilityField(i)->getValue();
        }
        return v;
    }
    Ranges ranges() const {
        Ranges r{};
        for (int i = 0; i < HeroScreen::ABILITIES; ++i) {
            const auto& field = screen->getAbilityField(i);
            r[i] = {field->getMinimumValue(), field->getMaximumValue()};
        }
        return r;
    }
    // Moves the fields to the values one step at a time, as the arrows do.
    void spend(const Values& target) {
        for (int i = 0; i < HeroScreen::ABILITIES; ++i) {
            const auto& field = screen->getAbilityField(i);
            while (field->getValue() < target[i]) {
                field->setValue(field->getValue() + 1);
                act(*screen, field);
            }
        }
    }
    std::unique_ptr<HeroScreen> screen;
};

TEST_F(HeroScreenTest, PointBuyByTheSex) {
    struct Case {
        const char* what;
        bool female;
        Values start;
        Values spent;
        Ranges startRanges;
        Ranges spentRanges;
    };
    const Case cases[] = {
        {"male",
         false,
         {6, 6, 6, 6},
         {8, 6, 7, 7},
         {{{6, 8}, {6, 8}, {6, 8}, {6, 8}}},
         {{{6, 8}, {6, 6}, {6, 7}, {6, 7}}}},
        {"female",
         true,
         {5, 6, 6, 7},
         {5, 8, 6, 9},
         {{{5, 7}, {6, 8}, {6, 8}, {7, 9}}},
         {{{5, 5}, {6, 8}, {6, 6}, {7, 9}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        act(*screen, c.female ? screen->getFemaleBox() : screen->getMaleBox(),
            Animation::FOCUS_TRAVERSE_SELECT);
        EXPECT_EQ(screen->isFemale(), c.female);
        EXPECT_EQ(values(), c.start);
        EXPECT_EQ(ranges(), c.startRanges);
        EXPECT_EQ(screen->countRemaining(), 4);
        EXPECT_EQ(screen->getRemainingField()->getText(), std::string("4"));
        EXPECT_FALSE(screen->getAcceptButton()->isEnabled());
        EXPECT_FALSE(screen->getPlayer());
        screen->getNameField()->setText("Conan");
        EXPECT_FALSE(screen->getAcceptButton()->isEnabled()) << "points remain";
        spend(c.spent);
        EXPECT_EQ(values(), c.spent);
        EXPECT_EQ(ranges(), c.spentRanges);
        EXPECT_EQ(screen->getRemainingField()->getText(), std::string("0"));
        EXPECT_TRUE(screen->getAcceptButton()->isEnabled());
        const auto hero = screen->getPlayer();
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->getUnmodifiedName(), std::string("Conan"));
        EXPECT_EQ(hero->isFemale(), c.female);
        EXPECT_EQ(hero->getHealth(), hero->getMaxHealth());
        screen->getNameField()->setText("");
        EXPECT_FALSE(screen->getAcceptButton()->isEnabled()) << "no name";
        act(*screen, screen->getAcceptButton());
        EXPECT_TRUE(screenClient->codes.empty());
    }
}

TEST_F(HeroScreenTest, TabPassesOverFieldsThatCannotMove) {
    spend({8, 6, 7, 7});
    tab(*screen, screen->getAbilityField(HeroScreen::STRENGTH));
    EXPECT_EQ(screenClient->lastFocused(), screen->getAbilityField(HeroScreen::STAMINA));
    backTab(*screen, screen->getAbilityField(HeroScreen::STAMINA));
    EXPECT_EQ(screenClient->lastFocused(), screen->getAbilityField(HeroScreen::STRENGTH));
    // Without a name Accept is passed over too.
    tab(*screen, screen->getAbilityField(HeroScreen::CHARISMA));
    EXPECT_EQ(screenClient->lastFocused(), screen->getLogoutButton());
}

TEST_F(HeroScreenTest, EscapeSwapsTheSexAndStartsItAfresh) {
    spend({8, 6, 7, 7});
    act(*screen, screen->getAbilityField(HeroScreen::AGILITY), Animation::FOCUS_TRAVERSE_ESCAPE);
    EXPECT_TRUE(screen->isFemale());
    EXPECT_FALSE(screen->getMaleBox()->isChecked());
    EXPECT_EQ(values(), (Values{5, 6, 6, 7}));
    EXPECT_EQ(screenClient->lastFocused(), screen->getNameField());
    act(*screen, screen->getNameField(), Animation::FOCUS_TRAVERSE_ESCAPE);
    EXPECT_FALSE(screen->isFemale());
    EXPECT_EQ(values(), (Values{6, 6, 6, 6}));
}

TEST_F(HeroScreenTest, AcceptAndLogoutSendTheirCodesOnce) {
    screen->getNameField()->setText("Conan");
    spend({8, 8, 6, 6});
    act(*screen, screen->getAcceptButton());
    EXPECT_FALSE(screen->getAcceptButton()->isEnabled());
    act(*screen, screen->getLogoutButton());
    EXPECT_EQ(screenClient->codes,
              (std::vector<int>{ButtonDefines::CREATE_HERO_BUTTON, ButtonDefines::LOGOUT_BUTTON}));
    // Enabled again after a refusal, the last form is still there.
    screen->setEnabled(true);
    EXPECT_TRUE(screen->getAcceptButton()->isEnabled());
    EXPECT_EQ(values(), (Values{8, 8, 6, 6}));
    // A fresh showing starts over; after a death the last creation is offered again.
    screen->setVisibleAfterDeathScreen();
    EXPECT_EQ(screen->getHeroName(), std::string("Conan"));
    EXPECT_EQ(screenClient->lastFocused(), screen->getAcceptButton());
    screen->setVisible(true);
    EXPECT_FALSE(screen->getHeroName());
    EXPECT_EQ(values(), (Values{6, 6, 6, 6}));
}

} // namespace
} // namespace quarn
