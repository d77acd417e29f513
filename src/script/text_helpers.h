#pragma once
// Small text helpers of the script language: command names, step words, language ids and the item
// keys of list commands compare without regard to the case of ASCII letters; lists split at
// separators outside double quotes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Like strcmp after folding "A" to "Z" into "a" to "z", and nothing else: negative, 0 or positive
// from the first pair of folded bytes that differ; a NUL ends either text.
int stricmp(std::string_view a, std::string_view b);
// The pieces between separators outside double quotes, quotes dropped, each trimmed of the trim
// set; empty pieces are kept, so an empty text gives one empty piece.
std::vector<std::string> split_key_value(std::string_view text, std::string_view separators,
                                         std::string_view trim_set);

struct bracket_split {
    std::string head;   // before the first opening character
    std::string inner;  // up to the last closing character
};
// Both parts trimmed of blank, line feed and tab; text after the closing character is ignored.
// When the last closing character comes before the first opening one, inner runs to the end.
// Throws std::invalid_argument when either character is missing.
bracket_split split_at_brackets(std::string_view text, char open, char close);
// The same, with nothing for a missing character.
std::optional<bracket_split> find_brackets(std::string_view text, char open, char close);

// "True" or "False" in any letter case; anything else throws std::invalid_argument.
bool parse_true_false(std::string_view text);
