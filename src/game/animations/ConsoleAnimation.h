#pragma once

#include "gfx/MutatorListener.h"
#include "gfx/animations/ActionListener.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/mutators/LocationMutator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The one-line chat and command entry of the game screen. It waits hidden below the window's
// bottom edge, slides up when shown, keeps what was entered for recall with Up and Down, and
// hands Enter to the application (the broadcast command). Three radio-like boxes at its right
// end choose the language the player writes in, which decides the characters that can be typed.
class ConsoleAnimation : public TextFieldAnimation, public ActionListener, public MutatorListener {
public:
    static constexpr int SLIDE_TIME = 150;

    // Built hidden, at its lowered place, writing demonic; like every node it starts invisible.
    ConsoleAnimation(int windowWidth, int windowHeight);
    ConsoleAnimation(int windowWidth, int windowHeight, const std::string& name);

    // Takes the keyboard (remembering who had it) and slides up.
    void show();
    // Shown by a key press (the chat key): the character that key types next is its own, not
    // the player's first letter, and is not typed into the line.
    void showForKey();
    // Gives the keyboard back and slides down; it stays visible until the slide has ended.
    void hide();
    // Out of sight at once, without a slide (the application's reset); text, history and
    // language are kept.
    void hideAtOnce();

    void addOmittedCommand(const std::optional<std::string>& command);
    // Given, not empty and not an omitted command: appended, duplicates included.
    void addHistoryEntry(const std::optional<std::string>& text);
    const std::vector<std::string>& getHistory() const { return history_; }

    // The language the player writes in: Singletons::COMMON, ORCISH or DEMONIC.
    int getLanguage();
    // The language a text needs: 0 for the English set (the empty text too), 1 when the
    // Cyrillic filter takes it, else 2; a missing text gives 2.
    static int getLanguage(const std::optional<std::string>& text);

    // 640 (960 in the high-resolution layout).
    static int getMinimumWidth();
    // 146 (206): how far above the window's bottom the shown console stands.
    static int getBottomOffset();

    const std::shared_ptr<CheckBoxAnimation>& getCommonBox() const { return common_; }
    const std::shared_ptr<CheckBoxAnimation>& getOrcishBox() const { return orcish_; }
    const std::shared_ptr<CheckBoxAnimation>& getDemonicBox() const { return demonic_; }
    LocationMutator& getMover() { return mover_; }

    void handleKeyEvent(KeyEvent& event) override;
    void handleFocusEvent(FocusEvent& event) override;
    void actionPerformed(ActionEvent& event) override;
    void handleMutatorEvent(MutatorEvent& event) override;

private:
    std::shared_ptr<CheckBoxAnimation> makeBox(const char* image, int x, int width);
    void slideTo(int y);
    void releaseHistory(const KeyEvent& event);
    void putHistoryAway();
    void recallPrevious();
    void recallNext();
    void showEntry();
    void selectLanguage(CheckBoxAnimation* box);
    void applyFilters(const CheckBoxAnimation* box);
    // The raised console would cover the combat log's lowest lines, the held history's among
    // them: while the console is up the log stands above it, and goes back when it goes down.
    void liftLog();
    void lowerLog();

    int windowHeight_;
    LocationMutator mover_;
    std::weak_ptr<Animation> focusOwner_;
    std::shared_ptr<CheckBoxAnimation> common_;
    std::shared_ptr<CheckBoxAnimation> orcish_;
    std::shared_ptr<CheckBoxAnimation> demonic_;
    std::vector<std::string> omitCommands_;
    std::vector<std::string> history_;
    int entry_ = 0;
    std::weak_ptr<Animation> liftedLog_;
    int logLift_ = 0;
    // The key that opened the console has yet to send its typed character.
    bool swallowTyped_ = false;
    // The digit a keypad history key types after its press when NumLock is on; 0 for none.
    char32_t keypadDigit_ = 0;
};

} // namespace quarn
