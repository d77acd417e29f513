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
#include "display/space_view.h"
#include "script/switches.h"
#include "support/gl_test_context.h"

namespace {

// Every recorder appends here in call order; SetUp empties it and the gate test clears it between
// runs.
std::vector<std::string> calls;

// The near clip distance of the projection loaded now.
double projection_near() {
    double p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    return p[14] / (p[10] - 1);
}

// A structural literal type, so a string literal can be a template argument; N counts the
// terminating null, which copy_n copies, leaving text null-terminated.
template <int N>
struct name {
    char text[N];
    constexpr name(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// Each distinct label makes its own capture-free function, so it can be stored in a service slot
// as a plain function.
template <name n>
void layer(const kvl_draw_struct&) {
    calls.push_back(n.text);
}

template <name n>
void cloud(const kvl_draw_struct&, float base_size) {
    // 1.7 is the base size the view is expected to pass; any other size marks the entry so the
    // expected list no longer matches.
    calls.push_back(std::string(n.text) + (base_size == 1.7f ? "" : " at another size"));
}

// The far pass leaves its depth behind at a quarter; the near pass must find it cleared, and each
// pass on its own projection.
std::string orbits_entry(const kvl_draw_struct& draw) {
    const bool near = draw.use_near_planes;
    // The projection loaded must match the near plane of whichever frustum this pass uses, within
    // 0.1 % of it.
    const double expected = near ? draw.render_camera.near_frustum.near : draw.render_camera.far_frustum.near;
    std::string entry = std::abs(projection_near() - expected) < 1e-3 * expected ? "orbits" : "orbits wrong projection";
    float depth = 0;
    // Reads the depth at pixel (0, 0) to see what the previous pass left behind.
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    if (near) return entry + (depth == 1 ? " over cleared depth" : " over the far depth");
    // Only the far pass gets here: it fills the depth buffer with 0.25 and restores the clear
    // value 1, so a near pass finding 1 proves the view cleared depth between passes.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1);
    return entry;
}

void install_recorders() {
    space_view_services& s = space_view_calls;
    // Starts from a value-initialised set, so only the services assigned below record anything.
    s = {};
    s.clear_milky_way_drawn_flag = [] { calls.push_back("clear milky way flag"); };
    s.milkyway_layer = layer<"milky way">;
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
    // A lambda, because the entry depends on the pass's draw state and the depth buffer.
    s.orbits = [](const kvl_draw_struct& draw) { calls.push_back(orbits_entry(draw)); };
    // The scene's own backgrounds ask for their textures; none is loaded, so they draw nothing.
    s.galactic_center_texture = [] {
        calls.push_back("galactic centre");
        // Texture 0, so none is loaded.
        return 0u;
    };
    s.cmb_texture = [] {
        calls.push_back("cmb");
        return 0u;
    };
}

class SpaceViewLayers : public gl_test {
  protected:
    seam_guard<space_view_services> guard{space_view_calls};
    kvl_draw_struct draw;

    void SetUp() override {
        gl_test::SetUp();
        install_recorders();
        calls.clear();
        clear_all_switches();
        // Milky way mode 0 keeps the milky way layer off unless a test turns it on.
        set_mode_if_valid(MILKYWAY, 0);
        draw.main_mode = MODE_MAIN_SPACE;
        draw.world_to_gl = 1;
        // A 64 by 64 default camera supplies both the near and the far frustum that orbits_entry
        // checks against.
        draw.render_camera = default_render_camera(64, 64);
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
    // Milky way mode 1 is the one extra gate besides the switches needed to draw the milky way
    // layer.
    ASSERT_TRUE(set_mode_if_valid(MILKYWAY, 1));
    draw_space_view(draw);
    // The far pass runs from the milky way flag to the plain orbits entry; the near pass repeats
    // the point clouds, lines, asterisms and trajectories, finds depth cleared at orbits, and ends
    // with the ecliptic grid.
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
                                               "cmb",
                                               "galaxies",
                                               "cmb",
                                               "orbits",
                                               "quasars",
                                               "cmb",
                                               "galaxies",
                                               "cmb",
                                               "constellation lines",
                                               "asterisms",
                                               "asterism names",
                                               "trajectories",
                                               "orbits over cleared depth",
                                               "ecliptic grid"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(draw.use_near_planes) << "the passes work on copies";
}

TEST_F(SpaceViewLayers, EverythingOffLeavesTheUngatedLayers) {
    draw_space_view(draw);
    // With every switch off and milky way mode 0, the flag clear, the constellation and asterism
    // layers and orbits still draw in both passes.
    const std::vector<std::string> expected = {"clear milky way flag",
                                               "constellation lines",
                                               "constellation boundaries",
                                               "constellation illustrations",
                                               "constellation names",
                                               "asterisms",
                                               "asterism names",
                                               "orbits",
                                               "constellation lines",
                                               "asterisms",
                                               "asterism names",
                                               "orbits over cleared depth"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SpaceViewLayers, EachGateOpensOnlyItsLayers) {
    const struct {
        std::vector<int> switches;
        // Each row turns on only its switches and lists the entries it adds to the all-off run;
        // trajectories need both spacecraft switches, and cmb appears twice per pass.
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
        {{SWITCH_CMB_DISP}, {"cmb", "cmb", "cmb", "cmb"}},
    };
    draw_space_view(draw);
    // The all-off call list, against which each row's extra entries are found.
    const std::vector<std::string> base = calls;
    for (const auto& row : rows) {
        clear_all_switches();
        for (int id : row.switches) set_switch_bit(id, true);
        calls.clear();
        draw_space_view(draw);
        std::vector<std::string> added;
        // A greedy subsequence match: a call equal to the next base entry advances b, any other is
        // added; base [a, b] against calls [a, x, b] leaves b at 2 and added [x].
        size_t b = 0;
        for (const std::string& c : calls) {
            if (b < base.size() && c == base[b])
                ++b;
            else
                added.push_back(c);
        }
        // Every base entry must still appear, in order, so no switch suppresses an ungated layer.
        EXPECT_EQ(b, base.size()) << row.switches.front();
        // Streaming the first switch id names the failing row.
        EXPECT_EQ(added, row.added) << row.switches.front();
    }
}

}  // namespace
