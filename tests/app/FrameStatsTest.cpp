/*
 * Pins down how frame times, given in seconds, become percentiles, a count and a one-line summary
 * in milliseconds. The first test sets the nearest-rank rule and the treatment of odd input, the
 * second that memory stays the same however many frames are added, and the third the exact text of
 * the summary.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FrameStats, PercentilesByNearestRank) {
    app::FrameStats stats;
    // 1 ms to 100 ms, added out of order.
    for (int i = 100; i >= 1; --i)
        stats.Add(i * 0.001);
    // With 100 frames the rank is the percentage rounded up, so 99.5 gives the 100th time.
    // Percentages outside 0 to 100 act as the nearer end.
    struct Case {
        double percent;
        double ms;
    };
    // The least and the greatest are exact; the rest are their bucket's middle, within 1/1024 of the time.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{99.5, 100}, Case{100, 100}, Case{150, 100}, Case{-5, 1}})
        EXPECT_DOUBLE_EQ(stats.Percentile(c.percent), c.ms * 0.001) << c.percent;
    for (const Case c : {Case{2, 2}, Case{50, 50}, Case{95, 95}, Case{99, 99}})
        EXPECT_NEAR(stats.Percentile(c.percent), c.ms * 0.001, c.ms * 0.001 / 1024) << c.percent;

    app::FrameStats few;
    EXPECT_EQ(few.Percentile(50), 0.0) << "no frames";
    few.Add(0.004);
    few.Add(0.002);
    few.Add(-1.0);
    few.Add(std::numeric_limits<double>::quiet_NaN());
    // Sorted, the four times are 0, 0, 0.002 and 0.004: 50% is rank 2 and 75% is rank 3.
    EXPECT_EQ(few.Percentile(0), 0.0) << "negative and NaN times count as 0";
    EXPECT_EQ(few.Percentile(50), 0.0) << "the lower middle of an even count";
    EXPECT_EQ(few.Percentile(75), 0.002);
    EXPECT_EQ(few.Percentile(100), 0.004);
}

TEST(FrameStats, AMillionFramesTakeNoMoreRoomThanOne) {
    app::FrameStats stats;
    stats.Add(0.016);
    const std::size_t bytes = stats.MemoryBytes();
    EXPECT_LT(bytes, 256u * 1024u);
    // 16.000 to 16.999 ms, then one slow frame.
    for (int i = 0; i < 1'000'000; ++i)
        stats.Add(0.016 + (i % 1000) * 1e-6);
    stats.Add(2.5);
    EXPECT_EQ(stats.MemoryBytes(), bytes);
    EXPECT_EQ(stats.Count(), 1'000'002u);
    // The loop adds each of 1000 times 1000 times over, so rank 500,001 falls on 16.499 ms and
    // rank 990,002 on 16.990 ms. The one slow frame lies above both.
    EXPECT_NEAR(stats.Percentile(50), 0.0165, 0.0165 / 1024);
    EXPECT_NEAR(stats.Percentile(99), 0.01699, 0.017 / 1024);
    EXPECT_EQ(stats.Percentile(100), 2.5);
    EXPECT_EQ(stats.Percentile(0), 0.016);
    // Beyond the histogram's range: still counted, the maximum still exact.
    stats.Add(1e7);
    EXPECT_EQ(stats.Percentile(100), 1e7);
}

TEST(FrameStats, SummaryLine) {
    app::FrameStats stats;
    for (double ms : {16.0, 17.0, 15.0, 40.0})
        stats.Add(ms * 0.001);
    // 4 / 0.088 is 45.45 fps. Of 15, 16, 17 and 40 the median is the second, while p95 and p99
    // round up to the fourth.
    EXPECT_EQ(stats.Summary(0.088),
              "sniper: 4 frames in 0.09 s, 45.5 fps; frame ms min 15.00, median 16.00, p95 40.00, p99 40.00, "
              "max 40.00");
    // No frames in no time has to read as 0.0 fps, not as the NaN of 0 / 0.
    EXPECT_EQ(app::FrameStats().Summary(0.0),
              "sniper: 0 frames in 0.00 s, 0.0 fps; frame ms min 0.00, median 0.00, p95 0.00, p99 0.00, max 0.00");
}

} // namespace
