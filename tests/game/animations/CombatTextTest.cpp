/*
 * Checks the floating combat texts and the particle effects of the game view by moving a
 * hand-driven clock and looking at the state of labels and nodes. A text goes through
 * view.showCombatText(), which takes the lowest free label of a fixed pool. Timed tests first put
 * the particle layer on a surface with drawLayer(), then show texts, then step with frameAfter().
 * The random numbers for drift and rise are scripted where positions matter. The second fixture
 * adds a painted tile sheet, so that a burst can be recognised by its number of emitters.
 */
#include "animations/CombatTextAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ParticleAnimation.h"
#include "knowledge/Spells.h"
#include "platform/Clock.h"
#include "platform/FontMetrics.h"
#include "platform/Image.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quarn {
namespace {

class CombatTextTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        hero = Player::create();
        hero->setLocation(10, 10);
    }
    void TearDown() override {
        // The tile size is global and some tests change it, so it is put back for whatever runs
        // next.
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }

    // The view's layer drawn as the root of a small surface.
    void drawLayer() { drawLayerOf(view); }
    // The surface is only 64 by 64, far smaller than the positions used; the tests read the
    // labels' values, not pixels, and need the surface just to run the animations.
    void drawLayerOf(GameAnimation& shown) {
        surface = std::make_unique<Sequencer>(64, 64);
        surface->setRoot(shown.getParticleEffects());
    }
    // The clock moves first, so the frame is drawn at the new time and the animations take the
    // whole step at once.
    void frameAfter(std::int64_t ms) {
        clock.advance(ms);
        surface->drawFrame();
    }

    // The texts of the visible labels, in label order.
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < GameAnimation::COMBAT_TEXT_ANIMS; ++i) {
            auto label = view.getCombatText(i);
            if (label->isVisible()) {
                texts.push_back(label->getText().value_or("?"));
            }
        }
        return texts;
    }

    // Members go in reverse order, so the surface is gone before the view whose layer it draws,
    // and the clock outlives both.
    ManualClock clock;
    GameAnimation view;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<Player> hero;
};

