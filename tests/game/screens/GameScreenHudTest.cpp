/*
 * Builds the whole game screen offscreen and checks its heads-up display in two ways. Layout tests
 * build it at several window sizes and compare positions, measured texts and painted pixels.
 * Behaviour tests prepare a hero, mostly enter play, send creature notices to the screen and look
 * at which icons, views and overlays show. Many of the parts are reached through Singletons, so a
 * hero must be made before enterGame or a notice needs it, and tests that play leave with
 * exitGame.
 */
#include "animations/AbilityAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/EffectAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/HealthBarAnimation.h"
#include "animations/LevelUpAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/ResistanceAnimation.h"
#include "animations/StatusAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Trainer.h"
#include "equipment/Amulet.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "gfx/FontManager.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Target.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "screens/AbilityGainScreen.h"
#include "screens/GameScreen.h"
#include "screens/TalentGainScreen.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Owns one screen at a time and supplies the hero and the notices. The helpers that use the screen
// need build to have run first.
class GameScreenHud : public test::GameTest {
protected:
    // The screen is destroyed while the base fixture is still standing. The tile size is global,
    // so it is put back to 32 for whichever test runs next.
    void TearDown() override {
        screen.reset();
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }
    // The tile size must be set before the constructor runs, because the layout depends on it: a
    // height of 900 gives 48, while 600 and 800 give 32. On a second call the new screen is
    // constructed before the old one is destroyed, and references into the old one are then dead.
    // Loops that enter play therefore reset the screen at the end of each pass.
    GameScreen& build(int w, int h) {
        ImageDefines::setTileSize(h >= 900 ? 48 : 32);
        screen = std::make_unique<GameScreen>(w, h);
        return *screen;
    }
    // The hero becomes the global player but stands in no level yet. Each call replaces the player
    // before it.
    std::shared_ptr<Player> makeHero() {
        auto hero = Player::create();
        hero->setName("Ann");
        Singletons::player = hero;
        return hero;
    }
    // Hands the notice straight to the screen, so it works without enterGame having been called.
    // The extra value depends on the notice: for TRAINER_ACTIVATED it is the trainer's kind.
    void tell(const std::shared_ptr<Player>& hero, int id, int oldValue = 0) {
        screen->handleCreatureEvent(CreatureEvent(id, hero.get(), oldValue));
    }
    std::vector<int> shownBuffs() const { return shown(true); }
    std::vector<int> shownDebuffs() const { return shown(false); }

    std::unique_ptr<GameScreen> screen;

private:
    // Collects the special codes of the visible icons in slot order. Hidden slots are skipped, so
    // the result tells which signs show and in what order, but not whether there are gaps between
    // them.
    std::vector<int> shown(bool buffs) const {
        std::vector<int> icons;
        for (int i = 0; i < GameScreen::EFFECT_ICONS; ++i) {
            const auto& icon = buffs ? screen->getBuffIcon(i) : screen->getDebuffIcon(i);
            if (icon->isVisible()) {
                icons.push_back(icon->getSpecialEffect());
            }
        }
        return icons;
    }
};

