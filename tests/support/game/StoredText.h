#pragma once

#include <filesystem>
#include <string>

namespace quarn::test {

// The whole file as bytes; empty when it cannot be read (the comparison then names line 1).
std::string readTextFile(const std::filesystem::path& path);

// A file under the test area's data folder (tests/<area>/data).
std::string readStoredText(const std::filesystem::path& name);

// Compares a made text with a stored one and names the first line that differs rather than
// printing both texts; the made text is kept beside the build as "<name>.actual" for a diff.
void expectSameLines(const std::string& actual, const std::string& expected,
                     const std::string& name);

// Compares a made text with the stored file of that name under the test area's data folder, as
// expectSameLines does. With QUARN_UPDATE_REFERENCES (or QUARN_WRITE_TRANSCRIPTS, the
// transcripts' older name for it) set the made text first becomes the stored one.
void expectStoredText(const std::string& actual, const std::string& name);

} // namespace quarn::test
