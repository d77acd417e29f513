#pragma once
// UI texts by key: every text the user sees is looked up in the global UI string table, which holds
// the texts of the current language. A key without a text is shown as the key itself.
//
// The global table is read from any thread and changed only under the scene lock (commands on the
// timer and listener threads, the language switch), so that no frame sees a half-made change. Its
// lookups return copies: a reference into the table would not survive the next change.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// String-list command ids of the command engine.

struct unicode_string_table {
    std::vector<std::string> texts;                     // in the order their keys were first added
    std::map<std::string, int32_t, std::less<>> index;  // byte-wise, so keys are case-sensitive
    std::vector<std::string> keys;                      // keys[i] is the key of texts[i]

    // -1 when absent.
    int32_t find_index(std::string_view key) const;
    // A present key keeps its position; returns the position.
    int32_t set_text(std::string_view key, std::string_view text);
    void clear();
};

// The lines of `group` in a string-table file, each set in file order: a key given twice keeps its
// first position and its last text. The number of texts set.
int read_string_table_file(unicode_string_table& table, FILE* stream, std::string_view group);

int ui_string_count();
int find_ui_string(std::string_view key);
// Empty outside 0 .. count - 1.
std::string ui_text_at(int position);
std::string ui_key_at(int position);
std::string ui_text(std::string_view key);
// Whether the current language holds a text for the key.
bool is_ui_key(std::string_view key);
// The text of `key` added or replaced, as it stands.
void set_ui_text(std::string_view key, std::string_view text);
void clear_ui_strings();
// The number of texts set.
int load_ui_string_file(FILE* stream, std::string_view group);
// Every entry as "KEY:TEXT" in first-insertion order, as the display machines receive the table.
std::vector<std::string> ui_string_items();

// One SetStrings item "KEY:TEXT": split at colons outside double quotes (the quotes dropped), every
// piece trimmed, the text re-joined with ":". An item without a colon is ignored.
void set_string_item(std::string_view item);
void set_string_item(unicode_string_table& table, std::string_view item);
// One CopyStrings item "A:B": A gets the current text of key B, or B itself when B is no key.
void copy_string_entry(std::string_view item);
void copy_string_entry(unicode_string_table& table, std::string_view item);
void cmd_copy_strings(const std::vector<std::string>& items);
// The table of items as ui_string_items gives them: each split at its first colon, the text kept as
// it stands; an item without a colon is left out.
unicode_string_table string_table_of_items(const std::vector<std::string>& items);
// The whole table replaced, as a display machine receives it.
void replace_ui_string_table(unicode_string_table table);
