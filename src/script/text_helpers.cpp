/*
 * Small text routines for the command parsers: a case-insensitive compare that folds only ASCII
 * letters, a split through split_quoted followed by trimming, a split around a bracket pair, and
 * reading True or False. The throwing forms report failure with std::invalid_argument and an empty
 * message.
 */
#include "script/text_helpers.h"

#include <stdexcept>

#include "formats/key_data.h"

namespace {

// Only A to Z are folded; all other bytes, including those above 127, compare as they are.
unsigned char fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

// Past the end of either view a 0 is read, so a prefix compares lower: "ab" against "abc" gives 0
// - 'c'. The loop ends at the first 0 byte, so "a\0b" equals "a".
int stricmp(std::string_view a, std::string_view b) {
    for (size_t i = 0;; ++i) {
        const unsigned char ca = fold(i < a.size() ? static_cast<unsigned char>(a[i]) : 0);
        const unsigned char cb = fold(i < b.size() ? static_cast<unsigned char>(b[i]) : 0);
        if (ca != cb) return int(ca) - int(cb);
        if (ca == 0) return 0;
    }
}

std::vector<std::string> split_key_value(std::string_view text, std::string_view separators,
                                         std::string_view trim_set) {
    std::vector<std::string> pieces = split_quoted(text, separators);
    trim_all(pieces, trim_set);
    return pieces;
}

// Uses the first opening and the last closing character. If the close comes before the open, the
// inner part runs to the end of the text: "a)b(c" gives "a)b" and "c".
std::optional<bracket_split> find_brackets(std::string_view text, char open, char close) {
    const size_t first = text.find(open);
    const size_t last = text.rfind(close);
    if (first == std::string_view::npos || last == std::string_view::npos) return std::nullopt;
    const size_t inner_end = last > first ? last : text.size();
    return bracket_split{trim(text.substr(0, first), TRIM_SET),
                         trim(text.substr(first + 1, inner_end - first - 1), TRIM_SET)};
}

bracket_split split_at_brackets(std::string_view text, char open, char close) {
    std::optional<bracket_split> split = find_brackets(text, open, close);
    // A missing bracket is reported as std::invalid_argument instead of an empty optional.
    if (!split) throw std::invalid_argument("");
    return std::move(*split);
}

// Only the whole word True or False, in any letter case, is accepted; any other text throws.
bool parse_true_false(std::string_view text) {
    if (stricmp(text, "True") == 0) return true;
    if (stricmp(text, "False") == 0) return false;
    throw std::invalid_argument("");
}
