/*
 * Drives HeroScreen through its own fields and buttons and compares what it shows, which codes
 * reach the client and which Player it builds. The fixture puts a new KeyConfig into Singletons,
 * builds the screen and shows it. A test then changes a field and reports the change with act, tab
 * or backTab, after which the screen must have settled its ranges, buttons and focus. Challenges
 * and heritages come from the shared KeyConfig, so they have to be set before the screen is shown
 * again. Showing the screen afresh is also how the table tests return to the starting form between
 * rows.
 */
#include "screens/HeroScreen.h"

#include "ScreenTestSupport.h"

#include "animations/HeroAnimation.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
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
        // A new config for each test keeps the challenges and heritages that account writes from
        // leaking into the next one. It is in place before the screen is built and shown.
        Singletons::keyConfig = std::make_shared<KeyConfig>();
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
    // Pairs each field's lowest and highest value, so that a test can compare the limits of all
    // abilities with one array. The limits shift while points are spent, which is why they are
    // read from the fields every time.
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
        // Goes through the abilities by index and only raises them: a field at or above its target
        // is left alone. The action after each step lets the screen count the point before the
        // next one. The target must be reachable with the points left, because a field that
        // refused a step would keep the loop running for ever.
        for (int i = 0; i < HeroScreen::ABILITIES; ++i) {
            const auto& field = screen->getAbilityField(i);
            while (field->getValue() < target[i]) {
                field->setValue(field->getValue() + 1);
                act(*screen, field);
            }
        }
    }
    // A profile holding the challenges and heritages, shown afresh as after a log-in.
    void account(int challenges, int heritages) {
        Singletons::keyConfig->setChallenges(challenges);
        Singletons::keyConfig->setHeritages(heritages);
        screen->setVisible(true);
    }
    // Both sexes have their own set of looks fields. The current sex is asked on each call, so the
    // same index leads to the other set after a swap.
    const std::shared_ptr<SelectionFieldAnimation>& look(int which) const {
        return screen->getLooksField(screen->isFemale(), which);
    }
    // Picks a choice by index, as the arrows do.
    void choose(int which, int index) {
        look(which)->setIndex(index);
        act(*screen, look(which));
    }
    // Names the hero and spends all four points, 2 + 2 from the male start of 6, 6, 6, 6. The
    // female's first field goes no higher than 7, so this target suits the male form alone. A
    // second hero needs a fresh showing first, since spend never lowers a field.
    std::shared_ptr<Player> finish() {
        screen->getNameField()->setText("Conan");
        spend({8, 8, 6, 6});
        return screen->getPlayer();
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
    // A field may rise to two above its start, but no further than the points left allow. The male
    // starts with 6 to 8 everywhere; after 8, 6, 7, 7 the cost is 2 + 0 + 1 + 1 = 4, nothing
    // remains, and each upper limit falls to the current value. The second field is then held at 6
    // to 6. The female's 5, 8, 6, 9 costs 0 + 2 + 0 + 2 and closes the ranges in the same way.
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
        // The female row runs on the screen the male row has just used up, so its start values
        // also show that changing the sex gives all four points back.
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
        // Clearing the text is enough to lock Accept; no action is sent for it. The press that
        // follows must then send nothing, and as the codes are never cleared, the check covers
        // both rows.
        screen->getNameField()->setText("");
        EXPECT_FALSE(screen->getAcceptButton()->isEnabled()) << "no name";
        act(*screen, screen->getAcceptButton());
        EXPECT_TRUE(screenClient->codes.empty());
    }
}

TEST_F(HeroScreenTest, TabPassesOverFieldsThatCannotMove) {
    // This spread uses all points and leaves the second field with 6 as both lower and upper
    // limit. Tab from the first field must therefore land on the third, and going back must skip
    // the same field.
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
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(values(), (Values{5, 6, 6, 7}));
    EXPECT_EQ(screenClient->lastFocused(), screen->getNameField());
    act(*screen, screen->getNameField(), Animation::FOCUS_TRAVERSE_ESCAPE);
    EXPECT_FALSE(screen->isFemale());
    // Back at the male, the values are the plain start and not the 8, 6, 7, 7 spent before: a swap
    // drops the spread of the sex it leaves.
    EXPECT_EQ(values(), (Values{6, 6, 6, 6}));
}

