#pragma once
// The scene-object table: every object the views place, draw and pick, in registration order, with
// its key, and the index from key to position. The scene model owns it. Changed and read under the
// scene lock.
//
// Other tables hold scene-object indices (labels, targets, the pointed object), so entries never move:
// an erased entry stays in place as a tombstone of kind 0, which every reader treats as no object.
#include <cstdint>
#include <string>
#include <vector>

#include "core/kvl_object.h"
#include "core/vector.h"

struct scene_object_entry {
    kvl_object object;
    std::string key;
};

extern std::vector<scene_object_entry> scene_objects;

// Fills the leading fields of a scene-object entry.
void init_object_ref(kvl_object& object, int kind, int index, float depth_bias, int flag);
// Appends the object to the table under its key; returns its index. A key registered before now
// finds the new entry; the earlier one stays, reachable by its index.
int register_object(const kvl_object& object, const std::string& key);
// The index of the entry registered last under `key`; -1 for a key no entry has.
int find_object_index(const std::string& key);
// Turns entry `index` into a tombstone (kind 0, no key); its key finds nothing afterwards unless a
// later entry holds it. False for an index outside the table.
bool erase_object(int index);
// The table and its key index emptied.
void clear_scene_objects();
// Room for `more` entries beyond those registered, for a loader about to register many.
void reserve_scene_objects(size_t more);
// Changes whenever an entry is registered or erased or the table emptied, so that lists derived
// from the kinds of the entries know when to rebuild. Read under the scene lock.
uint64_t scene_table_version();
// The entries of the table; the caller need not hold the scene lock.
int scene_object_count();
// Entry `index`; a tombstone for an index outside the table.
const kvl_object& scene_object(int index);

// The entries named by modes TARGET and VIEW_TARGET; a tombstone when the mode names no entry.
const kvl_object& current_target_object();
const kvl_object& current_view_target_object();

// The floating point, the object of kind 1 that the floating-point command moves: registered at
// start-up as "FloatingObject"; its index, -1 before.
void init_floating_object();
int floating_object_index();
// Its position (parsecs, world axes), which set_floating_object_position (script/value_commands.h)
// changes.
vector3<double> floating_object_position();
