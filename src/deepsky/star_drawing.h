#pragma once
// Stars drawn as additive glow quads of their class colour, with a diamond on binaries or
// exoplanet hosts by the star-mark mode. Main thread, GL context current, under the scene lock.
#include "core/vector.h"
#include "gfx/kvl_draw_struct.h"

struct kvl_object;
struct camera_pose;

// Space view: one draw-list entry of a star (entry.index is the star).
void draw_star(const kvl_draw_struct& draw, int object, const kvl_object& entry, bool setup_state);
// The closed diamond through centre +- factor a, centre +- factor b, untextured.
void draw_star_mark(const vector3<double>& centre, const vector3<float>& a, const vector3<float>& b,
                    float factor);
// Planetarium view: the stars of the visible list brighter than threshold / 100; returns the count
// of sprites drawn.
int draw_stars_planetarium(const kvl_draw_struct& draw, int threshold);
// The planetarium view's layer: the stars above the view's threshold.
void draw_stars_planetarium(const kvl_draw_struct& draw);
void draw_star_sprite(const kvl_draw_struct& draw, const vector3<double>& position, float size, int star);
void draw_star_mark_symbol(const camera_pose& camera, const vector3<double>& position, float size);
