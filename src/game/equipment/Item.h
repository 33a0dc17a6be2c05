#pragma once

#include "xml/Extensible.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Area;
class Damage;
class Image;
class ItemList;
struct Location;
class Player;
class Potion;
class Scroll;
class Wand;
class XMLNode;
class XMLTree;

// Everything a creature can carry: a small record of common fields plus the fields of one of
// thirteen kinds. Items are held by std::shared_ptr; the setters run under the item's own lock,
// which callers take inside the scene lock, and the getters read without locking.
//
// An item built in code has no id; every item made from an element by createSubClass, and every
// copy made by duplicate, gets a fresh one.
class Item : public Extensible {
public:
    using Ptr = std::shared_ptr<Item>;

    // The common property bits.
    static constexpr int PROPERTIES = 25;
    static constexpr int CURSED = 1;
    static constexpr int BLESSED = 2;
    static constexpr int DAMAGED = 4;
    static constexpr int BROKEN = 8;
    static constexpr int UNIQUE = 16;
    static constexpr int STATIC = 32;
    static constexpr int INSPECTED = 64;
    static constexpr int IDENTIFIED = 128;
    static constexpr int DAMAGABLE = 256;
    static constexpr int BREAKABLE = 512;
    static constexpr int BURNABLE = 1024;
    static constexpr int FREEZABLE = 2048;
    static constexpr int SHOCKABLE = 4096;
    static constexpr int DECURSABLE = 8192;
    static constexpr int DISPELLABLE = 16384;
    static constexpr int FRAGILE = 32768;
    static constexpr int SHOOTABLE = 65536;
    static constexpr int THROWABLE = 131072;
    static constexpr int STACKABLE = 262144;
    static constexpr int WIELDABLE = 524288;
    static constexpr int WEARABLE = 1048576;
    static constexpr int READABLE = 2097152;
    static constexpr int EATABLE = 4194304;
    static constexpr int DRINKABLE = 8388608;
    static constexpr int TRADABLE = 16777216;

    // The list and kind indices.
    static constexpr int ARMOUR = 0;
    static constexpr int WEAPON = 1;
    static constexpr int SHIELD = 2;
    static constexpr int ARROW = 3;
    static constexpr int AMULET = 4;
    static constexpr int RING = 5;
    static constexpr int SCROLL = 6;
    static constexpr int POTION = 7;
    static constexpr int WAND = 8;
    static constexpr int TOME = 9;
    static constexpr int TOOL = 10;
    static constexpr int FOOD = 11;
    static constexpr int COIN = 12;
    static constexpr int ITEM_TYPES = 13;

    // The element names of the kinds, in index order.
    static const std::array<const char*, ITEM_TYPES> SUB_CLASSES;

    ~Item() override;
    Item& operator=(const Item&) = delete;

    // The 13 item lists in index order, loaded from their files (or rebuilt from the built-in
    // rows) once, at the first call, and kept for the rest of the run.
    static const std::vector<std::shared_ptr<ItemList>>& getItemLists();

    // A new item of the element's kind read from the element, with a fresh id and, for the
    // kinds that have them, the hero's appearance pictures; none for a null node or an unknown
    // element name.
    static Ptr createSubClass(const std::shared_ptr<XMLNode>& node);
    // The first list row of that exact name made into an item; with `single` false it gets
    // the random quality roll, with `single` true a stack holds one piece. None for no row.
    static Ptr createItem(const std::string& name, bool single);
    static Ptr createItem(const std::string& name);

