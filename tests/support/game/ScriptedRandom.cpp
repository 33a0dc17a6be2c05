/*
 * Feeds the game's random source from a list of draws written by the test, and fails the test when
 * the game takes more or fewer than that. The script lives in a Source shared between this object
 * and Random, installed on construction and withdrawn on destruction, when leftovers are reported.
 */
#include "support/game/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace quarn::test {

Draw::Draw(double r) : value(r), what(std::to_string(r)) {}

Draw Die::shows(int face) const {
    // For a D6 showing 4 the draw is 3.5 / 6, about 0.583, midway between 3/6 and 4/6.
    if (face < 1 || face > size) {
        ADD_FAILURE() << "ScriptedRandom: a D" << size << " cannot show " << face;
    }
    // The middle of the face's share of [0, 1), so that rounding never tips it over.
    return Draw((face - 0.5) / size, "D" + std::to_string(size) + " shows " + std::to_string(face));
}

class ScriptedRandom::Source : public Random::Source {
public:
    explicit Source(std::vector<Draw> draws) : draws_(std::move(draws)) {}

    double next() override {
        // The lock lets draws come from one thread while another adds to the script or asks for
        // the counts.
        std::lock_guard lock(mutex_);
        // Draws past the end are counted too: five taken from a script of three make drawn() 5.
        const std::size_t number = ++taken_;
        if (number > draws_.size()) {
            ADD_FAILURE() << "ScriptedRandom: draw " << number << " goes past the script of "
                          << draws_.size() << " draws";
            // The failure doesn't stop the caller, which still needs a number to go on with.
            return 0.0;
        }
        return draws_[number - 1].value;
    }

    void add(std::initializer_list<Draw> draws) {
        std::lock_guard lock(mutex_);
        draws_.insert(draws_.end(), draws);
    }
    int drawn() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(taken_);
    }
    int remaining() const {
        std::lock_guard lock(mutex_);
        // The comparison comes first because the unsigned subtraction would wrap once more draws
        // were taken than scripted.
        return taken_ >= draws_.size() ? 0 : static_cast<int>(draws_.size() - taken_);
    }
    void reportUnused() const {
        std::lock_guard lock(mutex_);
        if (taken_ < draws_.size()) {
            // The count taken is also the index of the first unused draw: after three of five,
            // draws_[3] is reported as draw 4.
            ADD_FAILURE() << "ScriptedRandom: " << draws_.size() - taken_ << " of " << draws_.size()
                          << " scripted draws were not used; the first is draw " << taken_ + 1
                          << " (" << draws_[taken_].what << ")";
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<Draw> draws_;
    std::size_t taken_ = 0;
};

ScriptedRandom::ScriptedRandom(std::initializer_list<Draw> draws)
    : ScriptedRandom(std::vector<Draw>(draws)) {}

ScriptedRandom::ScriptedRandom(std::vector<Draw> draws)
    : source_(std::make_shared<Source>(std::move(draws))) {
    Random::setSource(source_);
}

ScriptedRandom::~ScriptedRandom() {
    Random::setSource(nullptr);
    source_->reportUnused();
}

void ScriptedRandom::add(std::initializer_list<Draw> draws) {
    source_->add(draws);
}

int ScriptedRandom::drawn() const {
    return source_->drawn();
}

int ScriptedRandom::remaining() const {
    return source_->remaining();
}

} // namespace quarn::test
