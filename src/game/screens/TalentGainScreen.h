#pragma once

#include "gfx/InputListener.h"
#include "gfx/MutatorListener.h"
#include "gfx/animations/ActionListener.h"

#include <array>
#include <memory>

namespace quarn {

class ButtonAnimation;
class CheckBoxAnimation;
class ImageAnimation;
class LabelAnimation;
class LayerAnimation;
class LocationMutator;
class OpacityMutator;
class TextAreaAnimation;
class WindowAnimation;

// The overlay of the game screen in which the hero learns a talent at a trainer: the five
// talents of the trainer's kind as check boxes, those that need another one indented under it
// with a connector, the description of the talent under the pointer or focus and the points
// left. One learnable talent is ticked and accepted, or the overlay is cancelled, which leaves
// the trainer usable.
class TalentGainScreen : public ActionListener, public InputListener, public MutatorListener {
public:
    static constexpr const char* START_SOUND = "sounds/interface/startGainTalent.wav";
    static constexpr const char* STOP_SOUND = "sounds/interface/stopGainTalent.wav";
    static constexpr const char* LEARNT_SOUND = "sounds/interface/talentGained.wav";
    static constexpr const char* CONNECTORS = "interface/talentConnectors.png";
    static constexpr int ROWS = 5;
    static constexpr int FADE_TIME = 500;
    static constexpr int SLIDE_OUT_TIME = 200;

    TalentGainScreen(int width, int height);
    ~TalentGainScreen() override;
    TalentGainScreen(const TalentGainScreen&) = delete;
    TalentGainScreen& operator=(const TalentGainScreen&) = delete;

    // Fills the rows for a trainer kind (0 to 4) and shows the points left; any other kind
    // leaves every box unticked and disabled.
    void setSubType(int kind);
    int getSubType() const { return subtype; }
    // Opening slides the window in; closing fades it after a talent was chosen, else slides
    // it down.
    void setVisible(bool flag);
    bool isVisible() const;
    bool isEnabled() const;
    const std::shared_ptr<LayerAnimation>& getScreenRoot() const { return screenRoot; }
    const std::shared_ptr<WindowAnimation>& getWindow() const { return windowAnimation; }
    const std::shared_ptr<CheckBoxAnimation>& getCheckBox(int row) const;
    // Connector k stands in front of row k + 1.
    const std::shared_ptr<ImageAnimation>& getConnector(int k) const;
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea; }
    const std::shared_ptr<LabelAnimation>& getRemainingField() const { return remainingField; }
    const std::shared_ptr<ButtonAnimation>& getCancelButton() const { return cancelButton; }
    const std::shared_ptr<ButtonAnimation>& getAcceptButton() const { return acceptButton; }
    // True when 0 < row < 5 and the row's box stands right of the plain place.
    bool isIndented(int row) const;
    // The talent of a row, by its box's title; 0 for none.
    int getTalent(int row) const;

    void actionPerformed(ActionEvent& event) override;
    void handleKeyEvent(KeyEvent&, Animation*) override {}
    void handleMouseEvent(MouseEvent& event, Animation* node) override;
    void handleFocusEvent(FocusEvent& event, Animation* node) override;
    void handleMutatorEvent(MutatorEvent& event) override;

private:
    // Connector -1 is frame 0, -2 frame 1, 0 none; a prerequisite of 0 is none.
    void initCheckBox(int row, int talent, int connector, int prerequisite = 0);
    void updateDescription(int row);
    int rowOf(const Animation* node) const;
    int remaining() const;
    void showRemaining(int points);
    void focus(const std::shared_ptr<Animation>& node) const;
    void cancel();
    void learn();
    static void setTreeEnabled(Animation& node, bool flag);

    std::shared_ptr<LayerAnimation> screenRoot;
    std::shared_ptr<WindowAnimation> windowAnimation;
    std::unique_ptr<LocationMutator> locationMutator;
    std::unique_ptr<OpacityMutator> opacityMutator;
    std::array<std::shared_ptr<CheckBoxAnimation>, ROWS> checkBoxes;
    std::array<std::shared_ptr<ImageAnimation>, ROWS - 1> connectors;
    std::shared_ptr<TextAreaAnimation> textArea;
    std::shared_ptr<LabelAnimation> remainingField;
    std::shared_ptr<ButtonAnimation> cancelButton;
    std::shared_ptr<ButtonAnimation> acceptButton;
    int subtype = -1;
    int windowWidth;
    int windowHeight;
    int windowOffset;
    int nudgeOffset;
    int checkBoxLeft;
    int checkBoxTop;
    int checkBoxWidth;
    int checkBoxOffset;
};

} // namespace quarn
