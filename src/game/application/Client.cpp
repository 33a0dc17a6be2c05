/*
 * Runs the program from the command line to shutdown. main() finds the display, builds a Client
 * and calls start() and then run(), whose loop on the main thread takes window events, runs posted
 * tasks and presents the frames that the sequencer has finished. Input goes to the sequencer; what
 * the player chooses arrives in buttonPressed() and actionPerformed(), which pick the next screen,
 * music and request from the visible screen and from flags such as functionPressed, logoutPressed,
 * closing and offline. Both work under the recursive scene lock, while the final teardown must run
 * without it.
 */
#include "application/Client.h"

#include "animations/BackgroundAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "animations/EditorAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/ErrorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "gfx/ImageManager.h"
#include "gfx/MouseCursor.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/MessageBoxAnimation.h"
#include "launcher/LaunchCommand.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "screens/AccountScreen.h"
#include "screens/ChallengeScreen.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/CreditsScreen.h"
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
#include "sfx/OggVorbisSound.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

namespace quarn {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Indexed by the same stream number as music[]: buildScreens() puts MUSIC_FILES[index] into
// music[index], so this order must change together with the *_MUSIC constants. A list shorter than
// MUSIC_STREAMS still compiles and ends in null pointers.
constexpr const char* MUSIC_FILES[Client::MUSIC_STREAMS] = {
    "sounds/loginScreen.ogg", "sounds/creditsScreen.ogg", "sounds/heroScreen.ogg",
    "sounds/gameScreen.ogg",  "sounds/menuScreen.ogg",    "sounds/deathScreen.ogg",
    "sounds/actionSound.ogg"};

// The command of the box that tells the player about the account's files.
constexpr const char* NOTICE = "NOTICE";

// This text spells out the rule that isAllowedUsername() checks; the two have to change together.
constexpr const char* USERNAME_REFUSED =
    "Unable to login while account name is missing or contains invalid characters. Allowed "
    "characters for an account name are [a..z], [A..Z], [0..9]..";
// The examples follow isAllowedHeroname(), which takes at most one hyphen or quote.
constexpr const char* HERONAME_REFUSED =
    "A name must start with a capital letter and may contain a hyphen or a single quote which "
    "must be followed by a capital letter. Examples: Conan, Jean-Claude, O'Brien";

// A decimal 32-bit integer as the options take it: an optional sign, digits, nothing else.
std::optional<int> parseInteger(const std::string& text) {
    // from_chars() works on a pair of pointers and skips no white space, so " 5" is refused just
    // like "5 ".
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars() knows a minus sign but no plus sign, so a plus is stepped over here: "+7" gives
    // 7. For "+-7" and a lone "+" the plus stays in place, and from_chars() then refuses the text.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') {
        ++begin;
    }
    int value = 0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    // Three refusals in one: no number or one beyond the int range ("3000000000"), characters left
    // over after the digits ("12a" stops at the "a"), and an empty text.
    if (error != std::errc() || rest != end || begin == end) {
        return std::nullopt;
    }
    return value;
}

// A plain ASCII range, independent of the locale: accented letters and the bytes of UTF-8
// sequences count neither as capital nor as small letters.
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

// One capital letter and any number of small ones from `at`; the position after them.
std::size_t namePart(const std::string& name, std::size_t at) {
    // The end of the name and a wrong first letter give the same npos, so a part that is announced
    // by a hyphen but never comes is refused too.
    if (at >= name.size() || !isUpper(name[at])) {
        return std::string::npos;
    }
    ++at;
    // Stops at the first character that is not a small letter without judging it. In "McDonald"
    // the result is 2, the place of the "D", and the caller decides whether the name may go on
    // there.
    while (at < name.size() && isLower(name[at])) {
        ++at;
    }
    return at;
}

// The log of the first frame: the end-to-end test waits for this line.
constexpr const char* FIRST_FRAME_LOG = "Client.run: the first login screen frame was presented";

} // namespace

// ---- the command line and the window's size ----

Client::Options Client::readCommandLine(const std::vector<std::string>& arguments,
                                        std::ostream& errors) {
    // Starts from the defaults, and a wrong argument only writes a line to `errors`: the scan goes
    // on and the option keeps the value it had. When an option is given twice, the later valid
    // value wins.
    Options options;
    const auto valueAfter = [&arguments](std::size_t i) -> std::optional<std::string> {
        return i + 1 < arguments.size() ? std::optional<std::string>(arguments[i + 1])
                                        : std::nullopt;
    };
    // A missing argument and one that is no number both give nullopt, and nothing is printed here;
    // the callers choose the message.
    const auto integerAfter = [&valueAfter](std::size_t i) -> std::optional<int> {
        const auto value = valueAfter(i);
        return value ? parseInteger(*value) : std::nullopt;
    };
    // The integer after the option, or one error line.
    const auto number = [&](std::size_t i, const std::string& option) -> std::optional<int> {
        const auto parsed = integerAfter(i);
        if (!parsed) {
            errors << "Argument following " << option << " is not a valid number." << std::endl;
        }
        return parsed;
    };
    // A value option reads the argument after it, but the scan moves on by one: the value is
    // compared with the options next.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-x") {
            options.x = number(i, argument).value_or(options.x);
        } else if (argument == "-y") {
            options.y = number(i, argument).value_or(options.y);
        } else if (argument == "-w") {
            // The width stays unset after a bad number, which computeGeometry() takes as a wish
            // for the whole screen width. The height below works the same way.
            if (const auto width = number(i, argument)) {
                options.width = width;
            }
        } else if (argument == "-h") {
            if (const auto height = number(i, argument)) {
                options.height = height;
            }
        } else if (argument == "-fs") {
            options.frameless = true;
        } else if (argument == "-user") {
            // Whatever comes next is taken as the name, even another option: "-user -login" sets
            // the name "-login" and, since the scan then reaches "-login" itself, turns the
            // automatic login on as well.
            if (const auto user = valueAfter(i)) {
                options.user = user;
            } else {
                errors << "Argument following -user is missing." << std::endl;
            }
        } else if (argument == "-pass") {
            // A password on the command line can be read by every user of the machine.
            errors << "-pass is ignored: the password is taken from the environment variable "
                   << LaunchCommand::PASSWORD_VARIABLE << "." << std::endl;
        } else if (argument == "-login") {
            options.autoLogin = true;
        } else if (argument == "-sleep") {
            const auto parsed = integerAfter(i);
            if (parsed) {
                options.sleepTime = *parsed;
            } else {
                errors << "Argument following -sleep is missing." << std::endl;
            }
        } else if (argument == "-debug") {
            options.debug = true;
        } else if (argument == "-dynamic") {
            options.dynamic = true;
        } else if (argument == "-uselocal") {
            options.useLocal = true;
        } else if (argument == "-windows") {
            // The documents folder is a Windows notion; elsewhere the files stay where they are.
            errors << "-windows argument does not work on other systems." << std::endl;
        }
    }
    return options;
}

