#include "util/Identifier.h"

#include "platform/Clock.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>

namespace quarn {

namespace {

constexpr int kIdsPerStamp = 1000;
constexpr std::int64_t kSecondsPerDay = 86'400;

std::mutex idMutex;
// The local date and time of the last identifier's stamp, counted in seconds as if the local
// calendar had no gaps or repeats (the days of the proleptic Gregorian calendar since 1970 times
// 86,400 plus the time of day), so that "later" compares the stamp texts themselves: an hour of
// local time that repeats when summer time ends is not later.
std::optional<std::int64_t> uniqueID;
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

// The local date and time the clock shows now, in the seconds of uniqueID.
std::int64_t localSecondsNow() {
    const std::int64_t millis = Clock::millis();
    std::int64_t seconds = millis / 1000;
    if (millis % 1000 < 0) {
        --seconds;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{unsigned(local.tm_mon + 1)},
                                           std::chrono::day{unsigned(local.tm_mday)}};
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    return days * kSecondsPerDay + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

} // namespace

std::string Identifier::createStamp(std::int64_t localSeconds) {
    std::int64_t days = localSeconds / kSecondsPerDay;
    std::int64_t second = localSeconds % kSecondsPerDay;
    if (second < 0) {
        --days;
        second += kSecondsPerDay;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    const int secondOfDay = static_cast<int>(second);
    return formatValue(int(date.year()), 4) + formatValue(int(unsigned(date.month())), 2) +
           formatValue(int(unsigned(date.day())), 2) + TIME_OF_DAY_SEPARATOR +
           formatValue(secondOfDay / 3600, 2) + formatValue(secondOfDay / 60 % 60, 2) +
           formatValue(secondOfDay % 60, 2) + MILLISECOND_SEPARATOR;
}

std::string Identifier::createUniqueID() {
    std::lock_guard<std::mutex> guard(idMutex);
    std::int64_t stamp = localSecondsNow();
    int counter = 0;
    if (uniqueID && stamp <= *uniqueID) {
        // The same second, or a clock that went back (set back, or summer time ended): the
        // stamps up to the last one may all be taken, so the count goes on from the last stamp.
        // Once a second's thousand are used up, the next second is taken before the clock shows
        // it; the clock catches up when the burst is over, and no caller ever waits.
        stamp = *uniqueID;
        counter = uniquefier + 1;
        if (counter >= kIdsPerStamp) {
            ++stamp;
            counter = 0;
        }
    }
    uniqueID = stamp;
    uniquefier = counter;
    return createStamp(stamp) + formatValue(counter, 3);
}

void Identifier::forgetHandedOut() {
    std::lock_guard<std::mutex> guard(idMutex);
    uniqueID.reset();
    uniquefier = 0;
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
