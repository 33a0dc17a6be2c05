#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The large creatures of the boss list, whose body covers more than one cell: a rectangle
// placed by the creature's cell and the body's centre, optionally narrowed by a hit box.
class Boss : public Creature {
public:
    // A random boss of the boss list at the highest level, 1 x 1.
    Boss();
    // The boss of that row at the highest level, with the body the name calls for (a name
    // without a body of its own keeps 1 x 1); Dedodu also wears its three power items.
    explicit Boss(const std::string& listedName);
    // A copy whose body is derived anew from its name.
    Boss(const Boss& other);
    // Loaded from a saved element; the body follows from the element's name.
    explicit Boss(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override;

    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getCenterX() const { return centerX; }
    int getCenterY() const { return centerY; }
    // Whether the cell lies inside the body (and, with a hit box, on a marked cell of it).
    bool isLocatedOver(int cellX, int cellY) const;
    bool isDedodu() const { return isNamedWith("dedodu"); }

    bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const override;
    bool isHostileTowards(const std::shared_ptr<Creature>& other) const override;

    // 5 for Dedodu, else 1: neither gear nor effects count for a boss.
    int getHealthMultiplier() const override;
    // The common maximum times the multiplier once more.
    int getMaxHealth() const override;

    // Dedodu's power items leave it one a call: the amulet, then the first ring, then the
    // second, each with its line; nothing once all are gone, or for another boss.
    void removePowerUp();

    // The whole body from the boss's sheet: Dedodu's five parts, each wounded by the share of
    // health lost, and a health bar along the top while it lives.
    void redrawImage() override;

    int getCreatureListIndex() const override { return BOSSES; }
    std::optional<std::string> getTilesetImagePath() override {
        return Creature::getTilesetImagePath(BOSSES);
    }
    std::optional<std::string> getMoveSoundPath() override {
        return Creature::getMoveSoundPath(BOSSES);
    }

private:
    void initVariables(const std::optional<std::string>& listedName);
    void drawDedodu(Image& sheet, Image& picture) const;
    void drawHealthBarOnTop(Image& picture) const;

    int width = 1;
    int height = 1;
    int centerX = 0;
    int centerY = 0;
    // Rows of the body from the top; empty for no hit box.
    std::vector<std::vector<int>> hitBox;
};

} // namespace quarn
