/*
 * Builds the GLSL text of every shader stage by pasting pieces of the glsl namespace into
 * namespace-scope strings during static initialization. Each source starts with a version
 * directive, then helper pieces, then a main piece; GLSL needs a name declared before use, so a
 * piece must follow every piece it calls. The strings are initialized dynamically, so other
 * translation units must read them only after static initialization, not from their own global
 * initializers.
 */
#include "gfx/shader_sources.h"

#include <initializer_list>

#include "gfx/shaders/common.h"
#include "gfx/shaders/hapke.h"
#include "gfx/shaders/model.h"
#include "gfx/shaders/planet.h"
#include "gfx/shaders/ring.h"
#include "gfx/shaders/surface.h"

namespace {

// Concatenates the pieces in list order; each pointer must point to a null-terminated string.
std::string join(std::initializer_list<const char*> pieces) {
    std::string text;
    for (const char* piece : pieces) text += piece;
    return text;
}

using namespace glsl;

}  // namespace

// surface_vs_body supplies surface_vertex(), which both surface mains call, so it comes first.
const std::string surface_vs = join({version_130, surface_vs_body, surface_vs_main});
const std::string surface_color_vs = join({version_130, surface_vs_body, surface_color_vs_main});
// The glsl:: qualification picks the piece: unqualified, the name would also find the global
// string being defined here.
const std::string moon_sky_vs = join({version_130, glsl::moon_sky_vs});
const std::string planet_vs = join({version_140, planet_vs_common, planet_vs_main});
const std::string planet_ring_shadow_vs = join({version_140, planet_vs_common, planet_ring_shadow_vs_main});
const std::string ring_vs = join({version_140, glsl::ring_vs});
const std::string model_tangent_vs =
    join({version_140, model_vs_inputs, model_vs_textured, model_vs_tangent, model_tangent_vs_main});
const std::string model_vs = join({version_140, model_vs_inputs, model_vs_textured, model_vs_main});
const std::string model_plain_vs = join({version_140, model_vs_inputs, model_plain_vs_main});
const std::string quad_vs = join({version_140, glsl::quad_vs});

const std::string hapke_textured_fs =
    join({version_130, srgb_conversions, photometry, hapke_law, hapke_textured_fs_main});
const std::string hapke_vertex_color_fs =
    join({version_130, srgb_conversions, photometry, hapke_law, hapke_vertex_color_fs_main});
// moon_sky_colour declares shading_normal and calls it; the main piece after it supplies the
// definition, one per Moon variant.
const std::string hapke_normal_map_sky_fs = join(
    {version_130, srgb_conversions, photometry, hapke_law, moon_sky_colour, hapke_normal_map_sky_fs_main});
const std::string hapke_sky_fs =
    join({version_130, srgb_conversions, photometry, hapke_law, moon_sky_colour, hapke_sky_fs_main});
const std::string planet_fs = join(
    {version_140, srgb_conversions, planetarium_cut, planet_fs_inputs, planet_plain_normal, planet_fs_main});
const std::string planet_normal_map_fs =
    join({version_140, srgb_conversions, planetarium_cut, normal_from_map, planet_fs_inputs,
          planet_mapped_normal, planet_fs_main});
const std::string planet_ring_shadow_fs =
    join({version_140, srgb_conversions, planetarium_cut, glsl::planet_ring_shadow_fs});
// photometry precedes hapke_law, whose functions call tan_half_angle, henyey_greenstein and
// coherent_backscatter.
const std::string planet_hapke_normal_map_fs =
    join({version_140, srgb_conversions, photometry, hapke_law, planetarium_cut, normal_from_map,
          planet_fs_inputs, planet_mapped_normal, planet_hapke_fs_main});
const std::string planet_hapke_fs =
    join({version_140, srgb_conversions, photometry, hapke_law, planetarium_cut, planet_fs_inputs,
          planet_plain_normal, planet_hapke_fs_main});
const std::string ring_particle_fs = join({version_140, srgb_conversions, photometry, ring_particle_fs_main});
// model_lighting declares the pos and nv inputs the main reads, and model_fs_tangent_inputs the tv
// and TexNormal passed to normal_from_map.
const std::string model_maps_fs = join({version_140, normal_from_map, model_lighting, model_fs_texture_inputs,
                                        model_fs_tangent_inputs, model_maps_fs_main});
const std::string model_specular_fs =
    join({version_140, model_lighting, model_fs_texture_inputs, model_specular_fs_main});
const std::string model_normal_map_fs =
    join({version_140, normal_from_map, model_lighting, model_fs_texture_inputs, model_fs_tangent_inputs,
          model_normal_map_fs_main});
const std::string model_plain_fs = join({version_140, model_lighting, model_plain_fs_main});
const std::string quad_fs = join({version_140, glsl::quad_fs});
