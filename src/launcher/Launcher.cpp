/*
 * Shows a two-tab window that edits the game's settings, brings the installed game up to date and
 * starts it. The event thread owns the widgets and the settings: the geometry fields are read,
 * clamped and stored per display mode, loaded at the start and saved on closing. A worker thread
 * steps through launchState_, from checking versions to downloading, installing and finally READY
 * or ERROR. It reaches the widgets through actions queued to the event thread, while a timer there
 * polls the state and the byte counters to move the progress bar. Closing the window and starting
 * the game both end in windowClosing, which saves and ends the process.
 */
#include "launcher/Launcher.h"

#include "launcher/CredentialStore.h"
#include "launcher/LaunchCommand.h"
#include "util/ArrayUtils.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLAttribute.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

// Widgets are made with `new` and handed to a Qt parent, which owns and deletes them.

namespace quarn {

namespace {

namespace fs = std::filesystem;

// A tab page without layout manager: its children sit at fixed places, the page asks for its size.
class FixedPage : public QWidget {
public:
    // The children sit at fixed coordinates, so the page must not shrink below its full size: the
    // start button alone reaches to x 477 and y 317 of the 480 by 320 page.
    FixedPage() {
        setMinimumSize(WIDTH, HEIGHT);
        setAutoFillBackground(true);
    }
    QSize sizeHint() const override { return {WIDTH, HEIGHT}; }

private:
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 320;
};

// A decimal 32-bit integer with an optional sign and nothing else, as the geometry fields take.
std::optional<int> parseInt(const std::string& text) {
    // from_chars takes a leading minus but no plus, so the plus is skipped by hand. With it gone,
    // "+-5" would read as -5, which is why that pair is refused here.
    std::size_t start = 0;
    if (!text.empty() && text[0] == '+') {
        start = 1;
        if (text.size() > 1 && text[1] == '-') {
            return std::nullopt;
        }
    }
    // Catches the empty text (0 >= 0) and a lone "+" (1 >= 1).
    if (start >= text.size()) {
        return std::nullopt;
    }
    int value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with end short
    // of last and is refused. A number such as 3000000000 comes back as an out-of-range error.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

// Takes the bytes as UTF-8, the encoding toStdString gives back on the way out.
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The change log renders HTML, so names, paths and commands go through here first; otherwise a "<"
// or "&" in them would be read as markup.
std::string escapeHtml(const std::string& text) {
    return qs(text).toHtmlEscaped().toStdString();
}

// The length test must come first: with a tail longer than the text the unsigned subtraction would
// wrap around.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The parent owns the label, so callers may ignore the result; it is returned for those that
// attach a tool tip.
QLabel* label(const char* text, QWidget* parent, int x, int y, int w, int h, bool right) {
    auto* widget = new QLabel(QString::fromUtf8(text), parent);
    widget->setGeometry(x, y, w, h);
    if (right) {
        widget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return widget;
}

QLineEdit* field(const char* name, QWidget* parent, int x, int y, int w, int h, bool centred) {
    auto* widget = new QLineEdit(parent);
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(x, y, w, h);
    if (centred) {
        widget->setAlignment(Qt::AlignCenter);
    }
    return widget;
}

void setTip(QWidget* widget, const char* tip) {
    widget->setToolTip(QString::fromUtf8(tip));
    widget->setToolTipDuration(Launcher::TOOLTIP_TIME);
}

QGroupBox* group(const char* title, QWidget* parent, int x, int y, int w, int h) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setGeometry(x, y, w, h);
    return box;
}

} // namespace

// An Environment with nothing set makes the other constructor fill in the real exit and warning,
// and lets the real system name, folder and screen be used.
Launcher::Launcher(const std::vector<std::string>& args) : Launcher(args, Environment{}) {}

// The order matters. Arguments are parsed first because they decide defaultPath_, where settings
// and credentials live. The widgets follow, then the timer and the worker, whose queued actions
// use those widgets. loadData comes last because it fills the fields; what the worker has queued
// by then waits for the event loop.
Launcher::Launcher(const std::vector<std::string>& args, Environment environment)
    : QWidget(nullptr), env_(std::move(environment)) {
    if (!env_.exit) {
        // The worker may be inside a download that nothing can cut short; the process just ends.
        env_.exit = [](int status) {
            // _Exit runs no destructors or exit handlers and need not flush C streams, so pending
            // output is written out here first.
            std::fflush(nullptr);
            std::_Exit(status);
        };
    }
    if (!env_.warning) {
        env_.warning = [](const std::string& text, const std::string& title) {
            QMessageBox::warning(nullptr, qs(title), qs(text));
        };
    }

    setWindowTitle(qs(std::string(TITLE) + " " + VERSION));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    defaultPath_.clear();
    versionUrl_ = DEFAULT_VERSION_URL;

    if (!parseArguments(args)) {
        // A replaced exit function may return, so the constructor leaves here itself. The object
        // then has no widgets, timer or running worker, and failed_ records that.
        failed_ = true;
        env_.exit(1);
        return;
    }
    // Both modes begin at the smallest size, which holds until the settings file or the fields
    // supply another.
    framelessW_ = windowedW_ = MIN_WIDTH;
    framelessH_ = windowedH_ = MIN_HEIGHT;
    // Built after the arguments are parsed, since -windows may have moved defaultPath_.
    credentials_ = std::make_unique<CredentialStore>(defaultPath_, env_.useSecretService);

    tabbedPane_ = new QTabWidget(this);
    tabbedPane_->setObjectName("tabbedPane");
    // Connected before the first tab exists: adding it reports index 0 while the geometry
    // fields are still missing, and checkCoordinates then does nothing.
    connect(tabbedPane_, &QTabWidget::currentChanged, this,
            [this](int index) { stateChanged(index); });
    tabbedPane_->addTab(buildLaunchPage(), "Launch");
    tabbedPane_->addTab(buildSettingsPage(), "Settings");
    tabbedPane_->tabBar()->setTabTextColor(0, titleColor());
    tabbedPane_->tabBar()->setTabTextColor(1, titleColor());

    FileManager::createDirectory(UPDATE_PATH);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabbedPane_);
    adjustSize();
    // The pages have no layout of their own, so a resized window would gain nothing but empty
    // space; the size is fixed to what the tabs ask for.
    setFixedSize(sizeHint());
    const QSize screen = screenSize();
    // Centres the window: 500 pixels wide on a screen of 1920, its left edge lands at 710.
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    show();

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(REFRESH_INTERVAL);
    connect(refreshTimer_, &QTimer::timeout, this, [this] { actionPerformed(refreshTimer_); });
    refreshTimer_->start();
    thread_.start([this] { run(); }, "launcher-update");

