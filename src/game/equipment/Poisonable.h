#pragma once

namespace quarn {

// Items that can carry a coat of poison (weapons): a poison word of the poison table's effect
// bits with a potency of 0 to 5 (see Poisons).
class Poisonable {
public:
    virtual ~Poisonable() = default;

    // True when the poison word is above 0.
    virtual bool isPoisoned() const = 0;
    virtual int getPoison() const = 0;
    virtual int getPotency() const = 0;
    // Replaces the word by the effects at the potency (held within 0 to 5).
    virtual void setPoison(int effects, int potency) = 0;
    // Adds the effects to those already on the item; the potency replaces the old one.
    virtual void addPoison(int effects, int potency) = 0;

protected:
    Poisonable() = default;
    Poisonable(const Poisonable&) = default;
    Poisonable& operator=(const Poisonable&) = default;
};

} // namespace quarn
