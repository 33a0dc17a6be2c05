#include "sfx/MidiTrack.h"

#include "sfx/MidiNote.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using NotePtr = MidiTrack::NotePtr;

NotePtr note(int key, int offset, int length = 4) {
    return std::make_shared<MidiNote>(key, offset, length);
}

// "key@offset" of every note in list order.
std::string layout(const MidiTrack& track) {
    std::string out;
    for (const auto& n : track.notes()) {
        out += (out.empty() ? "" : " ") + std::to_string(n->getValue()) + "@" +
               std::to_string(n->getOffset());
    }
    return out;
}

TEST(MidiNoteTest, SettersClampAndReplaceAndTheElementRoundTrips) {
    MidiNote clamped(80, -3, 0, 200, -5);
    EXPECT_EQ(clamped.getValue(), 71);
    EXPECT_EQ(clamped.getOffset(), -3) << "offsets are stored as given";
    EXPECT_EQ(clamped.getLength(), 4);
    EXPECT_EQ(clamped.getVolume(), 127);
    EXPECT_EQ(clamped.getBalance(), 0);

    MidiNote original(12, 8, 2, 100, 30);
    EXPECT_EQ(original.toString(),
              "<note value=\"12\" offset=\"8\" length=\"2\" volume=\"100\" balance=\"30\"/>\n");
    MidiNote read(original.toXMLTree()->getRoot());
    EXPECT_EQ(read.toString(), original.toString());

    XMLTree sparse("<note value=\"x\"/>");
    MidiNote fromSparse(sparse.getRoot());
    EXPECT_EQ(fromSparse.getValue(), 0) << "a malformed value is clamped";
    EXPECT_EQ(fromSparse.getOffset(), 0);
    EXPECT_EQ(fromSparse.getLength(), 4);
    EXPECT_EQ(fromSparse.getVolume(), 64);
    EXPECT_EQ(fromSparse.getBalance(), 64);
    XMLTree badOffset("<note offset=\"twelve\"/>");
    EXPECT_EQ(MidiNote(badOffset.getRoot()).getOffset(), INT32_MIN);
}

TEST(MidiTrackTest, NotesOnOneKeyNeverOverlapAndKeepTheirOrder) {
    MidiTrack track;
    EXPECT_TRUE(track.addNote(note(5, 8)));
    EXPECT_TRUE(track.addNote(note(7, 0)));
    EXPECT_TRUE(track.addNote(note(9, 2)));
    EXPECT_TRUE(track.addNote(note(5, 0))) << "placed before the later note of its key";
    EXPECT_EQ(layout(track), "5@0 5@8 7@0 9@2");

    struct Case {
        int key;
        int offset;
        int length;
        bool added;
    };
    for (const Case& c : {Case{5, 0, 4, false}, // same start
                          Case{5, 2, 4, false}, // starts inside 5@0
                          Case{5, 6, 4, false}, // runs into 5@8
                          Case{5, 4, 4, true},  // fits between
                          Case{6, 0, 4, true},  // another key: a chord
                          Case{5, -1, 1, false}}) {
        EXPECT_EQ(track.addNote(note(c.key, c.offset, c.length)), c.added)
            << c.key << "@" << c.offset << "+" << c.length;
    }
    EXPECT_FALSE(track.addNote(nullptr));
    EXPECT_TRUE(track.containsNote(note(5, 9)));
    EXPECT_TRUE(track.containsNote(nullptr));
    EXPECT_FALSE(track.containsNote(note(5, 12)));
}

TEST(MidiTrackTest, LookupsAndRemovalsWorkOnVisibleKeysOnly) {
    MidiTrack track;
    auto a = note(3, 0, 4);
    auto b = note(3, 8, 4);
    auto c = note(4, 2, 4);
    track.addNote(a);
    track.addNote(b);
    track.addNote(c);
    EXPECT_EQ(track.getNote(3, 3), a);
    EXPECT_EQ(track.getNote(3, 4), nullptr);
    EXPECT_EQ(track.getNote(2), c);
    EXPECT_EQ(track.getNote(3), nullptr);
    EXPECT_EQ(track.getNotes(3, 2, 8), (MidiTrack::Notes{a, b}));
    EXPECT_FALSE(track.getNotes(3, 4, 4).has_value());
    EXPECT_FALSE(track.getNotes(3, -1, 4).has_value());

    track.setHidden(3, true);
    EXPECT_EQ(track.getVisibleKeys(), 71);
    EXPECT_EQ(track.getNote(3, 0), nullptr);
    EXPECT_FALSE(track.removeNote(a));
    EXPECT_FALSE(track.addNote(note(3, 20)));
    EXPECT_FALSE(track.containsNote(3));
    track.removeAll(0, 100);
    EXPECT_EQ(layout(track), "3@0 3@8") << "hidden notes stay";
    track.setHidden(3, false);
    EXPECT_TRUE(track.removeNote(a));
    EXPECT_FALSE(track.removeNote(std::make_shared<MidiNote>(*b))) << "an equal note is not it";
    track.removeNotes(3, 0, 9);
    EXPECT_EQ(track.getNotes(), 0);
    track.addNote(note(1, 0));
    track.removeAll();
    EXPECT_EQ(track.getLength(), 0);
}

