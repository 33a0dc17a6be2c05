#pragma once

#include "xml/Extensible.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Creature;
class Effect;

// The status effects acting on one creature, in order of gain. The list applies the family
// rules when an effect is gained (immunities, merging of repeats, lines and cues), answers the
// turn rules, gives its share of the creature's derived values, ticks its entries at the end
// of the creature's turn and saves itself as the "effects" element. Every gain, merge and loss
// is posted to the creature as EFFECTS_CHANGED.
//
// The list belongs to its creature and refers back to it without owning it.
class Effects : public Extensible {
public:
    using Ptr = std::shared_ptr<Effect>;

    static constexpr int FIRST_MAGIC = 1;
    static constexpr int LAST_MAGIC = 13;
    static constexpr int FIRST_CURSE = 14;
    static constexpr int LAST_CURSE = 23;
    static constexpr int FIRST_POISON = 24;
    static constexpr int LAST_POISON = 34;
    static constexpr int FIRST_DISEASE = 35;
    static constexpr int LAST_DISEASE = 43;
    static constexpr int FIRST_STATUS = 44;
    static constexpr int LAST_STATUS = 68;
    static constexpr int FIRST_DAMAGE = 69;
    static constexpr int LAST_DAMAGE = 72;

    static constexpr int UNDEFINED = 0;
    static constexpr int DIVINE_GRACE = 1;
    static constexpr int DIVINE_MIGHT = 2;
    static constexpr int DIVINE_REACH = 3;
    static constexpr int DIVINE_SHIELD = 4;
    static constexpr int RENEWING_TOUCH = 5;
    static constexpr int AMPLIFY_MAGIC = 6;
    static constexpr int ENLARGE_ORB = 7;
    static constexpr int ILLUMINATION = 8;
    static constexpr int MAGE_ARMOUR = 9;
    static constexpr int MIRROR_IMAGE = 10;
    static constexpr int CAPTURE_SOUL = 11;
    static constexpr int DEMONIC_VISAGE = 12;
    static constexpr int ENSLAVE_DAEMON = 13;
    static constexpr int CURSE_OF_AGONY = 14;
    static constexpr int CURSE_OF_ENVY = 15;
    static constexpr int CURSE_OF_GLUTTONY = 16;
    static constexpr int CURSE_OF_GREED = 17;
    static constexpr int CURSE_OF_HUNGER = 18;
    static constexpr int CURSE_OF_LUST = 19;
    static constexpr int CURSE_OF_PRIDE = 20;
    static constexpr int CURSE_OF_SLOTH = 21;
    static constexpr int CURSE_OF_THIRST = 22;
    static constexpr int CURSE_OF_WRATH = 23;
    static constexpr int BLINDING_POISON = 24;
    static constexpr int CHARMING_POISON = 25;
    static constexpr int CONFUSING_POISON = 26;
    static constexpr int DEADLY_POISON = 27;
    static constexpr int DEAFENING_POISON = 28;
    static constexpr int DRAINING_POISON = 29;
    static constexpr int LEECHING_POISON = 30;
    static constexpr int PARALYTIC_POISON = 31;
    static constexpr int SILENCING_POISON = 32;
    static constexpr int SLEEPING_POISON = 33;
    static constexpr int SLOWING_POISON = 34;
    static constexpr int ACHING_MUSCLE = 35;
    static constexpr int BLOODY_FLUX = 36;
    static constexpr int BONE_PLAGUE = 37;
    static constexpr int BURNING_LUNG = 38;
    static constexpr int DUNGEON_FEVER = 39;
    static constexpr int ITCHING_GROIN = 40;
    static constexpr int PUTRID_BREATH = 41;
    static constexpr int SWOLLEN_JOINT = 42;
    static constexpr int ROTTING_FLESH = 43;
    static constexpr int AFRAID = 44;
    static constexpr int ASLEEP = 45;
    static constexpr int BLINDED = 46;
    static constexpr int CHARMED = 47;
    static constexpr int CHILLED = 48;
    static constexpr int CONFUSED = 49;
    static constexpr int DEAFENED = 50;
    static constexpr int ENERGISED = 51;
    static constexpr int ENVIOUS = 52;
    static constexpr int FRENZIED = 53;
    static constexpr int GREEDY = 54;
    static constexpr int HASTENED = 55;
    static constexpr int INSIGHTFUL = 56;
    static constexpr int INVISIBLE = 57;
    static constexpr int LEVITATED = 58;
    static constexpr int LUSTFUL = 59;
    static constexpr int ON_FIRE = 60;
    static constexpr int PARALYSED = 61;
    static constexpr int POLYMORPHED = 62;
    static constexpr int RECKLESS = 63;
    static constexpr int SHOCKED = 64;
    static constexpr int SILENCED = 65;
    static constexpr int SLOWED = 66;
    static constexpr int STUNNED = 67;
    static constexpr int VITALISED = 68;
    static constexpr int STRENGTH_DAMAGE = 69;
    static constexpr int AGILITY_DAMAGE = 70;
    static constexpr int STAMINA_DAMAGE = 71;
    static constexpr int CHARISMA_DAMAGE = 72;

