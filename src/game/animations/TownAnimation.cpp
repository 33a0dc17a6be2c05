/*
 * Lays out the town screen and moves it between its states: a row of service buttons, the frame of
 * the chosen service, the quest and challenge offers, a sliding backpack and a stock window. The
 * constructor builds the parts once. setVisible then fits them to the current player,
 * setActiveButton swaps the offers for the gold line while a service is open, and toggleInventory
 * drives the backpack by mode. A slide ends later, in handleMutatorEvent, which hides what has
 * left the screen. The methods that start or finish such changes hold the scene lock.
 */
#include "animations/TownAnimation.h"

#include "animations/CombatLogAnimation.h"
#include "animations/EffectAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/WindowSlide.h"
#include "creatures/Experience.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/ItemArray.h"
#include "gfx/MouseCursor.h"
#include "gfx/MutatorEvent.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "interfaces/ClientInterface.h"
#include "platform/Font.h"
#include "util/FalseAlarms.h"

#include <mutex>

namespace quarn {

namespace {

// buildServiceFrames hands each of these texts to addText, which picks a smaller font when one is
// too long for its box, so a longer wording costs letter size.
constexpr const char* TRADE_TEXT =
    "You have entered the Market Quarter and here you can trade items with various merchants.";
constexpr const char* REPAIR_TEXT =
    "You have entered the Artisans' Guild and here you can have your items repaired.";
constexpr const char* IDENTIFY_TEXT =
    "You have entered the Diviners' Guild and here you can have your items identified.";
constexpr const char* ENCHANT_TEXT =
    "You have entered the Wizards' Guild and here you can have your items enchanted.\n\n"
    "Blessed items can have up to two enchants and regular items can have up to one enchant."
    "\n\nIf you enchant an item that is already fully enchanted, one of the item's existing "
    "enchants is randomly replaced by the new enchant.";
constexpr const char* DISPEL_TEXT =
    "You have entered the Shrine of Nibar and here you can have your curses and magical effects "
    "dispelled for a minor donation.";
constexpr const char* CURE_TEXT = "You have entered the Shrine of Fubar and here you can have "
                                  "your illnesses cured for a minor donation.";
constexpr const char* REST_TEXT =
    "You have entered the Ruruveruro Inn where you can feast and rest while time passes by.\n\n"
    "If you choose to stay in the inn you will be fully healed and your hunger and thirst will "
    "be satiated. Note that this will not remove illnesses or magical effects though.\n\n"
    "Another thing that will happen is that the merchants in the Market Quarter will have their "
    "stocks replenished.\n\nFinally, you will hear rumours of a previously unknown dungeon "
    "nearby, thus allowing you to reset your current dungeon without fully exploring it.\n\n"
    "This also increases your chance of finding a random encounter when you do clear a "
    "dungeon...";
constexpr const char* RESET_TEXT =
    "Whether you have fully explored your current dungeon or not, it matters not. You are now "
    "ready to face new challenges just as soon as you want.\n\nBe warned, however, that you "
    "should make sure you are fully prepared for anything that might show up...";
constexpr const char* QUEST_TEXT =
    "Cultists have come up with a cunning plan to take over the world by waking up something "
    "that should've stayed dead.\n\nObviously that is bad but what is even worse is that those "
    "pesky cultists are probably carrying a lot of gold that should be yours.\n\nNote that once "
    "you accept the quest you must finish it before coming back up or the quest will fail and "
    "it cannot be resumed.";
constexpr const char* CHALLENGE_TEXT =
    "You are now deemed strong enough to challenge the King.\n\nShould you wish to issue the "
    "challenge, you can do so now but know that once you do so there is no coming back.";

} // namespace

// There are two fixed layouts, 1440 by 900 pixels for high resolution and 960 by 600 otherwise,
// centred on a larger screen. The build methods read the measures set here, so these come first.
TownAnimation::TownAnimation(int width, int height) : Animation("TownAnimation") {
    const bool high = ImageDefines::isHighResolution();
    // Half of the height beyond the layout: a 1080 pixel high screen in high resolution gives
    // (1080 - 900) / 2 = 90.
    screenHeightOffset = high ? (height - 900) / 2 : (height - 600) / 2;
    minimumWindowWidth = high ? 1440 : 960;
    buttonLeft = high ? 15 : 10;
    buttonTop = buttonLeft;
    buttonWidth = high ? 240 : 160;
    buttonOffset = high ? 54 : 35;
    horizontalWindowOffset = high ? 13 : 4;
    // Distance from the bottom of the screen to the foot line shared by the button frame, the
    // full-height frames, the stock window and the backpack. At height 1080 in high resolution it
    // is 145 + 90 = 235.
    verticalWindowOffset = (high ? 145 : 104) + screenHeightOffset;
    fullFrameLeft = high ? width / 2 - 431 : width / 2 - 298;
    // Chosen so that a full-height frame ends on the shared foot line: at height 1080 the top is
    // 1080 - 727 - 90 = 263, and 263 + 582 = 845 = 1080 - 235. Changing only one of these numbers
    // breaks the alignment.
    fullFrameTop = high ? height - 727 - screenHeightOffset : height - 488 - screenHeightOffset;
    fullFrameWidth = high ? 584 : 390;
    fullFrameHeight = high ? 582 : 384;
    halfFrameWidth = high ? 366 : 260;
    halfFrameHeight = high ? 356 : 234;
    // Step from the quest frame to the challenge frame on its right: a gap of 6 pixels in high
    // resolution, an overlap of 2 otherwise.
    questFrameOffset = high ? halfFrameWidth + 6 : halfFrameWidth - 2;
    // The backpack's resting place is computed from getWidth and getHeight, so the bounds must be
    // set before it is placed below.
    Animation::setBounds(0, 0, width, height);
    setFocusable(true);

    // buildFootControls hangs its controls on frames made by buildServiceFrames, so the order of
    // these calls matters.
    buildButtonFrame(width, height);
    buildServiceFrames();
    buildFootControls();

    tradeAnimation = std::make_shared<ItemArrayAnimation>(14, 3, false, "Buy item:");
    tradeAnimation->setLocation(fullFrameLeft + 8,
                                height - tradeAnimation->getHeight() - verticalWindowOffset);
    tradeAnimation->setPivot(0.5, 0);
    tradeAnimation->setDragEnabled(true);
    tradeAnimation->addMouseInterfaceListener(this);
    addChild(tradeAnimation);
    // The mutator works on a plain pointer to the window and reports to this view, where
    // handleMutatorEvent tells the two mutators apart by address.
    tradeScaler = std::make_unique<ScaleMutator>(tradeAnimation.get(), this);

    inventoryAnimation = std::make_shared<InventoryAnimation>(7, 7);
    // Parked just past the right edge, the same x at which a closing slide ends.
    inventoryAnimation->setLocation(width, getInventoryRestY());
    inventoryAnimation->setVisible(true);
    inventoryAnimation->addMouseInterfaceListener(this);
    addChild(inventoryAnimation);
    inventoryMover = std::make_unique<LocationMutator>(inventoryAnimation.get(), this);

    buildInfoLine(width, height);
}

// Defaulted here, where the mutator types are complete, as a unique_ptr needs when it deletes its
// object.
TownAnimation::~TownAnimation() = default;

// focusSelf relies on weak_from_this, which yields the view only while a shared pointer owns it.
// Building it here ensures that, and also registers the view in Singletons.
std::shared_ptr<TownAnimation> TownAnimation::create(int width, int height) {
    auto view = std::make_shared<TownAnimation>(width, height);
    Singletons::townAnimation = view;
    return view;
}

// Makes the frame a child of the view and leaves its visibility to the caller.
std::shared_ptr<WindowAnimation> TownAnimation::makeFrame(int x, int y, int width, int height) {
    auto frame = std::make_shared<WindowAnimation>(ImageDefines::getDefaultWindowPath(), x, y,
                                                   width, height);
    addChild(frame);
    return frame;
}

void TownAnimation::addText(const std::shared_ptr<WindowAnimation>& frame, const std::string& text,
                            int x, int y, int width, int height) {
    auto area = std::make_shared<TextAreaAnimation>(std::nullopt, x, y, width, height, this);
    area->setColor(ColorDefines::WHITE_TEXT_COLOR);
    // The boxes have no scroll bars: a description that would run past its box's foot is set
    // smaller.
    area->setFont(FontDefines::shrinkToFit(FontDefines::getDefaultTownFont(),
                                           [&](const std::shared_ptr<Font>& font) {
                                               // The height depends on the font, so each trial sets
                                               // font and text before it measures.
                                               area->setFont(font);
                                               area->setText(text);
                                               return area->getContentHeight() <= height;
                                           }));
    // The last font tried need not be the one chosen, so the text is set once more under the final
    // font.
    area->setText(text);
    area->setVisible(true);
    frame->addChild(area);
}

// A row is a slot rather than a count of buttons: rows 4 and 8 stay empty and split the services
// into groups. Row 5 in high resolution lies at 15 + 5 * 54 = 285. The button goes into
// w.buttonFrame, which must exist by then.
std::shared_ptr<ButtonAnimation> TownAnimation::createButton(const std::string& text, int row,
                                                             bool visible) {
    auto button = ButtonDefines::createDefaultButton(
        text, buttonLeft, buttonTop + row * buttonOffset, buttonWidth, this);
    button->addInputListener(this);
    button->setVisible(visible);
    w.buttonFrame->addChild(button);
    return button;
}

void TownAnimation::buildButtonFrame(int width, int height) {
    const bool high = ImageDefines::isHighResolution();
    const int frameHeight = high ? 622 : 410;
    // The left edge mirrors the right edge of the resting backpack about the middle of the screen:
    // at width 1920 in high resolution it is 960 - (720 - 13) = 253.
    w.buttonFrame =
        makeFrame(width / 2 - (minimumWindowWidth / 2 - horizontalWindowOffset),
                  height - verticalWindowOffset - frameHeight, high ? 270 : 180, frameHeight);
    w.buttonFrame->setVisible(true);
    w.tradeButton = createButton("Trade items", 0, true);
    w.repairButton = createButton("Repair items", 1, true);
    w.identifyButton = createButton("Identify items", 2, true);
    w.enchantButton = createButton("Enchant items", 3, true);
    w.dispelButton = createButton("Dispel magics", 5, true);
    w.cureButton = createButton("Cure illnesses", 6, true);
    w.restButton = createButton("Rest in the inn", 7, true);
    w.resetButton = createButton("Reset dungeon", 9, true);
    w.enterButton = createButton("Enter dungeon", 10, true);
}

// The eight service frames and the quest frame share one top left corner, so visibility alone
// decides which of them the user sees. That is why opening a service has to hide the offers.
void TownAnimation::buildServiceFrames() {
    const bool high = ImageDefines::isHighResolution();
    const int tx = high ? 27 : 23;
    const int ty = high ? 22 : 20;
    const int halfText = high ? 309 : 214;
    const int fullText = high ? 530 : 344;
    const int x = fullFrameLeft;
    const int y = fullFrameTop;

    w.tradeFrame = makeFrame(x, y, halfFrameWidth, halfFrameHeight);
    addText(w.tradeFrame, TRADE_TEXT, tx, ty, halfText, high ? 120 : 80);
    // Starts on category 0; a category without a name shows as an empty text.
    w.tradeField = ButtonDefines::createDefaultSelectionField(
        getCategoryString(0).value_or(""), high ? 15 : 10, halfFrameHeight - (high ? 75 : 55),
        halfFrameWidth - (high ? 30 : 20), this);
    w.tradeField->setSelections(CATEGORY_COUNT);
    w.tradeField->addInputListener(this);
    w.tradeFrame->addChild(w.tradeField);

    w.repairFrame = makeFrame(x, y, halfFrameWidth, fullFrameHeight);
    addText(w.repairFrame, REPAIR_TEXT, tx, ty, halfText, high ? 180 : 120);
    w.identifyFrame = makeFrame(x, y, halfFrameWidth, fullFrameHeight);
    addText(w.identifyFrame, IDENTIFY_TEXT, tx, ty, halfText, high ? 180 : 120);
    w.enchantFrame = makeFrame(x, y, halfFrameWidth, fullFrameHeight);
    addText(w.enchantFrame, ENCHANT_TEXT, tx, ty, halfText, fullFrameHeight - (high ? 54 : 40));

    w.dispelFrame = makeFrame(x, y, fullFrameWidth, fullFrameHeight);
    addText(w.dispelFrame, DISPEL_TEXT, tx, ty, fullText, high ? 120 : 80);
    // In high resolution the text box ends at 22 + 120 = 142 and the first row starts at 144, so a
    // taller box would reach into the rows.
    buildShrineRows(w.dispelFrame, true);
    w.cureFrame = makeFrame(x, y, fullFrameWidth, fullFrameHeight);
    addText(w.cureFrame, CURE_TEXT, tx, ty, fullText, high ? 120 : 80);
    buildShrineRows(w.cureFrame, false);

    w.restFrame = makeFrame(x, y, fullFrameWidth, fullFrameHeight);
    // The box ends where the foot button begins: 22 + (582 - 97) = 507 = 582 - 75 in high
    // resolution, and 334 in the other layout.
    addText(w.restFrame, REST_TEXT, tx, ty, fullText, fullFrameHeight - (high ? 97 : 70));
    w.resetFrame = makeFrame(x, y, fullFrameWidth, fullFrameHeight);
    addText(w.resetFrame, RESET_TEXT, tx, ty, fullText, high ? 240 : 160);

    w.questFrame = makeFrame(x, y, halfFrameWidth, fullFrameHeight);
    addText(w.questFrame, QUEST_TEXT, tx, ty, halfText, fullFrameHeight - (high ? 97 : 70));
    // Only a starting state: setVisible and setActiveButton show or hide both offers according to
    // the player.
    w.questFrame->setVisible(true);
    w.challengeFrame = makeFrame(x + questFrameOffset, y, halfFrameWidth, fullFrameHeight);
    addText(w.challengeFrame, CHALLENGE_TEXT, tx, ty, halfText, high ? 210 : 140);
    w.challengeFrame->setVisible(true);
}

// One routine fills both shrines. The flag picks the four arrays that the references stand for, so
// what is stored in layers[i] lands directly in w. Between the two, the rows differ only in the
// width of the description.
void TownAnimation::buildShrineRows(const std::shared_ptr<WindowAnimation>& frame, bool dispel) {
    const bool high = ImageDefines::isHighResolution();
    auto& layers = dispel ? w.dispelLayers : w.cureLayers;
    auto& icons = dispel ? w.dispelIcons : w.cureIcons;
    auto& descs = dispel ? w.dispelDescs : w.cureDescs;
    auto& buttons = dispel ? w.dispelButtons : w.cureButtons;
    const int descWidth = dispel ? (high ? 300 : 200) : (high ? 240 : 160);
    for (int i = 0; i < DEBUFF_ICONS; ++i) {
        const int size = high ? 45 : 30;
        // Row i starts at 144 + i * 54 in high resolution, so i = 2 lies at 252. Icon, description
        // and button are children of the layer, so a single visibility switch serves the whole
        // row.
        layers[i] = std::make_shared<LayerAnimation>(
            high ? 18 : 14, (high ? 144 : 96) + i * buttonOffset, size, size);
        icons[i] = std::make_shared<EffectAnimation>(0, 0);
        icons[i]->setVisible(true);
        layers[i]->addChild(icons[i]);
        descs[i] = std::make_shared<LabelAnimation>(high ? 50 : 33, 0, descWidth, high ? 38 : 26);
        descs[i]->setFont(FontDefines::getDefaultLabelFont());
        descs[i]->setVisible(true);
        layers[i]->addChild(descs[i]);
        buttons[i] =
            ButtonDefines::createDefaultButton("", high ? 356 : 236, -7, high ? 195 : 130, this);
        buttons[i]->setText(std::nullopt);
        buttons[i]->addInputListener(this);
        layers[i]->addChild(buttons[i]);
        // The row has no description or button text yet, so it starts out hidden.
        layers[i]->setVisible(false);
        frame->addChild(layers[i]);
    }
}

void TownAnimation::buildFootControls() {
    const bool high = ImageDefines::isHighResolution();
    const int fH = fullFrameHeight;
    const int wide = high ? 300 : 200;
    const int buttonTopAt = fH - (high ? 75 : 50);
    // A 300 pixel control in the 584 pixel frame starts at (584 - 300) / 2 = 142.
    auto centred = [](int frameWidth, int controlWidth) { return (frameWidth - controlWidth) / 2; };
    // Takes the width from the frame itself, since both half-width and full-width frames get such
    // a button.
    auto footButton = [&](const std::shared_ptr<WindowAnimation>& frame, const std::string& text) {
        auto button = ButtonDefines::createDefaultButton(text, centred(frame->getWidth(), wide),
                                                         buttonTopAt, wide, this);
        button->addInputListener(this);
        frame->addChild(button);
        return button;
    };
    // The price is written into the text while the view is being built; a cost that changes later
    // needs the text set again.
    w.feastAndRest =
        footButton(w.restFrame, "Feast and rest (" + std::to_string(getRestCost()) + "g)");
    auto label = ButtonDefines::createDefaultLabel("Enter \"RESET\"", centred(fullFrameWidth, wide),
                                                   fH - (high ? 158 : 105), wide);
    w.resetFrame->addChild(label);
    const int queryWidth = high ? 240 : 160;
    w.resetQuery = ButtonDefines::createDefaultTextField("", centred(fullFrameWidth, queryWidth),
                                                         fH - (high ? 135 : 90), queryWidth, this);
    w.resetQuery->setAlign(TextFieldAnimation::ALIGN_CENTER);
    w.resetQuery->setTextListener(this);
    w.resetQuery->addInputListener(this);
    w.resetFrame->addChild(w.resetQuery);
    w.resetDungeon = footButton(w.resetFrame, "Reset dungeon");

    // Hands the two controls back through its last parameters, so quest and challenge share the
    // code. The accept button starts disabled, the state to which setVisible returns it on each
    // showing.
    auto offer = [&](const std::shared_ptr<WindowAnimation>& frame, const std::string& box,
                     const std::string& button, std::shared_ptr<CheckBoxAnimation>& boxOut,
                     std::shared_ptr<ButtonAnimation>& buttonOut) {
        boxOut = ButtonDefines::createDefaultCheckBox(box, centred(frame->getWidth(), wide),
                                                      fH - (high ? 120 : 80), wide, this);
        boxOut->addInputListener(this);
        frame->addChild(boxOut);
        buttonOut = footButton(frame, button);
        buttonOut->setEnabled(false);
    };
    offer(w.questFrame, "How hard can it be?!?", "Accept the quest", w.questCheckBox,
          w.questButton);
    offer(w.challengeFrame, "I was born to do this!", "Challenge the King", w.challengeCheckBox,
          w.challengeButton);
}

// The line's top lies a little above the service frames: 753 - 727 = 26 pixels in high resolution,
// 503 - 488 = 15 otherwise.
void TownAnimation::buildInfoLine(int width, int height) {
    const bool high = ImageDefines::isHighResolution();
    const int h = high ? 28 : 19;
    w.infoIconLayer = std::make_shared<LayerAnimation>(
        high ? width / 2 - 422 : width / 2 - 289, height - (high ? 753 : 503) - screenHeightOffset,
        high ? 360 : 240, h);
    // Falls back to the bare name when no image path is found.
    auto path = [](const char* name) {
        return ImageDefines::getImagePath(std::string(name)).value_or(name);
    };
    auto coins = std::make_shared<ImageAnimation>(path("interface/goldCoinsIcon.png"), 0, 0);
    coins->setVisible(true);
    w.infoIconLayer->addChild(coins);
    auto label = [&](int x, const char* text) {
        auto made = std::make_shared<LabelAnimation>(x, 0, high ? 142 : 94, h);
        made->setFont(FontDefines::getDefaultLabelFont());
        made->setColor(ColorDefines::GOLD_COLOR);
        made->setText(std::string(text));
        made->setVisible(true);
        w.infoIconLayer->addChild(made);
        return made;
    };
    w.goldCoinsLabel = label(high ? 38 : 26, "0");
    auto blades =
        std::make_shared<ImageAnimation>(path("interface/encounterIcon.png"), high ? 180 : 120, 0);
    blades->setVisible(true);
    w.infoIconLayer->addChild(blades);
    w.encounterLabel = label(high ? 218 : 146, "~3%");
    // Stays hidden until setActiveButton brings it up together with a service.
    w.infoIconLayer->setVisible(false);
    addChild(w.infoIconLayer);
}

// In order from top to bottom. The enter button has no service frame but is included, so that it
// dims along with the others.
std::array<std::shared_ptr<ButtonAnimation>, 9> TownAnimation::serviceButtons() const {
    return {w.tradeButton, w.repairButton, w.identifyButton, w.enchantButton, w.dispelButton,
            w.cureButton,  w.restButton,   w.resetButton,    w.enterButton};
}

// Reads the state from the frames themselves and returns null when none is open. The quest and
// challenge frames are left out, as they belong to the state without an open service.
std::shared_ptr<WindowAnimation> TownAnimation::getOpenFrame() const {
    for (const auto& frame : {w.tradeFrame, w.repairFrame, w.identifyFrame, w.enchantFrame,
                              w.dispelFrame, w.cureFrame, w.restFrame, w.resetFrame}) {
        if (frame->isVisible()) {
            return frame;
        }
    }
    return nullptr;
}

// Replaces the whole set under the scene lock, so that another holder of the lock does not meet a
// mix of old and new stocks. A stock window already on screen is not refreshed here.
void TownAnimation::setMerchandise(
    const std::array<std::shared_ptr<ItemArray>, Player::TOWN_ITEMS>& stocks) {
    std::lock_guard scene(Sequencer::sceneLock());
    for (int i = 0; i < Player::TOWN_ITEMS; ++i) {
        merchandise[i] = stocks[i];
    }
}

// Places the right edge at width / 2 + minimumWindowWidth / 2 - horizontalWindowOffset, whatever
// the backpack's own width: 960 + 720 - 13 = 1667 at width 1920 in high resolution.
int TownAnimation::getInventoryRestX() const {
    return getWidth() / 2 + minimumWindowWidth / 2 - inventoryAnimation->getWidth() -
           horizontalWindowOffset;
}

int TownAnimation::getInventoryRestY() const {
    return getHeight() - inventoryAnimation->getHeight() - verticalWindowOffset;
}

int TownAnimation::getInventoryMode() const {
    return inventoryAnimation->getMode();
}

// When both windows are out, the backpack has priority only in sell mode; otherwise an open stock
// window counts as focused.
bool TownAnimation::isTradeWindowFocused() const {
    return tradeWindowVisible &&
           (!inventoryVisible || inventoryAnimation->getMode() != InventoryAnimation::TOWN_SELL);
}

void TownAnimation::clearMouseCursors() {
    tradeAnimation->clearMouseCursor();
    inventoryAnimation->clearMouseCursor();
}

// Null stands for nothing special: no graphics, no cursor or just the default one.
std::shared_ptr<MouseCursor> TownAnimation::getCursor() {
    if (!gfx) {
        return nullptr;
    }
    const auto& shown = gfx->getMouseCursor();
    return shown && shown != gfx->getDefaultCursor() ? shown : nullptr;
}

// Does nothing without a node or a client, so callers may pass on a null pointer.
void TownAnimation::focus(const std::shared_ptr<Animation>& node) {
    if (node && Singletons::client) {
        Singletons::client->requestFocus(node);
    }
}

void TownAnimation::focusSelf() {
    focus(weak_from_this().lock());
}

// Closes the combat log's history and gives the three frames back their full opacity. It runs on
// each showing of the town, and on a change of service while shift is held.
void TownAnimation::endHistory() {
    if (Singletons::combatLog) {
        Singletons::combatLog->hideHistory();
    }
    w.questFrame->setOpacity(1.0);
    w.challengeFrame->setOpacity(1.0);
    w.buttonFrame->setOpacity(1.0);
}

// Level 11 is the first that qualifies. setVisible and setActiveButton both ask here, so the offer
// follows one rule on entry and after a service closes.
bool TownAnimation::questOffered(const Player& hero) const {
    return !hero.dedoduSpawned() && hero.getLevel() > 10;
}

// Hiding ends after the base call and leaves the contents as they are. Showing sets up the reset
// button, focus, backpack, offers and labels afresh from the current player, who may be absent.
void TownAnimation::setVisible(bool visible) {
    std::lock_guard scene(Sequencer::sceneLock());
    Animation::setVisible(visible);
    if (!visible) {
        return;
    }
    endHistory();
    const std::shared_ptr<Player> hero = Singletons::player;
    w.resetButton->setEnabled(hero && hero->canResetDungeon());
    // The focus must not return to a button that was just disabled, so it passes to the enter
    // button. This has to happen before the last owner is read below.
    if (!w.resetButton->isEnabled() && lastFocusOwner.lock() == w.resetButton) {
        lastFocusOwner = w.enterButton;
    }
    // The last owner is held weakly and may be gone or never have been set; the trade button then
    // takes its place.
    const auto last = lastFocusOwner.lock();
    focus(last ? last : std::static_pointer_cast<Animation>(w.tradeButton));
    if (hero) {
        inventoryAnimation->setItemArray(hero->getItemArray());
        inventoryAnimation->setCursorLocation(0, 0);
    }
    if (Singletons::lootTips) {
        Singletons::lootTips->setVisible(false);
    }
    const bool quest = hero && questOffered(*hero);
    w.questFrame->setVisible(quest);
    w.questCheckBox->setChecked(false);
    w.questButton->setEnabled(false);
    if (hero && hero->getLevel() == Experience::MAX_LEVEL) {
        // Without a quest the challenge moves into the free left place. At width 1920 in high
        // resolution that is x = 529, against 529 + 372 = 901 beside a quest.
        w.challengeFrame->setLocation(fullFrameLeft + (quest ? questFrameOffset : 0), fullFrameTop);
        w.challengeFrame->setVisible(true);
    } else {
        w.challengeFrame->setVisible(false);
    }
    // As with the quest, the box must be ticked anew on each visit.
    w.challengeCheckBox->setChecked(false);
    w.challengeButton->setEnabled(false);
    updateInfoLabels();
}

// A button means that its service is in use; null means that the screen returns to its plain state
// with the offers.
void TownAnimation::setActiveButton(const std::shared_ptr<ButtonAnimation>& button) {
    if (shiftPressed) {
        endHistory();
    }
    const auto buttons = serviceButtons();
    if (button) {
        // All are dimmed before the chosen one is raised, so the previously active button need not
        // be known.
        for (const auto& each : buttons) {
            each->setOpacity(0.5);
        }
        button->setOpacity(1.0);
        w.infoIconLayer->setVisible(true);
        w.questFrame->setVisible(false);
        w.challengeFrame->setVisible(false);
        return;
    }
    for (const auto& each : buttons) {
        each->setOpacity(1.0);
    }
    // An open shrine frame keeps the gold line up and the offers away even without an active
    // button. Whoever closes a frame must therefore hide it before passing null, as closeFrame
    // does.
    if (w.dispelFrame->isVisible() || w.cureFrame->isVisible()) {
        w.infoIconLayer->setVisible(true);
        w.questFrame->setVisible(false);
        w.challengeFrame->setVisible(false);
        return;
    }
    w.infoIconLayer->setVisible(false);
    const std::shared_ptr<Player> hero = Singletons::player;
    w.questFrame->setVisible(hero && questOffered(*hero));
    w.challengeFrame->setVisible(hero && hero->getLevel() == Experience::MAX_LEVEL);
}

// Hides the first visible frame, gives the focus back to the button paired with it and reports
// whether there was one. Button opacity and the gold line are left alone; closeFrame adds that
// step through setActiveButton.
bool TownAnimation::hideAllFrames() {
    const std::pair<std::shared_ptr<WindowAnimation>, std::shared_ptr<ButtonAnimation>> frames[] = {
        {w.tradeFrame, w.tradeButton},       {w.repairFrame, w.repairButton},
        {w.identifyFrame, w.identifyButton}, {w.enchantFrame, w.enchantButton},
        {w.dispelFrame, w.dispelButton},     {w.cureFrame, w.cureButton},
        {w.restFrame, w.restButton},         {w.resetFrame, w.resetButton}};
    for (const auto& [frame, button] : frames) {
        if (!frame->isVisible()) {
            continue;
        }
        // The reset may just have been used up, and the focus should not land on a button that no
        // longer applies. The enter button gets it then, and also when there is no player.
        if (frame == w.resetFrame) {
            const std::shared_ptr<Player> hero = Singletons::player;
            focus(hero && hero->canResetDungeon() ? w.resetButton : w.enterButton);
        } else {
            focus(button);
        }
        frame->setVisible(false);
        return true;
    }
    return false;
}

void TownAnimation::closeFrame() {
    if (hideAllFrames()) {
        setActiveButton(nullptr);
    }
}

// The labels hold plain text, so this has to run again after the gold or the encounter chance has
// changed.
void TownAnimation::updateInfoLabels() {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        w.goldCoinsLabel->setText(std::string("0"));
        w.encounterLabel->setText(std::string("~3%"));
        return;
    }
    const auto& pack = hero->getItemArray();
    // A player without an item array counts as having no gold.
    w.goldCoinsLabel->setText(std::to_string(pack ? pack->getCombinedGoldCoins() : 0));
    // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
    QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    w.encounterLabel->setText("~" + std::to_string(hero->getEncounterChance()) + "%");
    QUARN_GCC_FALSE_ALARM_END
}

