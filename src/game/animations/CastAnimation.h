#pragma once

#include "animations/ActionAnimation.h"

#include <memory>

namespace quarn {

class Creature;
class Image;
class Item;

// A spell, or the magic of an amulet, scroll or wand, flying to its target cell as one frame of
// the cast sheet, turned to face where it goes.
class CastAnimation : public ActionAnimation {
public:
    static constexpr const char* IMAGE = "interface/spellAnims.png";
    static constexpr int COLUMNS = 12;
    static constexpr int KINDS = 5;
    // Frame = colour + 12 * kind; the kind picks the cast sound.
    static constexpr int RED_EFFECT = 0;
    static constexpr int GREEN_EFFECT = 1;
    static constexpr int BLUE_EFFECT = 2;
    static constexpr int ORANGE_EFFECT = 3;
    static constexpr int YELLOW_EFFECT = 4;
    static constexpr int MAGENTA_EFFECT = 5;
    static constexpr int BLACK_EFFECT = 6;
    static constexpr int WHITE_EFFECT = 7;
    static constexpr int CYAN_EFFECT = 8;
    static constexpr int TEAL_EFFECT = 9;
    static constexpr int EARTH_EFFECT = 10;
    static constexpr int MAGIC_EFFECT = 11;
    static constexpr int RED_BLAST = 12;
    static constexpr int GREEN_BLAST = 13;
    static constexpr int BLUE_BLAST = 14;
    static constexpr int ORANGE_BLAST = 15;
    static constexpr int YELLOW_BLAST = 16;
    static constexpr int MAGENTA_BLAST = 17;
    static constexpr int BLACK_BLAST = 18;
    static constexpr int WHITE_BLAST = 19;
    static constexpr int CYAN_BLAST = 20;
    static constexpr int TEAL_BLAST = 21;
    static constexpr int EARTH_BLAST = 22;
    static constexpr int MAGIC_BLAST = 23;
    static constexpr int RED_BUFF_1 = 24;
    static constexpr int GREEN_BUFF_1 = 25;
    static constexpr int BLUE_BUFF_1 = 26;
    static constexpr int ORANGE_BUFF_1 = 27;
    static constexpr int YELLOW_BUFF_1 = 28;
    static constexpr int MAGENTA_BUFF_1 = 29;
    static constexpr int BLACK_BUFF_1 = 30;
    static constexpr int WHITE_BUFF_1 = 31;
    static constexpr int CYAN_BUFF_1 = 32;
    static constexpr int TEAL_BUFF_1 = 33;
    static constexpr int EARTH_BUFF_1 = 34;
    static constexpr int MAGIC_BUFF_1 = 35;
    static constexpr int RED_BUFF_2 = 36;
    static constexpr int GREEN_BUFF_2 = 37;
    static constexpr int BLUE_BUFF_2 = 38;
    static constexpr int ORANGE_BUFF_2 = 39;
    static constexpr int YELLOW_BUFF_2 = 40;
    static constexpr int MAGENTA_BUFF_2 = 41;
    static constexpr int BLACK_BUFF_2 = 42;
    static constexpr int WHITE_BUFF_2 = 43;
    static constexpr int CYAN_BUFF_2 = 44;
    static constexpr int TEAL_BUFF_2 = 45;
    static constexpr int EARTH_BUFF_2 = 46;
    static constexpr int MAGIC_BUFF_2 = 47;
    static constexpr int RED_DISPEL = 48;
    static constexpr int GREEN_DISPEL = 49;
    static constexpr int BLUE_DISPEL = 50;
    static constexpr int ORANGE_DISPEL = 51;
    static constexpr int YELLOW_DISPEL = 52;
    static constexpr int MAGENTA_DISPEL = 53;
    static constexpr int BLACK_DISPEL = 54;
    static constexpr int WHITE_DISPEL = 55;
    static constexpr int CYAN_DISPEL = 56;
    static constexpr int TEAL_DISPEL = 57;
    static constexpr int EARTH_DISPEL = 58;
    static constexpr int MAGIC_DISPEL = 59;
    explicit CastAnimation(AnimationListener* listener);

    // A spell bit with the caster's to-hit result and power. A cast still in flight ends first,
    // with its own data.
    void setData(const std::shared_ptr<Creature>& caster, int spell, int stopX, int stopY,
                 int result, int powerLevel);
    // An amulet, scroll or wand; another kind of item flies without a picture.
    void setData(const std::shared_ptr<Creature>& caster, const std::shared_ptr<Item>& item,
                 int stopX, int stopY, int result);

    // View pixels and milliseconds: turns toward the target, flies there and sounds the cast.
    void animate(int x1, int y1, int x2, int y2, int duration);
    void update(Graphics& g) override;

    // The frame of a spell, amulet, scroll or wand bit, -1 for none.
    static int getSpellFrame(int spell);
    static int getItemFrame(const std::shared_ptr<Item>& item);
    // The cast sound class of a frame, -1 for none.
    static int getSoundIndex(int frame);

    const std::shared_ptr<Creature>& getSource() const { return source; }
    const std::shared_ptr<Item>& getItem() const { return item; }
    int getSpell() const { return spell; }
    // The caster's current cell; 0 without a caster.
    int getStartX() const;
    int getStartY() const;
    int getStopX() const { return stopX; }
    int getStopY() const { return stopY; }
    int getResult() const { return result; }
    int getPowerLevel() const { return powerLevel; }
    int getImageIndex() const { return imageIndex; }

private:
    std::shared_ptr<Creature> source;
    std::shared_ptr<Item> item;
    int spell = 0;
    int stopX = 0, stopY = 0;
    int result = 0;
    int powerLevel = 0;
    int imageIndex = -1;
    int soundIndex = -1;
};

} // namespace quarn