TEST_F(HeroScreenTest, AcceptAndLogoutSendTheirCodesOnce) {
    screen->getNameField()->setText("Conan");
    spend({8, 8, 6, 6});
    act(*screen, screen->getAcceptButton());
    // Sending the form locks Accept at once, so a second press cannot ask for the hero again,
    // while Logout still works.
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
    // Here the name is kept and the focus goes straight to Accept, so the same hero can be made
    // again with one press. The ordinary showing below forgets the name and the spent points.
    EXPECT_EQ(screen->getHeroName(), std::string("Conan"));
    EXPECT_EQ(screenClient->lastFocused(), screen->getAcceptButton());
    screen->setVisible(true);
    EXPECT_FALSE(screen->getHeroName());
    EXPECT_EQ(values(), (Values{6, 6, 6, 6}));
}

TEST_F(HeroScreenTest, CloakAndTitleFieldsFollowTheChallenges) {
    using R = RewardDefines;
    const int firstTitle = 1; // the challenge whose reward is CHALLENGE_REWARDS[0]
    struct Case {
        const char* what;
        int challenges;
        bool styleOn;
        int styles;
        bool colorOn;
        int colors;
        bool titleOn;
    };
    // The first style entry means no cloak, so one won cloak gives 2 entries and the last row
    // gives 6. Gray is there as soon as cloaks are, but a single colour is no choice: with 1 entry
    // the colour field stays locked, and red makes it 2 and opens it. The zeros of the first row
    // are not compared.
    const Case cases[] = {
        {"nothing won", 0, false, 0, false, 0, false},
        {"bad romance alone", R::BAD_ROMANCE, true, 2, false, 1, false},
        {"all cloaks, red and a title",
         R::BAD_ROMANCE | R::UNDEAD_PARTY | R::THE_RED_MIST | firstTitle, true, 6, true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        account(c.challenges, 0);
        EXPECT_EQ(look(HeroScreen::CLOAK_STYLE)->isEnabled(), c.styleOn);
        EXPECT_EQ(look(HeroScreen::CLOAK_COLOR)->isEnabled(), c.colorOn);
        EXPECT_EQ(look(HeroScreen::TITLE)->isEnabled(), c.titleOn);
        EXPECT_EQ(look(HeroScreen::TITLE)->getTitle(), std::string("Select Title"));
        if (c.styleOn) {
            EXPECT_EQ(look(HeroScreen::CLOAK_STYLE)->getSelections(), c.styles);
            EXPECT_EQ(look(HeroScreen::CLOAK_COLOR)->getSelections(), c.colors);
            EXPECT_EQ(look(HeroScreen::CLOAK_COLOR)->getIndex(), 0);
        }
        // Tab from the hair colour passes over every locked field.
        tab(*screen, look(HeroScreen::HAIR_COLOR));
        // The branches hold pointers to different field types, so each is converted to the common
        // base to give the conditional one type.
        EXPECT_EQ(screenClient->lastFocused(),
                  c.styleOn ? std::shared_ptr<Animation>(look(HeroScreen::CLOAK_STYLE))
                            : std::shared_ptr<Animation>(screen->getAbilityField(0)));
        backTab(*screen, screen->getAbilityField(0));
        // Going back from the first ability finds the last open looks field. With bad romance
        // alone the title and the colour are locked, so the focus lands on the cloak style.
        EXPECT_EQ(screenClient->lastFocused(),
                  c.titleOn   ? std::shared_ptr<Animation>(look(HeroScreen::TITLE))
                  : c.colorOn ? std::shared_ptr<Animation>(look(HeroScreen::CLOAK_COLOR))
                  : c.styleOn ? std::shared_ptr<Animation>(look(HeroScreen::CLOAK_STYLE))
                              : std::shared_ptr<Animation>(look(HeroScreen::HAIR_COLOR)));
        const auto hero = finish();
        ASSERT_TRUE(hero);
        EXPECT_FALSE(hero->isCloaked() || hero->isLeftCloak() || hero->isRightCloak());
        EXPECT_FALSE(hero->getTitle());
        if (c.styleOn) {
            // The hero stores the colour as one less than the entry, so gray, entry 0, becomes -1.
            // The green cloak in the next test follows the same rule.
            EXPECT_EQ(hero->getCloakColor(), -1) << "the gray entry";
        }
    }
}

TEST_F(HeroScreenTest, TheChosenLooksReachThePreviewAndTheHero) {
    using R = RewardDefines;
    account(R::BAD_ROMANCE | R::UNDEAD_PARTY | R::THE_RED_MIST | R::POISON_BLADE | 1, 0);
    const auto& preview = screen->getPreview(false);
    EXPECT_EQ(look(HeroScreen::HAIR_STYLE)->getIndex(), 7) << "the male starts at the last style";
    EXPECT_EQ(preview->getHairStyle(), 7);
    struct Case {
        int style; // the field's index into the unlocked styles
        bool full, left, right;
    };
    // The first three styles set one flag each; 4 and 5 combine the full cloak with the left or
    // the right one. Index 0, no cloak, is left to the test above.
    const Case cases[] = {{1, true, false, false},
                          {2, false, true, false},
                          {3, false, false, true},
                          {4, true, true, false},
                          {5, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Each row needs its four points back for finish, and looks that do not come from the row
        // before. The hair style is not chosen here, so the hero's 7 below is the male's starting
        // style.
        screen->setVisible(true);
        choose(HeroScreen::BASE_COLOR, 3);
        choose(HeroScreen::HAIR_COLOR, 2);
        choose(HeroScreen::CLOAK_STYLE, c.style);
        choose(HeroScreen::CLOAK_COLOR, 2); // green, after gray and red
        choose(HeroScreen::TITLE, 1);
        EXPECT_EQ(preview->getBaseColor(), 3);
        EXPECT_EQ(preview->getHairColor(), 2);
        EXPECT_EQ(preview->getCloakStyle(), c.style);
        EXPECT_EQ(preview->getCloakColor(), R::GREEN_CLOAK);
        EXPECT_EQ(look(HeroScreen::TITLE)->getTitle(), std::string(R::CHALLENGE_REWARDS[0]));
        const auto hero = finish();
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->getBaseColor(), 3);
        EXPECT_EQ(hero->getHairStyle(), 7);
        EXPECT_EQ(hero->getHairColor(), 2);
        EXPECT_EQ(hero->isCloaked(), c.full);
        EXPECT_EQ(hero->isLeftCloak(), c.left);
        EXPECT_EQ(hero->isRightCloak(), c.right);
        EXPECT_EQ(hero->getCloakColor(), R::GREEN_CLOAK - 1);
        EXPECT_EQ(hero->getTitle(), std::string(R::CHALLENGE_REWARDS[0]));
    }
    // The other sex's looks start afresh and are the only ones shown.
    act(*screen, screen->getNameField(), Animation::FOCUS_TRAVERSE_ESCAPE);
    EXPECT_TRUE(screen->getFaceLayer(true)->isVisible());
    EXPECT_FALSE(screen->getFaceLayer(false)->isVisible());
    EXPECT_EQ(look(HeroScreen::HAIR_STYLE)->getIndex(), 0);
    EXPECT_EQ(look(HeroScreen::CLOAK_STYLE)->getIndex(), 0);
    EXPECT_EQ(look(HeroScreen::TITLE)->getTitle(), std::string("Select Title"));
    // Enabling after a refusal keeps a locked field locked.
    account(0, 0);
    screen->setEnabled(false);
    screen->setEnabled(true);
    EXPECT_FALSE(look(HeroScreen::CLOAK_STYLE)->isEnabled());
    // Asking for the sex that is not shown keeps the check right whichever one the showing has
    // selected.
    EXPECT_FALSE(screen->getFaceLayer(!screen->isFemale())->isEnabled());
}

TEST_F(HeroScreenTest, AnUntickedHeritageStaysHome) {
    using R = RewardDefines;
    account(0, R::SWORD_AND_BUCKLER | R::THE_INTERFACE_DOG);
    const auto& sword = screen->getHeritageBox(3);
    EXPECT_TRUE(sword->isEnabled());
    EXPECT_TRUE(screen->isRewardChecked(R::SWORD_AND_BUCKLER));
    EXPECT_FALSE(screen->getHeritageBox(0)->isEnabled()) << "not owned";
    EXPECT_FALSE(screen->isRewardChecked(R::WIZARD_STAFF));
    EXPECT_FALSE(screen->isRewardChecked(R::THE_INTERFACE_DOG)) << "not an item heritage";
    // The value 3 is 1 | 2, two heritages at once; the question can be answered for one bit at a
    // time only.
    EXPECT_FALSE(screen->isRewardChecked(3)) << "not a single bit";
    struct Case {
        bool ticked;
        const char* weapon;
    };
    for (const Case c : {Case{true, "Sword"}, Case{false, "Dagger"}}) {
        SCOPED_TRACE(c.weapon);
        // The tick is set before the action is sent, so the action has to leave it as it is. If it
        // flipped the box as well, the hero would get the other row's weapon.
        sword->setChecked(c.ticked);
        act(*screen, sword, Animation::FOCUS_TRAVERSE_SELECT);
        EXPECT_EQ(sword->isChecked(), c.ticked) << "a heritage box only changes its own tick";
        const auto hero = finish();
        ASSERT_TRUE(hero);
        const auto weapon = hero->getEquippedItem(Equipment::PRI_MH);
        ASSERT_TRUE(weapon);
        EXPECT_EQ(weapon->getStoredName(), std::string(c.weapon));
        // The blessing is there in both rows, so unticking the sword takes away its own item and
        // nothing else.
        EXPECT_TRUE(weapon->isBlessed()) << "heritages from 8 on always apply";
        screen->setVisible(true);
    }
    // Enabled again after a refusal, every owned heritage is ticked again.
    sword->setChecked(false);
    screen->setEnabled(true);
    EXPECT_TRUE(sword->isChecked());
}

TEST_F(HeroScreenTest, TheDescriptionFollowsTheMouseOverTheHeritages) {
    const auto& desc = screen->getDescTextArea();
    const auto text = [&] { return desc->getText().value_or(""); };
    const std::string idle = text();
    const auto over = [&](int id, int box) {
        MouseEvent event(id, 0, 0, 1, 1, 0, false, 0);
        screen->handleMouseEvent(event, screen->getHeritageBox(box).get());
    };
    over(MouseEvent::MOUSE_ENTERED, 2);
    const std::string shown = text();
    EXPECT_NE(shown, idle);
    // The text belongs to the box entered last, here 2. Leaving 5 must not clear it; leaving 2
    // brings the idle text back.
    over(MouseEvent::MOUSE_EXITED, 5);
    EXPECT_EQ(text(), shown) << "leaving another box changes nothing";
    over(MouseEvent::MOUSE_EXITED, 2);
    EXPECT_EQ(text(), idle);
    // Accept takes mouse events too, but it is no heritage box and has no description to show.
    MouseEvent event(MouseEvent::MOUSE_ENTERED, 0, 0, 1, 1, 0, false, 0);
    screen->handleMouseEvent(event, screen->getAcceptButton().get());
    EXPECT_EQ(text(), idle);
}

} // namespace
} // namespace quarn
