// The dialogue window: its layout, the node shown to the hero, the tutorial pages, Death's
// speech, the verdict, the portrait and the pointer. What a chosen answer does is in
// DialogueAnimationResults.cpp.

#include "animations/DialogueAnimation.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Dialogue.h"
#include "creatures/Human.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "gfx/FontManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "util/FalseAlarms.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <bit>
#include <limits>
#include <string_view>

namespace quarn {

namespace {

using SceneLock = std::lock_guard<std::recursive_mutex>;

// Pixel measures of the window for one tile size. buttonRight and buttonBottom are distances from
// the inner margin to the button's left and top edges, so in the normal layout the button starts
// at 560 - 16 - 110 = 434 across and 128 - 16 - 30 = 82 down. buttonWidth is larger than
// buttonRight, so the button reaches a little into the margin.
struct Layout {
    int width, height, margin, portrait, lineHeight;
    int buttonRight, buttonBottom, buttonWidth;
};

// The resolution is asked on every call, while the constructor places the labels and buttons only
// once. The hover arithmetic and the portrait position match those children as long as the
// resolution stays what it was at construction.
const Layout& layout() {
    static constexpr Layout normal{560, 128, 16, 96, 24, 110, 30, 120};
    static constexpr Layout high{840, 192, 21, 144, 36, 153, 40, 165};
    return ImageDefines::isHighResolution() ? high : normal;
}

// Left edge of the text column, one and a half margins past the portrait's width: 16 * 3 / 2 + 96
// = 120 in the normal layout. Multiplying before dividing keeps the half of an odd margin until
// the end: 21 * 3 / 2 + 144 = 175 in the high one.
int textOffset() {
    const Layout& l = layout();
    return l.margin * 3 / 2 + l.portrait;
}

// Leaves about one and a half margins free at the right: 560 - 48 - 96 = 416, so the normal column
// runs from 120 to 536 of 560.
int textWidth() {
    const Layout& l = layout();
    return l.width - 3 * l.margin - l.portrait;
}

// The search resumes behind the inserted text, so a replacement that contains the searched word is
// not expanded again and the loop ends. The searched word must not be empty, because an empty one
// matches at every position and the text would grow without end.
void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The name of the creature's first friend when that friend is a human on the current level;
// a friend the hero does not know yet, with a dialogue, is given a name first.
std::string masterName(const std::shared_ptr<Creature>& creature) {
    static const std::string DEAD = "whom is dead now";
    auto id = creature ? creature->getFriend(0) : std::nullopt;
    auto view = Singletons::gameAnimation;
    auto level = view ? view->getArea() : nullptr;
    if (!level && creature) {
        // Without a level from the game view, the friend is looked for on the creature's own
        // level.
        level = creature->getArea();
    }
    auto master = id && level ? level->getCreature(id) : nullptr;
    // A friend who is not on this level, or is no Human, gets the same wording as a creature
    // without a friend.
    if (!master || !std::dynamic_pointer_cast<Human>(master)) {
        return DEAD;
    }
    if (!master->isKnown() && master->getDialogue()) {
        master->getDialogue()->setAlias(Human::getRandomName(master->isFemale()));
        // Marking the friend as known keeps the random name: the next text that mentions this
        // friend skips the naming and reads the same name again.
        master->setKnown(true);
    }
    return master->getName().value_or(DEAD);
}

// The literal word "null" in the tree counts as no result at all, just like a missing attribute,
// so callers have one case to test.
std::optional<std::string> resultOf(const XMLNode& choice) {
    auto result = choice.getAttribute("result");
    if (result && *result == "null") {
        return std::nullopt;
    }
    return result;
}

// The smallest int is taken as the sign that the attribute gave no number, so a tree cannot use
// that value as a real threshold.
int attributeOr(const XMLNode& choice, const char* name, int fallback) {
    const int value = choice.getIntAttribute(name);
    return value == std::numeric_limits<int>::min() ? fallback : value;
}

} // namespace

int DialogueAnimation::getWindowWidth() {
    return layout().width;
}

int DialogueAnimation::getWindowHeight() {
    return layout().height;
}

DialogueAnimation::DialogueAnimation()
    : WindowAnimation(ImageDefines::getDefaultWindowPath(), 0, 0, layout().width, layout().height,
                      "DialogueAnimation") {
    const Layout& l = layout();
    setClickable(true);
    colors[0] = TITLE_COLOR;
    for (int i = 1; i < LINES; ++i) {
        colors[i] = ColorDefines::DESC_COLOR;
    }
    for (int i = 0; i < LINES; ++i) {
        lines[i] = std::make_shared<LabelAnimation>(textOffset(), l.margin - 1 + i * l.lineHeight,
                                                    textWidth(), l.lineHeight);
        lines[i]->setFont(FontDefines::getDefaultValueFont());
        lines[i]->setColor(colors[i]);
        lines[i]->setVisible(false);
        addChild(lines[i]);
    }
    // The text area covers the same column as the four labels, so the methods that show a page
    // hide the lines first, and showDialogue hides the text area.
    textArea = std::make_shared<TextAreaAnimation>(std::nullopt, textOffset(), l.margin - 1,
                                                   textWidth(), l.height - 2 * l.margin, nullptr);
    textArea->setFont(FontDefines::getDefaultValueFont());
    textArea->setColor(ColorDefines::DESC_COLOR);
    textArea->setEnabled(false);
    textArea->setClickable(false);
    textArea->setVisible(false);
    addChild(textArea);
    const int bx = l.width - l.margin - l.buttonRight;
    const int by = l.height - l.margin - l.buttonBottom;
    // Okay and Leave are built at the same place. The methods below therefore show at most one of
    // them at a time.
    okayButton = ButtonDefines::createDefaultButton("Okay", bx, by, l.buttonWidth, this);
    leaveButton = ButtonDefines::createDefaultButton("Leave", bx, by, l.buttonWidth, this);
    okayButton->setVisible(false);
    leaveButton->setVisible(false);
    addChild(okayButton);
    addChild(leaveButton);
    tutorialWolf = ImageDefines::loadImage(TUTORIAL_WOLF);
    faceOfDeath = ImageDefines::loadImage(FACE_OF_DEATH);
    portraits = ImageDefines::loadImage(PORTRAITS);
    // The qualified call goes past this class's override, whose clean-up of page and conversation
    // has nothing to do yet.
    Animation::setVisible(false);
}

DialogueAnimation::~DialogueAnimation() = default;

// The result is a reference, so an index out of range needs an empty pointer that outlives the
// call; the static one serves for that.
const std::shared_ptr<LabelAnimation>& DialogueAnimation::getLine(int index) const {
    static const std::shared_ptr<LabelAnimation> none;
    return index >= 0 && index < LINES ? lines[index] : none;
}

// The caller gets its own shared pointer, copied under the lock, so the picture stays alive while
// it is drawn even if another one is set meanwhile.
std::shared_ptr<Image> DialogueAnimation::getPortrait() const {
    std::lock_guard guard(portraitMutex);
    return portrait;
}

void DialogueAnimation::setPortrait(std::shared_ptr<Image> picture) {
    std::lock_guard guard(portraitMutex);
    portrait = std::move(picture);
}

// The index counts the node's choices, not the shown lines, and the answer refers to the latest
// showDialogue call. An index out of range counts as not hidden.
bool DialogueAnimation::isResponseHidden(int index) const {
    return index >= 0 && index < RESPONSES && hidden[index];
}

// The scene lock is recursive, so showDialogue can call this while it already holds it. Clearing
// data on hiding marks the conversation as over, which lets showTutorial open a page again.
// Clearing mouseOverLine means that a press after reopening does nothing until the pointer has
// moved over a line.
void DialogueAnimation::setVisible(bool flag) {
    SceneLock scene(Sequencer::sceneLock());
    Animation::setVisible(flag);
    if (!flag) {
        hideLines(0);
        textArea->setVisible(false);
        tutorial = 0;
        data.reset();
        src.reset();
        mouseOverLine = -1;
    }
}

// The colour is kept in colors as well as in the label, because the hover code overwrites the
// label's colour and later restores it from there. The index is not checked and must lie between 0
// and LINES - 1.
void DialogueAnimation::setLine(int index, const std::optional<std::string>& text, Color color) {
    colors[index] = color;
    lines[index]->setText(text);
    lines[index]->setColor(color);
    lines[index]->setVisible(true);
}

// A start equal to LINES hides nothing, which is the case when a node shows all three answers.
void DialogueAnimation::hideLines(int from) {
    for (int i = from; i < LINES; ++i) {
        lines[i]->setVisible(false);
    }
}

// Without a creature the text gets the male words and an empty name. The steps run one after the
// other over the whole text, so their order matters.
std::string DialogueAnimation::replacePlaceholders(const std::string& text, const Player& hero,
                                                   const std::shared_ptr<Creature>& creature) {
    std::string out = text;
    const bool female = creature && creature->isFemale();
    replaceAll(out, "STR_PLAYER", hero.getName().value_or(""));
    replaceAll(out, "STR_ALIAS", hero.isFemale() ? FEMALE_ALIAS : MALE_ALIAS);
    replaceAll(out, "STR_NAME", creature ? creature->getName().value_or("") : "");
    replaceAll(out, "STR_MAN", female ? "woman" : "man");
    // "STR_HIMSELF" before "STR_HIM", which it contains.
    replaceAll(out, "STR_HIMSELF", female ? "herself" : "himself");
    replaceAll(out, "STR_HIM", female ? "her" : "him");
    // The friend is looked up only when the text mentions him, since masterName may give him a
    // name and mark him as known as a side effect.
    if (out.find("STR_MASTER") != std::string::npos) {
        replaceAll(out, "STR_MASTER", masterName(creature));
    }
    return out;
}

// Children with other names are skipped and do not use up a place. A position in the returned list
// is also the position in hidden, so showDialogue and getShownChoice must both go through this
// method to agree.
std::vector<std::shared_ptr<XMLNode>>
DialogueAnimation::getChoices(const std::shared_ptr<XMLNode>& node) {
    std::vector<std::shared_ptr<XMLNode>> choices;
    const int count = node ? node->countChildren() : 0;
    for (int i = 0; i < count && int(choices.size()) < RESPONSES; ++i) {
        auto child = node->getChild(i);
        if (child && child->getName() == "choice") {
            choices.push_back(child);
        }
    }
    return choices;
}

std::shared_ptr<XMLNode>
DialogueAnimation::findNode(const std::shared_ptr<Creature>& creature) const {
    const auto& talk = creature ? creature->getDialogue() : nullptr;
    auto tree = talk ? talk->getData() : nullptr;
    auto root = tree ? tree->getRoot() : nullptr;
    const auto& entry = talk ? talk->getEntry() : std::nullopt;
    return root && entry ? root->findChildByAttribute("id", *entry) : nullptr;
}

// Returns true to hide the answer. The colour is set before the tests, so it has a value whichever
// way the method returns; an answer without a result is shown in that plain colour.
bool DialogueAnimation::hideResponse(const XMLNode& choice, const Player& hero,
                                     const Creature& creature, Color& color,
                                     std::optional<std::string>& known) const {
    color = ColorDefines::DESC_COLOR;
    const auto result = resultOf(choice);
    if (!result) {
        return false;
    }
    const std::string& word = *result;
    if (word == "SET_ENEMY") {
        color = ENEMY_COLOR;
    } else if (word == "SET_FRIEND") {
        color = FRIEND_COLOR;
    } else if (word == "INTIMIDATE" || word == "PERSUADE") {
        const bool persuade = word == "PERSUADE";
        const int ability = persuade ? hero.getModifiedCharisma() : hero.getModifiedStrength();
        // Persuasion needs a female hero and a creature that is not female; intimidation needs a
        // hero who is not female and a female creature.
        const bool sexes = persuade ? hero.isFemale() && !creature.isFemale()
                                    : !hero.isFemale() && creature.isFemale();
        // The ability may equal the threshold: with the default of 10, a charisma of 10 shows the
        // answer and 9 hides it.
        if (ability < attributeOr(choice, "threshold", DEFAULT_THRESHOLD) || !sexes) {
            return true;
        }
        color = CHECK_COLOR;
    } else if (word == "SET_FIRST_WISH" || word == "SET_SECOND_WISH" || word == "SET_THIRD_WISH") {
        const int bit = word == "SET_FIRST_WISH"    ? Player::FIRST_WISH
                        : word == "SET_SECOND_WISH" ? Player::SECOND_WISH
                                                    : Player::THIRD_WISH;
        // A wish whose bit is already set in the hero's challenges is not offered again.
        return hero.getChallenge(bit);
    } else if (word.starts_with("LEARN_")) {
        if (const int talent = getTalentOfResult(word); talent != 0) {
            if (hero.getKnownTalents().isKnown(talent)) {
                known = "You already know " + Talents::getLowerCaseName(talent).value_or("") + ".";
                return true;
            }
            // A talent the hero lacks is still hidden, without a message, when no talent choice is
            // left: with 3 choices and 3 known talents 3 <= 3 holds, with 4 choices it does not.
            return hero.getTalentChoices() <= hero.getNumberOfKnownTalents();
        }
        // Reached only when the result names no talent. Spells have no limit like the talent
        // choices, so a spell is hidden only when it is already known.
        if (const int spell = getSpellOfResult(word); spell != 0) {
            if (hero.getKnownSpells().isKnown(spell)) {
                known = "You already know " + Spells::getLowerCaseName(spell).value_or("") + ".";
                return true;
            }
        }
    }
    return false;
}

// Serves both to open a conversation and to refresh it after the dialogue's entry has moved on. A
// set data pointer tells the two apart, so data is read before it is assigned near the end.
void DialogueAnimation::showDialogue(const std::shared_ptr<Creature>& creature) {
    SceneLock scene(Sequencer::sceneLock());
    // Flags left from the previous node would otherwise hide answers of this one.
    hidden = {};
    const std::shared_ptr<Player> hero = Singletons::player;
    auto node = hero ? findNode(creature) : nullptr;
    if (!node) {
        setVisible(false);
        return;
    }
    auto tree = creature->getDialogue()->getData();
    if (!data) {
        setLine(0, replacePlaceholders(node->getAttribute("title").value_or(""), *hero, creature),
                TITLE_COLOR);
    }
    int line = 1;
    const auto choices = getChoices(node);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        Color color;
        std::optional<std::string> known;
        if (hideResponse(*choices[i], *hero, *creature, color, known)) {
            hidden[i] = true;
            if (known) {
                if (const auto& log = Singletons::combatLog) {
                    log->reprintln(*known);
                }
                setLine(0, known, TITLE_COLOR);
            }
            continue;
        }
        const auto title = choices[i]->getAttribute("title").value_or("");
        setLine(line, std::to_string(line) + ". " + replacePlaceholders(title, *hero, creature),
                color);
        ++line;
    }
    // Here line is one past the last answer written, so answers left over from a longer node
    // disappear.
    hideLines(line);
    textArea->setVisible(false);
    okayButton->setVisible(false);
    // When the hero is his own speaker there is no Leave button, and the tutorial wolf stands in
    // for a portrait.
    if (creature == hero) {
        leaveButton->setVisible(false);
        setPortrait(tutorialWolf);
    } else {
        leaveButton->setVisible(true);
        // The drawing comes before setPortrait because redrawImage creates the buffer on its first
        // use; in the other order the first conversation would hand over an empty pointer.
        redrawImage(creature);
        setPortrait(buffer);
    }
    tutorial = 0;
    Animation::setVisible(true);
    // From here on the conversation counts as running, and showTutorial returns without touching
    // the window.
    data = tree;
    src = creature;
}

