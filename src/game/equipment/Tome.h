#pragma once

#include "equipment/Item.h"

namespace quarn {

// A tome: teaches one spell of the spell table.
class Tome : public Item {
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

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    int spell_ = 0;
};

} // namespace quarn
