#include "script/object_key_index.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

constexpr size_t SMALLEST_SIZE = 16;

uint32_t key_hash(std::string_view key) {
    return uint32_t(std::hash<std::string_view>{}(key));
}

// The table may hold slots of entries removed behind its back (a shrunk table): only the entry's
// own key confirms a match.
bool holds(const object_key_slot& slot, const std::vector<scene_object_entry>& entries, uint32_t hash,
           std::string_view key) {
    return slot.hash == hash && slot.entry >= 0 && size_t(slot.entry) < entries.size() &&
           entries[size_t(slot.entry)].key == key;
}

// The slot that holds the key, or the empty one where it would go.
size_t probe(const object_key_index& index, const std::vector<scene_object_entry>& entries, uint32_t hash,
             std::string_view key) {
    const size_t mask = index.slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const object_key_slot& slot = index.slots[i];
        if (slot.entry < 0 || holds(slot, entries, hash, key)) return i;
    }
}

void rehash(object_key_index& index, size_t size) {
    const std::vector<object_key_slot> old = std::move(index.slots);
    index.slots.assign(size, {});
    const size_t mask = size - 1;
    for (const object_key_slot& slot : old) {
        if (slot.entry < 0) continue;
        size_t i = slot.hash & mask;
        while (index.slots[i].entry >= 0) i = (i + 1) & mask;
        index.slots[i] = slot;
    }
}

// Backward-shift deletion: the later slots of the run move up, so that no probe stops at the hole.
void remove_slot(object_key_index& index, size_t hole) {
    const size_t mask = index.slots.size() - 1;
    for (size_t next = (hole + 1) & mask; index.slots[next].entry >= 0; next = (next + 1) & mask) {
        const size_t home = index.slots[next].hash & mask;
        // It may fill the hole unless its home lies after the hole, up to where it stands.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            index.slots[hole] = index.slots[next];
            hole = next;
        }
    }
    index.slots[hole] = {};
    --index.used;
}

}  // namespace

int key_index_find(const object_key_index& index, const std::vector<scene_object_entry>& entries,
                   std::string_view key) {
    if (index.slots.empty()) return -1;
    return index.slots[probe(index, entries, key_hash(key), key)].entry;
}

void key_index_set(object_key_index& index, const std::vector<scene_object_entry>& entries,
                   std::string_view key, int entry) {
    if ((index.used + 1) * 2 > index.slots.size())
        rehash(index, std::max(SMALLEST_SIZE, index.slots.size() * 2));
    const uint32_t hash = key_hash(key);
    object_key_slot& slot = index.slots[probe(index, entries, hash, key)];
    if (slot.entry < 0) ++index.used;
    slot = {hash, entry};
}

void key_index_erase(object_key_index& index, const std::vector<scene_object_entry>& entries,
                     std::string_view key, int entry) {
    if (index.slots.empty()) return;
    const size_t at = probe(index, entries, key_hash(key), key);
    if (index.slots[at].entry >= 0 && index.slots[at].entry == entry) remove_slot(index, at);
}

void key_index_reserve(object_key_index& index, size_t keys) {
    const size_t size = std::bit_ceil(std::max(SMALLEST_SIZE, keys * 2));
    if (size > index.slots.size()) rehash(index, size);
}

void key_index_clear(object_key_index& index) {
    std::fill(index.slots.begin(), index.slots.end(), object_key_slot{});
    index.used = 0;
}
