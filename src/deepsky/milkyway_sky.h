#pragma once
// The Milky Way background of the MILKYWAY mode: an image sphere (kinds 0) or six faces computed
// from the intensity maps (kind 2), drawn about the eye in galactic orientation. Main thread, GL
// context current; the stale and dirty flags may be set from any thread.
#include <atomic>

#include "deepsky/milkyway_faces.h"
#include "gfx/kvl_draw_struct.h"

struct milkyway_entry {
    const char* key;
    int kind;  // 0 an equirectangular image, 2 computed cube faces
    const char* image_file;
};
// Entry m - 1 for MILKYWAY value m in 1..4.
extern const milkyway_entry milkyway_info[4];

extern std::atomic<bool> milkyway_texture_loaded;

// The face parameters of MILKYWAY value `mode` from the settings, the command factors and the
// grey-scale switch.
milkyway_face_params milkyway_params_for_mode(int mode);
// The galactic unit direction at texture coordinates (s, t) of computed face `face` (0..5).
vector3<double> milkyway_face_direction(int face, double s, double t);
// Opacity of the background at the eye's distance from the Sun in the space view: 1 to 2000 pc,
// 0 from 3000 pc.
float milkyway_sky_alpha(double sun_distance);

// Recomputes the six faces of the current mode (creating their textures when `create`).
void build_milkyway_cube_textures(int face_size, bool create);
void free_milkyway_textures();
unsigned milkyway_face_texture(int face);
// The Milky Way background of the current mode.
void ensure_milkyway_texture();
// The Milky Way images are loaded again, for the MILKYWAY value, before the next draw.
void mark_milkyway_textures_stale();
// The Milky Way layer of the MILKYWAY mode.
void draw_milkyway_layer(const kvl_draw_struct& context);
// The same with its fragments at depth 1 and tested against the depth buffer (no depth writes): a
// caller's mask at a nearer depth keeps it off pixels that a later opaque layer covers.
void draw_milkyway_layer_masked(const kvl_draw_struct& context);
// The CMB texture, loaded on the first call (main thread, GL current); 0 when missing.
unsigned cmb_texture();
