/*
 * Keeps two process-wide maps of named key sets: a system map, rebuilt from the built-in table
 * plus spacecraft keys, and a user map edited by the group commands. It also turns either map into
 * a tagged binary record for the send queue, or loads one back. Every public function takes the
 * scene lock, and several call other public functions while holding it, so one thread takes that
 * lock again. Reading a record parses the whole body into a list first, so a map changes only
 * after a body has been read successfully.
 */
#include "formats/key_groups.h"

#include <cstdio>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "formats/little_endian.h"
#include "formats/locks.h"
#include "formats/printable_text.h"
#include "formats/send_queue.h"

namespace {

key_group_map system_groups;
key_group_map user_groups;

// Upper bound of every count and length field in a record, since each is written as two bytes.
constexpr size_t U16_MAX = std::numeric_limits<uint16_t>::max();

key_group_map make_builtin_groups() {
    key_group planets = {"PLNT_MERCURY", "PLNT_VENUS",  "PLNT_EARTH",  "PLNT_MARS",
                         "PLNT_JUPITER", "PLNT_SATURN", "PLNT_URANUS", "PLNT_NEPTUNE"};
    // The 88 IAU constellations, in the IAU's spelling.
    const char* const constellations[] = {
        "And", "Mon", "Sgr", "Del", "Ind", "Psc", "Lep", "Boo", "Hya", "Eri", "Tau", "CMa", "Lup",
        "UMa", "Vir", "Ari", "Ori", "Pic", "Cas", "Dor", "Cnc", "Com", "Cha", "Crv", "CrB", "Tuc",
        "Aur", "Cam", "Pav", "Cet", "Cep", "Cen", "Mic", "CMi", "Equ", "Vul", "UMi", "LMi", "Crt",
        "Lyr", "Cir", "Ara", "Sco", "Tri", "Leo", "Nor", "Sct", "Cae", "Scl", "Gru", "Men", "Lib",
        "Lac", "Hor", "Vol", "Pup", "Mus", "Cyg", "Oct", "Col", "Aps", "Gem", "Peg", "Ser", "Oph",
        "Her", "Per", "Vel", "Tel", "Phe", "Ant", "Aqr", "Hyi", "Cru", "PsA", "CrA", "TrA", "Sge",
        "Cap", "Lyn", "Pyx", "Dra", "Car", "CVn", "Ret", "For", "Sex", "Aql"};
    key_group constellation_keys;
    for (const char* abbreviation : constellations)
        constellation_keys.insert(std::string("CNST_") + abbreviation);
    return {{"PLANET_ALL", std::move(planets)}, {"CNST_ALL", std::move(constellation_keys)}};
}

const key_group* find_group(const key_group_map& map, std::string_view name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

// Finds or creates the user group, so any caller that reaches it makes the group exist even when
// it then adds nothing.
key_group& user_group(std::string_view name) {
    auto found = user_groups.find(name);
    if (found == user_groups.end()) found = user_groups.emplace(std::string(name), key_group{}).first;
    return found->second;
}

// The members an item stands for: a user group's members (a copy, since the group may be the one
// being changed), else the item itself.
key_group expand_item(std::string_view item) {
    if (const key_group* group = find_group(user_groups, item)) return *group;
    return {std::string(item)};
}

// Callers reach this only inside loops starting at index 1, or after checking that the list is not
// empty, so front() never sees an empty list.
std::string_view group_name(const std::vector<std::string>& items) {
    return items.front();
}

void append_u16(std::vector<uint8_t>& out, size_t value) {
    out.resize(out.size() + 2);
    put_u16(&out[out.size() - 2], uint32_t(value));
}

void append_string(std::vector<uint8_t>& out, const std::string& text) {
    append_u16(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

// A group fits only when its name, its member count and each member's length all fit the two-byte
// fields; one over-long member keeps the whole group out.
bool fits_record(const std::string& name, const key_group& group) {
    if (name.size() > U16_MAX || group.size() > U16_MAX) return false;
    for (const std::string& member : group)
        if (member.size() > U16_MAX) return false;
    return true;
}

// Each read first checks how many bytes are left and moves `cursor` only when it succeeds, so the
// reader never steps past `end`.
struct record_reader {
    const uint8_t* cursor;
    const uint8_t* end;

    bool u16(size_t& value) {
        if (end - cursor < 2) return false;
        value = get_u16(cursor);
        cursor += 2;
        return true;
    }
    bool string(std::string& text) {
        size_t size = 0;
        if (!u16(size) || size_t(end - cursor) < size) return false;
        text.assign(reinterpret_cast<const char*>(cursor), size);
        cursor += size;
        return true;
    }
};

// Duplicate members collapse in the set, while a group name repeated within one body gives two
// list entries.
bool read_groups(record_reader& in, key_group_list& groups) {
    size_t group_count = 0;
    if (!in.u16(group_count)) return false;
    for (size_t g = 0; g < group_count; ++g) {
        std::pair<std::string, key_group> entry;
        size_t member_count = 0;
        if (!in.string(entry.first) || !in.u16(member_count)) return false;
        for (size_t m = 0; m < member_count; ++m) {
            std::string member;
            if (!in.string(member)) return false;
            entry.second.insert(std::move(member));
        }
        groups.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

const key_group_map& builtin_key_groups() {
    static const key_group_map groups = make_builtin_groups();
    return groups;
}

const key_group& get_key_group(std::string_view name) {
    const std::lock_guard lock(scene_lock());
    if (const key_group* group = find_group(system_groups, name)) return *group;
    if (const key_group* group = find_group(user_groups, name)) return *group;
    throw std::out_of_range("invalid unordered_map<K, T> key");
}

bool key_group_exists(std::string_view name) {
    const std::lock_guard lock(scene_lock());
    return find_group(system_groups, name) || find_group(user_groups, name);
}

bool key_group_contains(std::string_view group, std::string_view key) {
    const std::lock_guard lock(scene_lock());
    // Checking first turns a missing group into false instead of the exception get_key_group would
    // throw.
    if (!key_group_exists(group)) return false;
    return get_key_group(group).contains(key);
}

void key_group_add(std::string_view group, std::string_view item) {
    const std::lock_guard lock(scene_lock());
    // The target is created before the item is expanded, so adding a new group G to itself leaves
    // G existing and empty; members already in the target stay behind in the discarded copy.
    key_group& target = user_group(group);
    key_group members = expand_item(item);
    target.merge(members);
}

void key_group_remove(std::string_view group, std::string_view item) {
    const std::lock_guard lock(scene_lock());
    // Without this check, the user_group call below would create an empty group just to remove
    // from it.
    if (!find_group(user_groups, group)) return;
    const key_group members = expand_item(item);
    key_group& target = user_group(group);
    for (const std::string& member : members) target.erase(member);
}

// Example: if user group B holds "X" and "Y" and G holds "X", the first member in byte order ("X")
// is in G, so both are removed; if G held only "Y", both would be added. G is created first in
// either case.
void key_group_toggle(std::string_view group, std::string_view item) {
    const std::lock_guard lock(scene_lock());
    key_group& target = user_group(group);
    const key_group* item_group = find_group(user_groups, item);
    if (!item_group) {
        const auto member = target.find(item);
        if (member != target.end())
            target.erase(member);
        else
            target.emplace(item);
        return;
    }
    if (item_group->empty()) return;
    // Copied because the loop changes G, which may be the item's own group. Each member goes back
    // through key_group_add or key_group_remove, so a member that names a user group is expanded
    // in turn.
    const key_group members = *item_group;
    // key_group_contains looks in the system map first, so a system group with G's name decides
    // the toggle, not the user group being changed.
    const bool remove = key_group_contains(group, *members.begin());
    for (const std::string& member : members) {
        if (remove)
            key_group_remove(group, member);
        else
            key_group_add(group, member);
    }
}

// Erases the group itself rather than emptying it, so a later get_key_group of this name throws
// unless a system group has that name.
void clear_key_group(std::string_view group) {
    const std::lock_guard lock(scene_lock());
    const auto found = user_groups.find(group);
    if (found != user_groups.end()) user_groups.erase(found);
}

void copy_key_group(std::string_view source, std::string_view destination) {
    const std::lock_guard lock(scene_lock());
    // A copy, because the destination may be the source and is cleared below.
    const key_group members = get_key_group(source);
    // When the name belongs to a system group, copying it onto itself still goes on, and the user
    // group of that name is rebuilt with the system group's members.
    if (source == destination && !find_group(system_groups, source)) return;
    clear_key_group(destination);
    for (const std::string& member : members) key_group_add(destination, member);
}

void rebuild_system_key_groups(const std::vector<std::string>& spacecraft_keys) {
    key_group spacecraft(spacecraft_keys.begin(), spacecraft_keys.end());
    {
        const std::lock_guard lock(scene_lock());
        // Replaces the whole system map, so system groups merged from an earlier record are
        // dropped.
        system_groups = builtin_key_groups();
        if (!spacecraft.empty()) system_groups["SCF_ALL"] = std::move(spacecraft);
    }
    // Sent after the lock is released; write_key_groups_record takes the lock itself.
    broadcast_system_key_groups();
}

void set_key_group_items(const std::vector<std::string>& items) {
    if (items.empty()) return;
    const std::lock_guard lock(scene_lock());
    // A list holding only the group name leaves the group erased rather than empty, since no add
    // follows to recreate it.
    clear_key_group(group_name(items));
    for (size_t k = 1; k < items.size(); ++k) key_group_add(group_name(items), items[k]);
}

void add_key_group_items(const std::vector<std::string>& items) {
    const std::lock_guard lock(scene_lock());
    for (size_t k = 1; k < items.size(); ++k) key_group_add(group_name(items), items[k]);
}

void remove_key_group_items(const std::vector<std::string>& items) {
    const std::lock_guard lock(scene_lock());
    for (size_t k = 1; k < items.size(); ++k) key_group_remove(group_name(items), items[k]);
}

void toggle_key_group_items(const std::vector<std::string>& items) {
    const std::lock_guard lock(scene_lock());
    for (size_t k = 1; k < items.size(); ++k) key_group_toggle(group_name(items), items[k]);
}

void copy_key_group_items(const std::vector<std::string>& items) {
    if (items.size() == 2) copy_key_group(items[0], items[1]);
}

std::vector<uint8_t> write_key_groups_record(key_group_kind kind) {
    const std::lock_guard lock(scene_lock());
    const key_group_map& map = kind == key_group_kind::user ? user_groups : system_groups;
    std::vector<uint8_t> record;
    if (map.empty()) return record;
    record.push_back(kind == key_group_kind::user ? KEY_GROUPS_USER_TAG : KEY_GROUPS_SYSTEM_TAG);
    // Placeholder for the group count, patched at the end once the number of groups written is
    // known.
    append_u16(record, 0);
    size_t written = 0;
    for (const auto& [name, group] : map) {
        // Once 65535 groups are written, every later group is reported and left out. Example: one
        // group "A" with member "X" gives 11 bytes: the tag, count 1, length 1 and "A", member
        // count 1, length 1 and "X".
        if (written == U16_MAX || !fits_record(name, group)) {
            std::fprintf(stderr, "Key group %s left out of its record: over 65535 groups, members or bytes\n",
                         printable_text(name).c_str());
            continue;
        }
        append_string(record, name);
        append_u16(record, group.size());
        for (const std::string& member : group) append_string(record, member);
        ++written;
    }
    put_u16(&record[1], uint32_t(written));
    return record;
}

void broadcast_key_groups(key_group_kind kind) {
    const std::vector<uint8_t> record = write_key_groups_record(kind);
    if (!record.empty()) append_to_send_queue(record);
}

void broadcast_system_key_groups() {
    broadcast_key_groups(key_group_kind::system);
}

// Uses a local reader, so the caller's cursor moves past the body only on success; on failure
// `groups` may already hold the groups read before the short one.
bool read_key_groups_body(const uint8_t*& cursor, const uint8_t* end, key_group_list& groups) {
    record_reader in{cursor, end};
    if (!read_groups(in, groups)) return false;
    cursor = in.cursor;
    return true;
}

void merge_key_groups(key_group_kind kind, key_group_list groups) {
    const std::lock_guard lock(scene_lock());
    key_group_map& map = kind == key_group_kind::user ? user_groups : system_groups;
    // Assigning by name replaces a group whole; when a name repeats in the list, the last one read
    // wins.
    for (auto& [name, group] : groups) map[name] = std::move(group);
}

bool read_key_groups_archive(key_group_kind kind, const uint8_t*& cursor, const uint8_t* end) {
    key_group_list groups;
    if (!read_key_groups_body(cursor, end, groups)) return false;
    merge_key_groups(kind, std::move(groups));
    return true;
}