TEST(MidiTrackTest, HiddenKeysFollowTheWhitesOnlyRule) {
    MidiTrack track;
    EXPECT_TRUE(MidiTrack::isBlackKey(13));
    EXPECT_TRUE(MidiTrack::isWhiteKey(12));
    EXPECT_FALSE(MidiTrack::isWhiteKey(72));
    EXPECT_TRUE(track.isHidden(-1));
    EXPECT_TRUE(track.isHidden(72));
    track.setWhitesOnly(true);
    EXPECT_FALSE(track.isHidden(1)) << "black keys stay visible until touched";
    track.setHidden(1, false);
    EXPECT_TRUE(track.isHidden(1));
    EXPECT_EQ(track.getVisibleKeys(), 71);
    track.setHidden(1, true);
    EXPECT_EQ(track.getVisibleKeys(), 71);
    track.setHidden(2, true);
    track.setHidden(2, false);
    EXPECT_EQ(track.getVisibleKeys(), 71);
    for (int key = 0; key < MidiTrack::NUMBER_OF_KEYS; ++key) {
        track.setHidden(key, true);
    }
    EXPECT_TRUE(track.allKeysHidden());
}

TEST(MidiTrackTest, CopyAndPasteShiftNotesInTime) {
    MidiTrack track;
    track.addNote(note(2, 0, 4));
    track.addNote(note(2, 6, 4));
    track.addNote(note(5, 10, 2));
    auto copied = track.getTimeshiftedNotes(4, 8);
    ASSERT_TRUE(copied.has_value());
    ASSERT_EQ(copied->size(), 2u);
    EXPECT_EQ((*copied)[0]->getOffset(), 2);
    EXPECT_EQ((*copied)[1]->getOffset(), 6);
    EXPECT_FALSE(track.getTimeshiftedNotes(20, 4).has_value());

    EXPECT_TRUE(track.containsTimeshiftedNotes(*copied, 4));
    EXPECT_FALSE(track.containsTimeshiftedNotes(*copied, 16));
    track.addTimeshiftedNotes(*copied, 4); // 2@6 collides and is skipped; 5@10 as well
    EXPECT_EQ(layout(track), "2@0 2@6 5@10");
    track.addTimeshiftedNotes(*copied, 16);
    EXPECT_EQ(layout(track), "2@0 2@6 5@10 2@18 5@22")
        << "a note with no later one of its key goes last";
}

TEST(MidiTrackTest, UndoRestoresNotesAndSettingsButNotTheDamper) {
    MidiTrack track(10);
    track.addNote(note(1, 0));
    track.setVolume(80);
    track.setHidden(4, true);
    track.addUndoEntry();
    EXPECT_TRUE(track.canUndo());

    track.addNote(note(2, 4));
    track.setVolume(20);
    track.setInstrument(30);
    track.setHidden(4, false);
    track.setDampened(true);
    track.addUndoEntry();
    track.removeAll();

    track.undo();
    EXPECT_EQ(layout(track), "1@0 2@4");
    EXPECT_EQ(track.getLength(), 64);
    EXPECT_TRUE(track.isDampened()) << "the damper stays as it is";
    track.undo();
    EXPECT_EQ(layout(track), "1@0");
    EXPECT_EQ(track.getVolume(), 80);
    EXPECT_EQ(track.getInstrument(), 10);
    EXPECT_TRUE(track.isHidden(4));
    EXPECT_EQ(track.getVisibleKeys(), 71);
    EXPECT_FALSE(track.canUndo());
    track.undo(); // nothing left: no change
    EXPECT_EQ(layout(track), "1@0");
    track.addUndoEntry();
    track.clearUndoEntries();
    EXPECT_FALSE(track.canUndo());
}

TEST(MidiTrackTest, ElementRoundTripKeepsEverySetting) {
    MidiTrack track(33);
    EXPECT_STREQ(track.getName(), "Electric Bass (Finger)");
    track.setMuted(true);
    track.setLength(32);
    track.setVolume(150);
    track.setDampened(true);
    track.setBalance(10);
    track.setReverb(20);
    track.setTremolo(30);
    track.setChorus(40);
    track.setCeleste(50);
    track.setPhaser(60);
    track.setPitchBend(20000);
    track.setHidden(0, true);
    track.setHidden(71, true);
    track.setWhitesOnly(true);
    track.addNote(note(7, 4, 2));
    track.addNote(note(9, 0, 8));

    std::string text = track.toString();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "<track instrument=\"33\" muted=\"true\" length=\"32\" volume=\"100\" "
              "dampened=\"true\" balance=\"10\" reverb=\"20\" tremolo=\"30\" chorus=\"40\" "
              "celeste=\"50\" phaser=\"60\" pitchbend=\"16383\" naturals=\"true\" hidden=\"1" +
                  std::string(70, '0') + "1\">");
    XMLTree parsed(text);
    MidiTrack read(parsed.getRoot());
    EXPECT_EQ(read.toString(), text);
    EXPECT_EQ(read.getVisibleKeys(), 70);

    XMLTree shortHidden("<track hidden=\"" + std::string(71, '1') + "\" muted=\"yes\"/>");
    MidiTrack defaults(shortHidden.getRoot());
    EXPECT_TRUE(defaults.allKeysVisible()) << "a hidden value of another length is ignored";
    EXPECT_TRUE(defaults.isMuted());
    EXPECT_EQ(defaults.getLength(), 64);
    EXPECT_EQ(defaults.getPitchBend(), 8192);
    EXPECT_EQ(defaults.getVolume(), 100);
}

} // namespace
} // namespace quarn
