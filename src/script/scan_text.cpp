/*
 * Implements text_scanner on a view and a position: each read skips white space, then parses from
 * the position and advances it only past what it took.
 */
#include "script/scan_text.h"

#include "formats/number_reader.h"

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <class T>
bool scan_into(text_scanner& s, T& value) {
    s.skip_space();
    size_t length = 0;
    // Read into a temporary so that a failed parse leaves the caller's value as it was; the white
    // space skipped above stays skipped.
    T read{};
    if (scan_number(s.text.substr(s.position), length, read) != number_read::read) return false;
    value = read;
    s.position += length;
    return true;
}

}  // namespace

bool text_scanner::read_int(int& value) {
    return scan_into(*this, value);
}

bool text_scanner::read_float(float& value) {
    return scan_into(*this, value);
}

bool text_scanner::read_double(double& value) {
    return scan_into(*this, value);
}

bool text_scanner::read_word(std::string& word, size_t max_length) {
    skip_space();
    const size_t start = position;
    while (position < text.size() && position - start < max_length && !is_space(text[position])) ++position;
    if (position == start) return false;
    word.assign(text.substr(start, position - start));
    return true;
}

bool text_scanner::literal(char c) {
    if (position >= text.size() || text[position] != c) return false;
    ++position;
    return true;
}

bool text_scanner::at_end() {
    skip_space();
    return position == text.size();
}

void text_scanner::skip_space() {
    while (position < text.size() && is_space(text[position])) ++position;
}
