#pragma once

namespace quarn {

// Reads texts of 256 KiB and 2 MiB in turns with libpugixml's parse of the same texts, prints
// the ratios and whether they meet the reader's goal, and returns that.
bool xmlReadVerdict();

} // namespace quarn
