/*
 * Shows the credits as single letters that fly from random spots near the bottom to their places
 * in the text. layOut turns a text into one LetterAnimation for each character that is not a
 * space, and each draws its glyph into an image once. visibilityChanged starts or stops them all.
 * A flight runs on a location and an angle mutator with equal durations, so a letter arrives and
 * stands upright together. The credits and the thanks are kept in two lists but start as one
 * sequence.
 */
#include "screens/CreditsScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "gfx/mutators/AngleKeyFrame.h"
#include "gfx/mutators/LocationKeyFrame.h"
#include "platform/FontMetrics.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "util/Random.h"
#include "util/Text.h"

#include <algorithm>
#include <sstream>

namespace quarn {

namespace {

// Stands in for a width or height the font reports as 0 or less, so bounds and image keep a
// positive size.
constexpr int FALLBACK_SIZE = 10;

// Empty lines at the start and inside are kept, because layOut takes the height from the line
// index and starts a new group at an empty line. "\nA\n\nB\n\n" gives an empty line, A, an empty
// line and B.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line, '\n');) {
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

bool hasVisibleCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != '\n' && c != ' '; });
}

} // namespace

// ---- the letters ----

CreditsScreen::LetterAnimation::LetterAnimation(const CreditsScreen& owner, int x, int y,
                                                char32_t character, Color colour)
    : Animation("LetterAnimation"), screen(owner), targetX(x), targetY(y), letter(character),
      locationMutator(std::make_unique<LocationMutator>(this, nullptr)),
      angleMutator(std::make_unique<AngleMutator>(this, nullptr)) {
    // Turning about the centre lets the letter spin in place while it flies.
    setPivot(0.5, 0.5);
    const auto font = FontDefines::getDefaultLabelFont();
    const FontMetrics metrics(font);
    const int w = metrics.charWidth(character);
    const int h = metrics.getHeight();
    setBounds(x, y, w > 0 ? w : FALLBACK_SIZE, h > 0 ? h : FALLBACK_SIZE);
    // The bounds and the ascent must be set before render, which sizes the image from the one and
    // places the baseline with the other.
    ascent = metrics.getAscent();
    render(font, colour);
}

void CreditsScreen::LetterAnimation::render(const std::shared_ptr<Font>& font, Color colour) {
    image = Image::create(getWidth(), getHeight());
    // Without an image the letter keeps its place and flight, and update draws nothing.
    if (!image) {
        return;
    }
    Graphics g(image);
    g.setAntialias(true);
    g.setBilinear(true);
    g.setQualityAlpha(true);
    g.setFont(font);
    g.setColor(colour);
    g.drawString(Text::encode(std::u32string(1, letter)), 0, ascent);
    g.release();
}

CreditsScreen::LetterAnimation::Start CreditsScreen::LetterAnimation::randomStart() const {
    const int rootWidth = screen.getWidth();
    const int rootHeight = screen.getHeight();
    const int w = getWidth();
    const int h = getHeight();
    const bool high = ImageDefines::isHighResolution();
    const int strip = high ? 900 : 600;
    Start start;
    // Spreads the letters over a strip about 600 or 900 wide around the middle. With a screen 1000
    // wide and a letter 10 wide, x starts at 205 and reaches about 795.
    start.x = int(Random::uniform() * (strip - w)) + (rootWidth / 2 - (strip / 2 - w / 2));
    // The letter's lower edge starts about 20 to 40 pixels above the top of the Return button at
    // the smaller size: 100 plus up to 20 from the bottom, against the button's 80.
    start.y = rootHeight - (high ? 150 : 100) - h - int(Random::uniform() * (high ? 30 : 20)) -
              screen.getVerticalOffset();
    start.angle = int(Random::uniform() * 360);
    return start;
}

void CreditsScreen::LetterAnimation::startAnimation(int duration, int delay) {
    startAnimation(duration, delay, randomStart());
}

void CreditsScreen::LetterAnimation::startAnimation(int duration, int delay, const Start& start) {
    // Placed and shown at once, so a letter with a delay is already visible at its start while it
    // waits.
    setLocation(start.x, start.y);
    setAngle(start.angle);
    setVisible(true);
    // Old key frames must go first; otherwise a second showing would add its flight behind the
    // earlier one.
    locationMutator->stop();
    angleMutator->stop();
    locationMutator->clearKeyFrames();
    angleMutator->clearKeyFrames();
    // A frame with equal start and end holds the letter still for the delay. Both mutators get it,
    // or turning and moving would drift apart. The first letter, with delay 0, needs none.
    if (delay > 0) {
        locationMutator->addKeyFrame(LocationKeyFrame(delay, start.x, start.y, start.x, start.y));
        angleMutator->addKeyFrame(AngleKeyFrame(delay, start.angle, start.angle));
    }
    locationMutator->addKeyFrame(LocationKeyFrame(duration, start.x, start.y, targetX, targetY));
    // The shorter way upright.
    angleMutator->addKeyFrame(AngleKeyFrame(duration, start.angle, start.angle < 180 ? 0 : 360));
    locationMutator->start();
    angleMutator->start();
}

void CreditsScreen::LetterAnimation::stopAnimation() {
    setVisible(false);
    locationMutator->stop();
    angleMutator->stop();
    locationMutator->clearKeyFrames();
    angleMutator->clearKeyFrames();
}

void CreditsScreen::LetterAnimation::update(Graphics& g) {
    if (image) {
        g.drawImage(*image, 0, 0);
    }
}

// ---- the screen ----

CreditsScreen::CreditsScreen(int w, int h) : CreditsScreen(w, h, createCredits(), createThanks()) {}

