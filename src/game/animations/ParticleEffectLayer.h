#pragma once

#include "gfx/AnimationListener.h"
#include "gfx/animations/LayerAnimation.h"

#include <array>
#include <memory>
#include <string>

namespace quarn {

class Amulet;
class Image;
class ParticleAnimation;
class Scroll;
class Wand;
class XMLTree;

// The one place through which the rules show particle effects on cells of the current level:
// spell, scroll, wand and amulet effects, miscasts, refills, blood, melee slashes and pictures
// burst into their pixels. It is a layer of the dungeon view whose pixel origin the view keeps
// on the level's cell (0, 0). It knows nothing of who asks: an effect id, a cell and a delay.
//
// A fixed pool of particle nodes plays the effects; a request finds no free node is dropped, so
// nothing queues up and no running effect is cut short. Effects beyond the hero's hearing are
// never shown at all. Used under Sequencer::sceneLock() like every node.
class ParticleEffectLayer : public LayerAnimation, public AnimationListener {
public:
    static constexpr int ANIMATIONS = 64;
    static constexpr int EFFECTS = 117;

    // Effect ids 0..107 are a colour plus 12 times a kind.
    static constexpr int COLORS = 12;
    static constexpr int KINDS = 9;
    static constexpr int RED_DISPEL = 0;
    static constexpr int GREEN_DISPEL = 1;
    static constexpr int BLUE_DISPEL = 2;
    static constexpr int ORANGE_DISPEL = 3;
    static constexpr int YELLOW_DISPEL = 4;
    static constexpr int MAGENTA_DISPEL = 5;
    static constexpr int BLACK_DISPEL = 6;
    static constexpr int WHITE_DISPEL = 7;
    static constexpr int CYAN_DISPEL = 8;
    static constexpr int TEAL_DISPEL = 9;
    static constexpr int EARTH_DISPEL = 10;
    static constexpr int MAGIC_DISPEL = 11;
    static constexpr int RED_BUFF_1 = 12;
    static constexpr int GREEN_BUFF_1 = 13;
    static constexpr int BLUE_BUFF_1 = 14;
    static constexpr int ORANGE_BUFF_1 = 15;
    static constexpr int YELLOW_BUFF_1 = 16;
    static constexpr int MAGENTA_BUFF_1 = 17;
    static constexpr int BLACK_BUFF_1 = 18;
    static constexpr int WHITE_BUFF_1 = 19;
    static constexpr int CYAN_BUFF_1 = 20;
    static constexpr int TEAL_BUFF_1 = 21;
    static constexpr int EARTH_BUFF_1 = 22;
    static constexpr int MAGIC_BUFF_1 = 23;
    static constexpr int RED_BUFF_2 = 24;
    static constexpr int GREEN_BUFF_2 = 25;
    static constexpr int BLUE_BUFF_2 = 26;
    static constexpr int ORANGE_BUFF_2 = 27;
    static constexpr int YELLOW_BUFF_2 = 28;
    static constexpr int MAGENTA_BUFF_2 = 29;
    static constexpr int BLACK_BUFF_2 = 30;
    static constexpr int WHITE_BUFF_2 = 31;
    static constexpr int CYAN_BUFF_2 = 32;
    static constexpr int TEAL_BUFF_2 = 33;
    static constexpr int EARTH_BUFF_2 = 34;
    static constexpr int MAGIC_BUFF_2 = 35;
    static constexpr int RED_BURST = 36;
    static constexpr int GREEN_BURST = 37;
    static constexpr int BLUE_BURST = 38;
    static constexpr int ORANGE_BURST = 39;
    static constexpr int YELLOW_BURST = 40;
    static constexpr int MAGENTA_BURST = 41;
    static constexpr int BLACK_BURST = 42;
    static constexpr int WHITE_BURST = 43;
    static constexpr int CYAN_BURST = 44;
    static constexpr int TEAL_BURST = 45;
    static constexpr int EARTH_BURST = 46;
    static constexpr int MAGIC_BURST = 47;
    static constexpr int RED_SWIRL = 48;
    static constexpr int GREEN_SWIRL = 49;
    static constexpr int BLUE_SWIRL = 50;
    static constexpr int ORANGE_SWIRL = 51;
    static constexpr int YELLOW_SWIRL = 52;
    static constexpr int MAGENTA_SWIRL = 53;
    static constexpr int BLACK_SWIRL = 54;
    static constexpr int WHITE_SWIRL = 55;
    static constexpr int CYAN_SWIRL = 56;
    static constexpr int TEAL_SWIRL = 57;
    static constexpr int EARTH_SWIRL = 58;
    static constexpr int MAGIC_SWIRL = 59;
    static constexpr int RED_BLAST_1 = 60;
    static constexpr int GREEN_BLAST_1 = 61;
    static constexpr int BLUE_BLAST_1 = 62;
    static constexpr int ORANGE_BLAST_1 = 63;
    static constexpr int YELLOW_BLAST_1 = 64;
    static constexpr int MAGENTA_BLAST_1 = 65;
    static constexpr int BLACK_BLAST_1 = 66;
    static constexpr int WHITE_BLAST_1 = 67;
    static constexpr int CYAN_BLAST_1 = 68;
    static constexpr int TEAL_BLAST_1 = 69;
    static constexpr int EARTH_BLAST_1 = 70;
    static constexpr int MAGIC_BLAST_1 = 71;
    static constexpr int RED_BLAST_2 = 72;
    static constexpr int GREEN_BLAST_2 = 73;
    static constexpr int BLUE_BLAST_2 = 74;
    static constexpr int ORANGE_BLAST_2 = 75;
    static constexpr int YELLOW_BLAST_2 = 76;
    static constexpr int MAGENTA_BLAST_2 = 77;
    static constexpr int BLACK_BLAST_2 = 78;
    static constexpr int WHITE_BLAST_2 = 79;
    static constexpr int CYAN_BLAST_2 = 80;
    static constexpr int TEAL_BLAST_2 = 81;
    static constexpr int EARTH_BLAST_2 = 82;
    static constexpr int MAGIC_BLAST_2 = 83;
    static constexpr int RED_BLAST_3 = 84;
    static constexpr int GREEN_BLAST_3 = 85;
    static constexpr int BLUE_BLAST_3 = 86;
    static constexpr int ORANGE_BLAST_3 = 87;
    static constexpr int YELLOW_BLAST_3 = 88;
    static constexpr int MAGENTA_BLAST_3 = 89;
    static constexpr int BLACK_BLAST_3 = 90;
    static constexpr int WHITE_BLAST_3 = 91;
    static constexpr int CYAN_BLAST_3 = 92;
    static constexpr int TEAL_BLAST_3 = 93;
    static constexpr int EARTH_BLAST_3 = 94;
    static constexpr int MAGIC_BLAST_3 = 95;
    static constexpr int RED_EXPLODE = 96;
    static constexpr int GREEN_EXPLODE = 97;
    static constexpr int BLUE_EXPLODE = 98;
    static constexpr int ORANGE_EXPLODE = 99;
    static constexpr int YELLOW_EXPLODE = 100;
    static constexpr int MAGENTA_EXPLODE = 101;
    static constexpr int BLACK_EXPLODE = 102;
    static constexpr int WHITE_EXPLODE = 103;
    static constexpr int CYAN_EXPLODE = 104;
    static constexpr int TEAL_EXPLODE = 105;
    static constexpr int EARTH_EXPLODE = 106;
    static constexpr int MAGIC_EXPLODE = 107;
    // 108 + direction: blood spurting out from that side of the cell.
    static constexpr int BLOOD_SPATTER = 108;
    static constexpr int NORTH_WEST = 0;
    static constexpr int NORTH = 1;
    static constexpr int NORTH_EAST = 2;
    static constexpr int EAST = 3;
    static constexpr int SOUTH_EAST = 4;
    static constexpr int SOUTH = 5;
    static constexpr int SOUTH_WEST = 6;
    static constexpr int WEST = 7;
    static constexpr int DIRECTIONS = 8;
    // The white slash of a melee hit or a disarmed trap.
    static constexpr int MELEE_ATTACK = 116;

