#pragma once

#include <memory>
#include <string>

namespace quarn {

class Equipment;
class Item;

// One change of a creature's worn items, sent to every listener of the equipment.
class EquipmentEvent {
public:
    static constexpr int UNKNOWN_EVENT = 0;
    // An item entered an empty slot.
    static constexpr int ITEM_EQUIPPED = 1;
    // An item left a slot.
    static constexpr int ITEM_UNEQUIPPED = 2;
    // An item replaced another in one slot; also every weapon-set change (slot -1).
    static constexpr int ITEMS_SWAPPED = 3;
    static constexpr int WEAPONS_SWAPPED = 4;
    static constexpr int RINGS_SWAPPED = 5;

    EquipmentEvent(int id, int slot, std::shared_ptr<Item> equipped,
                   std::shared_ptr<Item> unequipped, const Equipment* source)
        : id_(id), slot_(slot), equipped_(std::move(equipped)), unequipped_(std::move(unequipped)),
          source_(source) {}

    int getID() const { return id_; }
    int getSlot() const { return slot_; }
    const std::shared_ptr<Item>& getEquippedItem() const { return equipped_; }
    const std::shared_ptr<Item>& getUnequippedItem() const { return unequipped_; }
    const Equipment* getSource() const { return source_; }

    // For the debug log, ending in a line break.
    std::string toString() const;

private:
    int id_;
    int slot_;
    std::shared_ptr<Item> equipped_;
    std::shared_ptr<Item> unequipped_;
    const Equipment* source_;
};

// Told of every change of an equipment, on the changing thread.
class EquipmentListener {
public:
    virtual ~EquipmentListener() = default;
    virtual void handleEquipmentEvent(const EquipmentEvent& event) = 0;

protected:
    EquipmentListener() = default;
    EquipmentListener(const EquipmentListener&) = default;
    EquipmentListener& operator=(const EquipmentListener&) = default;
};

} // namespace quarn
