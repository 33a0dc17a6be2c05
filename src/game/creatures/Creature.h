#pragma once

#include "creatures/Ability.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Experience.h"
#include "creatures/Resistance.h"
#include "dungeons/Location.h"
#include "equipment/EquipmentEvent.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "xml/Extensible.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarn {

class Amulet;
class Area;
class Dialogue;
class Effects;
class Equipment;
class Image;
class Item;
class ItemArray;
class Target;
class XMLNode;
class XMLTree;

// Everything that lives and acts on a level, the hero included: its cell, its record (abilities,
// resistances, property and attribute bits, known spells and talents, carried items), the status
// effects it carries, the creatures it counts as friends, and the notices it sends to its
// listeners when something others show of it changes.
//
// Setters and the listener operations hold the creature's own re-entrant lock and send their
// notices inside it; getters and predicates take no lock.
class Creature : public std::enable_shared_from_this<Creature>,
                 public EquipmentListener,
                 public Extensible {
public:
    static constexpr int AGGRO_RADIUS = 6;
    static constexpr int BASE_COLORS = 8;
    static constexpr int HAIR_STYLES = 8;
    static constexpr int HAIR_COLORS = 4;
    static constexpr int CLOAK_COLORS = 6;
    static constexpr int MIN_ENERGY = 3;
    static constexpr int MAX_ENERGY = 9;
    // Creature-list index of each kind.
    static constexpr int BEASTS = 0;
    static constexpr int HUMANS = 1;
    static constexpr int DAEMONS = 2;
    static constexpr int UNDEADS = 3;
    static constexpr int ORCS = 4;
    static constexpr int MONSTERS = 5;
    static constexpr int BOSSES = 6;
    static constexpr int CREATURE_TYPES = 7;
    // The element names of the kinds a level file may hold.
    static constexpr const char* SUB_CLASS_NAMES[9] = {
        "beast", "human", "daemon", "undead", "orc", "monster", "boss", "illusion", "king"};
    static constexpr int START_HUNGER = 1620;
    static constexpr int START_THIRST = 1620;

    // Property bits (bit index i has the value 2^i).
    static constexpr int FEMALE = 0;
    static constexpr int TINY = 1;
    static constexpr int SMALL = 2;
    static constexpr int MEDIUM = 3;
    static constexpr int LARGE = 4;
    static constexpr int HUGE = 5;
    static constexpr int FAST = 6;
    static constexpr int SLOW = 7;
    static constexpr int BEAST = 8;
    static constexpr int DAEMON = 9;
    static constexpr int HUMANOID = 10;
    static constexpr int MONSTER = 11;
    static constexpr int UNDEAD = 12;
    static constexpr int ILLUSION = 13;
    static constexpr int HOSTILE = 14;
    static constexpr int FRIENDLY = 15;
    static constexpr int RANGED = 16;
    static constexpr int CASTER = 17;
    static constexpr int HIDDEN = 18;
    static constexpr int MOVING = 19;
    static constexpr int KNOWN = 20;
    static constexpr int FREE_TURN = 21;
    static constexpr int MISS_TURN = 22;
    static constexpr int CAN_BLOCK = 23;
    static constexpr int CAN_DODGE = 24;
    static constexpr int CAN_PARRY = 25;
    static constexpr int LEFT_CLOAK = 26;
    static constexpr int RIGHT_CLOAK = 27;
    static constexpr int CLOAKED = 28;
    static constexpr int FACE_COVER = 29;
    static constexpr int DEADENED = 30;

    // Attribute bits.
    static constexpr int IMMOBILE = 0;
    static constexpr int ETHEREAL = 1;
    static constexpr int STRIDER = 2;
    static constexpr int WINGED = 3;
    static constexpr int QUICK_MOVE = 29;
    static constexpr int QUICK_SHOOT = 30;

    // A creature of no kind yet ("null").
    Creature();
    // A creature of the kind with that element name; none and "null" leave the kind "null".
    explicit Creature(const std::optional<std::string>& kind);
    // A deep copy under a fresh id, without the original's listeners.
    Creature(const Creature& other);
    Creature& operator=(const Creature&) = delete;
    virtual ~Creature();

    // A creature of the first kind list (beasts, humans, daemons, undead, orcs, monsters,
    // bosses) that has a row of that name, made with it; none when no list has the name.
    static std::shared_ptr<Creature> createNamedCreature(const std::optional<std::string>& name);

    // A new creature of the same kind with a copy of this one's state.
    virtual std::shared_ptr<Creature> duplicate() const;

    // ---- cell and level
    int getX() const { return x; }
    int getY() const { return y; }
    // A fresh copy of the creature's cell.
    Location getLocation() const { return Location(x, y); }
    bool isAt(int column, int row) const { return x == column && y == row; }
    // Within the square of that radius around the cell; never for a negative radius.
    bool isAt(int column, int row, int radius) const;
    std::shared_ptr<Area> getArea() const { return area.lock(); }
    void setX(int column);
    void setY(int row);
    // Sends LOCATION_CHANGED.
    void setLocation(int column, int row);
    virtual void setArea(const std::shared_ptr<Area>& level);

    // ---- identity and kind
    // The name shown to the player: "Invisible creature" for an invisible creature other than
    // the hero; else the dialogue's alias once the hero knows the creature; else the stored name.
    virtual std::optional<std::string> getName() const;
    // The name as listed, never replaced by the shown form.
    const std::optional<std::string>& getUnmodifiedName() const { return name; }
    // None and "null" clear the name.
    void setName(const std::optional<std::string>& listed);
    // "You"/"you" for the hero, the alias of a known creature, else "The orc"/"the orc".
    virtual std::optional<std::string> getTheName(bool capitalise) const;
    // "An orc"/"an orc", the alias of a known creature, "You"/"you" for the hero, and for the
    // dead "a dead orc" (never capitalised); none without a shown name.
    virtual std::optional<std::string> getPrefixedName(bool capitalise) const;
    // "Your"/"your" for the hero, else the prefixed name and "'s".
    virtual std::optional<std::string> getSuffixedName(bool capitalise) const;
    // The hero's dog: a stored name with "dog" in it, shown as "Woof".
    static bool isPlayerDog(const std::shared_ptr<Creature>& creature);
    // Whether this creature is the current hero (told apart by identity).
    bool isHero() const;
    // The text form: the name ("null" without one).
    std::string toString() const { return name.value_or("null"); }
    // The kind's element name ("beast" .. "king", "player"), "null" for none.
    const std::string& getType() const { return type; }
    // True when the word is one of the kind names a level file may hold, case included.
    static bool isSubClass(const std::optional<std::string>& word);

    // The unique id by which friend lists, targets and levels refer to the creature.
    const std::string& getID() const { return identifier; }
    const std::string& getIdentifier() const { return identifier; }
    void setIdentifier(const std::string& id) { identifier = id; }

    // ---- vitals
    // Health points; dead at 0 or less.
    int getHealth() const { return health; }
    // Sets health (clipped to the maximum) as a change without a cause.
    void setHealth(int points) { setHealth(points, std::nullopt); }
    bool isDead() const { return health <= 0; }
    int getEnergy() const { return energy; }
    int getHunger() const { return hunger; }
    int getThirst() const { return thirst; }

    // ---- abilities and resistances (base values)
    int getStrength() const { return abilities[Ability::STRENGTH].getValue(); }
    int getAgility() const { return abilities[Ability::AGILITY].getValue(); }
    int getStamina() const { return abilities[Ability::STAMINA].getValue(); }
    int getCharisma() const { return abilities[Ability::CHARISMA].getValue(); }
    const Ability& getAbility(int index) const;
    // Sends the four ability notices with their old values and then HEALTH_MODIFIED with the
    // current health, changed or not.
    void setAbilities(int strength, int agility, int stamina, int charisma);
    void setStrength(int value);
    void setAgility(int value);
    // Sends STAMINA_MODIFIED, then HEALTH_MODIFIED with the current health (the maximum moved).
    void setStamina(int value);
    void setCharisma(int value);

    int getBasePhysicalResistance() const { return baseResistance(Resistance::PHYSICAL); }
    int getBaseDiseaseResistance() const { return baseResistance(Resistance::DISEASE); }
    int getBasePoisonResistance() const { return baseResistance(Resistance::POISON); }
    int getBaseFireResistance() const { return baseResistance(Resistance::FIRE); }
    int getBaseFrostResistance() const { return baseResistance(Resistance::FROST); }
    int getBaseShockResistance() const { return baseResistance(Resistance::SHOCK); }
    const Resistance& getResistance(int index) const;
    // Sends the six resistance notices in order, each with its old value.
    void setResistances(int physical, int disease, int poison, int fire, int frost, int shock);
    void setPhysicalResistance(int value) { setResistance(Resistance::PHYSICAL, value); }
    void setDiseaseResistance(int value) { setResistance(Resistance::DISEASE, value); }
    void setPoisonResistance(int value) { setResistance(Resistance::POISON, value); }
    void setFireResistance(int value) { setResistance(Resistance::FIRE, value); }
    void setFrostResistance(int value) { setResistance(Resistance::FROST, value); }
    void setShockResistance(int value) { setResistance(Resistance::SHOCK, value); }

    // ---- bit sets
    int getProperties() const { return properties; }
    int getAttributes() const { return attributes; }
    void setProperties(int bits);
    void setAttributes(int bits);
    // True when the set masked by the value is above 0.
    bool getProperty(int mask) const { return (properties & mask) > 0; }
    bool getAttribute(int mask) const { return (attributes & mask) > 0; }
    // Sets or clears one bit given by its value (2^0 .. 2^30); any other mask changes nothing.
    void setProperty(int mask, bool on);
    void setAttribute(int mask, bool on);
    // The stored property bit with that index, whatever polymorph makes the tests answer.
    bool hasProperty(int bit) const { return bit >= 0 && bit < 31 && getProperty(1 << bit); }
    bool hasAttribute(int bit) const { return bit >= 0 && bit < 31 && getAttribute(1 << bit); }

    // Property tests; a polymorphed creature counts as a small beast (see each).
    bool isFemale() const { return hasProperty(FEMALE); }
    bool isMale() const { return !isFemale(); }
    bool isTiny() const { return !isPolymorphed() && hasProperty(TINY); }
    bool isSmall() const { return isPolymorphed() || hasProperty(SMALL); }
    bool isMedium() const { return !isPolymorphed() && hasProperty(MEDIUM); }
    bool isLarge() const { return !isPolymorphed() && hasProperty(LARGE); }
    bool isHuge() const { return !isPolymorphed() && hasProperty(HUGE); }
    bool isFast() const { return !isPolymorphed() && hasProperty(FAST); }
    bool isSlow() const { return hasProperty(SLOW); }
    virtual bool isBeast() const { return isPolymorphed() || hasProperty(BEAST); }
    bool isDaemon() const { return !isPolymorphed() && hasProperty(DAEMON); }
    bool isHumanoid() const { return !isPolymorphed() && hasProperty(HUMANOID); }
    bool isMonster() const { return !isPolymorphed() && hasProperty(MONSTER); }
    bool isUndead() const { return !isPolymorphed() && hasProperty(UNDEAD); }
    bool isIllusion() const { return hasProperty(ILLUSION); }
    bool isHostile() const { return hasProperty(HOSTILE); }
    bool isFriendly() const { return hasProperty(FRIENDLY); }
    bool isRanged() const { return hasProperty(RANGED); }
    bool isCaster() const { return hasProperty(CASTER); }
    bool isMelee() const { return !isRanged() && !isCaster(); }
    bool isHidden() const { return hasProperty(HIDDEN); }
    bool isMoving() const { return hasProperty(MOVING); }
    bool isKnown() const { return hasProperty(KNOWN); }
    bool canActTwice() const { return hasProperty(FREE_TURN); }
    bool missNextTurn() const { return hasProperty(MISS_TURN); }
    bool canBlock() const { return hasProperty(CAN_BLOCK); }
    bool canDodge() const { return hasProperty(CAN_DODGE); }
    bool canParry() const { return hasProperty(CAN_PARRY); }
    bool isLeftCloak() const { return hasProperty(LEFT_CLOAK); }
    bool isRightCloak() const { return hasProperty(RIGHT_CLOAK); }
    bool isCloaked() const { return hasProperty(CLOAKED); }
    bool isFaceCover() const { return hasProperty(FACE_COVER); }
    bool isDeadened() const { return hasProperty(DEADENED); }

    // Marks the sprite for rebuilding too.
    void setFemale(bool on);
    void setMale(bool on) { setFemale(!on); }
    void setTiny(bool on) { setPropertyBit(TINY, on); }
    void setSmall(bool on) { setPropertyBit(SMALL, on); }
    void setMedium(bool on) { setPropertyBit(MEDIUM, on); }
    void setLarge(bool on) { setPropertyBit(LARGE, on); }
    void setHuge(bool on) { setPropertyBit(HUGE, on); }
    void setFast(bool on) { setPropertyBit(FAST, on); }
    void setSlow(bool on) { setPropertyBit(SLOW, on); }
    void setBeast(bool on) { setPropertyBit(BEAST, on); }
    void setDaemon(bool on) { setPropertyBit(DAEMON, on); }
    void setHumanoid(bool on) { setPropertyBit(HUMANOID, on); }
    void setMonster(bool on) { setPropertyBit(MONSTER, on); }
    void setUndead(bool on) { setPropertyBit(UNDEAD, on); }
    void setIllusion(bool on) { setPropertyBit(ILLUSION, on); }
    void setHostile(bool on) { setPropertyBit(HOSTILE, on); }
    void setFriendly(bool on) { setPropertyBit(FRIENDLY, on); }
    void setRanged(bool on) { setPropertyBit(RANGED, on); }
    void setCaster(bool on) { setPropertyBit(CASTER, on); }
    void setHidden(bool on) { setPropertyBit(HIDDEN, on); }
    void setMoving(bool on) { setPropertyBit(MOVING, on); }
    void setKnown(bool on) { setPropertyBit(KNOWN, on); }
    void setFreeTurn(bool on) { setPropertyBit(FREE_TURN, on); }
    void setMissTurn(bool on) { setPropertyBit(MISS_TURN, on); }
    void setBlockState(bool on) { setPropertyBit(CAN_BLOCK, on); }
    void setDodgeState(bool on) { setPropertyBit(CAN_DODGE, on); }
    void setParryState(bool on) { setPropertyBit(CAN_PARRY, on); }
    void setLeftCloak(bool on) { setPropertyBit(LEFT_CLOAK, on); }
    void setRightCloak(bool on) { setPropertyBit(RIGHT_CLOAK, on); }
    void setCloaked(bool on) { setPropertyBit(CLOAKED, on); }
    void setFaceCover(bool on) { setPropertyBit(FACE_COVER, on); }
    void setDeadened(bool on) { setPropertyBit(DEADENED, on); }

    bool isImmobile() const { return hasAttribute(IMMOBILE); }
    // By its own nature or by what it wears.
    bool isEthereal() const;
    bool isStrider() const { return hasAttribute(STRIDER); }
    bool isWinged() const { return hasAttribute(WINGED); }
    bool isQuickMoving() const { return hasAttribute(QUICK_MOVE); }
    bool isQuickShooting() const { return hasAttribute(QUICK_SHOOT); }
    void setImmobile(bool on) { setAttributeBit(IMMOBILE, on); }
    void setEthereal(bool on) { setAttributeBit(ETHEREAL, on); }
    void setStrider(bool on) { setAttributeBit(STRIDER, on); }
    void setWinged(bool on) { setAttributeBit(WINGED, on); }
    void setQuickMoving(bool on) { setAttributeBit(QUICK_MOVE, on); }
    void setQuickShooting(bool on) { setAttributeBit(QUICK_SHOOT, on); }

    // ---- status effects and equipment
    const std::shared_ptr<Effects>& getEffects() const { return effects; }
    const std::shared_ptr<Equipment>& getEquipment() const { return equipment; }
    // A permanent effect of the kind at power 0 without a source, by the effects' rules.
    void addStatusEffect(int kind);
    // Removes every entry of the kind.
    void removeStatusEffect(int kind);
    bool hasStatusEffect(int kind) const { return isAffectedBy(kind); }
    // Any effect of that kind (1..72).
    bool isAffectedBy(int kind) const;
    // The item worn in the slot (0..8); none outside.
    std::shared_ptr<Item> getEquippedItem(int slot) const;
    bool isEquipped(const std::shared_ptr<Item>& item) const;
    bool isEquipped(const std::optional<std::string>& name) const;
    // Puts the item into the slot by the fitting rules; returns what came out.
    std::shared_ptr<Item> setEquippedItem(int slot, const std::shared_ptr<Item>& item);
    // Carried first, else worn; false for none and for an item held by neither.
    bool removeItem(const std::shared_ptr<Item>& item);
    void setAllItemsStatic();
    // The creature's own equipment reports: the sprite changes; a change of what is worn is
    // announced as EQUIPMENT_CHANGED.
    void handleEquipmentEvent(const EquipmentEvent& event) override;
    bool isAfraid() const;
    bool isAsleep() const;
    bool isBlinded() const;
    // Charmed, or a daemon enslaved.
    bool isCharmed() const;
    bool isConfused() const;
    bool isDeafened() const;
    bool isEnergised() const;
    bool isEnvious() const;
    bool isFrenzied() const;
    bool isGreedy() const;
    bool isHastened() const;
    bool isInsightful() const;
    // The invisible status effect, or hidden.
    bool isInvisible() const;
    // While levitating the creature floats over the floor. The kinds with wings (beasts and
    // monsters) also count as levitated by their winged attribute.
    virtual bool isLevitated() const;
    bool isLustful() const;
    bool isParalysed() const;
    bool isPolymorphed() const;
    bool isReckless() const;
    bool isSilenced() const;
    bool isSlowed() const;
    bool isStunned() const;
    bool isVitalised() const;
    // Any curse (14..23), poison (24..34) or disease (35..43).
    bool isCursed() const { return anyEffectIn(14, 23); }
    bool isPoisoned() const { return anyEffectIn(24, 34); }
    bool isDiseased() const { return anyEffectIn(35, 43); }

    // ---- experience
    static constexpr int MAX_LEVEL = Experience::MAX_LEVEL;
    const Experience& getExperienceRecord() const { return experience; }
    int getExperience() const { return experience.getValue(); }
    int getLevel() const { return experience.getLevel(); }
    int getNextLevel() const { return experience.getNextLevel(); }
    // Adds the points (none for 0 or less, nor for an illusion): EXPERIENCE_GAINED, and
    // LEVEL_GAINED when the level rose.
    virtual void gainExperience(int amount);
    // LEVEL_GAINED with the old level, changed or not.
    void setLevel(int level);
    // What a killer gains; the kinds answer.
    virtual int getKillExperience() const { return getKillExperience(getCreatureListIndex()); }
    // The ability total the kind starts from.
    virtual int getBaseAbilityScore() const { return getBaseAbilityScore(getCreatureListIndex()); }

    // ---- turn
    // Free and lost actions, then the block, dodge and parry readiness.
    void startTurn();
    // Hunger and thirst; unless a free action follows, the effects tick and rings and amulet
    // act.
    virtual void finishTurn(const std::shared_ptr<Area>& level);

    // ---- vitals (every change of health goes through adjustHealth; death runs once)
    // Damage (negative) or healing from the creature with the source id (none for none): a
    // divine shield takes its share, the amulet of nine lives may save, damage wakes.
    void adjustHealth(int amount, const std::optional<std::string>& source = std::nullopt);
    // Kills outright; nine lives may still save.
    void killInstantly(const std::optional<std::string>& source);
    // After something lowered the maximum health or energy: health above it is cut as a loss
    // without a source, which no divine shield takes (a smaller body is no blow), and energy
    // above it falls to it.
    void keepVitalsWithinMaximum();
    // ENERGY_MODIFIED with the old energy.
    void adjustEnergy(int amount);
    // Points stored as given: HUNGER_MODIFIED, and on a new level STATUS_CHANGED (0) and health
    // cut to the new maximum.
    void setHunger(int points);
    void setThirst(int points);
    // Levels 0..6 become the middle of their range; any other is ignored.
    void setHungerLevel(int level);
    void setThirstLevel(int level);

    // ---- derived values (recomputed on every call)
    // Points / 360 for 0..2519, else 7.
    int getHungerLevel() const { return meterLevel(hunger); }
    int getThirstLevel() const { return meterLevel(thirst); }
    // -2 when either meter is at level 0 or 7, -1 at 1 or 6, else 0.
    int getHungerModifier() const;
    int getModifiedStrength() const;
    int getModifiedAgility() const;
    int getModifiedStamina() const;
    int getModifiedCharisma() const;
    // From the modified value: -5 below 2, else the value minus 7 (no cap).
    int getStrengthModifier() const { return abilityModifier(getModifiedStrength()); }
    int getAgilityModifier() const { return abilityModifier(getModifiedAgility()); }
    int getStaminaModifier() const { return abilityModifier(getModifiedStamina()); }
    int getCharismaModifier() const { return abilityModifier(getModifiedCharisma()); }
    static int abilityModifier(int value) { return value < 2 ? -5 : value - 7; }
    virtual int getBaseHealthMultiplier() const { return experience.getHealthMultiplier(); }
    virtual int getHealthMultiplier() const;
    virtual int getMaxHealth() const;
    int getEnergyModifier() const;
    int getMaxEnergy() const;
    // The stored resistances, the hero's with one more for each owned matching heritage.
    virtual int getPhysicalResistance() const;
    virtual int getDiseaseResistance() const;
    virtual int getPoisonResistance() const;
    virtual int getFireResistance() const;
    virtual int getFrostResistance() const;
    virtual int getShockResistance() const;
    int getAbilityScore() const;
    int getResistanceScore() const;
    int getMaxAbilityScore() const { return getBaseAbilityScore() + getAbilityChoices(); }
    int getAbilityChoices() const { return experience.getAbilityChoices(); }
    int getTalentChoices() const;
    int getNumberOfKnownTalents() const;
    int getNumberOfKnownSpells() const;
    int getLevelModifier() const { return getLevel() / 4; }
    // Kept within 0..5.
    virtual int getCriticalSuccessModifier() const;
    virtual int getCriticalFailureModifier() const;
    int getHealthRegenModifier() const;
    int getEnergyRegenModifier() const;
    // The resistance with what is worn on the head (true) or the body (false) and the effects.
    virtual int getModifiedPhysicalResistance(bool head) const;
    virtual int getModifiedDiseaseResistance(bool head) const;
    virtual int getModifiedPoisonResistance(bool head) const;
    virtual int getModifiedFireResistance(bool head) const;
    virtual int getModifiedFrostResistance(bool head) const;
    virtual int getModifiedShockResistance(bool head) const;
    // 0 unless ready this turn; kept within what the equipment allows.
    int getBlockModifier() const;
    int getDodgeModifier() const;
    int getParryModifier() const;
    // Against shots, throws and spells: 5 while invisible, else the shield's share.
    int getDeflectModifier() const;
    int getMeleeHitModifier() const;
    int getRangedHitModifier() const;
    int getSpellHitModifier() const;
    int getWeightModifier() const;
    // The infectious bite in both hands while polymorphed, else the active weapon set's.
    virtual std::shared_ptr<Item> getMainHandItem() const;
    virtual std::shared_ptr<Item> getOffhandItem() const;
    // 8 when channelling, with Focused Cast or under Divine Reach; else 1.
    int getCastRadius() const;
    int getSearchRadius() const;
    int getCombinedGoldCoins() const;
    // The reach of a ranged attack with the main hand; asked to explain a reach of 0, it cues
    // the refusal and says why.
    int getAttackRadius(bool explain = false) const;
    // From the stored size bits, polymorph or not.
    int getSizeModifier() const;
    int getAggroRadius() const { return AGGRO_RADIUS; }

    // ---- immunities and vulnerabilities: the creature's own condition or what it wears
    bool isImmuneToFire() const;
    bool isImmuneToFrost() const;
    bool isImmuneToShock() const;
    bool isImmuneToCurse() const;
    bool isImmuneToBlind() const;
    bool isImmuneToDeafen() const;
    bool isImmuneToEnergyDrain() const;
    bool isImmuneToParalysis() const;
    bool isImmuneToSilence() const;
    bool isImmuneToSleep() const;
    bool isImmuneToSlow() const;
    bool isImmuneToPoison() const;
    bool isImmuneToDisease() const;
    bool isImmuneToHealthDrain() const;
    bool isImmuneToCharm() const;
    bool isImmuneToConfusion() const;
    bool isImmuneToFear() const;
    bool isImmuneToInstantDeath() const;
    bool isImmuneToKnockBack() const;
    virtual bool isImmuneToPolymorph() const;
    bool isImmuneToStun() const;
    virtual bool isImmuneToSnare() const;
    bool isVulnerableToPhysical() const;
    bool isVulnerableToMagical() const;
    bool isVulnerableToFire() const;
    bool isVulnerableToFrost() const;
    bool isVulnerableToShock() const;
    bool isVulnerableToPoison() const;
    bool isVulnerableToDisease() const;

    // ---- knowledge
    const Spells& getKnownSpells() const { return knownSpells; }
    const Talents& getKnownTalents() const { return knownTalents; }
    void setKnownSpells(int bits);
    void setKnownTalents(int bits);
    virtual bool isSpellKnown(int bit) const { return knownSpells.isKnown(bit); }
    // A polymorphed creature cannot use its active talents.
    bool isTalentKnown(int bit) const;
    virtual void setSpellKnown(int bit, bool on);
    virtual void setTalentKnown(int bit, bool on);
    // Only the hero knows items by identifying them.
    virtual bool isScrollKnown(int) const { return true; }
    virtual bool isPotionKnown(int) const { return true; }

    // ---- items, target and dialogue references
    const std::shared_ptr<ItemArray>& getItemArray() const { return itemArray; }
    const std::shared_ptr<ItemArray>& getMerchandise() const { return merchandise; }
    void setMerchandise(std::shared_ptr<ItemArray> goods);
    bool isMerchant() const { return merchandise != nullptr; }
    const std::shared_ptr<Item>& getChanneler() const { return channeler; }
    void setChanneler(std::shared_ptr<Item> item);
    bool isChanneling() const { return channeler != nullptr; }
    const std::shared_ptr<Target>& getTarget() const { return target; }
    void setTarget(std::shared_ptr<Target> aim);

    // ---- sprite
    void setLightRadius(int radius);
    // The light the creature gives in cells, 0 for none: its own radius, one more while on
    // fire. A creature other than the hero gives none while invisible, or while dead unless
    // it is huge.
    int getLightRadius() const;
    int getBaseLightRadius() const { return lightRadius; }
    int getBaseColor() const { return baseColor; }
    int getHairStyle() const { return hairStyle; }
    int getHairColor() const { return hairColor; }
    int getCloakColor() const { return cloakColor; }
    // Whether the sprite must be rebuilt before it is next drawn.
    bool needsRedraw() const { return redraw; }
    void setRedraw(bool on) { redraw = on; }

    // ---- friends and enemies (by id; an id is never on both lists, nor twice, nor the own)
    int getFriendCount() const { return int(friends.size()); }
    int getEnemyCount() const { return int(enemies.size()); }
    // The id at the index; none outside the list.
    std::optional<std::string> getFriend(int index) const;
    std::optional<std::string> getEnemy(int index) const;
    // The index of the id; -1 when absent or none.
    int findFriend(const std::optional<std::string>& id) const;
    int findEnemy(const std::optional<std::string>& id) const;
    // True when other is present and stands on this creature's friend (enemy) list.
    bool isFriend(const std::shared_ptr<Creature>& other) const;
    bool isEnemy(const std::shared_ptr<Creature>& other) const;
    // One side only and without notice: the id joins the friends (leaving the enemies).
    void addFriend(const std::string& id) { addFriendID(id, false); }
    // Mutual friendship, with FRIEND_GAINED on both sides (and a line for the hero) when asked.
    void addFriend(const std::shared_ptr<Creature>& other, bool notice = true);
    void removeFriend(const std::shared_ptr<Creature>& other);
    // Mutual enmity; a friend first stops being one (FRIEND_LOST and the hero's line).
    void addEnemy(const std::shared_ptr<Creature>& other);
    void removeEnemy(const std::shared_ptr<Creature>& other);
    // This creature's own list only, without notices.
    void removeAllFriends();
    void removeAllEnemies();
    // Both sides for the creatures on the level; ids of creatures elsewhere are just dropped.
    void removeAllFriends(const std::shared_ptr<Area>& level);
    void removeAllEnemies(const std::shared_ptr<Area>& level);
    // Makes each friend (enemy) on the level a friend (enemy) of the ally, unless the ally
    // counts it on the other side.
    void copyFriendsToFriend(const std::shared_ptr<Area>& level,
                             const std::shared_ptr<Creature>& ally);
    void copyEnemiesToFriend(const std::shared_ptr<Area>& level,
                             const std::shared_ptr<Creature>& ally);
    // Turns the creature over to the new master: friends and enemies change places, the master
    // becomes a friend and an enemy of every new enemy on the level.
    void changeAllegiance(const std::shared_ptr<Area>& level,
                          const std::shared_ptr<Creature>& master);
    virtual bool isHostileTowards(const std::shared_ptr<Creature>& other) const;
    virtual bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const;
    bool isNeutralTowards(const std::shared_ptr<Creature>& other) const;
    virtual bool isSentry() const { return false; }

    // ---- dialogue
    const std::shared_ptr<Dialogue>& getDialogue() const { return dialogue; }
    void setDialogue(std::shared_ptr<Dialogue> talk);

    // The creature's own step sound: one path or two joined by a comma; none when it has none.
    virtual std::optional<std::string> getMoveSoundPath();
    void setMoveSoundPath(std::optional<std::string> path) { moveSound = std::move(path); }

    // ---- save element
    // The element named after the kind: the thirty attributes of the record, then the
    // equipment, the inventory, the stock of a merchant, the dialogue and the effects. Runs
    // under the creature's own lock.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    // Loads the record from such an element (none changes nothing). Absent attributes keep the
    // value or reset it as the element's rules say; children of other names are left to the
    // kinds. Takes no lock: it runs before the creature is shared.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    // ---- looks and sprite
    // Body colour 0..7, hair style 0..7, hair colour 0..3; other values are ignored. Each marks
    // the sprite for rebuilding.
    void setBaseColor(int color);
    void setHairStyle(int style);
    void setHairColor(int color);
    // 0..5 are the six cloak colours; any other value stores -1 (the plain cloak). Marks the
    // sprite for rebuilding either way.
    void setCloakColor(int color);
    // The picture the dungeon view draws: the shared rat while polymorphed, else the cached
    // picture, rebuilt first when it is missing or marked; none while none could be drawn.
    std::shared_ptr<Image> getImage();
    // Rebuilds the cached picture in place from the kind's sheet, under the creature's lock.
    virtual void redrawImage();
    // The path of the kind's sprite sheet below the tile-size image folder; none for none.
    virtual std::optional<std::string> getTilesetImagePath() { return std::nullopt; }
    // The picture size of one cell: the tile width by nine eighths of it, a non-humanoid
    // monster twice the tile width by one and a half.
    int getSpriteWidth() const;
    int getSpriteHeight() const;

    // The picture every polymorphed creature shows: the living half of the rat's sheet, made
    // once by the creature model's start-up; none while it is not made or could not be read.
    static std::shared_ptr<Image> polymorphed;
    // The left half (full height, half the width rounded down) of "creatures/rat.png" of the
    // current tile size, sharing the sheet's pixels; none when the sheet cannot be read.
    static std::shared_ptr<Image> createPolymorphedImage();

    // ---- kind rules
    // Whether the stored name, in lower case, holds the word ("Giant rat" holds "rat").
    bool isNamedWith(const std::string& word) const { return isInstanceOf(word); }

    // The index of the kind's creature list (BEASTS .. BOSSES); -1 for a kind without one.
    virtual int getCreatureListIndex() const { return -1; }

    // ---- creation from the creature lists
    // The level of a new creature from the hero's: a D6 of 1..4 gives the hero's level less
    // one, 5 or 6 the hero's own; nothing without a hero.
    void setRandomLevel();
    // Initialises the creature from the named class of the list, or a random class when the
    // name is none; with no such class the creature is made dead and DEADENED.
    void initEverything(const std::shared_ptr<XMLTree>& list,
                        const std::optional<std::string>& className = std::nullopt);
    // The loaded list of a kind index (BEASTS .. BOSSES); none outside 0..6.
    static std::shared_ptr<XMLTree> getCreatureListData(int index);

    // ---- notices
    // Appends the listener; none and one already registered are ignored.
    void addCreatureListener(CreatureListener* listener);
    void removeCreatureListener(CreatureListener* listener);
    // Hands the notice to the listeners in order of registration; one appended meanwhile hears
    // it too.
    void processCreatureEvent(const CreatureEvent& event);

    // The creature's own lock; re-entrant, so a listener may call back into the creature.
    std::recursive_mutex& lock() const { return mutex; }

    // ---- creation from the creature lists
    // A creature of a kind drawn by weight for the hero's level band (a giant snail first,
    // often, at low hero levels); none when the band has no weight.
    static std::shared_ptr<Creature> createRandomCreature();
    // A creature of the kind "beast", "human", "daemon", "undead", "orc", "monster" or "boss"
    // from a random row of its list; none for any other word.
    static std::shared_ptr<Creature> createSubClass(const std::optional<std::string>& kind);
    // The creature of a saved element, by the element's name; none for any other name.
    static std::shared_ptr<Creature> createSubClass(const std::shared_ptr<XMLNode>& element);
    // The tree of the first list (beasts .. bosses) holding a row of that name; none for none.
    static std::shared_ptr<XMLTree> getCreatureList(const std::optional<std::string>& name);
    std::shared_ptr<XMLTree> getCreatureList() const { return getCreatureList(name); }
    // The value of the attribute in the row of this creature's stored name in the list of that
    // kind index; none when there is no such list, row or attribute.
    std::optional<std::string> getListValue(int kind, const char* attribute) const;
    // The row's "killexp" in the kind's list, looked up once and kept; 0 without one.
    int getKillExperience(int kind) const;
    // A list creature's base ability score: 0, kept once asked.
    int getBaseAbilityScore(int kind) const;

protected:
    // ---- initialisation from a list row (the kinds call these while they are built)
    // The name, light radius, abilities and resistances of the level's band; with refill,
    // health and energy at their maxima.
    void initAbilities(const std::shared_ptr<XMLTree>& list,
                       const std::optional<std::string>& className);
    void initAbilities(const std::shared_ptr<XMLTree>& list,
                       const std::optional<std::string>& className, bool refill);
    void initKnownSpells(const std::shared_ptr<XMLTree>& list,
                         const std::optional<std::string>& className);
    void initKnownTalents(const std::shared_ptr<XMLTree>& list,
                          const std::optional<std::string>& className);
    void initEffects(const std::shared_ptr<XMLTree>& list,
                     const std::optional<std::string>& className);
    // A creature that has gone up a level re-reads its row's abilities and knowledge.
    void rereadRowForLevel();

    // True when the creature's name holds the word as written; "Giant rat" holds "rat".
    bool isInstanceOf(const std::optional<std::string>& word) const;
    // Stores the kind word; none and "null" are ignored.
    void setType(const std::optional<std::string>& kind);
    void notify(int id, int oldValue);

    // The checks every kind but the beast passes before its own hostility test: none is hostile
    // towards none, towards a dog, towards the hero without being HOSTILE, or towards a creature
    // when both count the hero as a friend. True when one of them spares the other.
    bool sparesFromHostility(const std::shared_ptr<Creature>& other) const;
    // Whether both this creature and the other have the hero on their friend lists.
    bool sharesHeroAsFriend(const std::shared_ptr<Creature>& other) const;
    // A dialogue without a file shown under the alias, and the KNOWN bit: the hero sees the
    // alias from the start.
    void becomeKnownAs(const std::string& alias);
    // Body colour, hair style and hair colour drawn from the uniform source (8, 8 and 4 ways).
    void drawRandomLooks();
    // The "tileset" and "movesnd" of the list row of the creature's stored name in the list of
    // that kind index, looked up once and kept (a kept none too); none outside 0..6, without a
    // row, without the attribute, or for a path that leaves its folder.
    std::optional<std::string> getTilesetImagePath(int listIndex);
    std::optional<std::string> getMoveSoundPath(int listIndex);
    // The shared sheet image of the path below the tile-size folder; none when it is none or
    // cannot be read.
    static std::shared_ptr<Image> loadSheet(const std::optional<std::string>& path);
    // The cached picture, made at the given size when there is none yet.
    std::shared_ptr<Image>& ensureImage(int width, int height);
    // The health bar of the hero's dog, along the bottom of a picture.
    void drawHealthBar(Image& picture) const;

private:
    // Steps of the row reader.
    void markUnmade();
    void applyTypeTokens(const std::optional<std::string>& tokens);
    void rollFemale(const std::optional<std::string>& faces);
    void initGear(const std::shared_ptr<XMLNode>& row);
    void equipGearSlot(const std::shared_ptr<XMLNode>& row, int slot);
    void initLoot(const std::shared_ptr<XMLNode>& row);
    void initMerchandise();
    void carry(const std::shared_ptr<Item>& item);
    void carryCounted(const std::optional<std::string>& count, const std::string& itemName);
    // The dice's roll, kept to the number of cells of the pack.
    int countWithinPack(const std::string& dice) const;
    // The hero's dog's rewards: for reaching a level, and for this creature's death by it.
    void rewardDogForLevel(int level);
    // `wolf`: the victim's stored name holds "wolf"; `monster`: the victim was a monster.
    static void rewardDogForKill(Creature& dog, bool wolf, bool monster);
    // A creature other than the hero that went up a level: its row re-read, "Ding!", and the
    // dog's rewards.
    void afterLevelGain();
    // One child of the saved element, by its name; other names are left to the kinds.
    void readChild(const std::shared_ptr<XMLNode>& child);
    // The sprite layers of a living humanoid, and the single cell of every other creature.
    void drawHumanoid(Image& sheet);
    void drawSingleCell(Image& sheet);
    int baseResistance(int index) const;
    void setResistance(int index, int value);
    void setAbility(int index, int value, int eventId);
    void setPropertyBit(int bit, bool on) { setProperty(1 << bit, on); }
    void setAttributeBit(int bit, bool on) { setAttribute(1 << bit, on); }
    bool anyEffectIn(int first, int last) const;
    void addFriendID(const std::optional<std::string>& id, bool notice);
    void removeFriendID(const std::optional<std::string>& id);
    void addEnemyID(const std::optional<std::string>& id);
    void removeEnemyID(const std::optional<std::string>& id);
    bool mayList(const std::optional<std::string>& id) const;
    static int meterLevel(int points) { return points >= 0 && points <= 2519 ? points / 360 : 7; }
    // Health set and clipped to the maximum; the death bookkeeping runs on the change from
    // alive to dead.
    void setHealth(int value, const std::optional<std::string>& source);
    void handleDeath(const std::optional<std::string>& source);
    // A worn amulet of nine lives may bring the newly dead back.
    void saveByNineLives();
    // The health a D6 of the amulet gives back: all on a 6, half on a 5, else none.
    int nineLivesRestore() const;
    // The hero's dog shows its health on a bar once the account owns the heirloom.
    bool showsHealthBar() const;
    bool wornItemsGrantFreeAction() const;
    void checkAndSetBlockState();
    void checkAndSetDodgeState();
    void checkAndSetParryState();
    // The end of a turn after the effects' ticks (and a landing): regeneration rings, then the
    // amulet, under the creature's own lock.
    void wornItemsAct(const std::shared_ptr<Area>& level);
    void actOfAmulet(const std::shared_ptr<Area>& level);
    // Sets the hero's cause of death: the pronoun and the sentence that follows it.
    void heroDiesOf(const std::string& cause);
    // The worn amulets' turns: rats out of thin air, petrification, undead friends mended.
    void spreadPestilence(const Amulet& amulet, const std::shared_ptr<Area>& level);
    void turnToStone();
    void mendUndeadFriends(const std::shared_ptr<Area>& level);
    // What of a loss the divine shield leaves to the health (0 when it takes all).
    int absorbByDivineShield(int amount, const std::optional<std::string>& source);
    void rewardKiller(const std::shared_ptr<Creature>& killer);
    // Runs the work on this creature once the thread lets go of its creature locks, so that a
    // change that reaches a second creature never nests its lock inside this one's. A creature
    // no shared owner holds cannot be reached by another thread: its work runs at once.
    void afterOwnLock(std::function<void(Creature&)> work);
    void setEnergy(int value);
    void afterMeterChange(int eventId, int oldPoints, int newPoints, int statusValue);
    int heritageBonus(int heritage) const;
    int blockWithin(int value) const;
    static void explainNoReach(const char* line);
    // The alias of a known creature with a dialogue that has one.
    std::optional<std::string> knownAlias() const;

    int x = 0;
    int y = 0;
    std::string identifier;
    std::string type = "null";
    int health = 1;
    int energy = MIN_ENERGY;
    int hunger = START_HUNGER;
    int thirst = START_THIRST;
    int properties = 0;
    int attributes = 0;
    std::array<Ability, Ability::ABILITIES> abilities;
    std::array<Resistance, Resistance::RESISTANCES> resistances;
    Experience experience;
    Spells knownSpells;
    Talents knownTalents;
    std::shared_ptr<ItemArray> itemArray;
    std::shared_ptr<ItemArray> merchandise;
    std::shared_ptr<Target> target;
    std::shared_ptr<Item> channeler;
    int lightRadius = 0;
    int baseColor = 0;
    int hairStyle = 0;
    int hairColor = 0;
    int cloakColor = -1;
    bool redraw = false;
    std::weak_ptr<Area> area;
    std::optional<std::string> name;
    std::shared_ptr<Equipment> equipment;
    std::shared_ptr<Effects> effects;
    std::vector<std::string> friends;
    std::vector<std::string> enemies;
    std::shared_ptr<Dialogue> dialogue;
    // The step sound and sprite sheet of the list row: the text "null" until looked up.
    std::optional<std::string> moveSound = std::string("null");
    std::optional<std::string> tilesetPath = std::string("null");
    std::shared_ptr<Image> image;
    std::vector<CreatureListener*> listeners;
    mutable std::recursive_mutex mutex;
    // Looked up in the creature lists on first use; -1 until then. A copy looks them up anew.
    mutable std::atomic<int> killExperience{-1};
    mutable std::atomic<int> baseAbilities{-1};
};

} // namespace quarn