    // How long a picture takes to burst apart, in ms.
    static constexpr int IMAGE_EXPLOSION_DURATION = 400;

    // Builds the pool and reads the effect files "effects/effect0.xml" to
    // "effects/effect116.xml"; a missing or damaged file leaves only that effect missing.
    ParticleEffectLayer(int width, int height);
    ~ParticleEffectLayer() override;

    // The path of an effect's file.
    static std::string getEffectPath(int effect);

    void showEffect(int effect, int x, int y, int delay) { showEffect(effect, x, y, delay, false); }
    // Plays the effect on the cell after `delay` ms (0 at once), with its kind's hit sound
    // unless muted. Nothing for an unknown id, a negative delay or a cell beyond hearing.
    void showEffect(int effect, int x, int y, int delay, bool mute);
    void showSpellEffect(int spell, int x, int y) { showSpellEffect(spell, x, y, false); }
    // The effects of one spell bit; `alternative` picks the exploding form of the orbs.
    void showSpellEffect(int spell, int x, int y, bool alternative);
    void showScrollEffect(const std::shared_ptr<Scroll>& scroll, int x, int y);
    void showWandEffect(int effect, int x, int y) { showWandEffect(effect, x, y, 0); }
    // The effects of one wand bit, each after the delay.
    void showWandEffect(int effect, int x, int y, int delay);
    void showWandEffect(const std::shared_ptr<Wand>& wand, int x, int y) {
        showWandEffect(wand, x, y, 0);
    }
    void showWandEffect(const std::shared_ptr<Wand>& wand, int x, int y, int delay);
    void showAmuletEffect(const std::shared_ptr<Amulet>& amulet, int x, int y);
    // The blast of a spell gone wrong and the miscast cue, both heard together.
    void showMiscastEffect(int x, int y);
    // The glow on the holder of a refilling potion or a renewing wand, after 500 ms.
    void showRefillEffect(int x, int y);
    // Blood spurting from a random side of the cell.
    virtual void showBloodSpatter(int x, int y);
    // Nothing for a direction outside 0..7.
    void showBloodSpatter(int x, int y, int direction);
    void showImageExplosion(const std::shared_ptr<Image>& image, int x, int y) {
        showImageExplosion(image, x, y, 0);
    }
    // Bursts the picture into its pixels on the cell, turned by `angle` degrees about its
    // centre.
    void showImageExplosion(const std::shared_ptr<Image>& image, int x, int y, int angle);

    // A node that played a turned burst plays the next effect unturned.
    void handleAnimationEvent(AnimationEvent& event) override;

    // The pool node of an index 0..63, none outside (for the view's tests and diagnostics).
    std::shared_ptr<ParticleAnimation> getParticleAnimation(int index) const;
    // The effect last given to a pool node, or -1 (none yet, or a picture burst).
    int getShownEffect(int index) const;

protected:
    struct WithoutEffectFiles {};
    // The pool alone, every effect missing: for a stand-in layer that shows nothing itself.
    ParticleEffectLayer(int width, int height, WithoutEffectFiles);

private:
    class EffectNode;

    // The first pool node that is not running, or -1.
    int findFree() const;
    void place(ParticleAnimation& node, int x, int y, double scale);

    std::array<std::shared_ptr<EffectNode>, ANIMATIONS> animations;
    std::array<std::shared_ptr<XMLTree>, EFFECTS> effectData;
    std::array<int, ANIMATIONS> shownEffects;
};

} // namespace quarn
