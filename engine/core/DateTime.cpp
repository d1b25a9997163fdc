/*
 * Does calendar arithmetic by turning a date into a count of seconds from 1970-01-01 and back, and
 * converts dates to and from text. Adding seconds goes through that count, so month lengths and
 * leap years need no handling there, while the weekday needs just the day count. Parsing and
 * validation work on the fields directly. Formatting walks a pattern in runs of equal characters
 * and expects fields that are already valid, since month names are looked up by index.
 */
#include "engine/core/DateTime.h"

#include <fmt/format.h>

#include <array>

namespace eng {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

constexpr std::array<std::string_view, 12> MONTHS = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> DAYS = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

bool IsLeap(std::int32_t year) {
    // Centuries are leap years only when divisible by 400: 2000 is, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int32_t year, std::int32_t month) {
    constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table unchecked, so callers must pass 1 to 12.
    return month == 2 && IsLeap(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms, valid far beyond years 1-9999).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down; year -1
    // falls in era -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, 0 for 1 March. For 1 January the month term is 10, giving (1530
    // + 2) / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and the offset makes 1970-01-01 day 0: 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int32_t& year, std::int32_t& month, std::int32_t& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
    // Month 0 is March here, so 9 is December and 10 wraps to January, which belongs to the next
    // civil year.
    month = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<std::int32_t>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t SecondsOf(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * SECONDS_PER_DAY + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime FromSeconds(std::int64_t s) {
    DateTime t;
    std::int64_t days = s / SECONDS_PER_DAY;
    std::int64_t rest = s % SECONDS_PER_DAY;
    // The remainder takes the sign of the dividend, so moments before 1970 borrow a day: -1
    // becomes day -1 with 86399 seconds, or 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += SECONDS_PER_DAY;
        --days;
    }
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<std::int32_t>(rest / 3600);
    t.minute = static_cast<std::int32_t>(rest / 60 % 60);
    t.second = static_cast<std::int32_t>(rest % 60);
    return t;
}

// The value of `count` digits at `text[at]`, or -1 when they are not all digits.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

bool DateTime::IsValid() const {
    // The month is checked before DaysInMonth uses it as an index, so this order must stay.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string DateTime::ToText() const {
    // The padding gives a valid date the fixed 19 characters Parse insists on.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // The length check above keeps these reads in bounds. A field with a non-digit becomes -1,
    // which IsValid rejects for each of the six.
    DateTime t{Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
               Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    if (!t.IsValid()) return std::nullopt;
    return t;
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    static const std::int64_t FIRST = SecondsOf(DateTime{1, 1, 1, 0, 0, 0});
    static const std::int64_t LAST = SecondsOf(DateTime{9999, 12, 31, 23, 59, 59});
    // Comparing with the room left avoids the sum: at the last second of 9999 the room is 0, so
    // adding 1 yields LAST.
    const std::int64_t from = SecondsOf(*this);
    // Held within the range before adding, so no sum can overflow.
    std::int64_t to = seconds > LAST - from ? LAST : (seconds < FIRST - from ? FIRST : from + seconds);
    return FromSeconds(to);
}

int DateTime::DayOfWeek() const {
    const std::int64_t weekday = (DaysFromCivil(year, month, day) + 4) % 7; // 1970-01-01 was a Thursday
    // Dates before 1970 can leave a negative remainder: day -5 gives -1, which becomes 6, a
    // Saturday.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

std::string DateTime::Format(std::string_view pattern) const {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text, and the index then
            // passes the end and stops the loop.
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == '\\') {
            // A backslash at the very end writes nothing.
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        // The length of the run picks the form, so "MMM" is one item, not three.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // Midnight and noon both show as 12, and 13 shows as 1.
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        switch (c) {
        case 'y':
            // From three letters on, the run is a minimum width: "yyyyy" writes 2024 as 02024.
            out += run == 1   ? fmt::format("{}", year % 100)
                   : run == 2 ? fmt::format("{:02}", year % 100)
                              : fmt::format("{:0{}}", year, run);
            break;
        case 'M':
            out += run == 1   ? fmt::format("{}", month)
                   : run == 2 ? fmt::format("{:02}", month)
                   : run == 3 ? std::string(MONTHS[static_cast<std::size_t>(month - 1)].substr(0, 3))
                              : std::string(MONTHS[static_cast<std::size_t>(month - 1)]);
            break;
        case 'd':
            out += run == 1   ? fmt::format("{}", day)
                   : run == 2 ? fmt::format("{:02}", day)
                   : run == 3 ? std::string(DAYS[static_cast<std::size_t>(DayOfWeek())].substr(0, 3))
                              : std::string(DAYS[static_cast<std::size_t>(DayOfWeek())]);
            break;
        case 'H':
            // Runs longer than two write the same as two, here and for the other time fields.
            out += run == 1 ? fmt::format("{}", hour) : fmt::format("{:02}", hour);
            break;
        case 'h':
            out += run == 1 ? fmt::format("{}", hour12) : fmt::format("{:02}", hour12);
            break;
        case 'm':
            out += run == 1 ? fmt::format("{}", minute) : fmt::format("{:02}", minute);
            break;
        case 's':
            out += run == 1 ? fmt::format("{}", second) : fmt::format("{:02}", second);
            break;
        case 't':
            out += run == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
            break;
        case 'f':
            // Time is kept to whole seconds, so each fraction digit is zero.
            out.append(run, '0');
            break;
        case 'F':
            break;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace eng
