// The scene camera and the view's drawing context: the space-view eye distance, surface tilt,
// interpolation with extra turns, frusta against the projection, the sky values, geodetic sites and
// the Earth's rotation against ERFA, the view angle and the guards on scale and angle.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/angle_units.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/current_time.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_math.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"
#include "support/planet_records.h"

namespace {

constexpr double planet_radius_km = 6000;
constexpr double km = KM_IN_PC_EXACT;

// The fixture saves the global mode array, view scale and site that tests change, and TearDown
// restores them. SetUp places every planet at (1, 2, 3) with the same radius and registers one
// planet, one satellite and one star. It then targets the planet in space mode with the identity
// orientation.
class Camera : public ::testing::Test {
  protected:
    planet_records_guard planet_records;
    int saved_modes[MODE_COUNT];
    // This is captured when the fixture is constructed, before SetUp or any set_scale call, so
    // TearDown can put the global back.
    double saved_scale = view_scale;

    void SetUp() override {
        for (int i = 0; i < MODE_COUNT; ++i) saved_modes[i] = mode_array[i];
        // Every planet sits at (1, 2, 3), so eye distances are measured from that point rather
        // than from the origin.
        for (vector3<double>& p : planet_positions) p = {1, 2, 3};
        set_plain_planets(9, planet_radius_km);
        clear_scene_objects();
        body_rotations.clear();
        // The returned scene indices are the values that mode_array[TARGET] takes in the tests.
        planet = register_object(kvl_object(OBJECT_PLANET, 4, 0, 0), "PLANET");
        satellite = register_object(kvl_object(OBJECT_SATELLITE, 0, 0, 0), "SAT");
        star = register_object(kvl_object(OBJECT_STAR, 50, 0, 0), "STAR");
        mode_array[TARGET] = planet;
        // No separate view target, not landed, space view: apply_surface_tilt acts in this state,
        // and the tilt test toggles away from it.
        mode_array[VIEW_TARGET] = -1;
        mode_array[VIEW_TARGET_MODE] = 0;
        mode_array[LANDING] = 0;
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        set_observer_orientation(quaternion<double>{1, 0, 0, 0});
    }
    void TearDown() override {
        for (int i = 0; i < MODE_COUNT; ++i) mode_array[i] = saved_modes[i];
        clear_scene_objects();
        body_rotations.clear();
        view_scale = saved_scale;
        set_view_angle(45);
        move_location_to(float(saved_site.longitude), float(saved_site.latitude));
    }
    // Like saved_scale, this is taken at construction, before SetUp or a test moves the site.
    location saved_site = current_location();
    int planet = -1, satellite = -1, star = -1;
};

// Returns the rotation angle between two quaternions. The absolute dot product over the product of
// norms is the cosine of half the angle, and the absolute value treats q and -q as one rotation.
// Clamping at 1 keeps acos defined when rounding pushes c just above 1. Example: identity against
// (-h, 0, 0, -h) gives c = h ≈ 0.7071, a half angle of 45°, and a result of 90°.
double angle_between(const quaternion<double>& a, const quaternion<double>& b) {
    const double c =
        std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) / std::sqrt(a.norm2() * b.norm2());
    return 2 * std::acos(std::min(c, 1.0));
}

// At scale 1, gl_per_pc is 2000, so the eye stands 617.3 / 2000 = 0.30865 world units beyond the
// surface. That makes its distance from (1, 2, 3) equal to 0.30865 plus the radius in world units.
// The same relation must hold from 1e-6 up to 1e9.
TEST_F(Camera, SpaceEyeStandsScreenAndObjectDepthBehindTheTargetSurfaceAtEveryScale) {
    for (const double scale : {1e-6, 1e-3, 1.0, 250.0, 1e9}) {
        set_scale(scale);
        // Each scale here must be stored unchanged before the distance is checked; a clamped value
        // would make the expectation meaningless.
        ASSERT_EQ(current_scale(), scale);
        const camera_state c = update_scene_state()->camera;
        const double gl_per_pc = 2000 / scale;  // ScreenW 180
        const double expected = (217.3 + 400) / gl_per_pc + planet_radius_km * km;
        EXPECT_NEAR((c.position - vector3<double>{1, 2, 3}).norm(), expected, expected * 1e-6) << scale;
        EXPECT_NEAR(c.world_to_gl, gl_per_pc, gl_per_pc * 1e-12);
    }
}