Client::Geometry Client::computeGeometry(const Options& options, int screenWidth, int screenHeight,
                                         int usableWidth, int usableHeight) {
    Geometry g;
    // A size the player asks for is cut to the usable area, but a size left out takes the whole
    // screen, beyond the usable area if need be.
    const int width = options.width ? std::min(*options.width, usableWidth) : screenWidth;
    const int height = options.height ? std::min(*options.height, usableHeight) : screenHeight;
    // The minimum is applied last and therefore wins, even over a screen that is smaller than it.
    // The tile size below is computed from these final numbers.
    g.width = std::max(width, Window::MINIMUM_WIDTH);
    g.height = std::max(height, Window::MINIMUM_HEIGHT);
    g.tileSize = ImageDefines::tileSizeFor(g.width, g.height);
    // A window that covers the screen exactly loses its frame without being asked. On a 1920x1080
    // screen with 1920x1040 usable, no options give 1920x1080 without a frame, while "-w 1920 -h
    // 1080" is cut to 1920x1040 and keeps it (as long as the minimum size is smaller).
    g.frameless = options.frameless || (g.width == screenWidth && g.height == screenHeight);
    return g;
}

// Hands the password out once: the variable is removed from the environment afterwards, so that
// processes started later do not inherit it, and a second call finds nothing.
std::optional<std::string> Client::takePassword() {
    const char* value = std::getenv(LaunchCommand::PASSWORD_VARIABLE);
    std::optional<std::string> password;
    // The text is copied before unsetenv(), since the pointer from getenv() need not stay valid
    // after it. A variable that is set but empty gives an empty password, not nullopt.
    if (value) {
        password = std::string(value);
    }
    ::unsetenv(LaunchCommand::PASSWORD_VARIABLE);
    return password;
}