    loadData();
}

// run() sets running_ to true when it begins, which could undo the false written here if the
// thread is slow to start; stopping_ is not reset there and closes that gap. The join must finish
// before the members go, because the worker uses them.
Launcher::~Launcher() {
    stopping_ = true;
    running_ = false;
    thread_.interrupt();
    thread_.join();
}

// Returns false just when the documents folder cannot be used, which stops the launcher. A missing
// value after -url, or -windows on another system, is reported on the error stream and the start
// goes on. If -url appears more than once, the last value counts.
bool Launcher::parseArguments(const std::vector<std::string>& args) {
    // Each argument is also looked at as an option, the value of the one before it included.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-url") {
            if (i + 1 < args.size()) {
                versionUrl_ = args[i + 1];
            } else {
                std::cerr << "Argument following -url is missing." << std::endl;
            }
        } else if (args[i] == "-windows") {
            // Set on other systems too: the flag is handed to the game's command line whatever the
            // check below finds.
            windows_ = true;
            const std::string os = env_.osName ? *env_.osName
                                               : QSysInfo::prettyProductName().toStdString() + " " +
                                                     QSysInfo::kernelType().toStdString();
            if (os.find("Windows") != std::string::npos) {
                if (!useDocumentsFolder()) {
                    return false;
                }
            } else {
                std::cerr << "-windows argument does not work on other systems." << std::endl;
            }
        }
    }
    return true;
}

// Points defaultPath_ at a folder of the launcher's own below the user's documents, creating it
// when needed. On failure the user is warned, false is returned and defaultPath_ stays as it was.
bool Launcher::useDocumentsFolder() {
    std::string documents =
        env_.documentsFolder
            ? *env_.documentsFolder
            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (documents.empty() || !FileManager::fileExists(documents)) {
        env_.warning("Unable to access " + documents, "Warning");
        return false;
    }
    // The rest of the path is put together with forward slashes, so the system's backslashes are
    // changed to match.
    std::replace(documents.begin(), documents.end(), '\\', '/');
    std::string folder = documents + "/Quarnhall";
    if (!FileManager::fileExists(folder)) {
        FileManager::createDirectory(folder);
        // Success is judged by whether the folder now exists, not by what createDirectory reports.
        if (!FileManager::fileExists(folder)) {
            env_.warning("Unable to create directory " + folder, "Warning");
            return false;
        }
    }
    // The trailing slash is required, because file names are appended to defaultPath_ directly. An
    // empty defaultPath_ makes the same names relative to the working directory.
    defaultPath_ = folder + "/";
    return true;
}

QWidget* Launcher::buildLaunchPage() {
    auto* page = new FixedPage;
    page->setObjectName("launchPanel");
    changeLog_ = new QTextEdit(page);
    changeLog_->setObjectName("changeLog");
    changeLog_->setReadOnly(true);
    changeLog_->setGeometry(3, 3, 475, 279);

    patchBar_ = new QProgressBar(page);
    patchBar_->setObjectName("patchBar");
    // Percent, the scale progressShare returns and the worker fills with setProgress(100).
    patchBar_->setRange(0, 100);
    patchBar_->setValue(0);
    patchBar_->setTextVisible(false);
    QPalette white = patchBar_->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    patchBar_->setPalette(white);
    patchBar_->setGeometry(3, 285, 320, 32);

    startButton_ = new QPushButton("START GAME", page);
    startButton_->setObjectName("startButton");
    startButton_->setGeometry(327, 285, 150, 32);
    connect(startButton_, &QPushButton::clicked, this, [this] { actionPerformed(startButton_); });
    return page;
}