// Drawing reads the frame's record many times: only the frame's update may move time or the camera.
TEST_F(Camera, ReadingTheFrameRecordChangesNothingUntilTheNextUpdate) {
    const double saved_jd = current_jd();
    set_scale(1);
    set_pending_jd(2451545.0);
    // The record is copied rather than held by pointer, so the later comparisons keep this
    // update's values.
    const frame_parameters placed = *update_scene_state();
    EXPECT_FALSE(time_change_pending());
    EXPECT_EQ(placed.julian_date, 2451545.0);

    // A new date and scale are queued without an update; readers of the current record and
    // get_scene_camera must still see the old ones.
    set_pending_jd(2451546.0);
    set_scale(250);
    const frame_parameters* read = current_scene_state();
    EXPECT_TRUE(time_change_pending());
    EXPECT_EQ(read->julian_date, placed.julian_date);
    EXPECT_EQ((read->camera.position - placed.camera.position).norm(), 0);
    EXPECT_EQ(get_scene_camera().world_to_gl, placed.camera.world_to_gl);

    const frame_parameters* updated = update_scene_state();
    EXPECT_FALSE(time_change_pending());
    EXPECT_EQ(updated->julian_date, 2451546.0);
    // Scale 250 puts the eye further from the surface, so after the update the position must
    // differ.
    EXPECT_GT((updated->camera.position - placed.camera.position).norm(), 0);
    // The queued date is restored and applied so later tests start from the saved time.
    set_pending_jd(saved_jd);
    update_positions_if_time_changed();
}

TEST_F(Camera, SurfaceTiltEasesFromTwoRadiiToNinetyFiveDegreesAtTheSurface) {
    const double r = 2;
    // Tilt is zero at two radii and beyond and reaches the full 95° by 1.002 radii. Between those,
    // at 1.3 radii, it lies strictly between the two.
    EXPECT_EQ(surface_tilt_angle(2 * r, r), 0);
    EXPECT_EQ(surface_tilt_angle(5 * r, r), 0);
    EXPECT_NEAR(surface_tilt_angle(1.002 * r, r) * RAD_TO_DEG, 95, 1e-9);
    EXPECT_NEAR(surface_tilt_angle(r, r) * RAD_TO_DEG, 95, 1e-9);
    const double mid = surface_tilt_angle(1.3 * r, r);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 95 * DEG_TO_RAD);

    // This point is 1.001 radii from the planet's centre at (1, 2, 3), inside the full-tilt range.
    const vector3<double> near{1 + 1.001 * planet_radius_km * km, 2, 3};
    const quaternion<double> q{1, 0, 0, 0};
    EXPECT_NEAR(angle_between(apply_surface_tilt(near, q), q) * RAD_TO_DEG, 95, 1e-6);
    // Landing, or switching to the planetarium view, leaves the orientation untouched.
    mode_array[LANDING] = 1;
    EXPECT_EQ(apply_surface_tilt(near, q), q);
    mode_array[LANDING] = 0;
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    EXPECT_EQ(apply_surface_tilt(near, q), q);
}

TEST_F(Camera, SlerpWithExtraTurns) {
    const double h = std::sqrt(0.5);
    const quaternion<double> q0{1, 0, 0, 0};
    const quaternion<double> q1{-h, 0, 0, -h};  // 90 degrees about z, stored with a negative dot
    // With no extra turns the path is the short one despite the negative dot product. Halfway is
    // 45° from the start, where a walk along the long way round would give 135°.
    const quaternion<double> mid = slerp_with_extra_rotation(q0, q1, 0.5, 0);
    EXPECT_NEAR(angle_between(mid, q0) * RAD_TO_DEG, 45, 1e-9);

    // One extra turn: the same end rotation, after walking 90 + 360 degrees.
    EXPECT_NEAR(angle_between(slerp_with_extra_rotation(q0, q1, 1.0, 1), q1), 0, 1e-7);
    // Summing the angle between 200 successive samples measures the path actually walked. The 90°
    // of the end rotation plus one full 360° turn gives 450.
    double walked = 0;
    quaternion<double> last = q0;
    for (int i = 1; i <= 200; ++i) {
        const quaternion<double> q = slerp_with_extra_rotation(q0, q1, i / 200.0, 1);
        walked += angle_between(q, last);
        last = q;
    }
    EXPECT_NEAR(walked * RAD_TO_DEG, 450, 0.01);
}

