#include "formats/line_problems.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first few lines as they come, then one line with the count of the rest.
TEST(LineProblems, AFloodBecomesAFewLinesAndACount) {
    testing::internal::CaptureStderr();
    line_problems problems("/data/a\x1B.kvd");
    for (int line = 1; line <= 7; ++line) problems.add(line, "unknown command; a command was expected");
    problems.add(0, "cut short");
    problems.finish();
    problems.finish();
    line_problems one("b.kvd");
    for (int line = 1; line <= SHOWN_PROBLEM_LINES + 1; ++line) one.add(line, "x");
    one.finish();
    line_problems none("c.kvd");
    none.finish();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "/data/a\\x1B.kvd:1: unknown command; a command was expected\n"
              "/data/a\\x1B.kvd:2: unknown command; a command was expected\n"
              "/data/a\\x1B.kvd:3: unknown command; a command was expected\n"
              "/data/a\\x1B.kvd: 5 more lines like these passed over\n"
              "b.kvd:1: x\nb.kvd:2: x\nb.kvd:3: x\n"
              "b.kvd: 1 more line like these passed over\n");
}

}  // namespace
