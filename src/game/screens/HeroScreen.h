#pragma once

#include "defines/RewardDefines.h"
#include "gfx/InputListener.h"
#include "gfx/animations/TextListener.h"
#include "screens/ScreenBase.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class ButtonAnimation;
class CheckBoxAnimation;
class HeroAnimation;
class ImageAnimation;
class LabelAnimation;
class LayerAnimation;
class Player;
class SelectionFieldAnimation;
class TextAreaAnimation;
class TextFieldAnimation;
class ValueFieldAnimation;

// Creating a new hero: the name, the sex, the looks with a live preview (cloak and title once
// the account's challenges unlock them), the four abilities by point buy (they must add up to
// exactly 28) and which of the account's item heritages the hero takes along. Accept hands the
// creation to the application, which asks getPlayer for the finished hero.
class HeroScreen : public ScreenBase, public TextListener, public InputListener {
public:
    static constexpr int POINT_TOTAL = 28;
    static constexpr const char* DEFAULT_DESC =
        "Hover mouse over the checkboxes to find out how to unlock them.";
    static constexpr const char* TITLE_IMAGE = "interface/createQuarn.png";
    static constexpr const char* MALE_SIGN_IMAGE = "interface/maleSignBox.png";
    static constexpr const char* FEMALE_SIGN_IMAGE = "interface/femaleSignBox.png";
    enum Ability { STRENGTH, AGILITY, STAMINA, CHARISMA, ABILITIES };
    // The looks fields of each sex, top to bottom.
    enum Look { BASE_COLOR, HAIR_STYLE, HAIR_COLOR, CLOAK_STYLE, CLOAK_COLOR, TITLE, LOOKS };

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
    // For an item heritage bit, whether its box is ticked; false for every other bit.
    bool isRewardChecked(int bit) const;

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;
    void textValueChanged(TextEvent& event) override;
    // Shows the unlock text of the heritage box under the mouse.
    void handleMouseEvent(MouseEvent& event, Animation* node) override;
    void handleKeyEvent(KeyEvent&, Animation*) override {}
    void handleFocusEvent(FocusEvent&, Animation*) override {}

    const std::shared_ptr<TextFieldAnimation>& getNameField() const { return heroNameField; }
    const std::shared_ptr<CheckBoxAnimation>& getMaleBox() const { return maleSignBox; }
    const std::shared_ptr<CheckBoxAnimation>& getFemaleBox() const { return femaleSignBox; }
    const std::shared_ptr<ValueFieldAnimation>& getAbilityField(int ability) const {
        return abilityFields.at(ability);
    }
    const std::shared_ptr<ButtonAnimation>& getAcceptButton() const { return acceptButton; }
    const std::shared_ptr<ButtonAnimation>& getLogoutButton() const { return logoutButton; }
    const std::shared_ptr<LabelAnimation>& getRemainingField() const { return remainingField; }
    const std::shared_ptr<SelectionFieldAnimation>& getLooksField(bool female, int look) const {
        return looks[female].fields.at(look);
    }
    const std::shared_ptr<HeroAnimation>& getPreview(bool female) const {
        return looks[female].preview;
    }
    const std::shared_ptr<LayerAnimation>& getFaceLayer(bool female) const {
        return looks[female].layer;
    }
    const std::shared_ptr<CheckBoxAnimation>& getHeritageBox(int i) const {
        return heritageRewards.at(i);
    }
    const std::shared_ptr<TextAreaAnimation>& getDescTextArea() const { return descTextArea; }
    const std::shared_ptr<ImageAnimation>& getTitleImage() const { return createHeroTitle; }

protected:
    void resetOnShow() override;

private:
    void enableAcceptButton();
    void showAbilities(bool female);
    void setAbilityRanges();
    // Only the ticked sex's looks layer is visible and enabled.
    void showFaceLayer();
    // Fits the ticked sex's cloak and title fields to the account's challenges; with reset every
    // cloak and title field starts at its first choice.
    void clearChallengeRewards(bool reset);
    // Every owned item heritage is offered ticked; the others cannot be ticked.
    void clearHeritageRewards();
    // The sex's preview and title caption follow its looks fields.
    void updatePreview(bool female);
    std::vector<std::shared_ptr<Animation>> ringFor(bool female) const;
    // The next widget of the Tab ring from the source, passing over what cannot be used.
    std::shared_ptr<Animation> nextInRing(const Animation* source, bool forward) const;

    struct Looks {
        std::shared_ptr<LayerAnimation> layer;
        std::shared_ptr<HeroAnimation> preview;
        std::array<std::shared_ptr<SelectionFieldAnimation>, LOOKS> fields;
    };

    std::shared_ptr<ImageAnimation> createHeroTitle;
    std::shared_ptr<TextFieldAnimation> heroNameField;
    std::shared_ptr<CheckBoxAnimation> maleSignBox;
    std::shared_ptr<CheckBoxAnimation> femaleSignBox;
    std::array<std::shared_ptr<ValueFieldAnimation>, ABILITIES> abilityFields;
    std::array<Looks, 2> looks;
    std::shared_ptr<LayerAnimation> heritageLayer;
    std::array<std::shared_ptr<CheckBoxAnimation>, RewardDefines::ITEM_REWARDS> heritageRewards;
    std::shared_ptr<TextAreaAnimation> descTextArea;
    std::vector<int> cloakStyles;
    std::optional<std::vector<int>> cloakColors;
    std::vector<std::string> titleRewards;
    const Animation* mouseOver = nullptr;
    std::shared_ptr<LabelAnimation> remainingField;
    std::shared_ptr<ButtonAnimation> acceptButton;
    std::shared_ptr<ButtonAnimation> logoutButton;
};

} // namespace quarn
