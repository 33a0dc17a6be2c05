// The account session: session start, log-in and log-out, the server's take-over notice, and
// the account's creation, password change and deletion. Offline the account is one record file
// in "users" and the password is checked here.

#include "application/Client.h"

#include "application/AccountFile.h"

#include "defines/ErrorDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "gfx/Sequencer.h"
#include "net/ClientSocket.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/DeleteAccountScreen.h"
#include "screens/LoginScreen.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "util/SecureHash.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Shown by handleSesExitEvent only when there is no player, because with a player the save comes
// first.
constexpr const char* TAKEN_OVER_TEXT = "Disconnected by the server due to another session.";

// The name goes into the path unchanged, so pass only a name that offlineAccount has returned. The
// account rook7 gives users/rook7.userdata.
std::string recordPath(const std::string& account) {
    return "users/" + account + ".userdata";
}

// The record's one line; account names are letters and digits and digests hex digits, so the
// values need no coding.
std::string recordText(const std::string& account, const std::string& digest) {
    return "<user username=\"" + account + "\" password=\"" + digest + "\"/>\n";
}

// Builds the answer an offline session gives itself, with the same routine that formats socket
// messages, so that one set of event handlers serves both modes. The error attribute is present
// only on failure, and its absence is what the handlers take as success.
std::string reply(const char* id, const std::optional<std::string>& error = std::nullopt) {
    Socket::Attributes attributes;
    if (error) {
        attributes.emplace_back("error", *error);
    }
    return Socket::buildMessage(id, attributes, std::nullopt);
}

} // namespace

// The record holds the password digest, hence the owner-only write. Callers turn a false result
// into an error reply.
bool Client::writeUserFile(const std::string& path, const std::string& text) {
    return FileManager::writeOwnerOnly(path, text);
}

// Starts with a blank and ends with a full stop, so that it can be appended to a finished
// sentence. An empty path adds nothing.
std::string Client::damagedFileIs(const std::string& keptAs) {
    return keptAs.empty() ? std::string() : " The damaged file is " + keptAs + ".";
}

// The text begins in mid-sentence: the caller puts in front what went wrong with the file.
std::string Client::copyInUse(const AccountFile::Result& found) {
    return " and its good copy could not be written in its place (the disk may be full). The good "
           "copy" +
           asSaved(found.savedAt) + (found.savedAt ? "," : "") + " is used for now and stays in " +
           found.copyAt + "." + damagedFileIs(found.keptAs);
}

// Gives a phrase that starts with its own comma, to be put after a noun. Without a time, or with
// one that cannot be formatted, the result is empty and the sentence reads on without it.
std::string Client::asSaved(const std::optional<std::int64_t>& savedAt) {
    if (!savedAt) {
        return std::string();
    }
    // The saved time is in milliseconds and time_t counts seconds here; the division drops the
    // rest, so 61500 becomes 61.
    const std::time_t seconds = static_cast<std::time_t>(*savedAt / 1000);
    std::tm local{};
    char text[32];
    // localtime_r gives null for a time it cannot represent, and strftime gives 0 when the text
    // does not fit. A four-digit year needs 19 characters and the terminator, well within the 32.
    if (!::localtime_r(&seconds, &local) ||
        std::strftime(text, sizeof text, "%Y-%m-%d at %H:%M", &local) == 0) {
        return std::string();
    }
    return std::string(", as it was saved on ") + text;
}

// The checksum step has to come before toString, which turns the tree into the text that is
// written. If it fails, the short circuit leaves the file on disk untouched.
bool Client::writeUserData(const std::string& path, XMLTree& tree) {
    return Singletons::createChecksum(tree) && AccountFile::write(path, tree.toString());
}

// Once the session is open, the box on the log-in screen decides the next step. A new account gets
// its session id later, from the answer to the creation, so this one's is passed on only for a
// plain log-in.
void Client::handleSesInitEvent(XMLTree& reply) {
    if (loginScreen->newAccountBoxChecked()) {
        // Puts a fresh profile in place before the account is made, so that settings of a profile
        // loaded earlier do not carry over.
        Singletons::keyConfig = std::make_shared<KeyConfig>();
        UserCreate();
    } else {
        SesLogin(reply.getRoot()->getAttribute("sesid"));
    }
}

