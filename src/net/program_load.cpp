#include "net/program_load.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "display/onscreen_menus.h"
#include "formats/key_groups.h"
#include "formats/list_file.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/printable_text.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/languages.h"
#include "guides/key_group_members.h"
#include "guides/name_refresh.h"
#include "guides/subtitle_language.h"
#include "net/network_startup.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "script/list_commands.h"
#include "script/selection.h"
#include "script/selection_files.h"
#include "solar/spacecraft.h"
#include "surface/skylines.h"
#include "ui/default_view.h"
#include "ui/landing_sites.h"

namespace {

void load_selection(const kvl_program& program) {
    clear_selection();
    load_selection_files(program, directories[DIR_PROGRAMS]);
}

void load_landing_sites(const kvl_program& program, const std::string& lang_id, bool keep_site) {
    start_location_files();
    for (const std::string& path : program.location_files) load_location_file(path, lang_id);
    if (keep_site)
        keep_landing_site();
    else
        set_initial_landing_site(program.initial_landing_site);
    if (current_machine_role() == machine_role::controller) archive_programs_and_locations();
}

// A program that brings no view of its own would leave the window black without a word.
void run_init_or_default_view(bool has_program, const kvl_program& program) {
    if (has_program && lookup_command_set("INIT")) {
        run_command_set("INIT");
        return;
    }
    if (has_program)
        std::fprintf(stderr,
                     "The program \"%s\" defines no INIT command set: the built-in default view is shown\n",
                     printable_text(program.title).c_str());
    else
        std::fputs("There is no program to start: the built-in default view is shown\n", stderr);
    show_default_view();
}

}  // namespace

void load_program(bool reload_definitions, bool run_init, bool keep_landing_site) {
    const std::lock_guard sequence(sequence_lock());
    const std::lock_guard tables(command_tables_lock());
    const std::lock_guard scene(scene_lock());
    const std::string lang_id = current_lang_id();
    // The program's sets may name in a key group what they load after it.
    hold_key_group_checks();
    if (reload_definitions) {
        reload_program_definitions(directories[DIR_PROGRAMS], lang_id);
        add_program_menu_texts();
    }
    const kvl_program program = get_program(get_mode(PROGRAM));
    load_spacecraft_names_all(lang_id);
    rebuild_system_key_groups(spacecraft_keys());
    // With no program listed there is none to bring into force; the generated menus still come.
    const bool has_program = program_count() > 0;
    if (has_program) {
        load_command_set_files(program);
        load_selection(program);
    }
    // A kept site keeps the skylines it stands among.
    if (!keep_landing_site) reset_skyline_slots();
    if (has_program) load_landing_sites(program, lang_id, keep_landing_site);
    if (run_init) run_init_or_default_view(has_program, program);
    build_onscreen_menus(lang_id);
    rebuild_lists_and_orbits();
    release_key_group_checks();
}

void start_program() {
    load_program(false, true);
}

void change_program() {
    load_program(true, true);
}

void reload_program_for_language() {
    // The whole exchange under the load's locks, so that no frame shows a caption in the language left.
    const std::lock_guard sequence(sequence_lock());
    const std::lock_guard tables(command_tables_lock());
    const std::lock_guard scene(scene_lock());
    const std::vector<subtitle_text_source> captions = find_subtitle_text_sources();
    load_program(true, false, true);
    retell_subtitle_texts(captions);
}

void load_spacecraft_names_all(const std::string& lang_id) {
    const directory_slot& directory = directories[DIR_SPACECRAFT];
    // A list that does not open was named when the spacecraft were loaded.
    open_failure failure;
    const std::optional<std::vector<std::string>> names =
        read_name_list(make_path(directory, "spacecraft.dat"), failure);
    if (!names) return;
    for (const std::string& name : *names)
        if (!name.empty()) load_spacecraft_names(directory, name, lang_id);
}
