#pragma once
// Where a scene object is, by its kind (parsecs, world axes: ecliptic J2000 about the solar-system
// barycentre). The planets, satellites, minor bodies, stars, S stars, globular clusters, maser
// sources, nearby galaxies, spacecraft, the galactic centre and the scale lines are read from their
// records and tables in core, attached subtitles from scene's own entries.
#include "core/kvl_object.h"
#include "core/scale_line_table.h"
#include "core/vector.h"

// The position of an entry by kind. Kinds 14, 17, 0 (erased) and unknown codes give the origin, as
// does an index that the kind's table does not hold. A label stands at its object, an attached
// subtitle at the object its window names (the first entry of the table when that key names none).
vector3<double> get_object_position(const kvl_object& object);
// The same without taking the scene lock, for a caller that already holds it over a whole pass
// (the draw-list build reads every object once per view).
vector3<double> object_position_under_lock(const kvl_object& object);
// The same for entry `index` of the table; the origin for an index outside it.
vector3<double> object_view_point(int index);
