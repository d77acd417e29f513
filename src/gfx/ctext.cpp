/*
 * Parses the markup into three lists: codes in reading order, each command or text code pointing
 * by index into commands or texts, while group, line and annotation codes stand alone. parse
 * resets the depth and calls parse_level, which recurses once per "{" and returns at the matching
 * "}" or at the NUL. parse_command and parse_arguments build one command, and parse_text_run
 * builds one run. Whatever was appended before a failure stays.
 */
#include "gfx/ctext.h"

#include <string_view>

#include "formats/number_reader.h"

namespace {

// Deeper nesting than any page needs fails the parse instead of exhausting the stack.
constexpr int max_group_depth = 256;

// One row per command; a command's code is its row plus one, so the rows must stay in the order of
// ctext_command_code.
struct command_row {
    std::string_view name;
    int kind;  // 0 no arguments, 1 integers, 2 floats
    // Whether "\Name" reaches this row; Delimiter, Subscript and Superscript are written only as
    // &, _ and ^.
    bool backslash_word;
};

constexpr command_row command_table[] = {
    {"Left", 0, true},         {"Center", 0, true}, {"Right", 0, true},  {"Kintou", 0, true},
    {"Color", 2, true},        {"Size", 2, true},   {"Rsize", 2, true},  {"Table", 2, true},
    {"Delimiter", 0, false},   {"Hspace", 2, true}, {"Vspace", 2, true}, {"Subscript", 0, false},
    {"Superscript", 0, false},
};

bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

int backslash_word_row(std::string_view name) {
    for (int row = 0; row < int(std::size(command_table)); ++row)
        if (command_table[row].backslash_word && command_table[row].name == name) return row;
    return -1;
}

// Returns the rows of the three single-character commands, or -1 for any other character, which is
// how parse_level tells these commands from text.
int one_character_row(char c) {
    switch (c) {
    case '&':
        return CTEXT_DELIMITER - 1;
    case '_':
        return CTEXT_SUBSCRIPT - 1;
    case '^':
        return CTEXT_SUPERSCRIPT - 1;
    default:
        return -1;
    }
}

// A single newline does not end a run, since it is dropped inside it, but a blank line does, so
// that parse_level can emit a new line.
bool ends_text_run(const char* p) {
    switch (*p) {
    case 0:
    case '{':
    case '|':
    case '}':
    case '\\':
    case '&':
    case '_':
    case '^':
        return true;
    case '\n':
        return p[1] == '\n';
    default:
        return false;
    }
}

// An entry is one number read whole; a value that is not finite is refused.
bool read_argument(const std::string& entry, int kind, ctext_command& command) {
    // Kind 1 reads an int and any other kind a float; kind 0 never gets here because
    // parse_arguments returns first.
    if (kind == 1) {
        int value = 0;
        if (!read_whole_number(entry, value)) return false;
        command.int_args.push_back(int32_t(value));
        return true;
    }
    float value = 0;
    if (!read_whole_number(entry, value)) return false;
    command.float_args.push_back(value);
    return true;
}

}  // namespace

bool ctext::parse(const char*& cursor) {
    depth = 0;
    const bool ok = parse_level(cursor);
    end = cursor;
    return ok;
}

bool ctext::parse(const std::string& text) {
    const char* cursor = text.c_str();
    return parse(cursor);
}

void ctext::clear() {
    codes.clear();
    commands.clear();
    texts.clear();
}

bool ctext::parse_level(const char*& p) {
    for (;;) {
        const char c = *p;
        // Reaching the end inside a group is malformed: only the outermost level may end at the
        // NUL.
        if (c == 0) return depth == 0;
        if (c == '}') {
            // A close with no open group fails.
            if (depth == 0) return false;
            codes.push_back({CTEXT_GROUP_CLOSE, 0});
            --depth;
            ++p;
            return true;
        }
        if (c == '|') {
            codes.push_back({CTEXT_ANNOTATION, 0});
            // The annotation's implied commands; the two calls walk `implied` through "\Kintou"
            // and then "\Rsize[0.5]", leaving p on the "|".
            const char* implied = "\\Kintou\\Rsize[0.5]";
            parse_command(implied);
            parse_command(implied);
            ++p;
        } else if (c == '{') {
            codes.push_back({CTEXT_GROUP_OPEN, 0});
            // The depth is checked before recursing, so nesting fails at level 257 instead of
            // going deeper.
            if (++depth > max_group_depth) return false;
            ++p;
            if (!parse_level(p)) return false;
        } else if (c == '\n' && p[1] == '\n') {
            while (*p == '\n') ++p;
            codes.push_back({CTEXT_NEW_LINE, 0});
        } else if (c == '\\' && p[1] == '\\') {
            codes.push_back({CTEXT_NEW_LINE, 0});
            p += 2;
        } else if (c == '\\' || one_character_row(c) >= 0) {
            if (!parse_command(p)) return false;
        } else {
            parse_text_run(p);
        }
    }
}

bool ctext::parse_command(const char*& p) {
    ctext_command command;
    if (*p == '\\') {
        ++p;
        // A letter name runs to the first non-letter; otherwise the single next character is the
        // name, so "\&" looks up "&", which no backslash row matches, and fails; a trailing "\"
        // looks up an empty name and fails too.
        const char* name = p;
        if (is_name_char(*p)) {
            while (is_name_char(*p)) ++p;
        } else if (*p != 0) {
            ++p;
        }
        command.command = backslash_word_row(std::string_view(name, size_t(p - name)));
        if (command.command < 0) return false;
    } else {
        // Reached only for &, _ or ^, so the row is never -1 here.
        command.command = one_character_row(*p);
        ++p;
    }
    if (!parse_arguments(command, p)) return false;
    // One space after a command with no arguments read is skipped, so "\Left text" starts its run
    // at "text".
    if (command.int_args.empty() && command.float_args.empty() && *p == ' ') ++p;
    commands.push_back(std::move(command));
    codes.push_back({CTEXT_COMMAND, int32_t(commands.size() - 1)});
    return true;
}

bool ctext::parse_arguments(ctext_command& command, const char*& p) {
    const int kind = command_table[command.command].kind;
    // Without "[" no arguments are read, and a kind 0 command never reads brackets, so in
    // "\Left[x]" the "[x]" becomes text.
    if (kind == 0 || *p != '[') return true;
    for (;;) {
        ++p;  // over "[" or ","
        std::string entry;
        while (*p != 0 && *p != ',' && *p != ']') {
            // Spaces are dropped anywhere in an entry: "[1, 2]" gives the entries "1" and "2".
            if (*p != ' ') entry += *p;
            ++p;
        }
        // An unclosed bracket fails.
        if (*p == 0) return false;
        // Empty entries are skipped, so "[1,,2]" reads two values.
        if (!entry.empty() && !read_argument(entry, kind, command)) return false;
        if (*p == ']') {
            ++p;
            return true;
        }
    }
}

void ctext::parse_text_run(const char*& p) {
    std::string run;
    while (!ends_text_run(p)) {
        // A lone newline is dropped, joining the lines with nothing between them.
        if (*p == '\n') {
            ++p;
        } else if (*p == '%') {
            while (*p != 0 && *p != '\n') ++p;
            if (*p == '\n') ++p;
        } else {
            run += *p++;
        }
    }
    // A stretch holding only comments or newlines adds no code.
    if (run.empty()) return;
    texts.push_back(std::move(run));
    codes.push_back({CTEXT_TEXT, int32_t(texts.size() - 1)});
}
