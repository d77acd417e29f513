#pragma once
// The Unicode toolkit: text is UTF-8 everywhere inside the system; wide strings (UTF-16 units)
// exist only at interfaces that want them. Encoders write into the caller's buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bytes of the sequence a lead byte opens (1 to 6); 0 for a continuation byte, 0xFE and 0xFF.
int utf8_sequence_length(unsigned char lead);
// Decodes one sequence of at most `available` bytes. Continuation bytes are not checked and
// overlong forms are accepted; an invalid lead byte gives 0 with length 1. A sequence cut short by
// the end of the text gives 0 and consumes what is left.
uint32_t utf8_decode(const char* text, size_t available, int& length);
// The same for NUL-terminated text: the NUL ends the text.
uint32_t utf8_decode(const char* text, int& length);

// One or two UTF-16 units of a code point (values outside the BMP, and lone surrogates, become a pair).
int utf16_encode(uint32_t code_point, char16_t out[2]);
// One unit as a code point; pairs are not joined.
uint32_t utf16_decode(const char16_t* unit, int& count);
// 1 to 6 bytes followed by a NUL.
int utf8_encode(uint32_t code_point, char out[7]);

// A UTF-8 character as UTF-16 units; returns the unit count.
int utf8_char_to_utf16(const char* text, size_t available, int& byte_length, char16_t out[2]);
// A UTF-16 unit as UTF-8 bytes; returns the byte count.
int utf16_unit_to_utf8(const char16_t* unit, int& unit_count, char out[7]);

// Units of a UTF-8 string (T = char16_t or char32_t), always closed by one 0 unit inside the array.
// Every byte is converted: an embedded NUL or invalid lead byte becomes a 0 unit in place.
template <typename T>
struct string_unicode {
    std::vector<T> units;

    string_unicode() : units{0} {}
    explicit string_unicode(std::string_view utf8);
    size_t size() const { return units.size(); }
};

extern template struct string_unicode<char16_t>;
extern template struct string_unicode<char32_t>;

// Each unit, the closing 0 included, encoded on its own (surrogate pairs are not joined).
std::string utf16_to_utf8(const string_unicode<char16_t>& text);
// The UTF-16 units with the closing 0 unit kept inside the length, so that lists whose separators
// are NUL bytes end in a double NUL.
std::u16string utf8_to_wide(std::string_view utf8);
// A wide path as UTF-8 for the opener: surrogate pairs are joined and the path ends at its first 0
// unit (so the output of `utf8_to_wide` converts back). False for a lone surrogate.
bool wide_path_to_utf8(std::u16string_view wide, std::string& utf8);

// Strict validation: malformed or overlong sequences, surrogates and values above 0x10FFFF fail.
bool is_valid_utf8(std::string_view text);
// The first byte of the first sequence that fails it (its lead byte); npos when none does.
size_t first_invalid_utf8(std::string_view text);
