#pragma once
// The natural satellites in the space view (draw-list entries of kind 4): the lit ellipsoid, or the
// topography with its places and pointer, the normal-mapped ellipsoid, and the eclipse shadows.
// Main thread, context current, under the scene lock.
#include "core/kvl_object.h"
#include "core/vector.h"

struct kvl_draw_struct;

void draw_satellite_entry(const kvl_draw_struct& context, int index, const kvl_object& entry, bool reset);
// `position` is the satellite's centre from the camera, already pulled in by `pull_in`.
void draw_satellite_body(const kvl_draw_struct& context, int index, const vector3<double>& position,
                         double pull_in);
