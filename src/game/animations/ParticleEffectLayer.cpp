/*
 * Turns game events on a cell, such as a spell bit or a wand's effect value, into running particle
 * nodes with matching sounds. The show methods for spells, scrolls, wands and amulets reduce their
 * value to a bit index, look up a table row and pass its entries to showEffect, which picks a free
 * node, gives it the effect's loaded data and starts it. Picture bursts use the same pool but
 * build their particle data on the spot. Nodes are reused, so the layer listens to them and
 * restores what one showing changed when it stops or ends.
 */
#include "animations/ParticleEffectLayer.h"

#include "defines/ImageDefines.h"
#include "defines/SoundDefines.h"
#include "dungeons/Location.h"
#include "equipment/Amulet.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/ParticleAnimation.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <bit>
#include <exception>

namespace quarn {

namespace {

using Layer = ParticleEffectLayer;

// The effects authored for 32-pixel cells are drawn half as large again on 48-pixel cells.
constexpr double HIGH_RESOLUTION_SCALE = 1.5;
// Picture bursts are worked out at this cell size; showImageExplosion shrinks larger pictures to
// it first.
constexpr int AUTHORED_TILE = 32;

// One effect of a table row and how long after the others it starts.
struct Shown {
    // Defaults to -1, so an entry left as Shown{} counts as empty and showRow passes over it.
    int effect = -1;
    // Milliseconds, added to any delay the caller asks for.
    int delay = 0;
};
// A table row: at most two effects, in order; an effect of -1 ends the row.
using Row = std::array<Shown, 2>;

// The second entry stays at -1, so showRow starts a single effect.
constexpr Row one(int effect) {
    return {Shown{effect, 0}, Shown{}};
}
// The first effect has no delay of its own; two(WHITE_SWIRL, WHITE_BURST, 250) starts the swirl at
// 0 ms and the burst at 250 ms. Without a third argument both start together.
constexpr Row two(int first, int second, int secondDelay = 0) {
    return {Shown{first, 0}, Shown{second, secondDelay}};
}
// Keeps a place in a table for a value that shows nothing. Leaving the row out instead would shift
// the later rows onto the wrong bits.
constexpr Row NOTHING = {Shown{}, Shown{}};

// Rows by bit index of the spell, scroll, wand or amulet value.
constexpr std::array<Row, 30> SPELL_ROWS = {
    two(Layer::EARTH_BLAST_1, Layer::EARTH_DISPEL),   // cure disease
    two(Layer::GREEN_BLAST_1, Layer::GREEN_DISPEL),   // cure poison
    two(Layer::MAGIC_BLAST_1, Layer::MAGIC_DISPEL),   // dispel magic
    one(Layer::MAGENTA_BUFF_2),                       // divine grace
    one(Layer::YELLOW_BUFF_2),                        // divine might
    one(Layer::CYAN_BUFF_2),                          // divine reach
    one(Layer::WHITE_BUFF_1),                         // healing touch
    one(Layer::WHITE_EXPLODE),                        // healing wave
    one(Layer::WHITE_BUFF_2),                         // renewing touch
    two(Layer::WHITE_SWIRL, Layer::WHITE_BURST, 250), // turn undead
    one(Layer::MAGIC_BUFF_1),                         // amplify magic
    one(Layer::YELLOW_BLAST_3),                       // electric orb
    two(Layer::MAGIC_BLAST_1, Layer::MAGIC_BUFF_2),   // enlarge orb
    one(Layer::ORANGE_BLAST_3),                       // flaming orb
    one(Layer::BLUE_BLAST_3),                         // frozen orb
    one(Layer::YELLOW_BUFF_1),                        // illumination
    one(Layer::CYAN_BUFF_1),                          // mage armour
    one(Layer::MAGENTA_BUFF_1),                       // mirror image
    two(Layer::TEAL_BLAST_1, Layer::TEAL_DISPEL),     // remove curse
    one(Layer::MAGENTA_BLAST_1),                      // telekinesis
    two(Layer::RED_SWIRL, Layer::ORANGE_BURST, 250),  // banish daemon
    one(Layer::TEAL_BUFF_1),                          // bestow curse
    one(Layer::BLACK_BUFF_1),                         // capture soul
    one(Layer::RED_BUFF_1),                           // demonic visage
    one(Layer::ORANGE_BUFF_1),                        // enslave daemon
    one(Layer::CYAN_BLAST_1),                         // plane shift
    one(Layer::BLACK_BLAST_3),                        // release soul
    two(Layer::RED_SWIRL, Layer::ORANGE_BUFF_2, 500), // summon daemon
    one(Layer::GREEN_BLAST_3),                        // venomous orb
    one(Layer::EARTH_BLAST_3),                        // virulent orb
};

// The exploding form of the orbs, by bit index; -1 for the spells that have none.
constexpr std::array<int, 30> SPELL_EXPLOSIONS = {-1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  Layer::YELLOW_EXPLODE,
                                                  -1,
                                                  Layer::ORANGE_EXPLODE,
                                                  Layer::BLUE_EXPLODE,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  Layer::GREEN_EXPLODE,
                                                  Layer::EARTH_EXPLODE};

// Position is meaning here: row n serves the value 1 << n, so rows may not be reordered, and a new
// one belongs at the end. The size also sets the highest bit singleBit accepts.
constexpr std::array<Row, 20> SCROLL_ROWS = {
    one(Layer::RED_SWIRL),                             // aggravation
    two(Layer::MAGENTA_BLAST_1, Layer::MAGENTA_BURST), // amnesia
    two(Layer::BLACK_SWIRL, Layer::BLACK_BUFF_2, 500), // animation
    two(Layer::RED_SWIRL, Layer::ORANGE_BURST, 250),   // banishment
    two(Layer::TEAL_BLAST_1, Layer::TEAL_DISPEL),      // blessing
    one(Layer::BLACK_BURST),                           // darkness
    two(Layer::WHITE_BLAST_1, Layer::WHITE_BURST),     // detection
    one(Layer::CYAN_BLAST_1),                          // dislocation
    two(Layer::MAGIC_BLAST_1, Layer::MAGIC_DISPEL),    // dispel
    one(Layer::MAGENTA_BLAST_1),                       // enchanting
    one(Layer::BLUE_BLAST_1),                          // identify
    one(Layer::BLUE_BUFF_1),                           // invisibility
    two(Layer::CYAN_BLAST_1, Layer::CYAN_BURST),       // knowledge
    one(Layer::WHITE_BUFF_1),                          // levitation
    one(Layer::YELLOW_BURST),                          // light
    one(Layer::EARTH_BUFF_1),                          // polymorph
    one(Layer::WHITE_BLAST_1),                         // recharging
    two(Layer::RED_SWIRL, Layer::ORANGE_BUFF_2, 500),  // summoning
    one(Layer::CYAN_BLAST_1),                          // teleport
    two(Layer::WHITE_SWIRL, Layer::WHITE_BURST, 250),  // turning
};

// Wands start every effect with the caller's delay, so their rows carry no delays.
constexpr std::array<Row, 22> WAND_ROWS = {
    one(Layer::BLUE_EXPLODE),                      // blizzard
    one(Layer::ORANGE_BLAST_3),                    // burning
    one(Layer::MAGIC_BLAST_1),                     // channeling
    one(Layer::BLUE_BLAST_3),                      // chilling
    two(Layer::TEAL_BURST, Layer::TEAL_BLAST_1),   // corruption
    one(Layer::TEAL_BLAST_2),                      // crippling
    NOTHING,                                       // crushing
    two(Layer::WHITE_BURST, Layer::WHITE_BLAST_1), // entrapment
    NOTHING,                                       // excavation
    one(Layer::BLUE_BLAST_2),                      // freezing
    one(Layer::EARTH_EXPLODE),                     // infection
    one(Layer::ORANGE_EXPLODE),                    // inferno
    one(Layer::MAGENTA_BLAST_3),                   // knocking
    two(Layer::BLACK_BURST, Layer::BLACK_BLAST_1), // maelstrom
    one(Layer::ORANGE_BLAST_2),                    // melting
    one(Layer::GREEN_EXPLODE),                     // pollution
    one(Layer::CYAN_BLAST_1),                      // shifting
    one(Layer::YELLOW_BLAST_3),                    // shocking
    one(Layer::YELLOW_EXPLODE),                    // tempest
    two(Layer::MAGIC_BLAST_1, Layer::MAGIC_BURST), // wishing
    one(Layer::MAGIC_BLAST_2),                     // wonders
    one(Layer::YELLOW_BLAST_2),                    // zapping
};

// Only eight amulets show anything.
constexpr std::array<Row, 22> AMULET_ROWS = {
    one(Layer::WHITE_BUFF_1),                          // abjuration
    NOTHING,                                           // asphyxia
    two(Layer::RED_SWIRL, Layer::ORANGE_BUFF_2, 500),  // conjuration
    one(Layer::BLUE_BLAST_1),                          // divination
    one(Layer::MAGENTA_BLAST_1),                       // enchantment
    one(Layer::MAGIC_EXPLODE),                         // evocation
    NOTHING,                                           // exhaustion
    NOTHING,                                           // fire ward
    NOTHING,                                           // free action
    NOTHING,                                           // frost ward
    NOTHING,                                           // ghost form
    one(Layer::MAGENTA_BUFF_2),                        // illusion
    two(Layer::BLACK_SWIRL, Layer::BLACK_BUFF_2, 500), // necromancy
    NOTHING,                                           // nine lives
    NOTHING,                                           // pestilence
    NOTHING,                                           // protection
    NOTHING,                                           // reflection
    NOTHING,                                           // seven keys
    NOTHING,                                           // shock ward
    NOTHING,                                           // stone form
    one(Layer::YELLOW_BLAST_1),                        // transmutation
    NOTHING,                                           // the last amulet
};

// The bit index of a value with exactly one bit set below `bits`, else -1.
int singleBit(int value, std::size_t bits) {
    // Zero and negative values go first. The sign test matters because the lowest int, seen as
    // unsigned, has exactly one bit set and would pass the second test. A mixed value such as 12
    // (8 + 4) names no single row and gives -1.
    if (value <= 0 || !std::has_single_bit(unsigned(value))) {
        return -1;
    }
    // With one bit set, the count of zero bits below it is its index: 8 gives 3 and 512 gives 9.
    int index = std::countr_zero(unsigned(value));
    // Keeps the result a valid index for the caller's table: 1 << 20 gives 20, which is past the
    // end of the 20 scroll rows, so it becomes -1.
    return std::size_t(index) < bits ? index : -1;
}

// Text for the debug log only. showImageExplosion logs before it checks its picture, so null has
// to be handled here.
std::string describe(const std::shared_ptr<Image>& image) {
    if (!image) {
        return "null";
    }
    return "Image[" + std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()) +
           "]";
}

} // namespace

