// Landing on the target: the view orientation at a surface point, the point below the camera and the
// pole angle that turns a take-off back into the same azimuth, and the fixed view point.
#include <gtest/gtest.h>

#include <cmath>

#include "core/constants.h"
#include "scene/fixed_objects.h"
#include "scene/landing.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/scene_state.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"
#include "script/value_commands.h"
#include "support/landing_world.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

using namespace landing_world;

class Landing : public landing_world_test {};

TEST_F(Landing, ViewOrientationLooksAlongTheGroundAtItsAzimuth) {
    const kvl_object axes(OBJECT_STAR, 0, 0, 0);  // no rotation entry: the scene axes
    // At longitude 0, latitude 0 of the scene axes the zenith is +x, north +z and east +y.
    const struct {
        double azimuth;
        vector3<double> forward;
    } rows[] = {{0, {0, 0, 1}}, {90, {0, 1, 0}}, {180, {0, 0, -1}}, {270, {0, -1, 0}}};
    for (const auto& r : rows) {
        const quaternion<double> q = landing_view_orientation(axes, 0, 0, r.azimuth);
        EXPECT_NEAR((column(q, 1) - r.forward).norm(), 0, 1e-12) << r.azimuth;
        EXPECT_NEAR((column(q, 2) - vector3<double>{1, 0, 0}).norm(), 0, 1e-12) << r.azimuth;
    }
    // At the pole any direction along the ground will do, but it must be one.
    const quaternion<double> pole = landing_view_orientation(axes, 0, 90, 0);
    EXPECT_NEAR(std::sqrt(pole.norm2()), 1, 1e-12);
    EXPECT_NEAR((column(pole, 2) - vector3<double>{0, 0, 1}).norm(), 0, 1e-12);
}

TEST_F(Landing, PointBelowTheCameraAndPoleAngleUndoATakeOff) {
    update_body_rotation(0, 2451545.0 + 1234.5);
    mode_array[TARGET] = planet;
    const double r = earth_radius_km * KM_IN_PC_EXACT;
    const struct {
        double lon, lat, azimuth;
    } rows[] = {{0, 0, 0}, {139.767, 35.681, 90}, {-70.4, -24.6, 200}, {10, 80, 315}, {-179, -5, 45}};
    for (const auto& s : rows) {
        SCOPED_TRACE(s.azimuth);
        scene_camera.position = earth_position + surface_direction(0, s.lon, s.lat) * (r * 1.01);
        set_observer_orientation(landing_view_orientation(scene_object(planet), s.lon, s.lat, s.azimuth));
        const vector2<float> below = surface_point_below_camera();
        EXPECT_NEAR(below.x, s.lon, 1e-3);
        EXPECT_NEAR(below.y, s.lat, 1e-3);
        EXPECT_NEAR(std::remainder(target_pole_angle() - s.azimuth, 360.0), 0, 1e-3);
        // Metres out of parsecs a few units from the origin: good to some metres.
        EXPECT_NEAR(target_distance_m(), earth_radius_km * 1010, 10);
    }
    EXPECT_TRUE(target_is_planet());
    EXPECT_NEAR(target_radius_m(), earth_radius_km * 1000, 1e-6);
    mode_array[TARGET] = 0;  // a star: no planet, no surface
    EXPECT_FALSE(target_is_planet());
    EXPECT_EQ(target_radius_m(), 0);
    EXPECT_EQ(surface_point_below_camera().x, 0);
}

TEST_F(Landing, TheFixedViewPointIsAPointOfItsOwnAtTheOrigin) {
    fixed_objects.clear();
    init_fixed_view_point();
    ASSERT_EQ(find_object_index("FIXED_VIEW_POINT"), fixed_view_point_object);
    EXPECT_EQ(scene_object(fixed_view_point_object).kind, OBJECT_FIXED_POINT);
    EXPECT_EQ(scene_object(fixed_view_point_object).index, fixed_view_point_index);
    EXPECT_EQ(fixed_objects[size_t(fixed_view_point_index)].type, FIXED_VIEW_POINT_TYPE);
    EXPECT_EQ(fixed_view_point_position(), (vector3<double>{}));
    fixed_objects.clear();
    fixed_view_point_index = fixed_view_point_object = -1;
}

}  // namespace