// Counts only the answers showDialogue did not hide. With hidden = {true, false, false}, n = 0
// gives the second choice and n = 1 the third; n = 2 and negative numbers give none.
std::shared_ptr<XMLNode> DialogueAnimation::getShownChoice(const std::shared_ptr<XMLNode>& node,
                                                           int n) const {
    int shown = 0;
    const auto choices = getChoices(node);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (hidden[i]) {
            continue;
        }
        if (shown == n) {
            return choices[i];
        }
        ++shown;
    }
    return nullptr;
}

void DialogueAnimation::showTutorial(int id) {
    SceneLock scene(Sequencer::sceneLock());
    // A running conversation keeps the window.
    if (data) {
        return;
    }
    hideLines(0);
    // A page id must have exactly one bit set, and the bit's position is the page's index: 8 gives
    // index 3. Testing id > 0 first keeps negative ids out of the unsigned conversion.
    const bool page = id > 0 && std::has_single_bit(static_cast<unsigned>(id)) &&
                      std::countr_zero(static_cast<unsigned>(id)) < TutorialDefines::TUTORIALS;
    if (id == TutorialDefines::FACE_OF_DEATH) {
        const auto& hero = Singletons::player;
        const int turns = hero ? hero->getStatistic(Statistics::TURNS_PLAYED) : 0;
        // The limits are tested from high to low and the first match wins, so 2500 turns get the
        // line for 1000. Turned round, the lowest limit would catch the long games too. Without a
        // hero the count is 0 and the last line is used.
        const char* verdict =
            turns >= 100000
                ? "By the way, you're going straight to hell because you overstayed your visit "
                  "in life."
            : turns >= 10000
                ? "What took you so long? I almost got worried that maybe you weren't coming "
                  "after all."
            : turns >= 1000
                ? "I almost had to call in favors to get you here but I'm glad you managed to "
                  "come on your own."
            : turns >= 100
                ? "You could've come earlier but don't worry, there's plenty of heat here to "
                  "keep your soup hot."
            : turns >= 10 ? "Thank you for not wasting my time any more than you did. Now move "
                            "along and enjoy your stay."
                          : "Thank you for coming to me so soon. Now let me reward you with "
                            "everlasting agony.";
        setPageText(std::string("Why hello there. I'm Death and I've been expecting you. ") +
                    verdict);
        textArea->setVisible(true);
        tutorial = id;
        setPortrait(faceOfDeath);
    } else if (page) {
        // A page is marked in the key profile as soon as it is opened, not when Okay is pressed.
        // Death's speech is not marked.
        if (const auto& profile = Singletons::keyConfig) {
            profile->setTutorial(id, true);
        }
        setPageText(TutorialDefines::DESCS[std::countr_zero(static_cast<unsigned>(id))]);
        textArea->setVisible(true);
        tutorial = id;
        setPortrait(tutorialWolf);
    } else {
        // A number that is no page: an empty page the player can close.
        textArea->setVisible(false);
        tutorial = 0;
        setPortrait(nullptr);
    }
    okayButton->setVisible(true);
    leaveButton->setVisible(false);
    Animation::setVisible(true);
}