// A pool node that plays its effect's hit sound through the game's sound cues, at once or when
// the delayed start comes, as the particles appear.
class ParticleEffectLayer::EffectNode : public ParticleAnimation {
public:
    // Looks at the pending sound on each update, so a delayed sound comes with the first update at
    // or after its due time rather than at the exact millisecond.
    void update(Graphics& g) override {
        if (sound && isRunning() && Clock::millis() >= soundDue) {
            // Takes the path out and empties the optional before playing, so the sound is played
            // once. The reset is needed because an optional still counts as filled after its
            // content has been moved away.
            std::string path = std::move(*sound);
            sound.reset();
            SoundDefines::playSpellHitSound(path);
        }
        ParticleAnimation::update(g);
    }

    // Sound file path waiting for a delayed start. Empty when the effect is mute, has already
    // sounded or started without a delay.
    std::optional<std::string> sound;
    // Clock::millis() time from which the sound may play; it means something only while sound is
    // filled.
    std::int64_t soundDue = 0;
};

// Builds the pool that both constructors share. The effectData entries stay null here, which
// showEffect treats as missing effects.
ParticleEffectLayer::ParticleEffectLayer(int width, int height, WithoutEffectFiles)
    : LayerAnimation(0, 0, width, height, "ParticleEffectLayer") {
    // The array has no initial values of its own, and getShownEffect must report -1 for a node
    // that has not played yet.
    shownEffects.fill(-1);
    for (auto& node : animations) {
        node = std::make_shared<EffectNode>();
        // Lets handleAnimationEvent tidy a node after each showing; the destructor undoes this
        // registration.
        node->addAnimationListener(this);
        node->setDropShadow(true);
        // The resting pivot for plain effects. Only a turned picture burst changes it, and
        // handleAnimationEvent puts it back.
        node->setPivot(0, 0);
        addChild(node);
    }
}

