#pragma once
// The storage of the scene-object table (object_table.h), for the passes of the scene model that walk
// or fill the entries in place. Only under the scene lock, and no reference into it outlives the lock:
// a registration on another thread may move every entry.
#include <string>
#include <vector>

#include "core/kvl_object.h"

struct scene_object_entry {
    kvl_object object;
    std::string key;
};

extern std::vector<scene_object_entry> scene_objects;
