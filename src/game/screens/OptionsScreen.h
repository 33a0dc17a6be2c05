#pragma once

#include "defines/KeyDefines.h"
#include "gfx/InputListener.h"
#include "gfx/MutatorListener.h"
#include "screens/ScreenBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace quarn {

class ButtonAnimation;
class LabelAnimation;
class LayerAnimation;
class LocationMutator;
class LogoAnimation;
class SelectionFieldAnimation;
class TextAreaAnimation;

// Key bindings and volumes of the account profile. Every action shows its default key and the
// player's optional key: the player focuses an action's button and presses a key to bind it,
// and activates the button to unbind it. Two selection fields set the sound and music volumes
// in eleven steps. Every change goes into the profile at once; the screen itself saves nothing
// and only remembers that something changed, so that the application saves on the way out.
class OptionsScreen : public ScreenBase, public InputListener, public MutatorListener {
public:
    static constexpr int POSITIONS = KeyDefines::KEYS;
    static constexpr int ROWS = 11;
    static constexpr std::int64_t SLIDE_TIME = 150;
    static constexpr const char* KEY_IMAGE = "interface/keyConfig.png";
    // The action shown at each screen position, down three columns of eleven rows.
    static const std::array<int, POSITIONS> KEY_LAYOUT;
    static const std::string HOTKEY_DESC;
    static const std::array<std::string, POSITIONS> KEY_DESCS;
    static const std::string INFO_TEXT;

    OptionsScreen(int w, int h);
    ~OptionsScreen() override;

    // Whether a binding or a volume changed since the screen was last shown or hidden.
    bool optionsChanged() const { return changed; }

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;
    void handleKeyEvent(KeyEvent& event, Animation* node) override;
    void handleMouseEvent(MouseEvent& event, Animation* node) override;
    void handleFocusEvent(FocusEvent& event, Animation* node) override;
    void handleMutatorEvent(MutatorEvent& event) override;

    const std::shared_ptr<ButtonAnimation>& getKeyButton(int position) const {
        return keyButtons.at(std::size_t(position));
    }
    const std::shared_ptr<LabelAnimation>& getPrimaryKey(int position) const {
        return primaryKeys.at(std::size_t(position));
    }
    const std::shared_ptr<LabelAnimation>& getSecondaryKey(int position) const {
        return secondaryKeys.at(std::size_t(position));
    }
    const std::shared_ptr<ButtonAnimation>& getReturnButton() const { return returnButton; }
    const std::shared_ptr<TextAreaAnimation>& getDescTextArea() const { return descTextArea; }
    const std::shared_ptr<TextAreaAnimation>& getInfoTextArea() const { return infoTextArea; }
    const std::shared_ptr<LayerAnimation>& getVolumeLayer() const { return volumeLayer; }
    const LocationMutator& getVolumeMover() const { return *volumeMover; }
    bool isVolumeLayerShown() const { return volumeLayerVisible; }
    const std::shared_ptr<SelectionFieldAnimation>& getSoundVolumeField() const {
        return soundVolumeField;
    }
    const std::shared_ptr<SelectionFieldAnimation>& getMusicVolumeField() const {
        return musicVolumeField;
    }

protected:
    void resetOnShow() override;
    void visibilityChanged(bool shown) override;

private:
    void buildKeys();
    void buildVolumes();
    // The position of the key button that is the node; -1 for any other node.
    int getKeyButton(const Animation* node) const;
    // The first position whose action has the code as its optional (or default) key; -1 when
    // none has, and for a code of 0 or less.
    int getBoundPrimaryButton(int code) const;
    int getBoundSecondaryButton(int code) const;
    void showPrimaryKeyStroke(int position, int code);
    void showSecondaryKeyStroke(int position, int code);
    void updateAndShowKeyStrokes();
    void toggleVolumeLayer(bool show);
    void updateVolumeFields();
    void bind(int position, int code);
    void unbind(int position);
    void traverse(const Animation* source, bool forward);
    std::shared_ptr<Animation> ringWidget(int index) const;

    std::array<std::shared_ptr<ButtonAnimation>, POSITIONS> keyButtons;
    std::array<std::shared_ptr<LabelAnimation>, POSITIONS> primaryKeys;
    std::array<std::shared_ptr<LabelAnimation>, POSITIONS> secondaryKeys;
    std::shared_ptr<ButtonAnimation> returnButton;
    std::shared_ptr<TextAreaAnimation> descTextArea;
    std::shared_ptr<TextAreaAnimation> infoTextArea;
    std::shared_ptr<LogoAnimation> logoAnimation;
    std::shared_ptr<LayerAnimation> volumeLayer;
    std::unique_ptr<LocationMutator> volumeMover;
    bool volumeLayerVisible = false;
    std::shared_ptr<SelectionFieldAnimation> soundVolumeField;
    std::shared_ptr<SelectionFieldAnimation> musicVolumeField;
    bool changed = false;
};

} // namespace quarn