// Sets up the pool first, then loads all effects up front, so showEffect never has to read a file
// during play. Each loaded tree is kept once and handed to whichever nodes play that effect.
ParticleEffectLayer::ParticleEffectLayer(int width, int height)
    : ParticleEffectLayer(width, height, WithoutEffectFiles{}) {
    for (int n = 0; n < EFFECTS; ++n) {
        // A missing or damaged file is logged by the reader and stays an empty entry.
        effectData[std::size_t(n)] = ParticleAnimation::readEffectFile(getEffectPath(n));
    }
}

// The nodes are shared and getParticleAnimation hands them out, so one may outlive the layer.
// Unregistering keeps such a node from reporting to a destroyed listener.
ParticleEffectLayer::~ParticleEffectLayer() {
    for (auto& node : animations) {
        node->removeAnimationListener(this);
    }
}

// Does not check the range: the constructor passes 0 to EFFECTS - 1, and 38 gives
// "effects/effect38.xml".
std::string ParticleEffectLayer::getEffectPath(int effect) {
    return "effects/effect" + std::to_string(effect) + ".xml";
}

// Searches from index 0, so low nodes are reused first and the high ones come into play only when
// many effects overlap. Callers must check for -1 before indexing the pool.
int ParticleEffectLayer::findFree() const {
    for (int i = 0; i < ANIMATIONS; ++i) {
        if (!animations[std::size_t(i)]->isRunning()) {
            return i;
        }
    }
    return -1;
}