// A missing and an empty name are both refused; otherwise each character must be an ASCII letter
// or digit. There is no limit on the length here.
bool Client::isAllowedUsername(const std::optional<std::string>& name) {
    if (!name || name->empty()) {
        return false;
    }
    for (char c : *name) {
        if (!isUpper(c) && !isLower(c) && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
}

bool Client::isAllowedHeroname(const std::optional<std::string>& name) {
    if (!name) {
        return false;
    }
    // "Jean-Claude" is read as one part up to position 4, the hyphen, and a second part from 5 to
    // 11, which is the length, so it passes. "Mary-Jane-Ann" stops at 9, the second hyphen, and is
    // refused because text is left over.
    std::size_t at = namePart(*name, 0);
    if (at == std::string::npos) {
        return false;
    }
    if (at < name->size() && ((*name)[at] == '-' || (*name)[at] == '\'')) {
        // No check for npos is needed after this: for "Jean-" it is returned here, can never equal
        // the length, and the comparison below refuses the name.
        at = namePart(*name, at + 1);
    }
    return at == name->size();
}

// ---- the program ----

int Client::main(int argc, char** argv) {
    // The level for a normal start, set before anything can be logged; the Client constructor
    // raises it when -debug is given.
    Debugger::setDebugLevel(Debugger::ERROR);
    Debugger::setPacked(true);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int screenWidth = 0;
    int screenHeight = 0;
    // Checked before a Client exists, so that a machine without a display gets one plain message
    // and exit code 1 instead of an exception from openWindow().
    if (!Window::getScreenSize(screenWidth, screenHeight)) {
        std::cerr << "Quarnhall cannot start: there is no display to open its window on."
                  << std::endl;
        return 1;
    }
    // The usable area starts as the whole screen, which stays in force when the call below leaves
    // the two numbers unchanged.
    int usableWidth = screenWidth;
    int usableHeight = screenHeight;
    Window::getUsableScreenSize(usableWidth, usableHeight);
    try {
        // The client lives inside the try block. When start() or run() throws, its destructor has
        // already joined the render thread by the time the handler prints the message; when the
        // constructor itself throws, ~Client() does not run, only the destructors of the members
        // built so far.
        Client client(arguments, screenWidth, screenHeight, true, usableWidth, usableHeight);
        client.start();
        return client.run();
    } catch (const std::exception& e) {
        Debugger::printStackTrace(e, Debugger::ERROR);
        std::cerr << "Quarnhall could not start: " << e.what() << std::endl;
        return 1;
    }
}

Client::Client(const std::vector<std::string>& arguments, int screenWidth, int screenHeight,
               bool windows, int usableWidth, int usableHeight)
    : mainThread(std::this_thread::get_id()), withWindows(windows) {
    // Taken first, as the scene and first frame times in the log are counted from here.
    startTime = Clock::millis();
    startSessionSupport();
    // The registry does not own the application: the program does.
    Singletons::client = std::shared_ptr<ClientInterface>(std::shared_ptr<ClientInterface>(), this);

    // These shared sounds are put in place before buildScene() creates the screens.
    SoundManager::DEFAULT_CLICK_SOUND =
        SoundManager::loadManagedSound("sounds/interface/defaultClick.wav");
    SoundManager::DEFAULT_CHECK_SOUND =
        SoundManager::loadManagedSound("sounds/interface/defaultCheck.wav");
    SoundManager::DEFAULT_TYPED_SOUND =
        SoundManager::loadManagedSound("sounds/interface/defaultTyped.wav");
    SoundManager::DEFAULT_TAB_SOUND =
        SoundManager::loadManagedSound("sounds/interface/defaultTab.wav");

    const Options options = readCommandLine(arguments, std::cerr);
    // Taken on each start, even when no login follows, so that the variable does not stay in the
    // environment.
    const std::optional<std::string> password = takePassword();
    x = options.x;
    y = options.y;
    sleepTime = options.sleepTime;
    autoLogin = options.autoLogin;
    useLocalList = options.useLocal;
    dynamic = options.dynamic;
    // Must come before the first debug line below, or that line would be dropped. The log goes to
    // a file of its own only in the packed program, which main() switches on.
    if (options.debug) {
        Debugger::setDebugLevel(Debugger::DEBUG);
        if (Debugger::isPacked()) {
            Debugger::setOutputStream("debug.xml");
        }
    }
    // A negative usable size stands for "not known" and is replaced by the whole screen.
    geometry = computeGeometry(options, screenWidth, screenHeight,
                               usableWidth < 0 ? screenWidth : usableWidth,
                               usableHeight < 0 ? screenHeight : usableHeight);
    // The tile size is a setting shared through ImageDefines, so it is fixed before the screens
    // and the message box are built.
    ImageDefines::setTileSize(geometry.tileSize);
    openWindow();

    splashDialog = std::make_shared<SplashDialog>(*this, std::string(VERSION));
    // The handler may be called on any thread, but only the main thread touches the splash window.
    // Another thread just marks it dirty and wakes the loop, and run() then presents it.
    splashDialog->setRepaintHandler([this] {
        splashDirty = true;
        if (onMainThread()) {
            presentSplash();
        } else if (window) {
            window->wake();
        }
    });
    openSplashWindow();

    gfx = std::make_shared<Sequencer>(geometry.width, geometry.height);
    gfx->setFpsShown(options.debug);
    // The configured pause from the start: a window that is never activated (no window
    // manager, a virtual screen) would otherwise keep the render loop spinning.
    gfx->setSleepTime(sleepTime);
    if (window) {
        // The frame itself is not handed over here: the handler only wakes the main loop, which
        // fetches it with takeFrame(). The cursor handler likewise posts its change, because the
        // window belongs to the main thread.
        gfx->setFrameReadyHandler([this] { window->wake(); });
        gfx->setSystemCursorHandler(
            [this](bool blank) { post([this, blank] { window->setSystemCursorBlank(blank); }); });
    }
    buildScene(options.user, password);
    Debugger::println("Client: the scene was built after " +
                          std::to_string(Clock::millis() - startTime) + " ms",
                      Debugger::DEBUG);
    {
        Lock lock(Sequencer::sceneLock());
        setBackground(BackgroundAnimation::LOGIN_SCREEN);
    }
    createFolders();
}

Client::~Client() {
    // Before anything of the application goes: no offline reply is queued from here on.
    offlineReplies.stop();
    // The order matters: the session, the splash dialog and the render thread are stopped while
    // the screens, the music and the window they may use still exist. Members are destroyed only
    // after this body has ended.
    stopSession();
    if (splashDialog) {
        splashDialog->stop();
    }
    if (gfx) {
        gfx->stopAndJoin();
    }
    for (auto& stream : music) {
        if (stream) {
            stream->close();
        }
    }
    // Cleared only when the registry still points here, so that a client registered in the
    // meantime keeps its entry.
    if (Singletons::client.get() == this) {
        Singletons::client.reset();
    }
}

void Client::buildScene(const std::optional<std::string>& user,
                        const std::optional<std::string>& password) {
    // Held over the whole construction, because the background becomes the sequencer's root before
    // its screens are hung below it.
    Lock lock(Sequencer::sceneLock());
    Singletons::keyConfig = std::make_shared<KeyConfig>();
    background = std::make_shared<BackgroundAnimation>(geometry.width, geometry.height);
    gfx->setRoot(background);
    buildScreens(user, password);
    buildMessageBox();
    auto cursor = ImageManager::loadImage(ImageDefines::getDefaultCursorPath());
    // A missing cursor image is no reason to stop the start; the sequencer then simply gets no
    // cursor from here.
    if (cursor) {
        gfx->setDefaultCursor(std::make_shared<MouseCursor>(cursor, 0, 0));
    }
}

void Client::buildScreens(const std::optional<std::string>& user,
                          const std::optional<std::string>& password) {
    const int w = geometry.width;
    const int h = geometry.height;
    // The calls below assign the member inside the argument, so the screen is stored in its field
    // before its root is hung into the scene. The children therefore stand in the order of these
    // calls, with the message box added last by buildMessageBox().
    const auto hang = [this](const std::shared_ptr<ScreenInterface>& screen) {
        background->addChild(screen->getScreenRoot());
    };
    const auto stream = [this](int index) {
        music[index] = std::make_shared<OggVorbisSound>(MUSIC_FILES[index]);
    };
    hang(loginScreen = std::make_shared<LoginScreen>(w, h, user, password));
    stream(LOGIN_MUSIC);
    hang(creditsScreen = std::make_shared<CreditsScreen>(w, h));
    stream(CREDITS_MUSIC);
    hang(termsScreen = std::make_shared<TermsScreen>(w, h));
    hang(heroScreen = std::make_shared<HeroScreen>(w, h));
    stream(HERO_MUSIC);
    hang(gameScreen = std::make_shared<GameScreen>(w, h));
    stream(GAME_MUSIC);
    hang(kingScreen = std::make_shared<KingScreen>(w, h));
    hang(menuScreen = std::make_shared<MenuScreen>(w, h));
    stream(MENU_MUSIC);
    hang(retireScreen = std::make_shared<RetireScreen>(w, h));
    hang(heritageScreen = std::make_shared<HeritageScreen>(w, h));
    hang(challengeScreen = std::make_shared<ChallengeScreen>(w, h));
    hang(optionsScreen = std::make_shared<OptionsScreen>(w, h));
    hang(accountScreen = std::make_shared<AccountScreen>(w, h));
    hang(deathScreen = std::make_shared<DeathScreen>(w, h));
    stream(DEATH_MUSIC);
    // This stream has no screen of its own: it plays in addition to the game music, see
    // playGameSound().
    stream(ACTION_MUSIC);
    hang(highscoreScreen = std::make_shared<HighscoreScreen>(w, h));
    hang(changePasswordScreen = std::make_shared<ChangePasswordScreen>(w, h));
    hang(deleteAccountScreen = std::make_shared<DeleteAccountScreen>(w, h));
}

void Client::buildMessageBox() {
    // There is one fixed layout for each resolution, and every number below exists twice. The
    // outer size grows by half (500x140 to 750x210), but not all inner numbers do, so they cannot
    // be computed from each other; a change has to be made in both sets.
    const bool high = ImageDefines::isHighResolution();
    const int bw = high ? 750 : 500;
    const int bh = high ? 210 : 140;
    messageBox =
        high ? MessageBoxAnimation::create(
                   ImageDefines::getDefaultWindowPath(), (geometry.width - bw) / 2,
                   (geometry.height - bh) / 2, bw, bh, ImageDefines::getDefaultScrollBarPath(), 24,
                   30, 702, 110, ImageDefines::getDefaultButtonPath(), 225, 140, 300, this)
             : MessageBoxAnimation::create(
                   ImageDefines::getDefaultWindowPath(), (geometry.width - bw) / 2,
                   (geometry.height - bh) / 2, bw, bh, ImageDefines::getDefaultScrollBarPath(), 16,
                   21, 468, 70, ImageDefines::getDefaultButtonPath(), 150, 90, 200, this);
    // The focus area lies inside the click area with an even margin: 4 pixels here (9 + 4 = 13,
    // 282 - 8 = 274, 34 - 8 = 26) and 2 pixels in the small layout.
    if (high) {
        messageBox->setClickBounds(9, 9, 282, 34);
        messageBox->setFocusBounds(13, 13, 274, 26);
    } else {
        messageBox->setClickBounds(9, 9, 182, 22);
        messageBox->setFocusBounds(11, 11, 178, 18);
    }
    messageBox->setTextFont(FontDefines::getDefaultLabelFont());
    messageBox->setButtonFont(FontDefines::getDefaultTitleFont());
    background->addChild(messageBox);
}

void Client::createFolders() {
    for (const char* folder : {"temp", "users", "maps"}) {
        if (!FileManager::fileExists(folder)) {
            FileManager::createDirectory(folder);
        }
    }
    // The account records and profiles are the owner's alone.
    std::error_code failure;
    // Replacing the permissions also takes the rights of other users away from a folder that
    // existed before. The error code form does not throw, so a file system without such
    // permissions does not keep the game from starting.
    std::filesystem::permissions(Debugger::getFullPath("users"), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, failure);
}

void Client::start() {
    // Only the dynamic start shows the game window from here. Otherwise the splash dialog, which
    // was given this client, runs first, and the login screen stays hidden until setVisible(true)
    // is called.
    if (dynamic) {
        setVisible(true);
        splashDialog->setVisible(false);
    } else {
        splashDialog->start();
    }
    {
        Lock lock(Sequencer::sceneLock());
        // The console is optional, so its omitted commands are registered only when one exists.
        if (Singletons::console) {
            for (const char* command : {"/edit new", "/edit check", "/edit save"}) {
                Singletons::console->addOmittedCommand(std::string(command));
            }
        }
    }
}

// ---- the windows and the main loop ----

void Client::openWindow() {
    // Without windows `window` stays null for good, which is why its users in this class test it
    // first or run only when there is one.
    if (!withWindows) {
        return;
    }
    window = std::make_unique<Window>();
    // A position counts only when both numbers are given: x = 100 with y = -1 centres the window
    // in both directions.
    const bool placed = x >= 0 && y >= 0;
    if (!window->open(TITLE, placed ? x : Window::CENTERED, placed ? y : Window::CENTERED,
                      geometry.width, geometry.height,
                      geometry.frameless ? Window::Mode::Frameless : Window::Mode::Framed)) {
        throw std::runtime_error("the game window cannot be opened");
    }
}

void Client::openSplashWindow() {
    if (!withWindows || dynamic) {
        return;
    }
    splashWindow = std::make_unique<Window>();
    // A splash window that cannot be opened does not stop the start. With the window and the image
    // both null, presentSplash() and paintSplash() return without doing anything.
    if (!splashWindow->openDialog(SplashDialog::TITLE, SplashDialog::WIDTH, SplashDialog::HEIGHT)) {
        splashWindow.reset();
        return;
    }
    splashImage = Image::create(SplashDialog::WIDTH, SplashDialog::HEIGHT);
    // Painted in full before the window is shown, so that it does not appear empty first. Later
    // repaints only update the same image.
    paintSplash(true);
    splashWindow->show();
    splashWindow->present(*splashImage);
}

void Client::paintSplash(bool whole) {
    if (!splashImage) {
        return;
    }
    Graphics g(splashImage);
    if (whole) {
        splashDialog->paint(g);
    } else {
        splashDialog->update(g);
    }
}

void Client::presentSplash() {
    // The flag is cleared before the painting, not after it: a repaint asked for in the meantime
    // sets it again and is done in the next round instead of being lost.
    if (!splashDirty.exchange(false) || !splashWindow) {
        return;
    }
    // The hidden dialog is the sign to close its window, and this is done here because it must
    // happen on the main thread. Later calls end at the null window above.
    if (!splashDialog->isVisible()) {
        splashWindow->close();
        splashWindow.reset();
        splashImage.reset();
        return;
    }
    paintSplash(false);
    splashWindow->present(*splashImage);
}

int Client::run() {
    while (!shutdownRequested) {
        if (window) {
            // Other threads store their work first and call wake() afterwards, so that the loop
            // finds the task, the frame or the shutdown flag when it comes round.
            window->pollEvents(*this, 100);
        }
        runPostedTasks();
        presentSplash();
        if (!window) {
            continue;
        }
        if (auto frame = gfx->takeFrame()) {
            window->present(*frame);
            // firstShowing() sets the flag once and exchange() clears it, so the line is logged
            // for the first frame only.
            if (loginFramePending.exchange(false)) {
                Debugger::println(std::string(FIRST_FRAME_LOG) + " after " +
                                      std::to_string(Clock::millis() - startTime) + " ms",
                                  Debugger::DEBUG);
            }
        }
    }
    shutDown();
    return 0;
}

void Client::post(std::function<void()> task) {
    {
        // The list is locked only while the task is added; the window is woken after the lock is
        // released, so that the main thread does not wait for it.
        std::lock_guard<std::mutex> guard(postedMutex);
        posted.push_back(std::move(task));
    }
    if (window) {
        window->wake();
    }
}

void Client::runPostedTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> guard(postedMutex);
        // The whole list is taken over under the lock and run without it. A task may therefore
        // call post() itself, which would otherwise block on this non-recursive mutex; what it
        // adds runs in the next round. Tasks run in the order they were posted.
        tasks.swap(posted);
    }
    for (auto& task : tasks) {
        task();
    }
}

