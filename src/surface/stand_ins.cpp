#include "surface/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void free_emission_map() {}
[[gnu::weak]] void atmosphere_work_callback(void*) {}
[[gnu::weak]] void* atmosphere_work_context() {
    return nullptr;
}
[[gnu::weak]] void init_planet_atmospheres() {}
[[gnu::weak]] void load_emmap(const std::string&) {}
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
[[gnu::weak]] bool has_atmosphere(int) {
    return false;
}
[[gnu::weak]] void draw_atmosphere_shell(int, bool) {}
[[gnu::weak]] vector3<float> calc_attenuation_to_point(const vector3<double>&, const vector3<double>&,
                                                       const vector3<double>&, double, double, double, int) {
    return {};
}
[[gnu::weak]] void draw_eclipsed_body_mesh(int, const vector3<float>&) {}
[[gnu::weak]] void draw_sky_from_ground(const kvl_draw_struct&, double) {}
[[gnu::weak]] bool planetarium_sky_color(const kvl_draw_struct&, const vector3<double>&, float[3]) {
    return false;
}
[[gnu::weak]] bool penumbra_reaches_target(const vector3<double>&, double, const vector3<double>&, double,
                                     const vector3<double>&, double) {
    return false;
}
[[gnu::weak]] bool get_body_atmosphere(int, atmosphere_record&) {
    return false;
}
[[gnu::weak]] bool planetarium_scattered_light(const kvl_draw_struct&, const vector3<double>&, float, float,
                                               float[3]) {
    return false;
}
[[gnu::weak]] vector3<float> calc_path_extinction(const vector3<double>&, const vector3<double>&,
                                                  const atmosphere_record&, int, float) {
    return {1, 1, 1};
}
[[gnu::weak]] double disc_overlap_fraction(double, double) {
    return 0;
}
[[gnu::weak]] void draw_moon_body_shadows(const kvl_draw_struct&, int, double) {}
[[gnu::weak]] void draw_satellite_shadows(int) {}
[[gnu::weak]] bool draw_planet_mesh_shaded(const body_shading&, int, const float[3], const float[3]) {
    return false;
}
