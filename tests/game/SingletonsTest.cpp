/*
 * Checks the pronoun texts and the checksummed data files that Singletons provides. The file tests
 * stamp a tree, store it and read it back through readData(), which yields a tree only while the
 * checksum in the root's attribute still fits. Several of them cut the digest out of the stamped
 * text to build rearranged or damaged variants. The log is checked too, since a damaged file has
 * to be reported exactly once.
 */
#include "support/game/GameTest.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/DataFile.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {
namespace {

class SingletonsTest : public test::RegistryTest {
protected:
    // Returns the stamped tree as toString() writes it, so texts read back later can be compared
    // with it character by character.
    static std::string stamped(const std::string& body) {
        XMLTree tree(body);
        EXPECT_TRUE(Singletons::createChecksum(tree));
        return tree.toString();
    }
    // Hands the name back so that the call can stand as the argument of readData().
    std::string file(const std::string& name, const std::string& text) {
        EXPECT_TRUE(FileManager::writeFile(name, text));
        return name;
    }
};

TEST_F(SingletonsTest, PronounsFollowSexAndShape) {
    auto woman = std::make_shared<Creature>();
    // The properties are a bit mask and the constants are bit numbers, hence the shifts. The woman
    // has both bits; the beast lacks HUMANOID, so its FEMALE bit does not count and it becomes
    // "Itself". The flag in the calls below asks for a capital letter.
    woman->setProperties((1 << Creature::FEMALE) | (1 << Creature::HUMANOID));
    auto beast = std::make_shared<Creature>();
    beast->setProperties(1 << Creature::FEMALE);
    EXPECT_EQ(Singletons::getPronounString(Singletons::STR_HIMSELF, true, woman), "Herself");
    EXPECT_EQ(Singletons::getPronounString(Singletons::STR_HIMSELF, true, beast), "Itself");
    EXPECT_EQ(Singletons::getPronounString(Singletons::STR_A_MAN, false, woman), "a woman");
    EXPECT_FALSE(Singletons::getPronounString(5, false, woman));
    EXPECT_FALSE(Singletons::getPronounString(0, false, nullptr));
    woman->addStatusEffect(62); // polymorphed creatures are things
    EXPECT_EQ(Singletons::getPronounString(Singletons::STR_HE, false, woman), "it");

    // Without a creature the call speaks of the player: it gives nothing here, and "His" once
    // Player::create() has run.
    EXPECT_FALSE(Singletons::getPronounString(0, false));
    Player::create();
    EXPECT_EQ(Singletons::getPronounString(Singletons::STR_HIS, true), "His");
    EXPECT_FALSE(Singletons::getShootAnimation(3));
}

TEST_F(SingletonsTest, ChecksumsVerifyTheTreeNotTheBytes) {
    std::string good = stamped("<list a=\"1\">\n  <item b=\"2\"/>\n</list>\n");
    ASSERT_NE(good.find("checksum=\""), std::string::npos);
    // The searched text checksum=" is 10 characters long, so the offset lands on the first of the
    // digest's 40 characters.
    std::string digest = good.substr(good.find("checksum=\"") + 10, 40);

    // Line ends and the place of the attribute do not matter.
    std::string crlf;
    for (char ch : good) {
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    auto tree = Singletons::readData(file("crlf.xml", crlf));
    ASSERT_TRUE(tree);
    // The same tree with its stamp moved to the front. It must verify, and the tree read from it
    // must write the stamp last again, as in good.
    std::string first = "<list checksum=\"" + digest + "\" a=\"1\">\n  <item b=\"2\"/>\n</list>\n";
    tree = Singletons::readData(file("first.xml", first));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->toString(), good);
}

// An absent data file is what a fresh game folder has: it costs no line at the usual level. A
// file that is there and fails is damage, and says so once, naming the file.
TEST_F(SingletonsTest, OnlyAFileThatIsThereAndFailsLogsAtTheUsualLevel) {
    const std::string good = stamped("<list a=\"1\">\n  <item b=\"2\"/>\n</list>\n");
    const std::string digest = good.substr(good.find("checksum=\"") + 10, 40);
    std::string changed = good;
    // Swaps the first digit for another whatever it is: a 0 becomes 1, anything else becomes 0.
    // The length stays at 40, so only the value is wrong.
    changed.replace(changed.find(digest), 1, digest[0] == '0' ? "1" : "0");
    std::string upper = good;
    // The bounds are looked up in good, because upper no longer contains the digest once a letter
    // has been changed. The cast keeps toupper() from getting a negative value, for which it is
    // undefined.
    for (std::size_t i = good.find(digest); i < good.find(digest) + 40; ++i) {
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    }
    struct Case {
        const char* name;
        std::optional<std::string> content; // none: no file at all
        DataFile::State state;
    };
    // An empty file counts as damaged, not absent, because it exists. A list that parses but has
    // no checksum is damaged as well, and so is a digest in capitals, since the comparison minds
    // the case.
    const Case cases[] = {
        {"missing.xml", std::nullopt, DataFile::State::ABSENT},
        {"changed.xml", changed, DataFile::State::DAMAGED},
        {"upper.xml", upper, DataFile::State::DAMAGED},
        {"none.xml", "<list a=\"1\"/>\n", DataFile::State::DAMAGED},
        {"empty.xml", "", DataFile::State::DAMAGED},
        {"text.xml", "not a tree at all\n", DataFile::State::DAMAGED},
        {"cut.xml", good.substr(0, good.size() / 2), DataFile::State::DAMAGED},
        {"good.xml", good, DataFile::State::GOOD},
    };
    Debugger::setDebugLevel(Debugger::ERROR);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content) {
            file(c.name, *c.content);
        }
        // One snapshot serves two checks: inspect() must leave the log equal to it, and whatever
        // follows it afterwards was added by readData().
        const std::string before = logText();
        EXPECT_EQ(DataFile::inspect(c.name).state, c.state);
        EXPECT_EQ(logText(), before) << "inspecting logs nothing";
        EXPECT_EQ(Singletons::readData(c.name) != nullptr, c.state == DataFile::State::GOOD);
        const std::string added = logText().substr(before.size());
        const int expected = c.state == DataFile::State::DAMAGED ? 1 : 0;
        // Counting line ends and then the message itself shows that the single line is the
        // expected one, with no other beside it.
        EXPECT_EQ(count(added, "\n"), expected) << added;
        EXPECT_EQ(count(added, std::string("Singletons.readData: ") + c.name + " is damaged"),
                  expected)
            << added;
    }
    // Keeps the ERROR level set for the loop from outlasting it.
    Debugger::setDebugLevel(Debugger::DEBUG);
}

