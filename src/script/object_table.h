#pragma once
// The scene-object table: every object the views place, draw and pick, in registration order, with
// its key, and the index from key to position. It sits with the command engine, which names objects
// by key in command text and state files; the scene model fills it. Changed and read under the
// scene lock.
//
// Other tables hold scene-object indices (labels, targets, the pointed object), so entries never move:
// an erased entry stays in place as a tombstone of kind 0, which every reader treats as no object.
// The table grows while other threads read it, so what it hands out are copies taken under the lock,
// never references into it (the scene model's own passes reach the storage, object_storage.h).
#include <cstdint>
#include <string>

#include "core/kvl_object.h"
#include "core/vector.h"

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
// Puts the object under `key` at entry `index`, in place of what was there (a rebuild handing an
// entry of its own back to the same role); the key finds it. False for an index outside the table.
bool replace_object(int index, const kvl_object& object, const std::string& key);
// The table and its key index emptied.
void clear_scene_objects();
// Room for `more` entries beyond those registered, for a loader about to register many.
void reserve_scene_objects(size_t more);
// Changes whenever an entry is registered or erased or the table emptied, so that lists derived
// from the kinds of the entries know when to rebuild. Read under the scene lock.
uint64_t scene_table_version();
// The entries of the table; the caller need not hold the scene lock.
int scene_object_count();
// A copy of entry `index`; a tombstone for an index outside the table.
kvl_object scene_object(int index);
// The key of entry `index`; "" for a tombstone or an index outside the table.
std::string scene_object_key(int index);
// The fields a table of bodies keeps in its entries; nothing for an index outside the table.
void set_scene_object_flag(int index, int flag);
void set_scene_object_kind_index(int index, int kind_index);

// The entries named by modes TARGET and VIEW_TARGET; a tombstone when the mode names no entry.
kvl_object current_target_object();
kvl_object current_view_target_object();

// The floating point, the object of kind 1 that the floating-point command moves: registered at
// start-up as "FloatingObject"; its index, -1 before.
void init_floating_object();
int floating_object_index();
// Its position (parsecs, world axes), which set_floating_object_position (script/value_commands.h)
// changes.
vector3<double> floating_object_position();
