#include "gfx/model_text.h"

#include <charconv>
#include <cmath>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// from_chars takes no "+"; a sign in front of another sign stays and fails.
std::string_view without_plus(std::string_view token) {
    if (token.size() > 1 && token.front() == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    return token;
}

}  // namespace

void split_model_tokens(std::string_view line, std::vector<std::string_view>& tokens) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
}

bool parse_model_float(std::string_view token, float& value) {
    token = without_plus(token);
    float number;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (error == std::errc::result_out_of_range) {
        // Too small for a float is near enough zero; too large is malformed.
        long double wide;
        if (std::from_chars(token.data(), token.data() + token.size(), wide).ec != std::errc() ||
            std::fabs(wide) > 1)
            return false;
        number = float(wide);
    } else if (error != std::errc() || !std::isfinite(number)) {
        return false;
    }
    value = number;
    return true;
}

bool parse_model_int(std::string_view token, int& value) {
    token = without_plus(token);
    int number;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (error != std::errc()) return false;
    value = number;
    return true;
}

bool get_vector2(const std::string_view* tokens, vector2<float>& value) {
    vector2<float> v;
    if (!parse_model_float(tokens[0], v.x) || !parse_model_float(tokens[1], v.y)) return false;
    value = v;
    return true;
}

bool get_vector3(const std::string_view* tokens, vector3<float>& value) {
    vector3<float> v;
    if (!parse_model_float(tokens[0], v.x) || !parse_model_float(tokens[1], v.y) ||
        !parse_model_float(tokens[2], v.z))
        return false;
    value = v;
    return true;
}
