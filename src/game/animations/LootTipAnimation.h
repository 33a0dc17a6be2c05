#pragma once

#include "gfx/Animation.h"
#include "gfx/MutatorListener.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/mutators/ScaleMutator.h"
#include "platform/Image.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Item;

// The one floating panel that describes an item: its name, status lines, the item's own rows,
// enchantments and poisons, a price or service cost and the description text. The item windows
// and the views set its item; it shows and hides with a short scaling and takes no input.
//
// A layout only sets fields and marks the panel; the panel is rendered into its own picture on
// the next frame and that picture is reused until the next layout.
class LootTipAnimation : public Animation, public MutatorListener {
public:
    // Which point of the panel lies on the anchor.
    static constexpr int PIVOT_CENTER = 0;
    static constexpr int PIVOT_NORTH_WEST = 1;
    static constexpr int PIVOT_NORTH_EAST = 2;
    static constexpr int PIVOT_SOUTH_WEST = 3;
    static constexpr int PIVOT_SOUTH_EAST = 4;

    static constexpr int SCALE_TIME = 150;

    LootTipAnimation() : LootTipAnimation(0, 0, PIVOT_CENTER) {}
    LootTipAnimation(int x, int y, int pivot, std::string name = "LootTipAnimation");
    ~LootTipAnimation() override;

    // Makes the panel and registers it, as building the game screen does.
    static std::shared_ptr<LootTipAnimation> create();

    // A different item is stored and laid out; the same item again does nothing.
    void setItem(const std::shared_ptr<Item>& item);
    const std::shared_ptr<Item>& getItem() const { return item; }
    int getPivot() const { return pivot; }
    // Stores the pivot and lays the panel out.
    void setPivot(int pivot);
    // Lays out again for the current item (after it changed, say on identification).
    void refresh() { setPivot(pivot); }

    int getAnchorX() const { return anchorX; }
    int getAnchorY() const { return anchorY; }
    // These move the anchor; a size given is replaced by the content's at once.
    void setX(int x) override;
    void setY(int y) override;
    void setLocation(int x, int y) override;
    void setWidth(int width) override;
    void setHeight(int height) override;
    void setSize(int width, int height) override;
    using Animation::setBounds;
    void setBounds(int x, int y, int width, int height) override;

    // Grows the panel to full size (from the scale reached when a hide was under way).
    void show();
    // Shrinks it to nothing (from the scale reached) and clears the item.
    void hide();
    void handleMutatorEvent(MutatorEvent& event) override;

    // A layout happened that the next frame has not rendered yet.
    bool isRedrawPending() const { return redraw; }
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea; }
    // The price or service line for the current item; none when the panel shows none.
    std::optional<std::string> getPriceLine() const;
    // The text drawn in front of the rows ("Unidentified", "Cannot be enchanted", "Already
    // known"), for the current item.
    std::vector<std::string> getStatusLines() const;

    void update(Graphics& g) override;
    bool changesByItself() const override { return redraw; }
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    struct Metrics {
        int minWidth, minHeight, margin, titleOffset, textOffset, textHeight, statusOffset,
            enchantOffset, descHeight, costOffset, dollarOffset;
    };
    static const Metrics& metrics();
    // The service price shown in place of the trade price, when the owning view's inventory
    // is in a service mode and the service is offered for the item.
    std::optional<std::string> serviceLine() const;
    void layout();
    void render();
    void drawPriceLine(Graphics& g, const std::string& text) const;
    void startScale(double from, double to);

    std::shared_ptr<Item> item;
    int anchorX;
    int anchorY;
    int pivot;
    std::shared_ptr<Image> buffer;
    bool redraw = true;
    std::shared_ptr<Image> dollar;
    std::shared_ptr<TextAreaAnimation> textArea;
    ScaleMutator lootTipScaler;
};

} // namespace quarn
