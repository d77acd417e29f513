#pragma once
// The argument text of a script command converted into the value its parameter type takes. Numbers
// are read whole as formats/number_reader.h reads them, laid out as the scanf pattern named with
// each: the text is taken when every field of the pattern was read and nothing but white space
// follows the last ("2451545.0xyz" and "0x10" are no numbers, "1e3" is the whole number 1000).
// Anything else throws std::invalid_argument with an empty message.
#include <string_view>

#include "core/quaternion.h"
#include "core/vector.h"
#include "formats/modes.h"
#include "script/command_types.h"

int parse_int(std::string_view text);                            // "%d"
float parse_float_e(std::string_view text);                      // "%e"
double parse_double_prm(std::string_view text);                  // "%le"
vector2<float> parse_vector2f_prm(std::string_view text);        // "%e, %e"
vector2<double> parse_vector2d_prm(std::string_view text);       // "%le, %le"
vector3<double> parse_vector3d_prm(std::string_view text);       // "%le, %le, %le"
quaternion<double> parse_quaternion_prm(std::string_view text);  // "%le, %le, %le, %le": w, x, y, z
kvl_time_prm parse_time_prm(std::string_view text);              // "%d:%d:%lf"
kvl_date_prm parse_date_prm(std::string_view text);              // "%d/%d/%d"
// "%d/%d/%d %d:%d:%lf %lf": a civil date and time and its zone in hours east of UT (0 when left
// out), as a JD(TT).
double parse_date_time_prm(std::string_view text);
// "MODE_NAME, VALUE_KEYWORD": exactly two items, both exact keywords.
mode_option parse_mode_option_prm(std::string_view text);