// Builds the drawing context for an 800 × 600 viewport with its top-left corner at (10, 20), from
// the camera of a fresh scene update. Kind 0 is the ordinary view, and the sky test treats kinds 1
// and 2 as cube faces.
kvl_draw_struct make_view(int view_kind) {
    view_request view;
    view.view_kind = view_kind;
    view.camera = default_render_camera(800, 600);
    view.left = 10;
    view.top = 20;
    view.right = 810;
    view.bottom = 620;
    kvl_draw_struct draw;
    setup_render_camera(draw, view, update_scene_state()->camera);
    return draw;
}

TEST_F(Camera, FrustumPlanesAndProjectionAgree) {
    set_scale(1);
    set_observer_orientation(quaternion<double>{0.9, 0.1, -0.3, 0.2});
    const kvl_draw_struct draw = make_view(0);
    const frustum& f = draw.render_camera.near_frustum;
    // The frustum spans ScreenW on the shorter side at ScreenZ, scaled to NearZ.
    EXPECT_NEAR(f.top - f.bottom, 180 * 30 / 217.3, 1e-3);
    // The viewport's width-to-height ratio, 800 / 600, carries over to the frustum because the
    // vertical span is the one fixed by ScreenW.
    EXPECT_NEAR((f.right - f.left) / (f.top - f.bottom), 800.0 / 600, 1e-6);

    // A point on the left plane, halfway up, twice the near distance deep (eye space, GL units).
    const double depth = 2 * f.near;
    // Scaling the near-plane left edge and mid height by depth / near keeps the point on the left
    // plane, halfway up, at z = -2 near.
    const vector3<double> eye{f.left * depth / f.near, 0.5 * (f.bottom + f.top) * depth / f.near, -depth};
    // Subtracting eye_translation and then applying eye_to_world takes the eye-space point back to
    // world coordinates.
    const vector3<double> world = draw.eye_to_world * (eye - draw.eye_translation);
    // Plane 0 is the left plane and plane 4 the near plane, as the checks below use them. A point
    // beyond the left plane gives a positive signed value.
    const auto [normals, offsets] = current_planes(draw);
    EXPECT_NEAR(dot(normals[0], world) + offsets[0], 0, 1e-9);
    // That point must land on the viewport's left edge at half its height, so the planes and the
    // projection agree.
    const vector3<float> w = project_to_window(draw, world);
    EXPECT_NEAR(w.x, draw.viewport.left, 1e-2);
    EXPECT_NEAR(w.y, draw.viewport.top + draw.viewport.height / 2.0, 1e-2);
    // Further left is outside; the target in front is inside every plane of the near pass.
    const vector3<double> outside =
        draw.eye_to_world * (eye + vector3<double>{-5, 0, 0} - draw.eye_translation);
    EXPECT_GT(dot(normals[0], outside) + offsets[0], 0);
    const vector3<double> on_near =
        draw.eye_to_world * (vector3<double>{0, 0, -f.near} - draw.eye_translation);
    EXPECT_NEAR(dot(normals[4], on_near) + offsets[4], 0, 1e-9);
    // origin_distance must equal the camera's distance from the world origin exactly.
    EXPECT_NEAR(draw.origin_distance, draw.camera.position.norm(), 0);
}

TEST_F(Camera, CubeFaceViewsUseTheUnshiftedSky) {
    set_view_angle(90);
    for (const int kind : {1, 2}) {
        const kvl_draw_struct draw = make_view(kind);
        // Cube-face kinds 1 and 2 use the sky radius 2e9 × 0.001 in float, with no eye offset.
        // Kind 0 at 90° gets radius 1e6 with offset -1e6, matching the 90° row of the next test.
        EXPECT_EQ(draw.sky_radius, 2e9f * 0.001f) << kind;
        EXPECT_EQ(draw.sky_eye_offset, 0) << kind;
    }
    const kvl_draw_struct ordinary = make_view(0);
    EXPECT_NEAR(ordinary.sky_radius, 1e6, 1);
    EXPECT_NEAR(ordinary.sky_eye_offset, -1e6, 1);
}

