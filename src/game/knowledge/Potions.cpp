#include "knowledge/Potions.h"

#include "knowledge/Diseases.h"
#include "knowledge/Poisons.h"

namespace quarn {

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
    default:
        return 0;
    }
}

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
    default:
        return 0;
    }
}

} // namespace quarn
