#pragma once
// The view scale and the planetarium view angle, and the radius and viewing distance of every
// scene object by its kind (parsecs). Commands set the scale and the angle on any command thread:
// under the scene lock, which the setters take themselves.
#include "core/kvl_object.h"

extern double view_scale;
extern double previous_view_scale;
extern float view_angle;  // degrees
extern float planetarium_sky_radius;
extern float planetarium_eye_offset;
extern float planetarium_azimuth;   // degrees from north through east
extern float planetarium_latitude;  // altitude of the view, degrees

// Radius of the object (its zoomed size where ZOOM magnifies it); 0 for kinds without one.
double object_radius(const kvl_object& object);
// The distance at which the object is framed whole, times (ScreenZ + 400) / (ScreenZ + ObjZ).
double object_view_distance(const kvl_object& object);
// The same for scene-object `index`; the default distance for an index outside the table.
double object_view_distance(int index);

// The previous scale kept, then min(value, 2e13) with the lower bound of the target's kind. A value
// that is not positive and finite changes nothing.
void set_scale(double value);
double current_scale();
double previous_scale();
// The scale the set-scale command set: the labels' direction radius reads it.
double display_scale();

// The planetarium view angle with the sky radius and eye offset derived from it. An angle outside
// (0, 360) degrees, or not finite, changes nothing.
void set_view_angle(float degrees);
// How many times a sky sphere of `radius` magnifies the unmagnified one of 0.001 x FarZ: the
// planetarium narrows its field by that sphere, not by its projection. 0 while either is not positive.
double sky_magnification(double radius);
// ScreenW / 180 x 2000: the GL length of one parsec at scale 1.
double view_scale_numerator();
