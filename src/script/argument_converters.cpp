/*
 * Turns the argument text of a script command into the typed value its parameter takes, and throws
 * std::invalid_argument when the text does not fit. Single numbers go through read_whole_number.
 * Forms with several fields run a text_scanner through the shared helpers read_doubles, read_time
 * and read_date, which stop at the first field that fails to read; each caller then demands
 * at_end, so extra text such as "1, 2x" is rejected. Only the date-time form also checks its
 * values for range, and its exceptions carry a message that names the problem.
 */
#include "script/argument_converters.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/julian_date.h"
#include "formats/command_ids.h"
#include "formats/key_data.h"
#include "formats/number_reader.h"
#include "script/command_limits.h"
#include "script/keywords.h"
#include "script/scan_text.h"
#include "script/text_helpers.h"

namespace {

// The empty message is what the header promises for text that does not parse; only
// parse_date_time_prm throws with a message.
[[noreturn]] void reject() {
    throw std::invalid_argument("");
}

void require(bool read) {
    if (!read) reject();
}

// "%le, %le, ..." into `count` doubles.
void read_doubles(std::string_view text, double* values, int count) {
    text_scanner s(text);
    // Every field after the first needs a comma right before it, and white space is skipped only
    // after that comma: "1, 2,3" reads three values.
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            require(s.literal(','));
            s.skip_space();
        }
        require(s.read_double(values[i]));
    }
    require(s.at_end());
}

// "hh:mm:ss.s" and "yyyy/mm/dd" at the scanner's place; false when the text does not follow.
bool read_time(text_scanner& s, kvl_time_prm& t) {
    // The && chain stops at the first field that fails, so a bad field is never followed by
    // further reads.
    return s.read_int(t.hour) && s.literal(':') && s.read_int(t.minute) && s.literal(':') &&
           s.read_double(t.second);
}

bool read_date(text_scanner& s, kvl_date_prm& d) {
    return s.read_int(d.year) && s.literal('/') && s.read_int(d.month) && s.literal('/') && s.read_int(d.day);
}

}  // namespace

int parse_int(std::string_view text) {
    int value = 0;
    require(read_whole_number(text, value));
    return value;
}

float parse_float_e(std::string_view text) {
    float value = 0;
    require(read_whole_number(text, value));
    return value;
}

double parse_double_prm(std::string_view text) {
    double value = 0;
    require(read_whole_number(text, value));
    return value;
}

vector2<float> parse_vector2f_prm(std::string_view text) {
    text_scanner s(text);
    vector2<float> v;
    // Reads the same way as read_doubles, but into floats.
    require(s.read_float(v.x) && s.literal(','));
    s.skip_space();
    require(s.read_float(v.y) && s.at_end());
    return v;
}

vector2<double> parse_vector2d_prm(std::string_view text) {
    double v[2];
    read_doubles(text, v, 2);
    return {v[0], v[1]};
}

vector3<double> parse_vector3d_prm(std::string_view text) {
    double v[3];
    read_doubles(text, v, 3);
    return {v[0], v[1], v[2]};
}

quaternion<double> parse_quaternion_prm(std::string_view text) {
    double v[4];
    read_doubles(text, v, 4);
    return {v[0], v[1], v[2], v[3]};
}

kvl_time_prm parse_time_prm(std::string_view text) {
    text_scanner s(text);
    kvl_time_prm t;
    require(read_time(s, t) && s.at_end());
    return t;
}

kvl_date_prm parse_date_prm(std::string_view text) {
    text_scanner s(text);
    kvl_date_prm d;
    require(read_date(s, d) && s.at_end());
    return d;
}

double parse_date_time_prm(std::string_view text) {
    text_scanner s(text);
    kvl_date_prm d;
    kvl_time_prm t;
    require(read_date(s, d));
    s.skip_space();
    require(read_time(s, t));
    // The date and the time are range-checked before the zone is looked at, so a bad date is named
    // even when the zone is bad too.
    for (const std::string& problem : {date_problem(d), time_of_day_problem(t)})
        if (!problem.empty()) throw std::invalid_argument(problem);
    s.skip_space();
    double zone_hours = 0;
    // The zone may be left out and then stays 0 hours. Any other leftover that is not one whole
    // number becomes NAN instead of throwing here, so the verdict falls to the zone check below.
    if (s.position < s.text.size() && !(s.read_double(zone_hours) && s.at_end())) zone_hours = NAN;
    if (const std::string problem = command_value_problem(COMMAND_SET_TIME_ZONE_DT, float(zone_hours));
        !problem.empty())
        throw std::invalid_argument("the zone: " + problem);
    const double jd = local_time_to_jd_tt(d.year, d.month, d.day, t.hour, t.minute, t.second, zone_hours);
    // The conversion's result must also be finite.
    require(std::isfinite(jd));
    return jd;
}

mode_option parse_mode_option_prm(std::string_view text) {
    // Needs exactly two comma-separated items, trimmed with TRIM_SET; "A" or "A, B, C" is rejected
    // before any keyword is looked up.
    const std::vector<std::string> items = split_key_value(text, ",", TRIM_SET);
    if (items.size() != 2) reject();
    const int mode = mode_index_of(items[0]);
    return {mode, mode_keyword_value(mode, items[1])};
}
