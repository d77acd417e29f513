// After a frame's time change the planetarium view turns onto its view target: the stored azimuth
// and altitude agree with ERFA's for a star-like direction seen from a fixed landing site on the
// Earth; nothing turns in the space view or without a chosen view target.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/current_time.h"
#include "core/planet_records.h"
#include "core/seam.h"
#include "formats/modes.h"
#include "gfx/label.h"
#include "scene/camera_bodies.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "script/object_table.h"
#include "solar/planets.h"
#include "solar/sun.h"
#include "solar/view_target_tracking.h"
#include "support/erfa_horizon.h"

namespace {

class ViewTargetTracking : public testing::Test {
  protected:
    seam_guard<time_change_services> time_changes{time_change_calls};
    int saved_modes[MODE_COUNT] = {};
    vector3<double> saved_sun = sun_position;
    location saved_site = current_location();

    void SetUp() override {
        for (int m = 0; m < MODE_COUNT; ++m) saved_modes[m] = mode_array[m].load();
        clear();
        init_sun_object();
        load_planets();
        time_change_calls = {.move_bodies = [](double, bool) {},
                             .refresh_orbit_curves = [](double) {},
                             .refresh_orbit_samples = [] {},
                             .follow_view_target = track_view_target};
        mode_array[MODE_MAIN].store(MODE_MAIN_PLANETARIUM);
        mode_array[TARGET].store(find_object_index(planets[2].key));
        mode_array[VIEW_TARGET].store(sun_object_index());
        mode_array[VIEW_TARGET_MODE].store(1);
        planetarium_azimuth = 180;
        planetarium_latitude = 18;
    }
    void TearDown() override {
        for (int m = 0; m < MODE_COUNT; ++m) mode_array[m].store(saved_modes[m]);
        sun_position = saved_sun;
        planetarium_azimuth = 180;
        planetarium_latitude = 18;
        move_location_to(float(saved_site.longitude), float(saved_site.latitude));
        clear();
    }
    static void clear() {
        planets.clear();
        labels.clear();
        clear_scene_objects();
        body_rotations.clear();
        body_rotation_keys.clear();
    }
    // The view target put in direction (ra, dec) from the observer, a parsec away as a star, so that
    // the site's turn with the time step moves it by nothing, then the time stepped to jd.
    static void step_to(double jd_tt, double ra, double dec) {
        sun_position = planetarium_observer_position() + scene_direction(ra, dec);
        set_pending_jd(jd_tt);
        ASSERT_TRUE(update_positions_if_time_changed());
    }
};

TEST_F(ViewTargetTracking, StoredAzimuthAndAltitudeAgreeWithErfa) {
    struct row {
        double jd_tt, delta_t, ra, dec, lon, lat;  // Delta T in seconds, IERS observed values
    } rows[] = {
        {2460400.8, 69.2, 101.287, -16.716, 139.74, 35.68},  // Sirius over Tokyo
        {2460400.9, 69.2, 101.287, -16.716, 139.74, 35.68},  // the same 2.4 hours later
        {2451545.0, 63.8, 279.235, 38.784, -70.0, -30.0},    // Vega from the south
        {2455000.3, 66.0, 213.915, 19.182, 0.0, 51.48},      // Arcturus at Greenwich
        {2458000.6, 69.0, 83.822, -5.391, -155.47, 19.82},   // the Orion Nebula from Hawaii
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.jd_tt);
        move_location_to(float(r.lon), float(r.lat));
        step_to(r.jd_tt, r.ra, r.dec);
        double az, alt;
        erfa_az_alt(r.jd_tt, r.delta_t, r.ra, r.dec, r.lon, r.lat, az, alt);
        EXPECT_GE(planetarium_azimuth, 0);
        EXPECT_LT(planetarium_azimuth, 360);
        const double daz = std::remainder(planetarium_azimuth - az, 360.0);
        EXPECT_NEAR(daz * std::cos(alt * ERFA_DD2R), 0, 0.01);
        EXPECT_NEAR(planetarium_latitude, alt, 0.01);
    }
}

TEST_F(ViewTargetTracking, LeavesTheViewAloneWhenNotTracking) {
    move_location_to(139.74f, 35.68f);
    struct row {
        const char* why;
        int mode, value;
    } rows[] = {
        {"space view", MODE_MAIN, MODE_MAIN_SPACE},
        {"view target is the target", VIEW_TARGET_MODE, 0},
        // The landing makes the Earth the view target and the mode may stay on: followed, the
        // Earth's centre would turn the view to the nadir.
        {"the body stood on as view target", VIEW_TARGET, -1},
    };
    double jd = 2460400.8;
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        const int saved = mode_array[r.mode].load();
        mode_array[r.mode].store(r.mode == VIEW_TARGET ? mode_array[TARGET].load() : r.value);
        step_to(jd += 0.1, 101.287, -16.716);
        EXPECT_EQ(planetarium_azimuth, 180);
        EXPECT_EQ(planetarium_latitude, 18);
        mode_array[r.mode].store(saved);
    }
}

}  // namespace

namespace {

// A site that is not finite (from a command or a peer) is read as the camera reads it: the origin,
// so the view still turns to a finite direction.
TEST_F(ViewTargetTracking, ASiteThatIsNotFiniteCountsAsTheOrigin) {
    move_location_to(0, 0);
    step_to(2460400.8, 101.287, -16.716);
    const float azimuth = planetarium_azimuth, altitude = planetarium_latitude;
    move_location_to(std::nanf(""), 35.68f);
    step_to(2460400.8, 101.287, -16.716);
    EXPECT_TRUE(std::isfinite(planetarium_azimuth));
    EXPECT_EQ(planetarium_azimuth, azimuth);
    EXPECT_EQ(planetarium_latitude, altitude);
}

}  // namespace