// Turns a cell into layer pixels: with 32-pixel cells, cell (3, 2) lands at (96, 64). The scale
// changes only the drawing size, as the tile constants already hold the real cell size. It is set
// on every use because the node may still carry the scale of its last showing.
void ParticleEffectLayer::place(ParticleAnimation& node, int x, int y, double scale) {
    node.setScale(scale);
    node.setLocation(x * ImageDefines::TILE_WIDTH, y * ImageDefines::TILE_HEIGHT);
}

// Every table effect, miscast, refill and blood spatter ends up here. A request that cannot be met
// is dropped without telling the caller, so game logic must not depend on an effect having been
// shown.
void ParticleEffectLayer::showEffect(int effect, int x, int y, int delay, bool mute) {
    Debugger::println("ParticleEffectLayer.showEffect: effect = " + std::to_string(effect) +
                          ", x = " + std::to_string(x) + ", y = " + std::to_string(y) +
                          ", delay = " + std::to_string(delay),
                      Debugger::DEBUG);
    Location cell{x, y};
    // The range test on the id protects the effectData lookup below. Hearing is judged now, at the
    // time of the request, even when the effect starts later.
    if (effect < 0 || effect >= EFFECTS || delay < 0 || !SoundDefines::isWithinHearRange(cell)) {
        return;
    }
    int index = findFree();
    if (index < 0) {
        return;
    }
    EffectNode& node = *animations[std::size_t(index)];
    try {
        place(node, x, y, ImageDefines::isHighResolution() ? HIGH_RESOLUTION_SCALE : 1.0);
        // The sound is chosen at once, also for a delayed effect; only its playing is put off.
        std::optional<std::string> sound =
            mute ? std::nullopt : SoundDefines::getSpellHitSound(cell, effect);
        const std::shared_ptr<XMLTree>& tree = effectData[std::size_t(effect)];
        // The order matters: the tree is tested for null before it is handed to the node, and the
        // length is asked only once the data is set. An effect without length counts as missing.
        if (!tree || !node.setData(tree) || node.getLength() <= 0) {
            // Leaves the node without data and unstarted, so it remains free for the next request.
            node.setData(nullptr);
            Debugger::println("ParticleEffectLayer.showEffect: effect " + std::to_string(effect) +
                                  " is missing",
                              Debugger::DEBUG);
            return;
        }
        // Recorded only after the data was accepted, so a missing effect leaves the node's
        // previous id in place.
        shownEffects[std::size_t(index)] = effect;
        // Drops any sound left from an earlier showing, which the node would otherwise play during
        // this one.
        node.sound.reset();
        node.start(1, delay);
        // Without a delay the sound plays right here instead of waiting for the node's next
        // update.
        if (sound && delay == 0) {
            SoundDefines::playSpellHitSound(*sound);
        } else if (sound) {
            // Armed after start(), so a stop event that arrives before this point has no new sound
            // to wipe.
            node.sound = sound;
            // An absolute time: a request at 10000 ms with a delay of 250 may sound from 10250 on.
            node.soundDue = Clock::millis() + delay;
        }
    } catch (const std::exception& e) {
        Debugger::println(std::string("ParticleEffectLayer.showEffect: ") + e.what(),
                          Debugger::DEBUG);
    }
}

