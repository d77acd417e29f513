/*
 * Keeps the global UI string table and parses the SetStrings and CopyStrings items that change it.
 * Readers take the shared side of ui_strings_lock and return copies. Writers go through
 * table_writer, which takes the scene lock and then the exclusive side, so a reader never sees
 * half of a command. The overloads that take a table do the same work on the caller's table
 * without any lock, and read_string_table_file fills a table from a key-value group, reporting the
 * lines it skips or doubts.
 */
#include "gfx/ui_strings.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "formats/key_data.h"
#include "formats/key_value_groups.h"
#include "formats/locks.h"

namespace {

unicode_string_table ui_strings;
// Readers take it shared; writers take the scene lock first, then this one alone.
std::shared_mutex ui_strings_lock;

// Members are locked in declaration order and unlocked in reverse, so the scene lock is taken
// before the table lock and released after it; swapping the two members would reverse that order.
struct table_writer {
    std::lock_guard<std::recursive_mutex> scene{scene_lock()};
    std::unique_lock<std::shared_mutex> table{ui_strings_lock};
};

// Example: "TITLE: Hello: world" splits into TITLE, Hello and world, so TITLE gets "Hello:world";
// the spaces around each inner colon are lost in the re-join.
void set_item(unicode_string_table& table, std::string_view item) {
    std::vector<std::string> pieces = split_quoted(item, ":");
    if (pieces.size() < 2) return;
    trim_all(pieces, " \n\t");
    std::string text = pieces[1];
    for (size_t k = 2; k < pieces.size(); ++k) text += ":" + pieces[k];
    try {
        table.set_text(pieces[0], text);
    } catch (const std::exception&) {
        // A text that cannot be stored is dropped; the command goes on with its next item.
    }
}

// Split at every colon, quotes meaning nothing here, each piece trimmed.
std::vector<std::string> split_at_colons(std::string_view item) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Each pass takes the piece before the next colon, and the piece after the last colon is added
    // below, so an item without a colon gives one piece and "A:" gives A and an empty piece.
    for (size_t colon = item.find(':'); colon != std::string_view::npos; colon = item.find(':', start)) {
        pieces.push_back(trim(item.substr(start, colon - start), " \n\t"));
        start = colon + 1;
    }
    pieces.push_back(trim(item.substr(start), " \n\t"));
    return pieces;
}

void copy_entry(unicode_string_table& table, std::string_view item) {
    const std::vector<std::string> pieces = split_at_colons(item);
    if (pieces.size() < 2) return;
    try {
        // Only the first two pieces count: "A:B:C" copies B into A and ignores C.
        const int32_t source = table.find_index(pieces[1]);
        const std::string text = source >= 0 ? table.texts[size_t(source)] : pieces[1];
        table.set_text(pieces[0], text);
    } catch (const std::exception&) {
        // As for SetStrings: the item is dropped.
    }
}

}  // namespace

int32_t unicode_string_table::find_index(std::string_view key) const {
    const auto found = index.find(key);
    return found == index.end() ? -1 : found->second;
}

// A new key is appended to texts and keys at the same position and indexed there, so the two
// vectors stay the same length and positions hold until clear; on an empty table set_text("A")
// returns 0, set_text("B") 1, and set_text("A") again 0 with the new text.
int32_t unicode_string_table::set_text(std::string_view key, std::string_view text) {
    const auto found = index.find(key);
    if (found != index.end()) {
        texts[size_t(found->second)] = text;
        return found->second;
    }
    const auto position = int32_t(texts.size());
    texts.emplace_back(text);
    keys.emplace_back(key);
    index.emplace(std::string(key), position);
    return position;
}

void unicode_string_table::clear() {
    texts.clear();
    index.clear();
    keys.clear();
}

