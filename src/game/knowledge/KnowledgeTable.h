#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The rows of one knowledge table, entry i standing for the bit value 2 to the power i. Each
// row has a name in three forms (title "Cure Disease", sentence "Cure disease", lower "cure
// disease", the last two made from the first) and the table's own text and number columns.
// Every lookup takes one entry's bit value: anything else (0, a negative value, several bits,
// a bit beyond the last entry) gives none, or 0 for a number.
class KnowledgeTable {
public:
    static constexpr int TITLE = 0;
    static constexpr int SENTENCE = 1;
    static constexpr int LOWER = 2;

    struct Row {
        std::string name;
        std::vector<std::optional<std::string>> texts;
        std::vector<int> numbers;
    };

    explicit KnowledgeTable(std::vector<Row> rows);

    int getEntries() const { return static_cast<int>(rows_.size()); }
    // The entry's index, -1 when the value is not exactly one entry's bit.
    int indexOf(int value) const;
    std::optional<std::string> getName(int value, int form) const;
    std::optional<std::string> getText(int value, int column) const;
    int getNumber(int value, int column) const;
    // The bit of the first entry whose title form equals the text exactly; 0 for none.
    int findByName(const std::optional<std::string>& title) const;

    // Every letter after the first in lower case.
    static std::string toSentenceForm(const std::string& title);
    static std::string toLowerForm(const std::string& title);

private:
    std::vector<Row> rows_;
    std::vector<std::array<std::string, 3>> names_;
};

} // namespace quarn
