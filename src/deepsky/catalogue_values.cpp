#include "deepsky/catalogue_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

std::string catalogue_text(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\r') t.pop_back();
    return t;
}

bool parse_catalogue_double(const std::string& value_text, double& value) {
    const std::string text = catalogue_text(value_text);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool parse_catalogue_float(const std::string& text, float& value) {
    double v = 0;
    if (!parse_catalogue_double(text, v) || std::abs(v) > std::numeric_limits<float>::max()) return false;
    value = float(v);
    return true;
}

bool parse_catalogue_int(const std::string& value_text, int& value) {
    const std::string text = catalogue_text(value_text);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}