// Online this only sends the request and the server decides. Offline the stored digest is compared
// here and the verdict is posted as a reply, so handleSesLoginEvent takes over in both modes.
void Client::SesLogin(const std::optional<std::string>& sesid) {
    // The mutex is recursive, so a caller that already holds the scene lock on this thread does
    // not block itself.
    Lock lock(Sequencer::sceneLock());
    const auto digest = SecureHash::createHash(loginScreen->getPassword());
    if (!offline) {
        if (!socket) {
            return;
        }
        // Hashes the password digest together with the session id, so that the value sent depends
        // on this session. When no answer can be made, the exception stops the log-in before
        // anything is sent.
        const auto answer = SecureHash::createHash(digest, sesid);
        if (!answer) {
            throw std::runtime_error("no session id to log in with");
        }
        socket->sendMessage("seslogin", {{"username", loginScreen->getUsername().value_or("")},
                                         {"password", *answer},
                                         {"version", VERSION}});
        return;
    }
    const auto account = offlineAccount("SesLogin");
    if (!account || !digest) {
        return;
    }
    // An account without readable record text is reported as an unknown user. The reason is posted
    // ahead of the disconnect.
    const auto text = FileManager::readFile(recordPath(*account));
    if (!text) {
        postReply(reply("seslogin", "User verification failed due to an invalid user id."));
        postDisconnected();
        return;
    }
    XMLTree record(*text);
    const auto root = record.getRoot();
    // The attribute is taken only from a root named user; no root, another name or a missing
    // attribute all end in the exception below.
    const auto stored =
        root && root->getName() == "user" ? root->getAttribute("password") : std::nullopt;
    if (!stored) {
        // Ends the session through the dispatch's failure path.
        throw std::runtime_error("the account record of " + *account + " is damaged");
    }
    // Both sides are digests of the password alone, without a session id, as UserCreate and
    // UserChangePass write them. Changing the hash in one place would lock out existing accounts.
    if (*stored == *digest) {
        postReply(reply("seslogin"));
    } else {
        postReply(reply("seslogin", "User verification failed due to a wrong password."));
        postDisconnected();
    }
}

// A successful log-in goes straight on to loading the profile. After a refusal closeRefusedSession
// ends an online session; offline SesLogin has already posted the disconnect.
void Client::handleSesLoginEvent(XMLTree& reply) {
    if (showError(reply, ErrorDefines::LOGIN_ERROR)) {
        closeRefusedSession();
        return;
    }
    ConfDataLoad();
}

void Client::closeRefusedSession() {
    // A refused online log-in leaves the connection open: the client closes it itself, so that
    // the next Login finds no connection in the way. The box is shown already; no second one.
    if (!offline && socket) {
        // Has to be set before disconnect(), so that the close counts as one the client asked for.
        logoutPressed = true;
        disconnect();
    }
}

// Only asks for the log-out. The connection stays open until handleSesLogoutEvent receives the
// answer, which the offline branch posts itself.
void Client::SesLogout() {
    Lock lock(Sequencer::sceneLock());
    if (offline) {
        postReply(reply("seslogout"));
    } else if (socket) {
        socket->sendMessage("seslogout");
    }
}

void Client::handleSesLogoutEvent(XMLTree&) {
    if (offline) {
        postDisconnected();
    } else if (socket) {
        // Closes the connection before letting go of the pointer. From then on the methods that
        // test socket send nothing.
        socket->disconnect();
        socket.reset();
    }
}

// With a hero in play the save takes precedence: the flag is set before HeroSave starts, and the
// method returns without notice or log-out. Otherwise there is nothing to save and the log-out is
// requested at once.
void Client::handleSesExitEvent(XMLTree&) {
    if (Singletons::player) {
        sessionExiting = true;
        HeroSave(false);
        return;
    }
    showMessage(TAKEN_OVER_TEXT, ErrorDefines::LOGIN_ERROR);
    SesLogout();
}

