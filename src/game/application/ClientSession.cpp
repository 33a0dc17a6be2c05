// The connection to the game server, its keep-alive, the dispatch of replies to their handlers
// and the offline answers that stand in for a server.

#include "application/Client.h"

#include "animations/BackgroundAnimation.h"
#include "defines/ErrorDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/MessageBoxAnimation.h"
#include "net/ClientSocket.h"
#include "platform/Clock.h"
#include "screens/AccountScreen.h"
#include "screens/ChallengeScreen.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/DeathScreen.h"
#include "screens/DeleteAccountScreen.h"
#include "screens/GameScreen.h"
#include "screens/HeritageScreen.h"
#include "screens/HeroScreen.h"
#include "screens/HighscoreScreen.h"
#include "screens/KingScreen.h"
#include "screens/LoginScreen.h"
#include "screens/MenuScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/RetireScreen.h"
#include "screens/TermsScreen.h"
#include "util/Debugger.h"
#include "util/EventDispatcher.h"
#include "util/SocketEvent.h"
#include "util/Timer.h"
#include "util/TimerEvent.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <stdexcept>
#include <unordered_map>

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Handler = void (Client::*)(XMLTree&);

constexpr const char* CONNECT_FAILED_TEXT = "Unable to connect to the server.";
constexpr const char* DISCONNECTED_TEXT = "Disconnected by the server.";

// The reply handlers by message id; ids compare exactly.
const std::unordered_map<std::string, Handler>& handlers() {
    static const std::unordered_map<std::string, Handler> table = {
        {"ping", &Client::handlePingEvent},
        {"sesinit", &Client::handleSesInitEvent},
        {"sesexit", &Client::handleSesExitEvent},
        {"seslogin", &Client::handleSesLoginEvent},
        {"seslogout", &Client::handleSesLogoutEvent},
        {"usercreate", &Client::handleUserCreateEvent},
        {"userchangepass", &Client::handleUserChangePassEvent},
        {"userdelete", &Client::handleUserDeleteEvent},
        {"confdatasave", &Client::handleConfDataSaveEvent},
        {"confdataload", &Client::handleConfDataLoadEvent},
        {"heroload", &Client::handleHeroLoadEvent},
        {"herosave", &Client::handleHeroSaveEvent},
        {"herocreate", &Client::handleHeroCreateEvent},
        {"herodelete", &Client::handleHeroDeleteEvent},
        {"herocrown", &Client::handleHeroCrownEvent},
        {"tempdatasave", &Client::handleTempDataSaveEvent},
        {"broadcast", &Client::handleBroadcastEvent},
        {"highscorelist", &Client::handleHighscoreListEvent},
        {"mapdatasave", &Client::handleMapDataSaveEvent},
        {"mapdataload", &Client::handleMapDataLoadEvent},
    };
    return table;
}

} // namespace

// The session's listener. Events refer to their target without keeping it alive, and the
// application is not held by a shared_ptr, so this small object stands in for it: it lives as
// long as the application and hands every event on.
class Client::SessionRelay : public SocketListener, public TimerListener {
public:
    explicit SessionRelay(Client& owner) : client(owner) {}
    void handleSocketEvent(const SocketEvent& event) override { client.handleSocketEvent(event); }
    void handleTimerEvent(const TimerEvent& event) override { client.handleTimerEvent(event); }

private:
    Client& client;
};

void Client::startSessionSupport() {
    relay = std::make_shared<SessionRelay>(*this);
    // Replies change screens and game state: they are delivered under the scene lock.
    EventDispatcher::setDeliveryLock(&Sequencer::sceneLock());
}

