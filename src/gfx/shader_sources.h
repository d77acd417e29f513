#pragma once
// The GLSL source of every shader stage, assembled once from the pieces in shaders/. The surface and
// Moon sources declare GLSL 1.30 and read the fixed-function inputs; all others declare 1.40.
#include <string>

extern const std::string surface_vs;
extern const std::string surface_color_vs;
extern const std::string moon_sky_vs;
extern const std::string planet_vs;
extern const std::string planet_ring_shadow_vs;
extern const std::string ring_vs;
extern const std::string model_tangent_vs;
extern const std::string model_vs;
extern const std::string model_plain_vs;
extern const std::string quad_vs;

extern const std::string hapke_textured_fs;
extern const std::string hapke_vertex_color_fs;
extern const std::string hapke_normal_map_sky_fs;
extern const std::string hapke_sky_fs;
extern const std::string planet_fs;
extern const std::string planet_normal_map_fs;
extern const std::string planet_ring_shadow_fs;
extern const std::string planet_hapke_normal_map_fs;
extern const std::string planet_hapke_fs;
extern const std::string ring_particle_fs;
extern const std::string model_maps_fs;
extern const std::string model_specular_fs;
extern const std::string model_normal_map_fs;
extern const std::string model_plain_fs;
extern const std::string quad_fs;
