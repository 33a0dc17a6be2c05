#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace quarn {

// The hero's game counters, saved as one comma-separated attribute. The counters wrap as
// unsigned 32-bit numbers, so a loaded counter near the top of the range never overflows.
class Statistics {
public:
    static constexpr int STATISTICS = 8;

    static constexpr int TURNS_PLAYED = 0;
    static constexpr int REFLEX_SAVES = 1;
    static constexpr int TRAPS_FOUND = 2;
    static constexpr int GOLD_SPENT = 3;
    // Counter 4 is spare and never changed by the game.
    static constexpr int GRAVES_CREATED = 5;
    static constexpr int TIMES_DIED = 6;
    static constexpr int MAPS_UPLOADED = 7;

    Statistics() = default;
    // Reads the text form: one to eight decimal numbers fill the counters from 0 up; more than
    // eight, or none, leave every counter 0. A part that is no number reads as -2147483648.
    explicit Statistics(const std::optional<std::string>& text);
    Statistics(const Statistics& other);
    Statistics& operator=(const Statistics&) = delete;

    // The eight counters in decimal joined by commas.
    std::string toString() const;

    // The counter with that id; -1 for an id outside 0..7.
    int get(int id) const;
    // Ignored for an id outside 0..7.
    void set(int id, int value);
    void inc(int id);
    // Ignored for an id outside 0..7 or an amount of 0 or less.
    void inc(int id, int amount);

private:
    static bool isValid(int id) { return id >= 0 && id < STATISTICS; }

    std::array<int, STATISTICS> statistics{};
    mutable std::recursive_mutex lock;
};

} // namespace quarn
