// assetgen: writes the game's stand-in pictures, sounds, music and particle effects.
//
//   assetgen FOLDER                  fill the game folder
//   assetgen --contact-sheet FILE    one PNG of every widget sheet at both tile sizes, and
//                                    beside it a captioned page per family of pictures
//                                    (FILE-creatures.png, -items, -features, -badges)
//   assetgen --dialogues SOURCE TARGET   the dialogue trees of SOURCE signed into TARGET
//   assetgen --texts FOLDER          the installed game's changes.html and readme.txt
//
// Any of them can be given together.

#include "AssetGenerator.h"
#include "ContactSheet.h"
#include "DialogueFiles.h"
#include "InstallTexts.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string folder;
    std::string contactSheet;
    std::string dialogueSource;
    std::string dialogueTarget;
    std::string textFolder;
    const char* usage = "usage: assetgen [FOLDER] [--contact-sheet FILE] [--dialogues SOURCE "
                        "TARGET] [--texts FOLDER]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--contact-sheet" && i + 1 < argc) {
            contactSheet = argv[++i];
        } else if (arg == "--dialogues" && i + 2 < argc) {
            dialogueSource = argv[++i];
            dialogueTarget = argv[++i];
        } else if (arg == "--texts" && i + 1 < argc) {
            textFolder = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (folder.empty() && contactSheet.empty() && dialogueSource.empty() && textFolder.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (!dialogueSource.empty()) {
        std::string error;
        if (!quarn::DialogueFiles::signFolder(dialogueSource, dialogueTarget, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!textFolder.empty()) {
        std::string error;
        if (!quarn::InstallTexts::write(textFolder, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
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
