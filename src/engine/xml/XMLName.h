#pragma once

#include <string>
#include <string_view>

namespace quarn {

// The names of elements and attributes. The writer puts a name into the text unchanged, so only
// a name that holds none of the units that end a name, open or close a tag, a value or an entity
// reads back as the same name: it is not empty and holds no white space, "<", ">", "/", "=",
// double quote, apostrophe or "&". Anything else may stand in it: letters of any script, digits,
// "-", "_", ".", ":", and the "*" and "+" of the creature lists.
class XMLName {
public:
    XMLName() = delete;

    static bool isValid(std::string_view name);
    // Logs one line at ERROR saying who refused which name.
    static void refuse(std::string_view who, std::string_view name);
    // The name as a log line shows it: cut after a few dozen units, control units as "?", so a
    // damaged file cannot flood the log or write control sequences into it.
    static std::string excerpt(std::string_view name);
};

} // namespace quarn
