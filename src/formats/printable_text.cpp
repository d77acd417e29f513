/*
 * Copies text for a report byte by byte: printable ASCII and well-formed UTF-8 sequences are kept,
 * backslashes are doubled, and every other byte is written as "\xNN". is_text_line applies the
 * same UTF-8 check to decide whether a line can be file text.
 */
#include "formats/printable_text.h"

#include <cstdio>

namespace {

// Bytes of the well-formed UTF-8 sequence at `at` (2 to 4, no overlong form, no surrogate, at most
// U+10FFFF); 0 when there is none.
size_t sequence_length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

void append_escape(std::string& out, unsigned char byte) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
}

}  // namespace

std::string printable_text(std::string_view text, size_t limit) {
    std::string out;
    size_t at = 0;
    // `limit` counts input bytes; a sequence that begins before it is copied whole even if it runs
    // past it.
    while (at < text.size() && at < limit) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
            ++at;
        } else if (c == '\\') {
            out += "\\\\";
            ++at;
        } else if (const size_t n = c >= 0x80 ? sequence_length(text, at) : 0; n > 0) {
            out.append(text.substr(at, n));
            at += n;
        } else {
            append_escape(out, c);
            ++at;
        }
    }
    if (at < text.size()) out += "...";
    return out;
}

bool is_text_line(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) return false;
            ++at;
            continue;
        }
        const size_t length = sequence_length(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}
