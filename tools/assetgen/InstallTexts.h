#pragma once

#include <filesystem>
#include <string>

namespace quarn {

// The two texts an installed game folder carries beside the program: "changes.html", the short
// page of what this version holds that the launcher shows once the game is ready, and
// "readme.txt", the game's command-line options that the launcher's expert settings pass on.
class InstallTexts {
public:
    static constexpr const char* CHANGES_FILE = "changes.html";
    static constexpr const char* README_FILE = "readme.txt";

    static std::string changes();
    static std::string readme();
    // Writes both into the folder (made when missing); false with `error` naming the file that
    // could not be written.
    static bool write(const std::filesystem::path& folder, std::string& error);
};

} // namespace quarn