// Treats each wrapped line as a band one font height tall, counted down from the area's top. A
// line fails if its band reaches below the area, or if it overlaps the button's height and its
// text runs past the button's left edge. With the area at 15, a font height of 20 and the button
// at 82, the fourth line spans 75 to 95 and must end left of the button, while the third ends at
// 75 and may use the full width.
bool DialogueAnimation::isClearOfOkay() const {
    const int pitch = FontManager::getMaxHeight(textArea->getFont());
    const auto wrapped = textArea->getLines();
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        const int top = textArea->getY() + int(i) * pitch;
        const int bottom = top + pitch;
        if (bottom > textArea->getY() + textArea->getHeight()) {
            return false;
        }
        const bool besideButton =
            bottom > okayButton->getY() && top < okayButton->getY() + okayButton->getHeight();
        const int right =
            textArea->getX() + FontManager::getStringWidth(textArea->getFont(), wrapped[i]);
        if (besideButton && right > okayButton->getX()) {
            return false;
        }
    }
    return true;
}

void DialogueAnimation::setPageText(const std::string& text) {
    // The Okay button stands in the text's bottom right corner: a long page is set a little
    // smaller so that its last lines stay clear of it and inside the window.
    const auto fitted =
        FontDefines::shrinkToFit(FontDefines::getDefaultValueFont(), [&](const auto& font) {
            // Both are set for every size tried, because isClearOfOkay measures the wrapped lines
            // of the area itself.
            textArea->setFont(font);
            textArea->setText(text);
            return isClearOfOkay();
        });
    // The last size tried need not be the one chosen, so the area is set once more with the
    // result.
    textArea->setFont(fitted);
    textArea->setText(text);
}