TEST_F(CombatTextTest, ATextIsShownOnlyWithinTheHerosHearing) {
    struct Case {
        int x, y;
        bool shown;
    };
    // The hero stands at (10, 10) on no level, so it sees nothing beyond six cells.
    const Case cases[] = {{17, 10, false}, {16, 16, true}, {4, 4, true}, {10, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Hiding frees label 0, which the next text takes and the location check reads.
        view.hideCombatTexts();
        view.showCombatText("$2+4", c.x, c.y);
        // Hearing reaches six cells along each axis separately: (16, 16) is six away both ways and
        // still counts, though the straight line is about 8.5 cells, while seven cells along one
        // axis are too many.
        EXPECT_EQ(shownTexts(),
                  c.shown ? std::vector<std::string>{"$2+4"} : std::vector<std::string>{});
        if (c.shown) {
            // Centred on the middle of the cell's top edge.
            auto label = view.getCombatText(0);
            // The label is 200 by 32, so half of it comes off the centre: cell (16, 16) gives x =
            // 512 + 16 - 100 = 428 and y = 512 - 16 = 496.
            EXPECT_EQ(label->getLocation(), (Animation::Point{c.x * 32 + 16 - 100, c.y * 32 - 16}));
        }
    }
    Singletons::player.reset();
    view.hideCombatTexts();
    view.showCombatText("$2+4", 10, 10);
    EXPECT_TRUE(shownTexts().empty());
}

TEST_F(CombatTextTest, TheThirtyThirdTextIsDroppedAndAnEndedLabelIsTakenAgain) {
    drawLayer();
    std::vector<std::string> expected;
    for (int i = 1; i <= GameAnimation::COMBAT_TEXT_ANIMS + 1; ++i) {
        // Each text lasts a millisecond longer than the one before, so that they end one by one;
        // the last finds all 32 labels taken and must push none of them out.
        view.showCombatText("$7-" + std::to_string(i), 10, 10, 200 + i);
        if (i <= GameAnimation::COMBAT_TEXT_ANIMS) {
            expected.push_back("$7-" + std::to_string(i));
        }
    }
    EXPECT_EQ(shownTexts(), expected);

    // The first one ends first and frees the lowest label.
    frameAfter(300 + 201);
    // 300 ms of rise plus the first text's 201 ms have passed; the second text needs 202 and still
    // has one to go.
    EXPECT_FALSE(view.getCombatText(0)->isVisible());
    EXPECT_TRUE(view.getCombatText(1)->isVisible());
    view.showCombatText("$4late", 10, 10);
    EXPECT_EQ(view.getCombatText(0)->getText(), "$4late");

    // The texts are drawn above the particles, in the same layer.
    auto layer = view.getParticleEffects();
    EXPECT_EQ(layer->getChild(ParticleEffectLayer::ANIMATIONS), view.getCombatText(0));
    EXPECT_EQ(layer->countChildren(),
              ParticleEffectLayer::ANIMATIONS + GameAnimation::COMBAT_TEXT_ANIMS);
}

TEST_F(CombatTextTest, ATextRisesGrowsAndVanishesAtHalfOpacity) {
    drawLayer();
    {
        // The first number sets the drift and the second the rise. The script lives only for this
        // call, as both are drawn when the text is shown.
        test::ScriptedRandom script{0.75, 0.25};
        view.showCombatText("$1-7", 10, 10, 1000);
    }
    auto label = view.getCombatText(0);
    Animation::Point start{336 - 100, 320 - 16};
    EXPECT_EQ(label->getLocation(), start);
    EXPECT_DOUBLE_EQ(label->getScaleX(), 0.5);
    EXPECT_DOUBLE_EQ(label->getOpacity(), 1.0);
    EXPECT_EQ(label->getAlign(), LabelAnimation::ALIGN_CENTER);

    // Three quarters of a cell right of half a cell left; half a cell and a quarter up.
    frameAfter(300);
    // 0.75 of a cell is 24, less 16 makes a drift of 8; the rise is 16 plus 0.25 of a cell, 24 in
    // all. So (236, 304) ends at (244, 280).
    Animation::Point end{start.x + 24 - 16, start.y - 16 - 8};
    EXPECT_EQ(label->getLocation(), end);
    EXPECT_DOUBLE_EQ(label->getScaleX(), 1.0);
    EXPECT_DOUBLE_EQ(label->getOpacity(), 1.0);

    // The duration counts from the end of the rise: 999 of 1000 ms are over here, and the next one
    // hides the label.
    frameAfter(999);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getLocation(), end);
    EXPECT_NEAR(label->getOpacity(), 0.5, 0.001);

    frameAfter(1);
    EXPECT_FALSE(label->isVisible());
    EXPECT_DOUBLE_EQ(label->getOpacity(), 0.5);
}