void Client::setVisible(bool show) {
    // Callable from any thread: elsewhere than on the main thread the call is repeated there as a
    // task, and returns before the window is visible.
    if (!onMainThread()) {
        post([this, show] { setVisible(show); });
        return;
    }
    // The first showing also starts the login screen and the render loop; later ones only show the
    // window. A call with false changes nothing.
    if (show && !shownOnce) {
        firstShowing();
        return;
    }
    if (window && show) {
        window->show();
    }
}

void Client::firstShowing() {
    shownOnce = true;
    if (window) {
        window->show();
    }
    {
        Lock lock(Sequencer::sceneLock());
        loginScreen->setVisible(true);
        // With an automatic login the music is not started, since the login button pressed below
        // would stop it at once.
        if (!autoLogin) {
            playLoginSound();
        }
    }
    if (withWindows) {
        // Set before the render loop starts, or its first frame could be presented without being
        // logged.
        loginFramePending = true;
        gfx->start();
    }
    if (autoLogin) {
        // Cleared before the press, so that the automatic login is tried once and a return to the
        // login screen waits for the player.
        autoLogin = false;
        buttonPressed(ButtonDefines::LOGIN_BUTTON);
    }
}

void Client::requestShutdown() {
    // The flag is set before the wake-up, so that the woken loop sees it. Nothing is torn down
    // here, as callers may hold the scene lock; run() does that after its loop.
    shutdownRequested = true;
    if (window) {
        window->wake();
    }
}

