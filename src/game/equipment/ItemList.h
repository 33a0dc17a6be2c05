#pragma once

#include "equipment/Item.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class XMLTree;

// One loaded item list: its index, its tree (owned) and its weight among the lists.
class ItemList {
public:
    using Rows = std::function<std::vector<Item::Ptr>()>;

    // Reads the list weight from the root's "probability"; a tree without root keeps 0.
    ItemList(int type, std::shared_ptr<XMLTree> data);

    int getType() const { return type_; }
    int getProbability() const { return probability_; }
    const std::shared_ptr<XMLTree>& getData() const { return data_; }

    // The list file's tree when it reads and its checksum verifies; otherwise a new tree of the
    // built-in rows, written back to the same path (a failed write is logged and ignored).
    static std::shared_ptr<XMLTree> readOrBuild(const std::string& path, const std::string& name,
                                                int probability, const Rows& rows);

    // The values every built-in row sets; the thumb is the image with "thumbs/" after its first
    // folder, and no image gives no pictures.
    struct Row {
        const char* name;
        const char* desc;
        int width;
        int height;
        int baseCost;
        int properties;
        int probability;
        const char* image;
    };
    static void applyRow(Item& item, const Row& row);
    static std::optional<std::string> thumbOf(const std::optional<std::string>& image);

private:
    int type_;
    std::shared_ptr<XMLTree> data_;
    int probability_ = 0;
};

} // namespace quarn