TEST_F(Camera, ViewAngleSetsSkyRadiusAndEyeOffset) {
    // f = 2e6 is the sky radius at 45°, and wider angles shrink it: 0.7457 f at 60° and f / 2 at
    // 90°. The eye offset is radius - f, so 0 at 45° and -1e6 at 90°. sky_magnification returns
    // radius / f.
    const double f = 2e6;
    const struct {
        float angle;
        double radius;
    } cases[] = {{45, f}, {60, 0.7457 * f}, {90, f / 2}};
    for (const auto& c : cases) {
        set_view_angle(c.angle);
        EXPECT_EQ(view_angle, c.angle);
        EXPECT_NEAR(planetarium_sky_radius, c.radius, f * 1e-4) << c.angle;
        EXPECT_NEAR(planetarium_eye_offset, c.radius - f, f * 1e-4) << c.angle;
        EXPECT_NEAR(sky_magnification(planetarium_sky_radius), c.radius / f, 1e-4) << c.angle;
    }
    EXPECT_EQ(sky_magnification(0), 0);
}

TEST_F(Camera, ScaleAndAngleRejectWhatWouldBreakTheCamera) {
    mode_array[TARGET] = star;
    set_scale(5);
    // Zero, negative, infinite and NaN scales are ignored, so the scale of 5 stays.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        set_scale(bad);
        EXPECT_EQ(current_scale(), 5) << bad;
    }
    // A scale that is too large is clamped to 2e13 rather than rejected, and previous_scale keeps
    // the value from before the call.
    set_scale(1e20);
    EXPECT_EQ(current_scale(), 2e13);
    EXPECT_EQ(previous_scale(), 5);
    mode_array[TARGET] = planet;  // the lower bound: 0.0005 of the planet's radius
    set_scale(1e-20);
    // With the planet as target, the lower bound is 0.0005 × 6000 km = 3 km in world units.
    EXPECT_NEAR(current_scale(), 0.0005 * planet_radius_km * km, 1e-25);

    set_view_angle(60);
    // Zero, negative, 360 and above, and NaN angles leave the view angle at 60, and the sky radius
    // stays finite.
    for (const float bad : {0.0f, -10.0f, 360.0f, 400.0f, std::nanf("")}) {
        set_view_angle(bad);
        EXPECT_EQ(view_angle, 60) << bad;
        EXPECT_TRUE(std::isfinite(planetarium_sky_radius));
    }
}

TEST_F(Camera, GeodeticSiteMatchesErfaOnGrs80) {
    const struct {
        double lon, lat, height;
    } sites[] = {{0, 0, 0}, {139.74, 35.65, 40}, {-70.4, -24.6, 2635}, {10, 89.9, -30}, {-179, -90, 0}};
    for (const auto& s : sites) {
        double xyz[3];
        // Ellipsoid 2 in eraGd2gc is GRS 80 (noted on the line), and a nonzero return would mean
        // ERFA rejected the input. The sites cover both hemispheres, a negative height, a point
        // near the north pole and the south pole itself.
        ASSERT_EQ(eraGd2gc(2 /* GRS 80 */, s.lon * ERFA_DD2R, s.lat * ERFA_DD2R, s.height, xyz), 0);
        const vector3<double> v = geodetic_to_earth_fixed(s.lon, s.lat, s.height);
        EXPECT_NEAR(v.x, xyz[0], 1e-6) << s.lat;
        EXPECT_NEAR(v.y, xyz[1], 1e-6) << s.lat;
        EXPECT_NEAR(v.z, xyz[2], 1e-6) << s.lat;
    }
}