void Client::shutDown() {
    for (int stream : {LOGIN_MUSIC, CREDITS_MUSIC, HERO_MUSIC, GAME_MUSIC, MENU_MUSIC, DEATH_MUSIC,
                       ACTION_MUSIC}) {
        closeMusic(stream);
    }
    // The render loop ends after its frame; nobody may hold the scene lock while it is joined.
    gfx->setRunning(false);
    gfx->stopAndJoin();
    disconnect();
    splashDialog->stop();
    splashWindow.reset();
    // The window goes last: the render loop and the splash dialog call wake() on it through their
    // handlers, and both have been stopped by now.
    if (window) {
        window->close();
    }
}

void Client::keyEvent(KeyEvent& event) {
    gfx->dispatchKeyEvent(event);
}

void Client::mouseEvent(MouseEvent& event) {
    gfx->dispatchMouseEvent(event);
}

void Client::focusEvent(FocusEvent& event) {
    gfx->dispatchFocusEvent(event);
}

void Client::windowEvent(WindowEvent& event) {
    switch (event.getID()) {
    case WindowEvent::WINDOW_CLOSING: {
        // windowClosing() takes the same lock again, which works because it is recursive.
        Lock lock(Sequencer::sceneLock());
        windowClosing();
        break;
    }
    case WindowEvent::WINDOW_ACTIVATED:
        windowActivated();
        break;
    case WindowEvent::WINDOW_DEACTIVATED:
        windowDeactivated();
        break;
    case WindowEvent::WINDOW_ICONIFIED:
        windowIconified();
        break;
    case WindowEvent::WINDOW_DEICONIFIED:
        windowDeiconified();
        break;
    default:
        break;
    }
}

void Client::windowActivated() {
    // The surface is the window's only content: it has the keyboard focus with the window.
    gfx->setSleepTime(sleepTime);
}

void Client::windowDeactivated() {
    // A longer or shorter pause between frames is all that changes: the game goes on while the
    // window is inactive, until windowActivated() sets the configured pause again.
    gfx->setSleepTime(INACTIVE_SLEEP_TIME);
}

void Client::windowIconified() {
    gfx->setSleepTime(INACTIVE_SLEEP_TIME);
}

void Client::windowDeiconified() {
    // A window that is back on the screen need not be the active one, so it keeps the inactive
    // pause; its activation is a separate event.
    gfx->setSleepTime(INACTIVE_SLEEP_TIME);
}

// ---- small services ----

void Client::imageLoaded(int index) {
    // Eight steps fill the first part of the splash progress: index 0 gives 3 and index 7 gives
    // 24. Other indices are ignored.
    if (index >= 0 && index <= 7) {
        splashDialog->setProgress(3 * (index + 1));
    }
}

void Client::requestFocus(const std::shared_ptr<Animation>& node) {
    gfx->requestFocus(node);
}

void Client::forwardFocusTo(const std::shared_ptr<Animation>& node) {
    gfx->forwardFocusTo(node);
}

std::vector<std::shared_ptr<ScreenInterface>> Client::getScreens() const {
    // tellNotices() goes through this list to disable what is behind the box, so a new screen has
    // to be added here or it would stay usable under a notice.
    return {loginScreen,    creditsScreen,   termsScreen,          heroScreen,
            gameScreen,     kingScreen,      menuScreen,           retireScreen,
            heritageScreen, challengeScreen, optionsScreen,        accountScreen,
            deathScreen,    highscoreScreen, changePasswordScreen, deleteAccountScreen};
}

void Client::setBackground(int id) {
    Lock lock(Sequencer::sceneLock());
    background->setBackground(id);
}

void Client::showMessage(const std::string& text, const std::string& command) {
    Lock lock(Sequencer::sceneLock());
    // The command comes back in actionPerformed() when the player confirms the box, and decides
    // what happens then. The screens behind are not disabled here: that is left to the caller.
    messageBox->show(text, command);
    requestFocus(messageBox->getFocusTarget());
}

// ---- music ----

bool Client::isMusicPlaying(int stream) {
    // An entry is null until buildScreens() has filled it; the helpers below test for that too.
    // The stream number itself is not checked.
    return music[stream] && music[stream]->isPlaying();
}

void Client::startMusic(int stream) {
    if (music[stream]) {
        music[stream]->loop(0);
    }
}

void Client::stopMusic(int stream) {
    if (music[stream]) {
        music[stream]->stop();
    }
}

void Client::closeMusic(int stream) {
    if (music[stream]) {
        music[stream]->close();
    }
}

void Client::playMusic(int stream) {
    // A piece that is already playing goes on instead of starting over, for instance the login
    // music when the hero enters the town.
    if (!isMusicPlaying(stream)) {
        startMusic(stream);
    }
}

void Client::playGameSound() {
    playMusic(GAME_MUSIC);
    // The flag outlives the sound: the menu silences everything, and on the way back the action
    // music starts again here if the action has not finished.
    if (actionSoundFlag) {
        playMusic(ACTION_MUSIC);
    }
}

void Client::stopAllSounds() {
    // Stream numbers are array indices, so -1 matches none of them and nothing is spared.
    stopAllSoundsExcept(-1);
}

void Client::stopAllSoundsExcept(int kept) {
    for (int stream : {LOGIN_MUSIC, HERO_MUSIC, GAME_MUSIC, MENU_MUSIC, DEATH_MUSIC, ACTION_MUSIC,
                       CREDITS_MUSIC}) {
        if (stream != kept && isMusicPlaying(stream)) {
            stopMusic(stream);
        }
    }
}

// ---- the screen flow ----

void Client::showGameScreen() {
    const auto& hero = Singletons::player;
    if (hero && hero->isInTown()) {
        setBackground(BackgroundAnimation::TOWN_SCREEN);
        playLoginSound();
    } else {
        setBackground(-1);
        if (hero && hero->isFinalPhaseFour()) {
            playHeroSound();
        } else {
            // An encounter can only raise the flag here; it is lowered by the end of the action,
            // by death, by victory or by retirement.
            if (hero && hero->encounterInProgress()) {
                actionSoundFlag = true;
            }
            playGameSound();
        }
    }
    gameScreen->setVisible(true);
}

void Client::resetSingletons() {
    if (Singletons::console) {
        Singletons::console->hideAtOnce();
        Singletons::console->setText(std::string());
    }
    // Without a player windowClosing() has nothing to save and ends the program at once.
    Singletons::player.reset();
    Singletons::king.reset();
}

