#pragma once
// Numbers read out of the text of settings, command files and text data files, in the C locale
// whatever the process's locale: an optional sign ("+" once), decimal digits, a fraction and an
// exponent. Hex is no number, and neither are the leading digits of a longer word. A whole-number
// type takes a decimal whose value is whole, so "1e3" and "1000.0" are 1000 as files have them.
#include <cstddef>
#include <string_view>

enum class number_read { read, not_a_number, not_whole, out_of_range };

// The number at the start of `text`, nothing skipped before it. `length` is set to the characters
// it spans unless the status is not_a_number; `value` is set only when the status is read. Infinity,
// NaN and values beyond the type are out of range.
number_read scan_number(std::string_view text, size_t& length, int& value);
number_read scan_number(std::string_view text, size_t& length, long& value);
number_read scan_number(std::string_view text, size_t& length, float& value);
number_read scan_number(std::string_view text, size_t& length, double& value);

// The whole text is one number, blanks around it allowed; anything else after it makes the text no
// number. `value` is set only when the status is read.
number_read read_number(std::string_view text, int& value);
number_read read_number(std::string_view text, long& value);
number_read read_number(std::string_view text, float& value);
number_read read_number(std::string_view text, double& value);

// The same as a yes or no, for readers that skip what they cannot take.
template <typename T>
bool read_whole_number(std::string_view text, T& value) {
    return read_number(text, value) == number_read::read;
}

// "is not a number", "is not a whole number", "is out of range" ("" for read): how the lines that
// name a value say what is wrong with it.
const char* number_problem_text(number_read result);
