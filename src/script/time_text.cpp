#include "script/time_text.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/time_span.h"
#include "formats/key_data.h"

namespace {

struct time_unit {
    std::string_view long_name, short_name;
    double seconds;
};

constexpr time_unit TIME_UNITS[] = {
    {"sec", "s", 1}, {"min", "m", 60}, {"hour", "h", 3600}, {"day", "d", SECONDS_PER_DAY}};

// Seconds per unit; 0 for an unknown unit.
double unit_seconds(std::string_view unit) {
    for (const time_unit& u : TIME_UNITS)
        if (equal_ignoring_case(unit, u.long_name) || equal_ignoring_case(unit, u.short_name))
            return u.seconds;
    return 0;
}

}  // namespace

double parse_time_with_unit(double base_jd, const std::string& text) {
    double number = 0;
    char unit[10] = {};
    const int fields = std::sscanf(text.c_str(), "%le%9s", &number, unit);
    if (fields < 1 || !std::isfinite(number)) return base_jd;
    const double scale = fields == 1 ? 1 : unit_seconds(unit);
    const double moved = base_jd + number * scale / SECONDS_PER_DAY;
    return scale != 0 && std::isfinite(moved) ? moved : base_jd;
}
