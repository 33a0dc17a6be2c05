// The account-wide profile: fetched right after the log-in, where it decides between the terms
// screen and the hero, and stored whenever it changed.

#include "application/Client.h"

#include "application/AccountFile.h"

#include "creatures/Experience.h"
#include "defines/ErrorDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "gfx/Sequencer.h"
#include "net/ClientSocket.h"
#include "screens/LoginScreen.h"
#include "screens/MenuScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/TermsScreen.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string profilePath(const std::string& account) {
    return "users/" + account + ".confdata";
}

} // namespace

void Client::ConfDataSave() {
    ConfDataSave(std::nullopt, -1, false);
}

void Client::ConfDataSave(const std::optional<std::string>& name, int value, bool female) {
    Lock lock(Sequencer::sceneLock());
    const auto& profile = Singletons::keyConfig;
    if (!profile) {
        return;
    }
    const auto tree = profile->toXMLTree();
    if (offline) {
        // The personal list inside the profile already holds a new high score.
        const auto account = offlineAccount("ConfDataSave");
        if (!account || !dispatcher) {
            return;
        }
        const std::string path = profilePath(*account);
        if (tree && writeUserData(path, *tree)) {
            postReply("<msg id=\"confdatasave\"/>");
        } else {
            postReply("<msg id=\"confdatasave\" error=\"User data save failed due to a file system "
                      "error.\"/>");
        }
        return;
    }
    if (!socket || !tree || !Singletons::createChecksum(*tree)) {
        return;
    }
    Socket::Attributes attributes;
    if (name) {
        attributes = {{"name", *name},
                      {"value", std::to_string(value)},
                      {"female", female ? "true" : "false"},
                      {"level20", Experience::MAX_LEVEL == 20 ? "true" : "false"}};
    }
    socket->sendMessage("confdatasave", attributes, tree->toString());
}

void Client::handleConfDataSaveEvent(XMLTree& reply) {
    if (showError(reply, ErrorDefines::LOGIN_ERROR)) {
        return;
    }
    if (!optionsScreen->isVisible()) {
        return;
    }
    optionsScreen->setVisible(false);
    if (functionPressed) {
        showGameScreen();
    } else {
        menuScreen->setVisible(true);
        playMenuSound();
    }
    functionPressed = false;
}

void Client::ConfDataLoad() {
    Lock lock(Sequencer::sceneLock());
    if (!offline) {
        if (socket) {
            socket->sendMessage("confdataload");
        }
        return;
    }
    const auto account = offlineAccount("ConfDataLoad");
    if (!account) {
        return;
    }
    const auto found = AccountFile::read(profilePath(*account), true);
    switch (found.outcome) {
    case AccountFile::Outcome::RESTORED:
        notices.push_back("Your profile was " + std::string(found.missing ? "missing" : "damaged") +
                          " and has been restored from a good copy" + asSaved(found.savedAt) + "." +
                          damagedFileIs(found.keptAs));
        break;
    case AccountFile::Outcome::COPY_IN_USE:
        // The copy stands in for this session, so no default profile is ever saved over it.
        notices.push_back("Your profile was " + std::string(found.missing ? "missing" : "damaged") +
                          copyInUse(found));
        break;
    case AccountFile::Outcome::LOST:
        notices.push_back("Your profile was damaged and has been reset. The damaged file is " +
                          found.keptAs + ".");
        break;
    case AccountFile::Outcome::UNREADABLE:
        notices.push_back("Your profile was damaged and has been reset.");
        break;
    default:
        break;
    }
    if (found.tree) {
        postReply("<msg id=\"confdataload\">" + found.tree->toString() + "</msg>");
    } else {
        // A new account, or a damaged profile without a good copy: the handler saves the
        // profile held now in its place.
        postReply("<msg id=\"confdataload\" error=\"Requested data file was not found.\"/>");
    }
}

void Client::handleConfDataLoadEvent(XMLTree& reply) {
    const auto root = reply.getRoot();
    const auto child = root->getAttribute("error") ? nullptr : root->getChild();
    bool verified = false;
    if (child) {
        XMLTree profile(XMLNode::copy(child));
        verified = Singletons::verifyChecksum(profile);
    }
    if (verified) {
        Singletons::keyConfig = std::make_shared<KeyConfig>(child);
    } else {
        // A new account, a missing file or a damaged profile: the profile held now (a fresh
        // default one for every session) becomes the account's.
        Debugger::println(
            "Client.handleConfDataLoadEvent: no usable profile; the current one is saved",
            Debugger::DEBUG);
        ConfDataSave();
    }
    const auto terms =
        Singletons::keyConfig ? Singletons::keyConfig->getTermsOfUse() : std::nullopt;
    if (terms != std::optional<std::string>(TERMS_OF_USE)) {
        loginScreen->setVisible(false);
        termsScreen->setVisible(true);
        tellNotices();
    } else {
        HeroLoad();
    }
}

} // namespace quarn
