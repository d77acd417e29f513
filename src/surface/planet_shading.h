#pragma once
// The planet programs' uniforms and the sphere mesh level they draw: the normal-mapped, Hapke and
// ring-shadowed variants, the ellipsoid drawn through them, and the surface-patch programs. The
// value functions are pure; the drawing ones run on the main thread with the context current.
#include <array>

#include "core/matrix3.h"
#include "core/vector.h"
#include "surface/body_shading.h"

// One row of the regolith's photometry: single-scattering albedo, shadow-hiding amplitude and
// width, the two lobes and their mixing, macroscopic roughness (degrees).
struct hapke_row {
    float w, B0, h, g1, g2, f, theta;
};
// Every surface program takes row 0.
extern const std::array<hapke_row, 1> hapke_params;

struct hapke_uniform_values {
    float C0, B0, hsh_inv, g1, g2, g1_sqr, g2_sqr, f, hcb_inv, gm, a1, a2, a3, a4;
};
// A roughness of 0 has no finite a3 and a4 and is refused.
hapke_uniform_values hapke_uniforms_of(const hapke_row& row);

// The ring system's shadow on its planet, seen by the ring-shadowed program; `mpw` body to world,
// `light` the direction the light travels, `rn` the radius ratio.
struct ring_shadow_uniform_values {
    vector3<float> nv_ring, tau0, tau_max;
    float mu_ring, dp_ln, R1, R1_sqr, R2_sqr, DR;
};
ring_shadow_uniform_values ring_shadow_uniforms_of(const matrix3<double>& mpw, const vector3<double>& light,
                                                   double rn);

inline constexpr int SHADED_RING_SHADOW = 1;
inline constexpr int SHADED_HAPKE = 2;
inline constexpr int SHADED_NORMAL_MAPPED = 0;

// Sphere mesh level (0: 256 x 256 points .. 5: 8 x 8) of a body of radius ratio `ratio`: the finest
// down to 5 degrees across, in the planetarium view down to 0.3 x `size_angle` (degrees).
int sphere_mesh_level(double ratio, bool planetarium, float size_angle);

// Longitude and colatitude texture coordinates of a body-frame direction.
void dir_to_texcoord(const vector3<double>& direction, double& u, double& v);

// One body through a planet program, `variant` SHADED_RING_SHADOW, SHADED_HAPKE, or any other for
// the normal-mapped one; the body's model-view current. `texture_shift` in turns of longitude,
// colours linear. False when the program is not built.
bool draw_sphere_mesh_shaded(int variant, const body_shading& body, float texture_shift,
                             const float light_color[3], const float sky_color[3], float size_angle);
// The ellipsoid of three radii through the Hapke (hapke) or normal-mapped program, white light.
bool draw_body_ellipsoid(bool hapke, const body_shading& body, float sx, float sy, float sz,
                         float texture_offset_deg);
// The Hapke uniforms of row `row`, the reflectance times `exposure`; false for a row outside the table.
bool set_hapke_uniforms(unsigned program, int row, double exposure = 1);
// The mesh of `level` (clamped to 0 .. 5) with the current program.
void draw_grid_patch(int level);
// A surface-patch program (textured or vertex-coloured) chosen and set; false, with no program in
// use, while it is not built or `row` has no Hapke parameters.
bool set_patch_uniforms(int row, const vector3<double>& eye_dir, double ratio, const matrix3<double>& mpw,
                        const vector3<double>& light, bool textured);