TEST_F(GameScreenHud, PlacesTheHudForBothTileSizes) {
    // Expected pixels for one window size. pitch is the distance from one effect icon to the next,
    // across and down; gaugeX is relative to the gauge layer, the rest to the screen.
    struct Layout {
        int w, h;
        int buffX, buffY, debuffX, pitch;
        std::vector<int> gaugeX;
        int tipX, tipY, barX;
    };
    const std::vector<Layout> layouts = {
        {960,
         600,
         319,
         8,
         613,
         27,
         {-5, 110, 225, 340, 455, 538, 621, 704, 787, 870},
         687,
         339,
         347},
        {1440,
         900,
         477,
         12,
         916,
         41,
         {-5, 168, 341, 514, 687, 811, 935, 1059, 1183, 1307},
         1028,
         522,
         521},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.w);
        GameScreen& s = build(l.w, l.h);
        EXPECT_EQ(s.getBuffIcon(0)->getX(), l.buffX);
        EXPECT_EQ(s.getBuffIcon(0)->getY(), l.buffY);
        EXPECT_EQ(s.getDebuffIcon(0)->getX(), l.debuffX);
        // Three to a row, buffs leftwards and debuffs rightwards.
        EXPECT_EQ(s.getBuffIcon(4)->getX(), l.buffX - l.pitch);
        EXPECT_EQ(s.getBuffIcon(4)->getY(), l.buffY + l.pitch);
        EXPECT_EQ(s.getDebuffIcon(14)->getX(), l.debuffX + 2 * l.pitch);
        EXPECT_EQ(s.getDebuffIcon(14)->getY(), l.buffY + 4 * l.pitch);

        const auto& layer = s.getDisplayLayer();
        // Four gauges are wide and six narrow. On the small screen the steps are 115 up to x 455
        // and 83 from there on; on the large one they are 173 and 124.
        ASSERT_EQ(layer->countChildren(), 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(layer->getChild(i)->getX(), l.gaugeX[std::size_t(i)]) << i;
        }
        // The layer is centred with a half width of 480 or 720, which comes to x 0 at both of
        // these sizes.
        EXPECT_EQ(layer->getX(), l.w / 2 - (l.h >= 900 ? 720 : 480));
        EXPECT_EQ(layer->getY() + layer->getHeight(), l.h) << "the gauges' lower rims show";

        EXPECT_EQ(Singletons::lootTips->getAnchorX(), l.tipX);
        EXPECT_EQ(Singletons::lootTips->getAnchorY(), l.tipY);
        EXPECT_EQ(s.getHealthBar()->getX(), l.barX);
        EXPECT_EQ(s.getHealthBar()->getY(), 0);
        EXPECT_EQ(s.getScreenRoot()->getLastChild(), Singletons::tooltip);
        EXPECT_FALSE(s.isVisible());
    }
}

// Where a gauge's value is drawn (right-aligned, a pixel in, its shadow a pixel right), in
// screen coordinates.
struct Span {
    int left, right;
};
// Measures the text as getShadowString returns it, not the raw label text. If the label ends at x
// 100 and the text is 20 wide, the text runs from 79 to 99 and the shadow reaches 100, so the span
// is 79 to 100.
Span valueSpan(const Animation& layer, const Animation& gauge, const LabelAnimation& value) {
    const std::string shown = LabelAnimation::getShadowString(value.getText().value_or(""));
    const int width = FontManager::getStringWidth(value.getFont(), shown);
    const int right = layer.getX() + gauge.getX() + value.getX() + value.getWidth() - 1;
    return {right - width, right + 1};
}

