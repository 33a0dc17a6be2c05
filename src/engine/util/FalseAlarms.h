#pragma once

// Silences one warning of GCC around the lines between QUARN_GCC_FALSE_ALARM_BEGIN(warning) and
// QUARN_GCC_FALSE_ALARM_END, and nowhere else; other compilers see nothing.
//
// For the optimised build only: GCC 12 at -O2 and above follows a std::string built as
// "literal" + a fresh string into libstdc++'s insertion at the string's front and warns of
// copies that overlap or run out of bounds (-Wrestrict, -Warray-bounds), though the sizes it
// fears cannot occur. Each use names the warning it expects and says why at its line.
#if defined(__GNUC__) && !defined(__clang__)
#define QUARN_GCC_PRAGMA(text) _Pragma(#text)
#define QUARN_GCC_FALSE_ALARM_BEGIN(warning)                                                       \
    _Pragma("GCC diagnostic push") QUARN_GCC_PRAGMA(GCC diagnostic ignored warning)
#define QUARN_GCC_FALSE_ALARM_END _Pragma("GCC diagnostic pop")
#else
#define QUARN_GCC_FALSE_ALARM_BEGIN(warning)
#define QUARN_GCC_FALSE_ALARM_END
#endif
