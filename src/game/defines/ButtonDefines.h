#pragma once

#include <memory>
#include <string>

namespace quarn {

class ActionListener;
class ButtonAnimation;
class CheckBoxAnimation;
class LabelAnimation;
class SelectionFieldAnimation;
class TextFieldAnimation;
class ValueFieldAnimation;

// The command codes that screens, views and rules report to the application through
// ClientInterface::buttonPressed (the application alone decides what happens next), and the
// factories of the default-styled widgets for the current tile size.
class ButtonDefines {
public:
    ButtonDefines() = delete;

    static constexpr int MENU_BUTTON = 100;
    static constexpr int EXIT_BUTTON = 101;
    static constexpr int LOGIN_BUTTON = 102;
    static constexpr int LOGOUT_BUTTON = 103;
    static constexpr int ACCOUNT_BUTTON = 104;
    static constexpr int OPTIONS_BUTTON = 105;
    static constexpr int CREDITS_BUTTON = 106;
    static constexpr int RETIRE_BUTTON = 107;
    static constexpr int HERITAGES_BUTTON = 108;
    static constexpr int CHALLENGES_BUTTON = 109;
    static constexpr int CREATE_HERO_BUTTON = 110;
    static constexpr int DELETE_HERO_BUTTON = 111;
    static constexpr int SAVE_HERO_BUTTON = 112;
    static constexpr int LOAD_HERO_BUTTON = 113;
    static constexpr int RETIRE_HERO_BUTTON = 114;
    static constexpr int JOURNEY_ONWARD_BUTTON = 115;
    static constexpr int HIGHSCORES_BUTTON = 116;
    static constexpr int SHOW_EDITOR_BUTTON = 117;
    static constexpr int HIDE_EDITOR_BUTTON = 118;
    static constexpr int BROADCAST_BUTTON = 119;
    static constexpr int CHANGE_PASSWORD_BUTTON = 120;
    static constexpr int DELETE_ACCOUNT_BUTTON = 122;
    static constexpr int REJECT_TERMS_BUTTON = 130;
    static constexpr int ACCEPT_TERMS_BUTTON = 131;
    static constexpr int DOWNLOAD_MAP_BUTTON = 140;
    static constexpr int ENTER_TOWN_BUTTON = 200;
    static constexpr int START_ACTION_BUTTON = 201;
    static constexpr int FINISH_ACTION_BUTTON = 202;
    static constexpr int RESET_DUNGEON_BUTTON = 209;
    static constexpr int ENTER_DUNGEON_BUTTON = 210;
    static constexpr int REWARD_GAINED_EVENT = 333;
    static constexpr int TUTORIAL_SHOWN_EVENT = 444;
    static constexpr int SAVE_TEMP_DATA_EVENT = 555;
    static constexpr int FORCE_SAVE_TEMP_DATA_EVENT = 556;
    static constexpr int PLAYER_DIED_EVENT = 666;
    static constexpr int PLAYER_WON_EVENT = 999;

    // Each builds the widget at x, y with width w, styles it for the current tile size, makes
    // it visible and sets its caption.
    static std::shared_ptr<ButtonAnimation>
    createDefaultButton(const std::string& text, int x, int y, int w, ActionListener* listener);
    static std::shared_ptr<CheckBoxAnimation>
    createDefaultCheckBox(const std::string& text, int x, int y, int w, ActionListener* listener);
    // The title in the title face (a size smaller when it would not fit), with the focus frame
    // round it.
    static void setCheckBoxTitle(CheckBoxAnimation& box, const std::string& text);
    static std::shared_ptr<SelectionFieldAnimation>
    createDefaultSelectionField(const std::string& text, int x, int y, int w,
                                ActionListener* listener);
    static std::shared_ptr<ValueFieldAnimation> createDefaultValueField(int x, int y, int w,
                                                                        ActionListener* listener);
    // A selection field wearing the value field's picture.
    static std::shared_ptr<SelectionFieldAnimation>
    createDefaultMixedField(const std::string& text, int x, int y, int w, ActionListener* listener);
    static std::shared_ptr<TextFieldAnimation>
    createDefaultTextField(const std::string& text, int x, int y, int w, ActionListener* listener);
    static std::shared_ptr<LabelAnimation> createDefaultLabel(const std::string& text, int x, int y,
                                                              int w);
    static std::shared_ptr<LabelAnimation> createDefaultTitle(const std::string& text, int x, int y,
                                                              int w);
};

} // namespace quarn
