#pragma once

#include "gfx/InputListener.h"
#include "gfx/animations/ActionListener.h"
#include "screens/GainOverlay.h"

#include <array>
#include <memory>

namespace quarn {

class Animation;
class ButtonAnimation;
class CheckBoxAnimation;
class ImageAnimation;
class LabelAnimation;
class TextAreaAnimation;

// The overlay a trainer opens: the five talents its kind teaches as check boxes (those that need
// another talent indented under it with a connector), the description of the talent under the
// pointer or focus and the points left. The player ticks one learnable talent and accepts, or
// cancels and may come back.
class TalentGainScreen : public GainOverlay, public ActionListener, public InputListener {
public:
    static constexpr int ROWS = 5;
    static constexpr const char* START_SOUND = "sounds/interface/startGainTalent.wav";
    static constexpr const char* STOP_SOUND = "sounds/interface/stopGainTalent.wav";
    static constexpr const char* LEARNT_SOUND = "sounds/interface/talentGained.wav";
    static constexpr const char* CONNECTORS = "interface/talentConnectors.png";
    static constexpr const char* LEARNT_LINE = "You have learned a new talent.";

    TalentGainScreen(int width, int height);
    ~TalentGainScreen() override;
    TalentGainScreen(const TalentGainScreen&) = delete;
    TalentGainScreen& operator=(const TalentGainScreen&) = delete;

    // Fills the rows for a trainer kind and shows the points remaining; a kind the trainers do
    // not have leaves every box unticked and disabled.
    void setSubType(int kind);
    int getSubType() const { return subType; }
    // Opening slides the window in; closing fades it after a talent was chosen and slides it out
    // after a cancel.
    void setVisible(bool visible);
    // The row's box stands right of the plain column (it depends on the row above it).
    bool isIndented(int row) const;

    void actionPerformed(ActionEvent& event) override;
    void handleKeyEvent(KeyEvent&, Animation*) override {}
    void handleMouseEvent(MouseEvent& event, Animation* node) override;
    void handleFocusEvent(FocusEvent& event, Animation* node) override;

    // For the overlay's tests.
    const std::shared_ptr<CheckBoxAnimation>& getCheckBox(int row) const {
        return checkBoxes.at(std::size_t(row));
    }
    const std::shared_ptr<ImageAnimation>& getConnector(int k) const {
        return connectors.at(std::size_t(k));
    }
    const std::shared_ptr<ButtonAnimation>& getAcceptButton() const { return acceptButton; }
    const std::shared_ptr<ButtonAnimation>& getCancelButton() const { return cancelButton; }
    const std::shared_ptr<LabelAnimation>& getRemainingField() const { return remainingField; }
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea; }
    // The talent a row shows, found by its title; 0 for none.
    int getTalent(int row) const;

private:
    std::array<std::shared_ptr<CheckBoxAnimation>, ROWS> checkBoxes;
    // Connector k stands in front of row k + 1.
    std::array<std::shared_ptr<ImageAnimation>, ROWS - 1> connectors;
    std::shared_ptr<TextAreaAnimation> textArea;
    std::shared_ptr<LabelAnimation> remainingField;
    std::shared_ptr<ButtonAnimation> cancelButton;
    std::shared_ptr<ButtonAnimation> acceptButton;
    int subType = -1;
    int checkBoxLeft;
    int checkBoxTop;
    int checkBoxOffset;

    // Connector -1 draws the first dependent row's frame, -2 a further one's, 0 none; a
    // prerequisite of 0 means none.
    void initCheckBox(int row, int talent, int connector, int prerequisite = 0);
    void updateDescription(int row);
    void showRemaining(int less);
    int rowOf(const Animation* node) const;
    int firstEnabledRow(int from, int step) const;
    void traverse(const Animation* source, bool forward);
    void cancel();
    void learn();
};

} // namespace quarn
