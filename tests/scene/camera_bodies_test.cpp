// The sizes the camera keeps its distance by, as the bodies' records give them: radius and viewing
// distance by kind, terrain under the view and at the landing site, and no records, or a site that is
// not finite, leaving the camera where flat, unsized bodies put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/constants.h"
#include "core/globular_cluster_records.h"
#include "core/nearby_galaxy_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "core/star_records.h"
#include "core/topo_sphere.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "scene/star_sprite_scale.h"
#include "script/object_table.h"
#include "support/planet_records.h"
#include "support/record_table_guard.h"

namespace {

constexpr double km = KM_IN_PC_EXACT;
constexpr double au = AU_IN_PC_EXACT;
const double nan = std::numeric_limits<double>::quiet_NaN();
// Near the origin, so that a metre of height is not lost to the rounding of the position.
const vector3<double> centre{2e-9, -1e-9, 5e-10};

// One patch over the whole globe, `height` metres at every sample.
void make_level_ground(TopoSphere& sphere, int16_t height) {
    sphere.nx = sphere.ny = 1;
    sphere.height_scale = 1;
    sphere.patches.clear();
    TopoPatch& patch = sphere.patches.emplace_back();
    patch.lon0 = -180;
    patch.lon1 = 180;
    patch.lat0 = 90;
    patch.lat1 = -90;
    patch.levels[0] = std::make_unique<PatchGrid>();
    patch.levels[0]->alloc(1, 1);
    std::fill(patch.levels[0]->heights.begin(), patch.levels[0]->heights.end(), height);
}

class CameraBodies : public ::testing::Test {
  protected:
    planet_records_guard planet_records;
    int saved_modes[MODE_COUNT];
    float saved_sprite_scale = star_sprite_scale;
    location saved_site = current_location();
    record_table_guard<vector_map<satellite>> satellite_records{satellites};
    record_table_guard<vector_map<small_object>> small_body_records{small_objects};
    record_table_guard<std::vector<globular_cluster>> cluster_records{globular_clusters};
    record_table_guard<std::vector<nearby_galaxy2>> galaxy_records{nearby_galaxies};
    record_table_guard<std::vector<kvl_star>> star_records{stars};

    void SetUp() override {
        for (int i = 0; i < MODE_COUNT; ++i) saved_modes[i] = mode_array[i];
        global_settings = {};
        clear_scene_objects();
        for (vector3<double>& p : planet_positions) p = centre;
    }
    void TearDown() override {
        for (int i = 0; i < MODE_COUNT; ++i) mode_array[i] = saved_modes[i];
        clear_scene_objects();
        global_settings = {};
        star_sprite_scale = saved_sprite_scale;
        move_location_to(float(saved_site.longitude), float(saved_site.latitude));
    }
};

TEST_F(CameraBodies, RadiusAndViewingDistanceComeFromTheRecords) {
    set_plain_planets(9, 6000);
    // The target's relief lifts its surface; another planet's relief would not.
    TopoSphere ground;
    make_level_ground(ground, 2000);
    planets[3].topography = &ground;
    mode_array[TARGET] = register_object(kvl_object(OBJECT_PLANET, 3, 0, 0), "MARS");
    satellite moon;
    moon.radii[0] = 1737;
    satellites.append(moon, "SAT_E_MOON");
    satellites.append(moon, "SAT_TWIN");
    mode_array[ZOOM] = 1;  // its first factor 2: planets and the Moon twice their size
    small_object eros;
    eros.builtin_row = 6;  // the 17 x 5.5 x 5.5 km body
    small_objects.append(eros, "MP_433");
    small_objects.append(small_object{}, "MP_WITHOUT_ROW");
    globular_clusters.emplace_back().radius = 5;
    nearby_galaxies.emplace_back().radius = 1000;
    stars.emplace_back().luminosity = 9;
    star_sprite_scale = 4;
    global_settings.star.image_pow_index = 0.5f;
    const struct {
        const char* what;
        kvl_object object;
        double radius, distance;
    } rows[] = {
        {"planet: zoomed, lifted by the terrain; framed without it", kvl_object(OBJECT_PLANET, 3, 0, 0),
         12002 * km, 30 * 12000 * km},
        {"the Moon, zoomed", kvl_object(OBJECT_SATELLITE, 0, 0, 0), 3474 * km, 30 * 3474 * km},
        {"another satellite", kvl_object(OBJECT_SATELLITE, 1, 0, 0), 1737 * km, 30 * 1737 * km},
        {"minor body with a shape row", kvl_object(OBJECT_SMALL_BODY, 0, 0, 0), 17 * km, 510 * km},
        {"minor body without one", kvl_object(OBJECT_SMALL_BODY, 1, 0, 0), 100 * km, 3000 * km},
        {"globular cluster", kvl_object(OBJECT_GLOBULAR_CLUSTER, 0, 0, 0), 5, 150},
        {"nearby galaxy", kvl_object(OBJECT_NEARBY_GALAXY, 0, 0, 0), 0.1 * au, 30000},
        // sqrt(4 x 9) x 0.09^(1 / (2 x 0.5))
        {"star", kvl_object(OBJECT_STAR, 0, 0, 0), 0.1 * au, 6 * 0.09},
    };
    for (const auto& r : rows) {
        EXPECT_NEAR(object_radius(r.object), r.radius, r.radius * 1e-6) << r.what;
        EXPECT_NEAR(object_view_distance(r.object), r.distance, r.distance * 1e-6) << r.what;
    }
    global_settings.star.image_pow_index = 0;
    EXPECT_NEAR(object_view_distance(kvl_object(OBJECT_STAR, 0, 0, 0)), 1000 * km, 1e-3 * km)
        << "an ImagePowIndex of 0 leaves the star the default distance";
}

// The planetarium eye stands on the target's surface at the landing site: without records the ground
// is flat, a site that is not finite counts as the origin, and the relief there lifts or lowers it.
TEST_F(CameraBodies, PlanetariumSiteAndTerrainFallBackToFlatGroundAtTheOrigin) {
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    const int earth = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "EARTH");
    const int mars = register_object(kvl_object(OBJECT_PLANET, 3, 0, 0), "MARS");
    const auto height_above = [&](int target) {
        mode_array[TARGET] = target;
        const camera_state c = update_scene_state()->camera;
        EXPECT_TRUE(std::isfinite(c.orientation.w) && std::isfinite(c.view_dir.norm()));
        return (c.position - centre).norm();
    };
    const double earth_equator = 6378137 * km / 1000;

    planets.clear();
    move_location_to(0, 0);
    EXPECT_NEAR(height_above(earth), earth_equator, 1e-6 * km);
    EXPECT_EQ(height_above(mars), 0) << "no radius, no terrain";

    set_plain_planets(9, 3396);
    move_location_to(float(nan), float(nan));
    EXPECT_NEAR(height_above(earth), earth_equator, 1e-6 * km);
    EXPECT_NEAR(height_above(mars), 3396 * km, 1e-6 * km);

    TopoSphere ground;
    make_level_ground(ground, -1500);
    planets[3].topography = &ground;
    EXPECT_NEAR(height_above(mars), 3394.5 * km, 1e-6 * km);
}

}  // namespace
