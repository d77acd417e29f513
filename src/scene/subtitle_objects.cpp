/*
 * Keeps the subtitle object list in a static vector created on first use; subtitle_object_key
 * reads one entry under the scene lock, returning empty when out of range.
 */
#include "scene/subtitle_objects.h"

#include <mutex>

#include "formats/locks.h"

std::vector<subtitle_object_info>& subtitle_objects() {
    static std::vector<subtitle_object_info> objects;
    return objects;
}

std::string subtitle_object_key(int subtitle) {
    const std::lock_guard lock(scene_lock());
    const auto& objects = subtitle_objects();
    if (subtitle < 0 || size_t(subtitle) >= objects.size()) return {};
    return objects[size_t(subtitle)].object_key;
}
