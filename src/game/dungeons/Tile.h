#pragma once

#include "xml/Extensible.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Creature;
class XMLNode;
class XMLTree;

// A map feature standing on one cell of a level: a door, a trap, an exit, a torch, a pool of
// blood. It keeps what every feature has: its kind word (also its element name in the level
// save), a display name, a description, its cell and one packed status word: a light radius
// (bits 0-1), a subtype (bits 2-5), kind data (bits 6-9) and yes/no flags (bits 10-30).
//
// Tiles take no locks: they are read and changed by the turn loop and drawn by the view, all
// under the scene lock.
class Tile : public Extensible, public std::enable_shared_from_this<Tile> {
public:
    static constexpr int L_RADIUS_1 = 1 << 0;
    static constexpr int L_RADIUS_2 = 1 << 1;
    static constexpr int L_RADIUS_MASK = L_RADIUS_1 | L_RADIUS_2;
    static constexpr int SUB_TYPE_1 = 1 << 2;
    static constexpr int SUB_TYPE_2 = 1 << 3;
    static constexpr int SUB_TYPE_3 = 1 << 4;
    static constexpr int SUB_TYPE_4 = 1 << 5;
    static constexpr int SUB_TYPE_MASK = SUB_TYPE_1 | SUB_TYPE_2 | SUB_TYPE_3 | SUB_TYPE_4;
    static constexpr int SUB_DATA_1 = 1 << 6;
    static constexpr int SUB_DATA_2 = 1 << 7;
    static constexpr int SUB_DATA_3 = 1 << 8;
    static constexpr int SUB_DATA_4 = 1 << 9;
    static constexpr int SUB_DATA_MASK = SUB_DATA_1 | SUB_DATA_2 | SUB_DATA_3 | SUB_DATA_4;
    static constexpr int BROKEN = 1 << 10;
    static constexpr int BURNABLE = 1 << 11;
    static constexpr int FREEZABLE = 1 << 12;
    static constexpr int SHOCKABLE = 1 << 13;
    static constexpr int POISONABLE = 1 << 14;
    static constexpr int INFECTABLE = 1 << 15;
    static constexpr int DECURSABLE = 1 << 16;
    static constexpr int DISPELLABLE = 1 << 17;
    static constexpr int CLOSABLE = 1 << 20;
    static constexpr int CLOSED = 1 << 21;
    static constexpr int LOCKABLE = 1 << 22;
    static constexpr int LOCKED = 1 << 23;
    static constexpr int TRAPABLE = 1 << 24;
    static constexpr int TRAPPED = 1 << 25;
    static constexpr int HIDABLE = 1 << 26;
    static constexpr int HIDDEN = 1 << 27;
    static constexpr int TRIGGERABLE = 1 << 28;
    static constexpr int TRIGGERED = 1 << 29;
    static constexpr int IMPASSABLE = 1 << 30;

    // The element names a saved level may hold, one per kind. The light is not among them: it
    // is saved only inside its torch.
    static constexpr int SUB_CLASS_COUNT = 18;
    static constexpr std::array<const char*, SUB_CLASS_COUNT> SUB_CLASSES = {
        "door",    "entrance", "shroom",  "trap",   "trainer", "torch",
        "blood",   "boulder",  "trigger", "gate",   "lever",   "storage",
        "spawner", "grave",    "sign",    "pillar", "extra",   "decal"};

    // What the rules award for breaking a locked tile, unlocking a lock and disarming a trap.
    static constexpr int BREAK_EXPERIENCE = 3;
    static constexpr int UNLOCK_EXPERIENCE = 5;
    static constexpr int DISARM_EXPERIENCE = 5;

    ~Tile() override = default;
    Tile& operator=(const Tile&) = delete;

    // True for one of the element names of SUB_CLASSES; false for none and any other text.
    static bool isSubClass(const std::optional<std::string>& name);
    // A tile of the kind the element names, read from the element; none for no element, an
    // element without a name, and a name of no kind.
    static std::shared_ptr<Tile> createSubClass(const std::shared_ptr<XMLNode>& node);

    // Names for messages. The name is used in lower case inside lines.
    const std::optional<std::string>& getName() const { return name; }
    const std::optional<std::string>& toString() const { return name; }
    // "The " or "the " and the name in lower case; none without a name.
    std::optional<std::string> getTheName(bool capital) const;
    // "a"/"an" ("A"/"An") by the name's first letter, a blank and the name in lower case; none
    // without a name. An empty name takes "a".
    std::optional<std::string> getPrefixedName(bool capital) const;
    // None and the text "null" clear the field.
    void setName(const std::optional<std::string>& text);
    const std::optional<std::string>& getDesc() const { return desc; }
    void setDesc(const std::optional<std::string>& text);
    const std::string& getType() const { return type; }

