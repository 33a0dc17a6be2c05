#pragma once

#include "ClientTestSupport.h"

#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "gfx/animations/CheckBoxAnimation.h"

#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/MessageBoxAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "screens/LoginScreen.h"
#include "support/LoopbackGameServer.h"
#include "xml/XMLTree.h"

#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace quarn::test {

// A checksummed profile whose player has accepted the terms, as a server would hand it over.
inline std::string acceptedProfile() {
    KeyConfig profile;
    profile.setTermsOfUse(std::string(Client::TERMS_OF_USE));
    XMLTree tree(*profile.toXMLTree());
    Singletons::createChecksum(tree);
    return tree.toString();
}

// A checksummed hero of the name, alive, as a save holds it.
inline std::string stampedHero(const std::string& name) {
    Player hero;
    hero.setName(name);
    hero.setIdentifier("h1d");
    XMLTree tree(*hero.toXMLTree());
    Singletons::createChecksum(tree);
    return tree.toString();
}

// The application with its real session and requests; only the music is recorded.
class SessionApplication : public Client {
public:
    SessionApplication() : Client({"-dynamic", "-uselocal"}, 1280, 800, false) {}

    std::set<int> playing;

protected:
    bool isMusicPlaying(int stream) override { return playing.count(stream) > 0; }
    void startMusic(int stream) override { playing.insert(stream); }
    void stopMusic(int stream) override { playing.erase(stream); }
    void closeMusic(int stream) override { playing.erase(stream); }
};

// A user folder with its server list, the application on the login screen, and ways to wait
// for what the session's thread does.
class SessionTest : public ClientTest {
protected:
    // Online against the peer unless the port is 0.
    void start(int port = 0) {
        std::string list = "<list name=\"Server list\" index=\"0\">\n";
        if (port > 0) {
            list += "  <server name=\"Peer\" host=\"127.0.0.1\" port=\"" + std::to_string(port) +
                    "\"/>\n";
        } else {
            list += "  <server name=\"Offline\"/>\n";
        }
        list += "</list>\n";
        dir.put("servers.xml", list);
        app = std::make_unique<SessionApplication>();
        app->start();
    }
    void TearDown() override {
        app.reset();
        ClientTest::TearDown();
    }

    // Types the account and presses Login.
    void logIn(const std::string& name, const std::string& password, bool newAccount = false) {
        std::lock_guard lock(Sequencer::sceneLock());
        auto& login = *app->getLoginScreen();
        login.getUsernameField()->setText(name);
        login.getPasswordField()->setText(password);
        login.getNewAccountBox()->setChecked(newAccount);
        app->buttonPressed(ButtonDefines::LOGIN_BUTTON);
    }

    // True once the condition holds (checked under the scene lock), within the time (a first
    // level is generated when a hero enters play).
    bool eventually(const std::function<bool()>& condition, int milliseconds = 20000) {
        return LoopbackGameServer::waitUntil(
            [&] {
                std::lock_guard lock(Sequencer::sceneLock());
                return condition();
            },
            milliseconds);
    }
    bool boxSays(const std::string& text) {
        return eventually([&] {
            return app->getMessageBox()->isVisible() && app->getMessageBox()->getText() == text;
        });
    }
    bool sessionEnded(int milliseconds = 20000) {
        return eventually([&] { return !app->hasSession(); }, milliseconds);
    }
    void pressOkay() {
        const auto& box = app->getMessageBox();
        ActionEvent press(box->getFocusTarget().get(), ActionEvent::ACTION_PERFORMED, std::nullopt);
        box->actionPerformed(press);
    }
    std::string boxText() {
        std::lock_guard lock(Sequencer::sceneLock());
        return app->getMessageBox()->isVisible() ? app->getMessageBox()->getText().value_or("")
                                                 : std::string();
    }
    std::string file(const std::string& name) { return dir.read(name); }
    bool exists(const std::string& name) { return dir.exists(name); }

    std::unique_ptr<SessionApplication> app;
};

} // namespace quarn::test
