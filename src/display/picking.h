#pragma once
// The scene object under the mouse pointer: the pixel's ray from the eye tested against the objects
// of the view's last draw list, nearest first. Main thread, between frames.
#include "core/vector.h"
#include "gfx/kvl_draw_struct.h"

// Sets pointed_object (-1 for none). True when an object is under the pointer, or when the pointer
// has just left the object it pointed at (so the caller redraws once). The rectangle's y grows
// upwards, as in screen_point_to_dir.
bool pick_object_at(const kvl_draw_struct& draw, const view_rect& rect, int x, int y);

// Whether scene object `index`, drawn with label mode `mode`, lies under pixel (x, y), whose ray
// leaves `origin` along the unit `direction` (world axes, parsecs).
bool pick_test_object(int index, const kvl_draw_struct& draw, int x, int y, const vector3<double>& origin,
                      const vector3<double>& direction, int mode);

// The eye position the view's matrices imply (parsecs, world axes).
vector3<double> view_eye_position(const kvl_draw_struct& draw);

// Whether the ray from `origin` along `direction` meets the sphere of `radius` about `centre` with
// its nearer intersection ahead (the origin outside the sphere). `direction` need not be unit.
bool ray_hits_sphere(const vector3<double>& origin, const vector3<double>& direction,
                     const vector3<double>& centre, double radius);
