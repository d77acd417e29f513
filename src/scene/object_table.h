#pragma once
// The scene-object table: every object the views place, draw and pick, in registration order, with
// its key. The scene model owns it; for now it only collects what registers. Changed and read under the
// scene lock.
#include <string>
#include <vector>

#include "core/kvl_object.h"

struct scene_object_entry {
    kvl_object object;
    std::string key;
};

extern std::vector<scene_object_entry> scene_objects;

// Fills the leading fields of a scene-object entry.
void init_object_ref(kvl_object& object, int kind, int index, float depth_bias, int flag);
// Appends the object to the table under its key; returns its index.
int register_object(const kvl_object& object, const std::string& key);
// The entries of the table; the caller need not hold the scene lock.
int scene_object_count();
