/*
 * Keeps the fixed scene points, appended and read under the scene lock, and the fixed view point's
 * two indices, set at start-up.
 */
#include "scene/fixed_objects.h"

#include <mutex>

#include "formats/locks.h"
#include "formats/modes.h"
#include "script/object_table.h"

std::vector<fixed_object> fixed_objects;
int fixed_view_point_index = -1;
int fixed_view_point_object = -1;

namespace {

bool inside(int index) {
    return index >= 0 && size_t(index) < fixed_objects.size();
}

}  // namespace

void init_fixed_view_point() {
    const int index = add_fixed_object({}, FIXED_VIEW_POINT_TYPE);
    const int object = register_object(kvl_object(OBJECT_FIXED_POINT, index, 0, 0), "FIXED_VIEW_POINT");
    // add_fixed_object locks on its own, so this lock only guards the two index stores.
    const std::lock_guard lock(scene_lock());
    fixed_view_point_index = index;
    fixed_view_point_object = object;
}

int add_fixed_object(const vector3<double>& position, int type) {
    const std::lock_guard lock(scene_lock());
    fixed_objects.push_back({position, type});
    return int(fixed_objects.size() - 1);
}

vector3<double> fixed_object_position(int index) {
    const std::lock_guard lock(scene_lock());
    return inside(index) ? fixed_objects[size_t(index)].position : vector3<double>{};
}

// Gives the origin before init_fixed_view_point, since inside rejects the index -1.
vector3<double> fixed_view_point_position() {
    return fixed_object_position(fixed_view_point_index);
}