// A tree that already carries a checksum (written before, or read back) must be stamped afresh,
// not digested with its old stamp inside.
TEST_F(SingletonsTest, RewrittenTreesKeepAChecksumThatVerifies) {
    const std::string body = "<hero name=\"Ann\" gold=\"5\">\n  <item id=\"7\"/>\n</hero>\n";
    struct Case {
        const char* name;
        bool change;      // the tree is changed between the first and the second write
        bool readBetween; // the second write is of the tree read back from the first
    };
    const Case cases[] = {
        {"written twice", false, false},
        {"read and written", false, true},
        {"read, changed and written", true, true},
        {"changed and written again", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XMLTree tree(body);
        ASSERT_TRUE(Singletons::writeData("first.xml", tree));
        auto first = FileManager::readFile("first.xml");
        ASSERT_TRUE(first);

        // The copy is made after writeData() has stamped the tree, so second already carries a
        // checksum even when it is not read back from the file.
        std::shared_ptr<XMLTree> second = std::make_shared<XMLTree>(tree);
        if (c.readBetween) {
            second = Singletons::readData("first.xml");
            ASSERT_TRUE(second);
        }
        if (c.change) {
            // Gold goes from 5 to 6 while the old stamp is still on the root, so the second write
            // has to replace it or the file would not read back.
            second->getRoot()->setAttribute("gold", std::string("6"));
        }
        ASSERT_TRUE(Singletons::writeData("second.xml", *second));
        auto text = FileManager::readFile("second.xml");
        ASSERT_TRUE(text);
        // An unchanged tree must give the same text twice. If the old stamp went into the digest,
        // the second checksum would differ from the first.
        if (!c.change) {
            EXPECT_EQ(*text, *first);
        }
        auto back = Singletons::readData("second.xml");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->toString(), *text);
        EXPECT_EQ(back->getRoot()->getAttribute("gold"), c.change ? "6" : "5");
    }

    // A stamp standing first on the root moves to the end when the tree is stamped again.
    XMLTree misplaced(std::string("<list checksum=\"00\" a=\"1\"/>"));
    // The stamp "00" is replaced, not kept beside a new one, and the attribute ends up behind a.
    ASSERT_TRUE(Singletons::createChecksum(misplaced));
    EXPECT_EQ(misplaced.getRoot()->getAttributes()->back().getName(), "checksum");
    EXPECT_TRUE(Singletons::verifyChecksum(misplaced));
}

TEST_F(SingletonsTest, WriteDataStampsAndStores) {
    XMLTree tree(std::string("<hero name=\"Ann\"/>"));
    ASSERT_TRUE(Singletons::writeData("hero.xml", tree));
    // writeData() stamps the caller's own tree, not a copy, which is why the tree read back can be
    // compared with it.
    EXPECT_NE(tree.getRoot()->getAttribute("checksum"), std::nullopt);
    auto back = Singletons::readData("hero.xml");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toString(), tree.toString());

    // Text that is no XML cannot be stamped, so writeData() fails before it creates a file, and
    // the failure is logged once.
    XMLTree empty(std::string("not xml"));
    EXPECT_FALSE(Singletons::writeData("empty.xml", empty));
    EXPECT_FALSE(FileManager::fileExists("empty.xml"));
    EXPECT_EQ(count(logText(), "Singletons.createChecksum: "), 1);
}

} // namespace
} // namespace quarn
