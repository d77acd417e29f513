/*
 * Snapshot records of the string, selection, key-group, program, language and colour tables are
 * written and read here. Each writer appends a tag and body to a record, and returns false when
 * its table is empty or a part fails to write. Each reader consumes the body that follows the tag
 * and returns a closure that replaces or merges the live table later. Some readers also copy what
 * they read into staged_tables right away, so the opening can be judged before anything is
 * applied. The archive_* functions only hand a writer to queue_snapshot.
 */
#include "net/table_snapshots.h"

#include <deque>
#include <mutex>

#include "formats/color_table.h"
#include "formats/key_groups.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/programs.h"
#include "gfx/label.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "net/snapshot_io.h"
#include "script/mode_check.h"
#include "script/selection.h"

namespace {

// An empty list, or one too large for the archive, writes nothing at all, not even the tag, and
// false tells the caller there is no record.
bool write_list_record(kvl_archive& record, uint8_t tag, const std::vector<std::string>& list) {
    if (list.empty() || !string_vector_fits_archive(list)) return false;
    archive_write_byte(record, tag);
    return archive_string_vector(record, list);
}

bool write_key_groups(kvl_archive& record, key_group_kind kind) {
    // The bytes from write_key_groups_record are appended unchanged, and an empty result means
    // there is no record to write.
    const std::vector<uint8_t> bytes = write_key_groups_record(kind);
    if (bytes.empty()) return false;
    archive_write_bytes(record, bytes.data(), bytes.size());
    return true;
}

// The length of a key-group record body at the front of the archive, found without copying the
// rest of the archive (which may be large).
size_t key_groups_body_size(const kvl_archive& archive) {
    const std::deque<uint8_t>& b = archive.bytes;
    size_t at = 0;
    // Reads a 16-bit little-endian value from the deque in place, and throws archive_underflow
    // when fewer than two bytes remain.
    auto u16 = [&] {
        if (at + 2 > b.size()) throw archive_underflow();
        const size_t value = size_t(b[at] | b[at + 1] << 8);
        at += 2;
        return value;
    };
    // A string is a 16-bit length and then its bytes. The check comes after the skip, so a length
    // that runs past the end throws.
    auto skip_string = [&] {
        at += u16();
        if (at > b.size()) throw archive_underflow();
    };
    // The layout is a group count, then for each group its name and a member count followed by the
    // member strings. For example, one group "ab" with one member "c" measures 2 + (2+2) + 2 +
    // (2+1) = 11 bytes.
    for (size_t groups = u16(); groups > 0; --groups) {
        skip_string();
        for (size_t members = u16(); members > 0; --members) skip_string();
    }
    return at;
}

record_apply read_key_groups(kvl_archive& archive, key_group_kind kind) {
    // The body is measured first so that only its bytes are taken out of the archive. A body that
    // measures whole but then fails to parse is also reported as archive_underflow.
    const std::vector<uint8_t> bytes = archive_read_bytes(archive, key_groups_body_size(archive));
    const uint8_t* cursor = bytes.data();
    key_group_list groups;
    if (!read_key_groups_body(cursor, bytes.data() + bytes.size(), groups)) throw archive_underflow();
    // The groups are merged into the kind's table when the closure runs, not replaced, and nothing
    // changes before then.
    return [groups = std::move(groups), kind]() mutable { merge_key_groups(kind, std::move(groups)); };
}

bool write_strings(kvl_archive& record, const std::vector<std::string>& strings) {
    // Writing stops at the first string that fails, and the strings before it stay in the record.
    for (const std::string& text : strings)
        if (!archive_write_string(record, text)) return false;
    return true;
}

bool write_program(kvl_archive& record, const kvl_program& p) {
    // The field order must match read_program exactly, because the strings carry no names.
    return write_strings(record, {p.title, p.sub_title, p.menu_title, p.root_menu, p.initial_landing_site});
}

kvl_program read_program(kvl_archive& archive) {
    kvl_program p;
    p.title = archive_read_string(archive);
    p.sub_title = archive_read_string(archive);
    p.menu_title = archive_read_string(archive);
    p.root_menu = archive_read_string(archive);
    p.initial_landing_site = archive_read_string(archive);
    return p;
}

bool write_language(kvl_archive& record, const language& l) {
    // The seven strings come first and then the fonts list, in the order read_language reads them
    // back.
    return write_strings(record, {l.name, l.name_key, l.iso639, l.lang_id, l.caution_text, l.title_image,
                                  l.end_credits}) &&
           archive_string_vector(record, l.fonts);
}

language read_language(kvl_archive& archive) {
    language l;
    l.name = archive_read_string(archive);
    l.name_key = archive_read_string(archive);
    l.iso639 = archive_read_string(archive);
    l.lang_id = archive_read_string(archive);
    l.caution_text = archive_read_string(archive);
    l.title_image = archive_read_string(archive);
    l.end_credits = archive_read_string(archive);
    l.fonts = archive_read_string_list(archive);
    return l;
}

}  // namespace

bool write_ui_strings_record(kvl_archive& record) {
    return write_list_record(record, SNAPSHOT_UI_STRINGS, ui_string_items());
}