void Client::stopSession() {
    std::shared_ptr<EventDispatcher> ending;
    std::shared_ptr<ClientSocket> ended;
    {
        Lock lock(Sequencer::sceneLock());
        ending = std::move(dispatcher);
        ended = std::move(socket);
        pingTimer.reset();
        dispatcher.reset();
        socket.reset();
    }
    if (ending) {
        ending->interrupt();
    }
    if (ended) {
        ended->disconnect();
    }
    // A delivery under way holds the scene lock: once it is had, none runs any more.
    { Lock lock(Sequencer::sceneLock()); }
}

void Client::connect() {
    Lock lock(Sequencer::sceneLock());
    const auto host = loginScreen->getHost();
    offline = !host.has_value();
    if (!offline && socket) {
        return; // a connection object of an earlier attempt is still there
    }
    // Every session starts from a fresh default profile and a full time-out, whatever the
    // previous session left behind.
    Singletons::keyConfig = std::make_shared<KeyConfig>();
    notices.clear();
    dataRcvdTime = Clock::millis();
    if (dispatcher) {
        dispatcher->interrupt();
    }
    dispatcher = std::make_shared<EventDispatcher>();
    if (offline) {
        postReply("<msg id=\"sesinit\"/>");
        return;
    }
    pingTimer = std::make_shared<Timer>(dispatcher, relay, PING_INTERVAL);
    pingTimer->start(-1);
    socket = std::make_shared<ClientSocket>(dispatcher, relay);
    // Set before the connection's thread starts, which alone reads it afterwards.
    socket->getProtocol().setMsgBufSize(MESSAGE_BUFFER_SIZE);
    socket->connect(host, loginScreen->getPort());
}

void Client::disconnect() {
    Lock lock(Sequencer::sceneLock());
    if (offline) {
        if (dispatcher) {
            postDisconnected();
        }
    } else if (socket) {
        socket->disconnect();
        socket.reset();
    }
}

void Client::postReply(const std::string& text, long pause) {
    if (!dispatcher) {
        return;
    }
    // The delivery holds what it needs itself: it may run on the courier's thread after this
    // session has ended, and then goes to this session's (stopped) dispatcher, not the next.
    offlineReplies.post(
        [target = dispatcher, listener = std::shared_ptr<SocketListener>(relay), text] {
            target->addEvent(std::make_shared<SocketEvent>(SocketEvent::DATA_RECEIVED, nullptr,
                                                           listener, text, std::nullopt, -1));
        },
        pause);
}

void Client::postDisconnected() {
    if (!dispatcher) {
        return;
    }
    // After the replies before it, as a server's hang-up comes after its last answer.
    offlineReplies.post([target = dispatcher, listener = std::shared_ptr<SocketListener>(relay)] {
        target->addEvent(std::make_shared<SocketEvent>(SocketEvent::DISCONNECTED, nullptr, listener,
                                                       std::nullopt, std::nullopt, -1));
    });
}

void Client::handleSocketEvent(const SocketEvent& event) {
    Lock lock(Sequencer::sceneLock());
    switch (event.getID()) {
    case SocketEvent::CONNECT_FAILED:
        showMessage(CONNECT_FAILED_TEXT, ErrorDefines::LOGIN_ERROR);
        if (dispatcher) {
            dispatcher->interrupt();
        }
        pingTimer.reset();
        dispatcher.reset();
        socket.reset();
        break;
    case SocketEvent::CONNECTED:
        if (socket) {
            socket->sendMessage("sesinit");
        }
        break;
    case SocketEvent::DISCONNECTED:
        endSession();
        break;
    case SocketEvent::DATA_RECEIVED:
        dataRcvdTime = Clock::millis();
        dispatch(event.getData().value_or(std::string()));
        break;
    default:
        break;
    }
}

