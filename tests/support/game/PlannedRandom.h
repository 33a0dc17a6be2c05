#pragma once

#include "util/Random.h"

#include <memory>
#include <vector>

namespace quarn::test {

// Answers the planned draws first, then goes on with a seeded source of its own, for the lifetime
// of the object: a test plans the draws it is about (a kind, a die) and leaves the many draws of
// building a creature afterwards unplanned.
class PlannedRandom {
public:
    explicit PlannedRandom(std::vector<double> planned)
        : source_(std::make_shared<Source>(std::move(planned))) {
        Random::setSource(source_);
    }
    ~PlannedRandom() { Random::setSource(nullptr); }
    PlannedRandom(const PlannedRandom&) = delete;
    PlannedRandom& operator=(const PlannedRandom&) = delete;

    // How many of the planned draws were taken.
    std::size_t used() const { return source_->used; }

private:
    struct Source : Random::Source {
        explicit Source(std::vector<double> draws) : planned(std::move(draws)) {}
        double next() override {
            return used < planned.size() ? planned[used++] : rest.nextDouble();
        }
        std::vector<double> planned;
        std::size_t used = 0;
        Random rest{7};
    };
    std::shared_ptr<Source> source_;
};

} // namespace quarn::test