bool write_selection_record(kvl_archive& record) {
    return write_list_record(record, SNAPSHOT_SELECTION, selected_keys());
}

bool write_user_key_groups_record(kvl_archive& record) {
    return write_key_groups(record, key_group_kind::user);
}

bool write_system_key_groups_record(kvl_archive& record) {
    return write_key_groups(record, key_group_kind::system);
}

bool write_programs_record(kvl_archive& record) {
    // scene_lock is held while the list is read and written, so the list cannot change partway
    // through the record.
    const std::lock_guard lock(scene_lock());
    const std::vector<kvl_program>& programs = program_list();
    if (programs.empty()) return false;
    archive_write_byte(record, SNAPSHOT_PROGRAMS);
    if (!write_count(record, programs.size())) return false;
    for (const kvl_program& p : programs)
        if (!write_program(record, p)) return false;
    return true;
}

bool write_languages_record(kvl_archive& record) {
    const std::lock_guard lock(scene_lock());
    const std::vector<language>& languages = language_list();
    if (languages.empty()) return false;
    archive_write_byte(record, SNAPSHOT_LANGUAGES);
    if (!write_count(record, languages.size())) return false;
    for (const language& l : languages)
        if (!write_language(record, l)) return false;
    // The current LANGUAGE mode follows the list as a 16-bit value, and read_languages_record
    // reads it back after the list.
    archive_write_u16(record, uint16_t(get_mode(LANGUAGE)));
    return true;
}

bool write_colors_record(kvl_archive& record) {
    const std::lock_guard lock(scene_lock());
    if (named_colors.index.empty()) return false;
    std::vector<key_color_pair> pairs;
    // Each named key is paired with the colour its index points to now, so the record carries
    // colours rather than indices.
    for (const auto& [key, index] : named_colors.index) pairs.push_back({key, color_at(index)});
    archive_write_byte(record, SNAPSHOT_COLORS);
    return archive_write_color_list(record, pairs);
}

record_apply read_ui_strings_record(kvl_archive& archive, staged_tables& staged) {
    unicode_string_table table = string_table_of_items(archive_read_string_list(archive));
    // The staged copy lets later records and the judging of the opening see the new strings before
    // the closure replaces the live table.
    staged.texts = table;
    return [table = std::move(table)]() mutable { replace_ui_string_table(std::move(table)); };
}

record_apply read_selection_record(kvl_archive& archive) {
    // The keys are read now and captured by value. The selection is only replaced when the closure
    // runs.
    return [keys = archive_read_string_list(archive)] { replace_selection(keys); };
}

record_apply read_user_key_groups_record(kvl_archive& archive) {
    return read_key_groups(archive, key_group_kind::user);
}

record_apply read_system_key_groups_record(kvl_archive& archive) {
    return read_key_groups(archive, key_group_kind::system);
}

record_apply read_programs_record(kvl_archive& archive, staged_tables& staged) {
    const size_t count = read_count(archive, 10);
    std::vector<kvl_program> programs;
    for (size_t i = 0; i < count; ++i) programs.push_back(read_program(archive));
    // The staged bounds take the count read, which is the number of programs that will stand once
    // the list is applied.
    staged.bounds.programs = int(programs.size());
    staged.programs = programs;
    return [programs = std::move(programs)]() mutable { replace_program_list(std::move(programs)); };
}

record_apply read_languages_record(kvl_archive& archive, staged_tables& staged) {
    const size_t count = read_count(archive, 16);
    std::vector<language> languages;
    for (size_t i = 0; i < count; ++i) languages.push_back(read_language(archive));
    // The current index is read as part of the body even when it will not be used, so the archive
    // stays aligned for the next record.
    const int current = archive_read_u16(archive);
    staged.bounds.languages = int(languages.size());
    staged.languages = languages;
    return [languages = std::move(languages), current]() mutable {
        const std::lock_guard lock(scene_lock());
        // The mode is set before the list is replaced, so set_mode_if_valid still judges it
        // against the list held until now. The check before it requires the received list to hold
        // the index as well.
        if (current < int(languages.size())) set_mode_if_valid(LANGUAGE, current);
        replace_language_list(std::move(languages));
    };
}

record_apply read_colors_record(kvl_archive& archive) {
    // Every pair is read, whether or not the colours are applied, so the records after this one
    // start at the right byte.
    const size_t count = read_count(archive, 18);
    std::vector<key_color_pair> pairs;
    for (size_t i = 0; i < count; ++i) pairs.push_back(archive_read_key_color_pair(archive));
    return [pairs = std::move(pairs)] { apply_color_list(pairs); };
}

// These functions do not write anything themselves. Each one passes its writer to queue_snapshot.
void archive_string_table() {
    queue_snapshot(write_ui_strings_record);
}
void archive_selection() {
    queue_snapshot(write_selection_record);
}
void archive_user_key_groups() {
    queue_snapshot(write_user_key_groups_record);
}
void archive_program_list() {
    queue_snapshot(write_programs_record);
}
void archive_language_list() {
    queue_snapshot(write_languages_record);
}
void archive_color_table() {
    queue_snapshot(write_colors_record);
}
