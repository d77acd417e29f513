// The Sun's and planets' textures, at GL set-up and at a drawing's first asking, from a textures
// directory holding two of them.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/body_rotation_table.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/paths.h"
#include "gfx/label.h"
#include "gfx/texture_cache.h"
#include "script/object_table.h"
#include "solar/earth_detail_textures.h"
#include "solar/planets.h"
#include "solar/solar_textures.h"
#include "support/gl_test_context.h"
#include "surface/topography.h"

namespace {

class SolarTextures : public gl_test {
  protected:
    // Each test starts from freshly loaded planets and an empty texture cache. The cache reads
    // from a fixture directory that holds only two of the textures.
    void SetUp() override {
        gl_test::SetUp();
        planets.clear();
        load_planets();
        global_texture_cache = {};
        set_directory(global_texture_cache.directory, std::string(KVL_FIXTURES_DIR) + "/solar/textures");
    }
    // Empties every global table the tests fill, so no texture name or body outlives its GL
    // context.
    void TearDown() override {
        global_texture_cache = {};
        planets.clear();
        satellites.clear();
        labels.clear();
        clear_scene_objects();
        body_rotations.clear();
        body_rotation_keys.clear();
        gl_test::TearDown();
    }
};

TEST_F(SolarTextures, SetUpLoadsOnlyTheEarthsMapsAndDetail) {
    TopoSphere grid;
    // A 180 by 90 patch grid. The patch at row 17, column 148 is index 17 * 180 + 148 = 3208, the
    // one the Japan detail image covers.
    grid.nx = 180;
    grid.ny = 90;
    grid.texture = 99;  // replaced by the Earth's own, which this directory lacks
    grid.patches.resize(size_t(grid.nx * grid.ny));
    TopoPatch& japan = grid.patches[size_t(17 * grid.nx + 148)];
    japan.last_level = 4;
    // Creates levels 0 to 4, so level 4 exists to receive the detail texture.
    for (int k = 0; k <= japan.last_level; ++k) japan.levels[k] = std::make_unique<PatchGrid>();
    planets[EARTH_INDEX].topography = &grid;
    load_planet_textures();
    load_earth_detail_and_ring_textures();
    apply_earth_detail_textures();
    // Unhooks the stack grid before it goes out of scope.
    planets[EARTH_INDEX].topography = nullptr;

    EXPECT_NE(earth_detail_textures[0], 0u);
    EXPECT_TRUE(glIsTexture(earth_detail_textures[0]));
    // Set-up caches just one texture; every other body waits for a drawing to ask.
    EXPECT_EQ(global_texture_cache.textures.size(), 1u) << "no other body's texture yet";
    for (const planet& p : planets) EXPECT_EQ(p.normal_map, 0u) << p.key;
    // The Earth's grid takes the Earth's own texture as its base and the Japan image over its window.
    EXPECT_EQ(grid.texture, planets[EARTH_INDEX].texture);
    EXPECT_EQ(japan.levels[4]->texture, earth_detail_textures[0]);
}

TEST_F(SolarTextures, ABodyLoadsItsTexturesWhenADrawingFirstAsks) {
    satellite phobos, deimos;
    // Phobos shares Mars's normal map file, which exists in the fixtures. Deimos's texture file
    // does not exist.
    phobos.normal_map_file = "mars_normal.png";
    deimos.texture_file = "deimos.jpg";
    satellites.append(phobos, "SAT_M_PHOBOS");
    satellites.append(deimos, "SAT_M_DEIMOS");
    load_planet_textures();
    load_earth_detail_and_ring_textures();
    // Set-up leaves Mars's normal map unloaded until a drawing asks for it.
    ASSERT_EQ(planets[3].normal_map, 0u);

    ensure_planet_textures(3);
    const unsigned mars_normal = planets[3].normal_map;
    EXPECT_NE(mars_normal, 0u);
    EXPECT_TRUE(glIsTexture(mars_normal));
    EXPECT_EQ(find_cached_texture(global_texture_cache, "mars_normal.png"), mars_normal);
    EXPECT_EQ(planets[3].texture, 0u) << "no such file";
    ensure_satellite_textures(0);
    ensure_satellite_textures(1);
    // Both bodies name the same file, so the cache hands back the same GL name.
    EXPECT_EQ(satellites[0].normal_map, mars_normal) << "one cached texture";
    EXPECT_EQ(satellites[1].texture, 0u) << "no such file";
    ensure_sun_texture();
    ensure_minor_planet_texture();
    ensure_earth_layer_textures();
    for (unsigned texture :
         {sun_texture, earth_cloud_texture, earth_lights_texture, earth_specular_with_cloud_texture,
          earth_specular_without_cloud_texture, minor_planet_texture})
        EXPECT_EQ(texture, 0u);
    // These indices lie outside planets and satellites; the test only needs the calls to return.
    ensure_planet_textures(-1);
    ensure_planet_textures(int(planets.size()));
    ensure_satellite_textures(2);

    // A texture a drawing was given stays; a new context forgets every body's, to be asked for again.
    satellites[1].texture = mars_normal;
    ensure_satellite_textures(1);
    EXPECT_EQ(satellites[1].texture, mars_normal);
    // Reloading for a new context zeroes the bodies' textures and their asked flags, so the next
    // ensure call loads again.
    load_planet_textures();
    load_earth_detail_and_ring_textures();
    EXPECT_EQ(planets[3].normal_map, 0u);
    EXPECT_EQ(satellites[1].texture, 0u);
    EXPECT_FALSE(satellites[0].textures_asked);
    ensure_satellite_textures(0);
    EXPECT_NE(satellites[0].normal_map, 0u);
}

}  // namespace
