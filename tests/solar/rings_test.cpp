// Ring systems: the polar mesh and the optical-depth and colour texels from their files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "gfx/srgb_tables.h"
#include "solar/particle_ring.h"
#include "solar/ring_textures.h"
#include "support/scratch_directory.h"

namespace {

// Fixture files are read through this prefix. The damaged-file cases further down write and read
// bare relative names instead.
const std::string rings = std::string(KVL_FIXTURES_DIR) + "/solar/rings/";

TEST(RingMesh, RunsFromInnerToOuterEdgeAndClosesTheCircle) {
    const particle_ring ring(1.23631f, 2.32943f, 1, "saturn_rings.png");
    const vector3<float> first = ring.vertices[size_t(ring_vertex_index(0, 0))];
    // Row 29 is the outer edge, and angle index 180 comes back to the x axis. Index 45 lands on
    // the y axis, a quarter turn, so each angular step is 2 degrees and 180 steps close the
    // circle.
    const vector3<float> last = ring.vertices[size_t(ring_vertex_index(29, 180))];
    EXPECT_FLOAT_EQ(first.x, 1.23631f);
    EXPECT_EQ(first.y, 0);
    EXPECT_FLOAT_EQ(last.x, 2.32943f);
    EXPECT_EQ(last.y, 0);
    EXPECT_EQ(last.z, 0);
    const vector3<float> quarter = ring.vertices[size_t(ring_vertex_index(29, 45))];
    EXPECT_NEAR(quarter.x, 0, 1e-6);
    EXPECT_FLOAT_EQ(quarter.y, 2.32943f);
    // The texture coordinate runs across the ring, 0 on the inner row and 1 on the outer row 29.
    EXPECT_EQ(ring.tex_coords[0], 0);
    EXPECT_FLOAT_EQ(ring.tex_coords[29], 1);
    // A ring just built holds -1 as its shadow cache key and 0 as its texture.
    EXPECT_EQ(ring.shadow_cache_key, -1);
    EXPECT_EQ(ring.texture, 0);
}

TEST(RingMesh, AddRingAppendsToTheList) {
    // ring_list is shared, so it is emptied before and after. add_ring returns the new entry's
    // index in order of appending.
    ring_list.clear();
    EXPECT_EQ(add_ring(1.2f, 2.3f, 1, "a.png"), 0);
    EXPECT_EQ(add_ring(1.4f, 2.0f, 0.2f, "b.png"), 1);
    EXPECT_EQ(ring_list[1].texture_file, "b.png");
    ring_list.clear();
}

TEST(RingTau, ClampsToZeroFiveAndScales) {
    // Optical depth maps linearly from 0..5 onto 0..1, so 2.5 gives 0.5. Values below 0 or above 5
    // are clamped, and NaN gives 0.
    const struct { float tau, texel; } cases[] = {{-1, 0}, {0, 0}, {2.5f, 0.5f}, {5, 1}, {7, 1}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ring_tau_texel(c.tau), c.texel) << c.tau;
}

TEST(RingTau, NineBoxMeanLevelsEndInFourTexelsOf512) {
    std::vector<float> base(RING_TEXELS);
    // Each value is i mod 7, plus 100 from texel 1024 on. So of the four 512-texel blocks, the
    // last two carry the offset and the first two do not.
    for (int i = 0; i < RING_TEXELS; ++i) base[size_t(i)] = float(i % 7) + (i >= 1024 ? 100 : 0);
    const auto levels = box_mean_levels(base, 1, RING_TAU_LEVELS);
    // Level 0 has all 2048 texels and each level halves it. Level 9 therefore holds 2048 >> 9 = 4
    // texels, each the mean of 512 base texels.
    ASSERT_EQ(levels.size(), 10u);
    for (int j = 0; j <= 9; ++j) EXPECT_EQ(levels[size_t(j)].size(), size_t(RING_TEXELS >> j));
    for (int i = 0; i < 4; ++i) {
        double sum = 0;
        for (int b = 512 * i; b < 512 * (i + 1); ++b) sum += base[size_t(b)];
        EXPECT_NEAR(levels[9][size_t(i)], sum / 512, 1e-3) << i;
    }
}

TEST(RingTau, ReadsTheFileAndKeepsWhatAShortFileLacks) {
    std::array<float, RING_TEXELS> tau{};
    ASSERT_TRUE(read_ring_tau_file(rings + "saturn_ring_tau.dat", tau));
    // The file's raw values are stored unclamped. Only ring_tau_texel clamps them.
    EXPECT_FLOAT_EQ(tau[0], -1);
    EXPECT_FLOAT_EQ(tau[2047], 7);
    EXPECT_FLOAT_EQ(ring_tau_texel(tau[0]), 0);
    EXPECT_FLOAT_EQ(ring_tau_texel(tau[2047]), 1);

    // The -3 fill shows what a 100-value file leaves alone: every texel from 100 on.
    tau.fill(-3);
    ASSERT_TRUE(read_ring_tau_file(rings + "short_tau.dat", tau));
    EXPECT_FLOAT_EQ(tau[99], 2.5f);
    EXPECT_FLOAT_EQ(tau[100], -3);
    EXPECT_FALSE(read_ring_tau_file(rings + "no_such_file.dat", tau));
}

TEST(RingTau, AMissingOrDamagedFileIsNamedAndGivesAnEvenProfile) {
    const scratch_directory scratch("kvl_ring_tau");
    // A whole file is 4 bytes per texel, 8192 in all. Byte 400 starts value 100, and byte 4 × 2047
    // starts the last value.
    std::string whole(4 * RING_TEXELS, '\0');
    std::string huge = whole;
    const float big = 1e30f;
    std::memcpy(huge.data() + 400, &big, 4);
    std::string nan = whole;
    const float not_a_number = NAN;
    std::memcpy(nan.data() + 4 * 2047, &not_a_number, 4);
    const struct {
        const char* name;
        std::string bytes;  // none: no file
        const char* fault;
    } cases[] = {
        {"missing.dat", "", "cannot be opened"},
        {"empty.dat", "", "0 bytes where 8192 are expected"},
        {"cut.dat", whole.substr(0, 4000), "4000 bytes where 8192 are expected"},
        {"huge.dat", huge, "value 100 is not an optical depth"},
        {"nan.dat", nan, "value 2047 is not an optical depth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // missing.dat is never written, so the loader meets an absent file. empty.dat is written
        // with no bytes.
        if (std::string(c.name) != "missing.dat") std::ofstream(c.name, std::ios::binary) << c.bytes;
        std::array<float, RING_TEXELS> tau{};
        std::string printed;
        testing::internal::CaptureStderr();
        load_ring_tau(c.name, tau);
        printed = testing::internal::GetCapturedStderr();
        // The single line must start with the file name and its fault and carry the even-profile
        // notice. The fallback has the same positive value at both ends.
        EXPECT_EQ(printed.rfind(std::string(c.name) + ": " + c.fault, 0), 0u) << printed;
        EXPECT_NE(printed.find("Saturn's rings are drawn with an even optical depth\n"), std::string::npos);
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
        EXPECT_EQ(tau[0], tau[2047]);
        EXPECT_GT(tau[0], 0);
    }
    // A full-size file of zero floats loads without a message, and its zeros replace the -3 fill.
    std::ofstream("whole.dat", std::ios::binary) << whole;
    std::array<float, RING_TEXELS> tau{};
    tau.fill(-3);
    testing::internal::CaptureStderr();
    load_ring_tau("whole.dat", tau);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(tau[1000], 0);
}

TEST(RingColors, TakeTheColumnOfEachTexelFromTheFirstRow) {
    EXPECT_EQ(ring_color_column(0, 64), 0);
    EXPECT_EQ(ring_color_column(2047, 64), 63);
    EXPECT_EQ(ring_color_column(1024, 64), 31);  // 1024 / 2047 x 63 = 31.5
    // With a one-pixel-wide picture, width - 1 is 0, so even the last texel maps to column 0.
    EXPECT_EQ(ring_color_column(2047, 1), 0);

    const std::vector<float> colors = load_ring_colors(rings + "saturn_rings.png");
    ASSERT_EQ(colors.size(), size_t(3 * RING_TEXELS));
    // The fixture's first row has red 4 × column, green 255 - 4 × column and blue 128. Each
    // channel arrives sRGB-decoded, three floats per texel.
    const int texel = 1024, column = 31;
    EXPECT_FLOAT_EQ(colors[3 * texel], srgb_decode_table[srgb_table_index(4 * column / 255.0f)]);
    EXPECT_FLOAT_EQ(colors[3 * texel + 1], srgb_decode_table[srgb_table_index((255 - 4 * column) / 255.0f)]);
    EXPECT_NEAR(colors[3 * texel + 2], 0.2158605f, 1e-3);  // 128 decoded
}

TEST(RingColors, AMissingOrDamagedPictureGivesTheGreyRampAndOnlyTheDamagedOneALine) {
    for (const char* name : {"no_such_picture.png", "damaged.png"}) {
        std::string printed;
        std::vector<float> colors;
        testing::internal::CaptureStderr();
        colors = load_ring_colors(rings + name);
        printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(colors, grey_ring_colors()) << name;
        EXPECT_EQ(printed,
                  std::string(name) == "damaged.png"
                      ? rings + name + ": cannot be read as a picture: Saturn's rings are drawn grey\n"
                      : "");
    }
    // One that is there and is refused says why.
    const scratch_directory scratch("kvl_ring_colors");
    ASSERT_EQ(mkfifo("fifo.png", 0644), 0);
    testing::internal::CaptureStderr();
    // The FIFO exists but is no picture file, so it gets the grey ramp and a message naming its
    // type.
    EXPECT_EQ(load_ring_colors("fifo.png"), grey_ring_colors());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "fifo.png: cannot be opened (it is a FIFO, not a picture): Saturn's rings are drawn grey\n");
    const std::vector<float> grey = grey_ring_colors();
    // The ramp is grey: red equals green at texel 0. It brightens toward the last texel, which
    // starts at float 3 × 2047.
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_LT(grey[0], grey[3 * 2047]);
}

}  // namespace
