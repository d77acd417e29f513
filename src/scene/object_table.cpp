/*
 * Holds the scene-object table; registration and counting take the scene lock themselves.
 */
#include "scene/object_table.h"

#include <mutex>

#include "formats/locks.h"

std::vector<scene_object_entry> scene_objects;

void init_object_ref(kvl_object& object, int kind, int index, float depth_bias, int flag) {
    object.kind = kind;
    object.index = index;
    object.depth_bias = depth_bias;
    object.flag = flag;
}

int register_object(const kvl_object& object, const std::string& key) {
    const std::lock_guard lock(scene_lock());
    // The index is computed under the same lock as the push, so a registration on another thread
    // cannot shift it.
    scene_objects.push_back({object, key});
    return int(scene_objects.size() - 1);
}

int scene_object_count() {
    const std::lock_guard lock(scene_lock());
    return int(scene_objects.size());
}
