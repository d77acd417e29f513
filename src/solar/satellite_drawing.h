#pragma once
// The natural satellites in the space view (draw-list entries of kind 4): the lit ellipsoid, or the
// topography with its places and pointer, the normal-mapped ellipsoid, and the eclipse shadows; and
// the radii the eclipse geometry takes. Main thread, context current, under the scene lock.
#include "core/kvl_object.h"
#include "core/vector.h"

struct kvl_draw_struct;

// The three radii (km) of satellite `index`; the Moon's are magnified by the ZOOM row (f0 in the
// space view, f4 otherwise). Zeros outside the table.
vector3<double> get_satellite_radii(int main_mode, int index);
// As get_satellite_radii, but the Moon is magnified only while ECLIPSE_APPLY_ZOOM is on.
vector3<double> get_satellite_radii_eclipse(int main_mode, int index);

void draw_satellite_entry(const kvl_draw_struct& context, int index, const kvl_object& entry, bool reset);
// `position` is the satellite's centre from the camera, already pulled in by `pull_in`.
void draw_satellite_body(const kvl_draw_struct& context, int index, const vector3<double>& position,
                         double pull_in);
