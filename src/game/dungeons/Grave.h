#pragma once

#include "dungeons/Breakable.h"
#include "dungeons/Lootable.h"
#include "dungeons/Spawnable.h"
#include "dungeons/Tile.h"
#include "dungeons/Usable.h"

#include <array>

namespace quarn {

class Item;

// A grave with an inscription made once when it is dug. Reading it never succeeds and gives the
// inscription; the grave of one of the nine lost heroes also marks that hero found. Kicking it
// may raise its occupant or, when it gives way, turn up an item; a broken or looted grave is
// defiled and passable. The subtype is the occupant, the sub-data the break difficulty.
class Grave : public Tile, public Usable, public Breakable, public Lootable, public Spawnable {
public:
    // Occupants: 0 an ordinary man, 1 an ordinary woman, 2 to 10 the nine heroes in order.
    static constexpr int FEMALE = 1;
    static constexpr int DODADA = 2;
    static constexpr int DIDUD = 3;
    static constexpr int DAVOD = 4;
    static constexpr int RIVOD = 5;
    static constexpr int REREVE = 6;
    static constexpr int ZEREZ = 7;
    static constexpr int ZUDURO = 8;
    static constexpr int DORUZ = 9;
    static constexpr int DIDEVE = 10;
    static constexpr int IMAGE = 242;
    static constexpr int DEFILED_IMAGE = 243;
    static constexpr int BREAK_DIFFICULTY = 10;

    static constexpr std::array<const char*, 16> ADJECTIVES = {
        "Broad",  "Cold", "Dark", "Flat",  "Great", "Grey",  "High",  "Misty",
        "Narrow", "New",  "Old",  "Rocky", "Steep", "Stony", "White", "Wide"};
    static constexpr std::array<const char*, 16> LOCATIONS = {
        "Bridge", "Cliff",    "Forest", "Grove", "Hill",   "House", "Land",   "Manor",
        "Meadow", "Mountain", "Plains", "River", "Stream", "Town",  "Valley", "Well"};
    static constexpr std::array<const char*, 16> OCCUPATIONS = {
        "Archer",  "Bowman", "Champion", "Fighter", "Guardian", "Hunter",  "Marksman", "Minstrel",
        "Paladin", "Priest", "Prophet",  "Trainer", "Wanderer", "Warlock", "Warrior",  "Wizard"};

    // A newly dug grave: its inscription is made now, which may make it a hero's grave and
    // counts it among the hero's graves.
    Grave();
    // The stored inscription, none without "title"; nothing is drawn and no counter changes.
    explicit Grave(const std::shared_ptr<XMLNode>& node);
    // The state and the inscription; the item is not copied.
    Grave(const Grave& other);

    const std::optional<std::string>& getTitle() const { return title; }
    // True for an ordinary woman and for the heroes Rereve and Dideve.
    bool isFemale() const;

    // Broken and looted graves are passable, intact ones not.
    void setBroken(bool on) override;
    void setTriggered(bool on) override;

    // The tile element with "title" added when there is an inscription.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    std::shared_ptr<Tile> duplicate() const override;
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    // Reading is a use that always fails: its line is the inscription.
    int getUseDifficulty(const std::shared_ptr<Creature>&) override;
    void setUseDifficulty(int) override {}
    std::shared_ptr<Damage> getUseDamage() override { return nullptr; }
    std::optional<std::string> onUseSuccess() override { return std::nullopt; }
    // The inscription; reading a hero's grave marks the hero found.
    std::optional<std::string> onUseFailure() override;
    std::optional<std::string> onUseCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onUseCauseOfDeath() override { return std::nullopt; }

    int getBreakDifficulty() override { return getSubData(); }
    void setBreakDifficulty(int difficulty) override { setSubData(difficulty); }
    std::shared_ptr<Damage> getBreakDamage() override { return nullptr; }
    std::optional<std::string> onBreakSuccess() override;
    std::optional<std::string> onBreakFailure() override;
    // Disturbs the grave (its occupant is about to rise).
    std::optional<std::string> onBreakCriticalFailure() override;
    std::optional<std::string> onBreakCauseOfDeath() override { return std::nullopt; }

    // One random item, cursed one time in three, the first time only; looting disturbs the
    // grave. An item that cannot be made leaves the grave disturbed and empty.
    std::shared_ptr<Item> getLootableItem() override;
    int getLootableItemCount() override { return isTriggered() ? 0 : 1; }
    bool removeTileAfterLooting() override { return false; }

    // The occupant rising, which breaks the grave; none once it is broken.
    std::shared_ptr<Creature> getSpawn() override;
    // An intact hero's grave raises its hero at every kick.
    bool spawnAlways() override;
    void handleTileEntry() override {}
    void handleEndOfTurn() override {}

protected:
    // The makers of what a grave yields: an undead of the class (a random one for none), a
    // monster of the class, a random item (none when the item lists give none).
    virtual std::shared_ptr<Creature> raiseUndead(const std::optional<std::string>& className);
    virtual std::shared_ptr<Creature> raiseMonster(const std::string& className);
    virtual std::shared_ptr<Item> makeItem();

private:
    // The inscription of a new grave; may set the occupant and counts the grave.
    std::string createTitle();
    // A hero's index 0..8, or -1 for an ordinary occupant.
    int heroIndex() const;
    bool isDefiled() const { return isBroken() || isTriggered(); }
    std::shared_ptr<Creature> raiseOrdinaryOccupant();

    std::optional<std::string> title;
    std::shared_ptr<Item> item;
};

} // namespace quarn
