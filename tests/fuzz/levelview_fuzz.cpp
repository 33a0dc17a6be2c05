// Links: quarn_game
//
// A saved level as the dungeon view draws it: any level the element reads into, with whatever
// wall, overlay, fog and shadow values, sheet names, features, items and creatures it holds, is
// drawn in play and in the editor without reaching outside the view's buffers.
#include "animations/AreaAnimation.h"
#include "defines/ImageDefines.h"
#include "dungeons/Area.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

class View : public quarn::AreaAnimation {
public:
    View() : AreaAnimation(160, 120, "View") {}
    std::vector<std::shared_ptr<quarn::Animation>> getChildAnimations() override { return {}; }
    void initAnimation() override {}
    void exitAnimation() override {}
    void handleKeyEvent(quarn::KeyEvent&) override {}
    void handleMouseEvent(quarn::MouseEvent&) override {}
    void handleFocusEvent(quarn::FocusEvent&) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    quarn::Random::setSeed(1);
    quarn::ImageDefines::setTileSize(32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    quarn::XMLTree tree{std::string_view(text)};
    if (!tree.getRoot()) {
        return 0;
    }
    auto level = std::make_shared<quarn::Area>(tree.getRoot());
    // One view in play and one in the editor, with their frame, kept from input to input: each
    // input brings its own level, which the view draws whole from the start.
    static const auto frame = quarn::Image::create(160, 120);
    static View views[2];
    for (bool editable : {false, true}) {
        View& view = views[editable ? 1 : 0];
        view.setEditable(editable);
        view.setArea(level);
        view.setCenterLocation(level->getTotalWidth() - 1, 0);
        quarn::Graphics g = quarn::Graphics::deferred(frame);
        view.update(g);
        view.repaintAll(false);
        view.update(g);
        g.flush();
        view.setArea(nullptr);
    }
    return 0;
}
