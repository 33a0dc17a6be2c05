#pragma once

#include "equipment/Item.h"

namespace quarn {

// A scroll: one effect of the scroll table and the mastery it is read with.
class Scroll : public Item {
public:
    static constexpr int MIN_MASTERY = 0;
    static constexpr int MAX_MASTERY = 5;

    Scroll();
    explicit Scroll(const std::shared_ptr<XMLNode>& node);
    Scroll(const Scroll& other) = default;

    static std::shared_ptr<XMLTree> createScrollList();

    Ptr duplicate() const override;

    int getEffect() const { return effect_; }
    void setEffect(int effect);
    int getMastery() const { return mastery_; }
    // Held within MIN_MASTERY and MAX_MASTERY; a scroll whose effect has no mastery levels
    // keeps its mastery.
    void setMastery(int mastery);
    // Scrolls of blessing, dispel and identify are neither blessed nor cursed.
    void setBlessed(bool on) override;
    void setCursed(bool on) override;
    // Novice below mastery 2, adept at 2 and 3, master above.
    bool isNovice() const { return mastery_ < 2; }
    bool isAdept() const { return mastery_ == 2 || mastery_ == 3; }
    bool isMaster() const { return mastery_ > 3; }

    // For an identified scroll "Blessed ", "Cursed ", "Adept's ", "Master's " in front; the
    // kind word "Scroll" until the hero has learnt the kind.
    std::optional<std::string> getName() const override;
    std::optional<std::string> getIdentifiedName() const override;
    std::optional<std::string> getDesc() const override;
    // The base cost times the mastery's factor.
    int getBaseCost() const override;

protected:
    void writeKind(XMLNode& node) const override;
    void readKind(const XMLNode& node) override;

private:
    bool ignoresBlessing() const;
    std::optional<std::string> nameAs(bool identified) const;
    bool isKindKnown() const;

    int effect_ = 0;
    int mastery_ = 0;
};

} // namespace quarn
