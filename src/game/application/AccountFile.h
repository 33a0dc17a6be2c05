#pragma once

#include <memory>
#include <string>

namespace quarn {

class XMLTree;

// An offline account's guarded file (the profile or the hero) with its two companions: the
// last copy that read well, "<file>.bak", and a damaged file kept aside as "<file>.damaged".
// Nothing a player owns is overwritten unseen, and the file is never missing while a good copy
// of it exists: a damaged file is kept aside under its second name while it still stands in its
// place, and the last good copy then replaces it in one step. Only a damaged file without a good
// copy leaves its place, so that the account starts afresh.
class AccountFile {
public:
    enum class Outcome {
        READ,        // the file verified (its copy is now up to date)
        ABSENT,      // there is no such file
        RESTORED,    // it was damaged, is kept aside, and the last good copy took its place
        COPY_IN_USE, // it was damaged and the good copy could not take its place (a full disk):
                     // the copy is what the player has for now, and both files stay
        LOST,        // it was damaged and is kept aside; no good copy was left
        UNREADABLE,  // it is there but cannot be read, and was left where it is
    };
    struct Result {
        Outcome outcome = Outcome::ABSENT;
        std::shared_ptr<XMLTree> tree; // READ, RESTORED and COPY_IN_USE: what the player has
        std::string keptAs; // RESTORED, LOST and COPY_IN_USE: the full path of the damaged copy
                            // (COPY_IN_USE: empty when it could not be kept either)
        std::string copyAt; // COPY_IN_USE: the full path of the good copy
    };

    static constexpr const char* COPY_SUFFIX = ".bak";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    // Reads the file below the user data directory. `unreadableIsDamage`: a file that is there
    // but cannot be read is treated as damaged instead of left as UNREADABLE.
    static Result read(const std::string& path, bool unreadableIsDamage);
    // Removes the file's companions (the account or the hero is gone for good).
    static void forget(const std::string& path);

private:
    static bool keepCopy(const std::string& path, const std::string& aside);
    static bool moveAside(const std::string& path, const std::string& aside);
    // The full path, as the player is told it (they may not know which folder the game runs in).
    static std::string shown(const std::string& path);
};

} // namespace quarn
