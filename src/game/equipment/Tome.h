#pragma once

#include "equipment/Consumable.h"
#include "equipment/Item.h"

namespace quarn {

class Player;

// A tome: teaches one spell of the spell table to a hero who can read its school's script.
class Tome : public Item, public Consumable {
public:
    // The school bits of the property word.
    static constexpr int CELESTIAL = 33554432;
    static constexpr int DRACONIC = 67108864;
    static constexpr int INFERNAL = 134217728;

    Tome();
    explicit Tome(const std::shared_ptr<XMLNode>& node);
    Tome(const Tome& other) = default;

    static std::shared_ptr<XMLTree> createTomeList();

    Ptr duplicate() const override;

    int getSpell() const { return spell_; }
    void setSpell(int spell);
    bool isCelestial() const { return getProperty(CELESTIAL); }
    bool isDraconic() const { return getProperty(DRACONIC); }
    bool isInfernal() const { return getProperty(INFERNAL); }
    void setCelestial(bool on) { setProperty(CELESTIAL, on); }
    void setDraconic(bool on) { setProperty(DRACONIC, on); }
    void setInfernal(bool on) { setProperty(INFERNAL, on); }

    // "Blessed " or "Cursed " before an identified tome's name; "Tome" until the hero knows
    // the spell.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    // What the hero can tell of the tome; never the stored text. None without a hero.
    std::optional<std::string> getDesc() const override;

    // Reads the tome. A reader without the school's literacy only browses it (false); any
    // other creature than the hero spends it without effect; the hero learns its spell, the
    // blessed tome teaching one more of the school and the cursed one taking a spell away.
    bool consume(const std::shared_ptr<Creature>& reader) override;

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    std::optional<std::string> nameAs(bool identified) const;
    bool isSpellKnownByHero() const;
    // The ten spell bits of the first school marked on the tome whose literacy the reader
    // knows; 0 when the reader can read none of its marks (or it has none).
    int readableSchool(const Creature& reader) const;
    // The blessed read: the tome's spell, then one more of the school it was read in.
    void readBlessed(Player& hero, int school, bool& usedUp);
    void readCursed(Player& hero);
    void readPlain(Player& hero);
    void learn(Player& hero, int spell) const;

    int spell_ = 0;
};

} // namespace quarn
