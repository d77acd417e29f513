/*
 * Tests of fps_counter, a ring of per-frame rates and intervals with a write index and a filled
 * flag. They also cover frame_timing_line, which prints the two intervals, their sum and 1000
 * divided by that sum. append_frame_timing_log truncates the log on the first successful write of
 * a run and appends after that.
 */
#include "gfx/frame_stats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// A default counter has one slot, so each record overwrites slot 0 and the index stays 0. A rate
// of 10000 is stored for a zero interval, and 8 ms gives 1000 / 8 = 125.
TEST(FpsCounter, OneSlotOverwrittenEveryFrame) {
    fps_counter stats;
    EXPECT_EQ(stats.mean_interval(), 0);
    stats.record(0);
    EXPECT_EQ(stats.rate[0], 10000.0f);
    EXPECT_EQ(stats.interval[0], 0.0f);
    EXPECT_TRUE(stats.filled);
    EXPECT_EQ(stats.index, 0);
    stats.record(8);
    EXPECT_EQ(stats.rate[0], 125.0f);
    EXPECT_EQ(stats.mean_interval(), 8.0f);
    EXPECT_EQ(stats.rate.size(), 1u);
}

// With three slots, two records leave the index at 2 and the mean at (10 + 20) / 2 = 15. The
// fourth record overwrites slot 0, leaving 40, 20 and 30, with mean 30 and index 1.
TEST(FpsCounter, MeanOverWrittenSlotsOfALongerRing) {
    fps_counter stats;
    stats.rate.assign(3, 0);
    stats.interval.assign(3, 0);
    stats.record(10);
    stats.record(20);
    EXPECT_FALSE(stats.filled);
    EXPECT_EQ(stats.index, 2);
    EXPECT_EQ(stats.mean_interval(), 15.0f);
    stats.record(30);
    stats.record(40);  // wraps onto the first slot
    EXPECT_TRUE(stats.filled);
    EXPECT_EQ(stats.index, 1);
    EXPECT_EQ(stats.mean_interval(), 30.0f);
}

// Builds a counter that has a single recorded interval.
fps_counter counter_of(uint32_t milliseconds) {
    fps_counter stats;
    stats.record(milliseconds);
    return stats;
}

TEST(FrameTimingLine, FourNumbersTwoBlanksApart) {
    const std::string line = frame_timing_line(counter_of(4), counter_of(16));
    // 4 + 16 = 20 and 1000 / 20 = 50. Each number is printed in scientific notation with six
    // decimals and followed by two blanks, except the last, which ends the line.
    EXPECT_EQ(line, "4.000000e+00  1.600000e+01  2.000000e+01  5.000000e+01\n");
    // Nothing measured yet: the period is 0 and the rate infinite, as the log writes it.
    EXPECT_EQ(frame_timing_line(fps_counter{}, fps_counter{}),
              "0.000000e+00  0.000000e+00  0.000000e+00  inf\n");
}

// Each test runs in an empty current directory of its own, where the log is written.
class TimingLog : public testing::Test {
  protected:
    // Resetting the first-write flag makes each test's first append truncate the log again.
    void SetUp() override { timing_log_first_write = true; }
    static std::string log_text() {
        std::ifstream in(timing_log_name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    scratch_directory directory_{"kvl_timing"};
};

TEST_F(TimingLog, FirstLineOfARunTruncatesThenLinesAppend) {
    // The first append must discard this line, and the second, 5 + 5 = 10 with rate 100, must be
    // appended after 2 + 8 = 10.
    std::ofstream(timing_log_name) << "a line of an earlier run\n";
    append_frame_timing_log(counter_of(2), counter_of(8));
    append_frame_timing_log(counter_of(5), counter_of(5));
    EXPECT_EQ(log_text(), "2.000000e+00  8.000000e+00  1.000000e+01  1.000000e+02\n"
                          "5.000000e+00  5.000000e+00  1.000000e+01  1.000000e+02\n");
}

TEST_F(TimingLog, ALogThatCannotBeOpenedIsSkipped) {
    // A directory in place of the log makes the open fail, so the append writes nothing and leaves
    // the directory there.
    fs::create_directory(timing_log_name);
    append_frame_timing_log(counter_of(2), counter_of(8));
    EXPECT_TRUE(fs::is_directory(timing_log_name));
    // The first line that can be written still starts the log afresh.
    fs::remove(timing_log_name);
    std::ofstream(timing_log_name) << "old\n";
    // The failed attempt did not use up the first-write flag, so "old" is truncated away: 1 + 1 =
    // 2 and 1000 / 2 = 500.
    append_frame_timing_log(counter_of(1), counter_of(1));
    EXPECT_EQ(log_text(), "1.000000e+00  1.000000e+00  2.000000e+00  5.000000e+02\n");
}

}  // namespace
