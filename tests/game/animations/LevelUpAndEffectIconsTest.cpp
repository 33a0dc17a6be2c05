/*
 * Tests the banner that announces a new level and the small icons that show effects, cooldowns and
 * items. The banner is stepped through its life with a manual clock, and its position, opacity,
 * sounds and events are checked at chosen moments. The icons are drawn from sheets made for the
 * test, in which the colour of each cell encodes its number, so one pixel tells which cell was
 * drawn. Each test draws by hand, because the checks on position and on pending changes depend on
 * when the last frame was drawn.
 */
#include "animations/EffectAnimation.h"
#include "animations/LevelUpAnimation.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Potion.h"
#include "gfx/AnimationEvent.h"
#include "gfx/AnimationListener.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Keeps the ids in the order they arrive, so a test can compare the whole history at once.
class EventLog : public AnimationListener {
public:
    void handleAnimationEvent(AnimationEvent& event) override { ids.push_back(event.getID()); }
    std::vector<int> ids;
};

class LevelUpBanner : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        surface = std::make_unique<Sequencer>(640, 400);
        // The first pair is the start, above the surface. The tests find the banner at rest at the
        // second pair, (160, 100).
        banner = std::make_shared<LevelUpAnimation>(160, -100, 160, 100);
        banner->addAnimationListener(&events);
        surface->setRoot(banner);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the log goes before the banner. The banner
        // must drop its pointer to the log first.
        banner->removeAnimationListener(&events);
        surface.reset();
        GameTest::TearDown();
    }
    // Advances the clock, then draws one frame at that time. The tests pass 0 right after
    // animate() to draw the first frame of the drop, and later steps add up from there.
    void frameAfter(std::int64_t ms) {
        clock.advance(ms);
        surface->drawFrame();
    }

    ManualClock clock;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<LevelUpAnimation> banner;
    EventLog events;
};

TEST_F(LevelUpBanner, ChimesExceptWhereTheAbilityOverlayPlaysItsOwn) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        banner->animate(level);
        // The quiet levels are every third one from 2 on, those that leave a remainder of 2 when
        // divided by 3. Taking the output empties it, so each level is checked for its own cue
        // only.
        const bool quiet = level == 2 || level == 5 || level == 8 || level == 11 || level == 14 ||
                           level == 17 || level == 20;
        EXPECT_EQ(output->take(), quiet
                                      ? std::vector<std::string>{}
                                      : std::vector<std::string>{LevelUpAnimation::LEVEL_UP_SOUND});
        EXPECT_EQ(banner->getLevel(), level);
    }
}

// The steps add up to a timeline: y -100 at 0 ms, 116 at 800, at rest at 100 at 1000, still opaque
// at 4990, half faded at 5500 and hidden at 6100.
TEST_F(LevelUpBanner, DropsHoldsOpaqueForFiveSecondsAndHidesAfterSix) {
    EXPECT_FALSE(banner->isVisible());
    banner->animate(4);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(events.ids, std::vector<int>{AnimationEvent::ANIMATION_STARTED});
    frameAfter(0);
    EXPECT_EQ(banner->getLocation(), (Animation::Point{160, -100}));
    frameAfter(800); // the drop ends past the rest position
    EXPECT_EQ(banner->getLocation(), (Animation::Point{160, 116}));
    frameAfter(200);
    EXPECT_EQ(banner->getLocation(), (Animation::Point{160, 100}));
    frameAfter(3990);
    EXPECT_DOUBLE_EQ(banner->getOpacity(), 1.0);
    EXPECT_TRUE(banner->isVisible());
    frameAfter(510); // half way through the fade
    EXPECT_NEAR(banner->getOpacity(), 0.5, 0.02);
    frameAfter(600);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(events.ids, (std::vector<int>{AnimationEvent::ANIMATION_STARTED,
                                            AnimationEvent::ANIMATION_ENDED}));
}

// The second level arrives while the first is still being shown, so the log holds two starts and
// no end.
TEST_F(LevelUpBanner, ASecondLevelStartsTheDropAgainWithTheNewerLevel) {
    banner->animate(6);
    frameAfter(0);
    frameAfter(3000);
    EXPECT_EQ(banner->getLocation(), (Animation::Point{160, 100}));
    banner->animate(7);
    frameAfter(0);
    EXPECT_EQ(banner->getLocation(), (Animation::Point{160, -100}));
    EXPECT_EQ(banner->getLevel(), 7);
    EXPECT_EQ(events.ids, (std::vector<int>{AnimationEvent::ANIMATION_STARTED,
                                            AnimationEvent::ANIMATION_STARTED}));
    // Hidden from outside (the hero died), it stays hidden, and the next level shows it again
    // from above.
    banner->setVisible(false);
    // Together 6100 ms, past the whole run, so neither the holding time nor the end of the
    // animation may bring the banner back.
    frameAfter(5000);
    frameAfter(1100);
    EXPECT_FALSE(banner->isVisible());
    banner->animate(8);
    frameAfter(0);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->getLocation(), (Animation::Point{160, -100}));
}