void DialogueAnimation::showVerdict() {
    SceneLock scene(Sequencer::sceneLock());
    const auto& hero = Singletons::player;
    if (!hero) {
        return;
    }
    std::string text = "After carefully examining your answers, the powers that be have come to a "
                       "conclusion. You are hereby known as ";
    text += hero->isFemale() ? "Queen" : "King";
    // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
    QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    text += " " + hero->getName().value_or("") + " the ";
    QUARN_GCC_FALSE_ALARM_END
    if (hero->isWise()) {
        // Only the first quality that holds is named: a hero both wise and just is called Wise.
        text += "Wise.";
    } else if (hero->isJust()) {
        text += "Just.";
    } else if (hero->isKind()) {
        text += "Kind.";
    } else if (hero->isCruel()) {
        text += "Cruel.";
    } else if (hero->isFair()) {
        text += "Fair.";
    } else if (hero->isGentle()) {
        text += "Gentle.";
    }
    hideLines(0);
    // A long tutorial page before may have left the area a size smaller.
    textArea->setFont(FontDefines::getDefaultValueFont());
    textArea->setText(text);
    textArea->setVisible(true);
    setPortrait(tutorialWolf);
    // With both buttons hidden the verdict offers no way to close it in the window, so closing is
    // left to whoever opened it.
    okayButton->setVisible(false);
    leaveButton->setVisible(false);
    Animation::setVisible(true);
}

