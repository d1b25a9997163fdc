#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// A calendar date (proleptic Gregorian, years 1 to 9999) and a time of day to the second, in no particular time
/// zone: whatever the clock that made it counts in. Ordered as time runs.
struct DateTime {
    std::int32_t year = 1;
    std::int32_t month = 1; ///< 1-12
    std::int32_t day = 1;   ///< 1-31
    std::int32_t hour = 0;  ///< 0-23
    std::int32_t minute = 0;
    std::int32_t second = 0;

    auto operator<=>(const DateTime&) const = default;

    /// Whether the fields name a real moment: a day of that month, 0-23 h, 0-59 min and s, years 1-9999.
    bool IsValid() const;
    /// The text that Parse reads: "yyyy-MM-dd HH:mm:ss", e.g. "2024-05-01 09:07:03", whatever the device's habits.
    std::string ToText() const;
    /// Reads exactly the form ToText writes, with a valid date and time; none otherwise.
    static std::optional<DateTime> Parse(std::string_view text);
    /// The moment `seconds` later (earlier when negative), held within years 1 to 9999.
    DateTime AddSeconds(std::int64_t seconds) const;
    /// 0 for Sunday to 6 for Saturday.
    int DayOfWeek() const;

    /// Writes the date by a pattern of runs of letters: yyyy (2024), yy (24), y (24 unpadded), MMMM (May), MMM (May,
    /// Jan), MM (05), M (5), dddd (Wednesday), ddd (Wed), dd (01), d (1), HH/H (24-hour clock), hh/h (12-hour), mm/m,
    /// ss/s, tt (AM/PM), t (A/P), f.. (fractions: zeros), F.. (nothing). Text in single or double quotes and the
    /// character after a backslash are written as they stand, and so is every other character.
    std::string Format(std::string_view pattern) const;
};

/// The World's source of the local date and time (a service: World::GetService<LocalClock>()). The application
/// gives the device's clock, tests a fixed one; simulation code reads dates only through it.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    /// The local date and time now.
    virtual DateTime Now() const = 0;

protected:
    LocalClock() = default;
    LocalClock(const LocalClock&) = default;
    LocalClock& operator=(const LocalClock&) = default;
};

/// A clock that tells the moment it is set to.
class FixedClock final : public LocalClock {
public:
    explicit FixedClock(DateTime moment = {}) : now(moment) {}
    DateTime Now() const override { return now; }

    DateTime now;
};

} // namespace eng