// Icons over a sheet whose every cell has its own colour, and clock faces likewise.
class EffectIcons : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        // 300 px in cells of 30 make ten columns and ten rows, numbered row by row. A pixel at
        // (150, 120) is in column 5 of row 4, which is icon 45.
        writeSheet(EffectAnimation::EFFECT_ICONS, 300, 300,
                   [](int x, int y) { return iconColour((y / 30) * 10 + x / 30); });
        // 264 px in cells of 24 make eleven faces, 0 to 10, which is why twelve turns have no
        // face.
        writeSheet(EffectAnimation::EFFECT_CLOCK, 264, 24,
                   [](int x, int) { return clockColour(x / 24); });
        hero = Player::create();
        Singletons::tooltip = std::make_shared<ToolTipAnimation>();
    }
    void TearDown() override {
        // The sheets are dropped by path, so a later test does not find these coloured cells in
        // place of other pictures.
        for (const char* name : {EffectAnimation::EFFECT_ICONS, EffectAnimation::EFFECT_CLOCK}) {
            ImageManager::unloadManagedImage(*ImageDefines::getImagePath(name));
        }
        GameTest::TearDown();
    }
    // The number goes into the low bits and the clock's into the red ones, so the two cannot be
    // confused: icon 45 is 0xFF00002E and face 10 is 0xFF0B0000. Full alpha keeps both apart from
    // an untouched pixel, which reads 0.
    static std::uint32_t iconColour(int icon) { return 0xFF000000u | std::uint32_t(icon + 1); }
    static std::uint32_t clockColour(int face) {
        return 0xFF000000u | std::uint32_t(face + 1) << 16;
    }
    // Draws the icon on an empty picture of its own size and flushes before the pixels are read.
    // Drawing also settles what the icon last showed, which changesByItself() is compared with.
    static std::shared_ptr<Image> draw(EffectAnimation& icon) {
        auto target = Image::create(icon.getWidth(), icon.getHeight());
        Graphics g(target);
        icon.update(g);
        g.flush();
        return target;
    }
    std::shared_ptr<Effect> effect(int type, int turns) {
        return std::make_shared<Effect>(type, turns, 1, hero, std::nullopt);
    }

    std::shared_ptr<Player> hero;
};

