// Links: quarn_gfx
//
// The text area's cutting of outside text (descriptions, names, chat, server replies) at any
// width, none and less included. The first two bytes choose the width from -60 to 600 pixels,
// the rest is the text. The text is always cut, every letter (a byte above the blank) is shown
// once and in order, and a paragraph ends on an empty line only when that is its one line.
#include "gfx/animations/TextAreaAnimation.h"
#include "util/Debugger.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, int width, const std::string& text) {
    // Written whole: a text may hold NUL bytes.
    std::fprintf(stderr, "textarea_fuzz: %s at width %d\n--- text ---\n", what, width);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

std::string letters(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > ' ') {
            out += c;
        }
    }
    return out;
}

// The paragraphs as the area cuts them: at every line feed, empty ones at the end dropped.
std::vector<std::string> paragraphs(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(text.substr(start));
    while (!out.empty() && out.back().empty()) {
        out.pop_back();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Longer texts only take longer to measure.
    if (size < 2 || size > 4096) {
        return 0;
    }
    const int width = (data[0] | data[1] << 8) % 661 - 60;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    quarn::TextAreaAnimation area(std::nullopt, 0, 0, width, 100, nullptr);

    area.setText(text);
    std::string shown;
    for (const auto& line : area.getLines()) {
        shown += line;
    }
    if (letters(shown) != letters(text)) {
        fail("a letter was lost, repeated or moved", width, text);
    }

    for (const auto& paragraph : paragraphs(text)) {
        area.setText(paragraph);
        const auto lines = area.getLines();
        if (lines.empty()) {
            fail("a paragraph gave no line", width, paragraph);
        }
        if (lines.size() > 1) {
            for (const auto& line : lines) {
                if (line.empty()) {
                    fail("an empty line among a paragraph's lines", width, paragraph);
                }
            }
        }
        if (letters(paragraph) != letters(area.getText().value_or(""))) {
            fail("a paragraph's letter was lost, repeated or moved", width, paragraph);
        }
    }
    return 0;
}
