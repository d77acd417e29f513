/*
 * Parses profile text into sections of entries with their line numbers, then answers lookups by
 * Windows-style rules. parse_profile converts UTF-16 text to UTF-8 first, drops a UTF-8 byte-order
 * mark and feeds each line to parse_line. parse_line appends to the last section or reports the
 * line as damaged. Every read goes through profile_find_entry, which compares names with
 * ascii_lower and stops at the first section with the wanted name.
 */
#include "platform/profile.h"

#include <climits>

namespace {

constexpr std::string_view blanks = " \t\r\n";

// Blanks include CR, so a CR LF line end goes with the other trailing blanks; an all-blank line
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Only a matching pair is removed: "a" gives a, while "a' and a lone quote are kept as they are.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// False for a line the reads cannot use.
bool parse_line(std::string_view line, int number, profile_file& file) {
    line = trimmed(line);
    if (line.empty() || line.front() == ';') return true;
    if (line.front() == '[') {
        // Anything after the closing bracket is ignored, so "[ Main ] x" gives the section Main.
        const size_t close = line.find(']');
        if (close == std::string_view::npos) return false;
        file.sections.push_back({std::string(trimmed(line.substr(1, close - 1))), {}, number});
        return true;
    }
    const size_t equals = line.find('=');
    // A line without '=' and an entry before the first section are both damaged.
    if (equals == std::string_view::npos || file.sections.empty()) return false;
    file.sections.back().entries.push_back({std::string(trimmed(line.substr(0, equals))),
                                            std::string(unquoted(trimmed(line.substr(equals + 1)))), number});
    return true;
}

void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A Windows program may save its settings in UTF-16 (with a byte-order mark, which the caller has
// taken off); a unit without its pair becomes U+FFFD and an odd last byte is dropped.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
    const auto unit = [&](size_t i) {
        const auto b0 = uint8_t(bytes[2 * i]), b1 = uint8_t(bytes[2 * i + 1]);
        return uint32_t(big_endian ? b0 << 8 | b1 : b1 << 8 | b0);
    };
    const size_t count = bytes.size() / 2;
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = unit(i);
        // A high surrogate joins a following low one: D83D then DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600, and i moves past the pair.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        append_utf8(out, c);
    }
    return out;
}

}  // namespace

profile_file parse_profile(std::string_view text) {
    std::string converted;
    // FF FE starts little-endian UTF-16 and FE FF starts big-endian; converted must outlive text,
    // which now views it.
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        converted = utf16_to_utf8(text.substr(2), text[0] == '\xFE');
        text = converted;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    profile_file file;
    // Text that ends with a line end stops when it runs out and leaves ends_inside_a_line false;
    // empty text gives no sections.
    for (int number = 1; !text.empty(); ++number) {
        const size_t end = text.find('\n');
        if (!parse_line(text.substr(0, end), number, file)) file.damaged_lines.push_back(number);
        if (end == std::string_view::npos) {
            file.ends_inside_a_line = true;
            break;
        }
        text.remove_prefix(end + 1);
    }
    return file;
}

const profile_entry* profile_find_entry(const profile_file& file, std::string_view section,
                                        std::string_view key) {
    for (const profile_section& s : file.sections) {
        if (!same_name(s.name, section)) continue;
        for (const profile_entry& entry : s.entries)
            if (same_name(entry.key, key)) return &entry;
        // Only the first section with the name is searched, so a key in a later section of the
        // same name is not found.
        return nullptr;
    }
    return nullptr;
}

const std::string* profile_find(const profile_file& file, std::string_view section, std::string_view key) {
    const profile_entry* entry = profile_find_entry(file, section, key);
    return entry ? &entry->value : nullptr;
}

std::string profile_get_string(const profile_file& file, std::string_view section, std::string_view key,
                               std::string_view default_value, size_t buffer_size) {
    const std::string* value = profile_find(file, section, key);
    std::string_view text = value ? std::string_view(*value) : default_value;
    // A buffer_size of 0 gives an empty string; 5 keeps at most 4 bytes.
    return std::string(text.substr(0, buffer_size > 0 ? buffer_size - 1 : 0));
}

int profile_get_int(const profile_file& file, std::string_view section, std::string_view key,
                    int default_value) {
    const std::string* value = profile_find(file, section, key);
    if (!value) return default_value;
    std::string_view text = *value;
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return default_value;
    long long magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        magnitude = magnitude * 10 + (c - '0');
        // The check runs after each digit, so the long long never overflows. For a negative value
        // the limit is 2147483648, which negation turns into INT_MIN; "99999999999" gives INT_MAX.
        if (magnitude > INT_MAX) {
            magnitude = negative ? -(long long)INT_MIN : INT_MAX;
            break;
        }
    }
    return int(negative ? -magnitude : magnitude);
}