TEST_F(CombatTextTest, ALabelShownAgainStartsOverAndAHiddenOneStaysHidden) {
    drawLayer();
    auto label = view.getCombatText(0);
    label->show("$2first", 100, 100, 1000);
    // At 1000 ms the first text still has 300 to go, so the second show() meets a running
    // animation and must start the time again: 1299 ms later the label is still up, after 1300 it
    // is not.
    frameAfter(1000);
    label->show("$3second", 200, 100, 1000);
    EXPECT_EQ(label->getText(), "$3second");
    EXPECT_DOUBLE_EQ(label->getOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(label->getScaleX(), 0.5);
    frameAfter(1299);
    EXPECT_TRUE(label->isVisible());
    frameAfter(1);
    EXPECT_FALSE(label->isVisible());

    // Leaving the view ends every text at once, at full opacity for its next use.
    view.showCombatText("$2+1", 10, 10);
    view.showCombatText("$2+2", 10, 10);
    frameAfter(800);
    view.hideCombatTexts();
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_DOUBLE_EQ(label->getOpacity(), 1.0);
    // Making the label visible by hand shows that the cut-off animation is gone: a second later it
    // has neither faded nor hidden itself.
    label->setVisible(true);
    frameAfter(1000);
    EXPECT_EQ(label->getText(), "$2+1");
    EXPECT_DOUBLE_EQ(label->getOpacity(), 1.0);
    EXPECT_TRUE(label->isVisible());
}

TEST_F(CombatTextTest, TextsUpAtOnceNearbyStandOneAboveTheOther) {
    struct Shown {
        std::string text;
        int x, y, duration;
    };
    struct Case {
        const char* what;
        std::vector<Shown> texts;
    };
    // Every text draws no drift and the shortest rise, so that all would rest on one spot.
    const Case cases[] = {
        {"three on one cell",
         {{"$1-8", 10, 10, 3500}, {"$1-7", 10, 10, 3500}, {"$4Ding!", 10, 10, 1000}}},
        {"a word and a number on neighbouring cells",
         {{"$0Reflex save", 10, 10, 1000}, {"$2+1", 11, 10, 1500}}},
        {"the hero's, the monster's and the one above",
         {{"$1-8", 10, 10, 3500}, {"$7-1", 11, 10, 1000}, {"$3+2", 11, 9, 1000}}},
    };
    for (int tile : {32, 48}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(tile) + " pixel cells");
            // The size has to be set before the view is built, because the labels take their
            // width, height and font from it on construction.
            ImageDefines::setTileSize(tile);
            GameAnimation fresh;
            drawLayerOf(fresh);
            for (const Shown& t : c.texts) {
                // 0.5 of a cell cancels the half cell taken off, and 0.0 leaves only the fixed
                // half cell of rise.
                test::ScriptedRandom script{0.5, 0.0};
                fresh.showCombatText(t.text, t.x, t.y, t.duration);
            }
            frameAfter(CombatTextAnimation::RISE_TIME);
            // The resting boxes of the texts' own characters, one line high.
            struct Box {
                int left, right, top, bottom;
            };
            std::vector<Box> boxes;
            for (std::size_t i = 0; i < c.texts.size(); ++i) {
                auto label = fresh.getCombatText(int(i));
                ASSERT_TRUE(label->isVisible());
                EXPECT_EQ(label->getText(), c.texts[i].text) << "its own text and colour";
                const int inked = FontMetrics(label->getFont())
                                      .stringWidth(LabelAnimation::getShadowString(
                                          label->getText().value_or("")));
                const int middle = label->getX() + label->getWidth() / 2;
                // An odd width gives its extra pixel to the right side: 21 pixels become 10 left
                // and 11 right of the middle.
                boxes.push_back({middle - inked / 2, middle + (inked + 1) / 2, label->getY(),
                                 label->getY() + label->getHeight()});
            }
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    // Two boxes are apart as soon as one clears the other on one side; boxes that
                    // merely touch pass.
                    const bool apart =
                        boxes[i].right <= boxes[j].left || boxes[j].right <= boxes[i].left ||
                        boxes[i].bottom <= boxes[j].top || boxes[j].bottom <= boxes[i].top;
                    EXPECT_TRUE(apart) << c.texts[i].text << " and " << c.texts[j].text;
                }
            }
            // Each keeps its own time: the 1000 ms ones go, the longer ones stay.
            frameAfter(999);
            for (std::size_t i = 0; i < c.texts.size(); ++i) {
                EXPECT_TRUE(fresh.getCombatText(int(i))->isVisible());
            }
            frameAfter(1);
            for (std::size_t i = 0; i < c.texts.size(); ++i) {
                EXPECT_EQ(fresh.getCombatText(int(i))->isVisible(), c.texts[i].duration > 1000)
                    << c.texts[i].text;
            }
            // The surface draws the layer of fresh, which ends with this round, so it has to go
            // first.
            surface.reset();
        }
    }
}

TEST_F(CombatTextTest, OnLargeCellsTheLabelsAreWiderAndTheTypeLarger) {
    struct Case {
        int tile, width, height;
        double points;
    };
    // Everything grows with the cell: 48 is one and a half times 32, and so are 300, 48 and 36
    // against 200, 32 and 24.
    for (const Case& c : {Case{32, 200, 32, 24}, Case{48, 300, 48, 36}}) {
        ImageDefines::setTileSize(c.tile);
        CombatTextAnimation label;
        EXPECT_EQ(label.getWidth(), c.width);
        EXPECT_EQ(label.getHeight(), c.height);
        EXPECT_DOUBLE_EQ(label.getFont()->getSize(), c.points);
        EXPECT_FALSE(label.isVisible());
    }
}

