#pragma once
// A span of time written in a script: a number and an optional unit.
#include <string>

// base_jd moved by the span: "%le%9s", a bare number counting seconds, or a unit ("sec" or "s",
// "min" or "m", "hour" or "h", "day" or "d", any letter case). Any other unit, a text without a
// number, or a number that is not finite leaves base_jd as it is.
double parse_time_with_unit(double base_jd, const std::string& text);
// Whether the text reads as such a span (a finite number, with a known unit or none).
bool is_time_span(const std::string& text);