// Mode 0 closes the backpack; other modes open it, switch it while it stays out, or close it when
// the same key mode is asked for again. Steps that depend on the old mode come first, since
// setMode overwrites it. Then any running slide is dropped and a new one is set up from the
// present position, and last come opacity and the loot tip.
void TownAnimation::toggleInventory(int mode) {
    std::lock_guard scene(Sequencer::sceneLock());
    if (mode == 0 && !inventoryVisible) {
        return;
    }
    const int current = inventoryAnimation->getMode();
    // Closing from one of the service modes takes the service frame along. The range test needs
    // the constants from TOWN_BUY to TOWN_ENCHANT to stay numbered in one run.
    if (mode == 0 && current >= InventoryAnimation::TOWN_BUY &&
        current <= InventoryAnimation::TOWN_ENCHANT) {
        hideAllFrames();
    }
    const auto trading = [](int m) {
        return m == InventoryAnimation::TOWN_BUY || m == InventoryAnimation::TOWN_SELL;
    };
    // Going from buying to selling or back keeps the stock window; another new mode, 0 included,
    // puts it away.
    if (trading(current) && !trading(mode)) {
        hideTradeAnimation();
    }
    if (const auto& hero = Singletons::player; hero && hero->getItemArray()) {
        inventoryAnimation->setItemArray(hero->getItemArray());
    }
    const int restX = getInventoryRestX();
    const int restY = getInventoryRestY();
    inventoryMover->stop();
    // Key frames of an interrupted slide must go, or they would be played together with the one
    // added below.
    inventoryMover->clearKeyFrames();
    // A finished closing slide has left the backpack invisible, so it must be shown before it can
    // slide in.
    inventoryAnimation->setVisible(true);
    const auto& tips = Singletons::lootTips;
    if (inventoryVisible) {
        // Asking for equip or discard twice closes the backpack, and so does equip while in
        // unequip mode. Discard while in equip mode only switches, and a repeated buy mode leaves
        // it open.
        const bool sameToggle = mode == current && (mode == InventoryAnimation::TOWN_EQUIP ||
                                                    mode == InventoryAnimation::TOWN_DISCARD);
        const bool keepOpen = mode != 0 && !sameToggle &&
                              !(mode == InventoryAnimation::TOWN_EQUIP &&
                                current == InventoryAnimation::TOWN_UNEQUIP);
        if (keepOpen) {
            inventoryAnimation->setMode(mode);
            // The slide was stopped above: one still under way goes on from where the backpack
            // stands, or it would stay half beyond the edge until closed.
            WindowSlide::carryOn(*inventoryMover, *inventoryAnimation, restX, restY, SLIDE_TIME);
        } else {
            const auto last = lastFocusOwner.lock();
            focus(last ? last : std::static_pointer_cast<Animation>(w.tradeButton));
            inventoryAnimation->setMode(0);
            SoundDefines::playManagedSound(HIDE_WINDOW_SOUND);
            // Starts at the present x, so a backpack caught halfway in turns round there. The
            // target must be exactly getWidth(), by which handleMutatorEvent knows that it is
            // closed.
            inventoryMover->addKeyFrame(
                LocationKeyFrame(SLIDE_TIME, inventoryAnimation->getX(), restY, getWidth(), restY));
            // Cleared as the slide begins, not when it ends, so a toggle during the slide opens
            // the backpack again.
            inventoryVisible = false;
            inventoryMover->start();
            if (tips) {
                tips->hide();
            }
        }
    } else {
        // The focus goes from the button to the view itself while the backpack is out; the closing
        // branch above gives it back.
        focusSelf();
        SoundDefines::playManagedSound(SHOW_WINDOW_SOUND);
        inventoryMover->addKeyFrame(
            LocationKeyFrame(SLIDE_TIME, inventoryAnimation->getX(), restY, restX, restY));
        inventoryAnimation->setMode(mode);
        inventoryVisible = true;
        inventoryMover->start();
        if (tips) {
            tips->setItem(mode == InventoryAnimation::TOWN_BUY ? tradeAnimation->getItem()
                                                               : inventoryAnimation->getItem());
            tips->show();
        }
    }
    // Fades the side that is not in use. The tip is set here as well because a change between
    // buying and selling with the backpack already out does not pass through the opening branch.
    if (mode == InventoryAnimation::TOWN_BUY) {
        inventoryAnimation->setOpacity(0.4);
        tradeAnimation->setOpacity(1.0);
        if (tips) {
            tips->setItem(tradeAnimation->getItem());
        }
    } else if (mode == InventoryAnimation::TOWN_SELL) {
        inventoryAnimation->setOpacity(1.0);
        tradeAnimation->setOpacity(0.4);
        if (tips) {
            tips->setItem(inventoryAnimation->getItem());
        }
    } else {
        // Closing ends up here too, so no fade is left over for the next opening.
        inventoryAnimation->setOpacity(1.0);
        tradeAnimation->setOpacity(1.0);
    }
}

// Hides a window once its closing movement is over. The end position tells the directions apart: a
// closing slide stops at getWidth(), an opening one at the rest x. Other events are ignored,
// because an opening slide can also stand at getWidth() when it starts. The stock window works the
// same way, with a horizontal scale of zero as its closed state.
void TownAnimation::handleMutatorEvent(MutatorEvent& event) {
    std::lock_guard scene(Sequencer::sceneLock());
    if (event.getID() != MutatorEvent::MUTATOR_ENDED) {
        return;
    }
    if (event.getSource() == inventoryMover.get() && inventoryAnimation->getX() == getWidth()) {
        inventoryAnimation->setVisible(false);
    } else if (event.getSource() == tradeScaler.get() && tradeAnimation->getScaleX() == 0.0) {
        tradeAnimation->setVisible(false);
    }
}

} // namespace quarn
