#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarn::xml_detail {

// The entity coding of the text form, shared by the writer, the reader and the fragment builders.
// It works on UTF-16 units although text is held as UTF-8: every character above 127 becomes one
// decimal reference per UTF-16 unit, so a character outside the Basic Multilingual Plane becomes
// two. A byte that is not part of valid UTF-8 is coded as U+FFFD. Lone surrogates are held in
// the three-byte form UTF-8 would give them, so they survive a round trip.

// Appends the coded form of the text to out.
void appendEntities(std::string& out, std::string_view text);

// True when the text holds a unit that appendEntities would change.
bool needsEntities(std::string_view text);

// Decodes the text; absent when an ampersand has no later semicolon or a numeric reference is
// not a decimal integer (the failure is logged by the caller's public operation).
std::optional<std::string> decodeEntities(std::string_view text);

} // namespace quarn::xml_detail