void Client::buttonPressed(int code) {
    Lock lock(Sequencer::sceneLock());
    // A reference to the registry's own pointer, not a copy: it is null without a hero and follows
    // any change a called method makes to Singletons::player.
    const auto& hero = Singletons::player;
    switch (code) {
    case ButtonDefines::MENU_BUTTON:
        returnToPrevious();
        break;
    case ButtonDefines::EXIT_BUTTON:
        windowClosing();
        break;
    case ButtonDefines::LOGIN_BUTTON:
        // Disabled before the check, so that a second press cannot start a second login. A refused
        // name leads back to the login screen through the box's LOGIN_ERROR command.
        loginScreen->setEnabled(false);
        if (isAllowedUsername(loginScreen->getUsername())) {
            stopMusic(LOGIN_MUSIC);
            connect();
        } else {
            showMessage(USERNAME_REFUSED, ErrorDefines::LOGIN_ERROR);
        }
        break;
    case ButtonDefines::LOGOUT_BUTTON:
        logOut();
        break;
    case ButtonDefines::ACCOUNT_BUTTON:
        menuScreen->setVisible(false);
        accountScreen->setVisible(true);
        break;
    case ButtonDefines::OPTIONS_BUTTON:
        openFromGameOrMenu(optionsScreen, true);
        break;
    case ButtonDefines::CREDITS_BUTTON:
        // One button for both directions: it opens the credits from the login screen and closes
        // them again, exchanging the music each time.
        if (creditsScreen->isVisible()) {
            stopMusic(CREDITS_MUSIC);
            creditsScreen->setVisible(false);
            loginScreen->setVisible(true);
            playLoginSound();
        } else {
            stopMusic(LOGIN_MUSIC);
            loginScreen->setVisible(false);
            creditsScreen->setVisible(true);
            playCreditsSound();
        }
        break;
    case ButtonDefines::RETIRE_BUTTON:
        menuScreen->setVisible(false);
        retireScreen->setVisible(true);
        break;
    case ButtonDefines::HERITAGES_BUTTON:
        openFromGameOrMenu(heritageScreen, false);
        break;
    case ButtonDefines::CHALLENGES_BUTTON:
        openFromGameOrMenu(challengeScreen, false);
        break;
    case ButtonDefines::CREATE_HERO_BUTTON:
        // Stays disabled while the request runs; for a refused name the box's HERO_CREATE_ERROR
        // command enables it again.
        heroScreen->setEnabled(false);
        if (isAllowedHeroname(heroScreen->getHeroName())) {
            HeroCreate();
        } else {
            showMessage(HERONAME_REFUSED, ErrorDefines::HERO_CREATE_ERROR);
        }
        break;
    case ButtonDefines::DELETE_HERO_BUTTON:
        deathScreen->setEnabled(false);
        kingScreen->setEnabled(false);
        HeroDelete();
        break;
    case ButtonDefines::SAVE_HERO_BUTTON:
        HeroSave(true);
        break;
    case ButtonDefines::LOAD_HERO_BUTTON:
        HeroLoad();
        break;
    case ButtonDefines::RETIRE_HERO_BUTTON:
        retireHero();
        break;
    case ButtonDefines::JOURNEY_ONWARD_BUTTON:
        // The test makes a repeated press harmless, as the death screen is already hidden by then.
        if (deathScreen->isVisible()) {
            stopMusic(DEATH_MUSIC);
            playHeroSound();
            setBackground(BackgroundAnimation::HERO_SCREEN);
            deathScreen->setVisible(false);
            heroScreen->setVisibleAfterDeathScreen();
        }
        break;
    case ButtonDefines::HIGHSCORES_BUTTON:
        openFromGameOrMenu(highscoreScreen, false);
        // Offline the account's own list is shown afresh every time; online the server is asked
        // again only once its last list has grown old.
        if (isOffline()) {
            highscoreScreen->showOfflineHighscores();
        } else if (Clock::millis() - highscoreScreen->getUpdateTime() > HIGHSCORE_UPDATE_INTERVAL) {
            HighscoreList();
        }
        break;
    case ButtonDefines::SHOW_EDITOR_BUTTON:
        if (gameScreen->isVisible()) {
            gameScreen->enterEditor(false);
        }
        break;
    case ButtonDefines::HIDE_EDITOR_BUTTON:
        if (gameScreen->isVisible()) {
            gameScreen->exitEditor();
        }
        break;
    case ButtonDefines::BROADCAST_BUTTON:
        broadcastConsoleText();
        break;
    case ButtonDefines::CHANGE_PASSWORD_BUTTON:
        // The same code opens the screen from the account screen and, once it is visible, sends
        // the request. The account deletion below works alike.
        if (changePasswordScreen->isVisible()) {
            changePasswordScreen->setEnabled(false);
            UserChangePass();
        } else {
            accountScreen->setVisible(false);
            changePasswordScreen->setVisible(true);
        }
        break;
    case ButtonDefines::DELETE_ACCOUNT_BUTTON:
        if (deleteAccountScreen->isVisible()) {
            deleteAccountScreen->setEnabled(false);
            UserDelete();
        } else {
            accountScreen->setVisible(false);
            deleteAccountScreen->setVisible(true);
        }
        break;
    case ButtonDefines::REJECT_TERMS_BUTTON:
        termsScreen->setEnabled(false);
        logoutPressed = true;
        SesLogout();
        break;
    case ButtonDefines::ACCEPT_TERMS_BUTTON:
        termsScreen->setEnabled(false);
        // The accepted terms go into the configuration before it is saved, so that the save
        // contains them; then the hero is loaded.
        Singletons::keyConfig->setTermsOfUse(std::string(TERMS_OF_USE));
        ConfDataSave();
        HeroLoad();
        break;
    case ButtonDefines::DOWNLOAD_MAP_BUTTON:
        if (!offline) {
            MapDataLoad(std::nullopt);
        }
        break;
    case ButtonDefines::ENTER_TOWN_BUTTON:
        if (hero) {
            hero->setInTown(true);
        }
        // The town shares the login music, so that stream is spared and goes on without a break if
        // it was already playing.
        stopAllSoundsExcept(LOGIN_MUSIC);
        setBackground(BackgroundAnimation::TOWN_SCREEN);
        playLoginSound();
        break;
    case ButtonDefines::START_ACTION_BUTTON:
        actionSoundFlag = true;
        playActionSound();
        break;
    case ButtonDefines::FINISH_ACTION_BUTTON:
        // Lowered even when the music is silent at the moment, or playGameSound() would start it
        // again later.
        actionSoundFlag = false;
        if (isMusicPlaying(ACTION_MUSIC)) {
            stopMusic(ACTION_MUSIC);
        }
        break;
    case ButtonDefines::ENTER_DUNGEON_BUTTON:
        if (hero) {
            hero->setInTown(false);
        }
        stopMusic(LOGIN_MUSIC);
        setBackground(-1);
        playGameSound();
        break;
    case ButtonDefines::REWARD_GAINED_EVENT:
    case ButtonDefines::TUTORIAL_SHOWN_EVENT:
        ConfDataSave();
        break;
    case ButtonDefines::SAVE_TEMP_DATA_EVENT:
        requestTempSave(false);
        break;
    case ButtonDefines::FORCE_SAVE_TEMP_DATA_EVENT:
        requestTempSave(true);
        break;
    case ButtonDefines::PLAYER_DIED_EVENT:
        actionSoundFlag = false;
        if (hero) {
            gameScreen->setEnabled(false);
            stopAllSoundsExcept(DEATH_MUSIC);
            HeroLoad();
        }
        break;
    case ButtonDefines::PLAYER_WON_EVENT:
        playerWon();
        break;
    default:
        break;
    }
}

