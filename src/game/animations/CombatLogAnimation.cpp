/*
 * Keeps messages in a ring buffer and shows a window of them through a fixed set of labels, whose
 * text is rewritten when the log scrolls. Writers and scroll handlers change the buffer or the
 * offset under the mutex and bring the labels in step before releasing it. Layout is a separate
 * path: each update narrows or hides labels around the registered blocks, whatever text they hold.
 */
#include "animations/CombatLogAnimation.h"

#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyDefines.h"
#include "gfx/FontManager.h"

#include <algorithm>

namespace quarn {

namespace {
// Also the index of the first label outside the history layer: 26 - 3 = 23, so labels 23 and 24
// are the faded ones.
constexpr int kHistoryLabels = CombatLogAnimation::LINES - CombatLogAnimation::SHOWN;
constexpr double kTopOpacity = 0.3;
constexpr double kMiddleOpacity = 0.5;
// Between a line and a block it stands clear of: the text's shadow takes a pixel or two.
constexpr int kClearance = 4;
} // namespace

int CombatLogAnimation::getLineHeight() {
    return ImageDefines::isHighResolution() ? 36 : 24;
}

int CombatLogAnimation::getLineOffset() {
    return ImageDefines::isHighResolution() ? 28 : 20;
}

int CombatLogAnimation::getMaximumHeight() {
    return getLineHeight() + (LINES - 1) * getLineOffset();
}

CombatLogAnimation::CombatLogAnimation(int x, int y, int width)
    : LayerAnimation(x, y, width, getMaximumHeight(), "CombatLogAnimation") {
    const int pitch = getLineOffset();
    // Ends where the last history label does: 524 - 3 * 20 = 464, and label 22 ends at 22 * 20 +
    // 24 = 464. The layer sits at the log's origin, so i * pitch is right under either parent.
    layer_ = std::make_shared<LayerAnimation>(0, 0, width, getMaximumHeight() - SHOWN * pitch);
    addChild(layer_);
    for (int i = 0; i < LINES; ++i) {
        auto label = std::make_shared<LabelAnimation>(0, i * pitch, width, getLineHeight());
        label->setFont(FontDefines::getDefaultLabelFont());
        label->setVisible(true);
        if (i < kHistoryLabels) {
            layer_->addChild(label);
        } else {
            addChild(label);
        }
        lines_[std::size_t(i)] = std::move(label);
    }
    lines_[kHistoryLabels]->setOpacity(kTopOpacity);
    lines_[kHistoryLabels + 1]->setOpacity(kMiddleOpacity);
}

void CombatLogAnimation::println(const std::optional<std::string>& text) {
    std::lock_guard<std::mutex> guard(mutex_);
    buffer_.addObject(text.value_or(std::string()));
    refresh();
}

void CombatLogAnimation::reprintln(const std::optional<std::string>& text) {
    std::lock_guard<std::mutex> guard(mutex_);
    // The buffer would take the line as a new one; a reprint never adds a line.
    if (buffer_.getSize() == 0) {
        return;
    }
    buffer_.setLastObject(text.value_or(std::string()));
    // Scrolled back, the bottom label holds an older line; the replaced one appears when a later
    // refresh reaches it.
    if (offset_ == 0) {
        lines_[LINES - 1]->setText(text.value_or(std::string()));
    }
}

void CombatLogAnimation::clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    offset_ = 0;
    buffer_.removeAll();
    for (const auto& label : lines_) {
        label->setText(std::nullopt);
    }
}

void CombatLogAnimation::showHistory() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (shown_) {
        return;
    }
    shown_ = true;
    layer_->setVisible(true);
    lines_[kHistoryLabels]->setOpacity(1.0);
    lines_[kHistoryLabels + 1]->setOpacity(1.0);
}

void CombatLogAnimation::hideHistory() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!shown_) {
        return;
    }
    layer_->setVisible(false);
    lines_[kHistoryLabels]->setOpacity(kTopOpacity);
    lines_[kHistoryLabels + 1]->setOpacity(kMiddleOpacity);
    shown_ = false;
}

void CombatLogAnimation::keepClearOf(Block block) {
    // Calling an empty std::function throws, and keepLinesClear calls each block unchecked.
    if (block) {
        blocks_.push_back(std::move(block));
    }
}

void CombatLogAnimation::update(Graphics&) {
    keepLinesClear();
}

