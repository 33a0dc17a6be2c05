#pragma once

#include "ArtFamilies.h"
#include "Sheet.h"

#include <string>
#include <vector>

namespace quarn {

// One picture of every widget sheet at both tile sizes, each shown raw (with its cell grid)
// and assembled the way the widgets cut and tile it, so a person can judge the whole set.
class ContactSheet {
public:
    // Where a sheet was painted one to one, or (for an empty path) the box of an assembled
    // widget.
    struct Placement {
        std::string path;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    static Sheet render(std::vector<Placement>* placements = nullptr);
    // One page of a family's pictures at both tile sizes, each captioned with its name.
    static Sheet renderFamily(ArtFamilies::Family family,
                              std::vector<Placement>* placements = nullptr);
    // The page of a family beside the main file: "sheet.png" gives "sheet-creatures.png".
    static std::string familyFile(const std::string& file, ArtFamilies::Family family);
    // Writes the main page and every family page; false when one of them failed.
    static bool write(const std::string& file);

private:
    static Sheet renderWithFonts(std::vector<Placement>& placements);
    static Sheet renderFamilyWithFonts(ArtFamilies::Family family,
                                       std::vector<Placement>& placements);
};

} // namespace quarn
