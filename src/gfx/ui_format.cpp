/*
 * Formats UI text printf-style from a variant argument list without handing printf anything it has
 * not checked. format_checked walks the format, copies literal text, turns "%%" into "%", parses
 * each conversion's flags, width and precision, and requires the next argument's type to suit its
 * conversion character before print_conversion renders it with snprintf. A mismatch, an unparsed
 * conversion or a differing argument count fails the whole format; the result is then cut to a
 * byte limit at a UTF-8 boundary.
 */
#include "gfx/ui_format.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct conversion {
    std::string spec;  // "%", flags, width and precision, without the conversion character
    char type = 0;
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The digits at `i`, at most three; false when there are more.
bool skip_digits(std::string_view text, size_t& i) {
    const size_t start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    // "%1000d" fails: widths and precisions take three digits at most.
    return i - start <= 3;
}

// The conversion that begins with the "%" at `i`; `i` is left after it.
std::optional<conversion> parse_conversion(std::string_view format, size_t& i) {
    // No "*" and no length modifier pass: in "%ld" the "l" becomes the type and matches no
    // argument.
    const size_t start = i++;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    if (!skip_digits(format, i)) return std::nullopt;
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (!skip_digits(format, i)) return std::nullopt;
    }
    // A "%" at the format's end is not a conversion.
    if (i >= format.size()) return std::nullopt;
    conversion c{std::string(format.substr(start, i - start)), format[i]};
    ++i;
    return c;
}

bool matches(char type, const ui_format_arg& arg) {
    if (std::holds_alternative<std::string_view>(arg)) return type == 's';
    if (std::holds_alternative<long long>(arg))
        return std::string_view("diuxXo").find(type) != std::string_view::npos;
    // Anything neither a string nor an integer is taken as the double alternative; "c", "p" and
    // "n" match no argument at all.
    return std::string_view("fFeEgG").find(type) != std::string_view::npos;
}

template <typename T>
std::string print(const std::string& spec, T value) {
    // The first call only measures; the buffer gets one extra byte for the terminating NUL,
    // trimmed afterwards. A negative size, an output error, gives an empty string.
    const int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (size <= 0) return {};
    std::string out(size_t(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(size_t(size));
    return out;
}

// The spec is one checked conversion whose argument type matches, so printf may have it.
std::string print_conversion(const conversion& c, const ui_format_arg& arg) {
    // The string_view is copied to get a NUL-terminated string for "%s".
    if (const auto* text = std::get_if<std::string_view>(&arg))
        return print(c.spec + 's', std::string(*text).c_str());
    if (const auto* integer = std::get_if<long long>(&arg)) {
        // "%u", "%x" and "%o" take the same bits as an unsigned long long.
        if (c.type == 'd' || c.type == 'i') return print(c.spec + "ll" + c.type, *integer);
        return print(c.spec + "ll" + c.type, static_cast<unsigned long long>(*integer));
    }
    return print(c.spec + c.type, std::get<double>(arg));
}

std::optional<std::string> format_checked(std::string_view format,
                                          std::initializer_list<ui_format_arg> args) {
    std::string out;
    auto next_arg = args.begin();
    size_t i = 0;
    while (i < format.size()) {
        const size_t percent = format.find('%', i);
        // With no "%" left, npos - i takes the rest of the format.
        out += format.substr(i, percent - i);
        if (percent == std::string_view::npos) break;
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            out += '%';
            i = percent + 2;
            continue;
        }
        i = percent;
        const std::optional<conversion> c = parse_conversion(format, i);
        if (!c || next_arg == args.end() || !matches(c->type, *next_arg)) return std::nullopt;
        out += print_conversion(*c, *next_arg++);
    }
    // Arguments left over fail the format as well.
    if (next_arg != args.end()) return std::nullopt;
    return out;
}

std::string cut_utf8(std::string text, size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    // Backs off from the first dropped byte while it is a continuation byte (10xxxxxx): with max 5
    // and a two-byte character at bytes 4 and 5, the cut falls at 4.
    size_t end = max_bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

std::string format_ui_text(std::string_view format, std::initializer_list<ui_format_arg> args,
                           size_t max_bytes) {
    std::optional<std::string> formatted = format_checked(format, args);
    // When the check fails, the format itself is shown, still cut to max_bytes.
    return cut_utf8(formatted ? std::move(*formatted) : std::string(format), max_bytes);
}

std::optional<std::string> try_format_ui_text(std::string_view format,
                                              std::initializer_list<ui_format_arg> args, size_t max_bytes) {
    std::optional<std::string> formatted = format_checked(format, args);
    if (!formatted) return std::nullopt;
    return cut_utf8(std::move(*formatted), max_bytes);
}
