/*
 * Copies a planet's record, and its ring when the ring index is valid, into the chart's own
 * struct. The copy happens after ensure_planet_textures has run for that planet.
 */
#include "solar/chart_bodies.h"

#include "core/planet_records.h"
#include "solar/particle_ring.h"
#include "solar/solar_textures.h"

bool chart_planet_record(int index, chart_planet& out) {
    if (index < 0 || size_t(index) >= planets.size()) return false;
    ensure_planet_textures(index);
    const planet& p = planets[size_t(index)];
    out.key = p.key;
    out.radius = p.radius;
    out.flattening = p.flattening;
    out.texture = p.texture;
    out.rotation = p.rotation;
    out.has_ring = p.ring >= 0 && size_t(p.ring) < ring_list.size();
    if (out.has_ring) {
        const particle_ring& r = ring_list[size_t(p.ring)];
        // These pointers point into ring_list's vectors. When there is no ring, out.ring is left
        // as it was.
        out.ring = {r.outer_radius, r.vertices.data(), r.tex_coords.data(), unsigned(r.texture)};
    }
    return true;
}

unsigned chart_earth_cloud_texture() {
    ensure_earth_layer_textures();
    return earth_cloud_texture;
}
