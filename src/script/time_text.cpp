#include "script/time_text.h"

#include <cmath>
#include <string_view>

#include "core/time_span.h"
#include "script/scan_text.h"
#include "script/text_helpers.h"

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
        if (stricmp(unit, u.long_name) == 0 || stricmp(unit, u.short_name) == 0) return u.seconds;
    return 0;
}

}  // namespace

double parse_time_with_unit(double base_jd, const std::string& text) {
    text_scanner s(text);
    double number = 0;
    if (!s.read_double(number)) return base_jd;
    std::string unit;
    const double scale = s.read_word(unit, 9) ? unit_seconds(unit) : 1;
    const double moved = base_jd + number * scale / SECONDS_PER_DAY;
    return scale != 0 && std::isfinite(moved) ? moved : base_jd;
}
