/*
 * Turns a spell bit or a magical item into a frame of the cast sheet and shows that frame flying
 * from caster to target. Either setData ends the previous cast, stores the new one and derives
 * first the frame and then, from the frame, the sound class. After that, animate starts the flight
 * and the sound from the stored values, so setData has to come first. While it flies, update
 * paints the chosen tile. A value of -1 stands for no frame and no sound class throughout.
 */
#include "animations/CastAnimation.h"

#include "creatures/Creature.h"
#include "defines/ImageDefines.h"
#include "defines/SoundDefines.h"
#include "dungeons/Location.h"
#include "equipment/Amulet.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "gfx/mutators/LocationMutator.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"
#include "platform/Image.h"

#include <bit>
#include <utility>

namespace quarn {

namespace {

using Cast = CastAnimation;

// Frames by the bit index of the spell.
constexpr int SPELL_FRAMES[30] = {
    Cast::EARTH_DISPEL,  Cast::GREEN_DISPEL,   Cast::MAGIC_DISPEL, Cast::MAGENTA_BUFF_2,
    Cast::YELLOW_BUFF_2, Cast::CYAN_BUFF_2,    Cast::WHITE_BUFF_1, Cast::WHITE_EFFECT,
    Cast::WHITE_BUFF_2,  Cast::WHITE_BLAST,    Cast::MAGIC_BUFF_1, Cast::YELLOW_BLAST,
    Cast::MAGIC_BUFF_2,  Cast::ORANGE_BLAST,   Cast::BLUE_BLAST,   Cast::YELLOW_BUFF_1,
    Cast::CYAN_BUFF_1,   Cast::MAGENTA_BUFF_1, Cast::TEAL_DISPEL,  Cast::MAGENTA_DISPEL,
    Cast::RED_BLAST,     Cast::TEAL_BUFF_1,    Cast::BLACK_EFFECT, Cast::RED_BUFF_1,
    Cast::ORANGE_BUFF_1, Cast::CYAN_DISPEL,    Cast::BLACK_BLAST,  Cast::RED_EFFECT,
    Cast::GREEN_BLAST,   Cast::EARTH_BLAST};

// An amulet effect that is not listed gets -1 from lookUp and therefore flies without a picture.
constexpr std::pair<int, int> AMULET_FRAMES[] = {{Amulets::CONJURATION, Cast::RED_EFFECT},
                                                 {Amulets::EVOCATION, Cast::MAGIC_BLAST},
                                                 {Amulets::ILLUSION, Cast::MAGENTA_EFFECT},
                                                 {Amulets::NECROMANCY, Cast::BLACK_BUFF_1}};

constexpr std::pair<int, int> SCROLL_FRAMES[] = {
    {Scrolls::ANIMATION, Cast::BLACK_BUFF_1},   {Scrolls::BLESSING, Cast::TEAL_EFFECT},
    {Scrolls::DISLOCATION, Cast::CYAN_DISPEL},  {Scrolls::DISPEL, Cast::MAGIC_EFFECT},
    {Scrolls::INVISIBILITY, Cast::BLUE_BUFF_1}, {Scrolls::LEVITATION, Cast::WHITE_BUFF_1},
    {Scrolls::POLYMORPH, Cast::EARTH_BUFF_1},   {Scrolls::SUMMONING, Cast::RED_EFFECT},
    {Scrolls::TELEPORT, Cast::CYAN_DISPEL}};

constexpr std::pair<int, int> WAND_FRAMES[] = {
    {Wands::BLIZZARD, Cast::BLUE_EFFECT},    {Wands::BURNING, Cast::ORANGE_BLAST},
    {Wands::CHILLING, Cast::BLUE_BLAST},     {Wands::CORRUPTION, Cast::TEAL_EFFECT},
    {Wands::CRIPPLING, Cast::TEAL_BLAST},    {Wands::CRUSHING, Cast::BLACK_DISPEL},
    {Wands::ENTRAPMENT, Cast::WHITE_DISPEL}, {Wands::EXCAVATION, Cast::BLACK_DISPEL},
    {Wands::FREEZING, Cast::BLUE_DISPEL},    {Wands::INFECTION, Cast::EARTH_EFFECT},
    {Wands::INFERNO, Cast::ORANGE_EFFECT},   {Wands::KNOCKING, Cast::MAGENTA_BLAST},
    {Wands::MAELSTROM, Cast::BLACK_EFFECT},  {Wands::MELTING, Cast::ORANGE_DISPEL},
    {Wands::POLLUTION, Cast::GREEN_EFFECT},  {Wands::SHIFTING, Cast::CYAN_DISPEL},
    {Wands::SHOCKING, Cast::YELLOW_BLAST},   {Wands::TEMPEST, Cast::YELLOW_EFFECT},
    {Wands::WONDERS, Cast::MAGIC_DISPEL},    {Wands::ZAPPING, Cast::YELLOW_DISPEL}};

// Sound class by frame kind: effect, blast, first buff, second buff, dispel.
constexpr int KIND_SOUNDS[Cast::KINDS] = {
    SoundDefines::SPELL_CAST_EFFECT, SoundDefines::SPELL_CAST_BLAST,
    SoundDefines::SPELL_CAST_BUFF_1, SoundDefines::SPELL_CAST_BUFF_2,
    SoundDefines::SPELL_CAST_DISPEL};

// The array is taken by reference so that its length is deduced, and tables can grow without a
// separate count. Values are compared whole, and the first match wins.
template <std::size_t N>
int lookUp(const std::pair<int, int> (&table)[N], int bit) {
    for (const auto& [value, frame] : table) {
        if (value == bit) {
            return frame;
        }
    }
    return -1;
}

} // namespace

CastAnimation::CastAnimation(AnimationListener* listener)
    : ActionAnimation("CastAnimation", listener) {}

int CastAnimation::getSpellFrame(int bits) {
    // Zero, negative values and combinations of several bits have no frame; 12, for instance,
    // holds two bits and gives -1.
    if (bits <= 0 || !std::has_single_bit(unsigned(bits))) {
        return -1;
    }
    int index = std::countr_zero(unsigned(bits));
    // Spell bit 8 has index 3, which is MAGENTA_BUFF_2, frame 41. Spells::ENTRIES must not exceed
    // the 30 entries of the table, or the read would run past its end.
    return index < Spells::ENTRIES ? SPELL_FRAMES[index] : -1;
}

int CastAnimation::getItemFrame(const std::shared_ptr<Item>& thing) {
    // A cast of a null pointer yields null, so a null item fails all three tests and ends at -1,
    // just like an item of another kind.
    if (auto amulet = std::dynamic_pointer_cast<Amulet>(thing)) {
        return lookUp(AMULET_FRAMES, amulet->getEffect());
    }
    if (auto scroll = std::dynamic_pointer_cast<Scroll>(thing)) {
        return lookUp(SCROLL_FRAMES, scroll->getEffect());
    }
    if (auto wand = std::dynamic_pointer_cast<Wand>(thing)) {
        return lookUp(WAND_FRAMES, wand->getEffect());
    }
    return -1;
}

int CastAnimation::getSoundIndex(int frame) {
    if (frame < 0 || frame >= COLUMNS * KINDS) {
        return -1;
    }
    // Whole division drops the colour and leaves the kind: 41 / 12 = 3, the second buff, and 56 /
    // 12 = 4, the dispel.
    return KIND_SOUNDS[frame / COLUMNS];
}

void CastAnimation::setData(const std::shared_ptr<Creature>& caster, int spellBit, int x, int y,
                            int toHit, int power) {
    // A cast still in flight resolves with its own data before this one replaces it.
    stop();
    source = caster;
    // The two overloads clear each other's field, so that getItem and getSpell do not both
    // describe a cast. Without this, a spell would still report the item used before it.
    item.reset();
    spell = spellBit;
    stopX = x;
    stopY = y;
    result = toHit;
    powerLevel = power;
    imageIndex = getSpellFrame(spellBit);
    // Relies on imageIndex having just been set; an index of -1 passes through as -1.
    soundIndex = getSoundIndex(imageIndex);
}

void CastAnimation::setData(const std::shared_ptr<Creature>& caster,
                            const std::shared_ptr<Item>& used, int x, int y, int toHit) {
    // Has to precede the assignments, otherwise the cast in flight would end with the data of the
    // new one.
    stop();
    source = caster;
    item = used;
    spell = 0;
    stopX = x;
    stopY = y;
    result = toHit;
    powerLevel = 0;
    imageIndex = getItemFrame(used);
    soundIndex = getSoundIndex(imageIndex);
}

// The pixel coordinates serve the angle and the flight and are not stored here. The target cell is
// kept separately in stopX and stopY by setData.
void CastAnimation::animate(int x1, int y1, int x2, int y2, int duration) {
    fire(AnimationEvent::ANIMATION_STARTED);
    setAngle(angleTowards(x1, y1, x2, y2, 0));
    stop();
    fly(x1, y1, x2, y2, duration);
    if (source) {
        // The sound is placed at the caster's dungeon cell, not at the pixel position, so without
        // a caster none is requested.
        SoundDefines::playSpellCastSound(Location{source->getX(), source->getY()}, soundIndex);
    }
}

void CastAnimation::update(Graphics& g) {
    // A cast without a frame still runs its flight; it just paints nothing.
    if (imageIndex < 0) {
        return;
    }
    std::shared_ptr<Image> sheet = ImageDefines::loadImage(IMAGE);
    if (!sheet) {
        return;
    }
    int tw = ImageDefines::TILE_WIDTH;
    int th = ImageDefines::TILE_HEIGHT;
    // Columns are colours and rows are kinds: frame 41 is column 5, row 3, cut from (5 * tw, 3 *
    // th).
    g.drawImage(*sheet, 0, 0, tw, th, (imageIndex % COLUMNS) * tw, (imageIndex / COLUMNS) * th, tw,
                th);
}

int CastAnimation::getStartX() const {
    // Read live from the caster, so it follows one who moves after setData, whereas the stop cell
    // stays fixed.
    return source ? source->getX() : 0;
}

int CastAnimation::getStartY() const {
    return source ? source->getY() : 0;
}

} // namespace quarn
