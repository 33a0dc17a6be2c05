/*
 * Makes, shuffles, prints and parses int arrays. Having no array to give is reported as an empty
 * optional, while a single bad number in a text becomes NOT_A_NUMBER in its place, so the other
 * values keep their positions.
 */
#include "util/ArrayUtils.h"

#include "util/Random.h"

#include <charconv>
#include <numeric>

namespace quarn {

namespace {
int parsePiece(std::string_view piece) {
    // from_chars takes no '+' and no blanks, exactly the accepted form.
    int value = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, error] = std::from_chars(piece.data(), end, value);
    // The parse must use up the whole piece: "12x" stops at the x and is refused, as are an empty
    // piece and a number too large for int.
    if (piece.empty() || error != std::errc() || ptr != end) {
        return ArrayUtils::NOT_A_NUMBER;
    }
    return value;
}
} // namespace

std::optional<std::vector<int>> ArrayUtils::getSequentialArray(int n) {
    if (n <= 0) {
        return std::nullopt;
    }
    std::vector<int> array(static_cast<std::size_t>(n));
    std::iota(array.begin(), array.end(), 0);
    return array;
}

std::optional<std::vector<int>> ArrayUtils::getRandomizedArray(int n) {
    auto array = getSequentialArray(n);
    if (array) {
        randomize(*array);
    }
    return array;
}

void ArrayUtils::randomize(std::vector<int>& array) {
    const std::size_t length = array.size();
    if (length < 2) {
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const double r = Random::uniform();
        // Picks from the part not yet fixed, i to length - 1, so each step settles one position.
        // With length 5, i = 2 and r = 0.5 the sum is 3.5, which truncates to 3.
        auto j =
            static_cast<std::size_t>(r * static_cast<double>(length - i) + static_cast<double>(i));
        if (j >= length) {
            j = length - 1; // rounding of r close to 1 for very long arrays
        }
        std::swap(array[i], array[j]);
    }
}

std::optional<std::string> ArrayUtils::arrayToString(const std::vector<int>& array,
                                                     char separator) {
    if (array.empty()) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < array.size(); ++i) {
        // The separator goes before every element but the first, so 1, 2, 3 with a comma gives
        // "1,2,3" with none at the end.
        if (i > 0) {
            text.push_back(separator);
        }
        text += std::to_string(array[i]);
    }
    return text;
}

std::optional<std::vector<int>> ArrayUtils::stringToArray(std::optional<std::string_view> text,
                                                          char separator) {
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text->find(separator, start);
        // The last piece has no separator after it, so npos is passed on and substr takes the rest
        // of the text.
        pieces.push_back(text->substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // The empty text stays one empty piece; otherwise trailing empty pieces are dropped.
    if (!text->empty()) {
        // With a comma, "1,2,," gives 1 and 2, while "1,,2" keeps its inner gap as NOT_A_NUMBER. A
        // text of separators alone loses all its pieces and gives no array.
        while (!pieces.empty() && pieces.back().empty()) {
            pieces.pop_back();
        }
    }
    if (pieces.empty()) {
        return std::nullopt;
    }
    std::vector<int> array;
    array.reserve(pieces.size());
    for (auto piece : pieces) {
        array.push_back(parsePiece(piece));
    }
    return array;
}

} // namespace quarn
