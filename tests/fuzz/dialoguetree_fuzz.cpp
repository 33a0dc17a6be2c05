// Links: quarn_game
//
// The dialogue window as the interpreter of a dialogue tree. Any text that reads as a tree is
// signed into the dialogue folder (so that it passes the data store's check, as a shipped file
// would) and talked through: the window opens or stays hidden, every answer it offers can be
// chosen, and at every step a shown window holds a tree, its answer lines are numbered 1, 2, 3
// without gaps, and a hidden one holds nothing.
#include "FuzzFolder.h"
#include "animations/DialogueAnimation.h"
#include "creatures/Dialogue.h"
#include "creatures/Human.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "gfx/animations/LabelAnimation.h"
#include "util/Debugger.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using quarn::DialogueAnimation;

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "dialoguetree_fuzz: %s\n--- tree ---\n%s\n", what, text.c_str());
    std::abort();
}

void check(const DialogueAnimation& window, const std::string& text) {
    if (!window.isVisible()) {
        if (window.getData() || window.getSource()) {
            fail("a hidden window still holds a talk", text);
        }
        return;
    }
    if (!window.getData()) {
        fail("a shown window without its tree", text);
    }
    int expected = 1;
    bool gap = false;
    for (int i = 1; i < DialogueAnimation::LINES; ++i) {
        const auto& line = window.getLine(i);
        if (!line->isVisible()) {
            gap = true;
            continue;
        }
        const std::string prefix = std::to_string(expected) + ". ";
        if (gap || !line->getText() || line->getText()->rfind(prefix, 0) != 0) {
            fail("answer lines not numbered 1, 2, 3 without gaps", text);
        }
        ++expected;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    const auto& base = quarn::fuzz::makeFolder("dialoguetree");
    std::filesystem::create_directories(base / "data/dialogues");
    quarn::Debugger::setBasePath(base.string());
    quarn::Player::createKnowledgeMasks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    quarn::XMLTree tree(text);
    if (!tree.getRoot() || !quarn::Singletons::writeData("data/dialogues/fuzz.xml", tree)) {
        return 0;
    }
    auto hero = quarn::Player::create();
    hero->setHealth(hero->getMaxHealth());
    quarn::Singletons::player = hero;
    auto speaker = std::make_shared<quarn::Human>();
    speaker->setDialogue(std::make_shared<quarn::Dialogue>(std::string("data/dialogues/fuzz.xml")));
    auto window = std::make_shared<DialogueAnimation>();
    window->showDialogue(speaker);
    check(*window, text);
    // Walk the tree: each answer position in turn, reopening once a talk has ended.
    for (int step = 0; step < 12; ++step) {
        if (!window->getData()) {
            window->setVisible(false);
            window->showDialogue(speaker);
        }
        window->handleDialogueInput(step % 3);
        check(*window, text);
    }
    window->setVisible(false);
    check(*window, text);
    quarn::Singletons::player.reset();
    return 0;
}
