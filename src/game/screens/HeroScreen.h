#pragma once

#include "gfx/animations/TextListener.h"
#include "screens/ScreenBase.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

class ButtonAnimation;
class CheckBoxAnimation;
class LabelAnimation;
class Player;
class TextFieldAnimation;
class ValueFieldAnimation;

// Creating a new hero: the name, the sex and the four abilities by point buy (they must add up
// to exactly 28). Accept hands the creation to the application, which asks getPlayer for the
// finished hero.
class HeroScreen : public ScreenBase, public TextListener {
public:
    static constexpr int POINT_TOTAL = 28;
    enum Ability { STRENGTH, AGILITY, STAMINA, CHARISMA, ABILITIES };

    HeroScreen(int w, int h);

    // The typed hero name; none while the field is empty.
    std::optional<std::string> getHeroName() const;
    // The new hero built from the form; none while points remain.
    std::shared_ptr<Player> getPlayer() const;
    // Shown again after the death screen: with a name still typed, the last creation is offered
    // again; otherwise as a fresh showing.
    void setVisibleAfterDeathScreen();
    void setEnabled(bool enabled) override;

    int countRemaining() const;
    bool isFemale() const;

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;
    void textValueChanged(TextEvent& event) override;

    const std::shared_ptr<TextFieldAnimation>& getNameField() const { return heroNameField; }
    const std::shared_ptr<CheckBoxAnimation>& getMaleBox() const { return maleSignBox; }
    const std::shared_ptr<CheckBoxAnimation>& getFemaleBox() const { return femaleSignBox; }
    const std::shared_ptr<ValueFieldAnimation>& getAbilityField(int ability) const {
        return abilityFields.at(ability);
    }
    const std::shared_ptr<ButtonAnimation>& getAcceptButton() const { return acceptButton; }
    const std::shared_ptr<ButtonAnimation>& getLogoutButton() const { return logoutButton; }
    const std::shared_ptr<LabelAnimation>& getRemainingField() const { return remainingField; }

protected:
    void resetOnShow() override;

private:
    void enableAcceptButton();
    void showAbilities(bool female);
    void setAbilityRanges();
    // The next widget of the Tab ring from the source, passing over what cannot be used.
    std::shared_ptr<Animation> nextInRing(const Animation* source, bool forward) const;

    std::shared_ptr<TextFieldAnimation> heroNameField;
    std::shared_ptr<CheckBoxAnimation> maleSignBox;
    std::shared_ptr<CheckBoxAnimation> femaleSignBox;
    std::array<std::shared_ptr<ValueFieldAnimation>, ABILITIES> abilityFields;
    std::shared_ptr<LabelAnimation> remainingField;
    std::shared_ptr<ButtonAnimation> acceptButton;
    std::shared_ptr<ButtonAnimation> logoutButton;
    FocusRing ring;
};

} // namespace quarn
