#pragma once

#include <array>
#include <memory>
#include <string>

namespace quarn {

class Item;

// One weighted candidate action of a creature for the current turn: what it would do, the cell
// it aims at relative to its own, and the chance in percent with which it is picked.
class Decision {
public:
    static constexpr int ACTIONS = 29;
    static constexpr int MIN_CHANCE = 1;
    static constexpr int MAX_CHANCE = 100;

    static constexpr int CONFUSED = 0;
    static constexpr int AFRAID = 1;
    static constexpr int CHARMED = 2;
    static constexpr int ENVIOUS = 3;
    static constexpr int FRENZIED = 4;
    static constexpr int RECKLESS = 5;
    static constexpr int GREEDY = 6;
    static constexpr int LUSTFUL = 7;
    static constexpr int REST = 8;
    static constexpr int MOVE = 9;
    static constexpr int JUMP = 10;
    static constexpr int SNEAK = 11;
    static constexpr int CHARGE = 12;
    // Run away from the direction (-dx, -dy).
    static constexpr int FLEE = 13;
    static constexpr int CAST = 14;
    static constexpr int HEAL = 15;
    static constexpr int BUFF = 16;
    static constexpr int SHOOT = 17;
    static constexpr int THROW = 18;
    static constexpr int EQUIP = 19;
    static constexpr int REARM = 20;
    static constexpr int SWAP = 21;
    static constexpr int LOOT = 22;
    static constexpr int EAT = 23;
    static constexpr int ZAP = 24;
    static constexpr int READ = 25;
    static constexpr int DRINK = 26;
    static constexpr int BLINK = 27;
    static constexpr int CRUSH = 28;

    static constexpr std::array<const char*, ACTIONS> ACTION_NAMES = {
        "CONFUSED", "AFRAID", "CHARMED", "ENVIOUS", "FRENZIED", "RECKLESS", "GREEDY", "LUSTFUL",
        "REST",     "MOVE",   "JUMP",    "SNEAK",   "CHARGE",   "FLEE",     "CAST",   "HEAL",
        "BUFF",     "SHOOT",  "THROW",   "EQUIP",   "REARM",    "SWAP",     "LOOT",   "EAT",
        "ZAP",      "READ",   "DRINK",   "BLINK",   "CRUSH"};

    Decision(int action, int chance);
    Decision(int action, int dx, int dy, int chance);
    Decision(int action, int dx, int dy, int chance, std::shared_ptr<Item> item);

    int getAction() const { return action; }
    int getRelativeX() const { return dx; }
    int getRelativeY() const { return dy; }
    int getChance() const { return chance; }
    const std::shared_ptr<Item>& getItem() const { return item; }

    // Keeps the code only when it is one of the ACTIONS; anything else changes nothing.
    void setAction(int code);
    // Kept within MIN_CHANCE to MAX_CHANCE.
    void setChance(int percent);
    void setRelativeX(int x) { dx = x; }
    void setRelativeY(int y) { dy = y; }
    void setItem(std::shared_ptr<Item> optional) { item = std::move(optional); }

    // "Decision (action=REST, dx=0, dy=0, chance=100, item=null)" for the debug log.
    std::string toString() const;

private:
    int action = CONFUSED;
    int dx = 0;
    int dy = 0;
    int chance = MIN_CHANCE;
    std::shared_ptr<Item> item;
};

} // namespace quarn
