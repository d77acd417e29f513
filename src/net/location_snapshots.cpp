/*
 * Writes and reads the landing-site snapshot record: the tag, a count, then each site's key and
 * fields in location_list order. Reading parses every site first and stages the keys in
 * staged.sites. The returned closure replaces location_list under scene_lock and then resets the
 * landing site. archive_location_list passes the writer to queue_snapshot.
 */
#include "net/location_snapshots.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "formats/locks.h"
#include "net/snapshot_io.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "ui/landing_sites.h"

namespace {

// Field order must match read_location: position and height, the time-delta flag and value, the
// label key, each skyline as name, height and azimuth (day, then night), then the area radius.
// Only the string writes are checked.
bool write_location(kvl_archive& record, const std::string& key, const location& l) {
    if (!archive_write_string(record, key)) return false;
    archive_write_float(record, l.longitude);
    archive_write_float(record, l.latitude);
    archive_write_float(record, l.ellipsoidal_height);
    archive_write_byte(record, l.has_time_delta ? 1 : 0);
    archive_write_float(record, l.time_delta);
    if (!archive_write_string(record, l.label_key) || !archive_write_string(record, l.day_skyline))
        return false;
    archive_write_float(record, l.day_skyline_height);
    archive_write_float(record, l.day_skyline_azimuth);
    if (!archive_write_string(record, l.night_skyline)) return false;
    archive_write_float(record, l.night_skyline_height);
    archive_write_float(record, l.night_skyline_azimuth);
    archive_write_float(record, l.skyline_area_radius);
    return true;
}

std::pair<std::string, location> read_location(kvl_archive& archive) {
    std::pair<std::string, location> entry;
    entry.first = archive_read_string(archive);
    location& l = entry.second;
    l.longitude = archive_read_float(archive);
    l.latitude = archive_read_float(archive);
    l.ellipsoidal_height = archive_read_float(archive);
    l.has_time_delta = archive_read_byte(archive) != 0;
    l.time_delta = archive_read_float(archive);
    l.label_key = archive_read_string(archive);
    l.day_skyline = archive_read_string(archive);
    l.day_skyline_height = archive_read_float(archive);
    l.day_skyline_azimuth = archive_read_float(archive);
    l.night_skyline = archive_read_string(archive);
    l.night_skyline_height = archive_read_float(archive);
    l.night_skyline_azimuth = archive_read_float(archive);
    l.skyline_area_radius = archive_read_float(archive);
    return entry;
}

}  // namespace

bool write_locations_record(kvl_archive& record) {
    const std::lock_guard lock(scene_lock());
    archive_write_byte(record, SNAPSHOT_LOCATIONS);
    // The count comes from location_list.size(), and the loop below writes entries by index 0 to
    // size-1, so the count matches the sites written.
    if (!write_count(record, size_t(location_list.size()))) return false;
    for (int i = 0; i < location_list.size(); ++i)
        if (!write_location(record, location_list.key(i), location_list[i])) return false;
    return true;
}

record_apply read_locations_record(kvl_archive& archive, staged_tables& staged) {
    const size_t count = read_count(archive, 45);
    std::vector<std::pair<std::string, location>> sites;
    for (size_t i = 0; i < count; ++i) sites.push_back(read_location(archive));
    // emplace resets staged.sites even when it already held keys, so it ends with only this
    // record's keys.
    staged.sites.emplace();
    for (const auto& [key, site] : sites) staged.sites->insert(key);
    return [sites = std::move(sites)]() mutable {
        {
            // The inner scope releases scene_lock before set_landing_site_to_default runs.
            const std::lock_guard lock(scene_lock());
            location_list.clear();
            // Sites are appended in record order, so the list ends in the controller's order.
            for (auto& [key, site] : sites) location_list.append(std::move(site), key);
        }
        // A program whose initial site did not come keeps the site it had.
        try {
            set_landing_site_to_default();
        } catch (const std::out_of_range&) {
        }
    };
}

void archive_location_list() {
    queue_snapshot(write_locations_record);
}
