/*
 * Supplies the disease names in the order of their bits, not of the alphabet: Rotting Flesh comes
 * last because its value is 256, bit 8.
 */
#include "knowledge/Diseases.h"

#include "knowledge/KnowledgeTable.h"

namespace quarn {

const KnowledgeTable& Diseases::table() {
    static const KnowledgeTable rows({
        {"Aching Muscle", {}, {}},
        {"Bloody Flux", {}, {}},
        {"Bone Plague", {}, {}},
        {"Burning Lung", {}, {}},
        {"Dungeon Fever", {}, {}},
        {"Itching Groin", {}, {}},
        {"Putrid Breath", {}, {}},
        {"Swollen Joint", {}, {}},
        {"Rotting Flesh", {}, {}},
    });
    return rows;
}

} // namespace quarn
