/*
 * Checks how creatures regard one another and are named in messages, and how a Dialogue record is
 * loaded, saved and copied. The relation tests start from a hero and an orc with a recorder each,
 * because one call usually changes both creatures' lists and may notify both. Calls that touch
 * many creatures also take an Area, and reach the others through it. The Dialogue tests write
 * their files with Singletons::writeData first, since a file altered afterwards is not accepted. A
 * Dialogue reads its file at the first getData(), and until then getEntry() knows only an entry
 * that was set by hand.
 */
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include "creatures/Beast.h"
#include "creatures/Creature.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"

#include "defines/Singletons.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::EventRecorder;
using test::TestCreature;
using Heard = EventRecorder::Heard;

// Added here as a real status effect, so the names are checked against the effect itself.
constexpr int INVISIBLE = 57;

// Binary mode keeps the bytes exactly as stored, line ends included. A file that cannot be opened
// gives an empty string and no error.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CreatureRelationsTest : public test::GameTest {
protected:
    // Each recorder is attached after its creature has been created and named, so the tests start
    // with both empty.
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        hero->setName(std::string("Hero"));
        hero->addCreatureListener(&heroHeard);
        orc = TestCreature::make("Orc");
        orc->addCreatureListener(&orcHeard);
    }
    // Reduces the notices to their ids for tests that do not care about values. It drains the
    // recorder, so each call answers only for what happened since the one before.
    std::vector<int> ids(EventRecorder& r) {
        std::vector<int> out;
        for (const Heard& h : r.take()) {
            out.push_back(h.id);
        }
        return out;
    }
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> orc;
    // One recorder per side, so a test can tell who was notified and not merely that someone was.
    EventRecorder heroHeard;
    EventRecorder orcHeard;
};