// Builds the fields and wires the radio buttons, but fills in no values; loadData does that later.
// The coordinates of labels and fields count from their group box, not from the page.
QWidget* Launcher::buildSettingsPage() {
    auto* page = new FixedPage;
    page->setObjectName("settingPanel");

    QGroupBox* window = group(" Window settings: ", page, 3, 3, 474, 105);
    window->setObjectName("windowGroup");
    const auto radio = [&](QRadioButton*& button, const char* name, const char* text,
                           const char* tip, int y) {
        button = new QRadioButton(QString::fromUtf8(text), window);
        button->setObjectName(QString::fromUtf8(name));
        // No toolkit group: selectDisplayMode sets all three itself.
        button->setAutoExclusive(false);
        button->setGeometry(10, y, 100, 20);
        setTip(button, tip);
        QRadioButton* self = button;
        // Uses clicked rather than toggled: setChecked in selectDisplayMode does not emit clicked,
        // so setting the three buttons there does not call back into it.
        connect(button, &QRadioButton::clicked, this, [this, self] { actionPerformed(self); });
    };
    radio(fullscreen_, "fullscreen", "Fullscreen", "Starts the game in fullscreen mode.", 24);
    radio(frameless_, "frameless", "Frameless",
          "Starts the game in a frameless window that must be placed at a specific location.", 48);
    radio(windowed_, "windowed", "Windowed",
          "Starts the game in windowed mode and centers it on the screen.", 72);
    label("W:", window, 300, 22, 25, 24, true);
    QLineEdit* w = field("parameterW", window, 330, 22, 50, 24, true);
    label("H:", window, 380, 22, 25, 24, true);
    QLineEdit* h = field("parameterH", window, 410, 22, 50, 24, true);
    label("X:", window, 300, 50, 25, 24, true);
    QLineEdit* x = field("parameterX", window, 330, 50, 50, 24, true);
    label("Y:", window, 380, 50, 25, 24, true);
    QLineEdit* y = field("parameterY", window, 410, 50, 50, 24, true);

    QGroupBox* account = group(" Account settings: ", page, 3, 108, 474, 90);
    account->setObjectName("accountGroup");
    autologin_ = new QCheckBox("Automatic login", account);
    autologin_->setObjectName("autologin");
    autologin_->setGeometry(10, 24, 150, 20);
    setTip(autologin_, "Attempts to login one time at program startup using the given settings.");
    setTip(label("Username:", account, 218, 22, 75, 24, true),
           "Sets the account name at program startup.");
    username_ = field("username", account, 300, 22, 160, 24, false);
    label("Password:", account, 218, 50, 75, 24, true);
    password_ = field("password", account, 300, 50, 160, 24, false);
    password_->setEchoMode(QLineEdit::Password);

    QGroupBox* expert = group(" Expert settings: ", page, 3, 198, 474, 119);
    expert->setObjectName("expertGroup");
    label("See readme.txt before using expert settings.", expert, 15, 22, 445, 48, false);
    commandLine_ = field("commandLine", expert, 15, 81, 445, 24, false);

    // Titles, labels, radio buttons and the check box in the title colour; a group box draws
    // its title in the text colour, which its text fields must not take over.
    for (QWidget* titled : page->findChildren<QWidget*>()) {
        QPalette colours = titled->palette();
        if (qobject_cast<QGroupBox*>(titled) != nullptr) {
            colours.setColor(QPalette::Text, titleColor());
        } else if (qobject_cast<QLineEdit*>(titled) != nullptr) {
            // Disabled fields keep the grey of the look.
            colours.setColor(QPalette::Active, QPalette::Text, Qt::black);
            colours.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
        }
        colours.setColor(QPalette::WindowText, titleColor());
        titled->setPalette(colours);
    }

    // The geometry fields exist only from here on; checkCoordinates waits for all four.
    parameterW_ = w;
    parameterH_ = h;
    parameterX_ = x;
    parameterY_ = y;
    return page;
}

// The environment's size takes precedence over the primary screen's. Without a screen the result
// is 0 by 0.
QSize Launcher::screenSize() const {
    if (env_.screenSize) {
        return *env_.screenSize;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize(0, 0);
}

// Fits the rectangle onto a screen of sw by sh, changing the arguments in place. The minimum is
// applied before the screen limit, so on a screen smaller than the minimum the screen wins. The
// position is limited last because it depends on the final size: with a width of 1200 on a screen
// of 1920, an x of 900 becomes 720.
void Launcher::clampFrameless(int& x, int& y, int& w, int& h, int sw, int sh) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = std::max(w, MIN_WIDTH);
    h = std::max(h, MIN_HEIGHT);
    w = std::min(w, sw);
    h = std::min(h, sh);
    x = std::min(x, sw - w);
    y = std::min(y, sh - h);
}

// Handles the size alone, as windowed mode keeps no position. The screen less the margins is
// applied after the minimum and so has the last word when the two conflict.
void Launcher::clampWindowed(int& w, int& h, int sw, int sh) {
    w = std::max(w, MIN_WIDTH);
    h = std::max(h, MIN_HEIGHT);
    w = std::min(w, sw - MARGIN_W);
    h = std::min(h, sh - MARGIN_H);
}

// Overwrites whatever the user typed, so typed values have to be taken over by checkCoordinates
// before this runs. Windowed mode passes -1 for x and y, as it has no position. The four fields
// must exist.
void Launcher::showGeometry(int x, int y, int w, int h) {
    parameterX_->setText(QString::number(x));
    parameterY_->setText(QString::number(y));
    parameterW_->setText(QString::number(w));
    parameterH_->setText(QString::number(h));
}

