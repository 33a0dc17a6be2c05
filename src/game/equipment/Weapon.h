#pragma once

#include "equipment/Enchantable.h"
#include "equipment/Item.h"
#include "equipment/Poisonable.h"

#include <array>

namespace quarn {

// A weapon: what it is used for, its size and hands, its special qualities and missiles (the
// attribute word), the damage of a hit, an enchant word and a poison word. Besides the list
// weapons there are thirteen natural weapons, each one shared object built once.
class Arrow;

class Weapon : public Item, public Enchantable, public Poisonable {
public:
    static constexpr int MELEE = 1;
    static constexpr int RANGED = 2;
    static constexpr int THROWN = 4;
    static constexpr int SMALL = 8;
    static constexpr int MEDIUM = 16;
    static constexpr int LARGE = 32;
    static constexpr int ONE_HANDED = 64;
    static constexpr int TWO_HANDED = 128;
    static constexpr int CONDUIT = 256;
    static constexpr int CRUSHING = 512;
    static constexpr int DURABLE = 1024;
    static constexpr int FLAILING = 2048;
    static constexpr int PIERCING = 4096;
    static constexpr int POLEARM = 8192;
    static constexpr int SLASHING = 16384;
    static constexpr int SLOW = 32768;
    static constexpr int PULLER = 65536;
    static constexpr int DIGGER = 131072;
    static constexpr int USES_ARROWS = 262144;
    static constexpr int USES_BOLTS = 524288;
    static constexpr int SLOWED = 1048576;
    static constexpr int ATTRIBUTES = 21;
    static constexpr int FIRST_SPECIAL = 8;
    static constexpr int LAST_SPECIAL = 17;
    static constexpr int SPECIAL_MASK = 261888;
    static const std::array<const char*, LAST_SPECIAL - FIRST_SPECIAL + 1> SPECIAL_STRINGS;

    // Both hand images -1, everything else 0 or none.
    Weapon();
    // Reads the element; hand images it does not give stay 0.
    explicit Weapon(const std::shared_ptr<XMLNode>& node);
    // The copy has its own damage and enchant and poison words of 0.
    Weapon(const Weapon& other);

    // The shared natural weapons, built once on first use and never put into a grid.
    static const std::shared_ptr<Weapon>& FIST();
    static const std::shared_ptr<Weapon>& BARBED_WHIP();
    static const std::shared_ptr<Weapon>& MASSIVE_CLAW();
    static const std::shared_ptr<Weapon>& CORROSIVE_BITE();
    static const std::shared_ptr<Weapon>& FEROCIOUS_BITE();
    static const std::shared_ptr<Weapon>& INFECTIOUS_BITE();
    static const std::shared_ptr<Weapon>& VAMPIRIC_BITE();
    static const std::shared_ptr<Weapon>& VENOMOUS_BITE();
    static const std::shared_ptr<Weapon>& VICIOUS_BITE();
    static const std::shared_ptr<Weapon>& FIRE_BREATH();
    static const std::shared_ptr<Weapon>& FROST_BREATH();
    static const std::shared_ptr<Weapon>& GHOSTLY_TOUCH();
    static const std::shared_ptr<Weapon>& GIANT_TENTACLE();

    // Each call builds a new weapon with the values of its natural weapon.
    static std::shared_ptr<Weapon> createFist();
    static std::shared_ptr<Weapon> createBarbedWhip();
    static std::shared_ptr<Weapon> createMassiveClaw();
    static std::shared_ptr<Weapon> createCorrosiveBite();
    static std::shared_ptr<Weapon> createFerociousBite();
    static std::shared_ptr<Weapon> createInfectiousBite();
    static std::shared_ptr<Weapon> createVampiricBite();
    static std::shared_ptr<Weapon> createVenomousBite();
    static std::shared_ptr<Weapon> createViciousBite();
    static std::shared_ptr<Weapon> createFireBreath();
    static std::shared_ptr<Weapon> createFrostBreath();
    static std::shared_ptr<Weapon> createGhostlyTouch();
    static std::shared_ptr<Weapon> createGiantTentacle();

    // True for the shared fist and creature weapons themselves (not for copies of them).
    static bool isSharedNaturalWeapon(const std::shared_ptr<Item>& item);

    // The shared creature weapon (not the fist) whose name is exactly the text; none otherwise.
    static std::shared_ptr<Weapon> getStaticWeapon(const std::optional<std::string>& name);

    static std::shared_ptr<XMLTree> createWeaponList();

    Ptr duplicate() const override;

    // The enchantment prefix and suffix once identified, then "Blessed ", "Cursed " or
    // "Damaged " in front.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;

    // Damage, type, the special qualities when it has any and the parry limit when above 0.
    int getViewableRowCount() const override;
    std::optional<std::string> getViewableRow(int row) const override;

    int getAttribute() const { return attributes_; }
    // True when any bit of the mask is set.
    bool getAttribute(int mask) const { return (attributes_ & mask) > 0; }
    // Sets or clears a single bit among bits 0 to 30; any other value changes nothing.
    void setAttribute(int bit, bool on);
    // Replaces the whole word, bits beyond the known ones included.
    void setAttributes(int attributes);

