#pragma once

#include <memory>
#include <string>

namespace quarn {

class Area;
class Creature;

// What a gate or a boulder coming down on a cell does to the creature there: an ethereal one
// lets it pass through, a nimble one steps aside onto a free neighbouring cell, any other is
// killed where it stands. The falling thing gives its own lines; the hero's lines are written
// always, another creature's only while the hero can see the cell.
class FallingObject {
public:
    // A line about another creature: before, its prefixed name, between, then, unless after
    // is none, its definite name and after.
    struct OtherLine {
        const char* before;
        const char* between;
        const char* after;
    };
    struct Lines {
        const char* heroPassesThrough;
        OtherLine otherPassesThrough;
        const char* heroStepsAside;
        OtherLine otherStepsAside;
        const char* heroKilled;
        OtherLine otherKilled;
        // After the hero's capitalised subject pronoun.
        const char* causeOfDeath;
    };

    FallingObject() = delete;

    // Resolves the creature c on (x, y) of the level. A pinned creature cannot step aside.
    // Draws: the reflex check, then the free cell (both even when c cannot step aside), and
    // the look of the blood pool of a killed creature that is not undead.
    static void fallOn(const std::shared_ptr<Area>& level, const std::shared_ptr<Creature>& c,
                       int x, int y, bool pinned, const Lines& lines);
    // Whether the hero sees the cell (line of sight with tolerance 1); false without a hero or
    // when the hero is on another level.
    static bool heroSees(const Area& level, int x, int y);
    // Writes the line to the combat log.
    static void print(const std::string& line);
    // The line about a creature other than the hero.
    static std::string otherLine(const OtherLine& line, const Creature& c);

private:
    static void passThrough(const std::shared_ptr<Creature>& c, bool seen, const Lines& lines);
    static void stepAside(const std::shared_ptr<Area>& level, const std::shared_ptr<Creature>& c,
                          int x, int y, int toX, int toY, bool seen, const Lines& lines);
    static void kill(const std::shared_ptr<Area>& level, const std::shared_ptr<Creature>& c, int x,
                     int y, bool seen, const Lines& lines);
};

} // namespace quarn
