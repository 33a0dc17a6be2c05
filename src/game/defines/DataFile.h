#pragma once

#include <memory>
#include <string>

namespace quarn {

class XMLTree;

// How a guarded data file (one whose root carries its "checksum") is found, without a word in
// the log, for callers that tell a missing file from a damaged one and report it themselves.
class DataFile {
public:
    // Absent: nothing there. Unreadable: there, but the file system does not give its content.
    // Damaged: no element tree, or it fails its checksum. Good: it verifies.
    enum class State { ABSENT, UNREADABLE, DAMAGED, GOOD };
    struct Read {
        std::shared_ptr<XMLTree> tree; // set when good
        State state = State::ABSENT;
        std::string damage; // what is wrong with an unreadable or damaged file
    };

    DataFile() = delete;

    // Reads the file below the base path (in the packed game a missing one from the program's
    // archive, as every data file).
    static Read inspect(const std::string& path);
    // The same test of a text already read (a file's content, never absent or unreadable).
    static Read examine(const std::string& text);
};

} // namespace quarn
