#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarn::xml_detail {

// Copies of pieces of a larger text (names and values that the reader takes from the text it
// reads). Most are short enough for the buffer inside std::string; such a piece is copied as 15
// units, a copy of fixed size that the compiler writes out in place of a library call, and then
// cut to its size. That reads past the piece, so it is done only where the larger text goes on
// for at least 15 units from the piece's start (textEnd is the end of the larger text).

inline bool fitsFixedCopy(std::string_view piece, const char* textEnd) {
    return piece.size() < 16 && textEnd - piece.data() >= 15;
}

inline std::string copyPiece(std::string_view piece, const char* textEnd) {
    const bool fixed = fitsFixedCopy(piece, textEnd);
    std::string copy = fixed ? std::string(piece.data(), 15) : std::string(piece);
    if (fixed) {
        copy.resize(piece.size());
    }
    return copy;
}

inline void emplacePiece(std::optional<std::string>& out, std::string_view piece,
                         const char* textEnd) {
    if (fitsFixedCopy(piece, textEnd)) {
        out.emplace(piece.data(), 15);
        out->resize(piece.size());
    } else {
        out.emplace(piece);
    }
}

} // namespace quarn::xml_detail