// The rules have a precedence. The hero is always "You"; a creature that is known and has an alias
// goes by the alias without an article; anyone else gets an article and a lower-case first letter,
// with "Invisible creature" standing in for an unseen one.
TEST_F(CreatureRelationsTest, NamesInMessagesForTheHeroTheDeadTheKnownAndTheInvisible) {
    struct Case {
        const char* what;
        const char* name;
        int health;
        bool invisible, known;
        const char* alias;
        const char* shown;
        const char* the;
        const char* prefixed;
        const char* prefixedLower;
        const char* suffixed;
    };
    // The article goes by the name as stored: "Orc chief" takes "An", the lower-case "elf" takes
    // "A". Death adds "dead" and ignores the wish for a capital, so "a dead giant rat" comes out
    // for both. For a known but invisible creature getName hides the alias, while the other forms
    // still use it.
    const std::vector<Case> cases = {
        {"plain", "Giant rat", 5, false, false, nullptr, "Giant rat", "The giant rat",
         "A giant rat", "a giant rat", "A giant rat's"},
        {"vowel", "Orc chief", 5, false, false, nullptr, "Orc chief", "The orc chief",
         "An orc chief", "an orc chief", "An orc chief's"},
        {"lower-case vowel", "elf", 5, false, false, nullptr, "elf", "The elf", "A elf", "a elf",
         "A elf's"},
        {"dead", "Giant rat", 0, false, false, nullptr, "Giant rat", "The giant rat",
         "a dead giant rat", "a dead giant rat", "a dead giant rat's"},
        {"invisible", "Giant rat", 5, true, false, nullptr, "Invisible creature",
         "The invisible creature", "An invisible creature", "an invisible creature",
         "An invisible creature's"},
        {"known", "Human", 5, false, true, "Gifin", "Gifin", "Gifin", "Gifin", "Gifin", "Gifin's"},
        {"known and invisible", "Human", 5, true, true, "Gifin", "Invisible creature", "Gifin",
         "Gifin", "Gifin", "Gifin's"},
        {"known and dead", "Human", -3, false, true, "Gifin", "Gifin", "Gifin", "dead Gifin",
         "dead Gifin", "dead Gifin's"},
        {"unknown with an alias", "Human", 5, false, false, "Gifin", "Human", "The human",
         "A human", "a human", "A human's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCreature t{std::string(c.name)};
        // Health of 0 and of -3 both count as dead, so the limit is zero or less.
        t.setHealth(c.health);
        if (c.invisible) {
            t.addStatusEffect(INVISIBLE);
        }
        // Known alone does not bring out the alias, nor does the alias alone: the last row has an
        // alias but is not known and stays "A human".
        t.setKnown(c.known);
        // Rows without an alias get no dialogue at all, so the name functions are also run on
        // creatures that have none.
        if (c.alias) {
            auto talk = std::make_shared<Dialogue>(std::nullopt);
            talk->setAlias(std::string(c.alias));
            t.setDialogue(talk);
        }
        EXPECT_EQ(t.getName(), c.shown);
        EXPECT_EQ(t.getTheName(true), c.the);
        EXPECT_EQ(t.getPrefixedName(true), c.prefixed);
        EXPECT_EQ(t.getPrefixedName(false), c.prefixedLower);
        EXPECT_EQ(t.getSuffixedName(true), c.suffixed);
    }
    // Invisible and dead together, the two states that change other creatures' names. For the hero
    // neither of them shows.
    hero->addStatusEffect(INVISIBLE);
    hero->setHealth(0);
    EXPECT_EQ(hero->getName(), "Hero") << "the hero is never an invisible creature";
    EXPECT_EQ(hero->getTheName(true), "You");
    EXPECT_EQ(hero->getPrefixedName(false), "you") << "the dead hero is still you";
    EXPECT_EQ(hero->getSuffixedName(true), "Your");
    EXPECT_EQ(hero->getSuffixedName(false), "your");
    // Without a name there is nothing to put an article before, so the answer is empty and not "A
    // null". The text "null" given to setName counts as no name too.
    TestCreature nameless{std::nullopt};
    EXPECT_EQ(nameless.getPrefixedName(true), std::nullopt);
    nameless.setName(std::string("null"));
    EXPECT_EQ(nameless.getUnmodifiedName(), std::nullopt);
}

// An ordinary dog does not qualify; being known under the alias Woof is what marks this one.
TEST_F(CreatureRelationsTest, TheHerosDogIsTheDogCalledWoof) {
    auto dog = TestCreature::make("Dog");
    EXPECT_FALSE(Creature::isPlayerDog(dog));
    auto talk = std::make_shared<Dialogue>(std::nullopt);
    talk->setAlias(std::string("Woof"));
    dog->setDialogue(talk);
    dog->setKnown(true);
    EXPECT_TRUE(Creature::isPlayerDog(dog));
    // Despite the variable's name this is a copy of the dog. The cast needs no check because
    // duplicate() keeps the run-time type.
    auto wolf = std::static_pointer_cast<TestCreature>(dog->duplicate());
    EXPECT_FALSE(Creature::isPlayerDog(wolf)) << "a copied dialogue drops its alias";
    EXPECT_FALSE(Creature::isPlayerDog(nullptr));
}

// The hero starts the friendship and the orc starts the enmity, which shows that either side may
// begin a change and both lists follow.
TEST_F(CreatureRelationsTest, MakingAnEnemyOfTheHerosFriendEndsTheFriendshipOnBothSides) {
    hero->addFriend(orc);
    EXPECT_EQ(ids(heroHeard), std::vector<int>{CreatureEvent::FRIEND_GAINED});
    EXPECT_EQ(ids(orcHeard), std::vector<int>{CreatureEvent::FRIEND_GAINED});
    // Both creatures were notified, but the log gets one line, written from the hero's view.
    EXPECT_EQ(combatLog->getPlainLines(), std::vector<std::string>{"You have gained a friend."});
    EXPECT_TRUE(orc->isFriendlyTowards(hero));

    // The friendship has to end before the enmity is recorded, or the two would be listed as
    // friends and enemies at once. Each side hears FRIEND_LOST and nothing else: the new enmity
    // has no notice of its own here.
    orc->addEnemy(hero);
    EXPECT_EQ(ids(heroHeard), std::vector<int>{CreatureEvent::FRIEND_LOST});
    EXPECT_EQ(ids(orcHeard), std::vector<int>{CreatureEvent::FRIEND_LOST});
    EXPECT_EQ(combatLog->getPlainLines(),
              (std::vector<std::string>{"You have gained a friend.", "You have lost a friend."}));
    EXPECT_TRUE(hero->isEnemy(orc));
    EXPECT_TRUE(orc->isEnemy(hero));
    EXPECT_EQ(hero->getFriendCount(), 0);
    EXPECT_TRUE(orc->isHostileTowards(hero));

    // With false as second argument the friendship is made without notices. The enmity still has
    // to go from the lists, which the counts below confirm.
    hero->addFriend(orc, false);
    EXPECT_TRUE(ids(heroHeard).empty()) << "the enmity ends silently, the friendship unannounced";
    EXPECT_TRUE(ids(orcHeard).empty());
    EXPECT_EQ(hero->getEnemyCount(), 0);
    // The answer is a position in the list, so 0 means found in first place; a missing friend
    // gives -1.
    EXPECT_EQ(hero->findFriend(orc->getID()), 0);
    // This call would announce itself, but the orc is already listed, so nothing changes and
    // nobody is told.
    hero->addFriend(orc);
    EXPECT_EQ(hero->getFriendCount(), 1) << "no id twice";
    EXPECT_TRUE(ids(heroHeard).empty()) << "no notice for a friend already listed";
}

// A creature in its own list would count as its own friend or enemy, so both calls leave the lists
// empty. Null creatures, missing ids and positions outside the list are answered quietly and raise
// no error.
TEST_F(CreatureRelationsTest, ListsRefuseTheOwnIdAndAnswerOutsideIndexesWithNothing) {
    orc->addFriend(orc);
    orc->addEnemy(orc);
    EXPECT_EQ(orc->getFriendCount(), 0);
    EXPECT_EQ(orc->getEnemyCount(), 0);
    orc->addFriend(std::shared_ptr<Creature>());
    EXPECT_EQ(orc->getFriend(0), std::nullopt);
    EXPECT_EQ(orc->getEnemy(-1), std::nullopt);
    EXPECT_EQ(orc->findFriend(std::nullopt), -1);
    EXPECT_FALSE(orc->isHostileTowards(nullptr));
    EXPECT_FALSE(orc->isFriendlyTowards(nullptr));
}

// Hostility here comes from three things together: a covered face, a humanoid wearer and the hero
// as the one asked about. No list entry is involved, and the orc stays neutral ground for the
// bandit.
TEST_F(CreatureRelationsTest, AMaskedHumanoidIsHostileToTheHeroOnly) {
    auto bandit = TestCreature::make("Bandit");
    bandit->setFaceCover(true);
    EXPECT_TRUE(bandit->isHostileTowards(hero));
    EXPECT_FALSE(bandit->isHostileTowards(orc));
    EXPECT_TRUE(bandit->isNeutralTowards(orc));
    // The mask stays on, so the change in the answer comes from the humanoid bit alone.
    bandit->setHumanoid(false);
    EXPECT_FALSE(bandit->isHostileTowards(hero)) << "only a humanoid's mask counts";
    bandit->setHostile(true);
    EXPECT_TRUE(bandit->isHostileTowards(hero));
    // The hostile bit is still set at this point. The friendly bit alone makes isFriendlyTowards
    // true, and it counts for the hero but not for the orc.
    bandit->setFriendly(true);
    EXPECT_TRUE(bandit->isFriendlyTowards(hero));
    EXPECT_FALSE(bandit->isFriendlyTowards(orc));
}

TEST_F(CreatureRelationsTest, LevelWideChangesReachOnlyTheCreaturesOnTheLevel) {
    auto level = std::make_shared<Area>(8, 8);
    auto ally = TestCreature::make("Ally");
    auto foe = TestCreature::make("Foe");
    // Never placed on the level, so the calls below that take the level cannot reach it through
    // there.
    auto elsewhere = TestCreature::make("Elsewhere");
    level->addCreature(orc, 1, 1);
    level->addCreature(ally, 2, 2);
    level->addCreature(foe, 3, 3);
    // Friendship is entered on both sides, which the later checks on ally and elsewhere depend on.
    orc->addFriend(ally);
    orc->addFriend(elsewhere);
    orc->addEnemy(foe);

    auto newcomer = TestCreature::make("Newcomer");
    level->addCreature(newcomer, 4, 4);
    // Of the orc's two friends only ally stands on the level, so only ally is passed on, and it
    // gains the newcomer in return. The next call passes foe on as an enemy in the same way.
    orc->copyFriendsToFriend(level, newcomer);
    orc->copyEnemiesToFriend(level, newcomer);
    EXPECT_TRUE(newcomer->isFriend(ally));
    EXPECT_TRUE(ally->isFriend(newcomer));
    EXPECT_FALSE(newcomer->isFriend(elsewhere)) << "not on the level";
    EXPECT_TRUE(newcomer->isEnemy(foe));

    // Before the call the orc has ally as friend and foe as enemy; afterwards foe and newcomer are
    // friends and ally is an enemy. The newcomer follows suit: ally, just copied to it as a
    // friend, becomes its enemy.
    orc->changeAllegiance(level, newcomer);
    EXPECT_TRUE(orc->isFriend(newcomer));
    EXPECT_TRUE(orc->isEnemy(ally)) << "former friends become enemies";
    EXPECT_TRUE(orc->isFriend(foe)) << "former enemies become friends";
    // The relation is now one-sided: the orc calls ally an enemy while ally still lists it as a
    // friend. Code must not assume that two creatures' lists mirror each other.
    EXPECT_TRUE(ally->isFriend(orc)) << "the others' lists are not touched";
    EXPECT_TRUE(newcomer->isEnemy(ally)) << "the master turns on the new enemies";
    EXPECT_FALSE(newcomer->isFriend(ally));
    EXPECT_TRUE(newcomer->isFriend(orc));

    orcHeard.take();
    // Puts a friend from outside the level back on the list, so the next call has one it cannot
    // update.
    orc->addFriend(elsewhere);
    // The orc's own list is emptied completely, but the other side is updated only for creatures
    // on the level. That is why elsewhere still counts the orc as a friend.
    orc->removeAllFriends(level);
    EXPECT_EQ(orc->getFriendCount(), 0);
    EXPECT_FALSE(newcomer->isFriend(orc));
    EXPECT_FALSE(foe->isFriend(orc));
    EXPECT_TRUE(elsewhere->isFriend(orc)) << "a friend on another level keeps its side";
    orc->removeAllEnemies(level);
    EXPECT_EQ(orc->getEnemyCount(), 0);
    EXPECT_FALSE(ally->isEnemy(orc));
}

// For an owner's own familiar destruction takes the place of enmity, so no list entry is made on
// either side.
TEST_F(CreatureRelationsTest, TurningOnOnesOwnFamiliarDestroysItInsteadOfMakingAnEnemy) {
    // The route by which the whelp is turned on: directly by its owner, directly by someone else,
    // or through a change of allegiance.
    enum class How { Owner, Stranger, NewMaster };
    struct Case {
        const char* what;
        How how;
        bool shielded;
        bool destroyed;
    };
    const std::vector<Case> cases = {
        {"its owner turns on it", How::Owner, false, true},
        {"a divine shield does not save it", How::Owner, true, true},
        {"a stranger only makes an enemy of it", How::Stranger, false, false},
        {"a charmed servant's friend is its new master's own familiar", How::NewMaster, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = std::make_shared<Area>(8, 8);
        auto owner = TestCreature::make("Owner");
        auto stranger = TestCreature::make("Stranger");
        auto whelp = std::make_shared<Beast>("Whelp");
        // Ownership is stored as the owner's id, so it is compared by id and not by pointer.
        whelp->setOwner(owner->getID());
        level->addCreature(owner, 1, 1);
        level->addCreature(stranger, 2, 2);
        level->addCreature(whelp, 3, 3);
        if (c.shielded) {
            // Put on before the whelp is turned on, so its destruction has to get past the shield.
            whelp->getEffects()->addMagicEffect(Effects::DIVINE_SHIELD, 250, 0, std::nullopt);
        }
        // The creature whose enmity with the whelp is checked at the end. It is the owner except
        // in the stranger's row.
        std::shared_ptr<Creature> turned = owner;
        switch (c.how) {
        case How::Owner:
            owner->addEnemy(whelp);
            break;
        case How::Stranger:
            turned = stranger;
            stranger->addEnemy(whelp);
            break;
        case How::NewMaster:
            // The servant counted the whelp a friend; charmed, its friends become its enemies
            // and are handed to the master, the whelp's owner.
            stranger->addFriend(whelp, false);
            // Works like the orc and the newcomer above: the stranger's friend becomes an enemy of
            // both. For the new master that means turning on its own familiar, so the whelp is
            // destroyed although the owner never called addEnemy itself.
            stranger->changeAllegiance(level, owner);
            break;
        }
        EXPECT_EQ(whelp->isDead(), c.destroyed);
        // False for all four rows: the second starts with a shield but loses it when destroyed,
        // and the others never had one.
        EXPECT_EQ(whelp->getEffects()->findEffect(Effects::DIVINE_SHIELD) != nullptr,
                  c.shielded && !c.destroyed);
        // Checked from both sides, so an entry left in just one of the lists would be noticed.
        EXPECT_EQ(turned->isEnemy(whelp), !c.destroyed);
        EXPECT_EQ(whelp->isEnemy(turned), !c.destroyed);
    }
}

class DialogueTest : public test::GameTest {
protected:
    // Goes through Singletons::writeData and not a plain stream, because the reader rejects a file
    // whose content was changed outside it. The path is relative, in the same form a Dialogue is
    // given.
    void writeDialogue(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(dir / "data/dialogues");
        XMLTree tree(text);
        // A failed ASSERT leaves only this helper and marks the test as failed; the calling test
        // still runs on.
        ASSERT_TRUE(Singletons::writeData(path, tree));
    }
};

TEST_F(DialogueTest, TheTreeIsReadOnceAndGivesTheEntryUnlessOneIsSet) {
    writeDialogue("data/dialogues/merchant.xml",
                  "<dialogue name=\"merchant\" entry=\"intro\">\n  <choices id=\"intro\"/>\n"
                  "</dialogue>\n");
    Dialogue talk(std::string("data/dialogues/merchant.xml"));
    // Asking for the entry does not load the file. Whoever needs the file's own entry has to call
    // getData() first.
    EXPECT_EQ(talk.getEntry(), std::nullopt);
    auto tree = talk.getData();
    ASSERT_NE(tree->getRoot(), nullptr);
    EXPECT_EQ(tree->getRoot()->getAttribute("name"), "merchant");
    EXPECT_EQ(talk.getEntry(), "intro");
    // Compares pointers: a second call hands back the same tree and does not parse again.
    EXPECT_EQ(talk.getData(), tree) << "read once";

    Dialogue resumed(std::string("data/dialogues/merchant.xml"));
    // Set before loading, so the "intro" in the file must not overwrite it. A conversation can be
    // taken up where it stopped.
    resumed.setEntry(std::string("prices"));
    resumed.getData();
    EXPECT_EQ(resumed.getEntry(), "prices");

    // Changing the file also drops the tree already loaded, or the old root would still be there.
    // With no file, getData() still returns a tree, one with an empty root, so callers test the
    // root and not the pointer.
    talk.setFile(std::string("null"));
    EXPECT_EQ(talk.getFile(), std::nullopt);
    EXPECT_EQ(talk.getData()->getRoot(), nullptr);
}

TEST_F(DialogueTest, OnlyFilesOfTheDialogueFolderAreRead) {
    writeDialogue("data/dialogues/merchant.xml", "<dialogue entry=\"intro\"/>\n");
    std::filesystem::create_directories(dir / "data");
    // This file is properly written and well formed, so the empty root for it below can only come
    // from its path being refused.
    XMLTree outside("<dialogue entry=\"secret\"/>\n");
    ASSERT_TRUE(Singletons::writeData("data/other.xml", outside));
    // In turn: outside the folder, climbing out of it with "..", no name before the ending, a
    // space in the name, an absolute path, and something after the ending.
    for (const char* path : {"data/other.xml", "data/dialogues/../other.xml", "data/dialogues/.xml",
                             "data/dialogues/a b.xml", "/data/dialogues/merchant.xml",
                             "data/dialogues/merchant.xml.bak"}) {
        SCOPED_TRACE(path);
        Dialogue talk{std::string(path)};
        EXPECT_EQ(talk.getData()->getRoot(), nullptr);
        EXPECT_EQ(talk.getEntry(), std::nullopt);
        EXPECT_EQ(talk.getFile(), path) << "the record keeps what it was given";
    }
    EXPECT_FALSE(logLines("Dialogue: refused to read data/other.xml").empty());
    // Capital letters within the file name are allowed.
    EXPECT_TRUE(Dialogue::isDialoguePath("data/dialogues/soulMate.xml"));
}

TEST_F(DialogueTest, ATamperedFileGivesNoTree) {
    writeDialogue("data/dialogues/trainer.xml", "<dialogue entry=\"intro\"/>\n");
    auto path = dir / "data/dialogues/trainer.xml";
    std::string text = readText(path);
    // The new word has the same length and the XML stays well formed, so neither size nor parsing
    // can explain the refusal. The word must occur in the file as plain text, since replace()
    // throws when find() comes back empty-handed.
    text.replace(text.find("intro"), 5, "outro");
    // The temporary stream is closed at the end of this statement, so the changed text is on disk
    // before the Dialogue reads it.
    std::ofstream(path) << text;
    Dialogue talk(std::string("data/dialogues/trainer.xml"));
    EXPECT_EQ(talk.getData()->getRoot(), nullptr);
    // A file that does not exist ends the same way as a changed one: a tree without a root.
    Dialogue missing(std::string("data/dialogues/gone.xml"));
    EXPECT_EQ(missing.getData()->getRoot(), nullptr);
}

TEST_F(DialogueTest, AnAliasThatIsNoTextIsSavedAsTheReplacementCharacterFromTheFirstSaveOn) {
    // A damaged save can hold bytes that are no UTF-8; the first save writes them as the
    // replacement character, and from then on the alias comes back as it was written.
    XMLTree damaged(std::string("<dialogue alias=\"Ghost\xff of\"/>\n"));
    Dialogue read(damaged.getRoot());
    const std::string saved = read.toXMLTree()->toString();
    // 65533 is 0xFFFD, the replacement character, written as a numeric reference. The same
    // character read back is the three bytes EF BF BD in UTF-8.
    EXPECT_EQ(saved, "<dialogue alias=\"Ghost&#65533; of\"/>\n");
    XMLTree reread(saved);
    Dialogue back(reread.getRoot());
    EXPECT_EQ(back.getAlias(), "Ghost\xef\xbf\xbd of");
    // The second save equals the first, so the text is altered once and not again at each save.
    EXPECT_EQ(back.toXMLTree()->toString(), saved);
}

TEST_F(DialogueTest, TheSaveElementWritesWhatIsSetAndReadsBackUnchanged) {
    Dialogue aliasOnly(std::nullopt);
    // Holds quotes, an ampersand and angle brackets, which would break the attribute or the
    // element if written without escaping.
    aliasOnly.setAlias(std::string("Ghost of \"Dodada\" & <co>"));
    auto saved = aliasOnly.toXMLTree();
    EXPECT_EQ(saved->getRoot()->getName(), "dialogue");
    // An unset field is left out entirely and not written as an empty attribute, so reading it
    // back leaves it unset.
    EXPECT_EQ(saved->getRoot()->getAttribute("file"), std::nullopt);
    XMLTree reread(saved->toString());
    Dialogue back(reread.getRoot());
    EXPECT_EQ(back.getAlias(), "Ghost of \"Dodada\" & <co>");
    EXPECT_EQ(back.toXMLTree()->toString(), saved->toString()) << "write, read, write again";

    Dialogue full(std::string("data/dialogues/henchman.xml"));
    full.setEntry(std::string("hired"));
    full.setAlias(std::string("Rolf"));
    // The attributes come in the fixed order file, entry, alias, whatever order they were set in.
    EXPECT_EQ(full.toXMLTree()->toString(),
              "<dialogue file=\"data/dialogues/henchman.xml\" entry=\"hired\" alias=\"Rolf\"/>\n");
    EXPECT_EQ(full.toString(), "Dialogue [file: data/dialogues/henchman.xml, entry: hired]");
    // A copy takes the file and the entry but not the alias. This is what stops a duplicate of the
    // hero's dog from passing as the dog itself.
    Dialogue copy(full);
    EXPECT_EQ(copy.getFile(), full.getFile());
    EXPECT_EQ(copy.getEntry(), "hired");
    EXPECT_EQ(copy.getAlias(), std::nullopt);

    auto empty = XMLNode::create("dialogue");
    // Reading replaces the whole record and does not merge into it, so nothing from before the
    // load survives.
    full.fromXMLNode(empty);
    EXPECT_EQ(full.getFile(), std::nullopt) << "an absent attribute clears the field";
    EXPECT_EQ(full.getAlias(), std::nullopt);
    // No check follows; the point is that a null node is accepted and the call returns.
    full.fromXMLNode(nullptr);
    // The constructor stores the text "null" as it is, whereas setFile turns it into no file.
    EXPECT_EQ(Dialogue(std::string("null")).getFile(), "null") << "kept as given";
}

} // namespace
} // namespace quarn
