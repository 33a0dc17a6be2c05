#pragma once

#include "platform/Thread.h"

#include <QColor>
#include <QSize>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace quarn {

class CredentialStore;
class XMLTree;

// The launcher's one window: the tab "Launch" with the update state, the change log and the start
// button, and the tab "Settings" with the display mode, the automatic log-in and the expert
// options. It keeps the settings in "settings.xml", runs the update worker that installs a new
// version into "client", and starts the game from there.
//
// Every widget lives on the Qt event thread; the worker hands its changes of the window to that
// thread in the order it makes them.
class Launcher : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* TITLE = "Quarnhall Launcher";
    static constexpr const char* VERSION = "1.00 (140112)";
    static constexpr int TITLE_RED = 47;
    static constexpr int TITLE_GREEN = 95;
    static constexpr int TITLE_BLUE = 127;
    static QColor titleColor() { return QColor(TITLE_RED, TITLE_GREEN, TITLE_BLUE); }

    static constexpr int FULLSCREEN = 0;
    static constexpr int FRAMELESS = 1;
    static constexpr int WINDOWED = 2;
    static constexpr int MARGIN_W = 20;
    static constexpr int MARGIN_H = 40;
    static constexpr int MIN_WIDTH = 960;
    static constexpr int MIN_HEIGHT = 600;

    static constexpr int CHECK = 0;
    static constexpr int DOWNLOAD = 1;
    static constexpr int UPDATE = 2;
    static constexpr int READY = 3;
    static constexpr int ERROR = 4;

    static constexpr const char* CLIENT_PATH = "client";
    static constexpr const char* UPDATE_PATH = "update";
    // Where an update is unpacked before it replaces the installed files.
    static constexpr const char* STAGING_PATH = "update/staging";
    // The attribute of "client/version.xml" that names the archive while it is being installed
    // (in place of "file", so that a half-installed game is never taken for a version).
    static constexpr const char* INSTALLING_ATTRIBUTE = "installing";
    // The installed game program inside CLIENT_PATH.
    static constexpr const char* GAME_PROGRAM = "quarn";
    static constexpr const char* SETTINGS_FILE = "settings.xml";
    static constexpr const char* DEFAULT_VERSION_URL = "file:1.06.140112.xml";
    static constexpr const char* DOWNLOAD_PAGE_URL = "https://quarnhall.example.org/download.html";
    static constexpr int TOOLTIP_TIME = 60000;
    static constexpr int REFRESH_INTERVAL = 100;
    static constexpr int WORKER_SLEEP = 100;

    // What the surroundings provide; tests replace the parts that would end the process, depend
    // on the machine's screen or operating system, or ask the player.
    struct Environment {
        // Ends the process with the status; by default at once, without waiting for the worker.
        std::function<void(int)> exit;
        // The primary screen's size; by default asked from the screen each time.
        std::optional<QSize> screenSize;
        // The operating system's name; by default the running system's.
        std::optional<std::string> osName;
        // The user's documents folder (absolute); by default the system's.
        std::optional<std::string> documentsFolder;
        // Shows a modal warning box (text, title); by default a real one.
        std::function<void(const std::string&, const std::string&)> warning;
        // Whether the Secret Service may be asked for the password at all.
        bool useSecretService = true;
        // Told every change of the launch state, on the worker thread (for watching tests).
        std::function<void(int)> stateObserver;
    };

    explicit Launcher(const std::vector<std::string>& args);
    Launcher(const std::vector<std::string>& args, Environment environment);
    ~Launcher() override;

    void loadData();
    void saveData();
    void selectDisplayMode(int mode);
    void checkCoordinates(bool updateFields);
    // Dispatches by the source: the progress timer, the start button or a radio button.
    void actionPerformed(QObject* source);
    // The tab set's selection changed to `index`.
    void stateChanged(int index);
    void windowClosing();

    // The update worker's body and its changes of state.
    void run();
    void setLaunchState(int state);

    // The clamping rules of the two sized display modes (screen size `sw` x `sh`).
    static void clampFrameless(int& x, int& y, int& w, int& h, int sw, int sh);
    static void clampWindowed(int& w, int& h, int sw, int sh);
    // A plain archive name: ends in ".zip", no folder part, not "..", nothing that leaves
    // "update" or "client".
    static bool isArchiveName(const std::string& name);
    // The progress bar's value: the share done of the expected size in percent, cut to 0..100;
    // 0 when the size is unknown (0 or less).
    static int progressShare(std::int64_t done, std::int64_t size);

    int launchState() const { return launchState_.load(); }
    int getDisplayMode() const { return displayMode_; }
    int getFramelessX() const { return framelessX_; }
    int getFramelessY() const { return framelessY_; }
    int getFramelessW() const { return framelessW_; }
    int getFramelessH() const { return framelessH_; }
    int getWindowedW() const { return windowedW_; }
    int getWindowedH() const { return windowedH_; }
    bool isWindows() const { return windows_; }
    const std::string& getDefaultPath() const { return defaultPath_; }
    const std::string& getVersionUrl() const { return versionUrl_; }
    // True when the constructor ended the process (a user folder that could not be made).
    bool failed() const { return failed_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool parseArguments(const std::vector<std::string>& args);
    bool useDocumentsFolder();
    QWidget* buildLaunchPage();
    QWidget* buildSettingsPage();
    QSize screenSize() const;
    void showGeometry(int x, int y, int w, int h);
    void startGame();
    void refreshProgress();

    // Worker steps.
    void checkVersions();
    void downloadUpdate();
    void installUpdate();
    // Puts the staged files in place of the installed ones; false when that stopped midway.
    bool replaceInstalledFiles();
    bool moveStagedFiles();
    // Writes "client/version.xml" naming `version` under the attribute: "file" once installed,
    // INSTALLING_ATTRIBUTE while the installed files are being replaced.
    bool writeVersionRecord(const char* attribute);
    // How many bytes the archive may unpack to: the list's "extract" size, else a fixed cap.
    std::int64_t extractLimit() const;
    void appendText(const std::string& paragraph);
    void showText(const std::string& html);
    void setProgress(int value);
    void onEventThread(std::function<void()> action);

    Environment env_;
    bool failed_ = false;

    int displayMode_ = FULLSCREEN;
    int framelessX_ = 0;
    int framelessY_ = 0;
    int framelessW_ = MIN_WIDTH;
    int framelessH_ = MIN_HEIGHT;
    int windowedW_ = MIN_WIDTH;
    int windowedH_ = MIN_HEIGHT;
    bool windows_ = false;
    std::string defaultPath_;
    std::string versionUrl_ = DEFAULT_VERSION_URL;
    std::unique_ptr<CredentialStore> credentials_;

    // Worker state; the timer reads the state and sizes while the worker writes them.
    std::atomic<int> launchState_{CHECK};
    std::string version_;
    std::unique_ptr<XMLTree> patchData_;
    std::atomic<std::int64_t> downloadSize_{0};
    std::atomic<std::int64_t> extractSize_{0};
    std::string text_;
    std::atomic<bool> running_{false};
    // Set when the window object goes away (tests), so a worker that starts late ends too.
    std::atomic<bool> stopping_{false};
    Thread thread_;

    QTabWidget* tabbedPane_ = nullptr;
    QTextEdit* changeLog_ = nullptr;
    QProgressBar* patchBar_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QRadioButton* fullscreen_ = nullptr;
    QRadioButton* frameless_ = nullptr;
    QRadioButton* windowed_ = nullptr;
    QLineEdit* parameterX_ = nullptr;
    QLineEdit* parameterY_ = nullptr;
    QLineEdit* parameterW_ = nullptr;
    QLineEdit* parameterH_ = nullptr;
    QCheckBox* autologin_ = nullptr;
    QLineEdit* username_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* commandLine_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
};

} // namespace quarn
