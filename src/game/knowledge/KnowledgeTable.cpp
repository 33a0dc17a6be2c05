/*
 * Answers lookups by entry value over fixed rows. indexOf turns a one-bit value into a row number
 * or -1, and the getters turn a missing row or column into an empty result or 0. The name forms
 * are worked out once, at construction.
 */
#include "knowledge/KnowledgeTable.h"

#include "util/BitDefines.h"

#include <cctype>

namespace quarn {

// Reads rows_ and not the parameter, which has been moved from. The three forms must stay in the
// order of TITLE, SENTENCE and LOWER, which index them.
KnowledgeTable::KnowledgeTable(std::vector<Row> rows) : rows_(std::move(rows)) {
    names_.reserve(rows_.size());
    for (const auto& row : rows_) {
        names_.push_back({row.name, toSentenceForm(row.name), toLowerForm(row.name)});
    }
}

int KnowledgeTable::indexOf(int value) const {
    const int index = BitDefines::getBit(value);
    return index >= 0 && index < getEntries() ? index : -1;
}

std::optional<std::string> KnowledgeTable::getName(int value, int form) const {
    const int index = indexOf(value);
    if (index < 0 || form < TITLE || form > LOWER) {
        return std::nullopt;
    }
    return names_[static_cast<std::size_t>(index)][static_cast<std::size_t>(form)];
}

std::optional<std::string> KnowledgeTable::getText(int value, int column) const {
    const int index = indexOf(value);
    if (index < 0) {
        return std::nullopt;
    }
    const auto& texts = rows_[static_cast<std::size_t>(index)].texts;
    // Rows may be short: a curse has no texts, so every column ends here.
    if (column < 0 || column >= static_cast<int>(texts.size())) {
        return std::nullopt;
    }
    return texts[static_cast<std::size_t>(column)];
}

int KnowledgeTable::getNumber(int value, int column) const {
    const int index = indexOf(value);
    if (index < 0) {
        return 0;
    }
    const auto& numbers = rows_[static_cast<std::size_t>(index)].numbers;
    if (column < 0 || column >= static_cast<int>(numbers.size())) {
        return 0;
    }
    return numbers[static_cast<std::size_t>(column)];
}

// The match is exact, case included: "Amulet of Divination" is row 3 of its table and gives 8.
int KnowledgeTable::findByName(const std::optional<std::string>& title) const {
    if (!title) {
        return 0;
    }
    for (int i = 0; i < getEntries(); ++i) {
        if (rows_[static_cast<std::size_t>(i)].name == *title) {
            return BitDefines::BITS[static_cast<std::size_t>(i)];
        }
    }
    return 0;
}

// "Amulet of Fire Ward" becomes "Amulet of fire ward".
std::string KnowledgeTable::toSentenceForm(const std::string& title) {
    std::string sentence = toLowerForm(title);
    if (!sentence.empty()) {
        sentence[0] = title[0];
    }
    return sentence;
}

std::string KnowledgeTable::toLowerForm(const std::string& title) {
    std::string lower = title;
    for (char& c : lower) {
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

} // namespace quarn
