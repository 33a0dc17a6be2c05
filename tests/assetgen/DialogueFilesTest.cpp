/*
 * Checks the signing of dialogue trees and then the signed trees themselves. The first two tests
 * feed DialogueFiles their own texts and a temporary folder, and ask Singletons::verifyChecksum()
 * whether the stamp holds. The last two read the dialogues in the built game folder, so the build
 * must have put them there first: one compares a fixed list of files with the results expected of
 * them and with the creature rows, the other walks every XML file found, listed or not.
 */
#include "DialogueFiles.h"
#include "AssetTestSupport.h"

#include "animations/DialogueAnimation.h"
#include "creatures/CreatureRows.h"
#include "defines/Singletons.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

TEST(DialogueFiles, ASignedTextPassesTheDataStoresCheckAndSigningAgainChangesNothing) {
    // The title holds an escaped ampersand, so that signing is also shown to keep the text
    // readable as XML: the parsed title below must come back with a plain "&". The root is not
    // called `dialogue`, so signing must not depend on that name.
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
    // The title is "Bye" without a full stop, so the search finds the response. The text changes
    // while the old stamp stays, which makes the stamp stale.
    stale.replace(stale.find("Bye."), 4, "Later.");
    auto again = DialogueFiles::sign(stale);
    ASSERT_TRUE(again.has_value());
    XMLTree fixed(*again);
    EXPECT_TRUE(Singletons::verifyChecksum(fixed));
    // The edited text with its old stamp must fail. Without this the checks above would also pass
    // if verifyChecksum() accepted everything.
    XMLTree broken(stale);
    EXPECT_FALSE(Singletons::verifyChecksum(broken));

    // A text without an element has nothing to carry the stamp, so no result comes back.
    EXPECT_FALSE(DialogueFiles::sign("no element at all").has_value());
    EXPECT_FALSE(DialogueFiles::sign("").has_value());
}

