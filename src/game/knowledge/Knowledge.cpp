/*
 * Keeps known entries as bits in one atomic int. Writers take the lock, while readers just load
 * the value. Random picks turn a bit number back into an entry value.
 */
#include "knowledge/Knowledge.h"

#include "util/BitDefines.h"

namespace quarn {

// Copies the bits alone; only this set's mutex is locked, never both.
Knowledge& Knowledge::operator=(const Knowledge& other) {
    if (this != &other) {
        setKnown(other.getKnown());
    }
    return *this;
}

void Knowledge::setKnown(int bits) {
    std::lock_guard lock(mutex);
    known.store(bits);
}

// The lock joins load and store, so concurrent changes cannot overwrite each other.
void Knowledge::setKnown(int bits, bool on) {
    std::lock_guard lock(mutex);
    const int now = known.load();
    known.store(on ? now | bits : now & ~bits);
}

bool Knowledge::isKnown(int bits) const {
    return (getKnown() & bits) > 0;
}

int Knowledge::getKnownEntries() const {
    return BitDefines::countBits(getKnown());
}

int Knowledge::getUnknownEntries() const {
    return getEntries() - getKnownEntries();
}

int Knowledge::getRandomEntry() const {
    const int index = BitDefines::getRandomZeroBit(getKnown(), getEntries());
    return index < 0 ? 0 : BitDefines::BITS[static_cast<std::size_t>(index)];
}

bool Knowledge::forgetRandomEntry() {
    // setKnown locks again below, which needs the recursive mutex.
    std::lock_guard lock(mutex);
    const int index = BitDefines::getRandomBit(getKnown(), getEntries());
    if (index < 0) {
        return false;
    }
    setKnown(BitDefines::BITS[static_cast<std::size_t>(index)], false);
    return true;
}

std::string Knowledge::toString() const {
    return "known: " + std::to_string(getKnown());
}

} // namespace quarn
