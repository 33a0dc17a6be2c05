/*
 * Checks how requests for spell, item, blood and image effects turn into running particle nodes
 * and hit sounds. A request near the hero takes a free node from a fixed pool, and the node stays
 * busy through its delay and its playing time. Sounds due at once are heard within the call,
 * delayed ones when a frame is drawn after the delay has passed. The tests therefore build a
 * layer, make requests, read the nodes and the recorded sounds, and then move the manual clock and
 * draw.
 */
#include "animations/ParticleEffectLayer.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ParticleAnimation.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

namespace quarn {
namespace {

using Layer = ParticleEffectLayer;

// The paths are compared as plain strings, in the order in which the sounds were started.
constexpr const char* BLAST_1 = "sounds/spells/spellHitBlast1.wav";
constexpr const char* BLAST_2 = "sounds/spells/spellHitBlast2.wav";
constexpr const char* BLAST_3 = "sounds/spells/spellHitBlast3.wav";
constexpr const char* BUFF_1 = "sounds/spells/spellHitBuff1.wav";
constexpr const char* BUFF_2 = "sounds/spells/spellHitBuff2.wav";
constexpr const char* BURST = "sounds/spells/spellHitBurst.wav";
constexpr const char* DISPEL = "sounds/spells/spellHitDispel.wav";
constexpr const char* EXPLODE = "sounds/spells/spellHitExplode.wav";
constexpr const char* SWIRL = "sounds/spells/spellHitSwirl.wav";
constexpr const char* MISCAST = "sounds/spells/spellMiscast.wav";

// Every effect file is one second of a single particle, so that the pool's nodes stay busy for
// a known time.
constexpr int EFFECT_LENGTH = 1000;

// Gives each test its own effect files, a hero at cell (10, 10) and a layer that draws under a
// manual clock.
class ParticleEffectLayerTest : public test::GameTest {
protected:
    void SetUp() override {
        // The base class goes first, because the steps below write into its directory and replace
        // its tile size.
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        std::filesystem::create_directories(dir / "effects");
        // There is a file for each id from 0 to EFFECTS - 1, so an effect that fails to start was
        // refused for a reason the test has set up. A test that needs a broken file overwrites or
        // removes it before it builds its layer.
        for (int n = 0; n < Layer::EFFECTS; ++n) {
            writeEffect(n, "<anim width=\"32\" height=\"32\"><emitter x=\"16\" y=\"16\" "
                           "particles=\"1\" time=\"0\" color=\"ff0000ff\"><mutation "
                           "distance=\"4\" direction=\"0\" duration=\"" +
                               std::to_string(EFFECT_LENGTH) +
                               "\" spread=\"0\"/></emitter></anim>\n");
        }
        // The distances in the tests are counted from this cell.
        hero = Player::create();
        hero->setLocation(10, 10);
    }
    void TearDown() override {
        // The tile size outlives a test. The large-cell test sets it to 48, so it is put back for
        // whatever runs next.
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }

    void writeEffect(int n, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a layer reads it.
        std::ofstream(dir / Layer::getEffectPath(n)) << text;
    }

    // The layer drawn as the root of a small surface, one frame per call.
    std::shared_ptr<Layer> makeLayer() {
        auto layer = std::make_shared<Layer>(64, 64);
        layer->setVisible(true);
        // A new surface replaces the one from an earlier call, so frameAfter draws the layer made
        // last.
        surface = std::make_unique<Sequencer>(64, 64);
        surface->setRoot(layer);
        return layer;
    }
    void frameAfter(std::int64_t ms) {
        // The clock moves before the frame is drawn, so the frame sees the new time. Moving the
        // clock alone would neither end an effect nor start a delayed sound.
        clock.advance(ms);
        surface->drawFrame();
    }

    // The effect ids of the running pool nodes, in pool order.
    static std::vector<int> running(const Layer& layer) {
        std::vector<int> ids;
        for (int i = 0; i < Layer::ANIMATIONS; ++i) {
            // A node waiting for its delay counts as running too, so delayed effects are in the
            // list from the moment they are requested.
            if (layer.getParticleAnimation(i)->isRunning()) {
                ids.push_back(layer.getShownEffect(i));
            }
        }
        return ids;
    }

