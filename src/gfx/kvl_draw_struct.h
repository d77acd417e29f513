#pragma once
// The per-view drawing context every draw routine receives. The scene model fills one per view and
// frame; it lives here, with the drawing foundation, so that the helpers and labels that read it
// depend on nothing built later.
#include "core/vector.h"
#include "gfx/billboards.h"

struct kvl_draw_struct {
    int main_mode = 0;  // 0 planetarium view, 1 space view
    int sub_mode = 0;
    vector3<double> camera_position;
    vector3<double> camera_offset;  // its length is compared with 1000 AU
    double camera_distance = 0;
    double view_scale = 1;
    float sphere_radius = 0;  // planetarium labels inside the sphere are hidden
    vector3<double> sphere_center_offset;
    camera_pose camera;  // the view's render camera
    float label_scale_factor = 1;
};
