/*
 * Runs the splash screen job against a temporary game folder and checks what it loads, what it
 * writes to data/resources.xml and how its progress bar moves and is drawn. Without that list a
 * run scans the folders, writes the list and loads the files; with it, the run follows the list.
 * The base path and the managed images and sounds outlive a single dialog, so the fixture resets
 * the path and unloads its files after each test. Owner and sleeper only record, so a run opens no
 * game window and does not wait.
 */
#include "application/SplashDialog.h"

#include "defines/ImageDefines.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "sfx/SoundManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WavTestFile.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TempDir;

struct RecordingOwner : SplashDialog::Owner {
    void setVisible(bool show) override { shown.push_back(show); }
    std::vector<bool> shown;
};

// The (file, size) pairs of a list, in order, with the root's size first as ("", size).
std::vector<std::pair<std::string, std::string>> entriesOf(const std::string& text) {
    // Each key joins the tag and the file, as in image:b.png, and the root becomes list:Resource
    // list. A missing attribute reads as a question mark, and text without a root gives an empty
    // result, so a broken list shows up as a failed comparison.
    std::vector<std::pair<std::string, std::string>> out;
    XMLTree tree(text);
    auto root = tree.getRoot();
    if (!root) {
        return out;
    }
    out.emplace_back(root->getName() + ":" + root->getAttribute("name").value_or("?"),
                     root->getAttribute("size").value_or("?"));
    auto node = root->getChild();
    // Counting the children bounds the loop, so node is not used after the last child, nor at all
    // when the root has none.
    for (int i = 0; i < root->countChildren(); ++i, node = node->getNext()) {
        out.emplace_back(node->getName() + ":" + node->getAttribute("file").value_or("?"),
                         node->getAttribute("size").value_or("?"));
    }
    return out;
}

class SplashDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tile size picks the image folder: at 32 the job looks in images/32x32, and big.png
        // under images/48x48 has to stay unloaded.
        ImageDefines::setTileSize(32);
        Debugger::setBasePath(dir.path().string());
        putImage("images/32x32/b.png", 3);
        putImage("images/32x32/a/z.png", 2);
        putImage("images/48x48/big.png", 5);
        putSound("sounds/step.wav");
        putSound("sounds/actions/open.wav");
        dir.put("sounds/loginScreen.ogg", "music, never preloaded");
        dir.put("sounds/music/actionSound.ogg", "music too");
    }
    void TearDown() override {
        // The temporary folder is a member and is deleted only after this method, so the global
        // path is let go first.
        Debugger::setBasePath("");
        for (const char* path : {"images/32x32/b.png", "images/32x32/a/z.png", "images/32x32/c.png",
                                 "images/48x48/big.png"}) {
            // The list covers files from several tests, so some of these names were not loaded in
            // the test that just ran.
            ImageManager::unloadManagedImage(path);
        }
        SoundManager::unloadManagedSound("sounds/step.wav");
        SoundManager::unloadManagedSound("sounds/actions/open.wav");
    }

    void putImage(const std::string& name, int size) {
        dir.put(name, "");
        Image::create(size, size)->savePng(dir / name);
    }
    void putSound(const std::string& name) {
        // 64 unsigned 8-bit samples at the midpoint 128 are silence, lasting 8 ms at 8000 samples
        // a second.
        const auto bytes = test::wavBytes(std::vector<std::uint8_t>(64, 128), 8000, 1, 8);
        dir.put(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string size(const std::string& name) {
        // Sizes are read from disk because the length of a PNG depends on its encoder, so a fixed
        // number could break with a library change.
        return std::to_string(FileManager::getFileSize(name));
    }

    // Runs the job once, recording what it paused and showed.
    void runOnce() {
        SplashDialog splash(owner, std::string("Version"));
        // The pauses of successive runs pile up in one vector, while the two values copied below
        // hold the latest run only. They are copied because the dialog ends with this method.
        splash.setSleeper([this](int ms) { pauses.push_back(ms); });
        splash.run();
        progress = splash.getProgress();
        visibleAfter = splash.isVisible();
    }

    TempDir dir;
    RecordingOwner owner;
    std::vector<int> pauses;
    int progress = -1;
    bool visibleAfter = true;
};

TEST_F(SplashDialogTest, WithoutAListScansImagesThenSoundsSortedWithoutMusic) {
    runOnce();
    ASSERT_TRUE(dir.exists("data/resources.xml"));
    const auto entries = entriesOf(dir.read("data/resources.xml"));
    const std::int64_t files = FileManager::getFileSize("images/32x32/a/z.png") +
                               FileManager::getFileSize("images/32x32/b.png") +
                               FileManager::getFileSize("sounds/actions/open.wav") +
                               FileManager::getFileSize("sounds/step.wav");
    // The order is part of the check: images come before sounds, and within each group the paths
    // are sorted, so a/z.png precedes b.png. The root's size is the sum of the four files plus
    // START_SHARE.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"list:Resource list", std::to_string(files + SplashDialog::START_SHARE)},
        {"image:a/z.png", size("images/32x32/a/z.png")},
        {"image:b.png", size("images/32x32/b.png")},
        {"sound:actions/open.wav", size("sounds/actions/open.wav")},
        {"sound:step.wav", size("sounds/step.wav")},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(ImageManager::getManagedImage("images/32x32/b.png"));
    EXPECT_FALSE(ImageManager::getManagedImage("images/48x48/big.png"));
    EXPECT_TRUE(SoundManager::getManagedSound("sounds/step.wav"));

    // The bar ends full, stays so for the pause, then the game window replaces the dialog.
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(pauses, (std::vector<int>{SplashDialog::FULL_BAR_PAUSE}));
    EXPECT_EQ(owner.shown, (std::vector<bool>{true}));
    EXPECT_FALSE(visibleAfter);
}

TEST_F(SplashDialogTest, SecondStartReadsTheListInsteadOfScanning) {
    runOnce();
    const std::string written = dir.read("data/resources.xml");
    // b.png is still held from the first run. Unloading it means that finding it again below
    // proves the second run loaded it.
    ImageManager::unloadManagedImage("images/32x32/b.png");
    putImage("images/32x32/c.png", 4); // a new file: only a scan would find it

    runOnce();
    EXPECT_EQ(dir.read("data/resources.xml"), written);
    EXPECT_TRUE(ImageManager::getManagedImage("images/32x32/b.png"));
    EXPECT_FALSE(ImageManager::getManagedImage("images/32x32/c.png"));
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(SplashDialogTest, ListTotalsThatAreMissingOrBadCountAsTheStartShare) {
    // Against 8000000 alone any listed size pushes the share past 100: the bar keeps its value
    // and there is no pause.
    for (const char* total : {"", " size=\"0\"", " size=\"-5\"", " size=\"many\""}) {
        SCOPED_TRACE(total);
        // Without this, a pause from one total would still be there when the next one is checked.
        pauses.clear();
        dir.put("data/resources.xml", std::string("<list name=\"Resource list\"") + total +
                                          ">\n  <image file=\"b.png\" size=\"10\"/>\n</list>\n");
        runOnce();
        EXPECT_EQ(progress, 0);
        EXPECT_TRUE(pauses.empty());
        // The owner's record grows over the four runs, so only its last entry belongs to this one.
        // The game window appears even though the bar never filled.
        EXPECT_EQ(owner.shown.back(), true);
    }
}

TEST_F(SplashDialogTest, ListedFilesOutsideTheirFolderAreSkippedWithALogLine) {
    test::LogCapture log(dir.path() / "log.txt", Debugger::ERROR);
    dir.put("secret.png", "");
    // A real picture lies exactly where ../../ leads from images/32x32, so a missing file cannot
    // be the reason it stays unloaded.
    Image::create(2, 2)->savePng(dir / "secret.png");
    dir.put("data/resources.xml", "<list name=\"Resource list\" size=\"8000100\">\n"
                                  "  <image file=\"../../secret.png\" size=\"50\"/>\n"
                                  "  <image file=\"/etc/passwd\" size=\"50\"/>\n"
                                  "  <other file=\"b.png\" size=\"1\"/>\n"
                                  "  <image file=\"b.png\" size=\"30\"/>\n"
                                  "  <sound file=\"step.wav\" size=\"-7\"/>\n"
                                  "  <sound file=\"step.wav\" size=\"x\"/>\n"
                                  "</list>\n");
    runOnce();
    // The lookups use the folder plus the listed name unchanged, which is the key such an entry
    // would have been stored under.
    EXPECT_FALSE(ImageManager::getManagedImage("images/32x32/../../secret.png"));
    EXPECT_FALSE(ImageManager::getManagedImage("images/32x32//etc/passwd"));
    EXPECT_TRUE(ImageManager::getManagedImage("images/32x32/b.png"));
    EXPECT_TRUE(SoundManager::getManagedSound("sounds/step.wav"));
    // Only b.png moved the bar: the skipped, foreign and badly sized entries did not.
    EXPECT_EQ(progress, 8000030 * 100 / 8000100);
    const std::string text = log.text();
    EXPECT_NE(text.find("../../secret.png"), std::string::npos);
    EXPECT_NE(text.find("/etc/passwd"), std::string::npos);
    EXPECT_EQ(owner.shown, (std::vector<bool>{true}));
}

TEST_F(SplashDialogTest, ProgressTakesOnlyPercentages) {
    SplashDialog splash(owner, std::nullopt);
    int repaints = 0;
    splash.setRepaintHandler([&repaints] { ++repaints; });
    splash.setProgress(24);
    splash.setProgress(101);
    splash.setProgress(-1);
    // The two values outside 0 to 100 leave both the progress and the repaint count alone, so 24
    // accounts for the single repaint.
    EXPECT_EQ(splash.getProgress(), 24);
    EXPECT_EQ(repaints, 1);
}

TEST_F(SplashDialogTest, BarGrowsOverThePictureFromItsCorner) {
    // A plain picture and a bright bar make the drawn width countable.
    auto picture = Image::create(SplashDialog::WIDTH, SplashDialog::HEIGHT);
    auto bar = Image::create(SplashDialog::BAR_WIDTH, SplashDialog::BAR_HEIGHT);
    for (int y = 0; y < SplashDialog::HEIGHT; ++y) {
        for (int x = 0; x < SplashDialog::WIDTH; ++x) {
            picture->setRGB(x, y, 0xFF102030);
        }
    }
    for (int y = 0; y < SplashDialog::BAR_HEIGHT; ++y) {
        for (int x = 0; x < SplashDialog::BAR_WIDTH; ++x) {
            bar->setRGB(x, y, 0xFFF0E000);
        }
    }
    std::filesystem::create_directories(dir.path() / "images/shared");
    picture->savePng(dir / "images/shared/splashScreen.png");
    bar->savePng(dir / "images/shared/progressBar.png");

    SplashDialog splash(owner, std::nullopt);
    auto frame = Image::create(SplashDialog::WIDTH, SplashDialog::HEIGHT);
    struct Case {
        int percent;
        int columns;
    };
    // A full bar lights 442 columns. At 24 percent 442 * 24 / 100 is 106.08 and is cut to 106; at
    // 50 percent it is exactly 221.
    for (const Case c : {Case{0, 0}, Case{24, 106}, Case{50, 221}, Case{100, 442}}) {
        SCOPED_TRACE(c.percent);
        splash.setProgress(c.percent);
        {
            // The inner block ends the Graphics before the pixels of the frame are read.
            Graphics g(frame);
            splash.paint(g);
        }
        int lit = 0;
        for (int x = 0; x < SplashDialog::WIDTH; ++x) {
            // One row five pixels below the bar's top edge is enough to count its width. The mask
            // drops the alpha byte, so only the colour is compared.
            lit += (frame->getRGB(x, SplashDialog::BAR_Y + 5) & 0xFFFFFF) == 0xF0E000 ? 1 : 0;
        }
        EXPECT_EQ(lit, c.columns);
        if (c.columns > 0) {
            // The corner pixel must be lit and its left neighbour must still show the picture,
            // which pins the bar's left edge. The check after this block does the same for the row
            // just below the bar.
            EXPECT_EQ(frame->getRGB(SplashDialog::BAR_X, SplashDialog::BAR_Y) & 0xFFFFFF,
                      0xF0E000u);
            EXPECT_EQ(frame->getRGB(SplashDialog::BAR_X - 1, SplashDialog::BAR_Y) & 0xFFFFFF,
                      0x102030u);
        }
        EXPECT_EQ(
            frame->getRGB(SplashDialog::BAR_X, SplashDialog::BAR_Y + SplashDialog::BAR_HEIGHT) &
                0xFFFFFF,
            0x102030u);
    }
}

} // namespace
} // namespace quarn
