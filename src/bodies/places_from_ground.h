#pragma once
// The place names of a body seen from the ground, where the body is drawn on the sky sphere: its
// frame is set up there as its globe is drawn, and only the names of the hemisphere that faces the
// viewer show (the globe writes no depth there to hide the far side's).
#include <string>

#include "core/matrix3.h"
#include "core/vector.h"

struct kvl_draw_struct;
struct TopoSphere;

// The places of body `key`, while switch `name_switch` is on and the view is no 3-D chart. `centre`
// and `radius` place the body in the drawing frame of the sky sphere; `world_to_body` turns it.
void draw_places_seen_from_ground(const kvl_draw_struct& draw, int name_switch, const std::string& key,
                                  TopoSphere* topography, const vector3<double>& centre,
                                  const matrix3<double>& world_to_body, double radius);