void CombatLogAnimation::keepLinesClear() {
    // The blocks are read before the log's own lock: none of them reaches back into the log.
    std::vector<Rectangle> standing;
    // Label bounds are relative to the log, so blocks are shifted into its frame, from a position
    // read anew in case the log has moved.
    const int left = getAbsoluteX();
    const int top = getAbsoluteY();
    for (const Block& block : blocks_) {
        if (const auto r = block(); r && r->width > 0 && r->height > 0) {
            standing.push_back({r->x - left, r->y - top, r->width, r->height});
        }
    }
    std::lock_guard<std::mutex> guard(mutex_);
    const int pitch = getLineOffset();
    // A label is taller than the pitch and draws only its text, centred in it: the band of
    // rows the text takes is what must stand clear. The lines stand a pitch apart without
    // drawing over each other, so no band is taller than that.
    const int font = FontManager::getMaxHeight(lines_[0]->getFont());
    // With a 16-pixel font in a 24-pixel label the inset is 4: label i's text takes rows i * 20 +
    // 4 up to i * 20 + 20.
    const int inset = (getLineHeight() - font) / 2;
    const int band = std::min(font, pitch);
    bool givenWay = false;
    // From the newest line up: a line that gives way takes the older ones above with it.
    for (int i = LINES - 1; i >= 0; --i) {
        // Starting from the full width again gives a line its room back once a block has moved or
        // gone.
        Span span{0, getWidth()};
        givenWay = givenWay || !clearSpan(standing, i * pitch + inset, band, span);
        auto& label = *lines_[std::size_t(i)];
        if (!givenWay) {
            label.setBounds(span.from, i * pitch, span.to - span.from, getLineHeight());
        }
        label.setVisible(!givenWay);
    }
}

// Each block cuts what the earlier ones left. In a log 500 wide, a block at x 400, 60 wide, blocks
// 396 to 464 and leaves 0 to 396; one at x 0, 100 wide, then leaves 104 to 396, still above the
// minimum of 250.
bool CombatLogAnimation::clearSpan(const std::vector<Rectangle>& blocks, int top, int height,
                                   Span& span) const {
    const int bottom = top + height;
    const int least = (getWidth() + 1) / 2;
    for (const Rectangle& r : blocks) {
        const int from = r.x - kClearance;
        const int to = r.x + r.width + kClearance;
        if (r.y >= bottom || r.y + r.height <= top || from >= span.to || to <= span.from) {
            continue;
        }
        const int before = from - span.from;
        const int after = span.to - to;
        // A tie keeps the left part. If the wider side is below the minimum, so is the other, and
        // the line must give way.
        if (before >= after && before >= least) {
            span.to = from;
        } else if (after > before && after >= least) {
            span.from = to;
        } else {
            return false;
        }
    }
    return true;
}

// Moves only while an older line lies above the top label: with 30 lines the offset stops at 4,
// since 30 > 26 + 4 fails.
void CombatLogAnimation::handleKeyUp() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (buffer_.getSize() > LINES + offset_) {
        scrollTo(offset_ + 1);
    }
}

void CombatLogAnimation::handleKeyDown() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (offset_ > 0) {
        scrollTo(offset_ - 1);
    }
}

void CombatLogAnimation::handlePageUp() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (buffer_.getSize() > LINES + offset_) {
        // The check above keeps lastOffset positive here; with 30 lines a page from 0 gives
        // min(25, 4) = 4.
        scrollTo(std::min(offset_ + PAGE, lastOffset()));
    }
}

void CombatLogAnimation::handlePageDown() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (offset_ > 0) {
        scrollTo(std::max(offset_ - PAGE, 0));
    }
}

void CombatLogAnimation::handleHomeKey() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (buffer_.getSize() > LINES + offset_) {
        scrollTo(lastOffset());
    }
}

void CombatLogAnimation::handleEndKey() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (offset_ > 0) {
        scrollTo(0);
    }
}

// Takes no lock itself: the handlers do, and a thread must not lock a std::mutex twice.
void CombatLogAnimation::scrollByMoveAction(int action) {
    switch (action) {
    case KeyDefines::MOVE_N:
        handleKeyUp();
        break;
    case KeyDefines::MOVE_S:
        handleKeyDown();
        break;
    case KeyDefines::MOVE_E:
        handleKeyRight();
        break;
    case KeyDefines::MOVE_W:
        handleKeyLeft();
        break;
    case KeyDefines::MOVE_NE:
        handlePageUp();
        break;
    case KeyDefines::MOVE_SE:
        handlePageDown();
        break;
    case KeyDefines::MOVE_NW:
        handleHomeKey();
        break;
    case KeyDefines::MOVE_SW:
        handleEndKey();
        break;
    default:
        break;
    }
}

bool CombatLogAnimation::isHistoryShown() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return shown_;
}

int CombatLogAnimation::getOffset() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return offset_;
}

std::vector<std::string> CombatLogAnimation::getLines() const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::string> out;
    out.reserve(std::size_t(buffer_.getSize()));
    for (int k = 0; k < buffer_.getSize(); ++k) {
        out.push_back(*buffer_.getObject(k));
    }
    return out;
}

// Throws std::out_of_range outside 0 to 25; a negative index turns into a huge one and throws too.
const std::shared_ptr<LabelAnimation>& CombatLogAnimation::getLabel(int index) const {
    return lines_.at(std::size_t(index));
}

// The caller holds the mutex and has already limited the offset; it is not checked here.
void CombatLogAnimation::scrollTo(int offset) {
    offset_ = offset;
    refresh();
}

void CombatLogAnimation::refresh() {
    for (int i = 0; i < LINES; ++i) {
        const std::string* line = buffer_.getLastObject(offset_ + i);
        lines_[std::size_t(LINES - 1 - i)]->setText(line ? std::optional<std::string>(*line)
                                                         : std::nullopt);
    }
}

} // namespace quarn
