#pragma once
// The real scene-object table holding the given keys, for text, state files, shows and menus that
// name objects; emptied again when it goes.
#include <string>
#include <vector>

#include "core/kvl_object.h"
#include "script/object_table.h"

struct named_scene_objects {
    // Each key at its position in the list; "" leaves a tombstone there.
    explicit named_scene_objects(const std::vector<std::string>& keys) {
        clear_scene_objects();
        for (const std::string& key : keys) {
            const int index = register_object(kvl_object(OBJECT_PLANET, 0, 0, 0), key);
            if (key.empty()) erase_object(index);
        }
    }
    ~named_scene_objects() { clear_scene_objects(); }
    named_scene_objects(const named_scene_objects&) = delete;
    named_scene_objects& operator=(const named_scene_objects&) = delete;
};