void Client::UserCreate() {
    Lock lock(Sequencer::sceneLock());
    const auto digest = SecureHash::createHash(loginScreen->getPassword());
    if (!offline) {
        if (socket && digest) {
            // The digest itself is sent here, the same value from which SesLogin later computes
            // its answer.
            socket->sendMessage("usercreate",
                                {{"username", loginScreen->getUsername().value_or("")},
                                 {"password", *digest},
                                 {"version", VERSION}});
        }
        return;
    }
    const auto account = offlineAccount("UserCreate");
    if (!account || !digest) {
        return;
    }
    const std::string path = recordPath(*account);
    // Without this test a second creation under the same name would replace the first owner's
    // password.
    if (FileManager::fileExists(path)) {
        postReply(reply("usercreate", "User creation failed due to an existing user."));
        postDisconnected();
    } else if (writeUserFile(path, recordText(*account, *digest))) {
        postReply(reply("usercreate"));
    } else {
        postReply(reply("usercreate", "User creation failed due to a file system error."));
        postDisconnected();
    }
}

void Client::handleUserCreateEvent(XMLTree& reply) {
    if (showError(reply, ErrorDefines::LOGIN_ERROR)) {
        closeRefusedSession();
        return;
    }
    // Creating an account does not log it in, so the log-in follows with the password still on the
    // screen. The offline reply carries no session id, and the offline log-in does not use one.
    SesLogin(reply.getRoot()->getAttribute("sesid"));
}

// A missing password, digest or account ends the method without any reply, so the player sees
// neither success nor error.
void Client::UserChangePass() {
    Lock lock(Sequencer::sceneLock());
    const auto password = changePasswordScreen->getPassword();
    if (!password) {
        return;
    }
    const auto digest = SecureHash::createHash(*password);
    if (!digest) {
        return;
    }
    if (!offline) {
        if (socket) {
            socket->sendMessage("userchangepass", {{"password", *digest}});
        }
        return;
    }
    const auto account = offlineAccount("UserChangePass");
    if (!account) {
        return;
    }
    // The record is written anew as a whole, which loses nothing because name and digest are all
    // it holds. A failure is reported without a disconnect, unlike at log-in and creation: the
    // session goes on.
    if (writeUserFile(recordPath(*account), recordText(*account, *digest))) {
        postReply(reply("userchangepass"));
    } else {
        postReply(reply("userchangepass", "Password change failed due to a file system error."));
    }
}

void Client::handleUserChangePassEvent(XMLTree& reply) {
    if (!showError(reply, "PASSWORD_CHANGED")) {
        showMessage("Password changed successfully.", "PASSWORD_CHANGED");
    }
}

void Client::UserDelete() {
    Lock lock(Sequencer::sceneLock());
    if (!offline) {
        if (socket) {
            socket->sendMessage("userdelete");
        }
        return;
    }
    const auto account = offlineAccount("UserDelete");
    if (!account) {
        return;
    }
    const std::string path = recordPath(*account);
    // Checked before anything is removed, so a missing record leaves the profile and hero files
    // alone.
    if (!FileManager::fileExists(path)) {
        postReply(reply("userdelete", "User deletion failed due to missing user data."));
        return;
    }
    // The profile and the hero go first; snapshots in "temp" and maps in "maps" stay.
    // Their good copies and damaged files go before them, so that a new account of the same
    // name never gets them back: a missing file would come back from its copy.
    bool forgotten = true;
    for (const std::string& file :
         {"users/" + *account + ".confdata", "users/" + *account + ".herodata"}) {
        // A file whose copies could not be removed is kept, and the failure is remembered for the
        // final reply. The loop still goes on to the other file.
        if (AccountFile::forget(file)) {
            FileManager::deleteFile(file);
        } else {
            forgotten = false;
        }
    }
    // The account record goes last. If an earlier step failed it stays, so the player can still
    // log in and ask for the deletion again.
    if (forgotten && FileManager::deleteFile(path)) {
        postReply(reply("userdelete"));
    } else {
        postReply(reply("userdelete", "User deletion failed due to a file system error."));
    }
}

void Client::handleUserDeleteEvent(XMLTree& reply) {
    if (!showError(reply, "USER_DELETED")) {
        showMessage("Account deleted successfully.", "USER_DELETED");
    }
}

} // namespace quarn
