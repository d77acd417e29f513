/*
 * Builds the global language list from the locale's "languages.dat" and one key/value definition
 * file per listed name. apply_record maps each record's key, ignoring case, onto a single or list
 * field through member-pointer tables, and notes where file-naming keys appeared. load_languages
 * clears and refills the list under the scene lock and reports every skipped name in one batch. A
 * built-in English entry goes in when nothing loads, so the list never ends up empty. The
 * accessors take the same lock and give "" for an index outside the list.
 */
#include "gfx/languages.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/list_file.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "gfx/font_faces.h"
#include "platform/system.h"

namespace {

std::vector<language> languages;
// A member pointer per key lets one loop serve every single-valued field.
struct single_key {
    const char* key;
    std::string language::*member;
};
constexpr single_key SINGLE_KEYS[] = {
    {"NAME", &language::name},
    {"NAME_KEY", &language::name_key},
    {"ISO639", &language::iso639},
    {"LANG_ID", &language::lang_id},
    {"CAUTION_TEXT", &language::caution_text},
    {"TITLE_IMAGE", &language::title_image},
    {"END_CREDITS", &language::end_credits},
};

struct list_key {
    const char* key;
    std::vector<std::string> language::*member;
};
constexpr list_key LIST_KEYS[] = {
    {"STRINGS", &language::string_tables},
    {"FONT", &language::fonts},
};

// The keys whose values name files, each file with the record that named it.
constexpr const char* FILE_KEYS[] = {"STRINGS", "FONT", "CAUTION_TEXT", "TITLE_IMAGE", "END_CREDITS"};

// count is 1 for single keys, whose first value alone is used, and every value for list keys.
void note_named_files(language& lang, const std::string& path, const key_data& record, size_t count) {
    if (std::none_of(std::begin(FILE_KEYS), std::end(FILE_KEYS),
                     [&record](const char* key) { return equal_ignoring_case(record.key, key); }))
        return;
    const std::string where = path + ":" + std::to_string(record.line) + ": " + record.key;
    // emplace keeps the first place a file was named; a later record naming it again leaves that
    // entry.
    for (size_t i = 0; i < count; ++i) lang.named_at.emplace(record.values[i], where);
}

void apply_record(language& lang, const std::string& path, const key_data& record) {
    // A record without values is ignored outright, unknown key or not.
    if (record.values.empty()) return;
    for (const single_key& k : SINGLE_KEYS) {
        if (!equal_ignoring_case(record.key, k.key)) continue;
        // A later record with the same key overwrites the earlier value.
        lang.*k.member = record.values.front();
        note_named_files(lang, path, record, 1);
        return;
    }
    for (const list_key& k : LIST_KEYS) {
        if (!equal_ignoring_case(record.key, k.key)) continue;
        auto& list = lang.*k.member;
        // List keys accumulate across records in file order.
        list.insert(list.end(), record.values.begin(), record.values.end());
        note_named_files(lang, path, record, record.values.size());
        return;
    }
    // Builds "NAME, NAME_KEY, ..., STRINGS, FONT" from the same tables, so the message lists
    // exactly the keys accepted.
    std::string keys;
    const auto add = [&keys](const char* key) { keys += (keys.empty() ? "" : ", ") + std::string(key); };
    for (const single_key& k : SINGLE_KEYS) add(k.key);
    for (const list_key& k : LIST_KEYS) add(k.key);
    drop_key_data_record("\"" + record.key + "\": no language key; one of " + keys + " was expected");
}

}  // namespace

void load_languages(directory_slot locale) {
    const std::string path = make_path(locale, "languages.dat");
    open_failure failure;
    std::optional<std::vector<std::string>> names;
    {
        // Says so when the list ends inside a line.
        const key_data_file_scope cut(path);
        // nullopt when the list does not open, with failure saying why.
        names = read_name_list(path, failure);
    }
    if (!names)
        report_unopened(path, failure.why, "the user interface is in English, its texts show as their keys");
    const std::lock_guard lock(scene_lock());
    // A missing list keeps languages already loaded; only an empty list goes on to get the
    // built-in English.
    if (!names && !languages.empty()) return;
    languages.clear();
    dropped_records unloaded{path, 0, {}};
    for (const std::string& name : names ? *names : std::vector<std::string>{}) {
        // Names are cut to 200 characters in messages.
        const std::string shown = "\"" + name.substr(0, 200) + "\"";
        if (!is_text_line(name))
            drop_record(unloaded, shown + " does not load");
        else if (std::string why; !load_language_def(locale, name, why))
            drop_record(unloaded, shown + (why.empty() ? " does not load" : " does not open: " + why));
    }
    report_dropped_records(unloaded, int(names ? names->size() : 0));
    if (!languages.empty()) return;
    // Programs and string tables are read by language: without one nothing would start.
    if (names) report_file_problem(path, "names no language that loads: the user interface is in English");
    language built_in;
    built_in.name = "English";
    built_in.iso639 = built_in.lang_id = "en";
    // The built-in entry has no STRINGS tables, only the fallback font.
    built_in.fonts.push_back(fallback_font_file());
    languages.push_back(std::move(built_in));
}

bool load_language_def(const directory_slot& directory, std::string_view file_name, std::string& why) {
    const std::string path = make_path(directory, file_name);
    const unique_file stream(open_named_file(path, TEXT_FILE, why));
    if (!stream) return false;
    language lang;
    {
        const key_data_file_scope report(path);
        // read_key_data returns an empty key at the end of the file.
        for (key_data record = read_key_data(stream.get()); !record.key.empty();
             record = read_key_data(stream.get()))
            apply_record(lang, path, record);
    }
    // With no LANG_ID given, the ISO 639 code serves; with neither, the file defines no language.
    if (lang.lang_id.empty()) lang.lang_id = lang.iso639;
    if (lang.lang_id.empty()) {
        report_file_problem(path, "defines no language (no ISO639 key)");
        return false;
    }
    // Appended after any FONT entries, so it is always tried last.
    lang.fonts.push_back(fallback_font_file());
    const std::lock_guard lock(scene_lock());
    languages.push_back(std::move(lang));
    return true;
}

std::string where_named(const language& lang, const std::string& file_name) {
    const auto found = lang.named_at.find(file_name);
    // A name the language never recorded is reported against the language as a whole.
    return found != lang.named_at.end() ? found->second : "the language \"" + lang.name + "\"";
}

std::string current_lang_id() {
    return language_lang_id(current_language_index());
}

int current_language_index() {
    // The index lives in the LANGUAGE mode; the other accessors bounds-check it.
    return get_mode(LANGUAGE);
}

int language_count() {
    const std::lock_guard lock(scene_lock());
    return int(languages.size());
}

std::string language_lang_id(int index) {
    const std::lock_guard lock(scene_lock());
    if (index < 0 || size_t(index) >= languages.size()) return {};
    return languages[size_t(index)].lang_id;
}

std::string language_name_key(int index) {
    const std::lock_guard lock(scene_lock());
    if (index < 0 || size_t(index) >= languages.size()) return {};
    return languages[size_t(index)].name_key;
}

const std::vector<language>& language_list() {
    // Unlocked, unlike the other accessors.
    return languages;
}

void replace_language_list(std::vector<language> list) {
    const std::lock_guard lock(scene_lock());
    languages = std::move(list);
}
