#pragma once
// How script text names a scene object: the key index of the scene-object table. The scene model
// owns the table and sits above this folder, so the look-up is bound at start-up (app/joints.cpp); a
// test replaces it with seam_guard (core/seam.h). Unbound, no key names an object.
#include <string>

struct object_index_services {
    // The index of the object registered last under `key`; -1 for none.
    int (*find_object_index)(const std::string& key) = nullptr;
    // The key of entry `index`; "" outside the table.
    std::string (*object_key)(int index) = nullptr;
};
extern object_index_services object_index_calls;

inline int object_index_of(const std::string& key) {
    return object_index_calls.find_object_index ? object_index_calls.find_object_index(key) : -1;
}
