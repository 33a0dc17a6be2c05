// Every text the game shows in its message box, at both tile sizes, read as a player reads it:
// no line runs out of the box or needs a sideways scroll, no word of it is lost, and the Down
// key pressed while the Okay button holds the focus scrolls to its last line.
#include "ShippedImages.h"

#include "gfx/FontManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/MessageBoxAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::RecordingApplication;

// A damaged-file notice names the copy by its absolute path, as deep as the player's folders.
const std::string DEEP_PATH = "/home/a-player-with-a-long-name/.local/share/quarnhall/game/"
                              "build/play/user/users/annabelle.userprofile.damaged";

// The texts of the game's boxes (the application's refusals, notices, confirmations and the
// local store's errors), the damaged-file notices with a deep path.
const std::vector<std::string> BOX_TEXTS = {
    "Unable to login while account name is missing or contains invalid characters. Allowed "
    "characters for an account name are [a..z], [A..Z], [0..9]..",
    "A name must start with a capital letter and may contain a hyphen or a single quote which "
    "must be followed by a capital letter. Examples: Conan, Jean-Claude, O'Brien",
    "Your saved hero could not be read. The damaged file is " + DEEP_PATH + ".",
    "Your profile was damaged and has been restored from a good copy, as it was saved on "
    "2014-01-12 at 18:05. The damaged file is " +
        DEEP_PATH + ".",
    "Your saved hero could not be read and was restored from a good copy, as it was saved on "
    "2014-01-12 at 18:05. The damaged file is " +
        DEEP_PATH + ".",
    "Your saved hero was missing and was restored from a good copy, as it was saved on "
    "2014-01-12 at 18:05.",
    "Your saved hero could not be read and its good copy could not be written in its place (the "
    "disk may be full). The good copy, as it was saved on 2014-01-12 at 18:05, is used for now "
    "and stays in " +
        DEEP_PATH + ". The damaged file is " + DEEP_PATH + ".",
    "Your profile was damaged and has been reset. The damaged file is " + DEEP_PATH + ".",
    "Your profile was damaged and has been reset.",
    "Sorry, only one file may be imported at a time.",
    "Sorry, only Quarnhall map files are supported.\n(Error: 3)",
    "Sorry, an exception occurred during the map import.",
    "Disconnected by the server due to another session.",
    "Password changed successfully.",
    "Account deleted successfully.",
    "Unknown server error!",
    "Annabelle-Marguerite is now properly buried at the shrine of the forgotten heroes and she "
    "should not haunt us anymore.",
    "Unable to connect to the server.",
    "Disconnected by the server.",
    "Hero loading failed due to a file system error.",
    "User data save failed due to a file system error.",
    "Requested data file was not found.",
    "User verification failed due to an invalid user id.",
    "User verification failed due to a wrong password.",
    "User creation failed due to an existing user.",
    "Password change failed due to a file system error.",
    "User deletion failed due to missing user data.",
    "Hero creation failed due to an existing hero.",
    "Hero deletion failed due to missing user data.",
    "Hero saving failed due to missing hero data.",
};

// Removes all white space, line breaks included, so that a wrapped text can be compared with its
// source wherever the lines were broken. It works on its own copy of the text. The character is
// taken as unsigned because std::isspace is undefined for negative values other than EOF.
std::string withoutBlanks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

class MessageBoxTextsTest : public test::ShippedImagesTest {};

// Each text goes through the same steps: show it, measure its lines, compare the words, scroll to
// the end, hide the box. The traces name the size and the text in a failure message.
TEST_F(MessageBoxTextsTest, EveryBoxTextShowsWholeAndScrollsToItsEndAtBothSizes) {
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{1440, 900}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        clearRegistry();
        // A new application is built for each size, so the box and its text area are laid out anew
        // and the references below stay within one turn of the loop.
        RecordingApplication app({"-dynamic", "-w", std::to_string(w), "-h", std::to_string(h)},
                                 1920, 1080);
        const auto& box = app.getMessageBox();
        const auto& area = box->getTextArea();
        for (const std::string& text : BOX_TEXTS) {
            SCOPED_TRACE(text);
            app.showMessage(text, "NOTICE");
            ASSERT_TRUE(box->isVisible());
            // The keys below go to the application, not to the text area, so the focus has to be
            // where a player would find it on opening the box.
            ASSERT_EQ(app.getSequencer()->getFocusOwner(), box->getFocusTarget());

            const auto lines = area->getLines();
            std::string shown;
            for (const std::string& line : lines) {
                // Measured in the area's own font, so the width is comparable with the viewable
                // width; a line that fills it exactly still passes.
                EXPECT_LE(FontManager::getStringWidth(area->getFont(), line),
                          area->getViewableWidth())
                    << "\"" << line << "\" runs out of the box";
                // Lines are joined with nothing between them. If a break falls between two words,
                // as in "no" and "hero", both sides compare as "nohero" once the blanks are gone.
                shown += line;
            }
            EXPECT_EQ(withoutBlanks(shown), withoutBlanks(text)) << "a word is lost";
            EXPECT_FALSE(area->isHorizontalBarShown());

            // A fixed number of presses, enough for the longest text if the test is to pass; one
            // that needs more than 100 fails below. Each turn builds a new event, so nothing that
            // handling leaves in one reaches the next.
            for (int i = 0; i < 100; ++i) {
                KeyEvent down(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_DOWN,
                              KeyEvent::CHAR_UNDEFINED);
                app.keyEvent(down);
            }
            // Viewport top plus visible height is the lowest point in view. Content 300 high in a
            // view of 120 needs a top of at least 180, while content shorter than the view passes
            // without scrolling.
            EXPECT_GE(area->getViewportY() + area->getViewableHeight(), area->getContentHeight())
                << "the last line is never in view";
            // The one box serves all texts. Hiding it makes the visibility check of the next turn
            // prove that showMessage opened it again.
            box->setVisible(false);
        }
    }
}

} // namespace
} // namespace quarn
