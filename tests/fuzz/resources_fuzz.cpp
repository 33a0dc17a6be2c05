// Links: quarn_game
//
// The preload list "data/resources.xml", read by the splash dialog's job in an empty game folder.
// Whatever the list holds (names outside their folder, sizes that are missing, negative or huge,
// elements of other kinds), the job ends, the bar stays within 0 to 100 per cent and the game
// window is asked to show.
#include "FuzzFolder.h"
#include "application/SplashDialog.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class Shown : public quarn::SplashDialog::Owner {
public:
    void setVisible(bool show) override { shown = show; }
    bool shown = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    // In memory: each input writes the list, and the writer syncs it.
    const std::filesystem::path& folder = quarn::fuzz::makeFolder("resources");
    std::filesystem::create_directories(folder / "data");
    quarn::Debugger::setBasePath(folder.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!quarn::FileManager::writeFile(quarn::SplashDialog::RESOURCE_LIST, text)) {
        std::fprintf(stderr, "resources_fuzz: cannot write the list\n");
        std::abort();
    }
    Shown owner;
    quarn::SplashDialog dialog(owner, std::nullopt);
    dialog.setSleeper([](int) {});
    dialog.run();
    if (dialog.getProgress() < 0 || dialog.getProgress() > 100) {
        std::fprintf(stderr, "resources_fuzz: the bar stands at %d %%\n", dialog.getProgress());
        std::abort();
    }
    if (!owner.shown) {
        std::fprintf(stderr, "resources_fuzz: the game window was never shown\n");
        std::abort();
    }
    return 0;
}
