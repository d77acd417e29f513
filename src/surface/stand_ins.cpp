/*
 * Weak, do-nothing definitions of the body, ring, shadow and shader entry points that the surface
 * code calls. Any non-weak definition of the same name in the link replaces the matching one here.
 * Until then each bool function returns false without touching its arguments, and each void one
 * returns at once.
 */
#include "surface/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void load_eclipse_settings(const std::string&) {}
[[gnu::weak]] bool draw_body_ellipsoid(bool, const body_shading&, float, float, float, float) {
    return false;
}
[[gnu::weak]] bool draw_sphere_mesh_shaded(const body_shading&) {
    return false;
}
[[gnu::weak]] bool draw_rings(const body_shading&, const particle_ring&, unsigned) {
    return false;
}
[[gnu::weak]] bool set_planet_shader_uniforms(const body_shading&, const particle_ring&) {
    return false;
}
[[gnu::weak]] void update_ring_shadow_table(particle_ring&, const body_shading&) {}
[[gnu::weak]] bool set_hapke_uniforms(unsigned, int) {
    return false;
}
[[gnu::weak]] void draw_planet_shadows(int) {}
[[gnu::weak]] void draw_eclipsed_body_mesh(int, const vector3<float>&) {}
[[gnu::weak]] void draw_moon_body_shadows(const kvl_draw_struct&, int, double) {}
[[gnu::weak]] void draw_satellite_shadows(int) {}
// The two array parameters decay to const float pointers, so a strong definition written with
// pointers still matches this one.
[[gnu::weak]] bool draw_planet_mesh_shaded(const body_shading&, int, const float[3], const float[3]) {
    return false;
}
