#pragma once

#include "Sheet.h"

namespace quarn {

// The pictures of the doors, gates, levers, mushroom patches, traps, tripwires, boulders,
// containers, signs, graves and trainers on the wall sheets, each in its frame (index i is
// column i mod 16, row i div 16):
// - 48 + 2k / 49 + 2k door look k (0-3) closed / open, 273 + 2k broken; 56 / 57 gate closed /
//   open; 58 / 59 lever / broken lever; 62, 126, 190, 254 mushroom looks 0-3;
// - 112 bear trap, 113 hidden bear trap, 114 spike trap, 115 spider web, 116 spiked pit,
//   117 water pit, 118 magic trap, 119 hidden magic trap; 120, 121, 122 crush, close and alarm
//   tripwire; 123 boulder;
// - container kind k (barrel, cask, crate, chest, bookcase, cupboard, table): 176 + 2k full,
//   177 + 2k broken, 256 + 2k with items, 257 + 2k empty;
// - 240 / 241 sign / broken sign, 242 / 243 grave / defiled grave, then the trainers fresh /
//   used: 244/245 training dummy, 246/247 archery target, 248/249 dark well, 250/251 magical
//   altar, 252/253 camp fire.
class FeatureGlyphs {
public:
    static void paint(Sheet& sheet, int tileSize);
};

} // namespace quarn