// Shares the pool and the hearing rule with showEffect, but builds its particle data from the
// picture each time and plays no sound.
void ParticleEffectLayer::showImageExplosion(const std::shared_ptr<Image>& image, int x, int y,
                                             int angle) {
    Debugger::println("ParticleEffectLayer.showImageExplosion: image = " + describe(image) +
                          ", x = " + std::to_string(x) + ", y = " + std::to_string(y) +
                          ", angle = " + std::to_string(angle),
                      Debugger::DEBUG);
    if (!image || !SoundDefines::isWithinHearRange(Location{x, y})) {
        return;
    }
    int index = findFree();
    if (index < 0) {
        return;
    }
    EffectNode& node = *animations[std::size_t(index)];
    try {
        // The burst is always worked out on a 32-pixel picture, then drawn at the cell's scale.
        std::shared_ptr<Image> picture = image;
        // Keeps the caller's picture and a scale of 1 unless the cells are the large ones.
        double scale = 1.0;
        if (ImageDefines::isHighResolution()) {
            // On 48-pixel cells the factor is 32 / 48, about 0.67, so a 48-pixel picture becomes
            // 32 pixels wide and the scale of 1.5 brings it back to 48. The casts keep the
            // fraction, which whole-number division would cut to 0.
            picture = ImageManager::scaleImage(image, double(AUTHORED_TILE) /
                                                          double(ImageDefines::TILE_WIDTH));
            scale = HIGH_RESOLUTION_SCALE;
        }
        std::shared_ptr<XMLTree> tree =
            ParticleAnimation::createImageExplosion(picture, IMAGE_EXPLOSION_DURATION);
        place(node, x, y, scale);
        // Full turns count as no turn: 0, 360 and -720 keep the corner pivot, while 90 or -90 move
        // it to the middle so that the picture turns in place.
        if (angle % 360 != 0) {
            node.setPivot(0.5, 0.5);
        }
        node.setAngle(angle);
        if (!tree || !node.setData(tree)) {
            node.setData(nullptr);
            Debugger::println("ParticleEffectLayer.showImageExplosion: nothing to burst",
                              Debugger::DEBUG);
            return;
        }
        // A picture has no effect id, so getShownEffect reports -1 for this node.
        shownEffects[std::size_t(index)] = -1;
        // A burst is silent, so a sound still waiting in the node must not go off with it.
        node.sound.reset();
        node.start();
    } catch (const std::exception& e) {
        Debugger::println(std::string("ParticleEffectLayer.showImageExplosion: ") + e.what(),
                          Debugger::DEBUG);
    }
}

namespace {

// Asks for a separate pool node for each filled entry, so with one node left the first effect can
// show while the second is dropped. The two delays add up: an entry at 500 ms with 200 extra
// starts after 700.
void showRow(ParticleEffectLayer& layer, const Row& row, int x, int y, int extraDelay) {
    for (const Shown& shown : row) {
        if (shown.effect >= 0) {
            layer.showEffect(shown.effect, x, y, shown.delay + extraDelay);
        }
    }
}

} // namespace

// Takes a bit value, not an index. For 8192, bit 13, the normal form is ORANGE_BLAST_3 and the
// alternative is ORANGE_EXPLODE.
void ParticleEffectLayer::showSpellEffect(int spell, int x, int y, bool alternative) {
    int bit = singleBit(spell, SPELL_ROWS.size());
    if (bit < 0) {
        return;
    }
    int explosion = SPELL_EXPLOSIONS[std::size_t(bit)];
    // A spell without an exploding form ignores the flag and falls through to its normal row.
    if (alternative && explosion >= 0) {
        showEffect(explosion, x, y, 0);
        return;
    }
    showRow(*this, SPELL_ROWS[std::size_t(bit)], x, y, 0);
}

