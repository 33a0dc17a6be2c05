#pragma once

#include <memory>
#include <string>

namespace quarn {

class Weapon;

// The outcome of one hit: the amount of every damage channel after the victim's resistances
// (never below 0), whether it was critical, turned back on the attacker whole or in half, or a
// killing blow, a challenge code and the weapon that made it. The rule that rolled it keeps it
// until it has been applied and told.
class Result {
public:
    Result() = default;
    explicit Result(bool isCritical) : critical(isCritical) {}
    Result(const Result& other) = default;
    Result& operator=(const Result& other) = default;

    // The health the hit takes: every channel but energy drain, knock-back and corrosion.
    int getCombinedDamage() const;
    // Half of the hit turned back: the flag goes and every channel is halved.
    void applyPartialReflection();

    bool isCritical() const { return critical; }
    bool isReflected() const { return reflected; }
    bool isPartially() const { return partially; }
    bool isKillingBlow() const { return killingBlow; }
    void setCritical(bool on) { critical = on; }
    void setReflected(bool on) { reflected = on; }
    void setPartially(bool on) { partially = on; }
    void setKillingBlow(bool on) { killingBlow = on; }

    int getPhysicalDamage() const { return physicalDamage; }
    int getMagicalDamage() const { return magicalDamage; }
    int getDiseaseDamage() const { return diseaseDamage; }
    int getPoisonDamage() const { return poisonDamage; }
    int getFireDamage() const { return fireDamage; }
    int getFrostDamage() const { return frostDamage; }
    int getShockDamage() const { return shockDamage; }
    int getEnergyDrainDamage() const { return energyDrainDamage; }
    int getHealthDrainDamage() const { return healthDrainDamage; }
    int getKnockBackDamage() const { return knockBackDamage; }
    int getCorrosionDamage() const { return corrosionDamage; }
    // Each stores the amount when it is above 0, else 0.
    void setPhysicalDamage(int amount) { physicalDamage = positive(amount); }
    void setMagicalDamage(int amount) { magicalDamage = positive(amount); }
    void setDiseaseDamage(int amount) { diseaseDamage = positive(amount); }
    void setPoisonDamage(int amount) { poisonDamage = positive(amount); }
    void setFireDamage(int amount) { fireDamage = positive(amount); }
    void setFrostDamage(int amount) { frostDamage = positive(amount); }
    void setShockDamage(int amount) { shockDamage = positive(amount); }
    void setEnergyDrainDamage(int amount) { energyDrainDamage = positive(amount); }
    void setHealthDrainDamage(int amount) { healthDrainDamage = positive(amount); }
    void setKnockBackDamage(int amount) { knockBackDamage = positive(amount); }
    void setCorrosionDamage(int amount) { corrosionDamage = positive(amount); }

    // 1 marks a hit by a thrown potion of healing, else 0.
    int getChallenge() const { return challenge; }
    void setChallenge(int code) { challenge = code; }
    // The weapon that made the hit; none for traps and bashes.
    const std::shared_ptr<Weapon>& getWeapon() const { return weapon; }
    void setWeapon(std::shared_ptr<Weapon> used) { weapon = std::move(used); }

    // "Result (critical=false, reflected=false, ..., weapon=null)" for the debug log.
    std::string toString() const;

private:
    static int positive(int amount) { return amount > 0 ? amount : 0; }

    bool critical = false;
    bool reflected = false;
    bool partially = false;
    bool killingBlow = false;
    int physicalDamage = 0;
    int magicalDamage = 0;
    int diseaseDamage = 0;
    int poisonDamage = 0;
    int fireDamage = 0;
    int frostDamage = 0;
    int shockDamage = 0;
    int energyDrainDamage = 0;
    int healthDrainDamage = 0;
    int knockBackDamage = 0;
    int corrosionDamage = 0;
    int challenge = 0;
    std::shared_ptr<Weapon> weapon;
};

} // namespace quarn
