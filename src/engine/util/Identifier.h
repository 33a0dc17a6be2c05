#pragma once

#include <cstdint>
#include <string>

namespace quarn {

// Process-wide text identifiers made of the local date and time and a per-second counter, such as
// 20240307T142509M004 (the fifth identifier of that second), plus the zero-padded numbers and
// version texts built the same way. Only class operations; never instantiated.
class Identifier {
public:
    static constexpr char TIME_OF_DAY_SEPARATOR = 'T';
    static constexpr char MILLISECOND_SEPARATOR = 'M';

    Identifier() = delete;

    // A new identifier, distinct from every other one this process handed out, and never earlier
    // than the one before. Its stamp is the local date and time, or the last identifier's stamp
    // when the clock shows that second or an earlier one; the 1001st identifier of a stamp takes
    // the following second at once instead of waiting for the clock to show it.
    static std::string createUniqueID();
    // Forgets the identifiers handed out so far, as a new process would, so that a run replayed
    // under a clock of its own makes the identifiers it made the first time.
    static void forgetHandedOut();
    // The decimal text of value with zeros put in front until it has at least width characters;
    // the sign is not treated specially (-5 at width 3 gives 0-5) and nothing is ever cut.
    static std::string formatValue(int value, int width);
    // Version number v as major.minor with major = v / 10 + 1 and minor = v mod 10.
    static std::string formatVersion(int version);
    // The inverse of formatVersion: 10 * major - 10 + minor. Text that is not a decimal integer,
    // a point and a decimal integer (or whose result leaves the int range) gives -2147483648.
    static int parseVersion(const std::string& text);

private:
    // The 16-character stamp of a local date and time counted as in createUniqueID.
    static std::string createStamp(std::int64_t localSeconds);
};

} // namespace quarn
