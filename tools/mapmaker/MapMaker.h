#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Area;
class XMLTree;

// Turns the readable map designs into the shipped map files. A design is a text file:
//
//     map castle.xml fixed            (or "random"; "closed" may follow)
//     31 rows of 31 cells in the map-file legend
//     x y key=value key=value ...     (cell properties; "desc=" takes the rest of the line)
//
// Each level is built with the game's own reader in editor mode (markers for the cells play
// fills at random, real features where properties name them), the named creatures stand on
// their cells, and the level is written with Area::saveCustomArea, so the data store stamps the
// checksum the game verifies. Every design is made from its own fixed seed.
class MapMaker {
public:
    struct Design {
        std::string fileName;
        bool random = false;
        bool closed = false;
        std::vector<std::string> rows;
        std::vector<std::vector<std::pair<std::string, std::string>>> properties;
    };

    // None, with the reason in `error`, for a design that breaks the format.
    static std::optional<Design> parse(const std::string& text, std::string& error);
    // The map tree the design describes, as the reader expects it.
    static std::shared_ptr<XMLTree> toMapTree(const Design& design);
    // The level of the design, built with the game's reader and peopled with its names.
    static std::shared_ptr<Area> build(const Design& design);
    // Writes every design of the folder into the game folder's "data/dungeons" (the base path
    // must be the game folder); false at the first failure.
    static bool makeAll(const std::filesystem::path& designs, std::string& error);
};

} // namespace quarn