TEST_F(GameScreenHud, EveryGaugeValueStaysBetweenItsCaptionAndTheNextFrame) {
    constexpr int OVERLAP = 13; // the next gauge's frame starts this far before this one's end
    struct Shown {
        int modified, base;
    };
    // One and two digits, with the modified value equal to, above and below the base.
    const Shown values[] = {{7, 7}, {11, 11}, {18, 18}, {18, 9}, {3, 12}, {25, 25}};
    // The middle size keeps the small tiles in a wider window, so the layer no longer starts at
    // the screen's left edge.
    for (const auto& [w, h] : {std::pair{960, 600}, std::pair{1280, 800}, std::pair{1440, 900}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        GameScreen& s = build(w, h);
        const auto& layer = s.getDisplayLayer();
        // The newest log line stands above the gauges, not under their rims.
        const auto& newest = Singletons::combatLog->getLabel(CombatLogAnimation::LINES - 1);
        EXPECT_LE(Singletons::combatLog->getY() + newest->getY() + newest->getHeight(),
                  layer->getY());
        for (int i = 0; i < layer->countChildren(); ++i) {
            SCOPED_TRACE(i);
            const auto gauge = layer->getChild(i);
            EXPECT_LE(layer->getY() + gauge->getY() + gauge->getHeight(), h) << "cut at the foot";
            // The next frame begins OVERLAP pixels before this gauge's end; the last gauge's own
            // frame stands as wide there.
            const int frameStart = layer->getX() + gauge->getX() + gauge->getWidth() - OVERLAP;
            for (const Shown& v : values) {
                SCOPED_TRACE(std::to_string(v.modified) + " / " + std::to_string(v.base));
                int leftLimit = 0;
                Span span{};
                // The two kinds of gauge have different left limits. An ability has its caption as
                // child 0, and the value must clear that text; anything else has to be a
                // resistance, or the ASSERT stops the test.
                if (auto ability = std::dynamic_pointer_cast<AbilityAnimation>(gauge)) {
                    ability->setValue(v.modified, v.base);
                    const auto& caption = dynamic_cast<LabelAnimation&>(*gauge->getChild(0));
                    // One pixel for the inset of the caption's text and one at the end for its
                    // shadow, mirroring how valueSpan treats the value.
                    leftLimit = layer->getX() + gauge->getX() + caption.getX() + 1 +
                                FontManager::getStringWidth(caption.getFont(),
                                                            caption.getText().value_or("")) +
                                1;
                    span = valueSpan(*layer, *gauge, *ability->getValueLabel());
                } else {
                    auto resistance = std::dynamic_pointer_cast<ResistanceAnimation>(gauge);
                    ASSERT_TRUE(resistance);
                    resistance->setValue(v.modified, v.base);
                    // The value has always set over the icon's right side; it keeps to its
                    // own label.
                    const auto& label = *resistance->getValueLabel();
                    leftLimit = layer->getX() + gauge->getX() + label.getX();
                    span = valueSpan(*layer, *gauge, label);
                }
                // Both comparisons are strict, so a value that just touches the caption's end or
                // the next frame's first column already fails.
                EXPECT_GT(span.left, leftLimit) << "into the caption or out of the label";
                EXPECT_LT(span.right, frameStart) << "into the next frame";
            }
        }
    }
}

// Draws each gauge alone on an empty canvas and finds the first and last column that received
// paint. Comparing painted columns instead of gauge bounds matters because the bounds overlap on
// purpose while the visible frames must not.
TEST_F(GameScreenHud, GaugeFramesMeetEdgeToEdgeWithoutLyingUnderEachOther) {
    for (const auto& [w, h] : {std::pair{960, 600}, std::pair{1280, 800}, std::pair{1440, 900}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // A frame picture opaque to its edges, the hardest case for its neighbours.
        ImageDefines::setTileSize(h >= 900 ? 48 : 32);
        const int side = h >= 900 ? 66 : 48;
        // Written before the screen is built, so that the gauges find this picture when they are
        // made. Every pixel is opaque; the picture is 66 pixels wide and high for the large tiles
        // and 48 for the small ones.
        writeSheet("interface/defaultWindow.png", side, side, [](int, int) { return 0xff806040u; });
        GameScreen& s = build(w, h);
        const auto& layer = s.getDisplayLayer();
        // The columns, in layer coordinates, where each gauge's own frame puts paint.
        std::vector<std::pair<int, int>> painted;
        for (int i = 0; i < layer->countChildren(); ++i) {
            auto gauge = std::dynamic_pointer_cast<WindowAnimation>(layer->getChild(i));
            ASSERT_TRUE(gauge && gauge->getImage()) << "a gauge with its frame picture";
            auto canvas = Image::create(gauge->getWidth(), gauge->getHeight());
            {
                // The drawing context is released and leaves its scope before the canvas is read.
                Graphics g(canvas);
                gauge->update(g);
                g.release();
            }
            // Starts with the bounds crossed, so a gauge that paints nothing keeps first above
            // last and fails the ASSERT below.
            int first = gauge->getWidth(), last = -1;
            for (int x = 0; x < gauge->getWidth(); ++x) {
                for (int y = 0; y < gauge->getHeight(); ++y) {
                    // The top byte of the pixel is its alpha, so even faint paint counts.
                    if ((canvas->getRGB(x, y) >> 24) != 0) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
                }
            }
            ASSERT_LE(first, last) << i;
            painted.emplace_back(gauge->getX() + first, gauge->getX() + last);
        }
        // Written as i + 1 < size because the size is unsigned: size - 1 would wrap round on an
        // empty list.
        for (std::size_t i = 0; i + 1 < painted.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_LT(painted[i].second, painted[i + 1].first) << "under its right neighbour";
            // If one frame ends at column 110, the next may start at 111, touching it, or at 112,
            // leaving one bare column. 110 would overlap and 113 would show a gap.
            EXPECT_LE(painted[i + 1].first - painted[i].second, 2) << "a gap between frames";
        }
        // The first gauge itself stands at -5, so its frame must leave at least five empty columns
        // on the left to pass.
        EXPECT_GE(painted.front().first, 0) << "cut at the layer's left edge";
        EXPECT_LT(painted.back().second, layer->getWidth()) << "cut at its right edge";
    }
}

TEST_F(GameScreenHud, EffectIconsShowAtMostFifteenOfEachAndTheGearSigns) {
    GameScreen& s = build(960, 600);
    auto hero = makeHero();

    int added = 0;
    // Tries kinds in turn until 17 buffs have been accepted, two more than can be shown. addEffect
    // may refuse a kind, so only successes count, and the bound of 100 ends the loop if there are
    // too few.
    for (int kind = 0; kind < 100 && added < 17; ++kind) {
        if (Effects::isBuffEffect(kind) && hero->getEffects()->addEffect(kind, 20, 1, "test")) {
            ++added;
        }
    }
    ASSERT_EQ(added, 17);
    tell(hero, CreatureEvent::EFFECTS_CHANGED);
    EXPECT_EQ(shownBuffs().size(), 15u);
    EXPECT_TRUE(shownDebuffs().empty());

    // Gear alone: a bow with its arrows, an amulet cooling down.
    while (hero->getEffects()->getEffectCount() > 0) {
        hero->getEffects()->removeEffect(hero->getEffects()->getEffect(0));
    }
    hero->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Bow"));
    struct Quiver {
        const char* name;
        int count;
        std::vector<int> buffs;
    };
    // The arrow sign carries the supply in its code, so 20 arrows and 1 arrow give different
    // icons. Bolts do not fit the bow and give none; as they come last, that pass also proves that
    // the arrow sign of the pass before is taken away.
    const std::vector<Quiver> quivers = {
        {"Arrow", 20, {EffectAnimation::ARROWS_REMAINING + 11}},
        {"Arrow", 1, {EffectAnimation::ARROWS_REMAINING}},
        {"Bolt", 20, {}},
    };
    for (const Quiver& q : quivers) {
        SCOPED_TRACE(q.name);
        auto missiles = std::dynamic_pointer_cast<Arrow>(Item::createItem(q.name));
        ASSERT_TRUE(missiles);
        missiles->setItemCount(q.count);
        hero->getEquipment()->setItem(Equipment::PRI_OH, missiles);
        tell(hero, CreatureEvent::EQUIPMENT_CHANGED);
        EXPECT_EQ(shownBuffs(), q.buffs);
    }
    hero->getEquipment()->setItem(Equipment::PRI_OH, nullptr);
    tell(hero, CreatureEvent::EQUIPMENT_CHANGED);
    EXPECT_TRUE(shownBuffs().empty());

    // Gear can also raise a sign among the debuffs: a cooling amulet shows there with its
    // remaining cooldown of 7 as the duration.
    auto amulet = std::dynamic_pointer_cast<Amulet>(Item::createItem("Amulet of Protection"));
    ASSERT_TRUE(amulet);
    amulet->setCooldown(7);
    hero->getEquipment()->setItem(Equipment::AMULET, amulet);
    tell(hero, CreatureEvent::EQUIPMENT_CHANGED);
    ASSERT_EQ(shownDebuffs(), std::vector<int>{EffectAnimation::AMULET_COOLDOWN});
    EXPECT_EQ(s.getDebuffIcon(0)->getSpecialDuration(), 7);
}

// There is one sign for each unspent choice, and the challenge is met from six upwards. The
// expected flag is worked out from the hero's own count instead of being fixed for each level, so
// the test holds if the number of choices per level changes.
TEST_F(GameScreenHud, SixUnspentTalentChoicesCompleteTheProdigy) {
    build(960, 600);
    for (const int level : {15, 18}) {
        SCOPED_TRACE(level);
        // Wiped in each pass, or a challenge met at the first level would still be set at the
        // second.
        keyConfig->setChallenges(0);
        auto hero = makeHero();
        hero->setLevel(level);
        const int unspent = hero->getTalentChoices() - hero->getNumberOfKnownTalents();
        tell(hero, CreatureEvent::TALENT_FORGOTTEN);
        // The parentheses matter: they make a list of unspent equal entries, where braces would
        // make a list of two numbers.
        EXPECT_EQ(shownBuffs(),
                  std::vector<int>(std::size_t(unspent), EffectAnimation::TALENT_AVAILABLE));
        EXPECT_EQ(keyConfig->getChallenge(RewardDefines::THE_PRODIGY), unspent >= 6);
    }
}

TEST_F(GameScreenHud, TheHeroesNoticesSwitchViewsAndCloseTheBannerOnDeath) {
    GameScreen& s = build(960, 600);
    auto hero = makeHero();
    // The hero has no level yet, so entering play makes one. The ASSERT checks this before the
    // views are used.
    s.enterGame();
    ASSERT_TRUE(hero->getArea());
    const auto view = Singletons::gameAnimation;
    const auto town = Singletons::townAnimation;
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(town->isVisible());

    tell(hero, CreatureEvent::TOWN_ENTERED);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isEnabled());
    EXPECT_TRUE(town->isVisible());
    tell(hero, CreatureEvent::TOWN_EXITED);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(town->isVisible());

    // A level gained with an ability point to spend opens the overlay; dying closes it and the
    // banner and hands the focus back to the view.
    hero->setLevel(2);
    tell(hero, CreatureEvent::LEVEL_GAINED);
    EXPECT_TRUE(s.getLevelUpAnimation()->isVisible());
    EXPECT_TRUE(s.getAbilityGainScreen().isVisible());
    // Cleared so that the last request read below comes from the hero's death and not from the
    // overlay opening.
    client->focusRequests.clear();
    hero->setHealth(0);
    tell(hero, CreatureEvent::HEALTH_MODIFIED);
    EXPECT_FALSE(s.getLevelUpAnimation()->isVisible());
    // Checks enabled, not visible: the overlay fades out over drawn frames, and none are drawn
    // here.
    EXPECT_FALSE(s.getAbilityGainScreen().isEnabled());
    ASSERT_FALSE(client->focusRequests.empty());
    EXPECT_EQ(client->focusRequests.back(), view);

    // A trainer opens the talent overlay on its kind.
    tell(hero, CreatureEvent::TRAINER_ACTIVATED, 4);
    EXPECT_TRUE(s.getTalentGainScreen().isVisible());
    EXPECT_EQ(s.getTalentGainScreen().getSubType(), 4);
    s.exitGame();
    EXPECT_FALSE(s.isVisible());
}

// A trainer is used up only by the talent learned at its own overlay: one the hero walked away
// from stays fresh when a talent comes later from elsewhere (a teacher's dialogue, a scroll).
TEST_F(GameScreenHud, OnlyATalentLearnedAtItsOverlayUsesUpTheTrainer) {
    // cancelFirst walks away from the trainer once before anything is learnt. learnAtOverlay says
    // whether the talent then comes from the trainer's overlay or is set on the hero directly.
    struct Case {
        const char* name;
        bool cancelFirst;
        bool learnAtOverlay;
        bool usedUp;
    };
    for (const Case& c : {Case{"learned at the overlay", false, true, true},
                          Case{"walked away, taught elsewhere", true, false, false},
                          Case{"walked away, back and learned there", true, true, true}}) {
        SCOPED_TRACE(c.name);
        GameScreen& s = build(960, 600);
        auto hero = makeHero();
        // The seventh talent grants the one talent choice the trainer asks for.
        hero->setTalentKnown(Talents::SEVENTH_TALENT, true);
        auto level = test::levelOf({"#####", "#...#", "#####"});
        // The hero must be on the level's creature list and also point at the level. Without an
        // area, enterGame would make a level of its own and the trainer would be out of reach.
        level->addCreature(hero, 1, 1);
        hero->setArea(level);
        auto dummy = std::make_shared<Trainer>(Trainer::TRAINING_DUMMY);
        level->addTile(dummy, 2, 1);
        s.enterGame();
        TalentGainScreen& overlay = s.getTalentGainScreen();
        const auto press = [&overlay](const std::shared_ptr<ButtonAnimation>& button) {
            ActionEvent event(button.get(), ActionEvent::ACTION_PERFORMED, std::nullopt);
            overlay.actionPerformed(event);
        };

        // The hero at 1, 1 uses the tile one step to the right, 2, 1, where the trainer stands. No
        // tell is needed: once in play, the screen hears the hero's own notices.
        Actions::use(level, hero, 1, 0);
        ASSERT_TRUE(overlay.isVisible());
        if (c.cancelFirst) {
            press(overlay.getCancelButton());
            EXPECT_FALSE(dummy->isTriggered()) << "walking away leaves the trainer as it was";
        }
        if (!c.learnAtOverlay) {
            // Stands for a talent from elsewhere: the hero learns it with the overlay already
            // cancelled, and the trainer must not be affected.
            hero->setTalentKnown(Talents::KEEN_EYE, true);
        } else {
            if (c.cancelFirst) {
                Actions::use(level, hero, 1, 0);
                ASSERT_TRUE(overlay.isVisible());
            }
            int row = 0;
            // Finds the first row that can still be learnt. The bound is tested first, so
            // getCheckBox is never asked for a row past the end.
            while (row < TalentGainScreen::ROWS && !overlay.getCheckBox(row)->isEnabled()) {
                ++row;
            }
            ASSERT_LT(row, TalentGainScreen::ROWS);
            overlay.getCheckBox(row)->setChecked(true);
            ActionEvent tick(overlay.getCheckBox(row).get(), ActionEvent::ACTION_PERFORMED,
                             Animation::FOCUS_TRAVERSE_SELECT);
            overlay.actionPerformed(tick);
            press(overlay.getAcceptButton());
        }
        // A used-up trainer is triggered and no longer blocks the way. Singletons::trainer must be
        // empty after every case, whether the visit ended with Accept or with Cancel.
        EXPECT_EQ(dummy->isTriggered(), c.usedUp);
        EXPECT_EQ(dummy->isImpassable(), !c.usedUp);
        EXPECT_EQ(Singletons::trainer, nullptr);
        s.exitGame();
        screen.reset();
    }
}

TEST_F(GameScreenHud, AnAbilityPointWaitsForTheNextStepInTheDungeon) {
    GameScreen& s = build(960, 600);
    auto hero = makeHero();
    // Gained before play, so that only the step can open the overlay.
    hero->setLevel(2);
    ASSERT_GT(hero->getAbilityChoices(), 0);
    s.enterGame();
    ASSERT_FALSE(s.getAbilityGainScreen().isVisible());

    // A step taken while in town must not open the overlay; the same notice after leaving town
    // must.
    tell(hero, CreatureEvent::TOWN_ENTERED);
    tell(hero, CreatureEvent::LOCATION_CHANGED);
    EXPECT_FALSE(s.getAbilityGainScreen().isVisible());
    tell(hero, CreatureEvent::TOWN_EXITED);
    tell(hero, CreatureEvent::LOCATION_CHANGED);
    EXPECT_TRUE(s.getAbilityGainScreen().isVisible());
    s.exitGame();
}

TEST_F(GameScreenHud, ShowingTheScreenInTownLeavesTheDungeonViewAsItWas) {
    GameScreen& s = build(960, 600);
    auto hero = makeHero();
    s.enterGame();
    const auto view = Singletons::gameAnimation;
    const auto town = Singletons::townAnimation;
    s.setVisible(false);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(town->isVisible());
    EXPECT_FALSE(s.getExperience()->isVisible());

    // The hero is moved to town without any notice, so showing the screen has to choose the view
    // from the hero's own state. The experience display and the gauges come back along with it.
    hero->setInTown(true);
    s.setVisible(true);
    EXPECT_TRUE(town->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(s.getExperience()->isVisible());
    EXPECT_TRUE(s.getDisplayLayer()->getChild(0)->isVisible());
    s.exitGame();
}

TEST_F(GameScreenHud, TheAccountsDogJoinsOnlyANewHeroWithoutCompany) {
    // The dog needs both the heirloom and a hero who has played no turns. The second case lacks
    // the heirloom, and the third has it but has already played 3 turns.
    struct Case {
        bool heirloom;
        int turnsPlayed;
        bool dog;
    };
    for (const Case c : {Case{true, 0, true}, Case{false, 0, false}, Case{true, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.heirloom << " " << c.turnsPlayed);
        keyConfig->setHeirlooms(c.heirloom ? RewardDefines::CANIS_WOOFUS : 0);
        GameScreen& s = build(960, 600);
        auto hero = makeHero();
        // Set before enterGame, because that call decides whether the dog joins.
        hero->setStatistic(Statistics::TURNS_PLAYED, c.turnsPlayed);
        s.enterGame();
        const auto level = hero->getArea();
        ASSERT_TRUE(level);
        std::shared_ptr<Creature> dog;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            // Compared as an optional, so a creature without a name simply does not match.
            if (level->getCreature(i)->getName() == std::optional<std::string>("Woof")) {
                dog = level->getCreature(i);
            }
        }
        ASSERT_EQ(dog != nullptr, c.dog);
        if (dog) {
            // At most one tile away in each direction, diagonals included. These checks run only
            // in the case with a dog; the ASSERT above has already settled whether there should be
            // one.
            EXPECT_LE(std::abs(dog->getX() - hero->getX()), 1);
            EXPECT_LE(std::abs(dog->getY() - hero->getY()), 1);
            EXPECT_TRUE(dog->isFriend(hero));
            ASSERT_TRUE(dog->getTarget());
            EXPECT_EQ(dog->getTarget()->getCreature(), hero);
        }
        s.exitGame();
        screen.reset();
    }
}

TEST_F(GameScreenHud, NoticesWithoutASourceAreIgnored) {
    GameScreen& s = build(960, 600);
    // Kind 0 is a real trainer kind, so the missing source is the only reason for the overlay to
    // stay closed.
    s.handleCreatureEvent(CreatureEvent(CreatureEvent::TRAINER_ACTIVATED, nullptr, 0));
    s.handleCreatureEvent(CreatureEvent(CreatureEvent::TOWN_ENTERED, nullptr, 0));
    EXPECT_FALSE(s.getTalentGainScreen().isVisible());
    EXPECT_FALSE(Singletons::townAnimation->isVisible());
}

} // namespace
} // namespace quarn