TEST(DialogueFiles, AFolderWithAFileThatIsNoTreeIsRefusedByName) {
    const auto base =
        std::filesystem::temp_directory_path() /
        ("dialogue-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A failed ASSERT below leaves the test before the cleaning at its end, so remains of an
    // earlier run are removed first. It is no error if there are none.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "source");
    // The stream is a temporary: it is closed at the end of the statement, so the file is complete
    // before signFolder() reads it.
    std::ofstream(base / "source/good.xml") << "<good entry=\"intro\"/>\n";
    std::ofstream(base / "source/notes.txt") << "not a dialogue";
    std::string error;
    ASSERT_TRUE(DialogueFiles::signFolder(base / "source", base / "out", error)) << error;
    EXPECT_TRUE(std::filesystem::exists(base / "out/good.xml"));
    // A file that is not XML is passed over: it neither makes the call fail nor lands in the
    // output.
    EXPECT_FALSE(std::filesystem::exists(base / "out/notes.txt"));

    std::ofstream(base / "source/bad.xml") << "just words";
    // One bad file makes the whole call fail although good.xml beside it is still fine, and the
    // message must name the culprit.
    EXPECT_FALSE(DialogueFiles::signFolder(base / "source", base / "out", error));
    EXPECT_NE(error.find("bad.xml"), std::string::npos) << error;
    // A source folder that does not exist is a failure too, not an empty success.
    EXPECT_FALSE(DialogueFiles::signFolder(base / "missing", base / "out", error));
    std::filesystem::remove_all(base);
}

// Every tree the game opens by name: signed, rooted in `dialogue` with its own name, opening on
// "intro", each answer with what the hero says, and carrying the result words its speaker
// stands for.
TEST(DialogueFiles, EveryTreeTheGameOpensIsShippedWithTheResultsItsSpeakerNeeds) {
    // The file name without ".xml", the name its root must carry, and the result words that must
    // occur somewhere in the tree. File and root name may differ: the trainers share "trainer",
    // and evilGenie carries "wishingWand".
    struct Case {
        const char* file;
        const char* name;
        std::vector<std::string> results;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"archer", "trainer", {"LEARN_AIMED_SHOT", "LEARN_STEADY_SHOT", "LEARN_DARK_VISION"}},
        {"assassin",
         "trainer",
         {"LEARN_SILENT_MOVE", "LEARN_DEADLY_THROW", "LEARN_SIXTH_SENSE", "LEARN_BLADE_FLURRY"}},
        {"bowman", "trainer", {"LEARN_STEADY_SHOT", "LEARN_QUICK_SHOT", "LEARN_MULTI_SHOT"}},
        {"cleric",
         "trainer",
         {"LEARN_TURN_UNDEAD", "LEARN_CURE_POISON", "LEARN_DIVINE_GRACE", "LEARN_READ_CELESTIAL"}},
        {"duelist", "trainer", {"LEARN_DUAL_WIELD", "LEARN_BLADE_FLURRY", "LEARN_STRONG_WILL"}},
        {"fighter", "trainer", {"LEARN_STRONG_WILL", "LEARN_HEROIC_CHARGE", "LEARN_CRUSHING_BLOW"}},
        {"paladin",
         "trainer",
         {"LEARN_HEROIC_CHARGE", "LEARN_SHIELD_BASH", "LEARN_TURN_UNDEAD", "LEARN_FOCUSED_CAST"}},
        {"priest",
         "trainer",
         {"LEARN_HEALING_TOUCH", "LEARN_CURE_DISEASE", "LEARN_DIVINE_MIGHT",
          "LEARN_READ_CELESTIAL"}},
        {"ranger", "trainer", {"LEARN_DARK_VISION", "LEARN_KEEN_EYE", "LEARN_TRAP_MASTER"}},
        {"warlock",
         "trainer",
         {"LEARN_VIRULENT_ORB", "LEARN_SUMMON_DAEMON", "LEARN_SILENT_CAST", "LEARN_READ_INFERNAL"}},
        {"warrior", "trainer", {"LEARN_SHIELD_BASH", "LEARN_SWEEPING_BLOW", "LEARN_KILLING_BLOW"}},
        {"wizard",
         "trainer",
         {"LEARN_FLAMING_ORB", "LEARN_MIRROR_IMAGE", "LEARN_AMPLIFY_MAGIC", "LEARN_READ_DRACONIC"}},
        {"merchant", "merchant", {"SHOW_WARES", "IDENTIFY", "SET_KNOWN"}},
        {"henchman",
         "henchman",
         {"SET_KNOWN", "INTIMIDATE", "PERSUADE", "SET_ENEMY", "SET_FRIEND"}},
        {"follower", "follower", {"SET_KNOWN", "SET_FRIEND", "SET_ENEMY"}},
        {"soulMate", "soulMate", {"SET_KNOWN", "SET_FRIEND", "SET_ENEMY"}},
        {"exitPrompt", "exitPrompt", {"FINISH_QUEST", "CLOSE_DIALOGUE"}},
        {"finalPhase1", "finalPhase1", {"SET_FINAL_PHASE_2"}},
        {"finalPhase2", "finalPhase2", {"SET_FINAL_PHASE_3"}},
        {"finalPhase3", "finalPhase3", {"SET_FINAL_PHASE_4"}},
        {"testOfKings", "testOfKings", {"SET_CRUEL", "SET_FAIR", "SET_GENTLE", "SET_VERDICT"}},
        {"evilGenie",
         "wishingWand",
         {"SET_FIRST_WISH", "SET_SECOND_WISH", "SET_THIRD_WISH", "SET_THREE_WISHES"}},
    };
    // Collects the file names of the cases, for the comparison with the creature rows after the
    // loop.
    std::set<std::string> shipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = test::clientDir() / "data/dialogues" / (std::string(c.file) + ".xml");
        shipped.insert(path.filename().string());
        XMLTree tree(test::readText(path));
        ASSERT_NE(tree.getRoot(), nullptr);
        EXPECT_TRUE(Singletons::verifyChecksum(tree));
        auto root = tree.getRoot();
        EXPECT_EQ(root->getName(), "dialogue");
        EXPECT_EQ(root->getAttribute("name"), std::optional<std::string>(c.name));
        EXPECT_EQ(root->getAttribute("entry"), std::optional<std::string>("intro"));
        // Gathered over all nodes of the tree, so it does not matter which answer carries a word.
        // Words beyond those of the case are allowed.
        std::set<std::string> results;
        for (int i = 0; i < root->countChildren(); ++i) {
            auto node = root->getChild(i);
            EXPECT_TRUE(node->getAttribute("title").has_value());
            for (int k = 0; k < node->countChildren(); ++k) {
                auto choice = node->getChild(k);
                if (auto result = choice->getAttribute("result")) {
                    results.insert(*result);
                }
                // A check speaks through its outcome lines, every other answer through its
                // response.
                const bool check = choice->getAttribute("result") == "INTIMIDATE" ||
                                   choice->getAttribute("result") == "PERSUADE";
                // INTIMIDATE and PERSUADE need both "success" and "failure". An answer with no
                // result equals neither word, so it falls under the second list and needs a
                // "response".
                for (const char* text : check ? std::vector<const char*>{"success", "failure"}
                                              : std::vector<const char*>{"response"}) {
                    EXPECT_TRUE(choice->getAttribute(text).has_value()) << text;
                }
            }
        }
        for (const auto& result : c.results) {
            EXPECT_TRUE(results.count(result)) << result;
        }
    }
    // Every file the creature rows name is one of them.
    auto humans = CreatureRows::builtInHumanList();
    ASSERT_NE(humans->getRoot(), nullptr);
    // Counts the rows that name a dialogue, so that the test cannot pass merely because no row
    // does.
    int talkers = 0;
    for (int i = 0; i < humans->getRoot()->countChildren(); ++i) {
        auto row = humans->getRoot()->getChild(i);
        if (auto file = row->getAttribute("dialogue")) {
            ++talkers;
            SCOPED_TRACE(row->getAttribute("name").value_or("?"));
            ASSERT_TRUE(file->starts_with("data/dialogues/")) << *file;
            // Just the last part of the path is looked up, "merchant.xml" for
            // "data/dialogues/merchant.xml"; the check before it makes sure of the folder.
            EXPECT_TRUE(shipped.count(std::filesystem::path(*file).filename().string())) << *file;
        }
    }
    EXPECT_GT(talkers, 0);
}

