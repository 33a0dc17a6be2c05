// Links: quarn_game
//
// The server's high-score reply as the high-score screen shows it. Whatever the text holds, the
// screen shows at most one line per rank it can show (99) and never more lines than the reply
// has entries, or the one line that says the list is not available.
#include "defines/ImageDefines.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "screens/HighscoreScreen.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "highscorescreen_fuzz: %s\n--- reply ---\n%s\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quarn::HighscoreScreen screen(960, 600);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto reply = std::make_shared<quarn::XMLTree>(input);
    screen.showHighscores(reply);
    if (screen.getHighscores() != reply) {
        fail("the screen did not keep the reply", input);
    }
    const auto text = screen.getHighscoreArea()->getText().value_or("");
    const auto root = reply->getRoot();
    const auto list = root ? root->getChild() : nullptr;
    const int entries = list ? list->countChildren() : 0;
    if (entries == 0) {
        if (text != std::string(quarn::HighscoreScreen::UNAVAILABLE_TEXT)) {
            fail("a reply without entries did not say so", input);
        }
        return 0;
    }
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    if (lines > quarn::HighscoreScreen::MAX_ENTRIES || lines > entries) {
        fail("more lines than ranks or entries", input);
    }
    return 0;
}
