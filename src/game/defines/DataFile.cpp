/*
 * Judges a checksummed XML file and hands back a verdict instead of throwing standard exceptions.
 * Inspecting a path fetches the text and passes it to the examination, which parses it and
 * compares a fresh hash with the stored one.
 */
#include "defines/DataFile.h"

#include "util/FileManager.h"
#include "util/SecureHash.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <exception>

namespace quarn {

namespace {

constexpr const char* CHECKSUM = "checksum";

} // namespace

DataFile::Read DataFile::inspect(const std::string& path) {
    Read read;
    try {
        const auto text = FileManager::readFile(path);
        if (!text) {
            // Missing text alone does not tell the two cases apart; if no file exists either, the
            // state stays at its initial ABSENT.
            if (FileManager::fileExists(path)) {
                read.state = State::UNREADABLE;
                read.damage = "it cannot be read";
            }
            return read;
        }
        return examine(*text);
    } catch (const std::exception& e) {
        read.state = State::DAMAGED;
        read.damage = e.what();
    }
    return read;
}

DataFile::Read DataFile::examine(const std::string& text) {
    Read read;
    // Pessimistic start: early returns and exceptions then report damage without setting the state
    // again.
    read.state = State::DAMAGED;
    try {
        auto tree = std::make_shared<XMLTree>(text);
        const auto root = tree->getRoot();
        if (!root) {
            read.damage = "it is no element tree";
            return read;
        }
        // The same test as Singletons::verifyChecksum, which logs what it finds.
        const auto stored = root->removeAttribute(CHECKSUM);
        if (!stored) {
            read.damage = "it carries no checksum";
            return read;
        }
        // The hash covers the tree without its checksum attribute, so that attribute is taken off
        // first and put back before the verdict.
        const auto digest = SecureHash::createHash(tree->toString());
        root->addAttribute(CHECKSUM, *stored);
        if (!digest || *digest != *stored) {
            read.damage = "its checksum does not match";
            return read;
        }
        read.state = State::GOOD;
        read.tree = std::move(tree);
    } catch (const std::exception& e) {
        read.damage = e.what();
    }
    return read;
}

} // namespace quarn