void Client::dispatch(const std::string& text) {
    try {
        XMLTree tree(text);
        const auto root = tree.getRoot();
        if (!root) {
            throw std::runtime_error("the message does not parse");
        }
        const auto id = root->getAttribute("id");
        if (!id) {
            throw std::runtime_error("the message has no id");
        }
        if (*id == "invalid" && root->getAttribute("error")) {
            // The framing threw away a message it could not take: longer than the buffer (1),
            // not decodable or no message (2), or framed wrongly (3). Whatever the client was
            // waiting for will never come, so the connection counts as lost.
            throw std::runtime_error("the framing dropped a message (error " +
                                     *root->getAttribute("error") + ")");
        }
        Debugger::println("Client.handleSocketEvent: message " + *id, Debugger::FLOOD);
        const auto found = handlers().find(*id);
        if (found == handlers().end()) {
            Debugger::println("Client.handleSocketEvent: ignored message " + *id, Debugger::DEBUG);
            return;
        }
        (this->*(found->second))(tree);
    } catch (const std::exception& e) {
        Debugger::println(std::string("Client.handleSocketEvent: ") + e.what(), Debugger::ERROR);
        disconnect();
    }
}

void Client::endSession() {
    background->setBackground(BackgroundAnimation::LOGIN_SCREEN);
    for (const std::shared_ptr<ScreenInterface>& screen :
         std::initializer_list<std::shared_ptr<ScreenInterface>>{
             termsScreen, heroScreen, gameScreen, kingScreen, menuScreen, deathScreen,
             highscoreScreen, heritageScreen, challengeScreen, optionsScreen, retireScreen,
             accountScreen, changePasswordScreen, deleteAccountScreen}) {
        screen->setVisible(false);
    }
    actionSoundFlag = false;
    stopAllSoundsExcept(LOGIN_MUSIC);
    if (!logoutPressed && !messageBox->isVisible()) {
        showMessage(DISCONNECTED_TEXT, ErrorDefines::LOGIN_ERROR);
    }
    // The hero and the ruler belong to the session that ended, even while a box is shown.
    resetSingletons();
    sessionExiting = false;
    if (pingTimer) {
        pingTimer->stop();
        pingTimer.reset();
    }
    if (dispatcher) {
        // This runs on the dispatcher's own thread: interrupting never waits for it.
        dispatcher->interrupt();
        dispatcher.reset();
    }
    socket.reset();
    // The end was expected or not: either way it is over.
    logoutPressed = false;
    if (!messageBox->isVisible()) {
        loginScreen->setVisible(true);
        if (!closing) {
            playLoginSound();
        }
    }
}

void Client::handleTimerEvent(const TimerEvent& event) {
    Lock lock(Sequencer::sceneLock());
    if (event.getID() != TimerEvent::TIMER_TICKED || !pingTimer ||
        event.getSource() != std::static_pointer_cast<void>(pingTimer) || !socket) {
        return;
    }
    pingSendTime = Clock::millis();
    if (pingSendTime - dataRcvdTime > TIME_OUT) {
        Debugger::println("Client.handleTimerEvent: no data for " +
                              std::to_string(pingSendTime - dataRcvdTime) + " ms",
                          Debugger::DEBUG);
        disconnect();
    } else {
        socket->sendMessage("ping");
    }
}

void Client::handlePingEvent(XMLTree&) {
    Debugger::println("Ping RTT: " + std::to_string(Clock::millis() - pingSendTime) + "ms",
                      Debugger::DEBUG);
}

std::optional<std::string> Client::offlineAccount(const char* request) {
    auto name = loginScreen->getUsername();
    if (!name) {
        return std::nullopt;
    }
    if (!isAllowedUsername(name)) {
        // The name becomes a file name: nothing else than letters and digits may reach a path.
        Debugger::println(std::string("Client.") + request +
                              ": the account name is not letters and digits; nothing is done",
                          Debugger::ERROR);
        return std::nullopt;
    }
    return name;
}

bool Client::showError(XMLTree& reply, const char* command) {
    const auto root = reply.getRoot();
    const auto error = root ? root->getAttribute("error") : std::nullopt;
    if (!error) {
        return false;
    }
    showMessage(*error, command);
    return true;
}

} // namespace quarn
