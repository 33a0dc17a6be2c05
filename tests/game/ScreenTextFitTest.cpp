// Every fixed text of every screen shows whole at the three window sizes the game is laid out
// for: our sans-serif face sets wider than the one the interface's boxes were measured for, and
// a label, button, check box or selection field clips what does not fit.
#include "ClientTestSupport.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "interfaces/ScreenInterface.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::ClientTest;
using test::RecordingApplication;

struct Overflow {
    std::string where;
    std::string text;
    int width;
    int room;
    bool operator==(const Overflow&) const = default;
};

void PrintTo(const Overflow& o, std::ostream* out) {
    *out << o.where << " \"" << o.text << "\" " << o.width << " > " << o.room;
}

// The room a widget gives its text, or none when it shows no fixed text.
std::optional<std::pair<std::string, int>> textAndRoom(const Animation& node) {
    if (const auto* label = dynamic_cast<const LabelAnimation*>(&node)) {
        if (!label->getText() || label->getText()->empty()) {
            return std::nullopt;
        }
        // Drawn from one pixel in (left aligned) or centred, with a shadow a pixel either side.
        const int margin = label->getAlign() == LabelAnimation::ALIGN_CENTER ? 2 : 1;
        return std::pair{LabelAnimation::getShadowString(*label->getText()),
                         label->getWidth() - margin};
    }
    if (const auto* button = dynamic_cast<const ButtonAnimation*>(&node)) {
        if (!button->getText()) {
            return std::nullopt;
        }
        return std::pair{*button->getText(), button->getWidth() - 2};
    }
    if (const auto* box = dynamic_cast<const CheckBoxAnimation*>(&node)) {
        if (!box->getTitle() || !box->getImage()) {
            return std::nullopt;
        }
        return std::pair{*box->getTitle(), box->getWidth() - box->getImage()->getWidth() - 2};
    }
    if (const auto* field = dynamic_cast<const SelectionFieldAnimation*>(&node)) {
        if (!field->getTitle()) {
            return std::nullopt;
        }
        return std::pair{*field->getTitle(), field->getTextBounds().width};
    }
    return std::nullopt;
}

const std::shared_ptr<Font>& fontOf(const Animation& node) {
    if (const auto* label = dynamic_cast<const LabelAnimation*>(&node)) {
        return label->getFont();
    }
    if (const auto* button = dynamic_cast<const ButtonAnimation*>(&node)) {
        return button->getFont();
    }
    if (const auto* box = dynamic_cast<const CheckBoxAnimation*>(&node)) {
        return box->getFont();
    }
    return dynamic_cast<const ArrowFieldAnimation&>(node).getFont();
}

void collect(const std::shared_ptr<Animation>& node, const std::string& where,
             std::vector<Overflow>& out) {
    if (const auto shown = textAndRoom(*node)) {
        const int width = FontManager::getStringWidth(fontOf(*node), shown->first);
        if (width > shown->second) {
            out.push_back({where, shown->first, width, shown->second});
        }
    }
    for (const auto& child : node->children()) {
        collect(child, where + "/" + child->getName(), out);
    }
}

// Check boxes whose focus frame (two pixel lines) crosses the line their title is set on.
void collectCrossedTitles(const std::shared_ptr<Animation>& node, const std::string& where,
                          std::vector<std::string>& out) {
    const auto* box = dynamic_cast<const CheckBoxAnimation*>(node.get());
    if (box && box->getTitle() && box->getImage()) {
        const auto& font = box->getFont();
        const int lineHeight = FontManager::getMaxHeight(font);
        // Set a pixel after the box picture, its shadow a pixel right and down.
        const int left = box->getImage()->getWidth() + 1;
        const int right = left + FontManager::getStringWidth(font, *box->getTitle()) + 1;
        const int ascent = FontManager::getAscent(font);
        const int baseline = (box->getHeight() - lineHeight) / 2 + ascent;
        // The frame's two lines keep off the letters: left of the first and right of the last
        // (with its shadow), above the capitals' upper part and below the baseline.
        const auto frame = box->getFocusBounds();
        const bool clear = frame.x + 1 < left && frame.x + frame.width - 1 > right &&
                           frame.y + 1 < baseline - 2 * ascent / 3 &&
                           frame.y + frame.height - 1 > baseline + 1;
        const bool inside = frame.x >= 0 && frame.y >= 0 &&
                            frame.x + frame.width < box->getWidth() &&
                            frame.y + frame.height < box->getHeight();
        if (!clear || !inside) {
            out.push_back(where + " \"" + *box->getTitle() + "\"");
        }
    }
    for (const auto& child : node->children()) {
        collectCrossedTitles(child, where + "/" + child->getName(), out);
    }
}

TEST_F(ClientTest, EveryCheckBoxFocusFrameGoesRoundItsTitle) {
    // The box pictures decide where a title starts.
    std::filesystem::create_directory_symlink(std::filesystem::path(QUARN_CLIENT_DIR) / "images",
                                              dir.path() / "images");
    for (const auto& [w, h] : {std::pair{960, 600}, std::pair{1280, 800}, std::pair{1440, 900}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        clearRegistry();
        RecordingApplication app({"-dynamic", "-w", std::to_string(w), "-h", std::to_string(h)},
                                 1920, 1080);
        std::vector<std::string> crossed;
        for (const auto& screen : app.getScreens()) {
            const auto& root = screen->getScreenRoot();
            collectCrossedTitles(root, root->getName(), crossed);
        }
        EXPECT_EQ(crossed, std::vector<std::string>{});
    }
    // The pictures stay cached by path; the tests after this one expect none.
    const auto images = std::filesystem::path(QUARN_CLIENT_DIR) / "images";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(images)) {
        if (entry.is_regular_file()) {
            ImageManager::unloadManagedImage(
                "images/" + std::filesystem::relative(entry.path(), images).string());
        }
    }
}

TEST_F(ClientTest, EveryFixedTextOfEveryScreenShowsWhole) {
    for (const auto& [w, h] : {std::pair{960, 600}, std::pair{1280, 800}, std::pair{1440, 900}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        clearRegistry();
        RecordingApplication app({"-dynamic", "-w", std::to_string(w), "-h", std::to_string(h)},
                                 1920, 1080);
        std::vector<Overflow> overflows;
        for (const auto& screen : app.getScreens()) {
            const auto& root = screen->getScreenRoot();
            collect(root, root->getName(), overflows);
        }
        EXPECT_EQ(overflows, std::vector<Overflow>{});
    }
}

} // namespace
} // namespace quarn
