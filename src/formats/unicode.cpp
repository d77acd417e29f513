/*
 * Converts text between UTF-8, code points and UTF-16 units, and checks UTF-8 strictly. The
 * lenient decoder and encoder handle one character each, and the converters chain them.
 * string_unicode decodes a whole UTF-8 string into units, utf16_to_utf8 goes back one unit at a
 * time, and wide_path_to_utf8 joins surrogate pairs. first_invalid_utf8 repeats the decoding with
 * the strict checks that the decoder skips.
 */
#include "formats/unicode.h"

#include <cstring>

int utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 0;
}

uint32_t utf8_decode(const char* text, size_t available, int& length) {
    if (available == 0) {
        length = 0;
        return 0;
    }
    const auto lead = uint8_t(text[0]);
    const int n = utf8_sequence_length(lead);
    if (n == 0) {
        length = 1;
        return 0;
    }
    if (size_t(n) > available) {
        length = int(available);
        return 0;
    }
    // The lead byte keeps only its payload bits: 0x7F >> n is 0x1F for two bytes, 0x0F for three
    // and 0x07 for four. Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    uint32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
    for (int i = 1; i < n; ++i) cp = (cp << 6) | (uint8_t(text[i]) & 0x3Fu);
    length = n;
    return cp;
}

uint32_t utf8_decode(const char* text, int& length) {
    // A leading NUL decodes as code point 0 of length 1. Otherwise at most six bytes before the
    // first NUL count as available, so a sequence that runs into the NUL is cut short.
    const size_t available = text[0] == 0 ? 1 : strnlen(text, 6);
    return utf8_decode(text, available, length);
}

int utf16_encode(uint32_t cp, char16_t out[2]) {
    if (cp < 0xD800 || (cp >= 0xE000 && cp <= 0xFFFF)) {
        out[0] = char16_t(cp);
        return 1;
    }
    // cp and v share their low ten bits because 0x10000 has none of them set, so the low unit can
    // take its bits from cp. Example: 0x1F600 gives v = 0xF600, then D83D and DE00.
    const uint32_t v = cp - 0x10000u;
    out[0] = char16_t(0xD800u | ((v >> 10) & 0x3FFu));
    out[1] = char16_t(0xDC00u | (cp & 0x3FFu));
    return 2;
}

uint32_t utf16_decode(const char16_t* unit, int& count) {
    count = 1;
    return *unit;
}

int utf8_encode(uint32_t cp, char out[7]) {
    int n;
    uint8_t lead_bits;
    if (cp < 0x80)
        n = 1, lead_bits = 0x00;
    else if (cp < 0x800)
        n = 2, lead_bits = 0xC0;
    else if (cp < 0x10000)
        n = 3, lead_bits = 0xE0;
    else if (cp < 0x200000)
        n = 4, lead_bits = 0xF0;
    else if (cp < 0x4000000)
        n = 5, lead_bits = 0xF8;
    else
        n = 6, lead_bits = 0xFC;
    // Continuation bytes are filled from the end, six bits each, and whatever is left of cp goes
    // into the lead. Example: 0xE9 gives A9, then cp = 3 and the lead C3.
    for (int i = n - 1; i > 0; --i) {
        out[i] = char(0x80u | (cp & 0x3Fu));
        cp >>= 6;
    }
    const uint8_t lead_mask = n == 1 ? 0x7F : uint8_t(0xFFu >> (n + 1));
    out[0] = char(lead_bits | (cp & lead_mask));
    out[n] = 0;
    return n;
}

int utf8_char_to_utf16(const char* text, size_t available, int& byte_length, char16_t out[2]) {
    return utf16_encode(utf8_decode(text, available, byte_length), out);
}

int utf16_unit_to_utf8(const char16_t* unit, int& unit_count, char out[7]) {
    return utf8_encode(utf16_decode(unit, unit_count), out);
}

template <typename T>
string_unicode<T>::string_unicode(std::string_view utf8) {
    // No byte yields more than one unit, since a four-byte sequence gives only two UTF-16 units,
    // so this reserve also holds the closing 0. Every decode consumes at least one byte, so the
    // loop always ends.
    units.reserve(utf8.size() + 1);
    size_t pos = 0;
    while (pos < utf8.size()) {
        int length = 0;
        const uint32_t cp = utf8_decode(utf8.data() + pos, utf8.size() - pos, length);
        if constexpr (sizeof(T) == 2) {
            char16_t pair[2];
            const int count = utf16_encode(cp, pair);
            units.insert(units.end(), pair, pair + count);
        } else {
            units.push_back(T(cp));
        }
        pos += size_t(length);
    }
    units.push_back(0);
}

template struct string_unicode<char16_t>;
template struct string_unicode<char32_t>;

std::string utf16_to_utf8(const string_unicode<char16_t>& text) {
    std::string out;
    char bytes[7];
    for (const char16_t& unit : text.units) {
        int count = 0;
        // The closing 0 unit also becomes a 0 byte inside the returned string.
        const int n = utf16_unit_to_utf8(&unit, count, bytes);
        out.append(bytes, size_t(n));
    }
    return out;
}

std::u16string utf8_to_wide(std::string_view utf8) {
    const string_unicode<char16_t> units(utf8);
    return std::u16string(units.units.begin(), units.units.end());
}

bool wide_path_to_utf8(std::u16string_view wide, std::string& utf8) {
    utf8.clear();
    char bytes[7];
    for (size_t i = 0; i < wide.size() && wide[i] != 0; ++i) {
        uint32_t cp = wide[i];
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= wide.size() || wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF) return false;
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000u + ((cp - 0xD800u) << 10) + (wide[++i] - 0xDC00u);
        }
        utf8.append(bytes, size_t(utf8_encode(cp, bytes)));
    }
    return true;
}

size_t first_invalid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = uint8_t(text[i]);
        int n;
        uint32_t cp, min;
        // 0xC0 and 0xC1 can only open overlong two-byte forms, and 0xF5 and above can only give
        // values past 0x10FFFF, so both fail at the lead. The min bound catches the other overlong
        // forms: E0 80 80 decodes to 0, which is below 0x800.
        if (lead < 0x80)
            n = 1, cp = lead, min = 0;
        else if (lead >= 0xC2 && lead < 0xE0)
            n = 2, cp = lead & 0x1Fu, min = 0x80;
        else if (lead >= 0xE0 && lead < 0xF0)
            n = 3, cp = lead & 0x0Fu, min = 0x800;
        else if (lead >= 0xF0 && lead < 0xF5)
            n = 4, cp = lead & 0x07u, min = 0x10000;
        else
            return i;
        if (i + size_t(n) > text.size()) return i;
        for (int k = 1; k < n; ++k) {
            const auto c = uint8_t(text[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += size_t(n);
    }
    return std::string_view::npos;
}

bool is_valid_utf8(std::string_view text) {
    return first_invalid_utf8(text) == std::string_view::npos;
}
