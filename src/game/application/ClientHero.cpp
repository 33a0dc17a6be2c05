// The hero's persistence: load, save, creation, deletion, the crown and the crash-safe
// snapshots, online through the server and offline through the account's hero file.

#include "application/Client.h"

#include "animations/BackgroundAnimation.h"
#include "defines/ErrorDefines.h"
#include "defines/Singletons.h"
#include "gfx/Sequencer.h"
#include "net/ClientSocket.h"
#include "platform/Thread.h"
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
    const std::string path = heroPath(*account);
    if (!FileManager::fileExists(path)) {
        reply = "<msg id=\"heroload\">\n<hero/>\n</msg>";
    } else if (const auto hero = Singletons::readData(path)) {
        reply = "<msg id=\"heroload\">\n" + hero->toString() + "</msg>";
    } else {
        reply = "<msg id=\"heroload\" error=\"Hero loading failed due to a file system error.\"/>";
    }
    // The pause stands in for a server's answer. The caller holds the scene lock, and sleeping
    // with it would stop the display: a helper waits, then queues the reply as the server's
    // would be. An earlier load still in its pause finishes first, so replies keep their order.
    offlineLoad.join();
    offlineLoad.start(
        [post = replyPoster(reply)] {
            Thread::sleep(OFFLINE_LOAD_PAUSE);
            post();
        },
        "offline hero load");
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
        return;
    }
    resetSingletons();
    playHeroSound();
    setBackground(BackgroundAnimation::HERO_SCREEN);
    heroScreen->setVisible(true);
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
