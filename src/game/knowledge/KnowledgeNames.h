#pragma once

#include "knowledge/KnowledgeTable.h"

#include <optional>
#include <string>

namespace quarn {

// The three name lookups that every knowledge table class offers, over the table that the class
// T gives through its static table().
template <class T>
class KnowledgeNames {
public:
    // "Cure Disease"; none for a value that is not exactly one entry's bit.
    static std::optional<std::string> getName(int value) {
        return T::table().getName(value, KnowledgeTable::TITLE);
    }
    // "Cure disease".
    static std::optional<std::string> getUpperCaseName(int value) {
        return T::table().getName(value, KnowledgeTable::SENTENCE);
    }
    // "cure disease".
    static std::optional<std::string> getLowerCaseName(int value) {
        return T::table().getName(value, KnowledgeTable::LOWER);
    }
};

} // namespace quarn
