#include "animations/ConsoleAnimation.h"

#include "animations/CombatLogAnimation.h"
#include "animations/TownAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "gfx/Sequencer.h"
#include "interfaces/ClientInterface.h"
#include "util/Text.h"

#include <algorithm>

namespace quarn {

namespace {

struct BoxPlace {
    int normalX; // from the console's right edge
    int highX;
    int width;
};
constexpr BoxPlace kCommonPlace{171, 173, 47};
constexpr BoxPlace kOrcishPlace{117, 119, 45};
constexpr BoxPlace kDemonicPlace{65, 67, 50};
constexpr int kBoxY = -5;
// Between the typed line and the first language box.
constexpr int kTextGap = 6;
// Between the raised console and the combat log's lowest line above it.
constexpr int kLogGap = 4;

int boxX(const BoxPlace& place, int consoleWidth) {
    return consoleWidth - (ImageDefines::isHighResolution() ? place.highX : place.normalX);
}

} // namespace

int ConsoleAnimation::getMinimumWidth() {
    return ImageDefines::isHighResolution() ? 960 : 640;
}

int ConsoleAnimation::getBottomOffset() {
    // Just above the gauges. At the large tiles that keeps the combat log, lifted above the
    // console while it is up, inside the smallest window of that size (900 pixels high).
    return ImageDefines::isHighResolution() ? 155 : 146;
}

ConsoleAnimation::ConsoleAnimation(int windowWidth, int windowHeight)
    : ConsoleAnimation(windowWidth, windowHeight, "ConsoleAnimation") {}

ConsoleAnimation::ConsoleAnimation(int windowWidth, int windowHeight, const std::string& name)
    : TextFieldAnimation(ImageDefines::getDefaultTextFieldPath(),
                         (windowWidth - getMinimumWidth()) / 2, windowHeight, getMinimumWidth(),
                         nullptr, name),
      windowHeight_(windowHeight), mover_(this, this) {
    setActionListener(this);
    setActionCommand(std::nullopt);
    // A disabled field would keep Enter from the application.
    setEnabled(true);
    if (ImageDefines::isHighResolution()) {
        setMargin(20, 16);
    }
    setFont(FontDefines::getDefaultLabelFont());
    const int w = getWidth();
    // The line is typed left of the language boxes and scrolls there when it is longer.
    const int margin = getTextBounds().x;
    setTrailingRoom(w - margin - boxX(kCommonPlace, w) + kTextGap);
    setScrolling(true);
    common_ = makeBox("interface/commonFilter.png", boxX(kCommonPlace, w), kCommonPlace.width);
    orcish_ = makeBox("interface/orcishFilter.png", boxX(kOrcishPlace, w), kOrcishPlace.width);
    demonic_ = makeBox("interface/demonicFilter.png", boxX(kDemonicPlace, w), kDemonicPlace.width);
    demonic_->setChecked(true);
    applyFilters(demonic_.get());
}

std::shared_ptr<CheckBoxAnimation> ConsoleAnimation::makeBox(const char* image, int x, int width) {
    auto box = std::make_shared<CheckBoxAnimation>(*ImageDefines::getImagePath(image), x, kBoxY,
                                                   width, this);
    box->setFocusable(false);
    box->setClickable(true);
    box->setVisible(true);
    box->setEnabled(true);
    addChild(box);
    return box;
}

void ConsoleAnimation::show() {
    if (!hasFocus()) {
        focusOwner_ = Animation::gfx ? Animation::gfx->getFocusOwner() : nullptr;
    }
    if (Singletons::client) {
        Singletons::client->requestFocus(shared_from_this());
    }
    slideTo(windowHeight_ - getBottomOffset());
    liftLog();
    setVisible(true);
    SoundDefines::playDefaultTabSound();
    entry_ = int(history_.size());
}

void ConsoleAnimation::showForKey() {
    show();
    swallowTyped_ = true;
}

void ConsoleAnimation::hide() {
    if (hasFocus() && Singletons::client) {
        Singletons::client->requestFocus(focusOwner_.lock());
    }
    slideTo(windowHeight_);
    lowerLog();
}

void ConsoleAnimation::hideAtOnce() {
    mover_.stop();
    mover_.clearKeyFrames();
    setLocation(getX(), windowHeight_);
    setVisible(false);
    lowerLog();
}

void ConsoleAnimation::liftLog() {
    const auto& log = Singletons::combatLog;
    if (!log || liftedLog_.lock() == log) {
        return;
    }
    // The raised console's top, its language boxes included, against the log's lowest line,
    // both in the window's coordinates.
    const int top = getAbsoluteY() - getY() + windowHeight_ - getBottomOffset() + kBoxY;
    const int lift = log->getAbsoluteY() + log->getHeight() + kLogGap - top;
    if (lift <= 0) {
        return;
    }
    log->setY(log->getY() - lift);
    liftedLog_ = log;
    logLift_ = lift;
}

void ConsoleAnimation::lowerLog() {
    if (const auto log = liftedLog_.lock()) {
        log->setY(log->getY() + logLift_);
    }
    liftedLog_.reset();
    logLift_ = 0;
}

void ConsoleAnimation::slideTo(int y) {
    mover_.stop();
    mover_.clearKeyFrames();
    mover_.addKeyFrame(LocationKeyFrame(SLIDE_TIME, getX(), getY(), getX(), y));
    mover_.start();
}

void ConsoleAnimation::handleMutatorEvent(MutatorEvent& event) {
    if (event.getID() == MutatorEvent::MUTATOR_ENDED && event.getSource() == &mover_ &&
        getY() == windowHeight_) {
        setVisible(false);
    }
}

void ConsoleAnimation::addOmittedCommand(const std::optional<std::string>& command) {
    if (command) {
        omitCommands_.push_back(*command);
    }
}

void ConsoleAnimation::addHistoryEntry(const std::optional<std::string>& text) {
    if (!text || text->empty() ||
        std::find(omitCommands_.begin(), omitCommands_.end(), *text) != omitCommands_.end()) {
        return;
    }
    history_.push_back(*text);
}

int ConsoleAnimation::getLanguage() {
    if (isUniversal()) {
        return Singletons::DEMONIC;
    }
    return isCyrillic() ? Singletons::ORCISH : Singletons::COMMON;
}

int ConsoleAnimation::getLanguage(const std::optional<std::string>& text) {
    if (!text) {
        return Singletons::DEMONIC;
    }
    if (isEnglish(text)) {
        return Singletons::COMMON;
    }
    return isCyrillic(text) ? Singletons::ORCISH : Singletons::DEMONIC;
}

void ConsoleAnimation::handleKeyEvent(KeyEvent& event) {
    if (event.getID() == KeyEvent::KEY_TYPED && swallowTyped_) {
        swallowTyped_ = false;
        event.consume();
        return;
    }
    if (event.getID() == KeyEvent::KEY_TYPED && keypadDigit_ != 0) {
        // Keypad 8 and 2 walk the history whatever the NumLock state: their digit is not typed
        // after the recalled line.
        const bool own = event.getKeyChar() == keypadDigit_;
        keypadDigit_ = 0;
        if (own) {
            event.consume();
            return;
        }
    }
    if (event.getID() == KeyEvent::KEY_RELEASED) {
        releaseHistory(event);
    }
    if (event.getID() == KeyEvent::KEY_PRESSED) {
        // A key that types nothing (a function key bound to chat) leaves no character to
        // swallow: the next press types its own.
        swallowTyped_ = false;
        keypadDigit_ = 0;
        switch (event.getKeyCode()) {
        case KeyEvent::VK_ENTER:
            addHistoryEntry(getText());
            entry_ = int(history_.size());
            break;
        case KeyEvent::VK_NUMPAD0 + 8:
            keypadDigit_ = U'8';
            recallPrevious();
            break;
        case KeyEvent::VK_UP:
            recallPrevious();
            break;
        case KeyEvent::VK_NUMPAD0 + 2:
            keypadDigit_ = U'2';
            recallNext();
            break;
        case KeyEvent::VK_DOWN:
            recallNext();
            break;
        default:
            break;
        }
    }
    TextFieldAnimation::handleKeyEvent(event);
}

void ConsoleAnimation::handleFocusEvent(FocusEvent& event) {
    // The keys leave the console (the window lost them, or Escape gave them back): a Shift
    // release would not come here any more.
    if (event.getID() == FocusEvent::FOCUS_LOST) {
        putHistoryAway();
    }
    TextFieldAnimation::handleFocusEvent(event);
}

void ConsoleAnimation::releaseHistory(const KeyEvent& event) {
    // The view that showed the history while Shift was held has lost the keys to the console;
    // the release comes here and must still put the history away.
    const auto& keys = Singletons::keyConfig;
    if (keys && keys->getKey(event.getKeyCode()) == KeyDefines::SHIFT) {
        putHistoryAway();
    }
}

void ConsoleAnimation::putHistoryAway() {
    // The town also dims its column while the history is up.
    if (const auto& town = Singletons::townAnimation; town && town->isVisible()) {
        town->endHistory();
    } else if (Singletons::combatLog) {
        Singletons::combatLog->hideHistory();
    }
}

void ConsoleAnimation::recallPrevious() {
    if (entry_ > 0 && entry_ <= int(history_.size())) {
        --entry_;
        showEntry();
    }
}

void ConsoleAnimation::recallNext() {
    if (entry_ >= 0 && entry_ < int(history_.size())) {
        ++entry_;
        if (entry_ == int(history_.size())) {
            setText(std::nullopt);
        } else {
            showEntry();
        }
    }
}

void ConsoleAnimation::showEntry() {
    const std::string& line = history_[std::size_t(entry_)];
    setText(line);
    // The caret goes to the end of what the field took (a line wider than it is not taken).
    const std::optional<std::string> shown = getText();
    setCaretIndex(shown ? int(Text::decode(*shown).size()) : 0);
}

void ConsoleAnimation::actionPerformed(ActionEvent& event) {
    const std::optional<std::string>& command = event.getActionCommand();
    if (!command) {
        if (Singletons::client) {
            Singletons::client->buttonPressed(ButtonDefines::BROADCAST_BUTTON);
        }
        return;
    }
    if (*command == FOCUS_TRAVERSE_FORWARD || *command == FOCUS_TRAVERSE_BACKWARD ||
        *command == FOCUS_TRAVERSE_ESCAPE) {
        hide();
        return;
    }
    if (*command == FOCUS_TRAVERSE_SELECT) {
        Animation* source = event.getSource();
        for (const auto& box : {common_, orcish_, demonic_}) {
            if (box.get() == source) {
                selectLanguage(box.get());
            }
        }
        entry_ = int(history_.size());
    }
}

void ConsoleAnimation::selectLanguage(CheckBoxAnimation* box) {
    if (box->isChecked()) {
        for (const auto& other : {common_, orcish_, demonic_}) {
            if (other.get() != box) {
                other->setChecked(false);
            }
        }
        applyFilters(box);
        setText(std::nullopt);
        return;
    }
    if (!common_->isChecked() && !orcish_->isChecked() && !demonic_->isChecked()) {
        box->setChecked(true);
    }
}

void ConsoleAnimation::applyFilters(const CheckBoxAnimation* box) {
    setCyrillic(box == orcish_.get());
    setUniversal(box == demonic_.get());
}

} // namespace quarn
