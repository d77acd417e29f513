#pragma once
// Numbers and words read out of script text with the acceptance rules of scanf patterns, but in the
// C locale whatever the process's locale, and without scanf's undefined behaviour: a number is a
// finite value of its type or it is not read. White space is skipped before a number or a word; a
// pattern's punctuation must follow what was read directly; a pattern's blank takes any run of
// white space, none included. Text after the last field read is not looked at.
#include <string>
#include <string_view>

struct text_scanner {
    std::string_view text;
    size_t position = 0;

    explicit text_scanner(std::string_view t) : text(t) {}

    // "%d": an optional sign and decimal digits, within int.
    bool read_int(int& value);
    // "%e" and "%le": a decimal number with an optional fraction and exponent, or "inf" and "nan",
    // which are refused like an overflow.
    bool read_float(float& value);
    bool read_double(double& value);
    // "%Ns": up to max_length characters up to the next white space; at least one.
    bool read_word(std::string& word, size_t max_length);
    // A punctuation character of the pattern.
    bool literal(char c);
    // A blank of the pattern.
    void skip_space();
};