    // Random items, shop items and quality.
    static Ptr createRandomItem();
    static Ptr createRandomItem(int kind);
    static Ptr createRandomItem(const std::shared_ptr<ItemList>& list);
    static void setRandomQuality(const Ptr& item);
    // An enchanted amulet, ring, armour piece, shield or weapon that is not thrown, chosen by a
    // 2D6 roll; its random quality survives. None for a roll outside 2 to 12.
    static Ptr createEnchantedItem();
    static Ptr createEnchantedItem(int roll);
    static Ptr createMerchantItem();
    static Ptr createMerchantItem(int roll);
    static Ptr createMerchantItem(int roll, bool enchant);
    // One draw sets the mastery or potency: 0 below 0.5, 1 below 0.75, 2 below 0.85, 3 below
    // 0.9, 4 below 0.95, else 5. Nothing for null.
    static void setRandomMastery(const std::shared_ptr<Scroll>& scroll);
    static void setRandomMastery(const std::shared_ptr<Wand>& wand);
    static void setRandomPotency(const std::shared_ptr<Potion>& potion);
    // The draw of createRandomItem() over the given lists instead of the loaded ones.
    static Ptr createRandomItemFrom(const std::vector<std::shared_ptr<ItemList>>& lists);
    // A debugging aid: lays one item of every row of every list, with its random quality, on
    // the hero's cell. Nothing when either is missing.
    static void createAllItems(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Player>& hero);

    // Prices in gold coins; a service price of 0 means the service is not offered. None of
    // them changes the item.
    // The worth of the whole item or pile.
    virtual int getBaseCost() const;
    // What a shop asks for its stock, or pays for one of the hero's items.
    int getTradeCost() const;
    int getRepairCost() const;
    int getEnchantCost() const;
    int getIdentifyCost() const;

    // True when a picture path read from outside stays inside the image folder: no ".." part,
    // no leading "/" or "\", no drive letter.
    static bool isSafeImagePath(const std::string& path);
    // True for exactly one of the thirteen element names ("coin", not "Coin"); false for none.
    static bool isSubClass(const std::optional<std::string>& text);

    // A copy of the same kind under a fresh id.
    virtual Ptr duplicate() const = 0;

    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    // The text form: the stored name.
    std::optional<std::string> toString() const { return name_; }
    const std::optional<std::string>& getID() const { return id_; }
    virtual std::optional<std::string> getName() const { return name_; }
    // The name the item would show once identified, whether or not it is. The kinds compute it
    // with an "as identified" flag, so the item itself is never touched.
    virtual std::optional<std::string> getIdentifiedName() const { return getName(); }
    // The stored description; kinds with a standing text of their own override it.
    virtual std::optional<std::string> getDesc() const { return desc_; }

    // Message forms of the display name. "a sword", "An amulet of abjuration", "the Crown" for
    // a unique item, "12 gold coins" for a pile of more than one; none or "" stay as they are.
    std::optional<std::string> getPrefixedName(bool capital) const;
    // "the crown" or "The crown", lower case whatever the item.
    std::optional<std::string> getTheName(bool capital) const;
    // "Potion of healing": the first character kept, the rest in lower case.
    std::optional<std::string> getUpperCaseName() const;
    std::optional<std::string> getLowerCaseName() const;
    // "You see a crown here." and "You see a crown."; none for an item without a stored name.
    std::optional<std::string> onEntry() const;
    std::optional<std::string> onLook() const;

    // The extra text rows of the item's information window; none outside the rows.
    virtual int getViewableRowCount() const { return 0; }
    virtual std::optional<std::string> getViewableRow(int) const { return std::nullopt; }