// Switches the mode in three steps: store the fields under the old mode, set displayMode_, then
// show the new mode's own stored geometry. Frameless and windowed keep separate values, so
// switching back and forth loses neither.
void Launcher::selectDisplayMode(int mode) {
    // Must run while displayMode_ still names the old mode. Afterwards, going from fullscreen to
    // frameless would read the screen size shown in the fields as the frameless geometry.
    checkCoordinates(true);
    const QSize screen = screenSize();
    displayMode_ = mode;
    if (mode == FULLSCREEN) {
        fullscreen_->setChecked(true);
        frameless_->setChecked(false);
        windowed_->setChecked(false);
        showGeometry(0, 0, screen.width(), screen.height());
        for (QLineEdit* f : {parameterX_, parameterY_, parameterW_, parameterH_}) {
            f->setEnabled(false);
        }
    } else if (mode == FRAMELESS) {
        fullscreen_->setChecked(false);
        frameless_->setChecked(true);
        windowed_->setChecked(false);
        // Clamped again although checkCoordinates clamps as well: that one handles just the
        // current mode, so values loaded from the settings file for another mode arrive here
        // unchecked.
        clampFrameless(framelessX_, framelessY_, framelessW_, framelessH_, screen.width(),
                       screen.height());
        showGeometry(framelessX_, framelessY_, framelessW_, framelessH_);
        for (QLineEdit* f : {parameterX_, parameterY_, parameterW_, parameterH_}) {
            f->setEnabled(true);
        }
    } else if (mode == WINDOWED) {
        fullscreen_->setChecked(false);
        frameless_->setChecked(false);
        windowed_->setChecked(true);
        clampWindowed(windowedW_, windowedH_, screen.width(), screen.height());
        showGeometry(-1, -1, windowedW_, windowedH_);
        // Windowed mode has no position to edit, so x and y are locked while the size stays open.
        parameterX_->setEnabled(false);
        parameterY_->setEnabled(false);
        parameterW_->setEnabled(true);
        parameterH_->setEnabled(true);
    }
}

// Reads the fields as the geometry of the current mode, clamps them and stores the result; with
// updateFields the clamped numbers are written back for the user to see. Before the settings page
// has its four fields it does nothing.
void Launcher::checkCoordinates(bool updateFields) {
    if (parameterX_ == nullptr || parameterY_ == nullptr || parameterW_ == nullptr ||
        parameterH_ == nullptr) {
        return;
    }
    const QSize screen = screenSize();
    const auto read = [](const QLineEdit* f) { return parseInt(f->text().toStdString()); };
    if (displayMode_ == FULLSCREEN) {
        // Fullscreen has nothing to store; the fields merely show the screen's size.
        if (updateFields) {
            showGeometry(0, 0, screen.width(), screen.height());
        }
    } else if (displayMode_ == FRAMELESS) {
        const auto x = read(parameterX_);
        const auto y = read(parameterY_);
        const auto w = read(parameterW_);
        const auto h = read(parameterH_);
        // All four or none: a single unreadable field, say an x of "abc", puts the whole geometry
        // back to position 0, 0 and the minimum size instead of mixing typed and default values.
        if (x && y && w && h) {
            int cx = *x;
            int cy = *y;
            int cw = *w;
            int ch = *h;
            clampFrameless(cx, cy, cw, ch, screen.width(), screen.height());
            framelessX_ = cx;
            framelessY_ = cy;
            framelessW_ = cw;
            framelessH_ = ch;
        } else {
            framelessX_ = 0;
            framelessY_ = 0;
            framelessW_ = MIN_WIDTH;
            framelessH_ = MIN_HEIGHT;
        }
        if (updateFields) {
            showGeometry(framelessX_, framelessY_, framelessW_, framelessH_);
        }
    } else if (displayMode_ == WINDOWED) {
        const auto w = read(parameterW_);
        const auto h = read(parameterH_);
        // The position fields are not read in this mode; they hold -1. One unreadable size resets
        // both.
        if (w && h) {
            int cw = *w;
            int ch = *h;
            clampWindowed(cw, ch, screen.width(), screen.height());
            windowedW_ = cw;
            windowedH_ = ch;
        } else {
            windowedW_ = MIN_WIDTH;
            windowedH_ = MIN_HEIGHT;
        }
        if (updateFields) {
            showGeometry(-1, -1, windowedW_, windowedH_);
        }
    }
}

