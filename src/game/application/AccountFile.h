#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

class XMLTree;

// An offline account's guarded file (the profile or the hero) with its two companions: the good
// copy "<file>.bak", which holds the last save that was read back whole, and a damaged file kept
// aside as "<file>.damaged". Nothing a player owns is overwritten unseen, and the file is never
// missing while a good copy of it exists: a damaged file is kept aside under its second name
// while it still stands in its place, and the good copy then replaces it in one step; a missing
// file comes back from its copy. Only a damaged file without a good copy leaves its place, so
// that the account starts afresh.
class AccountFile {
public:
    enum class Outcome {
        READ,        // the file verified (its copy now holds it too)
        ABSENT,      // there is no such file, nor a good copy of it
        RESTORED,    // it was damaged (and is kept aside) or missing, and the good copy took its
                     // place
        COPY_IN_USE, // it was damaged or missing and the good copy could not take its place (a
                     // full disk): the copy is what the player has for now, and both files stay
        LOST,        // it was damaged and is kept aside; no good copy was left
        UNREADABLE,  // it is there but cannot be read, and was left where it is
    };
    struct Result {
        Outcome outcome = Outcome::ABSENT;
        std::shared_ptr<XMLTree> tree; // READ, RESTORED and COPY_IN_USE: what the player has
        bool missing = false;          // RESTORED and COPY_IN_USE: the file was not there at all
        // RESTORED and COPY_IN_USE: when the save the good copy holds was made (milliseconds
        // since 1970), when the file system still knows it.
        std::optional<std::int64_t> savedAt;
        std::string keptAs; // RESTORED, LOST and COPY_IN_USE: the full path of the damaged copy
                            // (empty for a missing file, or when it could not be kept either)
        std::string copyAt; // COPY_IN_USE: the full path of the good copy
    };

    static constexpr const char* COPY_SUFFIX = ".bak";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    // Reads the file below the user data directory. `unreadableIsDamage`: a file that is there
    // but cannot be read is treated as damaged instead of left as UNREADABLE.
    static Result read(const std::string& path, bool unreadableIsDamage);
    // Saves a checksummed text in the file in one step and reads it back: a file that reads back
    // whole becomes the good copy. False when the file could not be written or did not read back
    // whole; the good copy then stays as it was.
    static bool write(const std::string& path, const std::string& text);
    // True when the file or a copy of it is there (a missing file comes back from its copy).
    static bool exists(const std::string& path);
    // Removes the file's companions (the account or the hero is gone for good); false when one
    // of them is left.
    static bool forget(const std::string& path);

private:
    // The copy takes the text, and the time of the file's save that it holds.
    static bool refreshCopy(const std::string& path, const std::string& text);
    // What a damaged or missing file gives the player: its good copy, when it has one.
    static Result fromCopy(const std::string& path, const std::string& damage, bool missing);
    static bool keepCopy(const std::string& path, const std::string& aside);
    static bool moveAside(const std::string& path, const std::string& aside);
    // The full path, as the player is told it (they may not know which folder the game runs in).
    static std::string shown(const std::string& path);
};

} // namespace quarn
