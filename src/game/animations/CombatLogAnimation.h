#pragma once

#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "util/RingBuffer.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The game's one message log, at the bottom of the game screen: it keeps the last 200 lines and
// shows the newest three, faded towards the top; with the history shown it also shows the 23
// lines above them, and the views scroll it back through what it keeps. It handles no input
// itself: the views that own the keyboard call its scroll operations.
//
// Threads: the turn loop, the windows and the server replies write to it from their threads,
// each holding the scene lock; its own small lock keeps the buffer, the offset and the labels
// in step for anyone who reads them without it.
class CombatLogAnimation : public LayerAnimation {
public:
    static constexpr int BUFFER = 200;
    static constexpr int LINES = 26;
    static constexpr int SHOWN = 3;
    // A page step: consecutive pages share one line.
    static constexpr int PAGE = LINES - 1;

    // At (x, y) with the given width and the maximum height; empty, history hidden.
    CombatLogAnimation(int x, int y, int width);

    // Appends one line (none is an empty line), dropping the oldest of 200. The view keeps its
    // distance from the newest line, so a log scrolled back moves one line towards the present.
    virtual void println(const std::optional<std::string>& text);
    // Replaces the newest line; the bottom label shows it at once only when not scrolled back.
    // On an empty log nothing happens.
    virtual void reprintln(const std::optional<std::string>& text);
    // Empties the buffer and every label and scrolls to the newest line; the history stays as
    // shown or hidden as it was.
    void clear();
    void showHistory();
    void hideHistory();

    void handleKeyUp();
    void handleKeyDown();
    void handleKeyLeft() {}
    void handleKeyRight() {}
    void handlePageUp();
    void handlePageDown();
    void handleHomeKey();
    void handleEndKey();
    // Shift with a move key scrolls the log: up and down a line, the diagonals north-east and
    // south-east a page, north-west to the oldest and south-west to the newest line.
    void scrollByMoveAction(int action);

    bool isHistoryShown() const;
    // How many of the newest lines lie below the bottom label.
    int getOffset() const;
    // The lines held, oldest first.
    std::vector<std::string> getLines() const;
    // Label 0 is the top one, label 25 the bottom (newest) one.
    const std::shared_ptr<LabelAnimation>& getLabel(int index) const;
    const std::shared_ptr<LayerAnimation>& getHistoryLayer() const { return layer_; }

    // Something else on the screen that the lines must not be drawn over: where it stands in
    // the window now, or none while it does not show.
    using Block = std::function<std::optional<Rectangle>()>;
    // From the next frame on the lines stand clear of the block, a few pixels off it. A line it
    // meets at one end is cut short of it, or starts beyond it, while at least half the log's
    // width is left; a line it meets with less room beside it gives way, and so does every
    // older line above: the history stops below the block. All come back when it has gone.
    void keepClearOf(Block block);
    // Lays the lines out clear of the blocks where they stand now: each frame does it first.
    void keepLinesClear();
    void update(Graphics& g) override;

    // 24 (36 in the high-resolution layout): the height of one label.
    static int getLineHeight();
    // 20 (28): the vertical pitch between labels.
    static int getLineOffset();
    // 524 (736): the log's height.
    static int getMaximumHeight();

private:
    struct Span {
        int from, to;
    };
    // Narrows the span of a line whose text takes the rows from top (the log's own frame) to
    // the room the blocks leave it; false when the line must give way.
    bool clearSpan(const std::vector<Rectangle>& blocks, int top, int height, Span& span) const;
    void scrollTo(int offset);
    void refresh();
    // The oldest full page: how far back the view can go.
    int lastOffset() const { return buffer_.getSize() - LINES; }

    mutable std::mutex mutex_;
    RingBuffer<std::string> buffer_{BUFFER};
    std::array<std::shared_ptr<LabelAnimation>, LINES> lines_;
    std::shared_ptr<LayerAnimation> layer_;
    bool shown_ = false;
    int offset_ = 0;
    std::vector<Block> blocks_;
};

} // namespace quarn
