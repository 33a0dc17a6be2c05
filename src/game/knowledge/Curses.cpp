/*
 * Supplies the curse names in bit order; their empty text and number lists make getText give
 * nullopt and getNumber 0 for every curse.
 */
#include "knowledge/Curses.h"

#include "knowledge/KnowledgeTable.h"

namespace quarn {

const KnowledgeTable& Curses::table() {
    static const KnowledgeTable rows({
        {"Curse of Agony", {}, {}},
        {"Curse of Envy", {}, {}},
        {"Curse of Gluttony", {}, {}},
        {"Curse of Greed", {}, {}},
        {"Curse of Hunger", {}, {}},
        {"Curse of Lust", {}, {}},
        {"Curse of Pride", {}, {}},
        {"Curse of Sloth", {}, {}},
        {"Curse of Thirst", {}, {}},
        {"Curse of Wrath", {}, {}},
    });
    return rows;
}

} // namespace quarn
