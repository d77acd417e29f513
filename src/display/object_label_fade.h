#pragma once
// Whether the name label of a scene object is wanted, and how strongly it shows, by the object's
// kind: the display switches, the selection and the target decide whether, the view's scale and the
// object's apparent size how strongly.
#include "gfx/kvl_draw_struct.h"

// The anchor distance of the minor planets' group label ("MinorPlanetsLabel0"), 2.5 AU in parsecs.
extern const double minor_planets_label_distance;

// Scene object `object` (an index of the table); false for an index outside it. Both read the
// scene under the scene lock, which the caller holds.
bool object_label_shown(const kvl_draw_struct& draw, int object);
// 0 .. 1 in use; a value below 0.02 hides the label. Never NaN.
float calc_object_fade(const kvl_draw_struct& draw, int object);
