#pragma once

#include <array>
#include <memory>
#include <string>

namespace quarn {

class Animation;
class Item;

// What a game window reports about one gesture of the player: the gesture's id, the item it
// concerns and the windows involved. A plain value: the four fields never change, and the event
// owns none of the objects it names.
class MouseInterfaceEvent {
public:
    static constexpr int UNKNOWN_EVENT = 0;
    static constexpr int ITEM_SELECTED_1 = 1;
    static constexpr int ITEM_SELECTED_2 = 2;
    static constexpr int SET_SELECTED_1 = 3;
    static constexpr int SET_SELECTED_2 = 4;
    static constexpr int TALENT_USED = 5;
    static constexpr int SPELL_CAST_1 = 6;
    static constexpr int SPELL_CAST_2 = 7;
    static constexpr int ITEMS_SORTED = 8;
    static constexpr int ITEMS_SWAPPED = 9;
    static constexpr int ITEM_REMOVED = 10;
    static constexpr int ITEM_D_N_D = 11;
    static constexpr int HOTKEY_1 = 12;
    static constexpr int HOTKEY_2 = 13;
    static constexpr int HOTKEY_3 = 14;
    static constexpr int HOTKEY_4 = 15;
    static constexpr int HOTKEY_5 = 16;
    static constexpr int HOTKEY_6 = 17;
    static constexpr int DIALOGUE_OKAY = 18;
    static constexpr int DIALOGUE_LEAVE = 19;
    static constexpr int TILE_SELECTED = 20;
    static constexpr int FINISH_QUEST = 21;

    // The constants' names by id, for the text form.
    static const std::array<const char*, 22> NAMES;

    // No range test is made on the id.
    MouseInterfaceEvent(int id, std::shared_ptr<Item> item, std::shared_ptr<Animation> src,
                        std::shared_ptr<Animation> dst)
        : id_(id), item_(std::move(item)), src_(std::move(src)), dst_(std::move(dst)) {}

    int getID() const { return id_; }
    const std::shared_ptr<Item>& getItem() const { return item_; }
    const std::shared_ptr<Animation>& getSource() const { return src_; }
    const std::shared_ptr<Animation>& getTarget() const { return dst_; }

    // "MouseInterfaceEvent (id=NAME, item=..., src=..., dst=...)" and a line break; a missing
    // object prints as "null", an id without a name as its number. For logging only.
    std::string toString() const;

private:
    int id_;
    std::shared_ptr<Item> item_;
    std::shared_ptr<Animation> src_;
    std::shared_ptr<Animation> dst_;
};

} // namespace quarn
