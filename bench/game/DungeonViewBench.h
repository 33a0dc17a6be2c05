#pragma once

namespace quarn {

// Measures the dungeon view's frames against the shared tile scene and prints the verdict;
// true when both goals are met.
bool dungeonViewVerdict();

} // namespace quarn
