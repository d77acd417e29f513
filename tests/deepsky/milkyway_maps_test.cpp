/*
 * Builds map files in memory and checks how they are read and then turned into sky-face bytes.
 * map_content lays out the count N followed by six faces of N×N texels, map_file deflates that
 * behind a four-byte prefix, and read_bytes passes the result through a temporary FILE to
 * read_intensity_map. The reader tests check the level pyramid, the scale applied to each value,
 * and the files it refuses, which must leave the map unloaded and empty. The texel tests then
 * check that compute_milkyway_face_level's bytes match milkyway_texel's colour, sRGB-encoded and
 * clamped, at every face, level and texel.
 */
#include "deepsky/milkyway_maps.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "deepsky/milkyway_faces.h"
#include "gfx/srgb_tables.h"

namespace {

// The inflated content of a map file: N, then 6 faces x N x N x channels floats from `value`.
std::vector<unsigned char> map_content(int n, int channels,
                                       const std::function<float(int, int, int, int)>& value) {
    // Four bytes for N, then 6·n·n·channels floats of four bytes each; for n = 64 with three
    // channels that is 294912 bytes after N. Channels vary fastest, then columns, rows and faces.
    std::vector<unsigned char> raw(4 + size_t(6) * n * n * channels * 4);
    std::memcpy(raw.data(), &n, 4);
    size_t at = 4;
    for (int f = 0; f < 6; ++f)
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                for (int ch = 0; ch < channels; ++ch, at += 4) {
                    const float v = value(f, r, c, ch);
                    std::memcpy(raw.data() + at, &v, 4);
                }
    return raw;
}

std::vector<unsigned char> map_file(const std::vector<unsigned char>& content) {
    // compressBound gives the largest size the deflated data can take, and the vector is then cut
    // to what compress2 wrote. The four prefix bytes keep the filler value.
    uLongf size = compressBound(uLong(content.size()));
    std::vector<unsigned char> file(4 + size, 0xAB);
    EXPECT_EQ(compress2(file.data() + 4, &size, content.data(), uLong(content.size()), 6), Z_OK);
    file.resize(4 + size);
    return file;
}

bool read_bytes(const std::vector<unsigned char>& bytes, int channels, intensity_map& map) {
    // The reader takes a FILE*, so the bytes go through a temporary file. An empty vector is not
    // written, which gives an empty file for the cut-at-zero case.
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    const bool ok = read_intensity_map(file, channels, map);
    std::fclose(file);
    return ok;
}

TEST(intensity_map, scale_constant) {
    EXPECT_NEAR(intensity_map_scale(), 47124.0f, 1.0f);
}

TEST(intensity_map, constant_map_gives_equal_levels) {
    intensity_map map;
    // Channel ch holds 1e-6·(ch+1) everywhere, so averaging cannot change a value. Each level j is
    // checked at 6·(64>>j)² texels times three channels, against the value times the scale.
    ASSERT_TRUE(read_bytes(
        map_file(map_content(64, 3, [](int, int, int, int ch) { return 1e-6f * (ch + 1); })), 3, map));
    EXPECT_TRUE(map.loaded);
    EXPECT_EQ(map.size, 64);
    for (int j = 0; j < INTENSITY_MAP_LEVELS; ++j) {
        const size_t n = size_t(64 >> j);
        ASSERT_EQ(map.levels[j].size(), 6 * n * n * 3) << j;
        for (size_t i = 0; i < map.levels[j].size(); i += 97)
            EXPECT_FLOAT_EQ(map.levels[j][i], 1e-6f * float(i % 3 + 1) * intensity_map_scale()) << j;
    }
}

TEST(intensity_map, two_by_two_pattern_averages) {
    intensity_map map;
    // Each 2×2 block holds 0, 1, 2, 3 times (face+1). Level 1 averages each block to 1.5·(face+1),
    // and offset f·32·32 picks face f at that level.
    auto pattern = [](int f, int r, int c, int) { return float(f + 1) * ((r % 2) * 2 + (c % 2)); };
    ASSERT_TRUE(read_bytes(map_file(map_content(64, 1, pattern)), 1, map));
    const float k = intensity_map_scale();
    EXPECT_FLOAT_EQ(map.levels[0][1], 1 * k);
    for (int f = 0; f < 6; ++f) EXPECT_FLOAT_EQ(map.levels[1][size_t(f) * 32 * 32 + 5], (f + 1) * 1.5f * k);
    // Level 6 has 64>>6 = 1 texel per face; face 0's whole average is 1.5.
    EXPECT_FLOAT_EQ(map.levels[6][0], 1.5f * k);
}

// Four values near the float limit average to their own size, not to an infinity.
TEST(intensity_map, levels_near_the_float_limit_stay_finite) {
    intensity_map map;
    // 7e33 times the scale of about 47124 is about 3.3e38, close to the float maximum of about
    // 3.4e38, so a plain sum of four would overflow.
    ASSERT_TRUE(read_bytes(map_file(map_content(64, 1, [](int, int, int, int) { return 7e33f; })), 1, map));
    ASSERT_TRUE(std::isfinite(map.levels[0][0]));
    EXPECT_EQ(map.levels[6][0], map.levels[0][0]);
}

TEST(intensity_map, hostile_files_fail_with_the_flag_clear) {
    auto with_n = [](int n) {
        auto content = map_content(64, 1, [](int, int, int, int) { return 1.0f; });
        std::memcpy(content.data(), &n, 4);
        return map_file(content);
    };
    std::vector<std::vector<unsigned char>> files;
    // N values the 64-sized data cannot match: zero, 63, 65, too large, negative and 4096.
    for (int n : {0, 63, 65, 1000000000, -64, 4096}) files.push_back(with_n(n));
    const auto good = map_file(map_content(64, 1, [](int f, int r, int c, int) { return float(f * r + c); }));
    // Cuts every 4096 bytes, starting with the empty file.
    for (size_t cut = 0; cut < good.size(); cut += 4096)
        files.emplace_back(good.begin(), good.begin() + long(cut));
    auto corrupt = good;
    // XOR-ing every seventh byte from offset 40 breaks the deflated data.
    for (size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
    files.push_back(corrupt);
    // A complete stream of fewer faces than N promises.
    auto short_content = map_content(64, 1, [](int, int, int, int) { return 1.0f; });
    short_content.resize(short_content.size() / 2);
    files.push_back(map_file(short_content));
    // Values that are not finite, or stop being finite once scaled.
    for (float bad : {std::nanf(""), INFINITY, 1e35f})
        files.push_back(map_file(map_content(
            64, 1, [bad](int f, int r, int c, int) { return f == 5 && r == 63 && c == 63 ? bad : 1.0f; })));
    for (size_t i = 0; i < files.size(); ++i) {
        intensity_map map;
        EXPECT_FALSE(read_bytes(files[i], 1, map)) << i;
        EXPECT_FALSE(map.loaded) << i;
        // A refused file leaves no level allocated, not just the flag clear.
        EXPECT_TRUE(map.levels[0].empty()) << i;
    }
}

// The reader stops once N's faces are filled: more data, a cut before the checksum or bytes after
// the stream pass; a checksum that is there is still checked.
TEST(intensity_map, what_follows_the_faces) {
    auto value = [](int f, int r, int c, int) { return float(f * 1000 + r * 64 + c); };
    const auto content = map_content(64, 1, value);
    const auto good = map_file(content);
    auto longer_content = content;
    longer_content.insert(longer_content.end(), 4096, 0x3F);
    auto bad_checksum = good;
    // The last four bytes of a zlib stream are its checksum, so flipping the last byte breaks it,
    // and dropping four bytes removes it.
    bad_checksum.back() ^= 0xFF;
    auto trailing = good;
    trailing.insert(trailing.end(), 100, 0xCD);
    const std::vector<unsigned char> no_checksum(good.begin(), good.end() - 4);
    const struct {
        const char* name;
        std::vector<unsigned char> file;
        bool accepted;
    } cases[] = {
        {"plain", good, true},
        {"more data than N promises", map_file(longer_content), true},
        {"cut before the checksum", no_checksum, true},
        {"bytes after the stream", trailing, true},
        {"broken checksum", bad_checksum, false},
    };
    for (const auto& c : cases) {
        intensity_map map;
        ASSERT_EQ(read_bytes(c.file, 1, map), c.accepted) << c.name;
        EXPECT_EQ(map.loaded, c.accepted) << c.name;
        if (!c.accepted) continue;
        // The last texel of face 5 is the final value N promises, so reading it back proves the
        // whole payload arrived.
        EXPECT_FLOAT_EQ(map.levels[0][size_t(5) * 64 * 64 + 63 * 64 + 63],
                        value(5, 63, 63, 0) * intensity_map_scale())
            << c.name;
    }
}

// One milkyway_texel case: the face parameters, whether the H-alpha map is passed, and the
// expected RGB.
struct texel_case {
    const char* name;
    milkyway_face_params params;
    bool with_halpha;
    float expected[3];
};

TEST(milkyway_texel, brightness_halpha_colour_and_grey) {
    intensity_map stars, halpha;
    // Dividing by the scale undoes the reader's multiplication, so the texels read back exactly as
    // 1, 2, 3 and the H-alpha as 0.5.
    ASSERT_TRUE(read_bytes(
        map_file(map_content(64, 3, [](int, int, int, int ch) { return (ch + 1) / intensity_map_scale(); })),
        3, stars));
    ASSERT_TRUE(read_bytes(
        map_file(map_content(64, 1, [](int, int, int, int) { return 0.5f / intensity_map_scale(); })), 1,
        halpha));
    const intensity_map none;
    // The parameters are brightness, H-alpha factor, colour factors and grey. H-alpha 4 × 0.5 adds
    // 2 to red only, making it 3. Grey puts 0.2126·1 + 0.7152·2 + 0.0722·3 = 1.8596 in all three
    // channels.
    const texel_case cases[] = {
        {"plain", {}, false, {1, 2, 3}},
        {"brightness", {2, 0, {1, 1, 1}, false}, false, {2, 4, 6}},
        {"halpha to red only", {1, 4, {1, 1, 1}, false}, true, {3, 2, 3}},
        {"colour factors", {1, 0, {0.5f, 1, 2}, false}, false, {0.5f, 2, 6}},
        {"grey", {1, 0, {1, 1, 1}, true}, false, {0.2126f + 1.4304f + 0.2166f, 1.8596f, 1.8596f}},
    };
    for (const texel_case& c : cases) {
        float rgb[3];
        // Face 2, level 1, n = 32 (64 halved once), texel at row 5, column 7.
        milkyway_texel(stars, c.with_halpha ? halpha : none, 2, 1, 32, 5, 7, c.params, rgb);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(rgb[ch], c.expected[ch], 1e-4f) << c.name << " " << ch;
    }
    // Between the H-alpha texels: bilinear, so a map linear in row and column is read back exactly.
    // Texel (5, 7) of 48 falls at (6.667, 9.333) of the map's 64.
    intensity_map ramp;
    ASSERT_TRUE(read_bytes(map_file(map_content(64, 1,
                                                [](int, int row, int column, int) {
                                                    return (100.0f * row + column) / intensity_map_scale();
                                                })),
                           1, ramp));
    float rgb[3];
    milkyway_texel(none, ramp, 2, 0, 48, 5, 7, {1, 1, {1, 1, 1}, false}, rgb);
    // Row 5/48·64 ≈ 6.667 and column 7/48·64 ≈ 9.333 give about 676 in red. With no stars, green
    // and blue stay exactly 0.
    EXPECT_NEAR(rgb[0], 100.0f * 5 / 48 * 64 + 7.0f / 48 * 64, 2e-3f);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[2], 0);

    milkyway_face_params grey;
    grey.grey_scale = true;
    std::vector<uint8_t> bytes;
    compute_milkyway_face_level(stars, halpha, 0, 3, 8, grey, bytes);
    // Face 0 at level 3 with n = 8 gives 8·8 texels of three bytes each; grey makes each texel's
    // bytes equal.
    ASSERT_EQ(bytes.size(), 8u * 8 * 3);
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_EQ(bytes[1], bytes[2]);
}

// A map of n whose levels vary texel by texel, past both ends of the sRGB range.
intensity_map varied_map(int n, int channels, unsigned seed) {
    intensity_map map;
    map.size = n;
    map.channels = channels;
    for (int j = 0; j < INTENSITY_MAP_LEVELS; ++j) {
        const int m = n >> j;
        map.levels[j].resize(size_t(6) * m * m * channels);
        for (size_t i = 0; i < map.levels[j].size(); ++i)
            map.levels[j][i] = float((i * 2654435761u + seed + unsigned(j)) % 1300) / 1000.0f - 0.1f;
    }
    map.loaded = true;
    return map;
}

// Every byte of every level equals milkyway_texel's colour through the encode table, clamped.
TEST(milkyway_texel, face_bytes_follow_the_texel_rule) {
    const intensity_map none;
    const struct {
        const char* name;
        intensity_map stars, halpha;
        milkyway_face_params params;
    } cases[] = {
        {"stars only", varied_map(128, 3, 1), none, {0.8f, 0, {1, 1, 1}, false}},
        {"halpha at half the size",
         varied_map(128, 3, 2),
         varied_map(64, 1, 3),
         {1.3f, 0.7f, {0.9f, 1, 1.2f}, false}},
        {"halpha at twice the size", varied_map(64, 3, 4), varied_map(128, 1, 5), {1, 2, {1, 1, 1}, false}},
        {"grey", varied_map(64, 3, 6), varied_map(64, 1, 7), {1.1f, 0.5f, {1, 0.8f, 1}, true}},
        {"halpha only", none, varied_map(64, 1, 8), {1, 1, {1, 1, 1}, false}},
    };
    std::vector<uint8_t> bytes;
    for (const auto& c : cases) {
        // With no star map loaded, the face size falls back to 64, the size of the H-alpha map in
        // that case.
        const int size = c.stars.loaded ? c.stars.size : 64;
        for (int face = 0; face < 6; ++face)
            for (int level = 0; level < INTENSITY_MAP_LEVELS; ++level) {
                const int n = size >> level;
                // bytes is reused across calls, so the size check shows that each call sizes it to
                // n·n·3 itself.
                compute_milkyway_face_level(c.stars, c.halpha, face, level, n, c.params, bytes);
                ASSERT_EQ(bytes.size(), size_t(n) * n * 3);
                for (int row = 0; row < n; ++row)
                    for (int column = 0; column < n; ++column) {
                        float rgb[3];
                        milkyway_texel(c.stars, c.halpha, face, level, n, row, column, c.params, rgb);
                        for (int ch = 0; ch < 3; ++ch) {
                            const auto expected =
                                uint8_t(255.0f * std::clamp(srgb_encode(rgb[ch]), 0.0f, 1.0f));
                            ASSERT_EQ(bytes[(size_t(row) * n + column) * 3 + ch], expected)
                                << c.name << " face " << face << " level " << level << " at " << row << ","
                                << column << " channel " << ch;
                        }
                    }
            }
    }
}

}  // namespace
