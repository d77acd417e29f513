// The Sun's and planets' textures at GL set-up, from a textures directory holding two of them.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/body_rotation_table.h"
#include "core/seam.h"
#include "formats/paths.h"
#include "gfx/gfx_services.h"
#include "gfx/label.h"
#include "gfx/texture_cache.h"
#include "scene/object_table.h"
#include "solar/earth_detail_textures.h"
#include "solar/planets.h"
#include "solar/satellites.h"
#include "solar/solar_textures.h"
#include "support/gl_test_context.h"

namespace {

std::vector<std::string> messages;
unsigned grid_base_texture = 99;
int grid_patches = 0;

class SolarTextures : public gl_test {
  protected:
    seam_guard<gfx_services> gfx{gfx_calls};
    seam_guard<earth_topography_services> grid{earth_topography_calls};

    void SetUp() override {
        gl_test::SetUp();
        planets.clear();
        load_planets();
        messages.clear();
        gfx_calls.show_loading_message = [](std::string_view key) { messages.emplace_back(key); };
        earth_topography_calls.set_base_texture = [](TopoSphere*, unsigned texture) {
            grid_base_texture = texture;
        };
        earth_topography_calls.set_patch_detail = [](TopoSphere*, int, int, unsigned, const texture_window&) {
            ++grid_patches;
        };
        global_texture_cache = {};
        set_directory(global_texture_cache.directory, std::string(KVL_FIXTURES_DIR) + "/solar/textures");
    }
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

TEST_F(SolarTextures, PresentFilesLoadAndMissingOnesStayZero) {
    alignas(8) static char grid_stand_in[8];
    planets[EARTH_INDEX].topography = reinterpret_cast<TopoSphere*>(grid_stand_in);
    satellite phobos, deimos;
    phobos.normal_map_file = "mars_normal.png";
    deimos.texture_file = "deimos.jpg";
    satellites.append(phobos, "SAT_M_PHOBOS");
    satellites.append(deimos, "SAT_M_DEIMOS");
    load_solar_system_textures();

    EXPECT_EQ(messages,
              (std::vector<std::string>{"LOADING_SUN_PLANET_TEXTURE", "LOADING_EARTH_DETAILED_TEXTURE",
                                        "LOADING_EARTH_CLOUD_TEXTURE", "LOADING_EARTH_CITY_LIGHT_TEXTURE",
                                        "LOADING_EARTH_SPECULAR_MAP", "LOADING_SATELLITES_TEXTURE",
                                        "LOADING_MINOR_PLANET_TEXTURE"}));
    const unsigned mars_normal = planets[3].normal_map;
    EXPECT_NE(mars_normal, 0u);
    EXPECT_TRUE(glIsTexture(mars_normal));
    EXPECT_EQ(find_cached_texture(global_texture_cache, "mars_normal.png"), mars_normal);
    EXPECT_NE(earth_detail_textures[0], 0u);
    for (const planet& p : planets) EXPECT_EQ(p.texture, 0u) << p.key;
    for (unsigned texture : {sun_texture, earth_detail_textures[1], earth_detail_textures[2],
                             earth_cloud_texture, earth_lights_texture, earth_specular_with_cloud_texture,
                             earth_specular_without_cloud_texture, minor_planet_texture})
        EXPECT_EQ(texture, 0u);
    EXPECT_EQ(global_texture_cache.textures.size(), 2u);
    EXPECT_EQ(satellites[0].normal_map, mars_normal) << "one cached texture";
    EXPECT_EQ(satellites[0].texture, 0u);
    EXPECT_EQ(satellites[1].texture, 0u) << "no such file";

    // The Earth's grid takes the Earth's own texture as its base and the Japan image over its window.
    EXPECT_EQ(grid_base_texture, planets[EARTH_INDEX].texture);
    EXPECT_EQ(grid_patches, 22 * 22);
}

}  // namespace