// Retirement ends the hero by old age: the save's reply reloads a hero without health, which
// leads to the death screen. Without a hero there is nothing to end or save.
void Client::retireHero() {
    actionSoundFlag = false;
    // A copy of the pointer, unlike in buttonPressed(): the hero stays alive to the end of this
    // method even if a call replaces Singletons::player.
    const auto hero = Singletons::player;
    if (hero) {
        if (const auto shield = hero->getEffects()->findEffect(Effects::DIVINE_SHIELD)) {
            hero->getEffects()->removeEffect(shield);
        }
        // Takes exactly the health that is left (120 - 120 = 0), after the shield has been removed
        // so that it is not in force at this moment.
        hero->adjustHealth(-hero->getHealth());
        // An amulet of nine lives saves from a death, not from the player's own decision to
        // retire; a hero it restored would come back to the game instead of the death screen.
        if (hero->getHealth() > 0) {
            hero->setHealth(0);
        }
        hero->setCauseOfDeath(Singletons::getPronounString(0, true).value_or("He") +
                              " died of old age several years after retiring from adventuring.");
    }
    stopAllSoundsExcept(DEATH_MUSIC);
    if (hero) {
        gameScreen->setEnabled(false);
        HeroSave(false);
    }
    retireScreen->setVisible(false);
}

void Client::logOut() {
    logoutPressed = true;
    const bool hero = Singletons::player != nullptr;
    // No save on this branch: the hero is dropped first, and the session ends directly. From the
    // king screen and the menu the hero is saved instead, and SesLogout() is not called here.
    if (deathScreen->isVisible()) {
        stopMusic(DEATH_MUSIC);
        deathScreen->setEnabled(false);
        resetSingletons();
        SesLogout();
    } else if (kingScreen->isVisible()) {
        if (hero) {
            stopMusic(HERO_MUSIC);
            kingScreen->setEnabled(false);
            HeroSave(false);
        }
    } else if (menuScreen->isVisible()) {
        if (hero) {
            stopMusic(MENU_MUSIC);
            menuScreen->setEnabled(false);
            HeroSave(false);
        }
    } else {
        SesLogout();
    }
}

void Client::openFromGameOrMenu(const std::shared_ptr<ScreenInterface>& screen,
                                bool stopMenuMusic) {
    if (gameScreen->isVisible()) {
        // Remembers that the screen was opened from the game and not from the menu;
        // returnToPrevious() reads it to find the way back.
        functionPressed = true;
        screen->setVisible(true);
        setBackground(BackgroundAnimation::MENU_SCREEN);
        gameScreen->setVisible(false);
        stopAllSounds();
    } else {
        menuScreen->setVisible(false);
        screen->setVisible(true);
        // Only the caller that passes true silences the menu music. Its way back passes true as
        // well, so that the music starts again; the other screens let it play on.
        if (stopMenuMusic) {
            stopMusic(MENU_MUSIC);
        }
    }
}

void Client::returnToPrevious() {
    const auto backToGameOrMenu = [this](const std::shared_ptr<ScreenInterface>& screen,
                                         bool menuMusic) {
        screen->setVisible(false);
        // showGameScreen() restores background and music, which openFromGameOrMenu() had changed.
        // The flag is cleared after use, so that the next screen opened from the menu returns to
        // the menu.
        if (functionPressed) {
            showGameScreen();
        } else {
            menuScreen->setVisible(true);
            if (menuMusic) {
                playMenuSound();
            }
        }
        functionPressed = false;
    };
    if (changePasswordScreen->isVisible()) {
        accountScreen->setVisible(true);
        changePasswordScreen->setVisible(false);
    } else if (deleteAccountScreen->isVisible()) {
        accountScreen->setVisible(true);
        deleteAccountScreen->setVisible(false);
    } else if (retireScreen->isVisible()) {
        retireScreen->setVisible(false);
        menuScreen->setVisible(true);
    } else if (heritageScreen->isVisible()) {
        backToGameOrMenu(heritageScreen, false);
    } else if (challengeScreen->isVisible()) {
        backToGameOrMenu(challengeScreen, false);
    } else if (optionsScreen->isVisible()) {
        // Changed options are saved first: the screen stays visible but disabled, and
        // functionPressed keeps its value because the way back has not been taken yet.
        if (optionsScreen->optionsChanged()) {
            ConfDataSave();
            optionsScreen->setEnabled(false);
        } else {
            backToGameOrMenu(optionsScreen, true);
        }
    } else if (highscoreScreen->isVisible()) {
        backToGameOrMenu(highscoreScreen, false);
    } else if (accountScreen->isVisible()) {
        accountScreen->setVisible(false);
        menuScreen->setVisible(true);
    } else if (gameScreen->isVisible()) {
        stopAllSoundsExcept(MENU_MUSIC);
        menuScreen->setVisible(true);
        setBackground(BackgroundAnimation::MENU_SCREEN);
        gameScreen->setVisible(false);
        playMenuSound();
    } else {
        // No other screen was visible, so this is taken to be the menu, and the same button leads
        // back to the game.
        stopMusic(MENU_MUSIC);
        menuScreen->setVisible(false);
        showGameScreen();
    }
}

void Client::requestTempSave(bool forced) {
    const std::int64_t now = Clock::millis();
    // A save exactly at the interval is still skipped: after one at time 1000 the next unforced
    // save needs a time later than 1000 + TEMP_DATA_SAVE_INTERVAL. A forced save ignores this but
    // restarts the interval too.
    if (!forced && now - tempDataSaveTime <= TEMP_DATA_SAVE_INTERVAL) {
        Debugger::println("Skipping save at this time.", Debugger::DEBUG);
        return;
    }
    tempDataSaveTime = now;
    TempDataSave();
}

void Client::broadcastConsoleText() {
    const auto& console = Singletons::console;
    if (!console) {
        return;
    }
    const std::optional<std::string> text = console->getText();
    // An empty line sends nothing and leaves the console open. The text is a copy, so clearing the
    // console before the broadcast does not touch it.
    if (text && !text->empty()) {
        console->setText(std::string());
        console->hide();
        Broadcast(*text);
    }
}

