#pragma once

#include "animations/events/MouseInterfaceSource.h"
#include "gfx/animations/ActionListener.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Color.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quarn {

class Area;
class ButtonAnimation;
class Creature;
class Image;
class LabelAnimation;
class Player;
class TextAreaAnimation;
class XMLNode;
class XMLTree;

// The window at the bottom of the dungeon view in which the hero talks to creatures, reads the
// tutorial pages and hears Death's speech; the king screen asks its questions in one too. It is
// also the interpreter of the dialogue trees: it lays out the speaker's current node, hides the
// answers the hero cannot give, and carries out the chosen one (checks, services, lessons, the
// genie's wishes, the steps of the final fight, the verdict flags).
//
// The window never hides itself after a conversation: it reports DIALOGUE_LEAVE, DIALOGUE_OKAY
// or FINISH_QUEST and its listeners close it. Every call that reads or changes the
// conversation, the hero or the level holds Sequencer::sceneLock().
class DialogueAnimation : public WindowAnimation,
                          public MouseInterfaceSource,
                          public ActionListener {
public:
    // The title line and three answer lines.
    static constexpr int LINES = 4;
    static constexpr int RESPONSES = 3;
    // The false names the hero can give.
    static constexpr const char* MALE_ALIAS = "John Doe";
    static constexpr const char* FEMALE_ALIAS = "Jane Doe";

    static constexpr Color TITLE_COLOR{223, 159, 0};
    static constexpr Color ENEMY_COLOR{255, 63, 63};
    static constexpr Color FRIEND_COLOR{0, 255, 0};
    static constexpr Color CHECK_COLOR{23, 157, 230};
    static constexpr Color HOVER_COLOR{255, 255, 255};

    static constexpr int DEFAULT_THRESHOLD = 10;
    static constexpr int DEFAULT_DIFFICULTY = 12;

    static constexpr const char* TUTORIAL_WOLF = "interface/tutorialWolf.png";
    static constexpr const char* FACE_OF_DEATH = "interface/faceOfDeath.png";
    static constexpr const char* PORTRAITS = "interface/portraits.png";
    static constexpr const char* TALENT_GAINED_SOUND = "sounds/interface/talentGained.wav";
    static constexpr const char* SOUL_MATE_DIALOGUE = "data/dialogues/soulMate.xml";

    // Hidden, at (0, 0), in the size of the current tile set.
    DialogueAnimation();
    ~DialogueAnimation() override;

    static int getWindowWidth();
    static int getWindowHeight();

    // Opens or refreshes the conversation with the creature at its dialogue's entry node. With
    // no creature, no hero, or a dialogue, tree, entry or node that is missing, the window is
    // hidden instead.
    void showDialogue(const std::shared_ptr<Creature>& creature);
    // The hero picks shown answer n + 1 (n = 0 to 2); nothing outside a conversation or for a
    // line that shows no answer.
    void handleDialogueInput(int n);
    // A tutorial page (one bit of the tutorial set), Death's speech (-1) or, for any other id,
    // an empty page; only while no conversation runs.
    void showTutorial(int id);
    // The king's verdict over the hero's answers.
    void showVerdict();
    // Composes the creature's portrait from the portrait sheet into the window's own picture.
    void redrawImage(const std::shared_ptr<Creature>& creature);

    // Hiding also ends the conversation and the page: lines and text hidden, no tree, no
    // speaker, no page.
    using Animation::setVisible;
    void setVisible(bool flag) override;

    int getTutorial() const { return tutorial; }
    const std::shared_ptr<XMLTree>& getData() const { return data; }
    const std::shared_ptr<Creature>& getSource() const { return src; }

    const std::shared_ptr<LabelAnimation>& getLine(int index) const;
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea; }
    const std::shared_ptr<ButtonAnimation>& getOkayButton() const { return okayButton; }
    const std::shared_ptr<ButtonAnimation>& getLeaveButton() const { return leaveButton; }
    // The picture drawn at the left; none for no portrait.
    std::shared_ptr<Image> getPortrait() const;
    const std::shared_ptr<Image>& getBuffer() const { return buffer; }
    // Whether the node's answer at that position (0 to 2) is hidden from the hero.
    bool isResponseHidden(int index) const;
    int getMouseOverLine() const { return mouseOverLine; }

    // The text with every placeholder replaced for this hero and creature, in the fixed order.
    static std::string replacePlaceholders(const std::string& text, const Player& hero,
                                           const std::shared_ptr<Creature>& creature);
    // The talent or spell a "LEARN_" result teaches: the first name the result ends with,
    // talents before spells; 0 for none.
    static int getTalentOfResult(const std::string& result);
    static int getSpellOfResult(const std::string& result);
    // Whether the word is a result the interpreter carries out ("LEARN_" only with a name it
    // knows).
    static bool isKnownResult(const std::string& result);

    // Okay fires DIALOGUE_OKAY, Leave DIALOGUE_LEAVE.
    void actionPerformed(ActionEvent& event) override;
    void update(Graphics& g) override;
    // Draws state of its own in its frame: drawn in every frame while it is shown.
    bool changesByItself() const override { return true; }
    void handleMouseEvent(MouseEvent& event) override;

