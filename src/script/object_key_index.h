#pragma once
// The index from key to entry of the scene-object table. It keeps no keys of its own: a slot holds an
// entry's position and its key's hash, and a match is confirmed against the key the entry holds, so
// registering a hundred thousand stars costs no node and no key copy. Open addressing with linear
// probing, at most half full. Used only by the object table, under the scene lock.
#include <cstdint>
#include <string_view>
#include <vector>

#include "script/object_storage.h"

struct object_key_slot {
    uint32_t hash = 0;   // the low half of the key's hash: enough to pick the slot and skip most others
    int32_t entry = -1;  // -1: empty
};

struct object_key_index {
    std::vector<object_key_slot> slots;  // a power of two in size, or empty
    size_t used = 0;
};

// The entry the key was last set to; -1 when none holds it.
int key_index_find(const object_key_index& index, const std::vector<scene_object_entry>& entries,
                   std::string_view key);
// Makes the key find `entry`, whose key it must be.
void key_index_set(object_key_index& index, const std::vector<scene_object_entry>& entries,
                   std::string_view key, int entry);
// Forgets the key when it finds `entry`; a key that finds another entry stays.
void key_index_erase(object_key_index& index, const std::vector<scene_object_entry>& entries,
                     std::string_view key, int entry);
// Room for `keys` keys without growing.
void key_index_reserve(object_key_index& index, size_t keys);
void key_index_clear(object_key_index& index);