void Client::playerWon() {
    actionSoundFlag = false;
    const auto& hero = Singletons::player;
    // A finished game moves on to the king screen, with a background chosen by the hero's sex; any
    // other victory saves the hero with true instead and only changes the music.
    if (hero && hero->isGameOver()) {
        kingScreen->setVisible(true);
        setBackground(hero->isFemale() ? BackgroundAnimation::QUEEN_SCREEN
                                       : BackgroundAnimation::KING_SCREEN);
        gameScreen->setVisible(false);
        HeroSave(false);
    } else {
        HeroSave(true);
        stopAllSoundsExcept(HERO_MUSIC);
        playHeroSound();
    }
}

// ---- the message box and closing ----

void Client::actionPerformed(ActionEvent& event) {
    const auto& command = event.getActionCommand();
    if (!command) {
        return;
    }
    Lock lock(Sequencer::sceneLock());
    const std::string& c = *command;
    const auto hideBox = [this] { messageBox->setVisible(false); };
    const auto focusIfShown = [this](const std::shared_ptr<Animation>& view) {
        // The casts below give null when there is no editor or game view, or when it is no
        // Animation; the focus then stays where it is.
        if (view && view->isVisible()) {
            requestFocus(view);
        }
    };
    // Back to the login screen, or the end of the program while the window closes.
    const auto backToLogin = [&] {
        if (closing) {
            requestShutdown();
            return;
        }
        hideBox();
        loginScreen->setVisible(true);
        playLoginSound();
    };
    // The commands whose confirmation normally calls disconnect(). They are gathered here so that
    // a session that is already gone can be caught once for all of them.
    const bool endsSession = c == ErrorDefines::HERO_DELETE_ERROR ||
                             c == ErrorDefines::HERO_SAVE_ERROR ||
                             c == ErrorDefines::HERO_LOAD_ERROR ||
                             c == ErrorDefines::HERO_CROWN_ERROR || c == "USER_DELETED";
    if (endsSession && !hasSession()) {
        // The session ended while the box was shown: nothing is left to end, and the box's
        // OK is the only way back to the login screen.
        if (c == "USER_DELETED") {
            deleteAccountScreen->setVisible(false);
        }
        backToLogin();
        return;
    }
    if (c == ErrorDefines::LOGIN_ERROR) {
        backToLogin();
    } else if (c == ErrorDefines::HERO_CREATE_ERROR) {
        hideBox();
        heroScreen->setEnabled(true);
    } else if (c == ErrorDefines::HERO_DELETE_ERROR || c == ErrorDefines::HERO_SAVE_ERROR ||
               c == ErrorDefines::HERO_LOAD_ERROR || c == ErrorDefines::HERO_CROWN_ERROR) {
        hideBox();
        // Offline no server ends anything: the player has read why, and goes back to the login
        // screen without a second box.
        logoutPressed = offline;
        disconnect();
    } else if (c == NOTICE) {
        closeNotice();
    } else if (c == ErrorDefines::MAP_IMPORT_ERROR) {
        hideBox();
        focusIfShown(std::dynamic_pointer_cast<Animation>(Singletons::editorAnimation));
    } else if (c == ErrorDefines::MAP_UPLOAD_ERROR) {
        hideBox();
        focusIfShown(std::dynamic_pointer_cast<Animation>(Singletons::gameAnimation));
    } else if (c == "HERO_DELETED") {
        hideBox();
        // The hero is gone, so the death screen, disabled since the button was pressed, becomes
        // usable again with its highscores.
        deathScreen->showHighscores();
        deathScreen->setEnabled(true);
    } else if (c == "PASSWORD_CHANGED") {
        hideBox();
        changePasswordScreen->setVisible(true);
    } else if (c == "USER_DELETED") {
        deleteAccountScreen->setVisible(false);
        hideBox();
        // The player asked for this end: the login screen follows without a box.
        logoutPressed = true;
        disconnect();
    }
}

void Client::tellNotices() {
    // There is only one box: while it shows anything, the notices stay queued and nothing is
    // changed.
    if (notices.empty() || messageBox->isVisible()) {
        return;
    }
    // Read before showMessage() moves the focus to the box, so that closeNotice() can give it
    // back.
    noticeFocus = gfx->getFocusOwner();
    noticeDimmed.clear();
    for (const auto& screen : getScreens()) {
        // Only screens that are enabled now are noted. One that is disabled because it waits for a
        // reply is left out, or closing the notice would enable it too early.
        if (screen->isVisible() && screen->isEnabled()) {
            screen->setEnabled(false);
            noticeDimmed.push_back(screen);
        }
    }
    // Copied before the erase, which destroys the element that front() refers to.
    const std::string text = notices.front();
    notices.erase(notices.begin());
    showMessage(text, NOTICE);
}

void Client::closeNotice() {
    // The next notice reuses the open box, while the noted screens and the focus stay as
    // tellNotices() left them. With two notices the first Okay shows the second, and only the
    // second Okay enables the screens again.
    if (!notices.empty()) {
        const std::string text = notices.front();
        notices.erase(notices.begin());
        showMessage(text, NOTICE);
        return;
    }
    messageBox->setVisible(false);
    if (!hasSession()) {
        // The session ended behind the box: the login screen waited for its Okay.
        noticeDimmed.clear();
        noticeFocus.reset();
        if (closing) {
            requestShutdown();
            return;
        }
        loginScreen->setVisible(true);
        playLoginSound();
        return;
    }
    for (const auto& screen : noticeDimmed) {
        // A screen that was hidden while the box stood there stays disabled; the focus below is
        // given back under the same condition.
        if (screen->isVisible()) {
            screen->setEnabled(true);
        }
    }
    noticeDimmed.clear();
    if (noticeFocus && noticeFocus->isVisible()) {
        requestFocus(noticeFocus);
    }
    noticeFocus.reset();
}

void Client::windowClosing() {
    Lock lock(Sequencer::sceneLock());
    if (closing) {
        return; // a closing save is on its way
    }
    if (Singletons::player) {
        // Set before the save, so that further close requests return above. The program does not
        // end here: with the flag set, backToLogin() and closeNotice() request the shutdown
        // instead of showing the login screen.
        closing = true;
        gameScreen->setEnabled(false);
        menuScreen->setEnabled(false);
        HeroSave(false);
        const auto editor = std::dynamic_pointer_cast<Animation>(Singletons::editorAnimation);
        if (editor && editor->isVisible()) {
            gameScreen->exitEditor();
        }
        return;
    }
    // The main loop tears down: it holds no scene lock while the render thread is joined.
    requestShutdown();
}

} // namespace quarn
