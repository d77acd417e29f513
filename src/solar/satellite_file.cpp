/*
 * Reads satellite records from a key:value file one at a time. Each record is checked and
 * converted by read_record, and any refused record is reported and skipped until a good one or the
 * end of the file. The parent key must already be registered as a planet's scene object, so
 * planets must be loaded before this is called.
 */
#include "solar/satellite_file.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "formats/key_data.h"
#include "formats/number_reader.h"
#include "script/object_table.h"

namespace {

// A name's position in this list is its frame code. has_pole compares that code with ORBIT_LAPLACE
// and ORBIT_ICRF, so the list order must match those constants.
constexpr const char* frame_names[] = {"ORBIT_MOON", "ORBIT_ECLIPTIC", "ORBIT_LAPLACE", "ORBIT_EQUATORIAL",
                                       "ORBIT_ICRF"};
constexpr size_t PLAIN_VALUES = 19;  // up to the node's precession period
constexpr size_t POLE_VALUES = 22;   // and the pole of the reference plane

int frame_code(const std::string& name) {
    for (int code = 0; code < 5; ++code)
        if (name == frame_names[code]) return code;
    return -1;
}

bool has_pole(int frame) {
    return frame == ORBIT_LAPLACE || frame == ORBIT_ICRF;
}

// The planet-table index of a key registered as a planet's scene object; -1 otherwise.
int planet_index_of(const std::string& key) {
    const int object = find_object_index(key);
    if (object < 0) return -1;
    const kvl_object entry = scene_object(object);
    if (entry.kind != OBJECT_PLANET || entry.index < 0 || entry.index >= PLANET_COUNT) return -1;
    return entry.index;
}

// Fills the record from a whole key:value record; the reason for refusing it otherwise.
const char* read_record(const key_data& data, satellite& s) {
    const std::vector<std::string>& v = data.values;
    // The frame name at value 7 is checked before the full count, because the count needed depends
    // on the frame: 19 values, or 22 with a pole.
    if (v.size() < 8) return "too few values";
    const int frame = frame_code(v[7]);
    if (frame < 0) return "unknown orbit frame";
    if (v.size() < (has_pole(frame) ? POLE_VALUES : PLAIN_VALUES)) return "too few values";
    const int planet = planet_index_of(v[0]);
    if (planet < 0) return "parent is not a planet";
    // Indexed by value position. Entries 0 to 3 (text) and 7 (the frame name) stay 0, and for a
    // frame without a pole so do 19 to 21, which leaves the pole fields 0.
    double n[POLE_VALUES] = {};
    for (size_t i = 4; i < (has_pole(frame) ? POLE_VALUES : PLAIN_VALUES); ++i)
        if (i != 7 && !read_whole_number(v[i], n[i])) return "a value is not a number";
    // Refuses e = 1 and negative values; e = 0.99 passes.
    if (n[10] < 0 || n[10] >= 1) return "eccentricity outside 0 .. 1";
    // The caller's record is reset and filled only after every check passes, so a refused record
    // leaves it untouched.
    s = satellite{};
    s.key = data.key;
    s.planet_key = v[0];
    s.planet_index = planet;
    s.designation = v[1];
    s.texture_file = v[2];
    s.normal_map_file = v[3];
    s.radii[0] = n[4], s.radii[1] = n[5], s.radii[2] = n[6];
    s.frame_type = frame;
    s.epoch = n[8], s.a = n[9], s.e = n[10];
    s.periapsis = n[11], s.mean_anomaly = n[12], s.inclination = n[13], s.node = n[14];
    s.mean_motion = n[15], s.unused_values[0] = n[16];
    s.periapsis_period = n[17], s.node_period = n[18];
    s.pole_ra = n[19], s.pole_dec = n[20], s.unused_values[1] = n[21];
    return nullptr;
}

}  // namespace

bool parse_satellites(satellite& record, FILE* file) {
    for (;;) {
        const key_data data = read_key_data(file);
        // An empty key marks the end of the file.
        if (data.key.empty()) return false;
        const char* fault = read_record(data, record);
        if (!fault) return true;
        // After reporting, the loop moves on to the next record rather than stopping.
        drop_key_data_record("the record \"" + data.key + "\": " + fault);
    }
}
