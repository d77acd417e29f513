/*
 * Tests a number against optional low and high bounds and words the range for problem lines; a
 * value that is not finite is outside every range.
 */
#include "formats/number_range.h"

#include <cmath>
#include <cstdio>

bool number_range::contains(double value) const {
    if (!std::isfinite(value)) return false;
    if ((low_kind == bound::open && !(value > low)) || (low_kind == bound::closed && !(value >= low)))
        return false;
    return !((high_kind == bound::open && !(value < high)) ||
             (high_kind == bound::closed && !(value <= high)));
}

std::string number_range::text() const {
    const std::string l = number_text(low), h = number_text(high);
    if (low_kind == bound::closed && high_kind == bound::closed) return "from " + l + " to " + h;
    std::string text;
    if (low_kind == bound::open) text = "above " + l;
    if (low_kind == bound::closed) text = "of at least " + l;
    // A range with only a low bound gives "above 0". One with only a high bound gives "at most 2"
    // with no joining word. Two open bounds give "above 0 and below 1".
    if (high_kind != bound::none)
        text +=
            (text.empty() ? "" : " and ") + std::string(high_kind == bound::open ? "below " : "at most ") + h;
    return text.empty() ? "that is finite" : text;
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}
