/*
 * Parses records of the small-body file and the 3D model file into their structures. The
 * semi-major axis is derived from the mean motion by Kepler's third law, with the daily motion at
 * 1 AU as the reference.
 */
#include "solar/small_object_file.h"

#include <cmath>

#include "core/small_body_records.h"
#include "formats/number_reader.h"
#include "solar/small_objects.h"

namespace {

constexpr double GAUSS_DEGREES_PER_DAY = 0.985607669;  // mean motion at a = 1 AU

// Read as a double, kept in single precision.
bool whole_float(const std::string& text, double& value) {
    if (!read_whole_number(text, value)) return false;
    // Values keep only single precision, matching how they are stored.
    value = double(float(value));
    return std::isfinite(value);
}

}  // namespace

bool parse_small_object(const key_data& record, small_object& body) {
    const std::vector<std::string>& v = record.values;
    // Values after the tenth are ignored.
    if (v.size() < 10) return false;
    double epoch, mean_anomaly, periapsis, node, inclination, e, n;
    int number, type, dwarf;
    if (!read_whole_number(v[0], number) || !read_whole_number(v[1], epoch) ||
        !whole_float(v[2], mean_anomaly) || !whole_float(v[3], periapsis) || !whole_float(v[4], node) ||
        !whole_float(v[5], inclination) || !whole_float(v[6], e) || !whole_float(v[7], n) ||
        !read_whole_number(v[8], type) || !read_whole_number(v[9], dwarf))
        return false;
    if (e < 0 || n <= 0) return false;
    // a = (0.985607669 / n)^(2/3) AU: n = 0.985607669 gives 1, and an eighth of it gives 4.
    const double a = double(float(std::pow(GAUSS_DEGREES_PER_DAY / n, 2.0 / 3.0)));
    if (!std::isfinite(a) || a <= 0) return false;
    // A rejection here fails the whole record; key, number and flags are set only after the orbit
    // is built.
    if (!make_orbit_elements(body.orbit, epoch, a, e, mean_anomaly, n, node, inclination, periapsis))
        return false;
    body.key = record.key;
    body.number = number;
    body.type = type;
    body.dwarf_planet = dwarf != 0;
    body.orbit_size = e < 1 ? a : 1000.0;
    return true;
}

bool parse_small_object_model(const key_data& record, mp_3d_model_info& info) {
    if (record.values.size() < 2) return false;
    double scale;
    // The scale is the second value; the first is kept as the model file name without checks.
    if (!whole_float(record.values[1], scale)) return false;
    info.key = record.key;
    info.model_file = record.values[0];
    info.scale = float(scale);
    return true;
}
