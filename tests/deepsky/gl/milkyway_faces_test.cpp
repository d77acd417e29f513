// The computed Milky Way faces in GL: what a face texture holds, read back, against the CPU rule,
// and the rebuild with the second brightness when MILKYWAY changes from 1 to 2.
#include <gtest/gtest.h>

#include <vector>

#include "deepsky/milkyway_sky.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "script/mode_check.h"
#include "script/value_commands.h"
#include "script/view_params.h"
#include "support/gl_test_context.h"

namespace {

// Face side at level 0. Level j has N >> j texels per side, so the levels the tests read (0, 2 and
// 6) are 64, 16 and 1 texels across.
constexpr int N = 64;

// A map whose every level varies over the face, so that a wrong level or texel shows.
void fill_map(intensity_map& map, int channels, float scale) {
    // Starts from an empty map, so no level, size or flag from an earlier test carries over.
    map = intensity_map{};
    map.size = N;
    map.channels = channels;
    for (int j = 0; j < INTENSITY_MAP_LEVELS; ++j) {
        const int n = N >> j;
        // Six faces of n × n texels with `channels` values each. For example, level 1 with three
        // channels holds 6 × 32 × 32 × 3 = 18432 floats.
        map.levels[j].resize(size_t(6) * n * n * channels);
        // The value cycles through 0 … 0.98 in steps of 0.02, shifted by level, then scaled. For
        // example, i = 1 at level 0 gives 7 / 50 = 0.14, which is 0.007 for the 0.05 map.
        for (size_t i = 0; i < map.levels[j].size(); ++i)
            map.levels[j][i] = scale * float((i * 7 + size_t(j) * 13) % 50) / 50.0f;
    }
    map.loaded = true;
}

// Returns one level of a face texture as tightly packed RGB bytes, n × n × 3 long, in the layout
// that compute_milkyway_face_level fills.
std::vector<uint8_t> read_face(int face, int level) {
    const int n = N >> level;
    std::vector<uint8_t> bytes(size_t(n) * n * 3);
    glBindTexture(GL_TEXTURE_2D, milkyway_face_texture(face));
    // Rows of n × 3 bytes are not multiples of 4 for every n (level 6 has one 3-byte row). With
    // the default pack alignment of 4, GL would pad each row and write past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

class MilkywayFaces : public gl_test {
  protected:
    // Read when the fixture is constructed, before SetUp sets mode 1, so TearDown can put back the
    // mode the suite found.
    const int saved_mode = get_mode(MILKYWAY);
    void SetUp() override {
        gl_test::SetUp();
        // Three-channel map at 0.05 and one-channel map at 0.02.
        fill_map(gaia_map, 3, 0.05f);
        fill_map(halpha_map, 1, 0.02f);
        set_mode_if_valid(MILKYWAY, 1);
    }
    void TearDown() override {
        // Clearing milkyway_texture_loaded last makes the next test's ensure_milkyway_texture
        // build afresh.
        free_milkyway_textures();
        gaia_map = intensity_map{};
        halpha_map = intensity_map{};
        set_mode_if_valid(MILKYWAY, saved_mode);
        milkyway_texture_loaded = false;
        gl_test::TearDown();
    }
};

TEST_F(MilkywayFaces, face_texture_equals_the_cpu_rule) {
    // Faces 0, 3 and 5 at levels 0, 2 and 6 sample the first, a middle and the last face and
    // level. The bytes must match the CPU rule exactly.
    build_milkyway_cube_textures(N, true);
    const milkyway_face_params p = milkyway_params_for_mode(1);
    for (int face : {0, 3, 5})
        for (int level : {0, 2, 6}) {
            std::vector<uint8_t> expected;
            compute_milkyway_face_level(gaia_map, halpha_map, face, level, N >> level, p, expected);
            EXPECT_EQ(read_face(face, level), expected) << face << " " << level;
        }
}

TEST_F(MilkywayFaces, switching_to_mode_two_rebuilds_brighter) {
    milkyway_texture_loaded = false;
    ensure_milkyway_texture();
    const std::vector<uint8_t> one = read_face(1, 1);
    set_mode_if_valid(MILKYWAY, 2);
    // The mode change is followed by marking the faces stale, so the second
    // ensure_milkyway_texture rebuilds with the mode 2 parameters.
    mark_milkyway_textures_stale();
    ensure_milkyway_texture();
    const std::vector<uint8_t> two = read_face(1, 1);
    std::vector<uint8_t> expected;
    compute_milkyway_face_level(gaia_map, halpha_map, 1, 1, N / 2, milkyway_params_for_mode(2), expected);
    EXPECT_EQ(two, expected);
    int brighter = 0;
    for (size_t i = 0; i < one.size(); ++i) brighter += two[i] > one[i];
    // More than half of the 32 × 32 × 3 = 3072 bytes, that is more than 1536, must have grown from
    // mode 1 to mode 2.
    EXPECT_GT(brighter, int(one.size()) / 2);
}

// A brightness command leaves the textures in place; the next draw refills the six faces it has.
TEST_F(MilkywayFaces, a_brightness_command_refills_the_faces_on_the_next_draw) {
    milkyway_texture_loaded = false;
    ensure_milkyway_texture();
    unsigned names[6];
    // The texture names are kept to check later that the refill reuses the same six textures.
    for (int f = 0; f < 6; ++f) names[f] = milkyway_face_texture(f);
    float_command(COMMAND_SET_HALPHA_BRIGHTNESS, 4);
    EXPECT_TRUE(milkyway_texture_loaded) << "a brightness does not load the textures afresh";
    kvl_draw_struct view;
    view.main_mode = 0;
    draw_milkyway_layer(view);
    EXPECT_FALSE(milkyway_faces_dirty);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(milkyway_face_texture(f), names[f]) << f;
    std::vector<uint8_t> expected;
    // The expected bytes are computed after the brightness command, with the mode still 1.
    compute_milkyway_face_level(gaia_map, halpha_map, 2, 0, N, milkyway_params_for_mode(1), expected);
    EXPECT_EQ(read_face(2, 0), expected);
    // The factor is restored at the end of the body rather than in TearDown. All checks above are
    // EXPECTs, which do not stop the test, so this line always runs.
    halpha_brightness_factor[0] = 1;
}

}  // namespace
