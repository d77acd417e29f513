#include "solar/small_object_file.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/small_body_records.h"
#include "solar/small_objects.h"

namespace {

constexpr double GAUSS_DEGREES_PER_DAY = 0.985607669;  // mean motion at a = 1 AU

// The longest leading number of the text; false without one or out of range.
bool leading_int(const std::string& text, int& value) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = int(v);
    return true;
}

bool leading_double(const std::string& text, double& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && errno != ERANGE && std::isfinite(value);
}

// Read as a double, kept in single precision.
bool leading_float(const std::string& text, double& value) {
    if (!leading_double(text, value)) return false;
    value = double(float(value));
    return std::isfinite(value);
}

}  // namespace

bool parse_small_object(const key_data& record, small_object& body) {
    const std::vector<std::string>& v = record.values;
    if (v.size() < 10) return false;
    double epoch, mean_anomaly, periapsis, node, inclination, e, n;
    int number, type, dwarf;
    if (!leading_int(v[0], number) || !leading_double(v[1], epoch) || !leading_float(v[2], mean_anomaly) ||
        !leading_float(v[3], periapsis) || !leading_float(v[4], node) || !leading_float(v[5], inclination) ||
        !leading_float(v[6], e) || !leading_float(v[7], n) || !leading_int(v[8], type) ||
        !leading_int(v[9], dwarf))
        return false;
    if (e < 0 || n <= 0) return false;
    const double a = double(float(std::pow(GAUSS_DEGREES_PER_DAY / n, 2.0 / 3.0)));
    if (!std::isfinite(a) || a <= 0) return false;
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
    if (!leading_float(record.values[1], scale)) return false;
    info.key = record.key;
    info.model_file = record.values[0];
    info.scale = float(scale);
    return true;
}
