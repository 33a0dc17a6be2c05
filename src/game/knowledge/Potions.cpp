/*
 * Holds the text, cost and probability of each potion and tells which poison or disease a potion
 * carries. The getters pass a potion's bit to the table, which turns it into a row index and
 * answers with none or 0 when the bit fits no row. The two effect lookups leave the table aside
 * and translate the potion's bit into a bit of Poisons or Diseases with a switch. A potion is in
 * at most one of those switches, so a caller can ask both and act on the answer that is not 0.
 */
#include "knowledge/Potions.h"

#include "knowledge/KnowledgeTable.h"

#include "knowledge/Diseases.h"
#include "knowledge/Poisons.h"

namespace quarn {

namespace {

// Column of the row's text list. It can share the value 0 with BASECOST because texts and numbers
// are separate lists.
constexpr int DESC = 0;
// Columns of the number list, in the order each row gives them: {20, 5} means a base cost of 20
// and a probability of 5.
constexpr int BASECOST = 0;
constexpr int PROBABILITY = 1;

} // namespace

// Built at the first call and shared from then on. A row is found by its position alone, so the
// order must follow the constants in the header: Potion of Burning is row 2 and answers to 4, the
// value of BURNING. Rotting and Weakness stand last, outside the alphabet, because their bits are
// 22 and 23. A row inserted in the middle would shift the bit of each row after it.
const KnowledgeTable& Potions::table() {
    static const KnowledgeTable rows({
        {"Potion of Antidote",
         {"This potion contains a mixture that smells and tastes bad enough to cure poisons and "
          "diseases."},
         {20, 5}},
        {"Potion of Blindness",
         {"This potion contains blinding poison. How and where it is made remains a mystery "
          "though."},
         {20, 2}},
        {"Potion of Burning",
         {"This potion contains infected animal excrements that are known to cause burning lung "
          "disease."},
         {10, 1}},
        {"Potion of Charming",
         {"This potion contains charming poison. How and where it is made remains a mystery "
          "though."},
         {20, 2}},
        {"Potion of Confusion",
         {"This potion contains confusing poison. How and where it is made remains a mystery "
          "though."},
         {30, 3}},
        {"Potion of Deafness",
         {"This potion contains deafening poison. How and where it is made remains a mystery "
          "though."},
         {20, 2}},
        {"Potion of Death",
         {"This potion contains deadly poison. How and where it is made remains a mystery though."},
         {30, 3}},
        {"Potion of Draining",
         {"This potion contains draining poison. How and where it is made remains a mystery "
          "though."},
         {20, 2}},
        {"Potion of Energy",
         {"This potion contains a pleasant extract made from stimulating Erythroxylum leaves."},
         {15, 5}},
        {"Potion of Halitosis",
         {"This potion contains infected animal dung that is known to cause putrid breath "
          "disease."},
         {10, 1}},
        {"Potion of Healing",
         {"This potion contains a sweet sparkling soft drink that is made exclusively from "
          "vegetable extracts."},
         {20, 5}},
        {"Potion of Illness",
         {"This potion contains infected animal feces that are known to cause bone plague "
          "disease."},
         {10, 1}},
        {"Potion of Insight",
         {"This potion contains a strong and salty alcoholic beverage that supposedly expands your "
          "mind."},
         {50, 3}},
        {"Potion of Itching",
         {"This potion contains infected animal droppings that are known to cause itching groin "
          "disease."},
         {10, 1}},
        {"Potion of Leeching",
         {"This potion contains leeching poison. How and where it is made remains a mystery "
          "though."},
         {20, 2}},
        {"Potion of Paralysis",
         {"This potion contains paralytic poison. How and where it is made remains a mystery "
          "though."},
         {30, 3}},
        {"Potion of Sickness",
         {"This potion contains infected animal excrements that are known to cause bloody flux "
          "disease."},
         {10, 1}},
        {"Potion of Silencing",
         {"This potion contains silencing poison. How and where it is made remains a mystery "
          "though."},
         {20, 2}},
        {"Potion of Sleeping",
         {"This potion contains sleeping poison. How and where it is made remains a mystery "
          "though."},
         {20, 2}},
        {"Potion of Slowness",
         {"This potion contains slowing poison. How and where it is made remains a mystery "
          "though."},
         {20, 2}},
        {"Potion of Swelling",
         {"This potion contains infected animal droppings that are known to cause swollen joint "
          "disease."},
         {10, 1}},
        {"Potion of Swiftness",
         {"This potion contains dead bull juice that makes you so fast that it feels like having "
          "wings."},
         {30, 3}},
        {"Potion of Rotting",
         {"This potion contains infected animal dung that is known to cause rotting flesh "
          "disease."},
         {10, 1}},
        {"Potion of Weakness",
         {"This potion contains infected animal feces that are known to cause aching muscle "
          "disease."},
         {10, 1}},
    });
    return rows;
}

// Takes one potion's bit, not a row index or a set of potions: 3 would mean Antidote and Blindness
// together and gives none.
std::optional<std::string> Potions::getDesc(int value) {
    return table().getText(value, DESC);
}

// The row's first number, so HEALING (1024, row 10) gives 20.
int Potions::getBaseCost(int value) {
    return table().getNumber(value, BASECOST);
}

// The row's second number. The rows here hold 1 to 5, so a result of 0 can only mean that the
// value matched no entry.
int Potions::getProbability(int value) {
    return table().getNumber(value, PROBABILITY);
}

// The result is a bit in the numbering of Poisons, which differs from that of the potions. No
// shift can replace the switch, since the two orders differ as well: DEAFNESS (32) comes before
// DEATH (64), yet they give 16 and 8. The eleven cases are the bits of POISON_MASK, so a new
// poison potion needs both a case and a mask bit.
int Potions::getPoisonEffect(int potion) {
    switch (potion) {
    case BLINDNESS:
        return Poisons::BLINDING_POISON;
    case CHARMING:
        return Poisons::CHARMING_POISON;
    case CONFUSION:
        return Poisons::CONFUSING_POISON;
    case DEAFNESS:
        return Poisons::DEAFENING_POISON;
    case DEATH:
        return Poisons::DEADLY_POISON;
    case DRAINING:
        return Poisons::DRAINING_POISON;
    case LEECHING:
        return Poisons::LEECHING_POISON;
    case PARALYSIS:
        return Poisons::PARALYTIC_POISON;
    case SILENCING:
        return Poisons::SILENCING_POISON;
    case SLEEPING:
        return Poisons::SLEEPING_POISON;
    case SLOWNESS:
        return Poisons::SLOWING_POISON;
    // The switch compares the whole value, so a set of several potions also ends here, as do the
    // disease potions and those with neither effect, such as HEALING.
    default:
        return 0;
    }
}

// Works as getPoisonEffect does, for the eight potions of DISEASE_MASK. The result belongs to the
// numbering of Diseases and must not be mixed with poison bits: the same number can stand for
// something else there.
int Potions::getDiseaseEffect(int potion) {
    switch (potion) {
    case BURNING:
        return Diseases::BURNING_LUNG;
    case HALITOSIS:
        return Diseases::PUTRID_BREATH;
    case ILLNESS:
        return Diseases::BONE_PLAGUE;
    case ITCHING:
        return Diseases::ITCHING_GROIN;
    case SICKNESS:
        return Diseases::BLOODY_FLUX;
    case SWELLING:
        return Diseases::SWOLLEN_JOINT;
    case ROTTING:
        return Diseases::ROTTING_FLESH;
    case WEAKNESS:
        return Diseases::ACHING_MUSCLE;
    // Reached by the poison potions too, which keeps the two lookups from both answering for one
    // potion.
    default:
        return 0;
    }
}

} // namespace quarn
