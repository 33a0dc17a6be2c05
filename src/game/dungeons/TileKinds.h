#pragma once

#include <memory>

namespace quarn {

class Tile;
class XMLNode;

// The table from element names to the kinds' element constructors, behind
// `Tile::createSubClass`. Each kind joins it with one line in TileKinds.cpp.
class TileKinds {
public:
    TileKinds() = delete;

    // The kind named by the element, read from it; none for a name no kind is built for.
    static std::shared_ptr<Tile> create(const std::shared_ptr<XMLNode>& node);
};

} // namespace quarn
