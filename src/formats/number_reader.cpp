/*
 * Parses numbers with std::from_chars, which ignores the locale, and adds what it lacks: one
 * leading "+", and exact reading of whole numbers. scan parses at the start of the text and
 * reports how far the number reached. read_whole allows blanks around the number and turns any
 * other trailing character into not_a_number. The public overloads only choose the type.
 */
#include "formats/number_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// std::from_chars is locale-free but takes no "+"; a sign in front of another sign is no number.
const char* after_plus(const char* first, const char* last) {
    // "+5" reads as 5, while "++5" and "+-5" give nullptr, which scan reports as not_a_number.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-')) return nullptr;
    }
    return first;
}

// Digits with no fraction, exponent or word ("inf", "nan") are read as the integer they are, so
// that no digit is lost to a double's precision.
bool plain_digits(const char* first, const char* end) {
    if (first != end && *first == '-') ++first;
    for (; first != end; ++first)
        if (*first < '0' || *first > '9') return false;
    return true;
}

template <typename T>
number_read scan(std::string_view text, size_t& length, T& value) {
    const char* begin = text.data();
    const char* last = begin + text.size();
    const char* first = after_plus(begin, last);
    if (!first) return number_read::not_a_number;
    if constexpr (std::is_floating_point_v<T>) {
        T number{};
        // A value too large for T, such as "1e400" for a double, comes back as result_out_of_range
        // with `end` past its digits, so `length` is still set; "inf" and "nan" parse but fail the
        // finiteness test.
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc::invalid_argument) return number_read::not_a_number;
        length = size_t(end - begin);
        if (error != std::errc() || !std::isfinite(number)) return number_read::out_of_range;
        value = number;
        return number_read::read;
    } else {
        // Parsed as a double first, so that "1e3" and "1000.0" count as numbers and `end` spans
        // the whole number.
        double number = 0;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc::invalid_argument) return number_read::not_a_number;
        length = size_t(end - begin);
        // Plain digits are read again as T so no precision is lost: for a 32-bit int "2147483647"
        // is exact, and "2147483648" fails as out_of_range.
        if (plain_digits(first, end)) {
            T whole{};
            if (std::from_chars(first, end, whole).ec != std::errc()) return number_read::out_of_range;
            value = whole;
            return number_read::read;
        }
        if (error != std::errc() || !std::isfinite(number)) return number_read::out_of_range;
        if (number != std::trunc(number)) return number_read::not_whole;
        // The bounds of T as doubles: the low one is exact, the high one rounds up to a power of two.
        if (number < double(std::numeric_limits<T>::min()) ||
            number >= -double(std::numeric_limits<T>::min()))
            return number_read::out_of_range;
        value = T(number);
        return number_read::read;
    }
}

template <typename T>
number_read read_whole(std::string_view text, T& value) {
    size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    size_t length = 0;
    T number{};
    const number_read result = scan(text.substr(start), length, number);
    // Every other status still goes through the trailing check, so "1.5x" is not_a_number rather
    // than not_whole.
    if (result == number_read::not_a_number) return result;
    for (size_t i = start + length; i < text.size(); ++i)
        if (!is_blank(text[i])) return number_read::not_a_number;
    // `number` is a local, so `value` stays untouched on any status but read.
    if (result == number_read::read) value = number;
    return result;
}

}  // namespace

number_read scan_number(std::string_view text, size_t& length, int& value) {
    return scan(text, length, value);
}
number_read scan_number(std::string_view text, size_t& length, long& value) {
    return scan(text, length, value);
}
number_read scan_number(std::string_view text, size_t& length, float& value) {
    return scan(text, length, value);
}
number_read scan_number(std::string_view text, size_t& length, double& value) {
    return scan(text, length, value);
}

number_read read_number(std::string_view text, int& value) {
    return read_whole(text, value);
}
number_read read_number(std::string_view text, long& value) {
    return read_whole(text, value);
}
number_read read_number(std::string_view text, float& value) {
    return read_whole(text, value);
}
number_read read_number(std::string_view text, double& value) {
    return read_whole(text, value);
}

// not_a_number, and any value outside the enum, fall through to the last return.
const char* number_problem_text(number_read result) {
    switch (result) {
    case number_read::read:
        return "";
    case number_read::not_whole:
        return "is not a whole number";
    case number_read::out_of_range:
        return "is out of range";
    case number_read::not_a_number:
        break;
    }
    return "is not a number";
}
