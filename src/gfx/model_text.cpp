/*
 * Splits model lines into tokens and reads numbers through the shared number reader. Each read
 * that fails is turned into a fault text naming the token. The vector readers stop at the first
 * bad token and leave their output unchanged.
 */
#include "gfx/model_text.h"

#include <cmath>
#include <limits>

#include "formats/printable_text.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Stops at the first token that is not read: `fault` then names that token and the result. Values
// already read stay only in the local array.
bool get_floats(const std::string_view* tokens, float* values, int count, std::string& fault) {
    for (int i = 0; i < count; ++i)
        if (const number_read r = parse_model_float(tokens[i], values[i]); r != number_read::read) {
            fault = model_number_fault(tokens[i], r);
            return false;
        }
    return true;
}

}  // namespace

void split_model_tokens(std::string_view line, std::vector<std::string_view>& tokens) {
    tokens.clear();
    // " Kd\t1 2 " gives "Kd", "1", "2". The tokens are views into `line`, which must outlive them.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
}

number_read parse_model_float(std::string_view token, float& value) {
    double number = 0;
    const number_read r = read_number(token, number);
    if (r != number_read::read) return r;
    // The number is read as a double first, so a value like 1e39 that fits a double but not a
    // float is reported out of range and `value` stays untouched.
    if (std::abs(number) > std::numeric_limits<float>::max()) return number_read::out_of_range;
    value = float(number);
    return r;
}

number_read parse_model_int(std::string_view token, int& value) {
    return read_number(token, value);
}

bool get_vector2(const std::string_view* tokens, vector2<float>& value, std::string& fault) {
    float v[2];
    if (!get_floats(tokens, v, 2, fault)) return false;
    value = {v[0], v[1]};
    return true;
}

bool get_vector3(const std::string_view* tokens, vector3<float>& value, std::string& fault) {
    float v[3];
    if (!get_floats(tokens, v, 3, fault)) return false;
    value = {v[0], v[1], v[2]};
    return true;
}

std::string model_number_fault(std::string_view token, number_read result) {
    // The token is cut to 40 characters by printable_text before quoting.
    return "\"" + printable_text(token, 40) + "\" " + number_problem_text(result);
}