// Fills the members and widgets from the settings file, then the password from the credential
// store. The file may be absent or unreadable as a tree; the defaults then stay and the stored
// password is still loaded.
void Launcher::loadData() {
    const std::string path = defaultPath_ + SETTINGS_FILE;
    const std::optional<std::string> text = FileManager::readFile(path);
    std::unique_ptr<XMLTree> tree = text ? std::make_unique<XMLTree>(*text) : nullptr;
    const XMLNode::Ptr root = tree ? tree->getRoot() : nullptr;
    if (root != nullptr) {
        if (root->getAttribute("display")) {
            // Read before the geometries, which are shown according to the mode. The radio buttons
            // follow later, when opening the Settings tab calls selectDisplayMode.
            displayMode_ = root->getIntAttribute("display");
        }
        if (const auto frameless = root->getAttribute("frameless")) {
            const auto values = ArrayUtils::stringToArray(*frameless, ',');
            // A list that does not parse or has other than four numbers leaves the defaults in
            // place.
            if (values && values->size() == 4) {
                framelessX_ = (*values)[0];
                framelessY_ = (*values)[1];
                framelessW_ = (*values)[2];
                framelessH_ = (*values)[3];
            }
            if (displayMode_ == FRAMELESS) {
                // The fields have to carry the loaded values before the closing checkCoordinates,
                // which reads them back. Left blank, they would make it reset the geometry to the
                // minimum.
                showGeometry(framelessX_, framelessY_, framelessW_, framelessH_);
            }
        }
        if (const auto windowed = root->getAttribute("windowed")) {
            const auto values = ArrayUtils::stringToArray(*windowed, ',');
            if (values && values->size() == 4) {
                // The first two numbers are the -1 placeholders saveData writes for a position, so
                // the size sits at 2 and 3.
                windowedW_ = (*values)[2];
                windowedH_ = (*values)[3];
            }
            if (displayMode_ == WINDOWED) {
                showGeometry(-1, -1, windowedW_, windowedH_);
            }
        }
        autologin_->setChecked(root->getBooleanAttribute("autologin"));
        if (const auto name = root->getAttribute("username")) {
            username_->setText(qs(*name));
        }
        if (const auto command = root->getAttribute("command")) {
            commandLine_->setText(qs(*command));
        }
    }
    std::optional<std::string> secret = credentials_->load();
    if (root != nullptr) {
        // Takes the attribute out of the tree and hands back its value, so what is left in the
        // tree is what may be written to the file.
        if (const auto plain = root->removeAttribute("password")) {
            // A password of an older launcher stands in the clear: it moves into the credential
            // store now, and the file is written again without it, not only at the next close.
            if (!secret && !plain->empty()) {
                if (credentials_->save(*plain)) {
                    secret = plain;
                } else {
                    // The store did not take the password, so it goes back into the tree; that
                    // also keeps the test below from rewriting the file and losing the only copy.
                    root->addAttribute("password", *plain);
                }
            }
            if (!root->getAttribute("password")) {
                FileManager::writeFile(path, tree->toString());
            }
            // A password from the store has precedence; the one from the file fills the field when
            // the store had none, even if saving it just failed.
            if (!secret) {
                secret = plain;
            }
        }
    }
    if (secret) {
        password_->setText(qs(*secret));
    }
    // Clamps what was loaded to the present screen, which may be smaller than the one the settings
    // were saved on.
    checkCoordinates(true);
}

// Writes the attributes loadData reads, using the stored geometry, so checkCoordinates has to run
// first to take in typed values. The password is left out of the element and goes to the
// credential store.
void Launcher::saveData() {
    const auto join = [](int a, int b, int c, int d) {
        return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
               std::to_string(d);
    };
    // Built as text from the coding fragment builders, then read and written by the tree, so
    // the file is exactly the tree writer's form.
    const std::string element =
        "<launcher" + XMLAttribute::toString("display", displayMode_) +
        XMLAttribute::toString("frameless",
                               join(framelessX_, framelessY_, framelessW_, framelessH_)) +
        XMLAttribute::toString("windowed", join(-1, -1, windowedW_, windowedH_)) +
        XMLAttribute::toString("autologin", autologin_->isChecked()) +
        XMLAttribute::toString("username", username_->text().toStdString()) +
        XMLAttribute::toString("command", commandLine_->text().toStdString()) + "/>";
    const XMLTree tree(element);
    if (!FileManager::writeFile(defaultPath_ + SETTINGS_FILE, tree.toString())) {
        Debugger::println("Launcher: unable to write " + defaultPath_ + SETTINGS_FILE,
                          Debugger::ERROR);
    }
    // Done even if the settings file could not be written, since the two are kept separately.
    credentials_->save(password_->text().toStdString());
}

// Single entry for the timer, the start button and the three radio buttons, told apart by object
// identity. The timer and button connections pass their own pointer as the source.
void Launcher::actionPerformed(QObject* source) {
    if (source == refreshTimer_) {
        refreshProgress();
    } else if (source == startButton_) {
        startGame();
    } else if (source == fullscreen_) {
        selectDisplayMode(FULLSCREEN);
    } else if (source == frameless_) {
        selectDisplayMode(FRAMELESS);
    } else if (source == windowed_) {
        selectDisplayMode(WINDOWED);
    }
}

// Returning to the Launch tab stores and clamps the typed geometry, so startGame finds it ready.
// Opening the Settings tab selects the current mode again, which brings the radio buttons and the
// enabled state of the fields in line with it.
void Launcher::stateChanged(int index) {
    if (index == 0) {
        checkCoordinates(true);
    } else if (index == 1) {
        selectDisplayMode(displayMode_);
    }
}

void Launcher::closeEvent(QCloseEvent* event) {
    // The frame's close box does nothing by itself; windowClosing saves and ends the process.
    event->ignore();
    windowClosing();
}

// Takes over the typed geometry, saves, and only then ends the process: the default exit function
// does not return, so nothing may be left to do after it.
void Launcher::windowClosing() {
    checkCoordinates(true);
    saveData();
    hide();
    env_.exit(0);
}

