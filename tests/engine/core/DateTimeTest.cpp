/*
 * Checks the calendar type: its fixed text form and strict parsing, ordering, adding seconds
 * across calendar borders, and formatting by pattern.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

TEST(DateTime, TextReadsBackAndOnlyRealMomentsParse) {
    const DateTime t{2024, 2, 29, 9, 7, 3};
    EXPECT_EQ(t.ToText(), "2024-02-29 09:07:03");
    EXPECT_EQ(DateTime::Parse(t.ToText()), t);
    EXPECT_EQ(DateTime{}.ToText(), "0001-01-01 00:00:00");
    // The bad texts include a leap day in a common year, fields past their range, year zero, a
    // missing leading zero, a wrong separator and a trailing space.
    for (const char* bad : {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00", "2024-01-01 00:60:00",
                            "0000-01-01 00:00:00", "2024-1-01 00:00:00", "2024-01-01T00:00:00", "2024-01-01 00:00:00 ",
                            "01/05/2024 12:00", "", "2024-01-0a 00:00:00"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DateTime, OrderFollowsTime) {
    EXPECT_LT((DateTime{2024, 5, 1, 12, 0, 0}), (DateTime{2024, 5, 1, 12, 0, 1}));
    EXPECT_LT((DateTime{2023, 12, 31, 23, 59, 59}), (DateTime{2024, 1, 1, 0, 0, 0}));
}

TEST(DateTime, AddSecondsCrossesDaysMonthsAndLeapYearsAndStaysInRange) {
    EXPECT_EQ(DateTime({2024, 2, 28, 23, 59, 59}).AddSeconds(1), (DateTime{2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(DateTime({2023, 2, 28, 23, 59, 59}).AddSeconds(1), (DateTime{2023, 3, 1, 0, 0, 0}));
    EXPECT_EQ(DateTime({2000, 1, 1, 0, 0, 0}).AddSeconds(-1), (DateTime{1999, 12, 31, 23, 59, 59}));
    // 366 days pass the same date by one, because the leap day of 2024 lies before the start and
    // the span to May 2025 has 365 days.
    EXPECT_EQ(DateTime({2024, 5, 1, 12, 0, 0}).AddSeconds(86400 * 366), (DateTime{2025, 5, 2, 12, 0, 0}));
    // Extreme amounts stop at the last or first representable second, so the sum must not overflow
    // on the way.
    EXPECT_EQ(DateTime({9999, 12, 31, 0, 0, 0}).AddSeconds(INT64_MAX), (DateTime{9999, 12, 31, 23, 59, 59}));
    EXPECT_EQ(DateTime({1, 1, 1, 0, 0, 5}).AddSeconds(INT64_MIN), DateTime{});
}

TEST(DateTime, FormatsByPattern) {
    const DateTime t{2024, 5, 1, 9, 7, 3}; // a Wednesday
    struct Case {
        const char* pattern;
        const char* text;
    };
    // A doubled letter pads to two digits and a single one does not. Quoted or backslashed letters
    // are copied as text.
    const Case cases[] = {
        {"dd/MM/yyyy HH:mm", "01/05/2024 09:07"},
        {"d/M/yy H:m:s", "1/5/24 9:7:3"},
        {"dddd d MMMM yyyy", "Wednesday 1 May 2024"},
        {"ddd, MMM dd", "Wed, May 01"},
        {"hh:mm tt", "09:07 AM"},
        {"'at' HH\\h", "at 09h"},
        {"ss.fff", "03.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.Format(c.pattern), c.text) << c.pattern;
    // Half past midnight is shown as 12 on the twelve-hour clock, and a single t gives one letter.
    EXPECT_EQ(DateTime({2024, 5, 1, 0, 30, 0}).Format("h:mm t"), "12:30 A");
    EXPECT_EQ(DateTime({2024, 5, 1, 13, 30, 0}).Format("h:mm tt"), "1:30 PM");
    // Days count from Sunday as 0, so this Thursday is 4.
    EXPECT_EQ(DateTime({1970, 1, 1, 0, 0, 0}).DayOfWeek(), 4);
    // One day before 1970 a plain remainder of the day count would be negative.
    EXPECT_EQ(DateTime({1969, 12, 31, 0, 0, 0}).DayOfWeek(), 3);
}

} // namespace
} // namespace eng
