#pragma once
// Numbers and words read out of script text field by field, as scanf patterns lay them out, with the
// numbers of formats/number_reader.h: a number is a finite value of its type, a whole-number field
// takes "1e3" as 1000, or it is not read. White space is skipped before a number or a word; a
// pattern's punctuation must follow what was read directly; a pattern's blank takes any run of
// white space, none included. Whoever reads a whole text asks at_end after its last field.
#include <string>
#include <string_view>

struct text_scanner {
    std::string_view text;
    size_t position = 0;

    explicit text_scanner(std::string_view t) : text(t) {}

    // A whole number within int, written with or without a fraction or an exponent.
    bool read_int(int& value);
    // A decimal number with an optional fraction and exponent; "inf" and "nan" are refused like an
    // overflow.
    bool read_float(float& value);
    bool read_double(double& value);
    // "%Ns": up to max_length characters up to the next white space; at least one.
    bool read_word(std::string& word, size_t max_length);
    // A punctuation character of the pattern.
    bool literal(char c);
    // Nothing but white space is left.
    bool at_end();
    // A blank of the pattern.
    void skip_space();
};
