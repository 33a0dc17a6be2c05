/*
 * Checks names against a table of forbidden bytes and logs refused ones in shortened form. refuse
 * only writes the line; turning the name down is the caller's part.
 */
#include "xml/XMLName.h"

#include "util/Debugger.h"

#include <algorithm>
#include <array>

namespace quarn {

namespace {

// Bytes from 128 up stay allowed, so UTF-8 letters pass.
constexpr auto FORBIDDEN = [] {
    std::array<bool, 256> forbidden{};
    for (unsigned char c :
         {' ', '\t', '\n', '\v', '\f', '\r', '<', '>', '/', '=', '"', '\'', '&'}) {
        forbidden[c] = true;
    }
    return forbidden;
}();

constexpr std::size_t EXCERPT_LENGTH = 40;

} // namespace

bool XMLName::isValid(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return FORBIDDEN[static_cast<unsigned char>(c)];
    });
}

void XMLName::refuse(std::string_view who, std::string_view name) {
    std::string line(who);
    line += " refused the name \"";
    line += excerpt(name);
    line += "\": a name is not empty and holds no white space, <, >, /, =, quote or &";
    Debugger::println(line, Debugger::ERROR);
}

std::string XMLName::excerpt(std::string_view name) {
    std::string shown;
    for (char c : name.substr(0, EXCERPT_LENGTH)) {
        // Where char is signed, bytes from 128 up would be negative without the cast and turn into
        // "?".
        const auto unit = static_cast<unsigned char>(c);
        shown += unit < 32 || unit == 127 ? '?' : c;
    }
    if (name.size() > EXCERPT_LENGTH) {
        shown += "...";
    }
    return shown;
}

} // namespace quarn
