#pragma once

#include "util/Random.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// Integer sequences, uniform shuffles (drawing from the shared random source) and integer arrays
// to and from separated text. "None" is std::nullopt. Only class operations.
class ArrayUtils {
public:
    // What stringToArray puts in place of a piece that is not a number.
    static constexpr int NOT_A_NUMBER = -2147483647 - 1;

    ArrayUtils() = delete;

    // 0, 1, ... n - 1; none when n is 0 or less.
    static std::optional<std::vector<int>> getSequentialArray(int n);
    // 0 to n - 1 in uniformly random order; none when n is 0 or less.
    static std::optional<std::vector<int>> getRandomizedArray(int n);
    // Shuffles in place with one draw per position; arrays shorter than 2 are left alone
    // without a draw.
    static void randomize(std::vector<int>& array);
    // Puts the elements in uniformly random order in place; the elements are moved, not copied.
    // Draws once per element, a one-element list included.
    template <typename T>
    static void randomizeObjects(std::vector<T>& list);
    // The numbers in decimal with the separator between them; none for an empty array.
    static std::optional<std::string> arrayToString(const std::vector<int>& array, char separator);
    // The integers of a separated text. Empty pieces at the end are dropped; a piece that is not
    // an optionally minus-signed decimal int gives NOT_A_NUMBER. None for a missing text or one
    // of separators only; the empty text gives one NOT_A_NUMBER.
    static std::optional<std::vector<int>> stringToArray(std::optional<std::string_view> text,
                                                         char separator);
};

template <typename T>
void ArrayUtils::randomizeObjects(std::vector<T>& list) {
    if (list.empty()) {
        return;
    }
    if (list.size() == 1) {
        Random::uniform(); // a one-element list draws once too, keeping seeded runs in step
        return;
    }
    const auto order = getRandomizedArray(static_cast<int>(list.size()));
    std::vector<T> shuffled;
    shuffled.reserve(list.size());
    for (int index : *order) {
        shuffled.push_back(std::move(list[static_cast<std::size_t>(index)]));
    }
    list.clear();
    for (auto& element : shuffled) {
        list.push_back(std::move(element));
    }
}

} // namespace quarn
