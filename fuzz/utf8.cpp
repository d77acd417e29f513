/*
 * Runs each UTF-8 and UTF-16 helper over the raw input, both length-bounded and as a
 * NUL-terminated string, and also reads the bytes as UTF-16 units.
 */
#include <string>
#include <string_view>

#include "formats/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int length = 0;
    // Each step is the length the decoder reports, so each call must report at least one byte for
    // i to advance.
    for (size_t i = 0; i < size; i += size_t(length)) utf8_decode(text.data() + i, size - i, length);
    // This pass stops at the first NUL byte and sees only the C-string prefix.
    for (const char* p = text.c_str(); *p; p += length) utf8_decode(p, length);
    char16_t units[2];
    for (size_t i = 0; i < size; i += size_t(length))
        utf8_char_to_utf16(text.data() + i, size - i, length, units);

    is_valid_utf8(text);
    const string_unicode<char16_t> wide(text);
    utf16_to_utf8(wide);
    const string_unicode<char32_t> code_points(text);
    std::string path;
    wide_path_to_utf8(utf8_to_wide(text), path);
    // size / 2 drops an odd trailing byte.
    const std::u16string raw_units(reinterpret_cast<const char16_t*>(data), size / 2);
    wide_path_to_utf8(raw_units, path);
    return 0;
}
