/*
 * Reads the satellite catalogue. Each record gets a scene object and a name label as it is
 * appended, using the index that append returns. Rotation entries are attached only once the whole
 * table exists. init_satellite_orbits later adds one curve per row in table order, so each curve's
 * owner index matches its satellite's table index.
 */
#include "solar/satellites.h"

#include <iterator>
#include <utility>

#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/satellite_records.h"
#include "core/space_curves.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"
#include "solar/satellite_file.h"

namespace {

constexpr float LABEL_ANGLE = 0.13962634f;  // 8 degrees

void add_satellite_object(int k) {
    const satellite& s = satellites[k];
    const int object = register_object(kvl_object(OBJECT_SATELLITE, k, 0, 1), s.key);
    // The label distance grows with the body: 1.4 times its first radius, in the units of
    // KM_IN_PC_EXACT.
    const double offset = 1.4 * s.radii[0] * KM_IN_PC_EXACT;
    add_label(s.key, object, "NameSatellite", 1, global_settings.color.satellite_name_size, float(offset),
              LABEL_ANGLE, true);
}

void add_rotation_entries() {
    for (int type = 0; type < int(std::size(satellite_rotation_keys)); ++type) {
        // A key missing from the table is skipped. The rotation type is the key's position in
        // satellite_rotation_keys, so reordering that array changes which model each satellite
        // gets.
        const int k = satellites.find(satellite_rotation_keys[type]);
        if (k >= 0)
            satellites[k].rotation = append_body_rotation(ROTATION_SATELLITE, type, satellites.key(k));
    }
}

}  // namespace

bool load_satellites(const directory_slot& data) {
    const std::string path = make_path(data, "satellites.dat");
    unique_file file = open_or_report(path, CATALOGUE_FILE, "no moon is shown, the Moon included");
    if (!file) return false;
    // Cleared only after the open succeeded, so a failed open leaves the previous table in place.
    satellites.clear();
    satellite record;
    {
        // 22 values, two of them file names (paths of at most 4096 bytes): the rest is room to spare.
        const key_data_file_scope report(path, "no satellite is shown", LONG_RECORD_LINE_LIMIT);
        while (parse_satellites(record, file.get())) {
            const std::string key = record.key;
            add_satellite_object(satellites.append(std::move(record), key));
        }
    }
    // Rotation entries are added after parsing, so every key is looked up in the finished table.
    file.reset();
    add_rotation_entries();
    return true;
}

void init_satellite_orbits() {
    for (int k = 0; k < satellites.size(); ++k) {
        space_curve curve;
        curve.owner = kvl_object(OBJECT_SATELLITE, k, 0, 0);
        curve.color_key = "OrbitSatellite";
        curve.line_width = global_settings.color.orbit_width;
        add_space_curve(std::move(curve));
    }
}
