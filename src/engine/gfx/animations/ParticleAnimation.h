#pragma once

#include "gfx/Animation.h"
#include "platform/Color.h"
#include "platform/Image.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// A particle effect: a set of emitters, each spawning one-pixel particles around a point and
// moving all of them through timed straight segments (mutations), each in a direction with a
// random spread. Effects come from effect files (an "anim" root with "emitter" children holding
// "mutation" children) or from an image that bursts into its own pixels. The node reports
// started, looped, stopped and ended to its animation listeners.
class ParticleAnimation : public Animation {
public:
    static constexpr Color SHADOW{0, 0, 0, 159};
    // More particles than this in one emitter mark the file as damaged.
    static constexpr int MAX_PARTICLES = 100000;

    // Empty: size 0 by 0 until setData loads an effect.
    ParticleAnimation();
    ParticleAnimation(const std::shared_ptr<XMLTree>& tree, int x = 0, int y = 0,
                      std::string name = "ParticleAnimation");
    // Reads and parses the effect file below the base path; a missing or damaged file leaves
    // the node empty after a log line.
    explicit ParticleAnimation(const std::string& path, int x = 0, int y = 0,
                               std::string name = "ParticleAnimation");

    // The file parsed into a tree, or none after a log line when it is missing or not XML.
    static std::shared_ptr<XMLTree> readEffectFile(const std::string& path);

    void update(Graphics& g) override;
    // Particles move in every frame while the effect runs.
    bool changesByItself() const override { return running_; }
    std::int64_t getLength() const { return duration_; }
    int getLoops() const { return loops_; }
    bool isRunning() const { return running_; }
    bool isDropShadow() const { return dropShadow_; }
    // Replaces the whole effect; none empties the node. False when the tree is damaged (no root,
    // a malformed colour, a malformed, negative or oversized particle count); the node is then
    // left empty.
    bool setData(const std::shared_ptr<XMLTree>& tree);
    void setDropShadow(bool flag) {
        dropShadow_ = flag;
        markChanged();
    }
    void start() { start(1, 0, std::nullopt); }
    // 0 or a negative count repeats until stop.
    void start(int loops) { start(loops, 0, std::nullopt); }
    void start(int loops, std::int64_t delay) { start(loops, delay, std::nullopt); }
    void start(int loops, std::int64_t delay, std::optional<std::string> sound);
    void stop();
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

    // An effect tree in which every pixel of the image whose alpha is above 63 becomes an
    // emitter of its colour; none without an image. Duration 500 ms when 0 or less is given,
    // distance (width + height) / 4 when negative, 1 particle when less than 1.
    static std::shared_ptr<XMLTree> createImageExplosion(const std::shared_ptr<Image>& image);
    static std::shared_ptr<XMLTree> createImageExplosion(const std::shared_ptr<Image>& image,
                                                         int duration);
    static std::shared_ptr<XMLTree> createImageExplosion(const std::shared_ptr<Image>& image,
                                                         int duration, int distance);
    static std::shared_ptr<XMLTree> createImageExplosion(const std::shared_ptr<Image>& image,
                                                         int duration, int distance, int particles);

    // Where the particles of an emitter were last drawn (for tests and diagnostics).
    int countEmitters() const { return int(emitters_.size()); }
    std::vector<std::pair<int, int>> getParticlePositions(int emitter) const;

private:
    struct Particle {
        std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::int64_t direction = 0;
    };
    struct Mutation {
        std::int64_t distance = 0, direction = 0, duration = 0, spread = 0;
    };
    struct Emitter {
        std::vector<Particle> particles;
        std::vector<Mutation> mutations;
        Color color{255, 255, 255};
        std::int64_t x = 0, y = 0, sx = 0, sy = 0;
        std::int64_t duration = 0;
        std::int64_t startTime = 0;
        int mutation = -1;
    };

    void clear();
    void spawn(Emitter& emitter);
    void drawEmitter(Graphics& g, Emitter& emitter, std::int64_t elapsed);
    void fire(int id);
    static bool readEmitter(const XMLNode& node, Emitter& emitter);

    std::optional<Color> bgColor_;
    std::vector<Emitter> emitters_;
    bool dropShadow_ = false;
    std::optional<std::string> sound_;
    std::int64_t duration_ = 0;
    std::int64_t startTime_ = 0;
    std::int64_t currentTime_ = 0;
    std::int64_t stopTime_ = 0;
    int loops_ = 0;
    bool running_ = false;
};

} // namespace quarn
