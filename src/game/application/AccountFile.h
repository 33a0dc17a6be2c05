#pragma once

#include <memory>
#include <string>

namespace quarn {

class XMLTree;

// An offline account's guarded file (the profile or the hero) with its two companions: the
// last copy that read well, "<file>.bak", and a damaged file kept aside as "<file>.damaged".
// Nothing a player owns is overwritten unseen: a damaged file is moved aside before anything
// takes its place, and the last good copy takes its place when it still reads.
class AccountFile {
public:
    enum class Outcome {
        READ,       // the file verified (its copy is now up to date)
        ABSENT,     // there is no such file
        RESTORED,   // it was damaged, is kept aside, and the last good copy took its place
        LOST,       // it was damaged and is kept aside; no good copy was left
        UNREADABLE, // it is there but cannot be read, and was left where it is
    };
    struct Result {
        Outcome outcome = Outcome::ABSENT;
        std::shared_ptr<XMLTree> tree; // READ and RESTORED: what the player has
        std::string keptAs;            // RESTORED and LOST: the full path of the damaged copy
    };

    static constexpr const char* COPY_SUFFIX = ".bak";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    // Reads the file below the user data directory. `unreadableIsDamage`: a file that is there
    // but cannot be read is treated as damaged (moved aside) instead of left as UNREADABLE.
    static Result read(const std::string& path, bool unreadableIsDamage);
    // Removes the file's companions (the account or the hero is gone for good).
    static void forget(const std::string& path);

private:
    static bool keepAside(const std::string& path, const std::string& aside);
    static bool writeOwnerOnly(const std::string& path, const std::string& text);
};

} // namespace quarn
