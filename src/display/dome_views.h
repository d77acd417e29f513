#pragma once
// The dome master and the equirectangular map: the scene's cube faces rendered one by one into the
// shared face buffer, each warped through its mesh into the view rectangle. Main thread, context current.
#include "core/quaternion.h"
#include "display/display_layout.h"

struct frame_parameters;

// Half-width and half-height of the orthographic warp projection for a w x h view.
struct ortho_extents {
    float half_width = 1, half_height = 1;
};
// The fisheye disc of radius 1 fitted into the view.
ortho_extents dome_master_extents(int w, int h);
// The map spanning x in [-2, 2], y in [-1, 1] letter- or pillar-boxed into the view.
ortho_extents equirectangular_extents(int w, int h);
// The cube turned so its +z face points to `elevation` degrees above the horizon, then about the
// vertical by the camera rotation (degrees); the x turn applies first.
quaternion<float> dome_cube_rotation(float elevation, float camera_rotation);

// The face's view context: the eye's position, the face turned by the cube, the face's frusta.
void set_cube_face_camera(kvl_cube_face& face, int view_kind, const eye_view& eye,
                          const quaternion<float>& cube, const camera_state& state, kvl_scene& scene,
                          float hud_tilt);

// The dome-master and equirectangular views of a scene into a rectangle of the bound target.
void render_dome_master_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view);
void render_equirectangular_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view);
