/*
 * Finds the constructor for a saved tile by its element name: create scans a constant table of
 * names and function pointers and calls the first match with the element.
 */
#include "dungeons/TileKinds.h"

#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "dungeons/Decal.h"
#include "dungeons/Entrance.h"
#include "dungeons/Extra.h"
#include "dungeons/Gate.h"
#include "dungeons/Lever.h"
#include "dungeons/Pillar.h"
#include "dungeons/Sign.h"
#include "dungeons/Spawner.h"
#include "dungeons/Tile.h"
#include "dungeons/Torch.h"
#include "dungeons/Trainer.h"
#include "xml/XMLNode.h"

#include <string_view>

namespace quarn {

namespace {

using Maker = std::shared_ptr<Tile> (*)(const std::shared_ptr<XMLNode>&);

// Gives the different constructors one function type, so that they fit in one table. A kind needs
// a constructor taking the element. Building with make_shared sets the owner that weak_from_this
// later relies on.
template <typename Kind>
std::shared_ptr<Tile> make(const std::shared_ptr<XMLNode>& node) {
    return std::make_shared<Kind>(node);
}

struct Entry {
    std::string_view name;
    Maker maker;
};

// The kinds built so far; the other element names of Tile::SUB_CLASSES join as their kinds do.
constexpr Entry KINDS[] = {
    {"entrance", make<Entrance>}, {"torch", make<Torch>},   {"blood", make<Blood>},
    {"spawner", make<Spawner>},   {"pillar", make<Pillar>}, {"extra", make<Extra>},
    {"decal", make<Decal>},       {"sign", make<Sign>},     {"trainer", make<Trainer>},
    {"lever", make<Lever>},       {"gate", make<Gate>},     {"boulder", make<Boulder>},
};

} // namespace

// The match is exact, including case. "door" is in Tile::SUB_CLASSES but has no entry here, so it
// ends at the final null.
std::shared_ptr<Tile> TileKinds::create(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return nullptr;
    }
    for (const Entry& entry : KINDS) {
        if (entry.name == node->getName()) {
            return entry.maker(node);
        }
    }
    return nullptr;
}

} // namespace quarn
