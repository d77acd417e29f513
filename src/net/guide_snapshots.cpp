/*
 * Writes and reads the snapshot records of places, asterisms and asterism collections. Each writer
 * puts its tag byte, then counts and fields in a fixed order, and returns false as soon as a
 * checked string or count write fails. Each reader reads the same fields in the same order and
 * returns a record_apply closure that changes the live tables only when run. Asterism tables are
 * touched under scene_lock; places go through place_table_copy and replace_place_table. The
 * archive_* functions pass the matching writer to queue_snapshot.
 */
#include "net/guide_snapshots.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "formats/locks.h"
#include "guides/asterisms.h"
#include "guides/places.h"
#include "net/snapshot_io.h"

namespace {

// Iterators to every entry, sorted by key with operator<, so the output order does not depend on
// the map's own iteration order. The map must outlive the returned iterators.
template <class Map>
std::vector<typename Map::const_iterator> in_key_order(const Map& map) {
    std::vector<typename Map::const_iterator> entries;
    for (auto it = map.begin(); it != map.end(); ++it) entries.push_back(it);
    std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->first < b->first; });
    return entries;
}

// Field order must match read_place exactly: key, lon, lat, r1, r2, type as a u16 index, align as
// a byte, size, colour, then the display flag. Only the key's write is checked.
bool write_place(kvl_archive& record, const std::string& key, const PlaceItem& p) {
    if (!archive_write_string(record, key)) return false;
    for (float value : {p.lon, p.lat, p.r1, p.r2}) archive_write_float(record, value);
    write_index_u16(record, p.type);
    archive_write_byte(record, uint8_t(p.align));
    archive_write_float(record, p.size);
    archive_write_color(record, p.color);
    archive_write_byte(record, p.display ? 1 : 0);
    return true;
}

std::pair<std::string, PlaceItem> read_place(kvl_archive& archive) {
    std::pair<std::string, PlaceItem> entry;
    entry.first = archive_read_string(archive);
    PlaceItem& p = entry.second;
    p.lon = archive_read_float(archive);
    p.lat = archive_read_float(archive);
    p.r1 = archive_read_float(archive);
    p.r2 = archive_read_float(archive);
    // A negative value from read_index_u16 becomes 0, so type is never negative.
    p.type = std::max(0, read_index_u16(archive));
    p.align = archive_read_char(archive);
    p.size = archive_read_float(archive);
    p.color = archive_read_color(archive);
    p.display = archive_read_byte(archive) != 0;
    return entry;
}

// Point layout: type byte, key string, 3-D position, in the order read_point reads them.
bool write_point(kvl_archive& record, const kvl_space_point& point) {
    archive_write_byte(record, uint8_t(point.type));
    if (!archive_write_string(record, point.key)) return false;
    archive_write_vector3d(record, point.position);
    return true;
}

kvl_space_point read_point(kvl_archive& archive) {
    kvl_space_point point;
    point.type = archive_read_byte(archive);
    point.key = archive_read_string(archive);
    point.position = archive_read_vector3d(archive);
    return point;
}

// The leading float only keeps the layout; read_space_lines reads it and throws it away.
bool write_space_lines(kvl_archive& record, const kvl_space_lines& set) {
    archive_write_float(record, 0);  // a width the drawers do not use
    if (!archive_write_string(record, set.color_key) || !write_count(record, set.lines.size())) return false;
    for (const kvl_space_line& line : set.lines) {
        if (!write_count(record, line.size())) return false;
        for (const kvl_space_point& point : line)
            if (!write_point(record, point)) return false;
    }
    return true;
}

void read_space_lines(kvl_archive& archive, kvl_space_lines& set) {
    archive_read_float(archive);
    set.color_key = archive_read_string(archive);
    const size_t lines = read_count(archive, 2);
    // Lines are rebuilt from scratch, so a reused set ends with exactly the lines read.
    set.lines.clear();
    for (size_t i = 0; i < lines; ++i) {
        const size_t points = read_count(archive, 27);
        kvl_space_line line;
        for (size_t k = 0; k < points; ++k) line.push_back(read_point(archive));
        set.lines.push_back(std::move(line));
    }
}

// The asterism's own fields come first. Its lines follow through write_space_lines, which takes
// the asterism itself as the line set, just as read_asterism fills it.
bool write_asterism(kvl_archive& record, const std::string& key, const asterism& a) {
    if (!archive_write_string(record, key) || !archive_write_string(record, a.label_key)) return false;
    archive_write_vector3f(record, a.label_position);
    archive_write_float(record, a.line_width);
    archive_write_byte(record, a.label_at_distance ? 1 : 0);
    archive_write_float(record, a.label_fade_in_from);
    archive_write_float(record, a.label_fade_in_to);
    return write_space_lines(record, a);
}

std::pair<std::string, asterism> read_asterism(kvl_archive& archive) {
    std::pair<std::string, asterism> entry;
    entry.first = archive_read_string(archive);
    asterism& a = entry.second;
    a.label_key = archive_read_string(archive);
    a.label_position = archive_read_vector3f(archive);
    a.line_width = archive_read_float(archive);
    a.label_at_distance = archive_read_byte(archive) != 0;
    a.label_fade_in_from = archive_read_float(archive);
    a.label_fade_in_to = archive_read_float(archive);
    read_space_lines(archive, a);
    return entry;
}

