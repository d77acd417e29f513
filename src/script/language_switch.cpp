/*
 * Switches the user-interface language. apply_language raises an atomic flag and waits until no
 * frame is being drawn. Under the scene lock it then refills the UI strings (fonts, language
 * names, the language's string tables, the program-name texts) and sets the LANGUAGE mode. Last,
 * outside the lock, it issues COMMAND_LOAD_TEXT_FILES. select_language_by_code picks the index
 * from the settings' ISO 639 code. Text drawing reads the flag through
 * language_switch_in_progress.
 */
#include "script/language_switch.h"

#include <atomic>
#include <cassert>
#include <chrono>
#include <mutex>
#include <thread>

#include "formats/command_ids.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "formats/version.h"
#include "gfx/font_faces.h"
#include "gfx/gl_context_setup.h"
#include "gfx/languages.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"
#include "platform/system.h"
#include "platform/task_queue.h"
#include "script/exec_calls.h"
#include "script/list_commands.h"
#include "script/mode_check.h"

namespace {

// Written by the thread that runs the language command, read by the views' text drawing; atomic.
std::atomic<bool> switch_in_progress{false};

// Each format key's text is formatted with the product name and stored under its text key. This
// runs after the string tables, so the format comes from the chosen language.
struct formatted_text {
    const char* format_key;
    const char* text_key;
};
constexpr formatted_text FORMATTED_TEXTS[] = {
    {"DLG_MB_EXIT_QUERY_FMT", "DLG_MB_EXIT_QUERY"},
    {"MENUB_HELP_ABOUT_FMT", "MENUB_HELP_ABOUT"},
    {"DLG_ABOUT_TITLE_FMT", "DLG_ABOUT_TITLE"},
};

// The main thread draws the frames, so it never waits for one here; inside a frame the wait would
// never end.
void wait_for_frame_end() {
    // Catches the one case where the loop below could never end: the main thread calling from
    // inside its own frame.
    assert(!(is_main_thread() && render_in_progress));
    if (is_main_thread()) return;
    while (render_in_progress) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A table that does not open, or that yields no text for the language, is reported and skipped.
// The remaining tables still load, and the missing texts fall back to their keys.
void read_string_tables(const directory_slot& locale, const language& chosen) {
    for (const std::string& table : chosen.string_tables) {
        const std::string path = make_path(locale, table);
        std::string why;
        const unique_file stream(open_named_file(path, TEXT_FILE, why));
        if (!stream) {
            report_unopened(where_named(chosen, table), path, why, "its texts show as their keys");
            continue;
        }
        int read = 0;
        {
            // The scope covers only the load call and ends before the empty-table report below.
            const key_data_file_scope report(path);
            read = load_ui_string_file(stream.get(), chosen.lang_id);
        }
        if (read == 0)
            report_file_problem(path, "holds no text for the language \"" + chosen.lang_id +
                                          "\": its texts show as their keys");
    }
}

// Language names first, so that a string table may give a name of its own.
void fill_ui_strings(const directory_slot& locale, const language& chosen) {
    // Cleared first, so no text of the previous language survives for a key that the new tables
    // lack.
    clear_ui_strings();
    reload_fonts(fonts_folders(), chosen.fonts, 0, chosen.named_at);
    for (const language& each : language_list()) set_ui_string(each.name_key, each.name);
    read_string_tables(locale, chosen);
    for (const formatted_text& f : FORMATTED_TEXTS)
        set_ui_string(f.text_key, format_ui_text(ui_text(f.format_key), {std::string_view(product_name)}));
}

}  // namespace

void select_language_by_code(directory_slot locale) {
    // Stays 0 when no language's code matches, so language 0 is the fallback.
    int chosen = 0;
    {
        const std::lock_guard lock(scene_lock());
        const std::vector<language>& languages = language_list();
        for (size_t i = 0; i < languages.size(); ++i) {
            if (!equal_ignoring_case(languages[i].iso639, global_settings.system.language)) continue;
            chosen = int(i);
            break;
        }
    }
    apply_language(locale, chosen);
}

// Returns before the flag is set, so a bad index leaves everything untouched.
bool apply_language(const directory_slot& locale, int index) {
    if (index < 0 || index >= language_count()) return false;
    switch_in_progress = true;
    wait_for_frame_end();
    {
        const std::lock_guard lock(scene_lock());
        restore_program_directory();
        // The index is checked against the list again under the lock. If it fails here, nothing is
        // refilled, but the text command below still runs.
        if (size_t(index) < language_list().size()) {
            const language chosen = language_list()[size_t(index)];
            fill_ui_strings(locale, chosen);
            set_mode_if_valid(LANGUAGE, index);
        }
    }
    // Outside the scene lock: the command may wait for work of the main thread.
    exec_int_command(COMMAND_LOAD_TEXT_FILES, index);
    // Cleared only after the text pages are loaded, so drawing sees the switch as finished once
    // the new pages are in place.
    switch_in_progress = false;
    return true;
}

bool language_switch_in_progress() {
    return switch_in_progress;
}
