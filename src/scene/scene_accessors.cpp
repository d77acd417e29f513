/*
 * Fetches a planet's position by its index alone, through the object-position lookup.
 */
#include "scene/scene_accessors.h"

#include "core/kvl_object.h"
#include "scene/object_positions.h"

vector3<double> planet_position_by_index(int i) {
    return get_object_position(kvl_object(OBJECT_PLANET, i, 0, 0));
}