// A collection carries four strings (key, group key, key group, colour key) and the fade flag;
// read_asterism_collections_record reads them in this order.
bool write_collection(kvl_archive& record, const std::string& key, const asterism_collection& c) {
    for (const std::string* text : {&key, &c.astr_group_key, &c.key_group, &c.color_key})
        if (!archive_write_string(record, *text)) return false;
    archive_write_byte(record, c.fade_space_mode ? 1 : 0);
    return true;
}

}  // namespace

// Works on a copy of the table, so no lock is held while writing; std::map already iterates by
// key. An empty table returns false before even the tag is written.
bool write_places_record(kvl_archive& record) {
    const std::map<std::string, Places> table = place_table_copy();
    if (table.empty()) return false;
    archive_write_byte(record, SNAPSHOT_PLACES);
    if (!write_count(record, table.size())) return false;
    for (const auto& [body, places] : table) {
        if (!archive_write_string(record, body) || !write_count(record, places.items.size())) return false;
        for (const auto& [key, place] : places.items)
            if (!write_place(record, key, place)) return false;
    }
    return true;
}

// Unlike places, an empty asterism map still gives a record with a zero count. Applied, that
// record changes nothing, since reading only merges.
bool write_asterisms_record(kvl_archive& record) {
    const std::lock_guard lock(scene_lock());
    archive_write_byte(record, SNAPSHOT_ASTERISMS);
    if (!write_count(record, asterism_map.size())) return false;
    // Groups go out in key order, and so do the entries within each group.
    for (auto group : in_key_order(asterism_map)) {
        if (!archive_write_string(record, group->first) || !write_count(record, group->second.size()))
            return false;
        for (auto entry : in_key_order(group->second))
            if (!write_asterism(record, entry->first, entry->second)) return false;
    }
    return true;
}

bool write_asterism_collections_record(kvl_archive& record) {
    const std::lock_guard lock(scene_lock());
    archive_write_byte(record, SNAPSHOT_ASTERISM_COLLECTIONS);
    if (!write_count(record, asterism_collection_map.size())) return false;
    for (auto entry : in_key_order(asterism_collection_map))
        if (!write_collection(record, entry->first, entry->second)) return false;
    return true;
}

// The whole table is parsed before anything changes; the closure then hands it to
// replace_place_table in one step. A key repeated within a body keeps the last place read. A body
// named twice in the record fills the same entry of table.
record_apply read_places_record(kvl_archive& archive) {
    const size_t bodies = read_count(archive, 4);
    std::map<std::string, Places> table;
    for (size_t i = 0; i < bodies; ++i) {
        const std::string body = archive_read_string(archive);
        const size_t count = read_count(archive, 42);
        Places& places = table[body];
        for (size_t k = 0; k < count; ++k) {
            auto [key, place] = read_place(archive);
            places.items.insert_or_assign(std::move(key), place);
        }
    }
    return [table = std::move(table)]() mutable { replace_place_table(std::move(table)); };
}

// Parsed into plain vectors, then merged under scene_lock when applied: each group and key pair
// read overwrites or adds, and anything not in the record is kept. Example: a map holding A/x and
// A/y, given a record with only A/x, ends with the new A/x and the old A/y.
record_apply read_asterisms_record(kvl_archive& archive) {
    const size_t groups = read_count(archive, 4);
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, asterism>>>> received;
    for (size_t i = 0; i < groups; ++i) {
        auto& group = received.emplace_back();
        group.first = archive_read_string(archive);
        const size_t count = read_count(archive, 37);
        for (size_t k = 0; k < count; ++k) group.second.push_back(read_asterism(archive));
    }
    return [received = std::move(received)]() mutable {
        const std::lock_guard lock(scene_lock());
        for (auto& [group, entries] : received)
            for (auto& [key, a] : entries) asterism_map[group][key] = std::move(a);
    };
}

// Same merge rule as asterisms, by collection key.
record_apply read_asterism_collections_record(kvl_archive& archive) {
    const size_t count = read_count(archive, 9);
    std::vector<std::pair<std::string, asterism_collection>> received;
    for (size_t i = 0; i < count; ++i) {
        auto& [key, c] = received.emplace_back();
        key = archive_read_string(archive);
        c.astr_group_key = archive_read_string(archive);
        c.key_group = archive_read_string(archive);
        c.color_key = archive_read_string(archive);
        c.fade_space_mode = archive_read_byte(archive) != 0;
    }
    return [received = std::move(received)]() mutable {
        const std::lock_guard lock(scene_lock());
        for (auto& [key, c] : received) asterism_collection_map[key] = std::move(c);
    };
}

void archive_places() {
    queue_snapshot(write_places_record);
}
void archive_asterisms() {
    queue_snapshot(write_asterisms_record);
}
void archive_asterism_collections() {
    queue_snapshot(write_asterism_collections_record);
}
