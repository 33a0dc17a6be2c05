// assetgen: writes the game's stand-in pictures, sounds, music and particle effects.
//
//   assetgen FOLDER                  fill the game folder
//   assetgen --contact-sheet FILE    one PNG of every widget sheet at both tile sizes
//
// Both can be given together.

#include "AssetGenerator.h"
#include "ContactSheet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string folder;
    std::string contactSheet;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--contact-sheet" && i + 1 < argc) {
            contactSheet = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            std::fprintf(stderr, "usage: assetgen [FOLDER] [--contact-sheet FILE]\n");
            return 2;
        }
    }
    if (folder.empty() && contactSheet.empty()) {
        std::fprintf(stderr, "usage: assetgen [FOLDER] [--contact-sheet FILE]\n");
        return 2;
    }
    if (!folder.empty()) {
        std::string error;
        if (!quarn::AssetGenerator::generate(folder, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!contactSheet.empty() && !quarn::ContactSheet::write(contactSheet)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", contactSheet.c_str());
        return 1;
    }
    return 0;
}
