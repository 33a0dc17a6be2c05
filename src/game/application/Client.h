#pragma once

#include "application/AccountFile.h"
#include "application/OfflineReplies.h"
#include "application/SplashDialog.h"
#include "gfx/animations/ActionListener.h"
#include "interfaces/ClientInterface.h"
#include "platform/Window.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quarn {

class AccountScreen;
class BackgroundAnimation;
class ClientSocket;
class EventDispatcher;
class SocketEvent;
class Timer;
class TimerEvent;
class XMLNode;
class XMLTree;
class ChallengeScreen;
class ChangePasswordScreen;
class CreditsScreen;
class DeathScreen;
class DeleteAccountScreen;
class GameScreen;
class HeritageScreen;
class HeroScreen;
class HighscoreScreen;
class KingScreen;
class LoginScreen;
class MenuScreen;
class MessageBoxAnimation;
class OggVorbisSound;
class OptionsScreen;
class RetireScreen;
class ScreenInterface;
class Sequencer;
class TermsScreen;

// The game program's application: the one game window with its drawing surface, every
// full-window screen, the message box and the music, and the ClientInterface through which
// screens, views and rules report what happened. Screens never switch screens themselves: they
// send a command code to buttonPressed, and the application decides what follows.
//
// The main thread owns both windows (the game window and the splash dialog's) and runs their
// event loop in run(); the splash thread, the render thread and the session's dispatcher hand
// their window work to it through post(). Everything that touches the scene (buttonPressed, the
// message box's commands, the backgrounds) runs under Sequencer::sceneLock().
class Client : public ClientInterface,
               public ActionListener,
               public SplashDialog::Owner,
               public WindowListener {
public:
    static constexpr const char* VERSION = "Version 1.06 (140112)";
    static constexpr const char* TERMS_OF_USE = "1.06";
    static constexpr const char* TITLE = "Quarnhall";
    static constexpr int DEFAULT_SLEEP_TIME = 5;
    static constexpr int INACTIVE_SLEEP_TIME = 30;
    // A snapshot request sooner than this after the last one is dropped.
    static constexpr std::int64_t TEMP_DATA_SAVE_INTERVAL = 5000;
    // The high-score list is asked for again only this long after the last one arrived.
    static constexpr std::int64_t HIGHSCORE_UPDATE_INTERVAL = 10000;
    // Only this many entries of the server's high-score list are ever shown.
    static constexpr int HIGHSCORE_ENTRIES = 99;
    // A chat line is sent only this long after the last one.
    static constexpr std::int64_t BROADCAST_INTERVAL = 2000;
    // The keep-alive: a ping this often, and the end of the connection after this long without
    // any message.
    static constexpr int PING_INTERVAL = 15000;
    static constexpr std::int64_t TIME_OUT = 60000;
    // The most coded characters one message from the server may have: a hero's save with its
    // whole dungeon must fit (a hero of 100 levels codes to about 2.5 million characters, which
    // leaves two thirds of that again as room).
    static constexpr int MESSAGE_BUFFER_SIZE = 4194304;

    // The music streams, in the order they are created.
    enum Music {
        LOGIN_MUSIC,
        CREDITS_MUSIC,
        HERO_MUSIC,
        GAME_MUSIC,
        MENU_MUSIC,
        DEATH_MUSIC,
        ACTION_MUSIC,
        MUSIC_STREAMS
    };

    // What the command line asks for.
    struct Options {
        int x = -1;
        int y = -1;
        std::optional<int> width;
        std::optional<int> height;
        bool frameless = false;
        std::optional<std::string> user;
        bool autoLogin = false;
        int sleepTime = DEFAULT_SLEEP_TIME;
        bool debug = false;
        bool dynamic = false;
        bool useLocal = false;
    };
    // The window that the options and the screen give.
    struct Geometry {
        int width = 0;
        int height = 0;
        int tileSize = 32;
        bool frameless = false;
    };

    // Reads the arguments; each bad value leaves its default and writes one line to `errors`.
    static Options readCommandLine(const std::vector<std::string>& arguments, std::ostream& errors);
    // A size asked for with -w or -h is held to the usable part of the screen, so that the
    // whole window, its buttons included, stays on the screen.
    static Geometry computeGeometry(const Options& options, int screenWidth, int screenHeight,
                                    int usableWidth, int usableHeight);
    // The password the launcher hands over in the environment; the variable is removed at once,
    // so that no process started later inherits it.
    static std::optional<std::string> takePassword();

    static bool isAllowedUsername(const std::optional<std::string>& name);
    static bool isAllowedHeroname(const std::optional<std::string>& name);

    // The program: builds the application and runs its window until it is closed. 0 after a
    // normal end, 1 when start-up failed (no display, a window that cannot open, a failure while
    // the scene was built).
    static int main(int argc, char** argv);

    // Builds everything the application owns, in the fixed order (command line, size, splash,
    // surface, profile, background, screens with their music, message box, cursor, folders).
    // Without windows (tests) nothing is shown on a display and no render thread runs.
    // The usable size defaults to the whole screen (no panels).
    Client(const std::vector<std::string>& arguments, int screenWidth, int screenHeight,
           bool withWindows, int usableWidth = -1, int usableHeight = -1);
    ~Client() override;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The end of start-up: shows the window at once under "-dynamic", otherwise starts the
    // preloading, which shows it when done. Apart from the constructor so that a subclass is
    // complete when the first screen and its music start.
    void start();
    // The main thread's loop: window events, posted work and frames, until the program ends.
    int run();

    // SplashDialog::Owner. The first showing starts the front end: login screen, music, render
    // thread and, under "-login", the log-in. From another thread the call is posted.
    void setVisible(bool show) override;

    // ClientInterface.
    bool useLocalServerList() override { return useLocalList; }
    void imageLoaded(int index) override;
    void buttonPressed(int code) override;
    void requestFocus(const std::shared_ptr<Animation>& node) override;
    void forwardFocusTo(const std::shared_ptr<Animation>& node) override;
    bool isOffline() override { return offline; }

    // The screen flow.
    void showGameScreen();
    void resetSingletons();
    void playLoginSound() { playMusic(LOGIN_MUSIC); }
    void playCreditsSound() { playMusic(CREDITS_MUSIC); }
    void playHeroSound() { playMusic(HERO_MUSIC); }
    void playGameSound();
    void playMenuSound() { playMusic(MENU_MUSIC); }
    void playDeathSound() { playMusic(DEATH_MUSIC); }
    void playActionSound() { playMusic(ACTION_MUSIC); }
    void stopAllSounds();
    void stopAllSoundsExcept(int stream);

    // The message box's Okay, with the command the box was shown with.
    void actionPerformed(ActionEvent& event) override;
    // Shows the one message box and gives its Okay button the keyboard focus.
    void showMessage(const std::string& text, const std::string& command);

    // The window's events.
    void windowClosing();
    void windowActivated();
    void windowDeactivated();
    void windowIconified();
    void windowDeiconified();
    // True once the program is to end; the main loop then shuts everything down.
    bool isShutdownRequested() const { return shutdownRequested; }
    // Closes the music, stops the render loop, ends the session and closes the windows. On the
    // main thread, without the scene lock.
    void shutDown();

    // The server session. Replies, ping ticks and offline answers are delivered one at a time
    // on the session's dispatcher, under the scene lock; offline, a request does its file work
    // on the caller's thread and only queues its answer, so every reply handler serves both
    // modes.
    virtual void connect();
    virtual void disconnect();
    void handleSocketEvent(const SocketEvent& event);
    void handleTimerEvent(const TimerEvent& event);
    void handlePingEvent(XMLTree& reply);

    // The account session.
    void handleSesInitEvent(XMLTree& reply);
    virtual void SesLogin(const std::optional<std::string>& sesid);
    void handleSesLoginEvent(XMLTree& reply);
    virtual void SesLogout();
    void handleSesLogoutEvent(XMLTree& reply);
    void handleSesExitEvent(XMLTree& reply);
    virtual void UserCreate();
    void handleUserCreateEvent(XMLTree& reply);
    virtual void UserChangePass();
    void handleUserChangePassEvent(XMLTree& reply);
    virtual void UserDelete();
    void handleUserDeleteEvent(XMLTree& reply);

    // The profile.
    virtual void ConfDataSave();
    void ConfDataSave(const std::optional<std::string>& name, int value, bool female);
    void handleConfDataSaveEvent(XMLTree& reply);
    virtual void ConfDataLoad();
    void handleConfDataLoadEvent(XMLTree& reply);

    // The hero.
    virtual void HeroLoad();
    void handleHeroLoadEvent(XMLTree& reply);
    virtual void HeroSave(bool ignoreAck);
    void handleHeroSaveEvent(XMLTree& reply);
    virtual void HeroCreate();
    void handleHeroCreateEvent(XMLTree& reply);
    virtual void HeroDelete();
    void handleHeroDeleteEvent(XMLTree& reply);
    virtual void HeroCrown();
    void handleHeroCrownEvent(XMLTree& reply);
    virtual void TempDataSave();
    void handleTempDataSaveEvent(XMLTree& reply);

    // The console's text: a console command is carried out here, anything else is chat.
    virtual void Broadcast(const std::string& text);
    // The argument of a one-argument command: the second of exactly two blank-separated pieces
    // (empty pieces at the end do not count).
    static std::optional<std::string> filterTokenFromMessage(const std::string& text);
    void handleBroadcastEvent(XMLTree& reply);
    // Asks the server for its list, or shows the personal list offline.
    virtual void HighscoreList();
    void handleHighscoreListEvent(XMLTree& reply);
    // The reply as the screen may walk it: its list holds at most the first HIGHSCORE_ENTRIES
    // entries, less those whose "value" is no decimal integer.
    static std::shared_ptr<XMLTree> boundHighscores(XMLTree& reply);

    // User maps.
    virtual void MapDataSave(const std::optional<std::string>& path);
    void handleMapDataSaveEvent(XMLTree& reply);
    virtual void MapDataLoad(const std::optional<std::string>& mapId);
    void handleMapDataLoadEvent(XMLTree& reply);
    // Files dropped onto the window: one map file is imported into the open editor.
    virtual void drop(const std::vector<std::string>& files);
    // A map id that may be asked for: digits, with "T" allowed at 8 and "M" at 15.
    static bool isRequestableMapId(const std::string& id);
    // The only names a downloaded map is stored under: a map id (digits, "T" at 8, "M" at 15)
    // followed by ".qhm".
    static bool isMapFileName(const std::string& name);

    // Runs the work other threads posted for the main thread.
    void runPostedTasks();
    // Hands work to the main thread and wakes it.
    void post(std::function<void()> task);

    // WindowListener (main thread).
    void keyEvent(KeyEvent& event) override;
    void mouseEvent(MouseEvent& event) override;
    void focusEvent(FocusEvent& event) override;
    void windowEvent(WindowEvent& event) override;
    void filesDropped(const std::vector<std::string>& files) override { drop(files); }

    int getWidth() const { return geometry.width; }
    int getHeight() const { return geometry.height; }
    bool isFrameless() const { return geometry.frameless; }
    int getSleepTime() const { return sleepTime; }
    bool isAutoLogin() const { return autoLogin; }
    const std::shared_ptr<Sequencer>& getSequencer() const { return gfx; }
    const std::shared_ptr<SplashDialog>& getSplashDialog() const { return splashDialog; }
    const std::shared_ptr<BackgroundAnimation>& getBackground() const { return background; }
    const std::shared_ptr<MessageBoxAnimation>& getMessageBox() const { return messageBox; }
    // The sixteen screens in the order they were built (the drawing order).
    std::vector<std::shared_ptr<ScreenInterface>> getScreens() const;
    const std::shared_ptr<LoginScreen>& getLoginScreen() const { return loginScreen; }
    const std::shared_ptr<CreditsScreen>& getCreditsScreen() const { return creditsScreen; }
    const std::shared_ptr<TermsScreen>& getTermsScreen() const { return termsScreen; }
    const std::shared_ptr<HeroScreen>& getHeroScreen() const { return heroScreen; }
    const std::shared_ptr<GameScreen>& getGameScreen() const { return gameScreen; }
    const std::shared_ptr<KingScreen>& getKingScreen() const { return kingScreen; }
    const std::shared_ptr<MenuScreen>& getMenuScreen() const { return menuScreen; }
    const std::shared_ptr<RetireScreen>& getRetireScreen() const { return retireScreen; }
    const std::shared_ptr<HeritageScreen>& getHeritageScreen() const { return heritageScreen; }
    const std::shared_ptr<ChallengeScreen>& getChallengeScreen() const { return challengeScreen; }
    const std::shared_ptr<OptionsScreen>& getOptionsScreen() const { return optionsScreen; }
    const std::shared_ptr<AccountScreen>& getAccountScreen() const { return accountScreen; }
    const std::shared_ptr<DeathScreen>& getDeathScreen() const { return deathScreen; }
    const std::shared_ptr<HighscoreScreen>& getHighscoreScreen() const { return highscoreScreen; }
    const std::shared_ptr<ChangePasswordScreen>& getChangePasswordScreen() const {
        return changePasswordScreen;
    }
    const std::shared_ptr<DeleteAccountScreen>& getDeleteAccountScreen() const {
        return deleteAccountScreen;
    }
    bool isFunctionPressed() const { return functionPressed; }
    bool isLogoutPressed() const { return logoutPressed; }
    bool isWindowClosing() const { return closing; }
    bool isActionSoundFlagged() const { return actionSoundFlag; }
    bool isSessionExiting() const { return sessionExiting; }
    // Whether a session (online or offline) is open: its dispatcher exists.
    virtual bool hasSession() const { return dispatcher != nullptr; }
    const std::shared_ptr<ClientSocket>& getSocket() const { return socket; }
    std::int64_t getDataReceivedTime() const { return dataRcvdTime; }

protected:
    // How the music streams are driven; tests replace them to watch the music.
    virtual bool isMusicPlaying(int stream);
    virtual void startMusic(int stream);
    virtual void stopMusic(int stream);
    virtual void closeMusic(int stream);

    bool offline = false;

private:
    class SessionRelay;

    void startSessionSupport();
    // Ends whatever session is open without waiting for its events (destruction).
    void stopSession();

    // The session's objects: a request answered offline queues its reply here, after those of
    // the requests before it, `pause` milliseconds from now at the earliest.
    void postReply(const std::string& text, long pause = 0);
    void postDisconnected();
    void endSession();
    void dispatch(const std::string& text);
    // The account name as a file stem: none (with a log line) unless it is letters and digits.
    std::optional<std::string> offlineAccount(const char* request);
    // An "error" reply of a handler: shows it with the command and tells whether there was one.
    bool showError(XMLTree& reply, const char* command);
    void closeRefusedSession();
    // " The damaged file is <path>." for a notice; nothing when it could not be kept.
    static std::string damagedFileIs(const std::string& keptAs);
    // ", as it was saved on 2014-01-12 at 18:05" (local time) for the notice of a restore, which
    // tells the player which save the good copy holds; nothing when its time is unknown.
    static std::string asSaved(const std::optional<std::int64_t>& savedAt);
    // " and its good copy could not be written in its place …" for a copy that stands in for the
    // session because the disk took no file: the rest of the notice after its subject.
    static std::string copyInUse(const AccountFile::Result& found);
    // Writes a file of "users" (atomic replace) readable by its owner only, from its creation on.
    static bool writeUserFile(const std::string& path, const std::string& text);
    // The same for a guarded data file (the profile, the hero): the tree gets its checksum
    // first, and the file becomes its good copy once it reads back whole.
    static bool writeUserData(const std::string& path, XMLTree& tree);
    // A hero id names a snapshot file only when it is letters and digits.
    static bool isPlainIdentifier(const std::optional<std::string>& id);
    // The snapshot named by the element's id when it verifies, else the element itself.
    std::shared_ptr<XMLNode> snapshotOr(const std::shared_ptr<XMLNode>& element);
    void enterHero(const std::shared_ptr<XMLNode>& element, const std::optional<std::string>& king,
                   const std::optional<std::string>& queen);
    // Shows the first of the notices gathered on the way in (a damaged profile or hero), once
    // the log-in has reached its screen; the box's Okay shows the next one.
    void tellNotices();
    void closeNotice();

    void buildScene(const std::optional<std::string>& user,
                    const std::optional<std::string>& password);
    void buildScreens(const std::optional<std::string>& user,
                      const std::optional<std::string>& password);
    void buildMessageBox();
    void createFolders();
    void openWindow();
    void openSplashWindow();
    void paintSplash(bool whole);
    void presentSplash();
    void requestShutdown();
    bool onMainThread() const { return std::this_thread::get_id() == mainThread; }
    void firstShowing();

    void setBackground(int id);
    void playMusic(int stream);
    void returnToPrevious();
    void openFromGameOrMenu(const std::shared_ptr<ScreenInterface>& screen, bool stopMenuMusic);
    void logOut();
    void retireHero();
    void requestTempSave(bool forced);
    void broadcastConsoleText();
    // The console commands; false when the text goes on as chat.
    bool runConsoleCommand(const std::string& text);
    void runEditorCommand(const std::string& text);
    void startShirtEncounter();
    void sendChat(const std::string& text);
    void playerWon();

    const std::thread::id mainThread;
    const bool withWindows;
    Geometry geometry;
    int sleepTime = DEFAULT_SLEEP_TIME;
    int x = -1;
    int y = -1;
    bool autoLogin = false;
    bool useLocalList = false;
    bool dynamic = false;
    bool shownOnce = false;

    // Flags of the flow.
    bool functionPressed = false;
    bool logoutPressed = false;
    bool actionSoundFlag = false;
    bool closing = false;
    std::int64_t tempDataSaveTime = 0;
    // When the last chat line was sent; kept for the program's run, across sessions.
    std::int64_t lastBroadcastTime = 0;
    std::atomic<bool> shutdownRequested{false};

    std::unique_ptr<Window> window;
    std::unique_ptr<Window> splashWindow;
    std::shared_ptr<Image> splashImage;
    std::atomic<bool> splashDirty{false};
    std::atomic<bool> loginFramePending{false};
    std::int64_t startTime = 0;

    std::shared_ptr<SplashDialog> splashDialog;
    std::shared_ptr<Sequencer> gfx;
    std::shared_ptr<BackgroundAnimation> background;
    std::shared_ptr<MessageBoxAnimation> messageBox;
    std::shared_ptr<LoginScreen> loginScreen;
    std::shared_ptr<CreditsScreen> creditsScreen;
    std::shared_ptr<TermsScreen> termsScreen;
    std::shared_ptr<HeroScreen> heroScreen;
    std::shared_ptr<GameScreen> gameScreen;
    std::shared_ptr<KingScreen> kingScreen;
    std::shared_ptr<MenuScreen> menuScreen;
    std::shared_ptr<RetireScreen> retireScreen;
    std::shared_ptr<HeritageScreen> heritageScreen;
    std::shared_ptr<ChallengeScreen> challengeScreen;
    std::shared_ptr<OptionsScreen> optionsScreen;
    std::shared_ptr<AccountScreen> accountScreen;
    std::shared_ptr<DeathScreen> deathScreen;
    std::shared_ptr<HighscoreScreen> highscoreScreen;
    std::shared_ptr<ChangePasswordScreen> changePasswordScreen;
    std::shared_ptr<DeleteAccountScreen> deleteAccountScreen;
    std::array<std::shared_ptr<OggVorbisSound>, MUSIC_STREAMS> music;

    // The server session.
    std::shared_ptr<SessionRelay> relay;
    // Hands the offline replies to the dispatcher in the order of their requests, the hero
    // load's after its pause, which runs off the scene lock.
    OfflineReplies offlineReplies;
    std::shared_ptr<EventDispatcher> dispatcher;
    std::shared_ptr<ClientSocket> socket;
    std::shared_ptr<Timer> pingTimer;
    std::int64_t pingSendTime = 0;
    std::int64_t dataRcvdTime = 0;
    bool sessionExiting = false;
    // What the player must be told about the account's files, in order, and what the notice
    // box dimmed and took the focus from.
    std::vector<std::string> notices;
    std::vector<std::shared_ptr<ScreenInterface>> noticeDimmed;
    std::shared_ptr<Animation> noticeFocus;

    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
};

} // namespace quarn
