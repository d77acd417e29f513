#pragma once
// The token and number rules shared by the Wavefront object and material readers.
#include <string>
#include <string_view>
#include <vector>

#include "core/vector.h"
#include "formats/number_reader.h"

// The pieces of `line` between runs of blanks and tabs; none for a blank line.
void split_model_tokens(std::string_view line, std::vector<std::string_view>& tokens);

// A token read whole as one number by the number reader of the settings and command files: "5abc"
// and "0x10" are none, "1e3" is a whole 1000. A float too small for its type is near enough zero;
// one too large, like an int beyond its type, is out of range. `value` is set only when read.
number_read parse_model_float(std::string_view token, float& value);
number_read parse_model_int(std::string_view token, int& value);

// Two or three numbers from the first tokens of `tokens`; `value` is set only when all are read.
// Otherwise `fault` says which token is what ("\"5abc\" is not a number").
bool get_vector2(const std::string_view* tokens, vector2<float>& value, std::string& fault);
bool get_vector3(const std::string_view* tokens, vector3<float>& value, std::string& fault);

// "\"TOKEN\" is not a number" and the like, the token printed safely.
std::string model_number_fault(std::string_view token, number_read result);
