#include "script/scan_text.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// std::from_chars is locale-free but takes no "+"; scanf does, once.
template <class T>
bool read_number(text_scanner& s, T& value) {
    s.skip_space();
    const char* first = s.text.data() + s.position;
    const char* last = s.text.data() + s.text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '-' || *first == '+')) return false;
    }
    T read{};
    const auto [end, error] = std::from_chars(first, last, read);
    if (error != std::errc()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(read)) return false;
    value = read;
    s.position = size_t(end - s.text.data());
    return true;
}

}  // namespace

bool text_scanner::read_int(int& value) {
    return read_number(*this, value);
}

bool text_scanner::read_float(float& value) {
    return read_number(*this, value);
}

bool text_scanner::read_double(double& value) {
    return read_number(*this, value);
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

void text_scanner::skip_space() {
    while (position < text.size() && is_space(text[position])) ++position;
}
