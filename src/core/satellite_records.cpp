/*
 * Holds the satellite table in a keyed vector map and answers lookups by key or index. Outside the
 * table, lookups fall back to null, -1, zeros or an empty key.
 */
#include "core/satellite_records.h"

vector_map<satellite> satellites;

int find_satellite_index(const std::string& key) {
    return satellites.find(key);
}

int moon_satellite_index() {
    static const std::string key = "SAT_E_MOON";
    return satellites.find(key);
}

bool is_moon_satellite(int index) {
    // The index >= 0 test keeps an input of -1 from matching when the table has no Moon.
    return index >= 0 && index == moon_satellite_index();
}

int satellite_count() {
    return satellites.size();
}

const std::string& satellite_key(int index) {
    // This is static, so the returned reference stays valid after the call.
    static const std::string none;
    return satellites.contains(index) ? satellites.key(index) : none;
}

satellite_orbit* satellite_record(int k) {
    return satellites.contains(k) ? &satellites[k] : nullptr;
}

vector3<double> satellite_radii_km(int k) {
    if (!satellites.contains(k)) return {};
    const double* r = satellites[k].radii;
    return {r[0], r[1], r[2]};
}

int satellite_rotation_index(int k) {
    return satellites.contains(k) ? satellites[k].rotation : -1;
}
