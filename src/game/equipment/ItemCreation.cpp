// The debugging aid that lays out the whole catalogue; the random draws themselves live beside
// the item element in Item.cpp.
#include "equipment/Item.h"

#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "equipment/ItemList.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

void Item::createAllItems(const std::shared_ptr<Area>& area, const std::shared_ptr<Player>& hero) {
    if (!area || !hero) {
        return;
    }
    for (const auto& list : getItemLists()) {
        const auto& data = list->getData();
        if (!data || !data->getRoot()) {
            continue;
        }
        for (const auto& row : data->getRoot()->children()) {
            auto item = createSubClass(row);
            if (!item) {
                Debugger::println("Item.createAllItems failed to create " + row->toString());
                continue;
            }
            setRandomQuality(item);
            area->addItem(item, hero->getX(), hero->getY());
        }
    }
}

} // namespace quarn