// Gathers the stored settings into a command and starts the game as a process of its own. On
// success the launcher saves and closes; on failure it stays open and shows the command in the
// change log.
void Launcher::startGame() {
    LaunchCommand::Settings settings;
    settings.displayMode = displayMode_;
    settings.framelessX = framelessX_;
    settings.framelessY = framelessY_;
    settings.framelessW = framelessW_;
    settings.framelessH = framelessH_;
    settings.windowedW = windowedW_;
    settings.windowedH = windowedH_;
    settings.autologin = autologin_->isChecked();
    settings.username = username_->text().toStdString();
    settings.password = password_->text().toStdString();
    settings.commandLine = commandLine_->text().toStdString();
    settings.windows = windows_;
    // Made absolute so that the program is found by its full path and not searched for by name;
    // the normal form drops "." and ".." parts.
    const std::string program =
        (fs::absolute(CLIENT_PATH) / GAME_PROGRAM).lexically_normal().string();
    const LaunchCommand command = LaunchCommand::build(program, settings);

    QProcess process;
    process.setProgram(qs(command.program()));
    QStringList arguments;
    // Passed as a list, so an argument with blanks in it reaches the game in one piece.
    for (const std::string& argument : command.arguments()) {
        arguments << qs(argument);
    }
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The launcher may itself have inherited this variable. It is removed first, so that without a
    // password the game does not receive that old value.
    environment.remove(LaunchCommand::PASSWORD_VARIABLE);
    if (!command.password().empty()) {
        environment.insert(LaunchCommand::PASSWORD_VARIABLE, qs(command.password()));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QDir::currentPath());
    // Detached, so the game goes on running when the launcher ends right after and the local
    // QProcess is gone.
    if (process.startDetached()) {
        windowClosing();
        return;
    }
    Debugger::println("Launcher: unable to start " + command.program(), Debugger::ERROR);
    changeLog_->setHtml(qs("Unable to execute command: " + escapeHtml(command.toString())));
}

// ---------------------------------------------------------------------------------------------
// The update worker.

bool Launcher::isArchiveName(const std::string& name) {
    // The name comes from the version list or the version record and becomes part of a path, hence
    // the strict form. "game-2.zip" passes; ".zip" alone is too short, "../a.zip" holds two dots,
    // and "A.ZIP" fails because the ending is compared with case.
    if (name.size() <= 4 || !endsWith(name, ".zip") || name.find("..") != std::string::npos) {
        return false;
    }
    // No folder part of any system, no drive, nothing a terminal or a file system would bend.
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast matters where char is signed: a byte of a non-ASCII letter would be negative,
        // count as below 32 and have the name refused.
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32;
    });
}

