#pragma once
// The token and number rules shared by the Wavefront object and material readers.
#include <string_view>
#include <vector>

#include "core/vector.h"

// The pieces of `line` between runs of blanks and tabs; none for a blank line.
void split_model_tokens(std::string_view line, std::vector<std::string_view>& tokens);

// The leading number of the token (C locale, an optional sign, anything after the number ignored);
// false when there is none, when it does not fit the type or when it is not finite.
bool parse_model_float(std::string_view token, float& value);
bool parse_model_int(std::string_view token, int& value);

// Two or three numbers from the first tokens of `tokens`; false when one of them does not parse.
bool get_vector2(const std::string_view* tokens, vector2<float>& value);
bool get_vector3(const std::string_view* tokens, vector3<float>& value);
