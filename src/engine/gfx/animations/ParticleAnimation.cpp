/*
 * Runs a particle effect: setData() turns an XML tree into emitters, start() puts their particles
 * at their origins and sets the clock times, and update() moves and draws them frame by frame.
 * Times are Clock milliseconds; startTime_ and stopTime_ bracket the current run and shift by
 * duration_ at each loop. Each emitter remembers the mutation it last drew, and its particles
 * carry their last drawn position into the next one. A run finishes through stop(), which chooses
 * the event from the times update() left behind. createImageExplosion() writes an effect as XML
 * text, so it goes through the same reader as a file.
 */
#include "gfx/animations/ParticleAnimation.h"

#include "gfx/ImageManager.h"
#include "platform/Clock.h"
#include "sfx/SoundManager.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "util/Random.h"

#include <cmath>
#include <numbers>

namespace quarn {

namespace {

// Positions far outside any screen are kept here, so that a damaged coordinate cannot overflow.
constexpr std::int64_t POSITION_LIMIT = 1'000'000;

// The fallback stands in only for an absent attribute; a present one is passed on as
// getIntAttribute() reads it, so range checks are left to the callers.
std::int64_t intAttribute(const XMLNode& node, const char* name, std::int64_t fallback) {
    if (!node.getAttribute(name)) {
        return fallback;
    }
    return node.getIntAttribute(name);
}

// Both letter cases count: 'c' and 'C' give 12. The -1 for other characters lies outside 0..15, so
// parseColor() can test for it.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Eight hex digits red, green, blue, alpha; only the first eight characters count.
std::optional<Color> parseColor(const std::string& text) {
    if (text.size() < 8) {
        return std::nullopt;
    }
    int channel[4];
    for (int i = 0; i < 4; ++i) {
        int high = hexDigit(text[2 * std::size_t(i)]);
        int low = hexDigit(text[2 * std::size_t(i) + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "DF" gives 13 * 16 + 15 = 223, so a channel always lies in 0..255.
        channel[i] = high * 16 + low;
    }
    return Color(channel[0], channel[1], channel[2], channel[3]);
}

// Applied to coordinates as they are read and again after each move, so that they fit the int that
// drawing needs.
std::int64_t bounded(std::int64_t v) {
    return std::clamp(v, -POSITION_LIMIT, POSITION_LIMIT);
}

// The integer part of random * n, for n >= 0.
std::int64_t randomBelow(std::int64_t n) {
    return std::int64_t(Random::uniform() * double(n));
}

} // namespace

ParticleAnimation::ParticleAnimation() : Animation("ParticleAnimation") {}

// A null tree is accepted as an empty effect and logs nothing. The location is set even when the
// effect is damaged.
ParticleAnimation::ParticleAnimation(const std::shared_ptr<XMLTree>& tree, int x, int y,
                                     std::string name)
    : Animation(std::move(name)) {
    if (!setData(tree)) {
        Debugger::println("ParticleAnimation: damaged effect", Debugger::DEBUG);
    }
    setLocation(x, y);
}

ParticleAnimation::ParticleAnimation(const std::string& path, int x, int y, std::string name)
    : Animation(std::move(name)) {
    std::shared_ptr<XMLTree> tree = readEffectFile(path);
    // readEffectFile() has already logged its own failure, so a null tree is skipped here without
    // a second line.
    if (tree && !setData(tree)) {
        Debugger::println("ParticleAnimation: damaged effect file " + path, Debugger::DEBUG);
    }
    setLocation(x, y);
}

std::shared_ptr<XMLTree> ParticleAnimation::readEffectFile(const std::string& path) {
    std::optional<std::string> text = FileManager::readFile(path);
    if (!text) {
        Debugger::println("ParticleAnimation: can't read effect file " + path, Debugger::DEBUG);
        return nullptr;
    }
    auto tree = XMLTree::create(*text);
    if (!tree->getRoot()) {
        Debugger::println("ParticleAnimation: damaged effect file " + path, Debugger::DEBUG);
        return nullptr;
    }
    return tree;
}

// Ends a running effect without sending an event. The drop shadow flag is a setting of the node,
// not of the effect, and survives.
void ParticleAnimation::clear() {
    setSize(0, 0);
    bgColor_.reset();
    emitters_.clear();
    duration_ = 0;
    startTime_ = currentTime_ = stopTime_ = 0;
    loops_ = 0;
    running_ = false;
    sound_.reset();
}

// May return false with the emitter half filled, so the caller must then discard it. Particles
// only get their number here; spawn() gives them positions.
bool ParticleAnimation::readEmitter(const XMLNode& node, Emitter& emitter) {
    std::int64_t particles = intAttribute(node, "particles", 0);
    if (particles < 0 || particles > MAX_PARTICLES) {
        return false;
    }
    emitter.particles.resize(std::size_t(particles));
    for (int i = 0; i < node.countChildren(); ++i) {
        const XMLNode& m = *node.getChild(i);
        Mutation mutation;
        mutation.distance = intAttribute(m, "distance", 0);
        mutation.direction = intAttribute(m, "direction", 0);
        // A malformed duration never runs, like a duration of 0.
        mutation.duration = std::max<std::int64_t>(intAttribute(m, "duration", 0), 0);
        mutation.spread = intAttribute(m, "spread", 0);
        emitter.mutations.push_back(mutation);
        // The mutations run one after another, so the emitter lasts as long as their sum.
        emitter.duration += mutation.duration;
    }
    if (std::optional<std::string> color = node.getAttribute("color")) {
        std::optional<Color> parsed = parseColor(*color);
        if (!parsed) {
            return false;
        }
        emitter.color = *parsed;
    }
    emitter.x = bounded(intAttribute(node, "x", 0));
    emitter.y = bounded(intAttribute(node, "y", 0));
    // Not below 0, because spawn() draws from 2 * sx + 1 values and randomBelow() needs a count of
    // 0 or more.
    emitter.sx = std::clamp<std::int64_t>(intAttribute(node, "sx", 0), 0, POSITION_LIMIT);
    emitter.sy = std::clamp<std::int64_t>(intAttribute(node, "sy", 0), 0, POSITION_LIMIT);
    emitter.startTime = intAttribute(node, "time", 0);
    return true;
}

// The old effect goes first and the new one is collected in locals, stored only once everything
// has been read. Each early return therefore leaves an empty node, never a partial effect.
bool ParticleAnimation::setData(const std::shared_ptr<XMLTree>& tree) {
    markChanged();
    clear();
    if (!tree) {
        return true;
    }
    XMLNode::Ptr root = tree->getRoot();
    if (!root) {
        return false;
    }
    std::optional<Color> background;
    if (std::optional<std::string> text = root->getAttribute("bgcolor")) {
        background = parseColor(*text);
        if (!background) {
            return false;
        }
    }
    std::vector<Emitter> emitters;
    std::int64_t length = 0;
    for (int i = 0; i < root->countChildren(); ++i) {
        Emitter emitter;
        if (!readEmitter(*root->getChild(i), emitter)) {
            return false;
        }
        // The effect lasts until its latest emitter ends: one with time 200 and mutations of 300
        // and 100 needs 600 ms.
        length = std::max(length, emitter.startTime + emitter.duration);
        emitters.push_back(std::move(emitter));
    }
    std::int64_t width = intAttribute(*root, "width", 0);
    std::int64_t height = intAttribute(*root, "height", 0);
    setSize(int(std::max<std::int64_t>(width, 0)), int(std::max<std::int64_t>(height, 0)));
    bgColor_ = background;
    emitters_ = std::move(emitters);
    duration_ = length;
    return true;
}

void ParticleAnimation::spawn(Emitter& emitter) {
    // No mutation drawn yet, so the next drawEmitter() call picks fresh directions even if it
    // lands on the mutation drawn last in the previous loop.
    emitter.mutation = -1;
    for (Particle& p : emitter.particles) {
        // With a random number below 1, sx = 3 draws 0..6 and shifts it to -3..3, centred on the
        // emitter.
        std::int64_t ox = randomBelow(2 * emitter.sx + 1) - emitter.sx;
        std::int64_t oy = randomBelow(2 * emitter.sy + 1) - emitter.sy;
        // x1 and y1 must be set too: the first mutation takes its starting point from them.
        p.x0 = p.x1 = emitter.x + ox;
        p.y0 = p.y1 = emitter.y + oy;
        p.direction = 0;
    }
}

void ParticleAnimation::fire(int id) {
    AnimationEvent event(id, this);
    processAnimationEvent(event);
}

// An effect of no length is ignored, without an event. A call during a run starts over and sends
// no stopped event for the old run.
void ParticleAnimation::start(int loops, std::int64_t delay, std::optional<std::string> sound) {
    if (duration_ <= 0) {
        return;
    }
    for (Emitter& emitter : emitters_) {
        spawn(emitter);
    }
    std::int64_t now = Clock::millis();
    currentTime_ = now;
    // At time 1000 with a length of 500 and a delay of 200, the run starts at 1200 and stops at
    // 1700.
    stopTime_ = now + duration_ + delay;
    startTime_ = now + delay;
    loops_ = loops;
    running_ = true;
    markChanged();
    sound_.reset();
    if (sound && delay == 0) {
        if (!SoundManager::isManagedSoundPlaying(*sound)) {
            SoundManager::playManagedSound(*sound);
        }
    } else {
        // Kept until update() reaches the delayed start.
        sound_ = std::move(sound);
    }
    fire(AnimationEvent::ANIMATION_STARTED);
    setVisible(true);
}

void ParticleAnimation::stop() {
    if (!running_) {
        return;
    }
    // Must be read before the times are reset below. Only a run whose last update() reached
    // stopTime_ counts as ended.
    bool ended = currentTime_ >= stopTime_;
    running_ = false;
    startTime_ = stopTime_ = currentTime_ = 0;
    sound_.reset();
    setVisible(false);
    // Sent last, when the state is already reset, so that a listener may call start() from here.
    fire(ended ? AnimationEvent::ANIMATION_ENDED : AnimationEvent::ANIMATION_STOPPED);
}

void ParticleAnimation::update(Graphics& g) {
    if (!running_) {
        return;
    }
    std::int64_t now = Clock::millis();
    currentTime_ = now;
    if (now >= stopTime_) {
        // A count of 1 drops to 0 and ends; 3 gives three runs. A count of 0 becomes -1 and is
        // held there, so it never meets 0 and repeats.
        --loops_;
        if (loops_ == 0) {
            stop();
            return;
        }
        if (loops_ < 0) {
            loops_ = -1;
        }
        // Moved by the length rather than set to now, so a late frame does not delay the later
        // loops. The start delay applies to the first run only.
        startTime_ += duration_;
        stopTime_ += duration_;
        for (Emitter& emitter : emitters_) {
            spawn(emitter);
        }
        fire(AnimationEvent::ANIMATION_LOOPED);
        if (!running_) {
            return; // a listener stopped it
        }
    }
    if (sound_ && now >= startTime_) {
        if (!SoundManager::isManagedSoundPlaying(*sound_)) {
            SoundManager::playManagedSound(*sound_);
        }
        // Forgotten once due, so later loops do not play it again.
        sound_.reset();
    }
    // Filled during the start delay as well, before any particle is due.
    if (bgColor_) {
        g.setColor(*bgColor_);
        g.fillRect(0, 0, getWidth(), getHeight());
    }
    // Negative during the start delay, which holds back emitters whose own time is 0 or more.
    std::int64_t t = now - startTime_;
    for (Emitter& emitter : emitters_) {
        if (emitter.startTime <= t) {
            drawEmitter(g, emitter, t - emitter.startTime);
        }
    }
}

void ParticleAnimation::drawEmitter(Graphics& g, Emitter& emitter, std::int64_t elapsed) {
    if (emitter.mutations.empty() || elapsed >= emitter.duration) {
        return;
    }
    int current = -1;
    std::int64_t begin = 0;
    std::int64_t sum = 0;
    // Finds the mutation covering the elapsed time. With durations 475 and 25, elapsed 480 passes
    // the first and gives the second, with begin = 475. A duration of 0 can't satisfy end >
    // elapsed, so the division below never meets one.
    for (std::size_t i = 0; i < emitter.mutations.size(); ++i) {
        std::int64_t end = sum + emitter.mutations[i].duration;
        if (end > elapsed) {
            current = int(i);
            begin = sum;
            break;
        }
        sum = end;
    }
    if (current < 0) {
        return;
    }
    const Mutation& m = emitter.mutations[std::size_t(current)];
    // A new mutation starts from the last drawn position, not the computed end of the previous
    // one, so particles don't jump between frames. Each direction is drawn once here and then
    // kept, which makes the path straight.
    if (current != emitter.mutation) {
        for (Particle& p : emitter.particles) {
            p.x0 = p.x1;
            p.y0 = p.y1;
            p.direction = m.direction;
            if (m.spread > 0) {
                // A spread of 360 adds -180..179 degrees, a full circle.
                p.direction += randomBelow(m.spread) - m.spread / 2;
            }
        }
    }
    // The share of the mutation that has passed, from 0 to just below 1: 5 of 25 ms gives 0.2.
    double f = double(elapsed - begin) / double(m.duration);
    for (Particle& p : emitter.particles) {
        std::int64_t px = p.x0;
        std::int64_t py = p.y0;
        if (m.distance > 0) {
            // Direction 0 points up and angles grow clockwise: 0 becomes 90 degrees, whose sine of
            // 1 lowers y; 90 becomes 180, whose cosine of -1 raises x.
            double a = double(p.direction + 90) * std::numbers::pi / 180.0;
            double travelled = double(m.distance) * f;
            px = bounded(p.x0 - std::int64_t(std::cos(a) * travelled));
            py = bounded(p.y0 - std::int64_t(std::sin(a) * travelled));
        }
        if (dropShadow_) {
            g.setColor(SHADOW);
            g.fillRect(int(px), int(py) + 1, 1, 1);
        }
        g.setColor(emitter.color);
        g.fillRect(int(px), int(py), 1, 1);
        p.x1 = px;
        p.y1 = py;
    }
    emitter.mutation = current;
}

// An unknown index gives an empty list. Before the first drawing these are the spawn positions.
std::vector<std::pair<int, int>> ParticleAnimation::getParticlePositions(int emitter) const {
    std::vector<std::pair<int, int>> out;
    if (emitter < 0 || emitter >= int(emitters_.size())) {
        return out;
    }
    for (const Particle& p : emitters_[std::size_t(emitter)].particles) {
        out.emplace_back(int(p.x1), int(p.y1));
    }
    return out;
}

std::shared_ptr<XMLTree>
ParticleAnimation::createImageExplosion(const std::shared_ptr<Image>& image) {
    // 0 and -1 make the full overload choose its default duration and distance.
    return createImageExplosion(image, 0, -1, 1);
}

std::shared_ptr<XMLTree>
ParticleAnimation::createImageExplosion(const std::shared_ptr<Image>& image, int duration) {
    return createImageExplosion(image, duration, -1, 1);
}

std::shared_ptr<XMLTree>
ParticleAnimation::createImageExplosion(const std::shared_ptr<Image>& image, int duration,
                                        int distance) {
    return createImageExplosion(image, duration, distance, 1);
}

std::shared_ptr<XMLTree>
ParticleAnimation::createImageExplosion(const std::shared_ptr<Image>& image, int duration,
                                        int distance, int particles) {
    if (!image) {
        return nullptr;
    }
    int w = image->getWidth();
    int h = image->getHeight();
    if (duration <= 0) {
        duration = 500;
    }
    if (distance < 0) {
        // An image of 32 by 16 gives a distance of 12.
        distance = (w + h) / 4;
    }
    if (particles < 1) {
        particles = 1;
    }
    auto attr = [](const char* name, const std::string& value) {
        return std::string(" ") + name + "=\"" + value + "\"";
    };
    std::string text =
        "<anim" + attr("width", std::to_string(w)) + attr("height", std::to_string(h)) + ">\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t pixel = image->getRGB(x, y);
            // Alpha is the top byte, so 63 is skipped and 64 kept.
            if ((pixel >> 24) <= 63) {
                continue;
            }
            text += "  <emitter" + attr("x", std::to_string(x)) + attr("y", std::to_string(y)) +
                    attr("sx", "0") + attr("sy", "0") +
                    attr("particles", std::to_string(particles)) + attr("time", "0") +
                    attr("color", ImageManager::pixelToHexString(pixel)) + ">\n";
            // Two mutations fill the duration: with 500 ms, particles fly in random directions for
            // 475 ms and then rest for 25 ms where they were last drawn.
            text += "    <mutation" + attr("distance", std::to_string(distance)) +
                    attr("duration", std::to_string(duration - 25)) + attr("spread", "360") +
                    "/>\n";
            text += "    <mutation" + attr("distance", "0") + attr("duration", "25") +
                    attr("spread", "0") + "/>\n";
            text += "  </emitter>\n";
        }
    }
    text += "</anim>\n";
    return XMLTree::create(text);
}

} // namespace quarn
