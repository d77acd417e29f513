/*
 * Thin wrappers over read_whole_number; the float reader also rejects a finite double too large
 * for float, so it never stores an infinity.
 */
#include "deepsky/catalogue_values.h"

#include <cmath>
#include <limits>

#include "formats/number_reader.h"

// Strips any number of trailing carriage returns and nothing else.
std::string catalogue_text(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\r') t.pop_back();
    return t;
}

bool parse_catalogue_double(const std::string& text, double& value) {
    return read_whole_number(text, value);
}

bool parse_catalogue_float(const std::string& text, float& value) {
    double v = 0;
    if (!parse_catalogue_double(text, v) || std::abs(v) > std::numeric_limits<float>::max()) return false;
    value = float(v);
    return true;
}

bool parse_catalogue_int(const std::string& text, int& value) {
    return read_whole_number(text, value);
}
