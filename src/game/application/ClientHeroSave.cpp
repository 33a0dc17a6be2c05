// The hero's saving, creation, deletion, crown and crash-safe snapshots, with their replies.

#include "application/Client.h"

#include "application/AccountFile.h"

#include "animations/BackgroundAnimation.h"
#include "creatures/Player.h"
#include "defines/ErrorDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "gfx/Sequencer.h"
#include "net/ClientSocket.h"
#include "screens/DeathScreen.h"
#include "screens/HeroScreen.h"
#include "screens/KingScreen.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A crowned hero's score, above every score of a fallen one.
constexpr int CROWNED_SCORE = 1000000000;

// The account must have come through offlineAccount, which lets only letters and digits pass,
// since it becomes part of a path: "anna" gives "users/anna.herodata".
std::string heroFile(const std::string& account) {
    return "users/" + account + ".herodata";
}

// Builds an offline answer in the form a server reply has, so that dispatch finds the same handler
// by its id. Without an error the attribute is absent, and showError in the handler then lets the
// success path run.
std::string reply(const char* id, const std::optional<std::string>& error = std::nullopt) {
    Socket::Attributes attributes;
    if (error) {
        attributes.emplace_back("error", *error);
    }
    return Socket::buildMessage(id, attributes, std::nullopt);
}

} // namespace

// The new hero comes from the hero screen, not from Singletons::player, which is filled only when
// the hero is loaded back. Both modes end in handleHeroCreateEvent: offline through a posted
// reply, online through the server's answer.
void Client::HeroCreate() {
    Lock lock(Sequencer::sceneLock());
    if (offline) {
        const auto account = offlineAccount("HeroCreate");
        if (!account) {
            return;
        }
        const std::string path = heroFile(*account);
        // A hero file already there is never overwritten by a creation; the player gets an error
        // reply instead.
        if (FileManager::fileExists(path)) {
            postReply(reply("herocreate", "Hero creation failed due to an existing hero."));
            return;
        }
        const auto hero = heroScreen->getPlayer();
        if (!hero) {
            return;
        }
        const auto tree = hero->toXMLTree();
        if (tree && writeUserData(path, *tree)) {
            postReply(reply("herocreate"));
        } else {
            postReply(reply("herocreate", "Hero creation failed due to a file system error."));
        }
        return;
    }
    const auto hero = heroScreen->getPlayer();
    if (!socket || !hero) {
        return;
    }
    const auto tree = hero->toXMLTree();
    // The checksum is made before the tree is turned into text. If it cannot be made, nothing is
    // sent.
    if (tree && Singletons::createChecksum(*tree)) {
        socket->sendMessage("herocreate", {}, tree->toString());
    }
}

// The created hero is not used directly. HeroLoad fetches it back, so a new hero enters play by
// the same path and checks as an old one.
void Client::handleHeroCreateEvent(XMLTree& reply) {
    if (showError(reply, ErrorDefines::HERO_CREATE_ERROR)) {
        return;
    }
    stopMusic(HERO_MUSIC);
    heroScreen->setVisible(false);
    HeroLoad();
}

// Online this is only a request. Offline the files are removed at once, and the posted reply still
// goes through handleHeroDeleteEvent, which does the farewell and the high score.
void Client::HeroDelete() {
    Lock lock(Sequencer::sceneLock());
    if (!offline) {
        if (socket) {
            socket->sendMessage("herodelete");
        }
        return;
    }
    const auto account = offlineAccount("HeroDelete");
    if (!account) {
        return;
    }
    const std::string path = heroFile(*account);
    // This can hold when only the good copy is left. That is why the deletion below also succeeds
    // if the hero file itself is missing once the copy has been forgotten.
    if (!AccountFile::exists(path)) {
        postReply(reply("herodelete", "Hero deletion failed due to missing user data."));
    } else if (AccountFile::forget(path) &&
               (!FileManager::fileExists(path) || FileManager::deleteFile(path))) {
        // A buried hero never comes back from an old copy: the copy goes first, since a file
        // found missing beside its copy is restored from it.
        postReply(reply("herodelete"));
    } else {
        postReply(reply("herodelete", "Hero deletion failed due to a file system error."));
    }
}

void Client::handleHeroDeleteEvent(XMLTree& reply) {
    if (showError(reply, ErrorDefines::HERO_DELETE_ERROR)) {
        return;
    }
    // Name and sex are read before either branch calls resetSingletons, because the hero belongs
    // to the state that call clears. The local pointer keeps the hero alive meanwhile.
    const auto hero = Singletons::player;
    const auto name = hero ? hero->getUnmodifiedName() : std::nullopt;
    const bool female = hero && hero->isFemale();
    // The profile is stored only when addHighscore reports true. ConfDataSave also gets the
    // entry's own values, because the online request carries them as attributes beside the
    // profile.
    const auto offerScore = [&](int score) {
        const auto& profile = Singletons::keyConfig;
        if (profile && profile->addHighscore(name, score, female)) {
            ConfDataSave(name, score, female);
        }
    };
    // The visible screen tells how the hero ended: a fallen one is offered the epitaph's score, a
    // crowned one 1000000000. If neither screen is showing, nothing is reset or offered.
    if (deathScreen->isVisible()) {
        showMessage(name.value_or("") +
                        " is now properly buried at the shrine of the forgotten heroes and " +
                        (female ? "she" : "he") + " should not haunt us anymore.",
                    "HERO_DELETED");
        // The score the epitaph showed is the one the hero is remembered by.
        const int score = deathScreen->getScore();
        resetSingletons();
        offerScore(score);
    } else if (kingScreen->isVisible()) {
        resetSingletons();
        offerScore(CROWNED_SCORE);
        setBackground(BackgroundAnimation::HERO_SCREEN);
        kingScreen->setVisible(false);
        heroScreen->setVisibleAfterDeathScreen();
    }
}

