// The sky from the ground without GL (mesh choice, night cut-off, colours, eclipse) and the shell's
// level of detail and fork-join.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/kvl_draw_struct.h"
#include "platform/thread_pool.h"
#include "surface/atmosphere_shell.h"
#include "surface/atmospheric_scattering.h"
#include "surface/emission_map.h"
#include "surface/emission_map_source.h"
#include "surface/sky_from_ground.h"

namespace {

using v3 = vector3<double>;

// The observer stands on the surface at +z, and the air reaches 20 scale heights up. The Sun lies
// in the x–z plane at the given altitude above the observer's horizon.
sky_params earth_sky(double sun_altitude_deg) {
    sky_params p;
    p.R = 6378136.6, p.H = 8000, p.N = 2.69e25, p.Ra = p.R + 20 * p.H, p.I = 20;
    p.observer = {0, 0, p.R};
    const double a = sun_altitude_deg * M_PI / 180;
    p.sun = {std::cos(a), 0, std::sin(a)};
    return p;
}

TEST(SkyFromGround, MeshChoiceFollowsTheFullViewAngle) {
    const double t = std::tan(30 * M_PI / 180);
    // With t = tan 30°, a square frustum stays under 90 degrees. Widening it to 16:9 takes the
    // full angle to about 91.5, past 90.
    EXPECT_LT(full_view_angle(60, t, t), 90);  // square: the frustum mesh
    EXPECT_NEAR(full_view_angle(60, t * 16 / 9, t), 91.5, 0.05);
    // Ring index 0 is the zenith and ring 30 the horizon. On ring 12, azimuth index 30 gives the
    // same direction as index 0.
    EXPECT_NEAR(hemisphere_direction(0, 7).z, 1, 1e-12);
    EXPECT_NEAR(hemisphere_direction(30, 7).z, 0, 1e-12);
    EXPECT_NEAR((hemisphere_direction(12, 30) - hemisphere_direction(12, 0)).norm(), 0, 1e-12);
}

TEST(SkyFromGround, FrustumMeshOnlyForANarrowViewOfOneCamera) {
    const double t = std::tan(30 * M_PI / 180);
    kvl_draw_struct draw;
    draw.view_angle = 60;
    draw.render_camera.near_frustum = frustum(float(-t), float(t), float(-t), float(t), 1, 100);
    EXPECT_TRUE(sky_uses_frustum_mesh(draw));
    // Any view kind other than 0 refuses the frustum mesh, as does a frustum too wide at 16:9.
    draw.view_kind = 1;  // a face of the dome master
    EXPECT_FALSE(sky_uses_frustum_mesh(draw));
    draw.view_kind = 0;
    draw.render_camera.near_frustum =
        frustum(float(-t * 16 / 9), float(t * 16 / 9), float(-t), float(t), 1, 100);
    EXPECT_FALSE(sky_uses_frustum_mesh(draw));
}

// Every returned direction keeps z ≥ 0. A ray that misses the sphere falls back to the zenith.
TEST(SkyFromGround, FrustumRaysMeetTheSkySphereAndStayAboveTheHorizon) {
    // The eye looks at the zenith: eye -z is local +z.
    const matrix3<double> up{{1, 0, 0, 0, -1, 0, 0, 0, -1}};
    const double t30 = std::tan(30 * M_PI / 180);
    const struct {
        const char* name;
        vector3<double> centre;
        double radius, x, y;
        v3 expected;
    } cases[] = {
        {"centred", {0, 0, 0}, 1, 0, 0, {0, 0, 1}},
        {"30 degrees off", {0, 0, 0}, 5, t30, 0, {0.5, 0, std::cos(30 * M_PI / 180)}},
        {"eye behind the centre", {0, 0, -0.5}, 1, 0, 0, {0, 0, 1}},
        {"missing the sphere", {0, 0, -10}, 1, 10, 0, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const v3 d = sky_frustum_direction(up, c.centre, c.radius, c.x, c.y);
        EXPECT_NEAR((d - c.expected).norm(), 0, 1e-4) << c.name << ": " << d.x << " " << d.y << " " << d.z;
        EXPECT_GE(d.z, 0) << c.name;
    }
    // Looking at the horizon along local +x, a ray 45 degrees down is lifted to the horizon.
    const matrix3<double> level{{0, 0, -1, -1, 0, 0, 0, 1, 0}};
    const v3 low = sky_frustum_direction(level, {0, 0, 0}, 1, 0, -1);
    EXPECT_NEAR((low - v3{1, 0, 0}).norm(), 0, 1e-4);
    EXPECT_GT(low.z, 0);
    // Off the centre the ray meets the sphere where its own direction would not: from half a radius
    // behind the centre a ray 30 degrees off the axis meets it 44.48 degrees from the centre's zenith.
    const v3 off = sky_frustum_direction(up, {0, 0, -0.5}, 1, t30, 0);
    EXPECT_NEAR(std::atan2(off.x, off.z) * 180 / M_PI, 44.48, 0.01);
}

TEST(SkyFromGround, NightCutOff) {
    // The cut-off falls between Sun altitudes of -25 and -26 degrees. A high Sun never trips it.
    EXPECT_FALSE(sky_below_night_cutoff(earth_sky(-25)));
    EXPECT_TRUE(sky_below_night_cutoff(earth_sky(-26)));
    EXPECT_FALSE(sky_below_night_cutoff(earth_sky(40)));
}

TEST(SkyFromGround, NoonSkyIsBlueAndWhitensTowardTheHorizon) {
    const sky_params noon = earth_sky(70);
    const vector3<float> zenith = sky_linear_color(noon, {0, 0, 1}, 1);
    // Near the horizon the red-to-blue ratio must exceed the zenith's, so the sky whitens. The
    // displayed colour keeps full opacity.
    const vector3<float> horizon = sky_linear_color(noon, v3{0, 1, 0.02}.normalized(), 1);
    EXPECT_GT(zenith.z, zenith.x);
    EXPECT_GT(horizon.x / horizon.z, zenith.x / zenith.z);
    const auto shown = sky_display_color(zenith);
    EXPECT_EQ(shown[3], 1);
    EXPECT_GT(shown[2], shown[0]);
}

TEST(SkyFromGround, OpacityGrowsWithBrightness) {
    // Black is fully transparent and a faint blue fully opaque. Even NaN input must not give a NaN
    // alpha.
    EXPECT_EQ(sky_display_color({0, 0, 0})[3], 0);
    EXPECT_EQ(sky_display_color({0, 0, 0.1f})[3], 1);
    const float nan = std::nanf("");
    const auto safe = sky_display_color({nan, nan, nan});
    EXPECT_FALSE(std::isnan(safe[3]));
}

TEST(SkyFromGround, TotalEclipseLeavesOnlyTheSecondOrderShare) {
    sky_params p = earth_sky(50);
    const v3 d = v3{0.3, 0.2, 1}.normalized();
    // A last argument of 0 shades out the first-order light completely.
    EXPECT_EQ(sky_linear_color(p, d, 0).z, 0);
    // A constant table: its share outside the shading is a twentyfifth.
    emmap_table t;
    t.n = 2, t.m = 2, t.r_min = p.R, t.r_max = p.Ra, t.H_e = 8000, t.N_e = 0, t.chi_max = 2;
    t.axis = {t.r_min, t.r_max};
    t.S.assign(4, {1e-9f, 1e-9f, 1e-9f});
    t.loaded = true;
    // sky_linear_color reads the global emission_map, so the table is installed here and cleared
    // at the end to keep other tests unaffected.
    emission_map = t;
    p.second_term = true;
    const vector3<float> total = sky_linear_color(p, d, 0), open = sky_linear_color(p, d, 1);
    const float second = calc_emmap_scattering(p.observer, d, p.sun).z;
    EXPECT_NEAR(total.z, second * 0.04f * p.I, 1e-6f * total.z);
    EXPECT_GT(open.z, total.z);
    emission_map = emmap_table{};
}

TEST(AtmosphereShell, StrideTable) {
    // Stride thresholds: below 0.01 the stride is 0, at 0.01 it is 4, at 0.03 it is 2, and at 0.2
    // it is 1.
    EXPECT_EQ(shell_stride(0.004f), 0);
    EXPECT_EQ(shell_stride(0.01f), 4);
    EXPECT_EQ(shell_stride(0.03f), 2);
    EXPECT_EQ(shell_stride(0.2f), 1);
}

atmosphere_shell_params earth_from(double radii, int stride) {
    atmosphere_shell_params p;
    p.stride = stride;
    // D is the eye's distance, given as a multiple of the radius R. The air reaches 6 scale
    // heights up.
    p.R = 6378136.6f, p.H = 8000, p.Ra = p.R + 6 * p.H, p.D = float(radii * p.R);
    p.s = 1, p.m = 1 + 6 * p.H / p.R, p.N = 2.69e25f, p.I = 6;
    const v3 sun = v3{1, 0.3, 0.5}.normalized();
    p.sun[0] = float(sun.x), p.sun[1] = float(sun.y), p.sun[2] = float(sun.z);
    // Called last, after the radii, distance and Sun direction have been filled in.
    set_shell_angles(p);
    return p;
}

// Also the test a ThreadSanitizer build runs: the workers share the parameters, the second-order
// table and its arc cosine lookup, and write disjoint rows.
TEST(AtmosphereShell, SlicesGiveTheSameArrays) {
    emmap_grid g;
    // A small grid keeps building the second-order table quick.
    g.shells = 4, g.angles = 4, g.polar_steps = 2, g.azimuth_steps = 4, g.samples = 8;
    const emmap_table table = build_emmap_table(6378136.6, g);
    for (bool second_term : {false, true})
        for (int stride : {1, 2}) {
            atmosphere_shell_params p = earth_from(3, stride);
            p.second_term = second_term;
            emission_map = second_term ? table : emmap_table{};
            set_atmosphere_work(nullptr);
            calc_atmosphere_mesh_threadpool(p, 1);
            // Taken by value, because the shared arrays are overwritten by each later run.
            const atmosphere_shell_mesh one = atmosphere_shell_arrays();
            // This index is the first vertex of band row 8. Its blue must be positive so the
            // equality checks below compare real colours, not zeros.
            EXPECT_GT(one.band_colours[size_t(8 * SHELL_AZIMUTHS)][2], 0);
            thread_pool_work* work =
                create_thread_pool_work(atmosphere_work_callback, atmosphere_work_context());
            for (int slices : {3, 17, 128}) {
                // The 17-slice run goes without a work object, while 3 and 128 slices run on the
                // pool. Every run must match the single-slice arrays exactly.
                set_atmosphere_work(slices == 17 ? nullptr : work);
                calc_atmosphere_mesh_threadpool(p, slices);
                const atmosphere_shell_mesh& many = atmosphere_shell_arrays();
                EXPECT_EQ(many.band_colours, one.band_colours) << slices << second_term;
                EXPECT_EQ(many.cap_colours, one.cap_colours) << slices << second_term;
                EXPECT_EQ(many.band_vertices, one.band_vertices) << slices << second_term;
            }
            // Detached first, so the shell no longer refers to the work object when it is closed.
            set_atmosphere_work(nullptr);
            close_thread_pool_work(work);
        }
    // The table's share shows: the walk ran on the workers.
    atmosphere_shell_params p = earth_from(3, 1);
    calc_atmosphere_mesh_threadpool(p, 1);
    const float without = atmosphere_shell_arrays().band_colours[size_t(8 * SHELL_AZIMUTHS)][2];
    p.second_term = true;
    calc_atmosphere_mesh_threadpool(p, 1);
    EXPECT_GT(atmosphere_shell_arrays().band_colours[size_t(8 * SHELL_AZIMUTHS)][2], without);
    // Cleared so later tests start with an empty table.
    emission_map = emmap_table{};
}

}  // namespace
