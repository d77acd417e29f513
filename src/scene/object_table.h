#pragma once
// The scene-object table: every object the views place, draw and pick, in registration order, with
// its key. The scene model owns it; for now it only collects what registers (register_object and
// init_object_ref are declared with the labels that call them, gfx/label_services.h). Changed and
// read under the scene lock.
#include <string>
#include <vector>

#include "core/kvl_object.h"

struct scene_object_entry {
    kvl_object object;
    std::string key;
};

extern std::vector<scene_object_entry> scene_objects;
