#include "solar/solar_textures.h"

#include <cstddef>
#include <string>

#include "formats/settings.h"
#include "gfx/gfx_services.h"
#include "gfx/texture_cache.h"
#include "solar/earth_detail_textures.h"
#include "solar/planets.h"
#include "solar/ring_textures.h"
#include "solar/satellites.h"

unsigned sun_texture = 0;
unsigned earth_detail_textures[3] = {};
unsigned earth_cloud_texture = 0;
unsigned earth_lights_texture = 0;
unsigned earth_specular_with_cloud_texture = 0;
unsigned earth_specular_without_cloud_texture = 0;
unsigned minor_planet_texture = 0;

namespace {

void show(const char* key) {
    if (gfx_calls.show_loading_message) gfx_calls.show_loading_message(key);
}

// Body maps wrap around in longitude and stop at the poles.
unsigned load(const std::string& file) {
    if (file.empty()) return 0;
    return load_texture_file(file, global_settings.performance.texture_reduction, false);
}

void load_earth_detail() {
    show("LOADING_EARTH_DETAILED_TEXTURE");
    for (size_t i = 0; i < earth_detail_windows.size(); ++i)
        earth_detail_textures[i] = load(earth_detail_windows[i].file);
    if (planets.size() > EARTH_INDEX && planets[EARTH_INDEX].topography) {
        const planet& earth = planets[EARTH_INDEX];
        apply_earth_detail_textures(earth.topography, earth.texture, earth_detail_textures);
    }
}

void load_earth_layers() {
    show("LOADING_EARTH_CLOUD_TEXTURE");
    earth_cloud_texture = load("earth_cloud.jpg");
    show("LOADING_EARTH_CITY_LIGHT_TEXTURE");
    earth_lights_texture = load("earth_lights.jpg");
    show("LOADING_EARTH_SPECULAR_MAP");
    earth_specular_with_cloud_texture = load("earth_specular_with_cloud.jpg");
    earth_specular_without_cloud_texture = load("earth_specular_without_cloud.jpg");
}

}  // namespace

void load_solar_system_textures() {
    show("LOADING_SUN_PLANET_TEXTURE");
    sun_texture = load("sun.jpg");
    for (planet& p : planets) {
        p.texture = load(p.texture_file);
        p.normal_map = load(p.normal_map_file);
    }
    load_earth_detail();
    load_earth_layers();
    show("LOADING_SATELLITES_TEXTURE");
    for (auto& [s, key] : satellites.items) {
        s.texture = load(s.texture_file);
        s.normal_map = load(s.normal_map_file);
    }
    show("LOADING_MINOR_PLANET_TEXTURE");
    minor_planet_texture = load("Ceres.jpg");
    load_all_ring_textures();
}