// The offset centres an area 600 or 900 high: a height of 768 gives 84 at the smaller size. It is
// set before the body runs, as the layout below uses it.
CreditsScreen::CreditsScreen(int w, int h, const std::string& credits, const std::string& thanks)
    : ScreenBase(w, h, "CreditsScreen"), verticalOffset((h - (high ? 900 : 600)) / 2) {
    const int mid = w / 2;
    add(std::make_shared<WindowAnimation>(*ImageDefines::getImagePath(std::string(FRAME_IMAGE)),
                                          mid - pick(400, 600), h / 2 - pick(220, 330),
                                          pick(800, 1200), pick(440, 660)))
        ->setVisible(true);
    // Must exist before layOut, which adds the letters to it. One layer for all of them lets
    // visibilityChanged switch them together.
    letterRoot = add(std::make_shared<LayerAnimation>(0, 0, w, h, "CreditsLetters"));
    layOut(credits, 0, 100 + verticalOffset + pick(0, 50), letters);
    // The thanks stand 240 to the right of the credits and begin 140 lower at the smaller size,
    // 360 and 210 at the larger.
    layOut(thanks, 240 + pick(0, 120), 240 + verticalOffset + pick(0, 120), specials);
    creditsBanner =
        std::make_shared<ImageAnimation>(*ImageDefines::getImagePath(std::string(BANNER_IMAGE)),
                                         mid - pick(250, 375), h / 2 - pick(270, 405));
    creditsBanner->setVisible(true);
    add(creditsBanner);
    returnButton = add(ButtonDefines::createDefaultButton(
        "Return", mid - pick(100, 150), h - pick(80, 120) - verticalOffset, pick(200, 300), this));
}

void CreditsScreen::layOut(const std::string& text, int shiftX, int top,
                           std::vector<std::shared_ptr<LetterAnimation>>& into) {
    if (!hasVisibleCharacters(text)) {
        return;
    }
    const FontMetrics metrics(FontDefines::getDefaultLabelFont());
    const int lineHeight = metrics.getHeight();
    const int blank = metrics.charWidth(U' ');
    // Each group's heading in orange, the names under it in white.
    Color colour = ColorDefines::ORANGE_TEXT_COLOR;
    const std::vector<std::string> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // An empty line draws nothing but still counts in i, so it leaves a gap and makes the next
        // line a heading.
        if (line.empty()) {
            colour = ColorDefines::ORANGE_TEXT_COLOR;
            continue;
        }
        int x = width / 2 - metrics.stringWidth(line) / 2 + shiftX;
        const int y = int(i) * lineHeight + top;
        // Decoded to whole characters, so one that takes several bytes still becomes a single
        // letter.
        for (const char32_t c : Text::decode(line)) {
            if (c == U' ') {
                x += blank;
                continue;
            }
            auto node = std::make_shared<LetterAnimation>(*this, x, y, c, colour);
            letterRoot->addChild(node);
            into.push_back(node);
            // Advances by the node's own width, which is the fallback when the font gives none, so
            // the next letter does not land on top of it.
            x += node->getWidth();
        }
        colour = ColorDefines::WHITE_TEXT_COLOR;
    }
}

// The blank lines carry the layout: the line after one is a heading. An entry too long for one
// line therefore continues on the next without a blank between.
std::string CreditsScreen::createCredits() {
    return "\n"
           "Design and Programming\n"
           "the Quarnhall developers\n"
           "\n"
           "Pictures, Sound, Music\n"
           "the Quarnhall developers\n"
           "\n"
           "Graphics and Input\n"
           "SDL2, cairo, Pango\n"
           "fontconfig\n"
           "\n"
           "Sound\n"
           "libogg, libvorbis\n"
           "FluidSynth, TimGM6mb\n"
           "\n"
           "Fonts\n"
           "DejaVu Sans, Serif, Mono\n"
           "\n"
           "Networking and Files\n"
           "libcurl, libzip, OpenSSL\n";
}

std::string CreditsScreen::createThanks() {
    return "\n"
           "Thanks to\n"
           "our players\n"
           "the Debian project\n"
           "the library authors\n";
}

std::shared_ptr<Animation> CreditsScreen::getFocusTarget() {
    return returnButton;
}

// Whatever the key, an event of Return leaves the screen.
void CreditsScreen::actionPerformed(ActionEvent& event) {
    if (event.getSource() == returnButton.get()) {
        send(ButtonDefines::CREDITS_BUTTON);
    }
}

void CreditsScreen::visibilityChanged(bool shown) {
    // On showing, the letters are put at their starts before the layer becomes visible, so they
    // are not seen at their old places.
    if (shown) {
        startLetters();
    } else {
        stopLetters();
    }
    letterRoot->setVisible(shown);
}

// The first letter starts at once. The gap to the next shrinks by 1 each time until it reaches
// LAST_GAP: the second waits FIRST_GAP - 1, the third FIRST_GAP - 2 more. Delay and gap carry over
// into the second list, so the thanks follow the last letter of the credits.
void CreditsScreen::startLetters() {
    int delay = 0;
    int gap = FIRST_GAP;
    // Pointers to the two lists, since listing the vectors themselves would copy them.
    for (const auto* block : {&letters, &specials}) {
        for (const auto& letter : *block) {
            letter->startAnimation(FLIGHT_TIME, delay);
            gap = std::max(LAST_GAP, gap - 1);
            delay += gap;
        }
    }
}

void CreditsScreen::stopLetters() {
    for (const auto* block : {&letters, &specials}) {
        for (const auto& letter : *block) {
            letter->stopAnimation();
        }
    }
}

} // namespace quarn
