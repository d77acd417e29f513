#pragma once
// The light of the space view's bodies: the directional light from the Sun's neighbourhood or from
// behind the viewer, and the camera-facing frame that keeps the current scale. Main thread, context
// current.
#include "core/vector.h"
#include "gfx/billboards.h"

struct kvl_draw_struct;

// Light 0 shines from the scene origin onto a body at `position` (world axes).
void set_light_direction(const vector3<double>& position);
// Behind the viewer and to the right: 0.6 right - view_dir of the scene camera, normalised.
vector3<double> head_light_direction(const kvl_draw_struct& context);
void set_light_from_camera(const kvl_draw_struct& context);
// The rotation of the current model-view matrix replaced by one that faces the eye; its translation
// and uniform scale stay.
void toward_eye_pos2(const camera_pose& camera);