// A tile sheet of four rows whose frames 2 and 63 hold a few opaque pixels.
class HitMarkerTest : public CombatTextTest {
protected:
    void SetUp() override {
        CombatTextTest::SetUp();
        path = *ImageDefines::getImagePath(std::string(GameAnimation::TILESET));
        // A sheet loaded earlier under the same path would hide the painted one.
        ImageManager::unloadManagedImage(path);
        auto sheet = ImageManager::createImage(16 * 32, 4 * 32);
        // With 16 frames to a row, frame 2 sits at (64, 0) and gets 2 pixels; frame 63 sits at
        // (480, 96) and gets 16.
        paint(*sheet, 2 * 32, 0, 2, 1);
        paint(*sheet, 15 * 32, 3 * 32, 4, 4);
        std::filesystem::create_directories((dir / path).parent_path());
        ASSERT_TRUE(sheet->savePng((dir / path).string()));
    }
    void TearDown() override {
        ImageManager::unloadManagedImage(path);
        CombatTextTest::TearDown();
    }
    static void paint(Image& sheet, int x, int y, int w, int h) {
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                sheet.setRGB(x + i, y + j, 0xffa01010);
            }
        }
    }
    // The emitter counts of the running pool nodes: one per opaque pixel of the burst picture.
    std::vector<int> bursts() {
        std::vector<int> counts;
        auto layer = view.getParticleEffects();
        for (int i = 0; i < ParticleEffectLayer::ANIMATIONS; ++i) {
            auto node = layer->getParticleAnimation(i);
            if (node->isRunning()) {
                counts.push_back(node->countEmitters());
            }
        }
        return counts;
    }

    std::string path;
};

TEST_F(HitMarkerTest, MarkersBurstTheirFrameOfTheTileSheet) {
    view.showBloodSpatter(10, 10);
    view.showTileExplosion(11, 10, 2);
    view.showTileExplosion(11, 10, -1);
    // Beyond the sheet's four rows, and beyond the hero's hearing.
    view.showTileExplosion(11, 10, 64);
    view.showBloodSpatter(3, 10);
    // 16 is the spatter's frame 63 and 2 is the frame asked for; frame -1, frame 64 and the cell
    // seven columns from the hero start no node.
    EXPECT_EQ(bursts(), (std::vector<int>{16, 2}));
    auto node = view.getParticleEffects()->getParticleAnimation(1);
    EXPECT_EQ(node->getLocation(), (Animation::Point{11 * 32, 10 * 32}));
    EXPECT_TRUE(output->take().empty());
}

TEST_F(HitMarkerTest, TheViewHandsItsEffectsToTheLayer) {
    std::filesystem::create_directories(dir / "effects");
    for (int n : {ParticleEffectLayer::RED_SWIRL, ParticleEffectLayer::ORANGE_BUFF_2,
                  ParticleEffectLayer::BLUE_BURST, ParticleEffectLayer::MAGIC_BLAST_2,
                  ParticleEffectLayer::MELEE_ATTACK}) {
        // A minimal effect, one emitter with one particle, is enough: the test asks which effects
        // were started, not how they look.
        std::ofstream(dir / ParticleEffectLayer::getEffectPath(n))
            << "<anim width=\"32\" height=\"32\"><emitter particles=\"1\"><mutation "
               "distance=\"1\" duration=\"900\"/></emitter></anim>";
    }
    view.showSpellEffect(Spells::SUMMON_DAEMON, 10, 10, false);
    view.showRefillEffect(10, 10);
    view.showMiscastEffect(10, 10);
    view.showEffect(ParticleEffectLayer::MELEE_ATTACK, 10, 10, 0);
    auto layer = view.getParticleEffects();
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        shown.push_back(layer->getShownEffect(i));
    }
    // Four calls fill five slots, so one of them starts two effects; the -1 shows that the sixth
    // slot stayed empty.
    EXPECT_EQ(shown,
              (std::vector<int>{ParticleEffectLayer::RED_SWIRL, ParticleEffectLayer::ORANGE_BUFF_2,
                                ParticleEffectLayer::BLUE_BURST, ParticleEffectLayer::MAGIC_BLAST_2,
                                ParticleEffectLayer::MELEE_ATTACK, -1}));
    EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/spells/spellHitSwirl.wav",
                                                        "sounds/spells/spellHitBlast2.wav",
                                                        "sounds/spells/spellMiscast.wav"}));
}

} // namespace
} // namespace quarn
