#pragma once
// The sky direction under the mouse pointer, and where the pointer last stood within the view.
#include "core/coordinate_conversions.h"
#include "core/vector.h"

#include "gfx/kvl_draw_struct.h"

// The rectangle's pixels have y growing upwards (the caller turns the mouse y into window height
// minus y).
// Unit world direction through the pixel; in the planetarium, from the sky sphere's centre to where
// the pixel's ray meets it. Throws std::invalid_argument when that ray misses the sphere.
vector3<double> screen_point_to_dir(const kvl_draw_struct& draw, const view_rect& rect, int x, int y);
struct azimuth_altitude {
    double azimuth = 0, altitude = 0;  // radians, azimuth in [0, 2 pi)
};
azimuth_altitude screen_point_to_azimuth_altitude(const kvl_draw_struct& draw, const view_rect& rect, int x,
                                                  int y);
// The same direction as right ascension and declination (radians).
ra_dec_rad screen_point_to_ra_dec(const kvl_draw_struct& draw, const view_rect& rect, int x, int y);
// The pixel's ray in eye axes (x right, y up, looking along -z), before any sky-sphere correction.
vector3<double> pixel_eye_direction(const kvl_draw_struct& draw, const view_rect& rect, int x, int y);
void store_pointer_position(const view_rect& rect, int x, int y);

// The pointer's last sky direction, for the read-outs under the pointer; not valid while its ray
// missed the sky sphere. Main thread.
struct pointer_sky_direction {
    vector3<double> direction;
    bool valid = false;
};
// screen_point_to_dir stored, or marked invalid when it throws.
void update_pointer_direction(const kvl_draw_struct& draw, const view_rect& rect, int x, int y);
pointer_sky_direction pointer_direction();
// Pixels from the view's left and top edges.
void get_pointer_position(int& x, int& y);
