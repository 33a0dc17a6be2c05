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
        if (!FileManager::writeOwnerOnly(copy, found.tree->toString())) {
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
    const DataFile::Read backup = DataFile::inspect(copy);
    if (backup.state == DataFile::State::GOOD) {
        // The damaged file stays in its place until the good copy replaces it in one step, so
        // that an end at any moment (a kill, a crash) finds the player's file still there.
        const bool kept = keepCopy(path, aside);
        const bool restored = kept && FileManager::writeOwnerOnly(path, backup.tree->toString());
        result.outcome = restored ? Outcome::RESTORED : Outcome::COPY_IN_USE;
        result.tree = backup.tree;
        if (kept) {
            result.keptAs = shown(aside);
        }
        if (!restored) {
            result.copyAt = shown(copy);
        }
        Debugger::println(WHO + path + " is damaged (" + found.damage + "); " +
                              (kept ? "kept as " + aside : "it cannot be kept aside") +
                              (restored ? ", restored from " + copy
                                        : "; " + copy + " is used without taking its place"),
                          Debugger::ERROR);
        return result;
    }
    if (!moveAside(path, aside)) {
        // Nothing may take the place of a file that could not be kept.
        Debugger::println(WHO + path + " is damaged (" + found.damage +
                              ") and cannot be moved aside",
                          Debugger::ERROR);
        result.outcome = Outcome::UNREADABLE;
        return result;
    }
    Debugger::println(WHO + path + " is damaged (" + found.damage + "); kept as " + aside +
                          ", no good copy is left",
                      Debugger::ERROR);
    result.outcome = Outcome::LOST;
    result.keptAs = shown(aside);
    return result;
}

void AccountFile::forget(const std::string& path) {
    for (const char* suffix : {COPY_SUFFIX, DAMAGED_SUFFIX}) {
        if (FileManager::fileExists(path + suffix)) {
            FileManager::deleteFile(path + suffix);
        }
    }
}

bool AccountFile::keepCopy(const std::string& path, const std::string& aside) {
    // A second name costs no room on the disk and needs no read of the file; a file system
    // without hard links gets a copy of the bytes instead.
    if (FileManager::linkFile(path, aside)) {
        return true;
    }
    const auto bytes = FileManager::readBinaryFile(path);
    return bytes && FileManager::writeOwnerOnly(aside, std::string(bytes->begin(), bytes->end()));
}

bool AccountFile::moveAside(const std::string& path, const std::string& aside) {
    // A rename replaces an earlier damaged copy in one step; a file that cannot be renamed is
    // copied and then removed.
    if (FileManager::renameFile(path, aside)) {
        return true;
    }
    return keepCopy(path, aside) && FileManager::deleteFile(path);
}

std::string AccountFile::shown(const std::string& path) {
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(Debugger::getFullPath(path), ignored);
    return ignored ? Debugger::getFullPath(path) : absolute.lexically_normal().string();
}

} // namespace quarn
