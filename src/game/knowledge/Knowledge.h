#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace quarn {

// A set of known entries of one knowledge table, as one bit set (entry i is bit i). The hero
// keeps one per kind of thing it can identify, every creature its spells and talents. Each
// table class derives from it and answers how many entries its table has; the table itself is
// static.
//
// Changes hold the set's own lock; reads take none.
class Knowledge {
public:
    virtual ~Knowledge() = default;

    // The number of entries of the table.
    virtual int getEntries() const = 0;

    int getKnown() const { return known.load(); }
    // Replaces the whole set.
    void setKnown(int bits);
    // Sets or clears the given bits, whatever they are (the flags beside a table pass too).
    void setKnown(int bits, bool on);
    // True when the set and the value share a bit and that common value is positive.
    bool isKnown(int bits) const;
    // Known entries among bits 0 to 30.
    int getKnownEntries() const;
    int getUnknownEntries() const;
    // The bit of a uniformly chosen entry not in the set; 0 when the set holds them all.
    int getRandomEntry() const;
    // Clears a uniformly chosen known entry; false when none is known.
    bool forgetRandomEntry();

    // "known: " and the set in decimal.
    std::string toString() const;

protected:
    Knowledge() = default;
    explicit Knowledge(int bits) : known(bits) {}
    Knowledge(const Knowledge& other) : known(other.getKnown()) {}
    Knowledge& operator=(const Knowledge& other);

private:
    std::atomic<int> known{0};
    std::recursive_mutex mutex;
};

} // namespace quarn
