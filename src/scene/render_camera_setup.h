#pragma once
// The drawing context of one view: the scene camera tilted near a surface, turned by the head and
// the view's local camera, with its world-to-eye transform, frusta, planes and pixel size.
#include <utility>
#include <vector>

#include "gfx/kvl_draw_struct.h"

// What the display layout gives for one view (window, eye, cube face).
struct view_request {
    int view_kind = 0;
    ::render_camera camera;
    vector3<float> eye_offset;  // GL units, in the observer's axes
    ::z_list* z_list = nullptr;
    std::vector<int>* label_modes = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;  // window rectangle, pixels
    float aspect = 1;
    float size_factors[3] = {1, 1, 1};
    float overlay_tilt = 0;
    bool per_object_axes = false;
};

// The local camera without a camera file: at the origin, unturned, near pass NearZ..MidZ and far
// pass MidZ - OverlapZ..FarZ, a screen ScreenW wide on the shorter side at ScreenZ.
render_camera default_render_camera(int width, int height);

// Reads the modes, the time, the font size and the target, then render_camera_init.
void setup_render_camera(kvl_draw_struct& draw, const view_request& view, const camera_state& scene);
struct render_state {
    int main_mode = 0, sub_mode = 0, target_index = -1;
    double julian_date = 0;
    float font_size = 1.4f;
    vector3<double> target_position;
};
void render_camera_init(kvl_draw_struct& draw, const view_request& view, const camera_state& scene,
                        const render_state& state);

// The six world planes of a frustum (left, right, bottom, top, near, far) for the draw context.
void calc_frustum_planes(const kvl_draw_struct& draw, const frustum& f, vector3<double> normals[6],
                         double offsets[6]);
void calc_pixel_size(kvl_draw_struct& draw);
// Window coordinates of world point p through the near frustum.
vector3<float> project_to_window(const kvl_draw_struct& draw, const vector3<double>& p);
// The plane set the visibility tests use.
std::pair<const vector3<double>*, const double*> current_planes(const kvl_draw_struct& draw);

// Turn (in the observer's own axes) that makes the observer at `position`, turned by q, look at
// scene object `object`, with the up direction of mode VIEW_UP_DIRECTION.
quaternion<double> calc_look_at_orientation(const vector3<double>& position, const quaternion<double>& q,
                                            int object);
quaternion<double> calc_head_orientation(const vector3<double>& position, const quaternion<double>& q);
// The look-at turns toward objects a and b from the camera after its surface tilt.
std::pair<quaternion<double>, quaternion<double>> calc_camera_state(const camera_state& camera, int a, int b);