void DialogueAnimation::redrawImage(const std::shared_ptr<Creature>& creature) {
    if (!portraits) {
        return;
    }
    // The sheet is a grid of 8 columns and 9 rows. A sheet too small for that gives a cell size of
    // 0 and is not used.
    const int cw = portraits->getWidth() / 8;
    const int ch = portraits->getHeight() / 9;
    if (cw <= 0 || ch <= 0) {
        return;
    }
    // One picture is kept and drawn over for each speaker, so a portrait set from buffer earlier
    // shows the new face too.
    if (!buffer) {
        buffer = Image::create(cw, ch);
    }
    Graphics g(buffer);
    // The previous face is wiped first, because the cells below are laid over each other and leave
    // what they do not cover.
    g.setComposite(Graphics::Composite::Clear);
    g.fillRect(0, 0, cw, ch);
    g.setComposite(Graphics::Composite::SourceOver);
    const bool face = std::dynamic_pointer_cast<Human>(creature) ||
                      std::dynamic_pointer_cast<Player>(creature) ||
                      std::dynamic_pointer_cast<King>(creature);
    // Other creatures keep the wiped picture, so their portrait is empty and not the last
    // speaker's face.
    if (!face) {
        return;
    }
    auto cell = [&](int column, int row) {
        // A look outside the sheet's grid draws nothing rather than a neighbour's cells.
        if (column >= 0 && column < 8 && row >= 0 && row < 9) {
            g.drawImage(*portraits, 0, 0, cw, ch, column * cw, row * ch, cw, ch);
        }
    };
    // Hair colours 0 to 3 map to rows 3 to 0, and female creatures use the same order four rows
    // lower: colour 1 gives row 2, or row 6 for a female. The hair style picks the column, and
    // other colours draw no hair.
    const int row = 3 - creature->getHairColor();
    if (row >= 0 && row <= 3) {
        cell(creature->getHairStyle(), row + (creature->isFemale() ? 4 : 0));
    }
    if (creature->isFaceCover()) {
        cell(0, 8);
    }
    const auto& gear = creature->getEquipment();
    if (auto helmet = gear ? std::dynamic_pointer_cast<Armour>(gear->getItem(4)) : nullptr) {
        // Image indices whose remainder by 16 is 8 to 15 map to columns 0 to 7 of the last row: 26
        // % 16 - 8 = 2. A smaller remainder gives a negative column, which cell ignores. The
        // helmet comes last so that it lies over hair and face cover.
        cell(helmet->getImageIndex() % 16 - 8, 8);
    }
}

