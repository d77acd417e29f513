/*
 * Tests reading base.cfg: read_base_cfg takes exactly four finite numbers, scales them to a unit
 * quaternion in base_orientation and reports success, and on any other text leaves
 * base_orientation as it was. read_and_post_base_orientation, run as the controller, reads the
 * file, prints a one-line note when it is unusable or lacks a final line end, and posts the
 * result, or the identity, as one command record.
 */
#include "scene/base_orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "formats/send_queue.h"
#include "support/machine_role.h"
#include "support/scratch_directory.h"
#include "support/state_engine.h"
#include "support/text_stream.h"

namespace {

// Neither the identity nor any expected result, so a value left untouched shows.
constexpr quaternion<double> kept{0, 1, 0, 0};

TEST(BaseCfg, FourNumbersGiveTheirUnitQuaternionAnythingElseKeepsTheValue) {
    // (1, 2, 3, 4) has length sqrt(1 + 4 + 9 + 16) = sqrt(30); (2, 4, 6, 8) scales to the same,
    // and (5, -5, 5, -5), of length 10, to halves.
    const double r30 = 1 / std::sqrt(30.0);
    const struct {
        const char* text;
        bool read;
        quaternion<double> result;
    } cases[] = {
        {"2 0 0 0", true, {1, 0, 0, 0}},
        {"0 0 0 1", true, {0, 0, 0, 1}},
        {"1 2 3 4", true, {r30, 2 * r30, 3 * r30, 4 * r30}},
        {"2 4 6 8\n", true, {r30, 2 * r30, 3 * r30, 4 * r30}},
        {"0.5e1\t-5 5\r\n-5\n\n", true, {0.5, -0.5, 0.5, -0.5}},
        // Four numbers and nothing else: more text, hex or a decimal comma makes the file unusable.
        {"0.5e1\t-5 5\n-5 and more text", false, kept},
        {"1 0 0 0 0", false, kept},
        {"1 0x1 0 0", false, kept},
        {"0,5 0 0 0", false, kept},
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
        // Reset before each case, so a failed read must leave exactly kept.
        base_orientation = kept;
        text_stream file(c.text);
        EXPECT_EQ(read_base_cfg(file.get()), c.read);
        EXPECT_NEAR(base_orientation.w, c.result.w, 1e-7);
        EXPECT_NEAR(base_orientation.x, c.result.x, 1e-7);
        EXPECT_NEAR(base_orientation.y, c.result.y, 1e-7);
        EXPECT_NEAR(base_orientation.z, c.result.z, 1e-7);
    }
}

std::string as_text(const quaternion<double>& q) {
    return std::to_string(q.w) + " " + std::to_string(q.x) + " " + std::to_string(q.y) + " " +
           std::to_string(q.z);
}

// On a networked controller the posted orientation goes to the display machines as COMMAND_BASE_ORIENTATION.
TEST(BaseCfg, StartUpPostsTheFileOrTheIdentityAsCommand107) {
    scratch_directory directory("kvl_base_cfg");
    const scoped_machine_role role(machine_role::controller);
    // Taken once before the cases; each case then expects exactly one record of its own.
    take_send_queue();
    // The file is optional: only one that is there and cannot be used is told, in one line; one whose
    // line has no line end is used, and said to be perhaps cut short, as any text file is.
    const std::string unusable = "base.cfg: not four numbers w x y z of a quaternion with a length: the base "
                                 "orientation stays the identity\n";
    const std::string cut =
        "base.cfg: ends inside a line (its last line has no line end): it may be cut short\n";
    const struct {
        const char* file;  // null: no "base.cfg"
        const char* posted;
        std::string printed;
    } cases[] = {
        {nullptr, "1.000000 0.000000 0.000000 0.000000", ""},
        {"0 0 0 2\n", "0.000000 0.000000 0.000000 1.000000", ""},
        {"0 0 0 2", "0.000000 0.000000 0.000000 1.000000", cut},
        {"0 0 0 0\n", "1.000000 0.000000 0.000000 0.000000", unusable},
        {"3 4\n", "1.000000 0.000000 0.000000 0.000000", unusable},
        {"\x7F"
         "ELF junk\n",
         "1.000000 0.000000 0.000000 0.000000", unusable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Clears the previous case's file; the null case needs none at all.
        std::filesystem::remove(base_cfg_name);
        if (c.file) std::ofstream(base_cfg_name) << c.file;
        // Set to kept, yet a missing or unusable file ends as the identity: unlike read_base_cfg,
        // this path does not keep the old value.
        base_orientation = kept;
        testing::internal::CaptureStderr();
        // Every case, missing file included, posts exactly one record.
        read_and_post_base_orientation();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        const std::vector<command_record> records = take_records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].kind, 15);
        EXPECT_EQ(records[0].id, 107);
        quaternion<double> sent;
        // The value holds w, x, y, z as four doubles, 8 bytes each; memcpy copies them out
        // whatever the buffer's alignment.
        ASSERT_EQ(records[0].value.size(), 4 * sizeof(double));
        std::memcpy(&sent.w, &records[0].value[0], sizeof(double));
        std::memcpy(&sent.x, &records[0].value[8], sizeof(double));
        std::memcpy(&sent.y, &records[0].value[16], sizeof(double));
        std::memcpy(&sent.z, &records[0].value[24], sizeof(double));
        // as_text gives six decimals, so the comparison holds to that many places.
        EXPECT_EQ(as_text(sent), c.posted);
        // The stored orientation matches what was posted.
        EXPECT_EQ(as_text(get_base_orientation()), c.posted);
    }
}

}  // namespace
