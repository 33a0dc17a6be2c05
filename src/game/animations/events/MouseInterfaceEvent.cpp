/*
 * Turns a gesture report into one line of log text: the id is looked up in a name table, and the
 * item and both windows go through helpers that cope with null, so an incomplete event can be
 * printed too.
 */
#include "animations/events/MouseInterfaceEvent.h"

#include "equipment/Item.h"
#include "gfx/Animation.h"

namespace quarn {

// A name's position is its id, so a new constant needs its name at the same index: HOTKEY_1 is 12
// and follows twelve names.
const std::array<const char*, 22> MouseInterfaceEvent::NAMES = {
    "UNKNOWN_EVENT", "ITEM_SELECTED_1", "ITEM_SELECTED_2", "SET_SELECTED_1", "SET_SELECTED_2",
    "TALENT_USED",   "SPELL_CAST_1",    "SPELL_CAST_2",    "ITEMS_SORTED",   "ITEMS_SWAPPED",
    "ITEM_REMOVED",  "ITEM_D_N_D",      "HOTKEY_1",        "HOTKEY_2",       "HOTKEY_3",
    "HOTKEY_4",      "HOTKEY_5",        "HOTKEY_6",        "DIALOGUE_OKAY",  "DIALOGUE_LEAVE",
    "TILE_SELECTED", "FINISH_QUEST"};

namespace {

std::string nameOf(int id) {
    if (id >= 0 && id < int(MouseInterfaceEvent::NAMES.size())) {
        return MouseInterfaceEvent::NAMES[std::size_t(id)];
    }
    // An id from outside the table still logs without reading past it.
    return std::to_string(id);
}

std::string textOf(const std::shared_ptr<Item>& item) {
    if (!item) {
        return "null";
    }
    return item->toString().value_or("Item");
}

std::string textOf(const std::shared_ptr<Animation>& node) {
    return node ? node->toString() : "null";
}

} // namespace

std::string MouseInterfaceEvent::toString() const {
    return "MouseInterfaceEvent (id=" + nameOf(id_) + ", item=" + textOf(item_) +
           ", src=" + textOf(src_) + ", dst=" + textOf(dst_) + ")\n";
}

} // namespace quarn