// A null scroll, or an effect value that is not one known bit, shows nothing.
void ParticleEffectLayer::showScrollEffect(const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!scroll) {
        return;
    }
    int bit = singleBit(scroll->getEffect(), SCROLL_ROWS.size());
    if (bit >= 0) {
        showRow(*this, SCROLL_ROWS[std::size_t(bit)], x, y, 0);
    }
}

// The delay applies to the whole row: 16, bit 4, starts TEAL_BURST and TEAL_BLAST_1 together after
// it. A negative delay is refused later by showEffect.
void ParticleEffectLayer::showWandEffect(int effect, int x, int y, int delay) {
    int bit = singleBit(effect, WAND_ROWS.size());
    if (bit >= 0) {
        showRow(*this, WAND_ROWS[std::size_t(bit)], x, y, delay);
    }
}

// Reads the bit value from the wand and leaves the rest to the overload above; a null wand shows
// nothing.
void ParticleEffectLayer::showWandEffect(const std::shared_ptr<Wand>& wand, int x, int y,
                                         int delay) {
    if (wand) {
        showWandEffect(wand->getEffect(), x, y, delay);
    }
}

// Works as for scrolls, but many amulets have an empty row, so a valid bit may still show nothing.
void ParticleEffectLayer::showAmuletEffect(const std::shared_ptr<Amulet>& amulet, int x, int y) {
    if (!amulet) {
        return;
    }
    int bit = singleBit(amulet->getEffect(), AMULET_ROWS.size());
    if (bit >= 0) {
        showRow(*this, AMULET_ROWS[std::size_t(bit)], x, y, 0);
    }
}

// The cue does not depend on the blast: it is requested even when showEffect finds no free node.
void ParticleEffectLayer::showMiscastEffect(int x, int y) {
    showEffect(MAGIC_BLAST_2, x, y, 0);
    SoundDefines::playSpellMiscastSound(Location{x, y});
}

void ParticleEffectLayer::showRefillEffect(int x, int y) {
    showEffect(BLUE_BURST, x, y, 500);
}

// Scales a random fraction to a direction and cuts off the decimals: 0.3 gives 2.4, then 2, which
// is NORTH_EAST.
void ParticleEffectLayer::showBloodSpatter(int x, int y) {
    showBloodSpatter(x, y, int(Random::uniform() * DIRECTIONS));
}

// The check also guards the id space: direction 8 would give 108 + 8 = 116, which is MELEE_ATTACK
// and not blood.
void ParticleEffectLayer::showBloodSpatter(int x, int y, int direction) {
    if (direction >= 0 && direction < DIRECTIONS) {
        showEffect(BLOOD_SPATTER + direction, x, y, 0);
    }
}

// Cleans up after a node stops or ends; other events pass without effect. The id kept for
// getShownEffect is left alone, so it still names the last effect afterwards.
void ParticleEffectLayer::handleAnimationEvent(AnimationEvent& event) {
    int id = event.getID();
    if ((id != AnimationEvent::ANIMATION_STOPPED && id != AnimationEvent::ANIMATION_ENDED) ||
        !event.getSource()) {
        return;
    }
    // The event gives only its source, so the pool is searched for the same object to reach the
    // sound, which is a member of EffectNode.
    for (const auto& node : animations) {
        if (node.get() == event.getSource()) {
            // A stopped effect never sounds later.
            node->sound.reset();
        }
    }
    // Undoes the turn of a picture burst. showEffect sets neither pivot nor angle, so without this
    // the node's next effect would be drawn turned.
    event.getSource()->setPivot(0, 0);
    event.getSource()->setAngle(0);
}

// Returns a shared pointer to the live node, not a copy, so changes made through it affect what
// the layer shows.
std::shared_ptr<ParticleAnimation> ParticleEffectLayer::getParticleAnimation(int index) const {
    if (index < 0 || index >= ANIMATIONS) {
        return nullptr;
    }
    return animations[std::size_t(index)];
}

// Says nothing about whether the effect is still running; ask the node itself for that.
int ParticleEffectLayer::getShownEffect(int index) const {
    if (index < 0 || index >= ANIMATIONS) {
        return -1;
    }
    return shownEffects[std::size_t(index)];
}

} // namespace quarn