    // The grid picture and the map thumbnail of the current tile size, loaded at the first call
    // through the shared picture cache and kept. A missing file, or a path that leaves the
    // picture folder, gives none and is tried again at the next call.
    std::shared_ptr<Image> getLargeImage() const;
    std::shared_ptr<Image> getSmallImage() const;
    const std::optional<std::string>& getStoredName() const { return name_; }
    const std::optional<std::string>& getStoredDesc() const { return desc_; }
    const std::string& getType() const { return type_; }
    const std::optional<std::string>& getOwner() const { return owner_; }
    int getX() const { return x_; }
    int getY() const { return y_; }
    int getTempX() const { return tx_; }
    int getTempY() const { return ty_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Location getLocation() const;
    int getStoredBaseCost() const { return baseCost_; }
    int getProperties() const { return properties_; }
    int getProbability() const { return probability_; }
    const std::optional<std::string>& getLargeImagePath() const { return largeImagePath_; }
    const std::optional<std::string>& getSmallImagePath() const { return smallImagePath_; }

    // True when the property set ANDed with the mask is above 0 (any of several bits).
    bool getProperty(int mask) const { return (properties_ & mask) > 0; }
    bool isCursed() const { return getProperty(CURSED); }
    virtual bool isBlessed() const { return getProperty(BLESSED); }
    bool isDamaged() const { return getProperty(DAMAGED); }
    bool isBroken() const { return getProperty(BROKEN); }
    bool isUnique() const { return getProperty(UNIQUE); }
    bool isStatic() const { return getProperty(STATIC); }
    bool isInspected() const { return getProperty(INSPECTED); }
    bool isIdentified() const { return getProperty(IDENTIFIED); }
    bool isDamagable() const { return getProperty(DAMAGABLE); }
    bool isBreakable() const { return getProperty(BREAKABLE); }
    bool isBurnable() const { return getProperty(BURNABLE); }
    bool isFreezable() const { return getProperty(FREEZABLE); }
    bool isShockable() const { return getProperty(SHOCKABLE); }
    bool isDecursable() const { return getProperty(DECURSABLE); }
    bool isDispellable() const { return getProperty(DISPELLABLE); }
    bool isFragile() const { return getProperty(FRAGILE); }
    bool isThrowable() const { return getProperty(THROWABLE); }
    bool isStackable() const { return getProperty(STACKABLE); }
    bool isWieldable() const { return getProperty(WIELDABLE); }
    bool isWearable() const { return getProperty(WEARABLE); }
    bool isReadable() const { return getProperty(READABLE); }
    bool isEatable() const { return getProperty(EATABLE); }
    bool isDrinkable() const { return getProperty(DRINKABLE); }
    bool isTradable() const { return getProperty(TRADABLE); }

    // Null or the exact text "null" gives a fresh id; any other text is stored.
    void setID(const std::optional<std::string>& id);
    // Null or the exact text "null" stores null.
    void setName(const std::optional<std::string>& name);
    void setDesc(const std::optional<std::string>& desc);
    void setOwner(const std::optional<std::string>& owner);
    // Both are ignored when either is negative.
    void setLocation(int x, int y);
    void setTempLocation(int x, int y);
    void setSize(int width, int height);
    void setWidth(int width);
    void setHeight(int height);
    void setBaseCost(int baseCost);
    void setProperties(int properties);
    void setProbability(int probability);
    void setLargeImagePath(const std::optional<std::string>& path);
    void setSmallImagePath(const std::optional<std::string>& path);
    // Sets or clears the bit when the mask is exactly one bit; any other mask changes nothing.
    void setProperty(int mask, bool on);
    virtual void setCursed(bool on);
    virtual void setBlessed(bool on);
    void setDamaged(bool on) { setProperty(DAMAGED, on); }
    void setBroken(bool on) { setProperty(BROKEN, on); }
    void setUnique(bool on) { setProperty(UNIQUE, on); }
    void setStatic(bool on) { setProperty(STATIC, on); }
    void setInspected(bool on) { setProperty(INSPECTED, on); }
    void setIdentified(bool on) { setProperty(IDENTIFIED, on); }
    void setDamagable(bool on) { setProperty(DAMAGABLE, on); }
    void setBreakable(bool on) { setProperty(BREAKABLE, on); }
    void setBurnable(bool on) { setProperty(BURNABLE, on); }
    void setFreezable(bool on) { setProperty(FREEZABLE, on); }
    void setShockable(bool on) { setProperty(SHOCKABLE, on); }
    void setDecursable(bool on) { setProperty(DECURSABLE, on); }
    void setDispellable(bool on) { setProperty(DISPELLABLE, on); }
    void setFragile(bool on) { setProperty(FRAGILE, on); }
    void setThrowable(bool on) { setProperty(THROWABLE, on); }
    void setStackable(bool on) { setProperty(STACKABLE, on); }
    void setWieldable(bool on) { setProperty(WIELDABLE, on); }
    void setWearable(bool on) { setProperty(WEARABLE, on); }
    void setReadable(bool on) { setProperty(READABLE, on); }
    void setEatable(bool on) { setProperty(EATABLE, on); }
    void setDrinkable(bool on) { setProperty(DRINKABLE, on); }
    void setTradable(bool on) { setProperty(TRADABLE, on); }

protected:
    explicit Item(std::string type);
    // "Blessed " or "Cursed " before the name, as an identified item shows it; none stays none.
    static std::optional<std::string> blessingPrefixed(const Item& item,
                                                       const std::optional<std::string>& name);
    // The name of a piece of armour or a shield from its base name: once identified its
    // enchantment's words around it, then the blessing; an inspected curse shows before that;
    // otherwise "Worn " for a damaged piece.
    static std::string protectiveName(const Item& item, std::string name, bool identified,
                                      int enchant);

    // The common fields of the other item under a fresh id (what every duplicate starts from).
    Item(const Item& other);

    // Stores the value of the attribute in the field when the element has the attribute.
    static void readInt(const XMLNode& node, const char* name, int& field);
    static void writeInt(XMLNode& node, const char* name, int value);
    // The damage as the element's last child; nothing without damage.
    static void writeDamage(XMLNode& node, const std::shared_ptr<Damage>& damage);
    // Every child named "damage" replaces the damage, so the last one wins; without such a
    // child the damage stays.
    static void readDamage(const XMLNode& node, std::shared_ptr<Damage>& damage);
    // A pile's "itemcount", kept within 0 and the stack size: a count past it is damaged input
    // (it would overflow the gold sum), logged and cut.
    static void readCount(const XMLNode& node, int stackSize, int& field);
    // The stored name for exactly one piece, else the count, a blank, the name and "s".
    static std::optional<std::string> pluralName(const std::optional<std::string>& name, int count);
    // The label and the damage's dice expression, "null" without damage.
    static std::string damageRow(const std::string& label, const std::shared_ptr<Damage>& damage);
    // An own copy of the damage, so that a copied item never shares it; null for null.
    static std::shared_ptr<Damage> copyDamage(const std::shared_ptr<Damage>& damage);

    std::recursive_mutex& lock() const { return lock_; }

    // The kind's own attributes and children, after the common ones.
    virtual void writeKind(XMLNode&) const {}
    virtual void readKind(const XMLNode&) {}

private:
    // Common attributes of the element; the kinds append theirs after these.
    void writeCommon(XMLNode& node) const;
    void readCommon(const XMLNode& node);
    static std::optional<std::string> readImagePath(const XMLNode& node, const char* name);
    std::shared_ptr<Image> picture(const std::optional<std::string>& path,
                                   std::shared_ptr<Image>& held) const;
    // The pictures an amulet, ring, scroll, potion, wand or tome shows, from the hero's
    // appearance tables.
    static void setAppearance(Item& item);

    mutable std::recursive_mutex lock_;
    std::optional<std::string> id_;
    std::optional<std::string> name_;
    std::optional<std::string> desc_;
    std::string type_;
    std::optional<std::string> owner_;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int tx_ = 0;
    int ty_ = 0;
    int baseCost_ = 0;
    int properties_ = 0;
    int probability_ = 0;
    std::optional<std::string> smallImagePath_;
    std::optional<std::string> largeImagePath_;
    mutable std::shared_ptr<Image> smallImage_;
    mutable std::shared_ptr<Image> largeImage_;
};

} // namespace quarn
