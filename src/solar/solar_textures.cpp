#include "solar/solar_textures.h"

#include <cstddef>
#include <string>

#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/settings.h"
#include "gfx/texture_cache.h"
#include "solar/earth_detail_textures.h"
#include "solar/ring_textures.h"

unsigned sun_texture = 0;
unsigned earth_detail_textures[3] = {};
unsigned earth_cloud_texture = 0;
unsigned earth_lights_texture = 0;
unsigned earth_specular_with_cloud_texture = 0;
unsigned earth_specular_without_cloud_texture = 0;
unsigned minor_planet_texture = 0;

namespace {

bool sun_asked = false;
bool minor_planet_asked = false;
bool earth_layers_asked = false;

// Body maps wrap around in longitude and stop at the poles, where their rows squeeze together:
// without anisotropic filtering a pole seen from the side smears into a pinch. Most load at a first
// draw, long after the set-up: the cache's directory stays the textures' for them.
unsigned load(const std::string& file) {
    if (file.empty()) return 0;
    const unsigned texture = load_texture_file(file, global_settings.performance.texture_reduction, false);
    filter_anisotropically(texture);
    return texture;
}

// A body's own map, seen from above a pole as from anywhere else: its rows there softened. Its
// normal map keeps its texels, which are directions in each texel's own frame.
unsigned load_surface_map(const std::string& file) {
    if (file.empty()) return 0;
    const unsigned texture = load_body_map_file(file, global_settings.performance.texture_reduction);
    filter_anisotropically(texture);
    return texture;
}

void load_unless_set(unsigned& texture, const std::string& file) {
    if (texture == 0) texture = load(file);
}

template <typename Body>
void ensure_body_textures(Body& body) {
    if (body.textures_asked) return;
    body.textures_asked = true;
    if (body.texture == 0) body.texture = load_surface_map(body.texture_file);
    load_unless_set(body.normal_map, body.normal_map_file);
}

template <typename Body>
void forget_body_textures(Body& body) {
    body.texture = 0;
    body.normal_map = 0;
    body.textures_asked = false;
}

void forget_textures() {
    for (planet& p : planets) forget_body_textures(p);
    for (auto& [s, key] : satellites.items) forget_body_textures(s);
    sun_texture = minor_planet_texture = 0;
    earth_cloud_texture = earth_lights_texture = 0;
    earth_specular_with_cloud_texture = earth_specular_without_cloud_texture = 0;
    sun_asked = minor_planet_asked = earth_layers_asked = false;
}

}  // namespace

void load_planet_textures() {
    forget_textures();
    // The Earth's topography takes its texture as the base under the detail images.
    ensure_planet_textures(EARTH_INDEX);
}

void load_earth_detail_and_ring_textures() {
    for (size_t i = 0; i < earth_detail_windows.size(); ++i)
        earth_detail_textures[i] = load(earth_detail_windows[i].file);
    load_all_ring_textures();
}

void ensure_planet_textures(int index) {
    if (index >= 0 && size_t(index) < planets.size()) ensure_body_textures(planets[size_t(index)]);
}

void ensure_satellite_textures(int index) {
    if (satellites.contains(index)) ensure_body_textures(satellites[index]);
}

void ensure_sun_texture() {
    if (sun_asked) return;
    sun_asked = true;
    load_unless_set(sun_texture, "sun.jpg");
}

void ensure_minor_planet_texture() {
    if (minor_planet_asked) return;
    minor_planet_asked = true;
    if (minor_planet_texture == 0) minor_planet_texture = load_surface_map("Ceres.jpg");
}

void ensure_earth_layer_textures() {
    if (earth_layers_asked) return;
    earth_layers_asked = true;
    if (earth_cloud_texture == 0) earth_cloud_texture = load_surface_map("earth_cloud.jpg");
    if (earth_lights_texture == 0) earth_lights_texture = load_surface_map("earth_lights.jpg");
    load_unless_set(earth_specular_with_cloud_texture, "earth_specular_with_cloud.jpg");
    load_unless_set(earth_specular_without_cloud_texture, "earth_specular_without_cloud.jpg");
}
