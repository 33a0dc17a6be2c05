#include "application/AccountFile.h"

#include "defines/DataFile.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <filesystem>

namespace quarn {

namespace {

constexpr const char* WHO = "AccountFile.read: ";
constexpr const char* SAVER = "AccountFile.write: ";

} // namespace

AccountFile::Result AccountFile::read(const std::string& path, bool unreadableIsDamage) {
    const DataFile::Read found = DataFile::inspect(path);
    if (found.state == DataFile::State::GOOD) {
        Result result;
        result.outcome = Outcome::READ;
        result.tree = found.tree;
        // The copy is behind when the last save did not read back whole or its copy could not
        // be written; a copy that holds the file already keeps the time of its save.
        const std::string text = found.tree->toString();
        if (FileManager::readFile(path + COPY_SUFFIX) != text) {
            refreshCopy(path, text);
        }
        return result;
    }
    if (found.state == DataFile::State::UNREADABLE && !unreadableIsDamage) {
        Debugger::println(WHO + path + " cannot be read", Debugger::ERROR);
        Result result;
        result.outcome = Outcome::UNREADABLE;
        return result;
    }
    return fromCopy(path, found.damage, found.state == DataFile::State::ABSENT);
}

bool AccountFile::write(const std::string& path, const std::string& text) {
    if (!FileManager::writeOwnerOnly(path, text)) {
        Debugger::println(SAVER + path + " cannot be written", Debugger::ERROR);
        return false;
    }
    // What the disk gives back is what the next log-in reads: only a file that reads back as
    // the text it was given may stand in for it later.
    const auto back = FileManager::readBinaryFile(path);
    // Compared as bytes: a letter beyond ASCII is a negative char but a byte above 127.
    const bool same = back && std::string(back->begin(), back->end()) == text;
    const DataFile::Read found =
        same ? DataFile::examine(text) : DataFile::Read{nullptr, DataFile::State::DAMAGED, ""};
    if (!same || found.state != DataFile::State::GOOD || found.tree->toString() != text) {
        Debugger::println(SAVER + path + " does not read back whole; its good copy stays as it was",
                          Debugger::ERROR);
        return false;
    }
    refreshCopy(path, text);
    return true;
}

bool AccountFile::exists(const std::string& path) {
    return FileManager::fileExists(path) || FileManager::fileExists(path + COPY_SUFFIX);
}

bool AccountFile::forget(const std::string& path) {
    bool gone = true;
    for (const char* suffix : {COPY_SUFFIX, DAMAGED_SUFFIX}) {
        if (FileManager::fileExists(path + suffix) && !FileManager::deleteFile(path + suffix)) {
            Debugger::println("AccountFile.forget: " + path + suffix + " cannot be deleted",
                              Debugger::ERROR);
            gone = false;
        }
    }
    return gone;
}

bool AccountFile::refreshCopy(const std::string& path, const std::string& text) {
    const std::string copy = path + COPY_SUFFIX;
    if (!FileManager::writeOwnerOnly(copy, text)) {
        Debugger::println("AccountFile: " + copy + " cannot be written", Debugger::ERROR);
        return false;
    }
    // The copy tells when the save it holds was made, which is what the player is told after a
    // restore; a copy written at a later log-in holds that same save.
    const auto saved = FileManager::getLastModified(path);
    if (!saved || !FileManager::setLastModified(copy, *saved)) {
        Debugger::println("AccountFile: " + copy + " cannot take the time of its save",
                          Debugger::DEBUG);
    }
    return true;
}

AccountFile::Result AccountFile::fromCopy(const std::string& path, const std::string& damage,
                                          bool missing) {
    Result result;
    const std::string copy = path + COPY_SUFFIX;
    const std::string aside = path + DAMAGED_SUFFIX;
    const DataFile::Read backup = DataFile::inspect(copy);
    if (backup.state == DataFile::State::GOOD) {
        // A damaged file stays in its place until the good copy replaces it in one step, so
        // that an end at any moment (a kill, a crash) finds the player's file still there.
        const bool kept = missing || keepCopy(path, aside);
        const bool restored = kept && FileManager::writeOwnerOnly(path, backup.tree->toString());
        result.outcome = restored ? Outcome::RESTORED : Outcome::COPY_IN_USE;
        result.tree = backup.tree;
        result.missing = missing;
        result.savedAt = FileManager::getLastModified(copy);
        if (kept && !missing) {
            result.keptAs = shown(aside);
        }
        if (!restored) {
            result.copyAt = shown(copy);
        }
        const std::string what = missing
                                     ? " is missing"
                                     : " is damaged (" + damage + "); " +
                                           (kept ? "kept as " + aside : "it cannot be kept aside");
        Debugger::println(WHO + path + what +
                              (restored ? ", restored from " + copy
                                        : "; " + copy + " is used without taking its place"),
                          Debugger::ERROR);
        return result;
    }
    if (missing) {
        if (backup.state != DataFile::State::ABSENT) {
            Debugger::println(WHO + path + " is missing and " + copy + " is no good copy (" +
                                  backup.damage + "); the file starts afresh",
                              Debugger::ERROR);
        }
        return result;
    }
    if (!moveAside(path, aside)) {
        // Nothing may take the place of a file that could not be kept.
        Debugger::println(WHO + path + " is damaged (" + damage + ") and cannot be moved aside",
                          Debugger::ERROR);
        result.outcome = Outcome::UNREADABLE;
        return result;
    }
    Debugger::println(WHO + path + " is damaged (" + damage + "); kept as " + aside +
                          ", no good copy is left",
                      Debugger::ERROR);
    result.outcome = Outcome::LOST;
    result.keptAs = shown(aside);
    return result;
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