    ManualClock clock;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<Player> hero;
};

TEST_F(ParticleEffectLayerTest, AnEffectPlaysOnlyNearTheHeroWithItsKindsHitSound) {
    struct Case {
        const char* what;
        int effect, x, y, delay;
        bool mute;
        bool shown;
        std::vector<std::string> sounds;
    };
    // The reach is six cells in each direction, counted separately for columns and rows: (16, 4)
    // is 6 and 6 away and is shown, (17, 17) is 7 and 7 away and is not. A bad id or a negative
    // delay is refused even in the hero's own cell.
    const Case cases[] = {
        {"own cell", Layer::RED_DISPEL, 10, 10, 0, false, true, {DISPEL}},
        {"six cells both ways, unseen", Layer::GREEN_EXPLODE, 16, 4, 0, false, true, {EXPLODE}},
        {"seven cells diagonally, unseen", Layer::GREEN_EXPLODE, 17, 17, 0, false, false, {}},
        {"seven columns, unseen", Layer::CYAN_SWIRL, 3, 10, 0, false, false, {}},
        {"muted", Layer::BLUE_BLAST_3, 10, 11, 0, true, true, {}},
        {"blood has no sound", Layer::BLOOD_SPATTER + 3, 10, 10, 0, false, true, {}},
        {"slash has no sound", Layer::MELEE_ATTACK, 9, 9, 0, false, true, {}},
        {"id past the last", Layer::EFFECTS, 10, 10, 0, false, false, {}},
        {"negative id", -1, 10, 10, 0, false, false, {}},
        {"negative delay", 5, 10, 10, -1, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = makeLayer();
        layer->showEffect(c.effect, c.x, c.y, c.delay, c.mute);
        EXPECT_EQ(running(*layer), c.shown ? std::vector<int>{c.effect} : std::vector<int>{});
        // No frame has been drawn yet, so an undelayed sound has to come from the call itself.
        // Taking the record also empties it for the next case.
        EXPECT_EQ(output->take(), c.sounds);
        if (c.shown) {
            auto node = layer->getParticleAnimation(0);
            // A node sits at its cell's top left corner in pixels: cell (16, 4) gives (512, 128)
            // with 32-pixel tiles.
            EXPECT_EQ(node->getLocation(), (Animation::Point{c.x * 32, c.y * 32}));
            EXPECT_DOUBLE_EQ(node->getScaleX(), 1.0);
        }
    }
    // Every call is logged, the refused ones too.
    EXPECT_EQ(
        logLines("ParticleEffectLayer.showEffect: effect = -1, x = 10, y = 10, delay = 0").size(),
        1u);

    // Without a hero nothing is near.
    Singletons::player.reset();
    // The fixture still holds the hero, so what counts is the player in Singletons and not whether
    // a Player object exists.
    auto layer = makeLayer();
    layer->showEffect(Layer::RED_DISPEL, 10, 10, 0);
    EXPECT_TRUE(running(*layer).empty());
    EXPECT_TRUE(output->take().empty());
}

TEST_F(ParticleEffectLayerTest, TheSixtyFifthEffectIsDroppedUntilANodeEnds) {
    auto layer = makeLayer();
    // Delayed ones hold their node from the start.
    for (int i = 0; i < Layer::ANIMATIONS; ++i) {
        // The first 32 nodes start at once and the others 200 ms later, so they end at 1000 ms and
        // 1200 ms. Muting keeps this filling out of the recorded sounds.
        layer->showEffect(Layer::BLOOD_SPATTER, 10, 10, i < 32 ? 0 : 200, true);
    }
    // With the pool full the request is dropped: it neither waits for a node nor pushes out a
    // running effect.
    layer->showEffect(Layer::MELEE_ATTACK, 10, 10, 0);
    std::vector<int> ids = running(*layer);
    ASSERT_EQ(ids.size(), std::size_t(Layer::ANIMATIONS));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Layer::MELEE_ATTACK), 0);