    // The rows of the name table: the 72 kinds and row 0, "Undefined".
    static constexpr int ENTRIES = 73;
    // Columns: the name, the upper-case form (for status and damage kinds the phrase after
    // "You "), the lower-case form, and for status and damage kinds the phrase after another
    // creature's name.
    using Names = std::array<std::optional<std::string>, 4>;
    static const std::array<Names, ENTRIES>& names();

    // An empty list bound to the creature.
    explicit Effects(Creature& creature);
    // The list as saved in the element, bound to the creature.
    Effects(const std::shared_ptr<XMLNode>& node, Creature& creature);
    // A copy of every entry, in order, for the other list's creature.
    Effects(const Effects& other);
    // A copy of every entry, in order, carried by the given creature (a duplicated creature's
    // own list).
    Effects(const Effects& other, Creature& creature);
    Effects& operator=(const Effects&) = delete;
    ~Effects() override;

    // The first row whose name equals the text exactly; -1 for none.
    static int getEffectByName(const std::optional<std::string>& text);
    // Column 0, 1 or 2 of the row; none outside 0..72.
    static std::optional<std::string> getEffectName(int id);
    static std::optional<std::string> getUpperCaseName(int id);
    static std::optional<std::string> getLowerCaseName(int id);

    static bool isMagicEffect(int kind);
    static bool isCurseEffect(int kind);
    static bool isPoisonEffect(int kind);
    static bool isDiseaseEffect(int kind);
    static bool isStatusEffect(int kind);
    static bool isDamageEffect(int kind);
    static bool isBuffEffect(int kind);
    static bool isMentalEffect(int kind);
    static bool isSlowEffect(int kind);
    static bool isMagicEffect(const Effect& effect);
    static bool isCurseEffect(const Effect& effect);
    static bool isPoisonEffect(const Effect& effect);
    static bool isDiseaseEffect(const Effect& effect);
    static bool isDamageEffect(const Effect& effect);
    static bool isMentalEffect(const Effect& effect);
    static bool isSlowEffect(const Effect& effect);

    // Each returns true only when a new entry was appended; a repeat merges into the entry
    // already held. A duration of 0 or less asks for a permanent effect.
    bool addEffect(int kind, int duration, int powerLevel,
                   const std::optional<std::string>& source);
    bool addMagicEffect(int kind, int duration, int powerLevel,
                        const std::optional<std::string>& source);
    bool addCurseEffect(int kind, int duration, int powerLevel,
                        const std::optional<std::string>& source);
    bool addPoisonEffect(int kind, int duration, int powerLevel,
                         const std::optional<std::string>& source);
    bool addDiseaseEffect(int kind, int duration, int powerLevel,
                          const std::optional<std::string>& source);
    bool addStatusEffect(int kind, int duration, int powerLevel,
                         const std::optional<std::string>& source);
    // Ability damage never merges: one entry per point, at most five of a kind. A duration of
    // exactly 0 rolls a D6: 1 makes it permanent, else (power + 3)D6 x 10 turns.
    bool addDamageEffect(int kind, int duration, int powerLevel,
                         const std::optional<std::string>& source);