// Queued even if the caller is already on the event thread, so the caller does not wait and
// actions run in the order they were posted. With the launcher as context object, actions still
// pending when it is destroyed are dropped.
void Launcher::onEventThread(std::function<void()> action) {
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

// The lambda holds its own copy of the text, because the worker goes on changing text_ before the
// event thread gets to it.
void Launcher::showText(const std::string& html) {
    onEventThread([this, html] { changeLog_->setHtml(qs(html)); });
}

// text_ belongs to the worker and grows with the messages; the change log receives the whole of it
// each time, as setHtml replaces what was there.
void Launcher::appendText(const std::string& paragraph) {
    text_ += paragraph;
    showText(text_);
}

void Launcher::setProgress(int value) {
    onEventThread([this, value] { patchBar_->setValue(value); });
}

// The worker's loop: one step for the current state, then a sleep. The step functions choose the
// following state through setLaunchState. READY and ERROR match no case, so the loop then idles
// until the destructor stops it.
void Launcher::run() {
    text_ = "Checking for updates, please wait...";
    running_ = true;
    while (running_ && !stopping_) {
        switch (launchState_.load()) {
        case CHECK:
            checkVersions();
            break;
        case DOWNLOAD:
            downloadUpdate();
            break;
        case UPDATE:
            installUpdate();
            break;
        default:
            break;
        }
        Thread::sleep(WORKER_SLEEP);
    }
}

// Compares the installed version with the one in the list and picks the next state. A differing
// name leads to UPDATE if the archive is already here, else to DOWNLOAD. Without a latest version
// an interrupted install is resumed, and otherwise the game counts as READY, so an unreachable
// list does not block playing.
void Launcher::checkVersions() {
    showText(text_);
    std::optional<std::string> installed;
    std::optional<std::string> interrupted;
    if (const auto text = FileManager::readFile(std::string(CLIENT_PATH) + "/version.xml")) {
        const XMLTree tree(*text);
        if (const XMLNode::Ptr root = tree.getRoot()) {
            // writeVersionRecord puts one of these two attributes into the file, so a record it
            // left during an install has no "file" and counts as not installed.
            installed = root->getAttribute("file");
            interrupted = root->getAttribute(INSTALLING_ATTRIBUTE);
        }
    }
    appendText("<p>- Installed version: " + (installed ? escapeHtml(*installed) : "None"));

    std::optional<std::string> latest;
    // Finding "file:" at position 0 is a prefix test. The five characters are cut off, so
    // "file:list.xml" reads the local file list.xml.
    const std::optional<std::string> list = versionUrl_.rfind("file:", 0) == 0
                                                ? FileManager::readFile(versionUrl_.substr(5))
                                                : FileManager::readFileFromURL(versionUrl_);
    if (list) {
        // Kept beyond this step, because downloadUpdate takes the download addresses from the
        // children of its root.
        patchData_ = std::make_unique<XMLTree>(*list);
        if (const XMLNode::Ptr root = patchData_->getRoot()) {
            if (root->getAttribute("download")) {
                downloadSize_ = root->getLongAttribute("download");
            }
            if (root->getAttribute("extract")) {
                extractSize_ = root->getLongAttribute("extract");
            }
            latest = root->getAttribute("file");
        }
    }
    appendText("<p>- Latest version: " + (latest ? escapeHtml(*latest) : "Unknown"));

    // Differing is enough; names are not ordered. If the list goes back to an earlier archive,
    // that one is installed.
    if (latest && (!installed || *latest != *installed)) {
        const std::string archive = std::string(UPDATE_PATH) + "/" + *latest;
        version_ = *latest;
        // A name that is no plain archive name is never looked up: DOWNLOAD refuses it.
        if (isArchiveName(*latest) && FileManager::fileExists(archive) &&
            FileManager::getFileSize(archive) == downloadSize_.load()) {
            // The archive is already here at the size the list gives, for instance from a run that
            // ended before installing, so the download is skipped.
            setLaunchState(UPDATE);
        } else {
            appendText("<p>Downloading update, please wait...");
            setLaunchState(DOWNLOAD);
        }
    } else if (interrupted) {
        // An install that began and never finished: "client" holds a mix of two versions. The
        // archive it came from was complete and is still the one to install.
        version_ = *interrupted;
        // Presence under an acceptable name is all that is asked here; if the archive is gone,
        // there is nothing to resume from.
        const bool present = isArchiveName(version_) &&
                             FileManager::fileExists(std::string(UPDATE_PATH) + "/" + version_);
        setLaunchState(present ? UPDATE : ERROR);
    } else {
        version_ = installed.value_or("");
        setLaunchState(READY);
    }
}

// Tries the addresses in the list one after the other until one delivers a file of exactly the
// listed size. Each attempt writes to the same target. Without a list, with a refused name or with
// no address left, the state becomes ERROR.
void Launcher::downloadUpdate() {
    bool complete = false;
    const XMLNode::Ptr root = patchData_ ? patchData_->getRoot() : nullptr;
    if (!isArchiveName(version_)) {
        Debugger::println("Launcher: refusing the update name " + version_, Debugger::ERROR);
    } else if (root != nullptr) {
        const std::string target = std::string(UPDATE_PATH) + "/" + version_;
        const int count = root->countChildren();
        XMLNode::Ptr child = root->getChild();
        for (int i = 0; i < count && child != nullptr; ++i) {
            const auto url = child->getAttribute("url");
            // The size test rejects a download that reports success but is cut short or is some
            // other page; the next child is tried then.
            if (url && FileManager::downloadFile(*url, target, true) &&
                FileManager::getFileSize(target) == downloadSize_.load()) {
                complete = true;
                break;
            }
            appendText("<p>Downloading update, please wait...");
            child = child->getNext();
        }
    }
    if (complete) {
        // The timer may have polled last before the final bytes came in, so the bar is filled
        // explicitly.
        setProgress(100);
        setLaunchState(UPDATE);
    } else {
        setLaunchState(ERROR);
    }
}

// Unpacks the archive into the staging folder and swaps it in. The folder is emptied beforehand,
// so remains of an earlier attempt cannot slip into the game. A failed unpacking leaves the
// installed game as it was.
void Launcher::installUpdate() {
    bool complete = false;
    if (!isArchiveName(version_)) {
        Debugger::println("Launcher: refusing the update name " + version_, Debugger::ERROR);
    } else {
        appendText("<p>Installing update, please wait...");
        // Unpacked aside first: the installed game is touched only once every entry is out.
        FileManager::deleteDirectory(STAGING_PATH, true);
        if (FileManager::extractZip(std::string(UPDATE_PATH) + "/" + version_, STAGING_PATH,
                                    extractLimit())) {
            complete = replaceInstalledFiles();
        } else {
            Debugger::println("Launcher: unable to unpack " + version_, Debugger::ERROR);
        }
        // Removed on success too: moving takes the files out but leaves the emptied folders, and
        // copied files stay behind.
        FileManager::deleteDirectory(STAGING_PATH, true);
    }
    if (complete) {
        setProgress(100);
        setLaunchState(READY);
    } else {
        setLaunchState(ERROR);
    }
}

bool Launcher::replaceInstalledFiles() {
    const std::string client = CLIENT_PATH;
    // From here until the last file is in place "client" is neither version: the record says
    // so first, so that an interruption is finished on the next start.
    if (!writeVersionRecord(INSTALLING_ATTRIBUTE)) {
        Debugger::println("Launcher: unable to write " + client + "/version.xml", Debugger::ERROR);
        return false;
    }
    // Removed whole, so files the new version no longer has do not linger. The version record is
    // not on either list and stays in place to mark the unfinished install.
    for (const char* folder : {"/rt", "/data", "/effects", "/images", "/sounds"}) {
        FileManager::deleteDirectory(client + folder, true);
    }
    for (const std::string file : {"/changes.html", "/readme.txt", "/quarn"}) {
        FileManager::deleteFile(client + file);
    }
    if (!moveStagedFiles()) {
        // Leaves the installing mark in the record, by which the next start knows that the folder
        // is incomplete.
        return false;
    }
    // Comes last, because it replaces the installing mark with the version name and so declares
    // the install finished.
    writeVersionRecord("file");
    return true;
}

// Replaces the whole record with one element holding version_ under the given attribute:
// INSTALLING_ATTRIBUTE while files are being exchanged, "file" when done. Since the old content
// goes, the two marks do not stand side by side.
bool Launcher::writeVersionRecord(const char* attribute) {
    std::error_code error;
    // A first install has no client folder yet. The error code is not looked at, because writing
    // into a folder that could not be made fails and is reported through the result.
    fs::create_directories(CLIENT_PATH, error);
    return FileManager::writeFile(std::string(CLIENT_PATH) + "/version.xml",
                                  std::string("<version ") + attribute + "=\"" +
                                      XMLTree::addEntities(version_) + "\"/>\n");
}

std::int64_t Launcher::extractLimit() const {
    // The list's word on the unpacked size bounds the unpacking; without a usable one the
    // archive may still not fill the disk.
    const std::int64_t extract = extractSize_.load();
    // A listed size of 5000 allows 5000 bytes; 0 or a negative number falls back to the file
    // layer's maximum.
    return extract > 0 ? extract : FileManager::MAX_EXTRACT_SIZE;
}

// Carries the staged tree over into the client folder, file by file, and stops at the first entry
// that fails. What was moved up to then stays there; the caller's installing mark covers that
// state.
bool Launcher::moveStagedFiles() {
    const fs::path staging = STAGING_PATH;
    const fs::path client = CLIENT_PATH;
    std::error_code error;
    fs::create_directories(client, error);
    fs::recursive_directory_iterator walk(staging, error);
    // A staging folder that is missing or cannot be opened ends up here, as the error code form
    // does not throw.
    if (error) {
        return false;
    }
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error) {
            return false;
        }
        // Swaps the staging prefix for the client one: "data/a.png" below staging becomes
        // "data/a.png" below client. The walk visits a folder before its contents, so the target
        // folder exists by the time its files are moved.
        const fs::path target = client / fs::relative(walk->path(), staging, error);
        if (walk->is_directory(error)) {
            fs::create_directories(target, error);
        } else if (walk->is_regular_file(error)) {
            // Renaming costs no copying and replaces a file already standing at the target.
            fs::rename(walk->path(), target, error);
            if (error) {
                // Another file system: copy, then the staged copy goes with the folder.
                error.clear();
                fs::copy_file(walk->path(), target, fs::copy_options::overwrite_existing, error);
            }
        }
        if (error) {
            Debugger::println("Launcher: unable to install " + target.string() + ": " +
                                  error.message(),
                              Debugger::ERROR);
            return false;
        }
    }
    return true;
}