    int getX() const { return x; }
    int getY() const { return y; }
    // Ignored when either coordinate is negative.
    virtual void setLocation(int column, int row);

    // The packed fields, each clamped into its range on the way in.
    virtual int getLightRadius() const;
    virtual void setLightRadius(int radius);
    int getSubType() const;
    virtual void setSubType(int subType);
    int getSubData() const;
    void setSubData(int data);

    bool isBroken() const { return has(BROKEN); }
    virtual void setBroken(bool on) { set(BROKEN, on); }
    bool isBurnable() const { return has(BURNABLE); }
    void setBurnable(bool on) { set(BURNABLE, on); }
    bool isFreezable() const { return has(FREEZABLE); }
    void setFreezable(bool on) { set(FREEZABLE, on); }
    bool isShockable() const { return has(SHOCKABLE); }
    void setShockable(bool on) { set(SHOCKABLE, on); }
    bool isPoisonable() const { return has(POISONABLE); }
    void setPoisonable(bool on) { set(POISONABLE, on); }
    bool isInfectable() const { return has(INFECTABLE); }
    void setInfectable(bool on) { set(INFECTABLE, on); }
    bool isDecursable() const { return has(DECURSABLE); }
    void setDecursable(bool on) { set(DECURSABLE, on); }
    bool isDispellable() const { return has(DISPELLABLE); }
    void setDispellable(bool on) { set(DISPELLABLE, on); }
    bool isClosable() const { return has(CLOSABLE); }
    void setClosable(bool on) { set(CLOSABLE, on); }
    bool isClosed() const { return has(CLOSED); }
    virtual void setClosed(bool on) { set(CLOSED, on); }
    bool isLockable() const { return has(LOCKABLE); }
    void setLockable(bool on) { set(LOCKABLE, on); }
    bool isLocked() const { return has(LOCKED); }
    void setLocked(bool on) { set(LOCKED, on); }
    bool isTrapable() const { return has(TRAPABLE); }
    void setTrapable(bool on) { set(TRAPABLE, on); }
    bool isTrapped() const { return has(TRAPPED); }
    void setTrapped(bool on) { set(TRAPPED, on); }
    bool isHidable() const { return has(HIDABLE); }
    void setHidable(bool on) { set(HIDABLE, on); }
    bool isHidden() const { return has(HIDDEN); }
    void setHidden(bool on) { set(HIDDEN, on); }
    bool isVisible() const { return !isHidden(); }
    void setVisible(bool on) { setHidden(!on); }
    bool isTriggerable() const { return has(TRIGGERABLE); }
    void setTriggerable(bool on) { set(TRIGGERABLE, on); }
    bool isTriggered() const { return has(TRIGGERED); }
    virtual void setTriggered(bool on) { set(TRIGGERED, on); }
    virtual bool isImpassable() const { return has(IMPASSABLE); }
    virtual void setImpassable(bool on) { set(IMPASSABLE, on); }

    int getBreakExperience() const { return BREAK_EXPERIENCE; }
    int getUnlockExperience() const { return UNLOCK_EXPERIENCE; }
    int getDisarmExperience() const { return DISARM_EXPERIENCE; }

    // The element named by the kind word with "name" and "desc" (each only when present), "x",
    // "y" and "status". A kind may add parts, or give no tree at all.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    // Nothing for none. "name" and "desc" go through their setters (absent clears them); "x",
    // "y" and "status" are stored as written when present, unclamped, and kept when absent.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    // A new tile of the same kind with a copy of this one's state.
    virtual std::shared_ptr<Tile> duplicate() const = 0;
    // The picture of the dungeon tile sheet (column i mod 16, row i div 16); -1 for none.
    virtual int getImageIndex() const = 0;
    // The line for the hero entering or standing on the cell; ends with " here." when it names
    // what lies there. None for no line.
    virtual std::optional<std::string> onEntry() = 0;
    // The line for the hero looking at the cell; none for no line.
    virtual std::optional<std::string> onLook() = 0;
    // The kind's cue for a creature that has just entered the cell.
    virtual void playEntrySound(const std::shared_ptr<Creature>& creature) = 0;

protected:
    explicit Tile(std::string kind);
    // The common part of a copy: the cell only when it is a valid one.
    Tile(const Tile& other);

    // The plain tile element, without a kind's parts.
    std::shared_ptr<XMLTree> toTileXMLTree() const;

private:
    bool has(int bit) const { return (status & bit) != 0; }
    void set(int bit, bool on) { status = on ? status | bit : status & ~bit; }
    // Replaces the bits of the mask with the value clamped to 0..most, shifted into place.
    void setField(int mask, int shift, int most, int value);

    std::optional<std::string> name;
    std::optional<std::string> desc;
    std::string type;
    int x = 0;
    int y = 0;
    int status = 0;
};

} // namespace quarn