    // The undelayed ones end first; the next request takes the lowest free node.
    frameAfter(EFFECT_LENGTH);
    // At 1000 ms node 0 has ended, while node 32 has another 200 ms to go.
    EXPECT_FALSE(layer->getParticleAnimation(0)->isRunning());
    EXPECT_TRUE(layer->getParticleAnimation(32)->isRunning());
    layer->showEffect(Layer::MELEE_ATTACK, 10, 10, 0);
    EXPECT_EQ(layer->getShownEffect(0), Layer::MELEE_ATTACK);
    EXPECT_TRUE(layer->getParticleAnimation(0)->isRunning());
    // Node 1 is free as well but stays idle, which shows that the search starts at the lowest
    // index.
    EXPECT_FALSE(layer->getParticleAnimation(1)->isRunning());
}

// What one call shows: the effects started, in order, and the hit sounds heard at once, after
// 250 ms and after 500 ms.
struct Shown {
    std::vector<int> effects;
    std::vector<std::string> atOnce;
    std::vector<std::string> after250;
    std::vector<std::string> after500;
    // Comparing the whole struct checks the effects and the three moments in one expectation.
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it in failure messages. It
// lists the effect ids but gives only the number of sounds at each moment.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "effects {";
    for (int e : s.effects) {
        *os << e << " ";
    }
    *os << "} sounds " << s.atOnce.size() << "/" << s.after250.size() << "/" << s.after500.size();
}

TEST_F(ParticleEffectLayerTest, TheTablesShowEachBitsEffectsInOrderWithTheirDelays) {
    // The items carry nothing but an effect, which is enough for the layer to choose what to show.
    auto scroll = [](int effect) {
        auto item = std::make_shared<Scroll>();
        item->setEffect(effect);
        return item;
    };
    auto wand = [](int effect) {
        auto item = std::make_shared<Wand>();
        item->setEffect(effect);
        return item;
    };
    auto amulet = [](int effect) {
        auto item = std::make_shared<Amulet>();
        item->setEffect(effect);
        return item;
    };
    struct Case {
        const char* what;
        std::function<void(Layer&)> call;
        Shown expected;
    };
    // An effect with two parts may start both at once or hold the second back. Summon daemon, for
    // example, takes two nodes immediately, sounds its swirl at once and its buff after 500 ms. An
    // empty expectation means no node and no sound. That is also the result for two spell bits
    // joined together, since the combined value matches no single spell.
    const Case cases[] = {
        {"cure disease",
         [](Layer& l) { l.showSpellEffect(Spells::CURE_DISEASE, 10, 10); },
         {{Layer::EARTH_BLAST_1, Layer::EARTH_DISPEL}, {BLAST_1, DISPEL}, {}, {}}},
        {"divine reach",
         [](Layer& l) { l.showSpellEffect(Spells::DIVINE_REACH, 10, 10); },
         {{Layer::CYAN_BUFF_2}, {BUFF_2}, {}, {}}},
        {"turn undead",
         [](Layer& l) { l.showSpellEffect(Spells::TURN_UNDEAD, 10, 10); },
         {{Layer::WHITE_SWIRL, Layer::WHITE_BURST}, {SWIRL}, {BURST}, {}}},
        {"electric orb",
         [](Layer& l) { l.showSpellEffect(Spells::ELECTRIC_ORB, 10, 10, false); },
         {{Layer::YELLOW_BLAST_3}, {BLAST_3}, {}, {}}},
        {"electric orb enlarged",
         [](Layer& l) { l.showSpellEffect(Spells::ELECTRIC_ORB, 10, 10, true); },
         {{Layer::YELLOW_EXPLODE}, {EXPLODE}, {}, {}}},
        {"virulent orb enlarged",
         [](Layer& l) { l.showSpellEffect(Spells::VIRULENT_ORB, 10, 10, true); },
         {{Layer::EARTH_EXPLODE}, {EXPLODE}, {}, {}}},
        {"a spell without an exploding form ignores the choice",
         [](Layer& l) { l.showSpellEffect(Spells::HEALING_WAVE, 10, 10, true); },
         {{Layer::WHITE_EXPLODE}, {EXPLODE}, {}, {}}},
        {"summon daemon",
         [](Layer& l) { l.showSpellEffect(Spells::SUMMON_DAEMON, 10, 10); },
         {{Layer::RED_SWIRL, Layer::ORANGE_BUFF_2}, {SWIRL}, {}, {BUFF_2}}},
        {"banish daemon",
         [](Layer& l) { l.showSpellEffect(Spells::BANISH_DAEMON, 10, 10); },
         {{Layer::RED_SWIRL, Layer::ORANGE_BURST}, {SWIRL}, {BURST}, {}}},
        {"two spell bits at once",
         [](Layer& l) { l.showSpellEffect(Spells::CURE_DISEASE | Spells::CURE_POISON, 10, 10); },
         {}},
        {"no spell", [](Layer& l) { l.showSpellEffect(0, 10, 10); }, {}},
        {"scroll of animation",
         [&](Layer& l) { l.showScrollEffect(scroll(Scrolls::ANIMATION), 10, 10); },
         {{Layer::BLACK_SWIRL, Layer::BLACK_BUFF_2}, {SWIRL}, {}, {BUFF_2}}},
        {"scroll of knowledge",
         [&](Layer& l) { l.showScrollEffect(scroll(Scrolls::KNOWLEDGE), 10, 10); },
         {{Layer::CYAN_BLAST_1, Layer::CYAN_BURST}, {BLAST_1, BURST}, {}, {}}},
        {"scroll of turning",
         [&](Layer& l) { l.showScrollEffect(scroll(Scrolls::TURNING), 10, 10); },
         {{Layer::WHITE_SWIRL, Layer::WHITE_BURST}, {SWIRL}, {BURST}, {}}},
        {"no scroll", [](Layer& l) { l.showScrollEffect(nullptr, 10, 10); }, {}},
        {"wand of corruption after 250 ms",
         [](Layer& l) { l.showWandEffect(Wands::CORRUPTION, 10, 10, 250); },
         {{Layer::TEAL_BURST, Layer::TEAL_BLAST_1}, {}, {BURST, BLAST_1}, {}}},
        {"wand of wonders",
         [&](Layer& l) { l.showWandEffect(wand(Wands::WONDERS), 10, 10); },
         {{Layer::MAGIC_BLAST_2}, {BLAST_2}, {}, {}}},
        {"wand of crushing", [](Layer& l) { l.showWandEffect(Wands::CRUSHING, 10, 10); }, {}},
        {"wand of excavation", [](Layer& l) { l.showWandEffect(Wands::EXCAVATION, 10, 10); }, {}},
        {"no wand", [](Layer& l) { l.showWandEffect(std::shared_ptr<Wand>(), 10, 10); }, {}},
        {"amulet of conjuration",
         [&](Layer& l) { l.showAmuletEffect(amulet(Amulets::CONJURATION), 10, 10); },
         {{Layer::RED_SWIRL, Layer::ORANGE_BUFF_2}, {SWIRL}, {}, {BUFF_2}}},
        {"amulet of transmutation",
         [&](Layer& l) { l.showAmuletEffect(amulet(Amulets::TRANSMUTATION), 10, 10); },
         {{Layer::YELLOW_BLAST_1}, {BLAST_1}, {}, {}}},
        {"amulet of fire ward",
         [&](Layer& l) { l.showAmuletEffect(amulet(Amulets::FIRE_WARD), 10, 10); },
         {}},
        {"refill",
         [](Layer& l) { l.showRefillEffect(10, 10); },
         {{Layer::BLUE_BURST}, {}, {}, {BURST}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh layer for each case starts with an empty pool, so the ids found belong to this
        // call alone.
        auto layer = makeLayer();
        c.call(*layer);
        Shown seen;
        // The ids are read before time passes, while the parts still waiting for their delay are
        // already in their nodes.
        seen.effects = running(*layer);
        seen.atOnce = output->take();
        // Stopping 1 ms short of each moment proves that a delayed sound is not early: nothing may
        // be heard at 249 ms or at 499 ms, and the sounds belong to the frames at 250 ms and 500
        // ms.
        frameAfter(249);
        EXPECT_TRUE(output->take().empty());
        frameAfter(1);
        seen.after250 = output->take();
        frameAfter(249);
        EXPECT_TRUE(output->take().empty());
        frameAfter(1);
        seen.after500 = output->take();
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(ParticleEffectLayerTest, AMiscastSoundsItsBlastAndTheMiscastCueTogether) {
    auto layer = makeLayer();
    layer->showMiscastEffect(12, 12);
    // The cell is two columns and two rows from the hero, well within reach. The cue has no node
    // of its own, so one effect comes with two sounds.
    EXPECT_EQ(running(*layer), std::vector<int>{Layer::MAGIC_BLAST_2});
    EXPECT_EQ(output->take(), (std::vector<std::string>{BLAST_2, MISCAST}));

    // A blast still sounding is not started again; the cue is its own.
    output->stillPlaying = {BLAST_2};
    layer->showMiscastEffect(12, 12);
    EXPECT_EQ(output->take(), std::vector<std::string>{MISCAST});
    output->stillPlaying.clear();

    // This cell is seven columns away. The cue is bound to the same reach as the blast, so both
    // stay silent.
    layer->showMiscastEffect(3, 10);
    EXPECT_TRUE(output->take().empty());
}

TEST_F(ParticleEffectLayerTest, AStoppedDelayedEffectNeverSounds) {
    auto layer = makeLayer();
    layer->showSpellEffect(Spells::SUMMON_DAEMON, 10, 10);
    EXPECT_EQ(output->take(), std::vector<std::string>{SWIRL});
    // Node 1 holds the second part, whose sound is due at 500 ms. Stopping the node must cancel
    // that sound as well.
    layer->getParticleAnimation(1)->stop();
    frameAfter(500);
    EXPECT_TRUE(output->take().empty());
    // The freed node takes the next effect, whose sound comes at its own time.
    layer->showEffect(Layer::RED_BURST, 10, 10, 100);
    // Node 0 still plays the swirl, which lasts until 1000 ms, so the lowest free node is the
    // stopped one. A sound left over from its earlier use would show up in the next frame.
    EXPECT_EQ(layer->getShownEffect(1), Layer::RED_BURST);
    frameAfter(100);
    EXPECT_EQ(output->take(), std::vector<std::string>{BURST});
}

TEST_F(ParticleEffectLayerTest, BloodSpurtsFromTheGivenOrARandomSide) {
    auto layer = makeLayer();
    layer->showBloodSpatter(10, 10, Layer::WEST);
    layer->showBloodSpatter(10, 10, -1);
    layer->showBloodSpatter(10, 10, Layer::DIRECTIONS);
    // Sides run from 0 to DIRECTIONS - 1. The values just outside, -1 and DIRECTIONS, take no
    // node.
    EXPECT_EQ(running(*layer), std::vector<int>{Layer::BLOOD_SPATTER + Layer::WEST});
    {
        // The side, then the one particle's spawn offsets.
        test::ScriptedRandom script{0.999, 0.0, 0.0, 0.0, 0.0, 0.0};
        // Without a side the layer draws one at random. The 0.999 lands on WEST and the 0.0 of the
        // second call on NORTH_WEST, so both ends of the range give a valid side.
        layer->showBloodSpatter(10, 10);
        layer->showBloodSpatter(10, 10);
    }
    EXPECT_EQ(running(*layer), (std::vector<int>{Layer::BLOOD_SPATTER + Layer::WEST,
                                                 Layer::BLOOD_SPATTER + Layer::WEST,
                                                 Layer::BLOOD_SPATTER + Layer::NORTH_WEST}));
    EXPECT_TRUE(output->take().empty());
}

TEST_F(ParticleEffectLayerTest, AMissingOrDamagedEffectFileLosesOnlyThatEffect) {
    // The three files fail in different ways: one is absent, one breaks off in the middle of an
    // attribute and one is well formed but has an unreadable colour. They are changed before the
    // layer is built, so it cannot have read the good versions.
    std::filesystem::remove(dir / Layer::getEffectPath(Layer::RED_BURST));
    writeEffect(Layer::BLUE_BURST, "<anim width=\"32\"><emitter particles=\"");
    writeEffect(Layer::GREEN_BURST, "<anim width=\"32\"><emitter color=\"nothex!!\"/></anim>");
    auto layer = makeLayer();
    for (int effect : {Layer::RED_BURST, Layer::BLUE_BURST, Layer::GREEN_BURST}) {
        layer->showEffect(effect, 10, 10, 0);
    }
    EXPECT_TRUE(running(*layer).empty());
    EXPECT_TRUE(output->take().empty());
    // The log does not tell the cases apart: a damaged file is reported as missing too.
    EXPECT_EQ(logLines(" is missing").size(), 3u);
    layer->showEffect(Layer::ORANGE_BURST, 10, 10, 0);
    EXPECT_EQ(running(*layer), std::vector<int>{Layer::ORANGE_BURST});
    // The intact effect gets node 0, so the three failed requests have not used up any node.
    EXPECT_EQ(layer->getShownEffect(0), Layer::ORANGE_BURST);
}

// Makes a square picture with an opaque block in its top left corner. The block's side sets how
// many particles a burst should have, since the tests expect one emitter for each opaque pixel.
std::shared_ptr<Image> squareImage(int size, int opaque) {
    auto image = ImageManager::createImage(size, size);
    for (int y = 0; y < opaque; ++y) {
        for (int x = 0; x < opaque; ++x) {
            image->setRGB(x, y, 0xff20c040);
        }
    }
    return image;
}

TEST_F(ParticleEffectLayerTest, AnImageBurstTurnsAboutItsCentreAndTheNextEffectIsUnturned) {
    struct Case {
        int angle;
        double pivot;
        int storedAngle;
    };
    // The angle is brought into the range from 0 to 359, so 360 becomes 0 and -90 becomes 270. The
    // pivot moves to the centre only if a turn remains, which is why 360 leaves it at 0.0.
    for (const Case& c : {Case{90, 0.5, 90}, Case{360, 0.0, 0}, Case{-90, 0.5, 270}}) {
        SCOPED_TRACE(c.angle);
        auto layer = makeLayer();
        layer->showImageExplosion(squareImage(32, 3), 11, 9, c.angle);
        auto node = layer->getParticleAnimation(0);
        ASSERT_TRUE(node->isRunning());
        // A burst made from a picture has no effect id, and -1 marks that.
        EXPECT_EQ(layer->getShownEffect(0), -1);
        // The opaque block is 3 by 3 pixels, which makes 9 emitters.
        EXPECT_EQ(node->countEmitters(), 9);
        EXPECT_EQ(node->getLength(), Layer::IMAGE_EXPLOSION_DURATION);
        EXPECT_EQ(node->getLocation(), (Animation::Point{11 * 32, 9 * 32}));
        EXPECT_DOUBLE_EQ(node->getPivotX(), c.pivot);
        EXPECT_DOUBLE_EQ(node->getPivotY(), c.pivot);
        EXPECT_EQ(node->getAngle(), c.storedAngle);
        EXPECT_TRUE(output->take().empty());

        frameAfter(Layer::IMAGE_EXPLOSION_DURATION);
        EXPECT_FALSE(node->isRunning());
        // The same node is used again. Its pivot and angle have to be reset, or the new effect
        // would be drawn turned like the burst before it.
        layer->showEffect(Layer::RED_BURST, 10, 10, 0);
        EXPECT_EQ(layer->getShownEffect(0), Layer::RED_BURST);
        EXPECT_DOUBLE_EQ(node->getPivotX(), 0.0);
        EXPECT_EQ(node->getAngle(), 0);
        EXPECT_EQ(output->take(), std::vector<std::string>{BURST});
    }

    auto layer = makeLayer();
    layer->showImageExplosion(nullptr, 10, 10);
    // The reach applies to bursts as well: column 3 is seven cells from the hero. The log check
    // below counts a single line, for the null picture.
    layer->showImageExplosion(squareImage(32, 3), 3, 10);
    EXPECT_TRUE(running(*layer).empty());
    EXPECT_EQ(logLines("showImageExplosion: image = null").size(), 1u);
}

TEST_F(ParticleEffectLayerTest, OnLargeCellsEffectsAndBurstsAreDrawnHalfAsLargeAgain) {
    // This has to come before the layer and the requests, because positions and scale are worked
    // out from the tile size.
    ImageDefines::setTileSize(48);
    auto layer = makeLayer();
    layer->showEffect(Layer::RED_BURST, 10, 10, 0);
    // A 48-pixel picture bursts as its 32-pixel reduction: 6 by 6 opaque pixels become 4 by 4.
    layer->showImageExplosion(squareImage(48, 6), 11, 10);
    auto effect = layer->getParticleAnimation(0);
    auto burst = layer->getParticleAnimation(1);
    EXPECT_EQ(effect->getLocation(), (Animation::Point{480, 480}));
    // The effect files are drawn for 32-pixel cells, so the scale is 48 / 32 = 1.5.
    EXPECT_DOUBLE_EQ(effect->getScaleX(), 1.5);
    EXPECT_EQ(burst->getLocation(), (Animation::Point{528, 480}));
    EXPECT_DOUBLE_EQ(burst->getScaleX(), 1.5);
    // The burst keeps the reduced size and is enlarged by its scale: 32 * 1.5 covers the 48-pixel
    // cell again.
    EXPECT_EQ(burst->getWidth(), 32);
    // Reducing first keeps the number of emitters down: 4 * 4 = 16 instead of 6 * 6 = 36.
    EXPECT_EQ(burst->countEmitters(), 16);
}

} // namespace
} // namespace quarn