// Called on the worker. Queues what the window shows for the state, then publishes the state and
// tells the observer. The start button is enabled in READY alone, so the game cannot be started
// from here while its files are being exchanged.
void Launcher::setLaunchState(int state) {
    // The widgets' update is queued before the new state is published, so whoever sees the
    // state also finds its change log and button waiting on the event thread.
    if (state == READY) {
        // Read on the worker, so the event thread does not wait for the disk. A version without
        // this file shows an empty change log.
        const auto changes = FileManager::readFile(std::string(CLIENT_PATH) + "/changes.html");
        const std::string html = changes.value_or("");
        onEventThread([this, html] {
            changeLog_->setHtml(qs(html));
            startButton_->setEnabled(true);
        });
    } else if (state == ERROR) {
        const std::string update = fs::absolute(UPDATE_PATH).lexically_normal().string();
        // The text is finished here because version_ belongs to the worker; the lambda then needs
        // nothing but its own copy.
        const std::string html =
            "Launcher was unable to download and install " + escapeHtml(version_) + "." +
            "<p>You can try manual install by downloading the zip file and "
            "placing it in the update folder: " +
            escapeHtml(update) + "<p>You can find the download links here: " + DOWNLOAD_PAGE_URL;
        onEventThread([this, html] {
            startButton_->setEnabled(false);
            changeLog_->setHtml(qs(html));
        });
    } else {
        onEventThread([this] { startButton_->setEnabled(false); });
    }
    launchState_ = state;
    // Runs on the worker thread and after the state is published, so an observer must not touch
    // widgets directly.
    if (env_.stateObserver) {
        env_.stateObserver(state);
    }
}

// Runs on the event thread at each timer tick and may therefore set the bar directly. It reads the
// state once, so that the byte count and the size belong to the same step.
void Launcher::refreshProgress() {
    const int state = launchState_.load();
    std::int64_t done = 0;
    std::int64_t size = 0;
    if (state == DOWNLOAD) {
        done = FileManager::bytesDownloaded;
        size = downloadSize_.load();
    } else if (state == UPDATE) {
        done = FileManager::bytesExtracted;
        size = extractSize_.load();
    } else {
        // In the other states the bar keeps its value, such as the 100 set at the end of an
        // install.
        return;
    }
    patchBar_->setValue(progressShare(done, size));
}

// Percent done, rounded down and kept within 0 to 100: 50 of 200 gives 25, 1 of 3 gives 33, and
// 300 of 200 gives 100, as can happen when the listed size is too small.
int Launcher::progressShare(std::int64_t done, std::int64_t size) {
    // An unknown or zero size shows an empty bar instead of dividing by it.
    if (size <= 0 || done <= 0) {
        return 0;
    }
    // done * 100 stays far inside 64 bits for any file size the file layer accepts.
    const std::int64_t share = done >= size ? 100 : done * 100 / size;
    return static_cast<int>(share);
}

} // namespace quarn