// Online, ignoreAck travels to the server as an attribute. Offline it suppresses only the success
// reply; failures are posted regardless. It matters because a success reply runs
// handleHeroSaveEvent, which by default loads the hero again, so a snapshot made during play
// passes true.
void Client::HeroSave(bool ignoreAck) {
    Lock lock(Sequencer::sceneLock());
    const auto hero = Singletons::player;
    const auto tree = hero ? hero->toXMLTree() : nullptr;
    if (!tree) {
        return;
    }
    if (!offline) {
        if (socket && Singletons::createChecksum(*tree)) {
            socket->sendMessage("herosave", {{"ignoreack", ignoreAck ? "true" : "false"}},
                                tree->toString());
        }
        return;
    }
    const auto account = offlineAccount("HeroSave");
    if (!account) {
        return;
    }
    const std::string path = heroFile(*account);
    // A hero played from its copy, which could not take the missing file's place, is saved.
    if (!AccountFile::exists(path)) {
        postReply(reply("herosave", "Hero saving failed due to missing hero data."));
    } else if (writeUserData(path, *tree)) {
        if (!ignoreAck) {
            postReply(reply("herosave"));
        }
    } else {
        postReply(reply("herosave", "Hero saving failed due to a file system error."));
    }
}

// The save's answer decides what follows, and only the first matching case runs: with closing and
// logoutPressed both set, the window closes. A failed save returns before any flag is changed and
// before the hero is dropped, so the hero in memory survives.
void Client::handleHeroSaveEvent(XMLTree& reply) {
    if (showError(reply, ErrorDefines::HERO_SAVE_ERROR)) {
        return;
    }
    if (closing) {
        resetSingletons();
        closing = false;
        windowClosing();
    } else if (logoutPressed) {
        // The flag logoutPressed stays set here: endSession reads it to leave out the disconnect
        // message and clears it afterwards.
        resetSingletons();
        SesLogout();
    } else if (sessionExiting) {
        resetSingletons();
        sessionExiting = false;
        // Shown before the log-out, so that endSession finds a visible box and does not put its
        // general disconnect text over this reason.
        showMessage("Disconnected by the server due to another session.",
                    ErrorDefines::LOGIN_ERROR);
        SesLogout();
    } else if (Singletons::player && Singletons::player->isGameOver()) {
        // A hero whose game is over is crowned only after the save has succeeded.
        HeroCrown();
    } else {
        HeroLoad();
    }
}

// Needs a connection and a hero; offline it does nothing, and no reply is posted.
void Client::HeroCrown() {
    Lock lock(Sequencer::sceneLock());
    const auto& hero = Singletons::player;
    if (!offline && socket && hero) {
        socket->sendMessage("herocrown", {{"female", hero->isFemale() ? "true" : "false"}});
    }
}

// A success needs no further step, so only an error is shown.
void Client::handleHeroCrownEvent(XMLTree& reply) {
    showError(reply, ErrorDefines::HERO_CROWN_ERROR);
}

// Online, the full snapshot stays on this machine and the server receives just its checksum. After
// a crash, a hero reply marked with tempdata makes snapshotOr read this file back by the same id.
void Client::TempDataSave() {
    Lock lock(Sequencer::sceneLock());
    if (offline) {
        // The hero file itself is the snapshot.
        HeroSave(true);
        return;
    }
    const auto& hero = Singletons::player;
    const auto id = hero ? hero->getPlayerID() : std::nullopt;
    // The id becomes a file name, so anything but letters and digits ends the snapshot here. An
    // absent hero gives no id and stops here too.
    if (!socket || !isPlainIdentifier(id)) {
        return;
    }
    const auto tree = hero->toXMLTree();
    // The file is written before the server hears of it, so no checksum is announced for a
    // snapshot that could not be stored.
    if (!tree || !Singletons::writeData("temp/" + *id + ".xml", *tree)) {
        return;
    }
    const auto checksum = tree->getRoot()->getAttribute("checksum");
    if (checksum) {
        auto temp = XMLNode::create("temp");
        temp->addAttribute("checksum", *checksum);
        XMLTree body;
        body.setRoot(temp);
        socket->sendMessage("tempdatasave", {}, body.toString());
    }
}

// On an error the local snapshot is deleted, so that a file the server did not accept is not left
// for a later load. On success it stays. The id comes from the present hero; without one, nothing
// is deleted.
void Client::handleTempDataSaveEvent(XMLTree& reply) {
    const auto root = reply.getRoot();
    if (!root->getAttribute("error")) {
        return;
    }
    const auto& hero = Singletons::player;
    const auto id = hero ? hero->getPlayerID() : std::nullopt;
    if (isPlainIdentifier(id)) {
        FileManager::deleteFile("temp/" + *id + ".xml");
    }
}

} // namespace quarn