void DialogueAnimation::fire(int id) {
    // The event carries this window as a shared pointer, so the window must already be owned by
    // one when a button or an answer fires.
    MouseInterfaceEvent event(id, nullptr, shared_from_this(), nullptr);
    processMouseInterfaceEvent(event);
}

void DialogueAnimation::actionPerformed(ActionEvent& event) {
    if (event.getSource() == okayButton.get()) {
        fire(MouseInterfaceEvent::DIALOGUE_OKAY);
    } else if (event.getSource() == leaveButton.get()) {
        fire(MouseInterfaceEvent::DIALOGUE_LEAVE);
    }
}

void DialogueAnimation::update(Graphics& g) {
    WindowAnimation::update(g);
    if (auto picture = getPortrait()) {
        const Layout& l = layout();
        // Centres the picture in the portrait square, drawn after the base class so that it lies
        // on the window. A picture 80 wide in the normal layout starts at 16 + (96 - 80) / 2 = 24.
        g.drawImage(*picture, l.margin + (l.portrait - picture->getWidth()) / 2,
                    l.margin + (l.portrait - picture->getHeight()) / 2);
    }
}

void DialogueAnimation::handleMouseEvent(MouseEvent& event) {
    const Layout& l = layout();
    // Gives the line left behind its own colour again. The title (0) and no line (-1) are left
    // out, as they are not highlighted.
    auto restore = [&] {
        if (mouseOverLine >= 1 && mouseOverLine < LINES) {
            lines[mouseOverLine]->setColor(colors[mouseOverLine]);
        }
    };
    switch (event.getID()) {
    case MouseEvent::MOUSE_MOVED:
    case MouseEvent::MOUSE_DRAGGED: {
        const int mx = event.getX(), my = event.getY();
        if (mx >= textOffset() && mx < textOffset() + textWidth() && my >= l.margin &&
            my < l.margin + LINES * l.lineHeight) {
            // In the normal layout y = 50 gives (50 - 16) / 24 = 1, the first answer. The bounds
            // tested above keep the result between 0 and LINES - 1.
            const int line = (my - l.margin) / l.lineHeight;
            if (line != mouseOverLine) {
                restore();
            }
            // Repeated on each move even within the same line, so the highlight returns after a
            // refresh has reset the line's colour under the pointer.
            if (line >= 1) {
                lines[line]->setColor(HOVER_COLOR);
            }
            mouseOverLine = line;
        } else {
            restore();
            mouseOverLine = -1;
        }
        break;
    }
    case MouseEvent::MOUSE_EXITED:
        restore();
        mouseOverLine = -1;
        break;
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1 && mouseOverLine >= 1) {
            handleDialogueInput(mouseOverLine - 1);
        }
        break;
    default:
        break;
    }
}

} // namespace quarn
