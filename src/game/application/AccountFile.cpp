#include "application/AccountFile.h"

#include "defines/DataFile.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLTree.h"

#include <filesystem>

namespace quarn {

namespace {

constexpr const char* WHO = "AccountFile.read: ";

} // namespace

AccountFile::Result AccountFile::read(const std::string& path, bool unreadableIsDamage) {
    Result result;
    const std::string copy = path + COPY_SUFFIX;
    DataFile::Read found = DataFile::inspect(path);
    if (found.state == DataFile::State::ABSENT) {
        return result;
    }
    if (found.state == DataFile::State::GOOD) {
        result.outcome = Outcome::READ;
        result.tree = found.tree;
        if (!writeOwnerOnly(copy, found.tree->toString())) {
            Debugger::println(WHO + copy + " cannot be written", Debugger::ERROR);
        }
        return result;
    }
    if (found.state == DataFile::State::UNREADABLE && !unreadableIsDamage) {
        Debugger::println(WHO + path + " cannot be read", Debugger::ERROR);
        result.outcome = Outcome::UNREADABLE;
        return result;
    }
    const std::string aside = path + DAMAGED_SUFFIX;
    if (!keepAside(path, aside)) {
        // Nothing may take the place of a file that could not be kept.
        Debugger::println(WHO + path + " is damaged (" + found.damage +
                              ") and cannot be moved aside",
                          Debugger::ERROR);
        result.outcome = Outcome::UNREADABLE;
        return result;
    }
    // Said to the player, who may not know which folder the game runs in.
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(Debugger::getFullPath(aside), ignored);
    result.keptAs = ignored ? Debugger::getFullPath(aside) : absolute.lexically_normal().string();
    const DataFile::Read backup = DataFile::inspect(copy);
    const bool restored =
        backup.state == DataFile::State::GOOD && writeOwnerOnly(path, backup.tree->toString());
    Debugger::println(WHO + path + " is damaged (" + found.damage + "); kept as " + aside +
                          (restored ? ", restored from " + copy : ""),
                      Debugger::ERROR);
    result.outcome = restored ? Outcome::RESTORED : Outcome::LOST;
    if (restored) {
        result.tree = backup.tree;
    }
    return result;
}

void AccountFile::forget(const std::string& path) {
    for (const char* suffix : {COPY_SUFFIX, DAMAGED_SUFFIX}) {
        if (FileManager::fileExists(path + suffix)) {
            FileManager::deleteFile(path + suffix);
        }
    }
}

bool AccountFile::keepAside(const std::string& path, const std::string& aside) {
    // A rename replaces an earlier damaged copy in one step; a file that cannot be renamed
    // (another file system, say) is copied and then removed.
    if (FileManager::renameFile(path, aside)) {
        return true;
    }
    return FileManager::copyFile(path, aside) && FileManager::deleteFile(path);
}

bool AccountFile::writeOwnerOnly(const std::string& path, const std::string& text) {
    if (!FileManager::writeFile(path, text)) {
        return false;
    }
    std::error_code failure;
    std::filesystem::permissions(Debugger::getFullPath(path),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, failure);
    return true;
}

} // namespace quarn
