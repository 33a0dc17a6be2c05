/*
 * Shows the key bindings and volumes held in the shared key configuration and writes the player's
 * changes straight back to it. Hovering or traversing moves the focus, the focused button decides
 * the description, and a key pressed there becomes its binding. After each change the labels or
 * fields are filled again from the profile, so the screen shows what is stored and not a copy of
 * its own. The volume fields sit in a layer that slides out of the way when the description needs
 * its place. One flag records changes and is cleared on showing and on hiding.
 */
#include "screens/OptionsScreen.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyNames.h"
#include "defines/Singletons.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/mutators/LocationMutator.h"
#include "util/Debugger.h"

namespace quarn {

namespace {

// Eleven steps give the indexes 0 to 10, which updateVolumeFields shows as 0% to 100%.
constexpr int VOLUME_STEPS = 11;
// Return, the two volume fields, then the key buttons.
constexpr int RING_KEYS = 3;
// With the 33 actions of KEY_LAYOUT the ring has 36 places: 0 to 2 for the fixed widgets and 3 to
// 35 for the key buttons.
constexpr int RING_SIZE = RING_KEYS + OptionsScreen::POSITIONS;

// The pointer is borrowed from the singleton and may be null, so it is fetched anew for each use
// and tested before a profile is read or written.
KeyConfig* profile() {
    return Singletons::keyConfig.get();
}

} // namespace

// The index in this table is the position that the buttons, labels and KEY_DESCS share, while the
// value is the action the profile knows. Moving an entry means moving its description in KEY_DESCS
// too.
const std::array<int, OptionsScreen::POSITIONS> OptionsScreen::KEY_LAYOUT = {
    KeyDefines::ALT,      KeyDefines::CTRL,     KeyDefines::SHIFT,    KeyDefines::ENTER,
    KeyDefines::HOTKEY_1, KeyDefines::HOTKEY_2, KeyDefines::HOTKEY_3, KeyDefines::HOTKEY_4,
    KeyDefines::HOTKEY_5, KeyDefines::HOTKEY_6, KeyDefines::CHAT,     KeyDefines::JUMP,
    KeyDefines::SWAP,     KeyDefines::EQUIP,    KeyDefines::SORT,     KeyDefines::TRAVEL,
    KeyDefines::ATTACK,   KeyDefines::SEARCH,   KeyDefines::DROP,     KeyDefines::THROW,
    KeyDefines::FOCUS,    KeyDefines::EXERT,    KeyDefines::CAST,     KeyDefines::LOOK,
    KeyDefines::MOVE_N,   KeyDefines::MOVE_S,   KeyDefines::MOVE_E,   KeyDefines::MOVE_W,
    KeyDefines::MOVE_NE,  KeyDefines::MOVE_SE,  KeyDefines::MOVE_NW,  KeyDefines::MOVE_SW,
    KeyDefines::REST};

// This must stay defined above KEY_DESCS, which copies it: strings in one source file are
// constructed in the order of their definitions, and a copy taken earlier would read an object
// that does not exist yet.
const std::string OptionsScreen::HOTKEY_DESC =
    "Hotkeys can be used to quickly cast spells and use talents.\n\nYou can bind a hotkey by "
    "pressing it while hovering the mouse cursor over the desired spell or talent in their "
    "respective windows.";

// One text for each position, in the order of KEY_LAYOUT. The six hotkeys stand at positions 4 to
// 9, hence the six equal entries.
const std::array<std::string, OptionsScreen::POSITIONS> OptionsScreen::KEY_DESCS = {
    "This key shows the items on the ground while it is pressed.",
    "This key is used with the movement keys to carry out map actions such as pick lock, "
    "disarm trap and open door.",
    "This key is used with the enter key to self cast spells, equip weapons in the offhand and "
    "to equip a ring on the offhand finger.",
    "This key is used to accept interface choices and to climb stairs up and down.",
    HOTKEY_DESC,
    HOTKEY_DESC,
    HOTKEY_DESC,
    HOTKEY_DESC,
    HOTKEY_DESC,
    HOTKEY_DESC,
    "This key shows the text field that can be used to send instant messages to other players.",
    "This key can be used to jump in one of the four main directions (north, south, east, "
    "west).",
    "This key quickly swaps between the primary weapon set and the secondary weapon set.",
    "This key brings up the inventory window with an option to equip and unequip items.",
    "This key sorts the inventory.",
    "This key is used to quickly travel back to town after the current level has been cleared.",
    "This key brings up the attack cursor that is used to attack enemies with ranged weapons.",
    "This key is used to search the surroundings for traps and hidden features.",
    "This key shows the inventory window with an option to drop items.",
    "This key shows the inventory window with an option to throw items.",
    "This key brings up the focus cursor that can be used to order allies to focus on the "
    "chosen target.",
    "This key shows the talent window that is used to exert known talents.",
    "This key shows the cast window that is used to cast known spells.",
    "This key brings up the look cursor that can be used to take a closer look at a target "
    "within range.",
    "This key moves the quarn, or cursor, up.",
    "This key moves the quarn, or cursor, down.",
    "This key moves the quarn, or cursor, right.",
    "This key moves the quarn, or cursor, left.",
    "This key moves the quarn, or cursor, up and right.",
    "This key moves the quarn, or cursor, down and right.",
    "This key moves the quarn, or cursor, up and left.",
    "This key moves the quarn, or cursor, down and left.",
    "This key is used to rest for one turn."};

// The keys named here are the ones handleKeyEvent refuses to bind, and the unbinding is done by
// actionPerformed. Change the text together with those two.
const std::string OptionsScreen::INFO_TEXT =
    "You can add an optional key bind on each action by focusing one of the buttons and "
    "pressing any other key except [Escape], [Tab], [Enter] or [F1-F4].\n\nYou can unbind an "
    "optional key bind by clicking the relevant button.";

OptionsScreen::OptionsScreen(int w, int h) : ScreenBase(w, h, "OptionsScreen") {
    const int mid = w / 2;
    add(ButtonDefines::createDefaultLabel("Default", mid - pick(360, 543), h - pick(628, 943),
                                          pick(98, 150)));
    add(ButtonDefines::createDefaultLabel("Optional", mid - pick(258, 390), h - pick(628, 943),
                                          pick(98, 147)));
    buildKeys();
    returnButton = add(ButtonDefines::createDefaultButton(
        "Return", mid - pick(100, 150), h - pick(195, 293), pick(200, 300), this));
    returnButton->addInputListener(this);
    // Both text areas differ only in their x, so the shared look is set in one place.
    const auto makeArea = [&](int x) {
        auto area = std::make_shared<TextAreaAnimation>(std::nullopt, x, h - pick(190, 285),
                                                        pick(300, 450), pick(180, 270), nullptr);
        area->setColor(ColorDefines::ORANGE_TEXT_COLOR);
        area->setFont(FontDefines::getDefaultLabelFont());
        area->setVisible(true);
        return add(area);
    };
    descTextArea = makeArea(mid - pick(460, 690));
    infoTextArea = makeArea(mid + pick(180, 270));
    infoTextArea->setText(INFO_TEXT);
    addNoticeLine(ImageDefines::COPYRIGHT_STRING);
    logoAnimation = addLogo();
    buildVolumes();
}

// The destructor is defined here because the header only declares LocationMutator, and a
// unique_ptr needs the complete type to delete it.
OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::buildKeys() {
    const int mid = width / 2;
    const std::string keyImage = ImageDefines::getImagePath(std::string(KEY_IMAGE)).value_or("");
    const auto makeLabel = [&](int x, int y) {
        auto label = std::make_shared<LabelAnimation>(keyImage, x, y);
        label->setFont(FontDefines::getDefaultLabelFont());
        label->setAlign(LabelAnimation::ALIGN_CENTER);
        label->setVisible(true);
        return add(label);
    };
    for (int p = 0; p < POSITIONS; ++p) {
        // Positions run down a column before the next one starts: position 12 (SWAP) is column 12
        // / 11 = 1 and row 12 % 11 = 1.
        const int col = p / ROWS;
        const int row = p % ROWS;
        const auto at = std::size_t(p);
        // Within a column the button comes first, then the default key, then the optional key. For
        // column 1 and the smaller offsets their x values are mid - 160, mid - 40 and mid + 62.
        keyButtons[at] = add(ButtonDefines::createDefaultButton(
            KeyDefines::NAMES[KEY_LAYOUT[at]], mid - pick(480, 723) + pick(320, 480) * col,
            height - pick(600, 900) + pick(35, 53) * row, pick(120, 180), this));
        // Listening to the button itself brings its key, mouse and focus events here, with the
        // button as the node that getKeyButton looks up.
        keyButtons[at]->addInputListener(this);
        // The primary key is the optional one and stands under the "Optional" heading; the
        // secondary key is the default one. The x offsets 258 and 360 match those of the headings.
        primaryKeys[at] = makeLabel(mid - pick(258, 390) + pick(320, 480) * col,
                                    height - pick(593, 892) + pick(35, 53) * row);
        secondaryKeys[at] = makeLabel(mid - pick(360, 543) + pick(320, 480) * col,
                                      height - pick(593, 892) + pick(35, 53) * row);
    }
}

void OptionsScreen::buildVolumes() {
    // The layer starts with its top at the screen height, just below the bottom edge, and hidden.
    // That agrees with volumeLayerVisible being false, so the first toggleVolumeLayer(true) slides
    // it in.
    volumeLayer = std::make_shared<LayerAnimation>(width / 2 - pick(450, 675), height,
                                                   pick(260, 390), pick(85, 128), "VolumeLayer");
    volumeLayer->setVisible(false);
    soundVolumeField =
        ButtonDefines::createDefaultSelectionField("Sound volume", 0, 0, pick(260, 390), this);
    musicVolumeField = ButtonDefines::createDefaultSelectionField("Music volume", 0, pick(40, 60),
                                                                  pick(260, 390), this);
    for (const auto& field : {soundVolumeField, musicVolumeField}) {
        field->setSelections(VOLUME_STEPS);
        volumeLayer->addChild(field);
    }
    add(volumeLayer);
    // The mover holds a plain pointer to the layer. volumeLayer is declared before volumeMover in
    // the class, so the mover is destroyed first and the pointer does not outlive its target.
    volumeMover = std::make_unique<LocationMutator>(volumeLayer.get(), this);
}

std::shared_ptr<Animation> OptionsScreen::getFocusTarget() {
    return returnButton;
}

void OptionsScreen::resetOnShow() {
    // A new visit starts without changes; what follows only reads the profile to fill the widgets.
    changed = false;
    descTextArea->setText(std::string());
    updateAndShowKeyStrokes();
    toggleVolumeLayer(true);
    updateVolumeFields();
}

void OptionsScreen::visibilityChanged(bool shown) {
    if (!shown) {
        // Hiding drops the flag, so optionsChanged has to be asked before this call.
        changed = false;
    }
}

int OptionsScreen::getKeyButton(const Animation* node) const {
    for (int p = 0; p < POSITIONS; ++p) {
        // A null node must not match, not even an array entry that is still empty.
        if (node != nullptr && keyButtons[std::size_t(p)].get() == node) {
            return p;
        }
    }
    return -1;
}

int OptionsScreen::getBoundPrimaryButton(int code) const {
    // A code of 0 or less stands for no real key here, so it must not match an action that stores
    // the same number.
    if (code <= 0 || !profile()) {
        return -1;
    }
    for (int p = 0; p < POSITIONS; ++p) {
        if (profile()->getPrimaryKeyCode(KEY_LAYOUT[std::size_t(p)]) == code) {
            return p;
        }
    }
    return -1;
}

int OptionsScreen::getBoundSecondaryButton(int code) const {
    if (code <= 0 || !profile()) {
        return -1;
    }
    for (int p = 0; p < POSITIONS; ++p) {
        if (profile()->getSecondaryKeyCode(KEY_LAYOUT[std::size_t(p)]) == code) {
            return p;
        }
    }
    return -1;
}

void OptionsScreen::showPrimaryKeyStroke(int position, int code) {
    primaryKeys[std::size_t(position)]->setText(KeyNames::getKeyText(code));
}

// The colour depends on the optional keys of all the actions and not only on this one. It must
// therefore be worked out again after any binding changes, and passing nullopt takes an earlier
// red away.
void OptionsScreen::showSecondaryKeyStroke(int position, int code) {
    const auto& label = secondaryKeys[std::size_t(position)];
    label->setText(KeyNames::getKeyText(code));
    // A default key that is also someone's optional key no longer reaches its own action.
    label->setColor(getBoundPrimaryButton(code) >= 0
                        ? std::optional<Color>(ColorDefines::RED_TEXT_COLOR)
                        : std::nullopt);
}

void OptionsScreen::updateAndShowKeyStrokes() {
    if (!profile()) {
        return;
    }
    // All rows are filled again, since one binding can touch several: the action that gains the
    // key, the one that loses it and the one whose default key turns red.
    for (int p = 0; p < POSITIONS; ++p) {
        const int action = KEY_LAYOUT[std::size_t(p)];
        showPrimaryKeyStroke(p, profile()->getPrimaryKeyCode(action));
        showSecondaryKeyStroke(p, profile()->getSecondaryKeyCode(action));
    }
}

void OptionsScreen::updateVolumeFields() {
    if (!profile()) {
        return;
    }
    const int sound = profile()->getSoundVolume();
    const int music = profile()->getMusicVolume();
    // The stored volume is also the index of the field: 7 is shown as 70% and selects index 7.
    soundVolumeField->setTitle("Sound volume: " + std::to_string(10 * sound) + "%");
    soundVolumeField->setIndex(sound);
    musicVolumeField->setTitle("Music volume: " + std::to_string(10 * music) + "%");
    musicVolumeField->setIndex(music);
}

// Slides the volume layer in or out from wherever it stands now, so a change of direction in the
// middle of a slide does not make it jump. Asking for the state it already has or is moving to
// does nothing, which keeps repeated focus events from restarting the slide.
void OptionsScreen::toggleVolumeLayer(bool show) {
    if (show == volumeLayerVisible) {
        return;
    }
    // The flag changes before the mover is touched, because handleMutatorEvent reads it to decide
    // whether an ended slide should hide the layer.
    volumeLayerVisible = show;
    volumeMover->stop();
    // The frames of the previous slide are dropped, so that only the new one is played.
    volumeMover->clearKeyFrames();
    // The layer has to be visible for both directions; when it slides out, handleMutatorEvent
    // hides it at the end.
    volumeLayer->setVisible(true);
    const int x = volumeLayer->getX();
    // On a screen 768 high with a layer of 85, the top stops at 683 when shown and at 768, out of
    // sight, when hidden.
    const int stopY =
        show ? screenRoot->getHeight() - volumeLayer->getHeight() : screenRoot->getHeight();
    volumeMover->addKeyFrame(LocationKeyFrame(SLIDE_TIME, x, volumeLayer->getY(), x, stopY));
    volumeMover->start();
}

void OptionsScreen::handleMutatorEvent(MutatorEvent& event) {
    // Only the end of a slide out hides the layer; after a slide in the flag is true and it stays.
    if (event.getID() == MutatorEvent::MUTATOR_ENDED && !volumeLayerVisible) {
        volumeLayer->setVisible(false);
    }
}

// Gives the action at the position a new optional key and takes that key from the action that had
// it, so one code does not serve two actions. If CHAT holds a key and the player binds it to SORT,
// CHAT ends up with none. The caller must have checked that there is a profile and that the
// position is valid.
void OptionsScreen::bind(int position, int code) {
    const int owner = getBoundPrimaryButton(code);
    if (owner >= 0) {
        // Clearing comes before setting: when the owner is the same position, the other order
        // would wipe the new binding.
        profile()->setKey(KEY_LAYOUT[std::size_t(owner)], KeyConfig::UNDEFINED);
    }
    profile()->setKey(KEY_LAYOUT[std::size_t(position)], code);
    updateAndShowKeyStrokes();
    changed = true;
}

// Only the optional key goes; the default key stays in force. As with bind, the caller checks the
// profile and the position.
void OptionsScreen::unbind(int position) {
    profile()->setKey(KEY_LAYOUT[std::size_t(position)], KeyConfig::UNDEFINED);
    updateAndShowKeyStrokes();
    changed = true;
}

void OptionsScreen::handleKeyEvent(KeyEvent& event, Animation* node) {
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    const int code = event.getKeyCode();
    // F1 is tested before the node, so it leaves the screen from the Return button as well as from
    // a key button.
    if (code == KeyEvent::VK_F1) {
        send(ButtonDefines::MENU_BUTTON);
        return;
    }
    // The range test relies on the codes of F2 to F4 being consecutive.
    if (code >= KeyEvent::VK_F2 && code <= KeyEvent::VK_F4) {
        return;
    }
    if (node == returnButton.get()) {
        return;
    }
    Debugger::println("Setting key " + event.toString(), Debugger::DEBUG);
    if (code <= 0 || code == KeyEvent::VK_ESCAPE || code == KeyEvent::VK_ENTER ||
        code == KeyEvent::VK_TAB) {
        return;
    }
    // Nodes other than key buttons give -1 and bind nothing.
    const int position = getKeyButton(node);
    if (position >= 0 && profile()) {
        bind(position, code);
    }
}

// Moving the mouse onto a button focuses it, so hovering is enough to choose the action that the
// next key press binds. The description follows through handleFocusEvent.
void OptionsScreen::handleMouseEvent(MouseEvent& event, Animation* node) {
    if (event.getID() != MouseEvent::MOUSE_ENTERED) {
        return;
    }
    if (node == returnButton.get()) {
        focus(returnButton);
    } else if (const int p = getKeyButton(node); p >= 0) {
        focus(keyButtons[std::size_t(p)]);
    }
}

void OptionsScreen::handleFocusEvent(FocusEvent& event, Animation* node) {
    if (event.getID() != FocusEvent::FOCUS_GAINED) {
        return;
    }
    if (node == returnButton.get()) {
        descTextArea->setText(std::string());
    } else if (const int p = getKeyButton(node); p >= 0) {
        descTextArea->setText(KEY_DESCS[std::size_t(p)]);
        // The hotkey text is longer and needs the room the volume fields stand in.
        const bool hotkey = KEY_LAYOUT[std::size_t(p)] >= KeyDefines::HOTKEY_1 &&
                            KEY_LAYOUT[std::size_t(p)] <= KeyDefines::HOTKEY_6;
        toggleVolumeLayer(!hotkey);
    }
}

// Maps a place in the focus ring to its widget: index 3 is the key button at position 0. The index
// must lie in 0 to RING_SIZE - 1, as the default case does not check it.
std::shared_ptr<Animation> OptionsScreen::ringWidget(int index) const {
    switch (index) {
    case 0:
        return returnButton;
    case 1:
        return soundVolumeField;
    case 2:
        return musicVolumeField;
    default:
        return keyButtons[std::size_t(index - RING_KEYS)];
    }
}

void OptionsScreen::traverse(const Animation* source, bool forward) {
    int at = -1;
    for (int i = 0; i < RING_SIZE; ++i) {
        if (source != nullptr && ringWidget(i).get() == source) {
            at = i;
        }
    }
    if (at < 0) {
        // A source outside the ring, or none, enters it at Return going forward and at the music
        // volume going backward. The cast gives both branches a common pointer type.
        focus(forward ? std::shared_ptr<Animation>(returnButton) : musicVolumeField);
        return;
    }
    // Adding RING_SIZE - 1 steps back without going negative: with 36 places, back from 0 is 35,
    // the REST button, and forward from 35 is 0.
    focus(ringWidget((at + (forward ? 1 : RING_SIZE - 1)) % RING_SIZE));
}

void OptionsScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD)) {
        traverse(source, true);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        traverse(source, false);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_ESCAPE)) {
        send(ButtonDefines::MENU_BUTTON);
    } else if (!isActivation(event) || !profile()) {
        return;
    } else if (source == returnButton.get()) {
        send(ButtonDefines::MENU_BUTTON);
    } else if (source == soundVolumeField.get()) {
        // The field has already moved to its new index; storing it and reading it back also renews
        // the percentage in the title.
        profile()->setSoundVolume(soundVolumeField->getIndex());
        changed = true;
        updateVolumeFields();
    } else if (source == musicVolumeField.get()) {
        profile()->setMusicVolume(musicVolumeField->getIndex());
        changed = true;
        updateVolumeFields();
    } else if (const int p = getKeyButton(source); p >= 0) {
        unbind(p);
    }
}

} // namespace quarn