    // Removes a held entry with its side effects; nothing for none or one not held.
    void removeEffect(const Ptr& effect);
    // Removes and returns the entry at that position; none outside the list.
    Ptr removeEffect(int index);
    // Removes one ability-damage entry with its recovery line.
    bool removeDamageEffect(const Ptr& effect);
    // Adds turns; true when the entry ran out and was removed.
    bool adjustDuration(const Ptr& effect, int delta);
    // The sentence announcing the end of that kind on the creature; none for kind 0 or an
    // unknown kind.
    static std::optional<std::string> getRemoveString(const Creature& creature, int kind);

    // The oldest entry of the kind.
    Ptr findEffect(int kind) const;
    // The newest entry of the family.
    Ptr findMagicEffect() const;
    Ptr findCurseEffect() const;
    Ptr findPoisonEffect() const;
    Ptr findDiseaseEffect() const;
    Ptr findDamageEffect() const;
    int countEffects(int kind) const;
    int countBuffEffects() const;
    int countCurseEffects() const;
    int countPoisonEffects() const;
    int countDiseaseEffects() const;
    Ptr getEffect(int index) const;
    int getEffectCount() const { return static_cast<int>(effects.size()); }
    Creature& getCreature() const { return creature; }

    int getStrength() const;
    int getAgility() const;
    int getStamina() const;
    int getCharisma() const;
    int getPhysicalResistance() const;
    int getFireResistance() const;
    int getFrostResistance() const;
    int getShockResistance() const;
    int getPoisonResistance() const;
    int getDiseaseResistance() const;
    int getLightRadius() const;
    int getSearchRadius() const;
    int getMeleeHitModifier() const;
    int getRangedHitModifier() const;
    int getSpellHitModifier() const;
    int getBlockModifier() const;
    int getDodgeModifier() const;
    int getParryModifier() const;
    int getCriticalSuccessModifier() const { return 0; }
    // 1 while any curse is held, however many.
    int getCriticalFailureModifier() const;
    int getHealthRegenModifier() const;
    int getEnergyRegenModifier() const;
    int getHealthMultiplier() const { return 0; }
    int getEnergyModifier() const { return 0; }

    // Asked when the creature's turn starts; every call rolls anew.
    bool canActTwice() const;
    bool missNextTurn() const;
    // Ticks the entries held when it starts, newest first, skipping those removed meanwhile;
    // entries gained during the pass tick from the next one.
    void processEffects();

    std::shared_ptr<XMLTree> toXMLTree() const override;
    // Empties the list, then reads every child as stored. A kind outside 1..72 is dropped
    // with a warning.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;
    std::string toString() const;

private:
    bool contains(const Ptr& effect) const;
    // Empties the list; the entries no longer belong to it.
    void detachAll();
    // Lengthens the held entry and raises its power; the caller has found it.
    void merge(Effect& held, int duration, int powerLevel);
    Ptr append(int kind, int duration, int powerLevel, const std::optional<std::string>& source);
    void postChanged();
    void checkChallenges();
    // The power of the oldest entry of the kind, 0 without one.
    int power(int kind) const;
    int armourBonus() const;
    bool has(int kind) const { return findEffect(kind) != nullptr; }
    bool isHero() const;
    // A line about the creature: for the hero the hero form, for another creature only when
    // the hero caused it.
    void logAbout(const std::string& heroLine, const std::string& otherSuffix,
                  const std::optional<std::string>& source) const;
    bool addAffliction(int kind, int duration, int powerLevel,
                       const std::optional<std::string>& source);
    bool isImmuneToStatus(int kind) const;
    void playStatusCue(int kind) const;

    std::vector<Ptr> effects;
    Creature& creature;
};

} // namespace quarn