TEST_F(Camera, SurfaceDirectionsTurnBackAndLatitudeNinetyIsThePole) {
    const int earth = append_body_rotation(ROTATION_PLANET, 2, "EARTH");
    update_body_rotation(earth, 2451545.0 + 3000.25);
    const matrix3<double>& body = get_rotation_matrix(earth, true);
    // Turning the scene-axis direction by the body matrix must give back the longitude from
    // atan2(y, x) and the latitude from asin(z).
    for (const auto& [lon, lat] : {std::pair{0.0, 0.0}, {123.0, -45.0}, {-60.0, 70.0}, {179.0, 10.0}}) {
        const vector3<double> fixed = body * surface_direction(earth, lon, lat);
        EXPECT_NEAR(std::atan2(fixed.y, fixed.x) * RAD_TO_DEG, lon, 1e-9);
        EXPECT_NEAR(std::asin(fixed.z) * RAD_TO_DEG, lat, 1e-9);
    }
    const vector3<double> pole = surface_direction(earth, 0, 90);
    // Latitude 90 must equal the third row of the body matrix.
    EXPECT_NEAR((pole - body.row(2)).norm(), 0, 1e-12);
}

TEST_F(Camera, ZenithOfASiteFollowsTheEarthRotationAngle) {
    const int earth = append_body_rotation(ROTATION_PLANET, 2, "EARTH");
    set_plain_planets(9, planet_radius_km, 2);
    for (const double days : {0.3, 200.7}) {
        const double jd_tt = 2451545.0 + days;
        update_body_rotation(earth, jd_tt);
        const double lon = 30;
        // Equator of date is within an arcminute of J2000 this close to the epoch.
        const vector3<double> zenith = MAT_ECL_TO_EQ * geodetic_to_scene(lon, 0, 0).normalized();
        const double ut1 = jd_tt - 63.8 / 86400;  // Delta T in 2000
        // The expected right ascension of an equatorial site's zenith is ERFA's Earth rotation
        // angle at UT1 plus the east longitude. std::remainder wraps it into [-π, π].
        const double expected =
            std::remainder(eraEra00(2451545.0, ut1 - 2451545.0) + lon * ERFA_DD2R, 2 * ERFA_DPI);
        const double ra = std::atan2(zenith.y, zenith.x);
        // The difference is wrapped again, so values on either side of ±π compare correctly, then
        // checked in arcminutes with a tolerance of one.
        EXPECT_NEAR(std::remainder(ra - expected, 2 * ERFA_DPI) * RAD_TO_DEG * 60, 0, 1) << days;
        EXPECT_NEAR(std::asin(zenith.z) * RAD_TO_DEG * 60, 0, 1) << days;
    }
}

TEST_F(Camera, PlanetariumOnSatellitesAndStarsUsesTheirOwnFrames) {
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    // Planet 0 turns: taking satellite 0's frame from the planet of its index would tilt the view.
    planets[0].rotation = append_body_rotation(ROTATION_PLANET, 0, "MERCURY");
    update_body_rotation(planets[0].rotation, 2451545.0);
    move_location_to(0, 0);
    for (const int target : {satellite, star}) {
        mode_array[TARGET] = target;
        const camera_state c = update_scene_state()->camera;
        EXPECT_TRUE(std::isfinite(c.orientation.w)) << target;
        // Azimuth 180 (south) altitude 18 at longitude 0 latitude 0 of the scene axes: north is +z.
        const double h = 18 * DEG_TO_RAD;
        // Altitude 18° to the south: sin(18°) along the zenith +x and cos(18°) along -z, which is
        // south since north is +z.
        const vector3<double> view{std::sin(h), 0, -std::cos(h)};
        EXPECT_NEAR((c.view_dir - view).norm(), 0, 1e-9) << target;
    }
}

TEST_F(Camera, BadOrientationLeavesTheCameraAsItWas) {
    set_observer_orientation(quaternion<double>{0, 0, 1, 0});
    // A zero quaternion and one containing NaN are both refused, leaving the earlier (0, 0, 1, 0)
    // in place.
    for (const quaternion<double> bad : {quaternion<double>{0, 0, 0, 0}, {std::nan(""), 0, 0, 1}}) {
        set_observer_orientation(bad);
        EXPECT_EQ(get_scene_camera().orientation, (quaternion<double>{0, 0, 1, 0}));
    }
}

}  // namespace
