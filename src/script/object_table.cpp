/*
 * Keeps the scene objects in one vector of entries with a key index beside it, both changed only
 * under the scene lock. register_object appends and indexes an entry, while erase_object and
 * replace_object rewrite it in place so that indices held elsewhere stay valid. Readers hand back
 * copies. Registering, erasing, replacing or clearing bumps table_version, which derived lists
 * compare against.
 */
#include "script/object_table.h"

#include <bit>
#include <mutex>

#include "formats/locks.h"
#include "formats/modes.h"
#include "script/object_key_index.h"
#include "script/object_storage.h"
#include "script/view_params.h"

std::vector<scene_object_entry> scene_objects;

namespace {

// Updated in the same locked step as scene_objects by each function that changes entries, so
// outside the lock the two agree.
object_key_index key_index;
// Set only by init_floating_object and reset to -1 by clear_scene_objects, because the emptied
// table no longer holds that entry.
int floating_index = -1;
uint64_t table_version = 0;

bool inside(int index) {
    return index >= 0 && size_t(index) < scene_objects.size();
}

}  // namespace

void init_object_ref(kvl_object& object, int kind, int index, float depth_bias, int flag) {
    object.kind = kind;
    object.index = index;
    object.depth_bias = depth_bias;
    object.flag = flag;
}

int register_object(const kvl_object& object, const std::string& key) {
    const std::lock_guard lock(scene_lock());
    scene_objects.push_back({object, key});
    ++table_version;
    // Taken after the push, so the first registration gets 0 and the key is indexed to the new
    // last entry.
    const int index = int(scene_objects.size() - 1);
    key_index_set(key_index, scene_objects, key, index);
    return index;
}

// An entry removed or replaced since it was indexed is not handed out.
int find_object_index(const std::string& key) {
    const std::lock_guard lock(scene_lock());
    return key_index_find(key_index, scene_objects, key);
}

bool erase_object(int index) {
    const std::lock_guard lock(scene_lock());
    if (!inside(index)) return false;
    scene_object_entry& entry = scene_objects[size_t(index)];
    // The key is unindexed before the entry is blanked, while entry.key still holds it.
    key_index_erase(key_index, scene_objects, entry.key, index);
    entry = {};
    ++table_version;
    return true;
}

bool replace_object(int index, const kvl_object& object, const std::string& key) {
    const std::lock_guard lock(scene_lock());
    if (!inside(index)) return false;
    scene_object_entry& entry = scene_objects[size_t(index)];
    // The old key leaves the index first, so a key change leaves no mapping from the old key to
    // this index; the new key is indexed after the entry is rewritten.
    key_index_erase(key_index, scene_objects, entry.key, index);
    entry = {object, key};
    key_index_set(key_index, scene_objects, key, index);
    ++table_version;
    return true;
}

void clear_scene_objects() {
    const std::lock_guard lock(scene_lock());
    scene_objects.clear();
    key_index_clear(key_index);
    floating_index = -1;
    ++table_version;
}

// Rounded up to a power of two, so that the smaller loaders after a big one still find room.
void reserve_scene_objects(size_t more) {
    const std::lock_guard lock(scene_lock());
    // For example, 100 entries and 30 more ask for bit_ceil(130) = 256, so a following loader of
    // up to 126 entries needs no further growth.
    const size_t wanted = std::bit_ceil(scene_objects.size() + more);
    scene_objects.reserve(wanted);
    key_index_reserve(key_index, wanted);
}

uint64_t scene_table_version() {
    return table_version;
}

int scene_object_count() {
    const std::lock_guard lock(scene_lock());
    return int(scene_objects.size());
}

kvl_object scene_object(int index) {
    const std::lock_guard lock(scene_lock());
    // A copy, so the caller may keep using it after the lock is released.
    return inside(index) ? scene_objects[size_t(index)].object : kvl_object{};
}

std::string scene_object_key(int index) {
    const std::lock_guard lock(scene_lock());
    return inside(index) ? scene_objects[size_t(index)].key : std::string();
}

void set_scene_object_flag(int index, int flag) {
    const std::lock_guard lock(scene_lock());
    if (inside(index)) scene_objects[size_t(index)].object.flag = flag;
}

void set_scene_object_kind_index(int index, int kind_index) {
    const std::lock_guard lock(scene_lock());
    if (inside(index)) scene_objects[size_t(index)].object.index = kind_index;
}

kvl_object current_target_object() {
    return scene_object(get_mode(TARGET));
}

kvl_object current_view_target_object() {
    return scene_object(get_mode(VIEW_TARGET));
}

void init_floating_object() {
    // register_object takes the scene lock itself, so it is taken again only afterwards to store
    // the index.
    const int index = register_object(kvl_object(OBJECT_FLOATING_POINT, 0, 0, 0), "FloatingObject");
    const std::lock_guard lock(scene_lock());
    floating_index = index;
}

int floating_object_index() {
    const std::lock_guard lock(scene_lock());
    return floating_index;
}

vector3<double> floating_object_position() {
    const std::lock_guard lock(scene_lock());
    return floating_position;
}