private:
    // The node's answers as the hero may see them: its first three "choice" children.
    static std::vector<std::shared_ptr<XMLNode>> getChoices(const std::shared_ptr<XMLNode>& node);
    // The node the creature's dialogue now stands on; none when anything on the way is missing.
    std::shared_ptr<XMLNode> findNode(const std::shared_ptr<Creature>& creature) const;
    // The (n + 1)-th answer of the node that is not hidden.
    std::shared_ptr<XMLNode> getShownChoice(const std::shared_ptr<XMLNode>& node, int n) const;
    // Whether the answer is hidden, with the line colour it gets otherwise; a "LEARN_" answer
    // hidden because the lesson is known sets `known` to the line that says so.
    bool hideResponse(const XMLNode& choice, const Player& hero, const Creature& creature,
                      Color& color, std::optional<std::string>& known) const;
    void setLine(int index, const std::optional<std::string>& text, Color color);
    void hideLines(int from);
    void setPortrait(std::shared_ptr<Image> picture);
    // A tutorial page's text, in the largest size (down to three quarters) that keeps it clear
    // of the Okay button and inside the window.
    void setPageText(const std::string& text);
    bool isClearOfOkay() const;
    void fire(int id);

    // ---- carrying out an answer (DialogueAnimationResults)
    // An intimidation or persuasion: the check, its outcome and the leave.
    void runCheck(const XMLNode& choice, const std::shared_ptr<Player>& hero,
                  const std::shared_ptr<Creature>& creature, bool persuade);
    // The result's effect; the event to fire afterwards, or -1 for none.
    int applyResult(const std::string& result, const std::shared_ptr<Player>& hero,
                    const std::shared_ptr<Creature>& creature);
    void grantWish(const std::string& result, const std::shared_ptr<Player>& hero);
    void summonCoins(const std::shared_ptr<Area>& level, const Player& hero, int piles);
    bool summonFriend(const std::shared_ptr<Area>& level, const std::shared_ptr<Player>& hero,
                      const std::string& name);
    void setFinalPhaseTwo(const std::shared_ptr<Player>& hero);
    void setFinalPhaseThree(const std::shared_ptr<Player>& hero);
    void setFinalPhaseFour(const std::shared_ptr<Player>& hero);

    std::array<std::shared_ptr<LabelAnimation>, LINES> lines;
    std::array<Color, LINES> colors;
    std::shared_ptr<TextAreaAnimation> textArea;
    std::shared_ptr<ButtonAnimation> okayButton;
    std::shared_ptr<ButtonAnimation> leaveButton;
    std::shared_ptr<Image> tutorialWolf;
    std::shared_ptr<Image> faceOfDeath;
    std::shared_ptr<Image> portraits;
    // Read by the frame, set by the event thread.
    mutable std::mutex portraitMutex;
    std::shared_ptr<Image> portrait;
    std::shared_ptr<Image> buffer;
    int tutorial = 0;
    std::shared_ptr<XMLTree> data;
    std::shared_ptr<Creature> src;
    std::array<bool, RESPONSES> hidden{};
    int mouseOverLine = -1;
};

} // namespace quarn
