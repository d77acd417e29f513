// The order of the space view's layers, recorded through its seam: the far pass, the depth clear,
// then the near pass, each layer where it belongs and gated by its switch or mode, and each pass on
// its own projection and plane set.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/seam.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/render_camera_setup.h"
#include "scene/space_view.h"
#include "script/switches.h"
#include "support/gl_test_context.h"

namespace {

// This is the shared log that every recorder appends to. SetUp clears it, and each test compares
// it with the order it expects.
std::vector<std::string> calls;

// The near clip distance of the projection loaded now.
double projection_near() {
    double p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // In OpenGL's column-major perspective matrix, p[10] is -(f+n)/(f-n) and p[14] is -2fn/(f-n).
    // The denominator p[10] - 1 is -2f/(f-n), so the quotient reduces to n.
    return p[14] / (p[10] - 1);
}

// This wrapper lets a string literal be a template argument. N counts the terminating null, which
// copy_n copies, so text works as a C string.
template <int N>
struct name {
    char text[N];
    constexpr name(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// Each instantiation is a distinct function logging its fixed name, so one template supplies a
// separate recorder for every layer pointer.
template <name n>
void layer(const kvl_draw_struct&) {
    calls.push_back(n.text);
}

template <name n>
void cloud(const kvl_draw_struct&, float base_size) {
    // This logs the cloud's name, adding a marker when the base size is not 1.7, so a wrong size
    // shows up in the expected lists.
    calls.push_back(std::string(n.text) + (base_size == 1.7f ? "" : " at another size"));
}

void install_recorders() {
    space_view_services& s = space_view_calls;
    // Resetting to {} first leaves every service not assigned below empty.
    s = {};
    s.clear_milky_way_drawn_flag = [] { calls.push_back("clear milky way flag"); };
    s.milkyway_layer = layer<"milky way">;
    s.galactic_center_background = layer<"galactic centre">;
    s.celestial_grid = layer<"celestial grid">;
    s.galactic_grid = layer<"galactic grid">;
    s.ecliptic_grid = layer<"ecliptic grid">;
    s.constellation_lines = layer<"constellation lines">;
    s.constellation_boundaries = layer<"constellation boundaries">;
    s.constellation_illustrations = layer<"constellation illustrations">;
    s.constellation_names = layer<"constellation names">;
    s.asterisms = layer<"asterisms">;
    s.asterism_names = layer<"asterism names">;
    s.spacecraft_trajectories = layer<"trajectories">;
    s.qso_point_cloud = cloud<"quasars">;
    s.galaxy_point_cloud = cloud<"galaxies">;
    s.cmb_half = [](const kvl_draw_struct&, bool first) { calls.push_back(first ? "cmb 1" : "cmb 2"); };
    s.orbits = layer<"orbits">;
    s.sorted_list = [](const kvl_draw_struct& draw, bool near) {
        // The near pass must draw with use_near_planes set and the far pass without it. The loaded
        // projection's near distance must be within 0.1% of that pass's frustum. Any mismatch is
        // appended to the logged name so that list comparisons expose it.
        const bool planes_match = draw.use_near_planes == near;
        const double expected =
            near ? draw.render_camera.near_frustum.near : draw.render_camera.far_frustum.near;
        const bool projection_match = std::abs(projection_near() - expected) < 1e-3 * expected;
        calls.push_back(std::string(near ? "near list" : "far list") + (planes_match ? "" : " wrong planes") +
                        (projection_match ? "" : " wrong projection"));
    };
    s.clear_depth = [] { calls.push_back("depth clear"); };
    s.scale_square = layer<"scale square">;
}

// The tests run on a GL context from gl_test. The seam guard restores space_view_calls after each
// test. SetUp installs the recorders, clears switches and Milky Way mode, and gives a 64 × 64
// space-view camera.
class SpaceViewLayers : public gl_test {
  protected:
    seam_guard<space_view_services> guard{space_view_calls};
    kvl_draw_struct draw;

    void SetUp() override {
        gl_test::SetUp();
        install_recorders();
        calls.clear();
        clear_all_switches();
        // With Milky Way mode off, the Milky Way layer is gated out unless a test turns it on.
        set_mode_if_valid(MILKYWAY, 0);
        draw.main_mode = MODE_MAIN_SPACE;
        draw.world_to_gl = 1;
        draw.render_camera = default_render_camera(64, 64);
        // Starting from true lets the first test check that drawing leaves the caller's flag as it
        // was.
        draw.use_near_planes = true;
    }
    void TearDown() override {
        clear_all_switches();
        set_mode_if_valid(MILKYWAY, 0);
        gl_test::TearDown();
    }
};

TEST_F(SpaceViewLayers, EverythingOnDrawsEveryLayerInPassOrder) {
    for (int id : {SWITCH_GALACTIC_CENTER_BG_DISP, SWITCH_GRID_CELESTIAL_DISP, SWITCH_GRID_GALACTIC_DISP,
                   SWITCH_GRID_ECLIPTIC_DISP, SWITCH_SPACECRAFT_DISP, SWITCH_SPACECRAFT_TRAJECTORY,
                   SWITCH_QSO_DISP, SWITCH_DISTANT_GALAXY_DISP, SWITCH_CMB_DISP, SWITCH_SCALE_SQUARE_DISP})
        set_switch_bit(id, true);
    // set_mode_if_valid must accept mode 1, or the expected list below would not apply.
    ASSERT_TRUE(set_mode_if_valid(MILKYWAY, 1));
    draw_space_view(draw);
    // The far pass draws the background layers, clouds and orbits, then the far list. After the
    // depth clear, the near pass repeats the clouds, constellation lines, asterisms and
    // trajectories. The ecliptic grid and scale square come last, after the near list and orbits.
    const std::vector<std::string> expected = {"clear milky way flag",
                                               "milky way",
                                               "galactic centre",
                                               "celestial grid",
                                               "galactic grid",
                                               "constellation lines",
                                               "constellation boundaries",
                                               "constellation illustrations",
                                               "constellation names",
                                               "asterisms",
                                               "asterism names",
                                               "trajectories",
                                               "quasars",
                                               "cmb 1",
                                               "galaxies",
                                               "cmb 2",
                                               "orbits",
                                               "far list",
                                               "depth clear",
                                               "quasars",
                                               "cmb 1",
                                               "galaxies",
                                               "cmb 2",
                                               "constellation lines",
                                               "asterisms",
                                               "asterism names",
                                               "trajectories",
                                               "near list",
                                               "orbits",
                                               "ecliptic grid",
                                               "scale square"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(draw.use_near_planes) << "the passes work on copies";
}

TEST_F(SpaceViewLayers, EverythingOffLeavesTheUngatedLayers) {
    // With no switches and Milky Way mode 0, only the layers that no switch or mode gates remain,
    // in both passes.
    draw_space_view(draw);
    const std::vector<std::string> expected = {"clear milky way flag",
                                               "constellation lines",
                                               "constellation boundaries",
                                               "constellation illustrations",
                                               "constellation names",
                                               "asterisms",
                                               "asterism names",
                                               "orbits",
                                               "far list",
                                               "depth clear",
                                               "constellation lines",
                                               "asterisms",
                                               "asterism names",
                                               "near list",
                                               "orbits"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SpaceViewLayers, EachGateOpensOnlyItsLayers) {
    // Each row lists the switches that are turned on and the calls they add over the base. A
    // spacecraft switch alone adds nothing, since trajectories need both.
    const struct {
        std::vector<int> switches;
        std::vector<std::string> added;  // in the order they appear
    } rows[] = {
        {{SWITCH_GALACTIC_CENTER_BG_DISP}, {"galactic centre"}},
        {{SWITCH_GRID_CELESTIAL_DISP}, {"celestial grid"}},
        {{SWITCH_GRID_GALACTIC_DISP}, {"galactic grid"}},
        {{SWITCH_GRID_ECLIPTIC_DISP}, {"ecliptic grid"}},
        {{SWITCH_SPACECRAFT_DISP}, {}},
        {{SWITCH_SPACECRAFT_TRAJECTORY}, {}},
        {{SWITCH_SPACECRAFT_DISP, SWITCH_SPACECRAFT_TRAJECTORY}, {"trajectories", "trajectories"}},
        {{SWITCH_QSO_DISP}, {"quasars", "quasars"}},
        {{SWITCH_DISTANT_GALAXY_DISP}, {"galaxies", "galaxies"}},
        {{SWITCH_CMB_DISP}, {"cmb 1", "cmb 2", "cmb 1", "cmb 2"}},
        {{SWITCH_SCALE_SQUARE_DISP}, {"scale square"}},
    };
    // The base is the all-off run from the previous test's state, recorded once.
    draw_space_view(draw);
    const std::vector<std::string> base = calls;
    for (const auto& row : rows) {
        // Switches are cleared per row, so each row's additions come from its own switches only.
        clear_all_switches();
        for (int id : row.switches) set_switch_bit(id, true);
        calls.clear();
        draw_space_view(draw);
        std::vector<std::string> added;
        // Each call is matched against the next unmatched base entry: a match advances b, and
        // anything else is recorded as added. For the ecliptic row, every base entry matches in
        // turn and "ecliptic grid" is left over.
        size_t b = 0;
        for (const std::string& c : calls) {
            if (b < base.size() && c == base[b])
                ++b;
            else
                added.push_back(c);
        }
        // b reaching the end of the base means every ungated layer still appears, in its order.
        EXPECT_EQ(b, base.size()) << row.switches.front();
        EXPECT_EQ(added, row.added) << row.switches.front();
    }
}

}  // namespace
