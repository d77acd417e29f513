/*
 * Tests base.cfg handling. read_base_cfg takes the first four numbers of a stream, normalises them
 * into a quaternion, and leaves base_orientation untouched for any text it refuses.
 * read_and_post_base_orientation posts the file's quaternion, or the identity when the file is
 * missing or refused, as command 107.
 */
#include "app/base_orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "shell_fakes.h"
#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

// No case reads this value, so finding it afterwards proves the text was refused.
constexpr quaternion<double> kept{0, 1, 0, 0};

TEST(BaseCfg, FourNumbersGiveTheirUnitQuaternionAnythingElseKeepsTheValue) {
    const double r30 = 1 / std::sqrt(30.0);
    // Norms worked through: "1 2 3 4" has norm √30, and "5 −5 5 −5" has norm 10, giving halves;
    // text after the fourth number is ignored, while zero, NaN and infinity are refused.
    const struct {
        const char* text;
        bool read;
        quaternion<double> result;
    } cases[] = {
        {"2 0 0 0", true, {1, 0, 0, 0}},
        {"0 0 0 1", true, {0, 0, 0, 1}},
        {"1 2 3 4", true, {r30, 2 * r30, 3 * r30, 4 * r30}},
        {"2 4 6 8\n", true, {r30, 2 * r30, 3 * r30, 4 * r30}},
        {"0.5e1\t-5 5\n-5 and more text", true, {0.5, -0.5, 0.5, -0.5}},
        {"1 0 0", false, kept},
        {"", false, kept},
        {"w x y z", false, kept},
        {"0 0 0 0", false, kept},
        {"nan 0 0 0", false, kept},
        {"1 inf 0 0", false, kept},
        {"1e39 0 0 0", false, kept},  // beyond a float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case so a refused case is checked against kept, not against the previous
        // result.
        base_orientation = kept;
        text_stream file(c.text);
        EXPECT_EQ(read_base_cfg(file.get()), c.read);
        EXPECT_NEAR(base_orientation.w, c.result.w, 1e-7);
        EXPECT_NEAR(base_orientation.x, c.result.x, 1e-7);
        EXPECT_NEAR(base_orientation.y, c.result.y, 1e-7);
        EXPECT_NEAR(base_orientation.z, c.result.z, 1e-7);
    }
}

TEST(BaseCfg, StartUpPostsTheFileOrTheIdentityAsCommand107) {
    scratch_directory directory("kvl_base_cfg");
    const struct {
        const char* file;  // null: no "base.cfg"
        const char* posted;
    } cases[] = {
        {nullptr, "1.000000 0.000000 0.000000 0.000000"},
        {"0 0 0 2", "0.000000 0.000000 0.000000 1.000000"},
        {"0 0 0 0", "1.000000 0.000000 0.000000 0.000000"},
        {"3 4", "1.000000 0.000000 0.000000 0.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Removing the file keeps a previous case's file from being read in the no-file case.
        std::filesystem::remove(base_cfg_name);
        if (c.file) std::ofstream(base_cfg_name) << c.file;
        base_orientation = kept;
        reset_shell_recorder();
        read_and_post_base_orientation();
        // Exactly one shell call is expected, carrying std::to_string's six-decimal form.
        EXPECT_EQ(recorded_calls(),
                  std::vector<std::string>{std::string("archive_quaternion_command 107 ") + c.posted});
        const quaternion<double> q = get_base_orientation();
        EXPECT_EQ(std::to_string(q.w) + " " + std::to_string(q.x) + " " + std::to_string(q.y) + " " +
                      std::to_string(q.z),
                  c.posted);
    }
}

}  // namespace
