/*
 * Keeps eight counters that are filled from comma-separated text, changed by id and written back
 * as text. Ids outside the array are turned away before it is touched. Changing a counter and
 * copying the object take the lock, and both forms of inc add through the same wrapping sum.
 */
#include "creatures/Statistics.h"

#include "util/ArrayUtils.h"

namespace quarn {

namespace {

// Adds without signed overflow: the sum wraps as an unsigned 32-bit number.
int wrappingAdd(int value, int amount) {
    // The sum is made unsigned because signed overflow is undefined: 2147483647 plus 1 gives
    // -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}

} // namespace

Statistics::Statistics(const std::optional<std::string>& text) {
    if (!text) {
        return;
    }
    auto numbers = ArrayUtils::stringToArray(*text, ',');
    if (!numbers || numbers->empty() || numbers->size() > STATISTICS) {
        return;
    }
    for (std::size_t i = 0; i < numbers->size(); ++i) {
        statistics[i] = (*numbers)[i];
    }
}

Statistics::Statistics(const Statistics& other) {
    // Locks the source, so no set or inc can change it halfway through the copy; the new object
    // starts with a lock of its own.
    std::lock_guard guard(other.lock);
    statistics = other.statistics;
}

std::string Statistics::toString() const {
    std::string text;
    for (int i = 0; i < STATISTICS; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(statistics[i]);
    }
    return text;
}

int Statistics::get(int id) const {
    return isValid(id) ? statistics[id] : -1;
}

void Statistics::set(int id, int value) {
    if (!isValid(id)) {
        return;
    }
    std::lock_guard guard(lock);
    statistics[id] = value;
}

void Statistics::inc(int id) {
    if (!isValid(id)) {
        return;
    }
    std::lock_guard guard(lock);
    statistics[id] = wrappingAdd(statistics[id], 1);
}

void Statistics::inc(int id, int amount) {
    if (!isValid(id) || amount <= 0) {
        return;
    }
    std::lock_guard guard(lock);
    statistics[id] = wrappingAdd(statistics[id], amount);
}

} // namespace quarn
