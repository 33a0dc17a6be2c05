// Links: quarn_game
//
// The server's high-score reply as the high-score screen shows it. Whatever the text holds, the
// screen shows the first 99 entries at most, each on one line unless its name breaks or wraps it,
// or the one line that says the list is not available.
#include "defines/ImageDefines.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "screens/HighscoreScreen.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
    // Written whole: a reply may hold NUL bytes.
    std::fprintf(stderr, "highscorescreen_fuzz: %s\n--- reply ---\n", what);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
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
    // Each shown entry is one line, and a name may bring line breaks of its own. A name whose
    // glyphs set wider than the line (control characters show as wide boxes) is wrapped, only
    // at blanks: each word then takes at most one line, and a paragraph whose first word is too
    // wide adds one empty line before it. The frame of a line ("01. ", the dots, "* The King *")
    // holds six blanks at most.
    constexpr int FRAME_BLANKS = 6;
    int most = 0;
    for (int i = 0; i < std::min(entries, quarn::HighscoreScreen::MAX_ENTRIES); ++i) {
        const auto name = list->getChild(i)->getAttribute("name").value_or("");
        const int paragraphs = 1 + static_cast<int>(std::count(name.begin(), name.end(), '\n'));
        const int blanks = static_cast<int>(std::count(name.begin(), name.end(), ' '));
        most += 2 * paragraphs + blanks + FRAME_BLANKS;
    }
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    if (lines > most) {
        fail("more lines than the entries it may show", input);
    }
    return 0;
}
