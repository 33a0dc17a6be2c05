#include "DialogueFiles.h"
#include "AssetTestSupport.h"

#include "animations/DialogueAnimation.h"
#include "defines/Singletons.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace quarn {
namespace {

TEST(DialogueFiles, ASignedTextPassesTheDataStoresCheckAndSigningAgainChangesNothing) {
    const std::string text = "<talk entry=\"intro\">\n  <choices id=\"intro\" title=\"Hello &amp; "
                             "welcome\">\n    <choice title=\"Bye\" response=\"Bye.\"/>\n"
                             "  </choices>\n</talk>\n";
    auto once = DialogueFiles::sign(text);
    ASSERT_TRUE(once.has_value());
    XMLTree tree(*once);
    EXPECT_TRUE(Singletons::verifyChecksum(tree));
    EXPECT_EQ(tree.getRoot()->getChild(0)->getAttribute("title"),
              std::optional<std::string>("Hello & welcome"));
    // A stamp already there (stale or current) is replaced, never doubled.
    EXPECT_EQ(DialogueFiles::sign(*once), once);
    std::string stale = *once;
    stale.replace(stale.find("Bye."), 4, "Later.");
    auto again = DialogueFiles::sign(stale);
    ASSERT_TRUE(again.has_value());
    XMLTree fixed(*again);
    EXPECT_TRUE(Singletons::verifyChecksum(fixed));
    XMLTree broken(stale);
    EXPECT_FALSE(Singletons::verifyChecksum(broken));

    EXPECT_FALSE(DialogueFiles::sign("no element at all").has_value());
    EXPECT_FALSE(DialogueFiles::sign("").has_value());
}

TEST(DialogueFiles, AFolderWithAFileThatIsNoTreeIsRefusedByName) {
    const auto base =
        std::filesystem::temp_directory_path() /
        ("dialogue-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "source");
    std::ofstream(base / "source/good.xml") << "<good entry=\"intro\"/>\n";
    std::ofstream(base / "source/notes.txt") << "not a dialogue";
    std::string error;
    ASSERT_TRUE(DialogueFiles::signFolder(base / "source", base / "out", error)) << error;
    EXPECT_TRUE(std::filesystem::exists(base / "out/good.xml"));
    EXPECT_FALSE(std::filesystem::exists(base / "out/notes.txt"));

    std::ofstream(base / "source/bad.xml") << "just words";
    EXPECT_FALSE(DialogueFiles::signFolder(base / "source", base / "out", error));
    EXPECT_NE(error.find("bad.xml"), std::string::npos) << error;
    EXPECT_FALSE(DialogueFiles::signFolder(base / "missing", base / "out", error));
    std::filesystem::remove_all(base);
}

// The four shipped trees in the game folder: signed, opening on "intro", each answer with the
// texts the dialogue window shows, at most three per node.
TEST(DialogueFiles, TheShippedExitAndFinalPhaseTreesAreSignedAndOpenOnTheirFirstNode) {
    struct Case {
        const char* file;
        const char* root;
        const char* result;
    };
    for (const Case c : {Case{"exitPrompt.xml", "exitPrompt", "FINISH_QUEST"},
                         Case{"finalPhase1.xml", "finalPhase1", "SET_FINAL_PHASE_2"},
                         Case{"finalPhase2.xml", "finalPhase2", "SET_FINAL_PHASE_3"},
                         Case{"finalPhase3.xml", "finalPhase3", "SET_FINAL_PHASE_4"}}) {
        SCOPED_TRACE(c.file);
        XMLTree tree(test::readText(test::clientDir() / "data/dialogues" / c.file));
        ASSERT_NE(tree.getRoot(), nullptr);
        EXPECT_TRUE(Singletons::verifyChecksum(tree));
        auto root = tree.getRoot();
        EXPECT_EQ(root->getName(), c.root);
        EXPECT_EQ(root->getAttribute("entry"), std::optional<std::string>("intro"));
        auto intro = root->findChildByAttribute("id", "intro");
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(intro->getAttribute("title").has_value());
        ASSERT_GE(intro->countChildren(), 1);
        EXPECT_LE(intro->countChildren(), 3);
        for (int i = 0; i < intro->countChildren(); ++i) {
            auto choice = intro->getChild(i);
            EXPECT_EQ(choice->getName(), "choice");
            EXPECT_TRUE(choice->getAttribute("title").has_value());
            EXPECT_TRUE(choice->getAttribute("response").has_value());
        }
        EXPECT_NE(intro->findChildByAttribute("result", c.result), nullptr);
    }
}

// Every tree in the game folder as the dialogue window reads it: signed, opening on "intro",
// at most three answers a node, "next" only to the tree's own nodes and no result word the
// window would not carry out.
TEST(DialogueFiles, EveryShippedTreeIsOneTheDialogueWindowCanRunToTheEnd) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(test::clientDir() / "data/dialogues")) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        XMLTree tree(test::readText(entry.path()));
        ASSERT_NE(tree.getRoot(), nullptr);
        EXPECT_TRUE(Singletons::verifyChecksum(tree));
        auto root = tree.getRoot();
        EXPECT_EQ(root->getAttribute("entry"), std::optional<std::string>("intro"));
        std::set<std::string> ids;
        for (int i = 0; i < root->countChildren(); ++i) {
            if (auto id = root->getChild(i)->getAttribute("id")) {
                EXPECT_TRUE(ids.insert(*id).second) << "node " << *id << " twice";
            }
        }
        EXPECT_TRUE(ids.count("intro"));
        for (int i = 0; i < root->countChildren(); ++i) {
            auto node = root->getChild(i);
            SCOPED_TRACE(node->getAttribute("id").value_or("?"));
            EXPECT_EQ(node->getName(), "choices");
            EXPECT_GE(node->countChildren(), 1);
            EXPECT_LE(node->countChildren(), DialogueAnimation::RESPONSES);
            for (int k = 0; k < node->countChildren(); ++k) {
                auto choice = node->getChild(k);
                EXPECT_EQ(choice->getName(), "choice");
                EXPECT_TRUE(choice->getAttribute("title").has_value());
                if (auto next = choice->getAttribute("next")) {
                    EXPECT_TRUE(ids.count(*next)) << "next " << *next;
                }
                if (auto result = choice->getAttribute("result")) {
                    EXPECT_TRUE(DialogueAnimation::isKnownResult(*result)) << *result;
                }
            }
        }
    }
    ASSERT_GT(files, 0) << "the build signs the trees into the game folder";
}

} // namespace
} // namespace quarn