    bool isMelee() const { return getAttribute(MELEE); }
    bool isRanged() const { return getAttribute(RANGED); }
    bool isThrown() const { return getAttribute(THROWN); }
    bool isSmall() const { return getAttribute(SMALL); }
    bool isMedium() const { return getAttribute(MEDIUM); }
    bool isLarge() const { return getAttribute(LARGE); }
    bool isOneHanded() const { return getAttribute(ONE_HANDED); }
    bool isTwoHanded() const { return getAttribute(TWO_HANDED); }
    bool isConduit() const { return getAttribute(CONDUIT); }
    bool isCrushing() const { return getAttribute(CRUSHING); }
    bool isDurable() const { return getAttribute(DURABLE); }
    bool isFlailing() const { return getAttribute(FLAILING); }
    bool isPiercing() const { return getAttribute(PIERCING); }
    bool isPolearm() const { return getAttribute(POLEARM); }
    bool isSlashing() const { return getAttribute(SLASHING); }
    bool isSlow() const { return getAttribute(SLOW); }
    bool isPuller() const { return getAttribute(PULLER); }
    bool isDigger() const { return getAttribute(DIGGER); }
    bool usesArrows() const { return getAttribute(USES_ARROWS); }
    bool usesBolts() const { return getAttribute(USES_BOLTS); }
    // A ranged weapon takes arrows or bolts as it is marked; shots never match.
    bool arrowsMatch(const std::shared_ptr<Arrow>& missile) const;
    bool isSlowed() const { return getAttribute(SLOWED); }

    void setMelee(bool on) { setAttribute(MELEE, on); }
    void setRanged(bool on) { setAttribute(RANGED, on); }
    void setThrown(bool on) { setAttribute(THROWN, on); }
    void setSmall(bool on) { setAttribute(SMALL, on); }
    void setMedium(bool on) { setAttribute(MEDIUM, on); }
    void setLarge(bool on) { setAttribute(LARGE, on); }
    void setOneHanded(bool on) { setAttribute(ONE_HANDED, on); }
    void setTwoHanded(bool on) { setAttribute(TWO_HANDED, on); }
    void setConduit(bool on) { setAttribute(CONDUIT, on); }
    void setCrushing(bool on) { setAttribute(CRUSHING, on); }
    void setDurable(bool on) { setAttribute(DURABLE, on); }
    void setFlailing(bool on) { setAttribute(FLAILING, on); }
    void setPiercing(bool on) { setAttribute(PIERCING, on); }
    void setPolearm(bool on) { setAttribute(POLEARM, on); }
    void setSlashing(bool on) { setAttribute(SLASHING, on); }
    void setSlow(bool on) { setAttribute(SLOW, on); }
    void setPuller(bool on) { setAttribute(PULLER, on); }
    void setUsesArrows(bool on) { setAttribute(USES_ARROWS, on); }
    void setUsesBolts(bool on) { setAttribute(USES_BOLTS, on); }
    void setSlowed(bool on) { setAttribute(SLOWED, on); }

    int getMaxParryModifier() const { return maxParryMod_; }
    int getMainHandImage() const { return mainHandImage_; }
    int getOffHandImage() const { return offHandImage_; }
    const std::shared_ptr<Damage>& getDamage() const { return damage_; }
    void setMaxParryModifier(int value);
    void setMainHandImage(int index);
    void setOffHandImage(int index);
    // Stores the object itself; null is accepted.
    void setDamage(const std::shared_ptr<Damage>& damage);

    bool isEnchanted() const override { return enchant_ > 0; }
    int getEnchant() const override { return enchant_; }
    void setEnchant(int enchant) override;

    bool isPoisoned() const override { return poison_ > 0; }
    int getPoison() const override { return poison_; }
    int getPotency() const override;
    // Both replace the poison word under the weapon's lock; a word that then holds ten poisons
    // or more completes the poisoned-blade challenge, announced once the lock is released.
    void setPoison(int effects, int potency) override;
    void addPoison(int effects, int potency) override;

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    // The shared natural weapons, built once.
    struct Naturals;
    static const Naturals& naturals();
    // False for a shared natural weapon: a coat or an enchant on it would reach every creature
    // that fights with it.
    bool acceptsCoating(const char* what) const;

    std::optional<std::string> nameAs(bool identified) const;
    void checkPoisonBlade() const;
    std::string typeRow() const;
    std::string specialRow() const;
    std::optional<std::string> parryRow() const;
    static std::shared_ptr<Weapon> createNatural(const char* name, const char* expression,
                                                 int damageProperties, int attributes);

    int attributes_ = 0;
    int maxParryMod_ = 0;
    int mainHandImage_ = -1;
    int offHandImage_ = -1;
    std::shared_ptr<Damage> damage_;
    int enchant_ = 0;
    int poison_ = 0;
    // Set only on the shared natural weapons; copies are ordinary weapons.
    bool shared_ = false;
};

} // namespace quarn