TEST_F(EffectIcons, TheClockShowsOnlyForElevenTurnsOrFewer) {
    EffectAnimation icon(0, 0);
    ASSERT_EQ(icon.getWidth(), 30);
    struct Case {
        const char* name;
        std::function<void()> set;
        int iconNumber;
        int face;
    };
    // The cases share one icon and run in order. A face is the number of turns less one, from 1 to
    // 11, and -1 means no clock; zero turns means permanent. The slowed case follows a cooldown of
    // 5, so it shows that the old duration does not carry over.
    const Case cases[] = {
        {"eleven turns", [&] { icon.setEffect(effect(Effects::ASLEEP, 11)); }, 45, 10},
        {"twelve turns", [&] { icon.setEffect(effect(Effects::ASLEEP, 12)); }, 45, -1},
        {"one turn", [&] { icon.setEffect(effect(Effects::BLINDED, 1)); }, 46, 0},
        {"permanent", [&] { icon.setEffect(effect(Effects::BLINDED, 0)); }, 46, -1},
        {"amulet cooldown",
         [&] {
             icon.setSpecialEffect(EffectAnimation::AMULET_COOLDOWN);
             icon.setSpecialDuration(5);
         },
         98, 4},
        {"cooldown then slowed", [&] { icon.setSpecialEffect(EffectAnimation::MAIN_HAND_SLOWED); },
         95, -1},
        {"nothing", [&] { icon.setSpecialEffect(0); }, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(icon.getIconNumber(), c.iconNumber);
        EXPECT_EQ(icon.getClockFace(), c.face);
        const auto image = draw(icon);
        // The icon's own cell, and over it (top left of the face) the clock.
        EXPECT_EQ(image->getRGB(28, 28), c.iconNumber ? iconColour(c.iconNumber) : 0u);
        EXPECT_EQ(image->getRGB(5, 5), c.face >= 0    ? clockColour(c.face)
                                       : c.iconNumber ? iconColour(c.iconNumber)
                                                      : 0u);
    }
}

// The rules count an effect's turns down without telling its icon: the icon finds the change
// itself, so that the surface draws a frame for it and for nothing else.
TEST_F(EffectIcons, TheIconChangesByItselfWhenWhatItShowsIsNoLongerWhatItDrew) {
    EffectAnimation icon(0, 0);
    EXPECT_TRUE(icon.changesByItself()) << "never drawn";
    const auto sleep = effect(Effects::ASLEEP, 5);
    icon.setEffect(sleep);
    draw(icon);
    EXPECT_FALSE(icon.changesByItself());
    // The icon shares the effect, so changing its duration is enough. Going from 5 turns to 4
    // moves the clock from face 4 to 3, while 20 turns leave no face at all.
    sleep->setDuration(4);
    EXPECT_TRUE(icon.changesByItself()) << "the clock turned";
    draw(icon);
    EXPECT_FALSE(icon.changesByItself());
    sleep->setDuration(20);
    EXPECT_TRUE(icon.changesByItself()) << "the clock vanished";
    draw(icon);
    icon.setItem(std::make_shared<Potion>());
    EXPECT_TRUE(icon.changesByItself()) << "an item in place of the effect";
}

// An icon shows one thing at a time: setting an item clears the special effect and its clock, and
// setting an effect afterwards clears the item.
TEST_F(EffectIcons, AnItemShowsItsPictureAndNeverAStatusOrClock) {
    EffectAnimation icon(0, 0);
    icon.setSpecialEffect(EffectAnimation::AMULET_COOLDOWN);
    icon.setSpecialDuration(3);
    auto item = std::make_shared<Potion>();
    icon.setItem(item);
    EXPECT_EQ(icon.getSpecialEffect(), 0);
    EXPECT_EQ(icon.getIconNumber(), 0);
    EXPECT_EQ(icon.getClockFace(), -1);
    // An item without a picture draws nothing at all.
    const auto image = draw(icon);
    EXPECT_EQ(image->getRGB(15, 15), 0u);
    icon.setEffect(effect(Effects::SLOWED, 4));
    EXPECT_EQ(icon.item(), nullptr);
}

TEST_F(EffectIcons, TipsExplainEachIconAndANumberOutsideTheSheetDrawsNothing) {
    const auto& tips = EffectAnimation::tooltips();
    for (int id = Effects::DIVINE_GRACE; id <= Effects::ROTTING_FLESH; ++id) {
        SCOPED_TRACE(id);
        // A search from the end that may start only at position 0 matches just the beginning, so a
        // result of 0 means the tip starts with this sentence; more text may follow.
        EXPECT_EQ(std::string(tips[std::size_t(id)])
                      .rfind("You are affected by " + *Effects::getEffectName(id) + ".", 0),
                  0u);
    }
    for (int id = Effects::AFRAID; id <= Effects::VITALISED; ++id) {
        EXPECT_EQ(std::string(tips[std::size_t(id)]).rfind("You are ", 0), 0u) << id;
    }
    EXPECT_STREQ(tips[10], "You are affected by Mirror Image.");
    // The arrow tips run on by count, one index for each: 1 arrow is at 80, so 12 are at 91.
    EXPECT_STREQ(tips[80], "You have 1 bolt or arrow equipped.");
    EXPECT_STREQ(tips[91], "You have 12 bolts or arrows equipped.");
    EXPECT_STREQ(tips[69], "Your strength is lowered by 1.");

    EffectAnimation icon(200, 100);
    icon.setEffect(effect(Effects::ON_FIRE, 3));
    // The position is relative to the icon. With the icon at (200, 100), the offset (10, 5) puts
    // the pointer at (210, 105), where the tip is expected.
    MouseEvent enter(MouseEvent::MOUSE_ENTERED, 0, 0, 10, 5, 0, false, MouseEvent::NOBUTTON);
    icon.handleMouseEvent(enter);
    std::string shown = Singletons::tooltip->getText().value_or("");
    // The tooltip breaks long text into lines, so the breaks are turned back into spaces before
    // comparing it with the tip.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, tips[60]);
    EXPECT_TRUE(Singletons::tooltip->isVisible());
    // The tip's right edge and top stand at the pointer.
    EXPECT_EQ(Singletons::tooltip->getX() + Singletons::tooltip->getContentWidth(), 210);
    EXPECT_EQ(Singletons::tooltip->getY(), 105);
    MouseEvent exit(MouseEvent::MOUSE_EXITED, 0, 0, 10, 5, 0, false, MouseEvent::NOBUTTON);
    icon.handleMouseEvent(exit);
    EXPECT_FALSE(Singletons::tooltip->isVisible());

    // A special code beyond the sheet, as a damaged save could hold: no picture, no text.
    icon.setSpecialEffect(150);
    EXPECT_EQ(draw(icon)->getRGB(15, 15), 0u);
    icon.handleMouseEvent(enter);
    EXPECT_EQ(Singletons::tooltip->getText(), std::nullopt);
}

} // namespace
} // namespace quarn
