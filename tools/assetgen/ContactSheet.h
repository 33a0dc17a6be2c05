#pragma once

#include "Sheet.h"

#include <string>

namespace quarn {

// One picture of every widget sheet at both tile sizes, each shown raw (with its cell grid)
// and assembled the way the widgets cut and tile it, so a person can judge the whole set.
class ContactSheet {
public:
    static Sheet render();
    static bool write(const std::string& file);

private:
    static Sheet renderWithFonts();
};

} // namespace quarn