// Every tree in the game folder as the dialogue window reads it: signed, opening on "intro",
// at most three answers a node, "next" only to the tree's own nodes and no result word the
// window would not carry out.
TEST(DialogueFiles, EveryShippedTreeIsOneTheDialogueWindowCanRunToTheEnd) {
    // Counts the XML files, since the loop would have nothing to fail on in an empty folder.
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
                // insert() reports false for an id already there. Ids must be unique because
                // "next" names its target by id alone.
                EXPECT_TRUE(ids.insert(*id).second) << "node " << *id << " twice";
            }
        }
        EXPECT_TRUE(ids.count("intro"));
        // Every node can be reached from "intro": a node nothing leads to is a talk nobody hears.
        std::set<std::string> reached{"intro"};
        // Walks the tree with a stack of ids still to visit. An id is pushed only when it is new
        // in `reached`, so talks that lead back end: with intro to a and a to intro, a is pushed
        // once, intro is not pushed again and the stack runs empty. A "next" to an unknown id is
        // skipped here and reported further down.
        for (std::vector<std::string> open{"intro"}; !open.empty();) {
            auto node = root->findChildByAttribute("id", open.back());
            open.pop_back();
            // The test of `node` comes first because "intro" is on the stack even if the tree has
            // no such node.
            for (int k = 0; node && k < node->countChildren(); ++k) {
                auto next = node->getChild(k)->getAttribute("next");
                if (next && ids.count(*next) && reached.insert(*next).second) {
                    open.push_back(*next);
                }
            }
        }
        // Comparing the whole sets makes a failure print both, so the node that was not reached
        // can be read from the message.
        EXPECT_EQ(reached, ids);
        for (int i = 0; i < root->countChildren(); ++i) {
            auto node = root->getChild(i);
            SCOPED_TRACE(node->getAttribute("id").value_or("?"));
            EXPECT_EQ(node->getName(), "choices");
            // A node without answers would leave the player nothing to choose. The upper limit is
            // the window's own constant, so the trees are held to what it can show.
            EXPECT_GE(node->countChildren(), 1);
            EXPECT_LE(node->countChildren(), DialogueAnimation::RESPONSES);
            for (int k = 0; k < node->countChildren(); ++k) {
                auto choice = node->getChild(k);
                EXPECT_EQ(choice->getName(), "choice");
                EXPECT_TRUE(choice->getAttribute("title").has_value());
                // Both "next" and "result" may be missing from an answer; they are checked just
                // where they are given.
                if (auto next = choice->getAttribute("next")) {
                    EXPECT_TRUE(ids.count(*next)) << "next " << *next;
                }
                if (auto result = choice->getAttribute("result")) {
                    // The window itself is asked which words it knows, so a misspelt result in a
                    // tree fails here without a second list to maintain.
                    EXPECT_TRUE(DialogueAnimation::isKnownResult(*result)) << *result;
                }
            }
        }
    }
    ASSERT_GT(files, 0) << "the build signs the trees into the game folder";
}

} // namespace
} // namespace quarn
