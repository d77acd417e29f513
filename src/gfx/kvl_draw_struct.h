#pragma once
// The per-view drawing context every draw routine receives. The scene model fills one per view and
// frame; it lives here, with the drawing foundation, so that the helpers and labels that read it
// depend on nothing built later.
#include <cstdint>
#include <vector>

#include "core/matrix3.h"
#include "core/vector.h"
#include "gfx/camera_types.h"

struct z_list;

// The window rectangle of the view, in pixels.
struct view_rect {
    int32_t left = 0, right = 0, top = 0, bottom = 0, width = 0, height = 0;
};

struct kvl_draw_struct {
    int32_t main_mode = 0;  // 0 planetarium view, 1 space view
    int32_t sub_mode = 0;
    int32_t view_kind = 0;  // 0 perspective, 1 and 2 cube faces of the dome, panorama and cube maps
    matrix3<double> world_to_eye = matrix3<double>::identity();  // rows: eye axes of length world_to_gl
    matrix3<double> eye_to_world = matrix3<double>::identity();
    vector3<double> eye_translation;
    // Order left, right, bottom, top, near, far; a point is outside when normal . p + offset > 0.
    vector3<double> near_plane_normals[6];
    vector3<double> far_plane_normals[6];
    double near_plane_offsets[6]{};
    double far_plane_offsets[6]{};
    double julian_date = 0;
    double view_scale = 1;
    double world_to_gl = 1;
    float sky_radius = 0;
    float view_angle = 45;
    float sky_eye_offset = 0;
    float sky_eye_ratio = 0;  // planetarium labels inside a sphere of this radius about sky_eye_shift hide
    vector3<double> sky_eye_shift;
    camera_state scene_camera;
    camera_state observer_camera;             // after the surface tilt and the head orientation
    camera_state camera;                      // the view's camera
    double origin_distance = 0;               // of the observer from the barycentre, parsecs
    ::z_list* z_list = nullptr;               // the view's depth-sorted draw lists
    std::vector<int>* label_modes = nullptr;  // one per scene object
    ::render_camera render_camera;            // the view's local camera
    vector3<double> target_position;
    int32_t target_index = -1;
    view_rect viewport;
    float aspect = 1;
    float reserved[3]{};
    float pixel_size = 0;
    float label_size = 1;
    float size_factors[3] = {1, 1, 1};
    bool per_object_axes = false;
    vector3<float> camera_right{1, 0, 0};
    vector3<float> camera_up{0, 1, 0};
    float overlay_tilt = 0;
    bool use_near_planes = true;
    vector3<double> eye_position;  // the origin of the draw list's object offsets
    vector3<double> eye_shift;
};