int read_string_table_file(unicode_string_table& table, FILE* stream, std::string_view group) {
    std::vector<key_value> lines;
    read_key_value_group(stream, group, lines);
    int set = 0;
    std::map<std::string, int, std::less<>> first_lines;
    for (const key_value& line : lines) {
        if (line.key.empty()) continue;
        const std::string at = "line " + std::to_string(line.line) + ", \"" + line.key + "\": ";
        if (line.no_colon) {
            drop_key_data_record(at + "no colon: a \"KEY: text\" line was expected");
            continue;
        }
        // A key given twice is a key of another line damaged, or a line given twice.
        if (const auto [first, added] = first_lines.emplace(line.key, line.line); !added)
            drop_key_data_record(at + "the key is given again (first on line " +
                                 std::to_string(first->second) + ")");
        // A repeated key is still stored after its report, so the last text wins at the first
        // position, and `set` counts every stored line: two lines of one key add 2 while the table
        // grows by 1.
        table.set_text(line.key, line.value);
        ++set;
    }
    return set;
}

int ui_string_count() {
    const std::shared_lock lock(ui_strings_lock);
    return int(ui_strings.texts.size());
}

int find_ui_string(std::string_view key) {
    const std::shared_lock lock(ui_strings_lock);
    return ui_strings.find_index(key);
}

std::string ui_text_at(int position) {
    const std::shared_lock lock(ui_strings_lock);
    // The sign is tested before the size_t cast, which would turn a negative position into a huge
    // one.
    if (position < 0 || size_t(position) >= ui_strings.texts.size()) return {};
    return ui_strings.texts[size_t(position)];
}

std::string ui_key_at(int position) {
    const std::shared_lock lock(ui_strings_lock);
    if (position < 0 || size_t(position) >= ui_strings.keys.size()) return {};
    return ui_strings.keys[size_t(position)];
}

std::string ui_text(std::string_view key) {
    const std::shared_lock lock(ui_strings_lock);
    const int32_t found = ui_strings.find_index(key);
    return found < 0 ? std::string(key) : ui_strings.texts[size_t(found)];
}

bool is_ui_key(std::string_view key) {
    const std::shared_lock lock(ui_strings_lock);
    return ui_strings.find_index(key) >= 0;
}

void set_ui_text(std::string_view key, std::string_view text) {
    const table_writer writer;
    ui_strings.set_text(key, text);
}

void clear_ui_strings() {
    const table_writer writer;
    ui_strings.clear();
}

int load_ui_string_file(FILE* stream, std::string_view group) {
    const table_writer writer;
    return read_string_table_file(ui_strings, stream, group);
}

std::vector<std::string> ui_string_items() {
    const std::shared_lock lock(ui_strings_lock);
    std::vector<std::string> items;
    items.reserve(ui_strings.keys.size());
    // keys and texts have the same length, so index i pairs each key with its own text.
    for (size_t i = 0; i < ui_strings.keys.size(); ++i)
        items.push_back(ui_strings.keys[i] + ":" + ui_strings.texts[i]);
    return items;
}

void set_string_item(std::string_view item) {
    const table_writer writer;
    set_item(ui_strings, item);
}

void set_string_item(unicode_string_table& table, std::string_view item) {
    set_item(table, item);
}

void copy_string_entry(std::string_view item) {
    const table_writer writer;
    copy_entry(ui_strings, item);
}

void copy_string_entry(unicode_string_table& table, std::string_view item) {
    copy_entry(table, item);
}

void cmd_copy_strings(const std::vector<std::string>& items) {
    const table_writer writer;
    // One writer covers the whole list and the items apply in order, so later items see earlier
    // copies: "A:B" then "C:A" gives C the text of B.
    for (const std::string& item : items) copy_entry(ui_strings, item);
}

unicode_string_table string_table_of_items(const std::vector<std::string>& items) {
    unicode_string_table table;
    for (const std::string& item : items) {
        // Unlike set_string_item, nothing is trimmed or unquoted: "K: x" stores the text " x" with
        // its space.
        const size_t colon = item.find(':');
        if (colon != std::string::npos)
            table.set_text(std::string_view(item).substr(0, colon), std::string_view(item).substr(colon + 1));
    }
    return table;
}

void replace_ui_string_table(unicode_string_table table) {
    const table_writer writer;
    ui_strings = std::move(table);
}
