#include "util/Identifier.h"

#include "platform/Clock.h"
#include "platform/Thread.h"
#include "util/Debugger.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>

namespace quarn {

namespace {

// The 1001st identifier of a second waits this long before it reads the clock again.
constexpr long kFullSecondWait = 1000;
// Should the clock still show the same second after that wait (set back meanwhile, or stopped),
// the wait goes on in steps of this length, so that no identifier is handed out twice; a clock
// that has not moved within the limit is given up on rather than waited for without end.
constexpr long kStampRecheck = 10;
constexpr long kStampWaitLimit = 3000;
constexpr int kIdsPerStamp = 1000;

std::mutex idMutex;
std::optional<std::string> uniqueID;
int uniquefier = 0;

std::optional<int> parseDecimal(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string Identifier::createStamp() {
    const std::int64_t millis = Clock::millis();
    std::int64_t seconds = millis / 1000;
    if (millis % 1000 < 0) {
        --seconds;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return formatValue(local.tm_year + 1900, 4) + formatValue(local.tm_mon + 1, 2) +
           formatValue(local.tm_mday, 2) + TIME_OF_DAY_SEPARATOR + formatValue(local.tm_hour, 2) +
           formatValue(local.tm_min, 2) + formatValue(local.tm_sec, 2) + MILLISECOND_SEPARATOR;
}

std::string Identifier::createUniqueID() {
    std::lock_guard<std::mutex> guard(idMutex);
    std::string stamp = createStamp();
    int counter = 0;
    if (uniqueID && *uniqueID == stamp) {
        counter = uniquefier + 1;
        if (counter >= kIdsPerStamp) {
            // An interruption only ends a wait early; the stamp check below keeps waiting.
            Thread::sleep(kFullSecondWait);
            stamp = createStamp();
            for (long waited = 0; stamp == *uniqueID && waited < kStampWaitLimit;
                 waited += kStampRecheck) {
                Thread::sleep(kStampRecheck);
                stamp = createStamp();
            }
            if (stamp == *uniqueID) {
                Debugger::println("Identifier.createUniqueID: the clock stands still; identifiers "
                                  "of this second repeat",
                                  Debugger::ERROR);
            }
            counter = 0;
        }
    }
    uniqueID = stamp;
    uniquefier = counter;
    return stamp + formatValue(counter, 3);
}

std::string Identifier::formatValue(int value, int width) {
    std::string text = std::to_string(value);
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

std::string Identifier::formatVersion(int version) {
    return std::to_string((version + 10) / 10) + "." + std::to_string(version % 10);
}

int Identifier::parseVersion(const std::string& text) {
    const auto point = text.find('.');
    if (point == std::string::npos) {
        return INT_MIN;
    }
    const std::string_view view(text);
    const auto major = parseDecimal(view.substr(0, point));
    const auto minor = parseDecimal(view.substr(point + 1));
    if (!major || !minor) {
        return INT_MIN;
    }
    const std::int64_t version = 10LL * *major - 10 + *minor;
    if (version < INT_MIN || version > INT_MAX) {
        return INT_MIN;
    }
    return static_cast<int>(version);
}

} // namespace quarn
