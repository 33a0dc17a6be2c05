/*
 * Checks a text made by a test against one stored on disk and fails the test at the first line
 * that differs. Files are read and written in binary mode, so line ends count. In update mode the
 * stored file is written first and then read back for the same comparison.
 */
#include "support/game/StoredText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quarn::test {

std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string readStoredText(const std::filesystem::path& name) {
    return readTextFile(std::filesystem::path(QUARN_TEST_DATA) / name);
}

void expectSameLines(const std::string& actual, const std::string& expected,
                     const std::string& name) {
    if (actual == expected) {
        return;
    }
    // Just the last part of the name is used: "a/b.txt" is kept as "b.txt.actual", so names that
    // end alike share one file.
    const auto kept = std::filesystem::path(QUARN_BUILD_DIR) /
                      (std::filesystem::path(name).filename().string() + ".actual");
    std::ofstream(kept, std::ios::binary) << actual;
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string lineA;
    std::string lineE;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE) {
            break;
        }
        if (moreA != moreE || lineA != lineE) {
            ADD_FAILURE() << name << ": line " << n << " differs (the whole text is in "
                          << kept.string() << ")\n  made:   " << (moreA ? lineA : "(end)")
                          << "\n  stored: " << (moreE ? lineE : "(end)");
            return;
        }
    }
    // Reached when the split lines all match but the bytes do not, as when one text lacks the
    // final newline.
    ADD_FAILURE() << name << ": the texts differ in their line ends (see " << kept.string() << ")";
}

void expectStoredText(const std::string& actual, const std::string& name) {
    if (std::getenv("QUARN_UPDATE_REFERENCES") || std::getenv("QUARN_WRITE_TRANSCRIPTS")) {
        std::ofstream(std::filesystem::path(QUARN_TEST_DATA) / name, std::ios::binary) << actual;
    }
    expectSameLines(actual, readStoredText(name), name);
}

} // namespace quarn::test
