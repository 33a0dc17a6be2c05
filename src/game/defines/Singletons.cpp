/*
 * Holds the shared pointers through which the program reaches its process-wide objects, and stamps
 * and checks the digest that guards data files. Writing goes from writeData through createChecksum
 * to the file writer, so the text on disk already carries its stamp. Reading is left to DataFile;
 * readData reports the outcome and passes the tree on. Stamping and checking both hash the tree
 * with the stamp taken off the root, so a change to how one of them prepares the text must be made
 * in the other too.
 */
#include "defines/Singletons.h"

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "defines/DataFile.h"
#include "defines/KeyConfig.h"
#include "dungeons/Trainer.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "util/SecureHash.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <exception>

namespace quarn {

// Each slot starts out null, even before other static objects are built, because the empty
// shared_ptr is a constant initialiser. Code that uses a slot must therefore allow for an empty
// one.
std::shared_ptr<ClientInterface> Singletons::client;
std::shared_ptr<KeyConfig> Singletons::keyConfig;
std::shared_ptr<Player> Singletons::player;
std::shared_ptr<King> Singletons::king;
std::shared_ptr<Trainer> Singletons::trainer;
std::shared_ptr<GameAnimation> Singletons::gameAnimation;
std::shared_ptr<TownAnimation> Singletons::townAnimation;
std::shared_ptr<EditorAnimation> Singletons::editorAnimation;
std::shared_ptr<CombatLogAnimation> Singletons::combatLog;
std::shared_ptr<LootTipAnimation> Singletons::lootTips;
std::shared_ptr<ConsoleAnimation> Singletons::console;
std::shared_ptr<ToolTipAnimation> Singletons::tooltip;

namespace {

constexpr const char* kChecksum = "checksum";

// Rows male, female, thing; columns the five forms, then the same capitalised.
constexpr const char* STRINGS[3][10] = {
    {"he", "his", "a man", "him", "himself", "He", "His", "A man", "Him", "Himself"},
    {"she", "her", "a woman", "her", "herself", "She", "Her", "A woman", "Her", "Herself"},
    {"it", "its", "a thing", "it", "itself", "It", "Its", "A thing", "It", "Itself"}};

} // namespace

// Here and in the next three getters an empty gameAnimation slot gives a null pointer instead of a
// call through it, so callers have to test the result.
std::shared_ptr<Animation> Singletons::getMoveAnimation() {
    return gameAnimation ? gameAnimation->getMoveAnimation() : nullptr;
}

std::shared_ptr<Animation> Singletons::getCastAnimation() {
    return gameAnimation ? gameAnimation->getCastAnimation() : nullptr;
}

std::shared_ptr<Animation> Singletons::getThrowAnimation() {
    return gameAnimation ? gameAnimation->getThrowAnimation() : nullptr;
}

std::shared_ptr<Animation> Singletons::getShootAnimation(int kind) {
    return gameAnimation ? gameAnimation->getShootAnimation(kind) : nullptr;
}

std::optional<std::string> Singletons::getPronounString(int form, bool capital) {
    // An empty player slot arrives in the other overload as a null creature, which it answers with
    // no string.
    return getPronounString(form, capital, player);
}

std::optional<std::string> Singletons::getPronounString(int form, bool capital,
                                                        const std::shared_ptr<Creature>& creature) {
    if (!creature || form < 0 || form >= PRONOUNS) {
        return std::nullopt;
    }
    // Sex counts only for humanoids; everything else takes the "it" row. A female humanoid with
    // form 3 and capital set reads row 1, column 3 + 5 = 8, which is "Her".
    int row = creature->isHumanoid() ? (creature->isFemale() ? 1 : 0) : 2;
    return std::string(STRINGS[row][capital ? form + PRONOUNS : form]);
}

bool Singletons::createChecksum(XMLTree& tree) {
    auto root = tree.getRoot();
    if (!root) {
        Debugger::println("Singletons.createChecksum: the tree has no root", Debugger::ERROR);
        return false;
    }
    // A tree written before, or read back, still carries its old stamp: the digest is taken
    // over the text without it, as verifyChecksum takes it, and the fresh stamp goes last.
    auto previous = root->removeAttribute(kChecksum);
    auto digest = SecureHash::createHash(tree.toString());
    if (!digest) {
        // A failed digest must not cost the tree the stamp it came with, so the old one is put
        // back before giving up.
        if (previous) {
            root->addAttribute(kChecksum, *previous);
        }
        Debugger::println("Singletons.createChecksum: no digest", Debugger::ERROR);
        return false;
    }
    root->addAttribute(kChecksum, *digest);
    return true;
}

bool Singletons::verifyChecksum(XMLTree& tree) {
    auto root = tree.getRoot();
    if (!root) {
        Debugger::println("Singletons.verifyChecksum: the tree has no root", Debugger::ERROR);
        return false;
    }
    // The check changes the tree for a moment, so nothing else may read or write it meanwhile.
    auto stored = root->removeAttribute(kChecksum);
    auto digest = SecureHash::createHash(tree.toString());
    if (!stored) {
        Debugger::println("Singletons.verifyChecksum: no checksum attribute", Debugger::ERROR);
        return false;
    }
    // The stamp goes back before the comparison, so a tree that fails the check keeps it as well.
    root->addAttribute(kChecksum, *stored);
    return digest && *digest == *stored;
}

std::shared_ptr<XMLTree> Singletons::readData(const std::string& path) {
    DataFile::Read read = DataFile::inspect(path);
    if (read.state == DataFile::State::DAMAGED || read.state == DataFile::State::UNREADABLE) {
        Debugger::println("Singletons.readData: " + path + " is damaged: " + read.damage,
                          Debugger::ERROR);
    } else if (read.state == DataFile::State::ABSENT) {
        // A fresh game folder has none of its lists yet: not worth a word at the usual level.
        Debugger::println("Singletons.readData: " + path + " is missing", Debugger::DEBUG);
    }
    return read.tree;
}

bool Singletons::writeData(const std::string& path, XMLTree& tree) {
    // An unstamped tree is never written. The text is built again after stamping, since the one
    // that was hashed lacks the attribute.
    if (!createChecksum(tree)) {
        return false;
    }
    return FileManager::writeFile(path, tree.toString());
}

} // namespace quarn
