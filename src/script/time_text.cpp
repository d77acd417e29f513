/*
 * Reads a span written as a number and an optional unit word, converts it to days, and moves a JD
 * by that amount. Both public functions go through time_span_days, so is_time_span accepts the
 * texts that this reader turns into days.
 */
#include "script/time_text.h"

#include <cmath>
#include <optional>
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

// The span in days; nothing for a text that is none.
std::optional<double> time_span_days(const std::string& text) {
    text_scanner s(text);
    double number = 0;
    if (!s.read_double(number)) return std::nullopt;
    std::string unit;
    // When no word follows the number, the scale stays 1, so a bare number counts seconds. For
    // example, "2 h" gives 2 · 3600 / 86400 = 1/12 day.
    const double scale = s.read_word(unit, 9) ? unit_seconds(unit) : 1;
    if (!s.at_end()) return std::nullopt;
    const double days = number * scale / SECONDS_PER_DAY;
    // An unknown unit gives a scale of 0, which is caught here after the division. A product too
    // large for a double becomes infinite and is refused as well.
    if (scale == 0 || !std::isfinite(days)) return std::nullopt;
    return days;
}

}  // namespace

double parse_time_with_unit(double base_jd, const std::string& text) {
    const std::optional<double> days = time_span_days(text);
    if (!days) return base_jd;
    const double moved = base_jd + *days;
    return std::isfinite(moved) ? moved : base_jd;
}

bool is_time_span(const std::string& text) {
    return time_span_days(text).has_value();
}
