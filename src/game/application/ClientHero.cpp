// The hero's persistence: load, save, creation, deletion, the crown and the crash-safe
// snapshots, online through the server and offline through the account's hero file.

#include "application/Client.h"

#include "application/AccountFile.h"

#include "animations/BackgroundAnimation.h"
#include "defines/ErrorDefines.h"
#include "defines/Singletons.h"
#include "gfx/Sequencer.h"
#include "net/ClientSocket.h"
#include "screens/HeroScreen.h"
#include "screens/LoginScreen.h"
#include "screens/TermsScreen.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The offline load's pause before the hero file is read.
constexpr long OFFLINE_LOAD_PAUSE = 100;

std::string heroPath(const std::string& account) {
    return "users/" + account + ".herodata";
}

} // namespace

bool Client::isPlainIdentifier(const std::optional<std::string>& id) {
    // The same rule as an account name: letters and digits, so the id can name a file.
    return isAllowedUsername(id);
}

void Client::HeroLoad() {
    Lock lock(Sequencer::sceneLock());
    if (!offline) {
        if (socket) {
            socket->sendMessage("heroload");
        }
        return;
    }
    const auto account = offlineAccount("HeroLoad");
    if (!account) {
        return;
    }
    std::string reply;
    const auto found = AccountFile::read(heroPath(*account), false);
    switch (found.outcome) {
    case AccountFile::Outcome::READ:
        reply = "<msg id=\"heroload\">\n" + found.tree->toString() + "</msg>";
        break;
    case AccountFile::Outcome::RESTORED:
        notices.push_back("Your saved hero " +
                          std::string(found.missing ? "was missing" : "could not be read") +
                          " and was restored from a good copy" + asSaved(found.savedAt) + "." +
                          damagedFileIs(found.keptAs));
        reply = "<msg id=\"heroload\">\n" + found.tree->toString() + "</msg>";
        break;
    case AccountFile::Outcome::COPY_IN_USE:
        notices.push_back("Your saved hero " +
                          std::string(found.missing ? "was missing" : "could not be read") +
                          copyInUse(found));
        reply = "<msg id=\"heroload\">\n" + found.tree->toString() + "</msg>";
        break;
    case AccountFile::Outcome::LOST:
        // The damaged save is out of the way: the player goes on to create a new hero.
        notices.push_back("Your saved hero could not be read. The damaged file is " + found.keptAs +
                          ".");
        reply = "<msg id=\"heroload\">\n<hero/>\n</msg>";
        break;
    case AccountFile::Outcome::UNREADABLE:
        reply = "<msg id=\"heroload\" error=\"Hero loading failed due to a file system error.\"/>";
        break;
    case AccountFile::Outcome::ABSENT:
        reply = "<msg id=\"heroload\">\n<hero/>\n</msg>";
        break;
    }
    // The pause stands in for a server's answer. The caller holds the scene lock, and sleeping
    // with it would stop the display: the reply's courier waits instead, and the replies of
    // later requests wait behind this one.
    postReply(reply, OFFLINE_LOAD_PAUSE);
}

void Client::handleHeroLoadEvent(XMLTree& reply) {
    if (showError(reply, ErrorDefines::HERO_LOAD_ERROR)) {
        return;
    }
    auto element = reply.getRoot()->getChild();
    if (!element) {
        showMessage("Unknown server error!", ErrorDefines::HERO_LOAD_ERROR);
        return;
    }
    loginScreen->setVisible(false);
    termsScreen->setVisible(false);
    const auto king = element->removeAttribute("king");
    const auto queen = element->removeAttribute("queen");
    if (element->removeAttribute("tempdata")) {
        element = snapshotOr(element);
    }
    if (element->getAttribute("name")) {
        enterHero(element, king, queen);
        tellNotices();
        return;
    }
    resetSingletons();
    playHeroSound();
    setBackground(BackgroundAnimation::HERO_SCREEN);
    heroScreen->setVisible(true);
    tellNotices();
}

std::shared_ptr<XMLNode> Client::snapshotOr(const std::shared_ptr<XMLNode>& element) {
    const auto id = element->getAttribute("id");
    if (!isPlainIdentifier(id)) {
        if (id) {
            Debugger::println("Client.handleHeroLoadEvent: the hero id is no plain name; the "
                              "snapshot is not read",
                              Debugger::ERROR);
        }
        return element;
    }
    const auto text = FileManager::readFile("temp/" + *id + ".xml");
    XMLTree snapshot(text.value_or(std::string()));
    if (!text || !snapshot.getRoot() || !Singletons::verifyChecksum(snapshot)) {
        Debugger::println("Unable to load temp data.", Debugger::ERROR);
        return element;
    }
    return snapshot.getRoot();
}

} // namespace quarn
