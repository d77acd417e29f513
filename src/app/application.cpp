/*
 * Runs the program's life. start_up registers the command handlers, reads system information and
 * the settings file, and sets up windows, languages, the interface font and programs. It then
 * creates the background work. run_window_routine picks the stand-alone or the network window, and
 * shut_down releases everything. The two work handles are shared with the atmosphere and galaxy
 * layers through set_atmosphere_work and set_galaxy_work, and are created only when the thread
 * pool is available.
 */
#include "app/application.h"

#include <cstdio>
#include <filesystem>

#include "app/app_command_handlers.h"
#include "app/main_window.h"
#include "app/seam_check.h"
#include "app/system_info.h"
#include "deepsky/deepsky_command_handlers.h"
#include "deepsky/galaxy_model.h"
#include "deepsky/milky_way_inside.h"
#include "display/display_command_handlers.h"
#include "display/display_layout.h"
#include "display/scene_rendering.h"
#include "display/video_player.h"
#include "formats/file_replace.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "formats/switch_ids.h"
#include "formats/unicode.h"
#include "formats/version.h"
#include "gfx/font_faces.h"
#include "gfx/font_file.h"
#include "gfx/frame_stats.h"
#include "gfx/gl_context_setup.h"
#include "gfx/languages.h"
#include "guides/guides_command_handlers.h"
#include "net/net_command_handlers.h"
#include "platform/gl_context.h"
#include "platform/single_instance.h"
#include "platform/system.h"
#include "platform/thread_pool.h"
#include "platform/timer.h"
#include "platform/window_ui.h"
#include "scene/scene_command_handlers.h"
#include "script/language_switch.h"
#include "script/list_commands.h"
#include "script/no_param_commands.h"
#include "script/state_commands.h"
#include "script/switches.h"
#include "script/value_commands.h"
#include "solar/solar_system_positions.h"
#include "surface/atmosphere_shell.h"
#include "surface/emission_map.h"
#include "ui/gamepad_state.h"
#include "ui/inertia.h"
#include "ui/menu_bar.h"
#include "ui/ui_command_handlers.h"

// Null when the thread pool is unavailable. Created at the end of start_up and closed in
// shut_down, after the layers have been given null.
thread_pool_work* sky_work = nullptr;
thread_pool_work* galaxy_work = nullptr;

namespace {

// Resets the handle to null even when it is already null, so a second call does nothing.
void close_work(thread_pool_work*& work) {
    if (work) close_thread_pool_work(work);
    work = nullptr;
}

// Each subsystem above the command engine registers the handlers of the commands it owns.
void register_owner_command_handlers() {
    register_scene_command_handlers();
    register_deepsky_command_handlers();
    register_guides_command_handlers();
    register_ui_command_handlers();
    register_display_command_handlers();
    register_net_command_handlers();
    register_app_command_handlers();
}

// What the settings file sets in the layers that own it: the Blackout shortcut's switch and the dome
// records of the display layout.
void hand_on_settings() {
    set_switch_bit(SWITCH_ENABLE_BLACKOUT_SHORTCUT, global_settings.system.enable_blackout_shortcut);
    set_dome_master_config(global_settings.dome_master.layout);
    set_dome_projector_config(global_settings.dome_master.projector);
}

// The interface font is every language's last font, whose bytes the texts have already taken.
void give_ui_font() {
    const font_file font = find_font_file(fonts_folders(), fallback_font_file(),
                                          "the menus and dialogs show Latin letters alone");
    set_ui_font_file(font.data, font.size);
}

}  // namespace

// Returns start_up's exit code when start-up stops early: 1 for unreadable settings, 0 otherwise.
// Otherwise it returns the window routine's result, after shut_down.
int kovalu_main(int argc, const char* const* argv) {
    const kvl_command_line_params params(argc, argv);
    int exit_code = 0;
    if (!start_up(params, exit_code)) return exit_code;
    const int result = run_window_routine();
    shut_down();
    return result;
}

// For callers that need no exit code; the code is discarded.
bool start_up(const kvl_command_line_params& params) {
    int exit_code = 0;
    return start_up(params, exit_code);
}

// Command handlers are registered first, and the settings are read before hand_on_settings, the
// inertia settings and the window setup that use them. Only a settings failure returns false with
// exit_code 1. An unbound seam or a second instance returns false with exit_code still 0.
bool start_up(const kvl_command_line_params& params, int& exit_code) {
    // Every call through a seam goes without a null check.
    if (!report_unbound_seams()) return false;
    keep_default_stop_signals();
    register_state_commands();
    register_no_param_commands();
    install_position_update();
    register_value_commands();
    register_list_commands();
    register_owner_command_handlers();
    init_freetype();
    frame_gap_stats.tick = tick_count_ms();
    read_system_info();
    read_computer_name();
    read_user_language();
    init_default_directories();
    if (!read_settings(params.settings_file_name)) {
        exit_code = 1;
        return false;
    }
    hand_on_settings();
    apply_inertia_settings();
    // The role decides later steps: whether the windows are networked, whether programs.dat is
    // read, and which window run_window_routine opens.
    const machine_role role = current_machine_role();
    setup_windows_and_scenes(role != machine_role::stand_alone);
    // Skipped when multiple launches are allowed. Otherwise a second instance stops start-up here.
    if (!global_settings.system.multiple_launch && !check_single_instance()) return false;
    // Captures, states and frames are written to the working directory.
    remove_leftover_new_files(".");
    format_version_title();
    init_joystick_defaults();
    // Languages are loaded before one is selected by code. The selection comes before give_ui_font
    // and before the program menu texts, which are read with current_lang_id.
    load_languages(directories[DIR_LOCALE]);
    select_language_by_code(directories[DIR_LOCALE]);
    give_ui_font();
    // A display machine receives its programs from the controller.
    if (role != machine_role::display_machine) {
        // why lives only in this if-else, so the failure message can print it. A missing
        // programs.dat only warns, and start-up still succeeds.
        if (std::string why; read_programs_dat(directories[DIR_PROGRAMS], current_lang_id(), &why))
            add_program_menu_texts();
        else
            std::fprintf(stderr, "Cannot open %s: %s: there is no program to start; %s\n",
                         printable_text(make_path(directories[DIR_PROGRAMS], "programs.dat"), 400).c_str(),
                         why.c_str(), directory_source(DIR_PROGRAMS).c_str());
    }
    // The work items are created last; each hands its handle, null without a thread pool, to its
    // layer.
    raise_process_priority();
    create_sky_work();
    create_galaxy_work();
    return true;
}

// Returns 1 without opening a window when the data directory is missing.
int run_window_routine() {
    if (!data_directory_present()) return 1;
    return current_machine_role() == machine_role::stand_alone ? run_main_window() : run_network_window();
}

// An empty directory name stands for the working directory. A name that is not UTF-8 fails without
// touching the disk, and the message names where the setting came from.
bool data_directory_present() {
    const std::string& data = directories[DIR_DATA].directory;
    // No file of a directory whose name is no UTF-8 text opens: said once here, not for each file.
    const char* why = !is_valid_utf8(data) ? ": the name is no UTF-8 text" : "";
    std::error_code error;
    // The error_code overload turns a filesystem error into false instead of throwing, so it is
    // reported like a missing directory.
    if (!*why && std::filesystem::is_directory(data.empty() ? "." : data, error)) return true;
    // Usually the whole data set is not where the settings say: name the directory and what named it.
    std::fprintf(stderr, "The data directory %s cannot be opened%s; %s.\n", printable_text(data, 400).c_str(),
                 why, directory_source(DIR_DATA).c_str());
    return false;
}

// The layers' handles are cleared before the work items close, so no layer keeps a closed handle.
// Video is released except on a display machine, and the screen saver is re-enabled only in the
// networked roles.
void shut_down() {
    const machine_role role = current_machine_role();
    if (thread_pool_available) {
        set_atmosphere_work(nullptr);
        set_galaxy_work(nullptr);
        close_work(sky_work);
        close_work(galaxy_work);
    }
    free_galaxy_sky_mesh();
    free_emission_map();
    destroy_menus();
    release_font_faces();
    if (role != machine_role::display_machine) video_release();
    if (role != machine_role::stand_alone) enable_screen_saver(true);
    if (frame_timer_active) stop_frame_timer();
    // The main context is made current on the main window, when both still exist, before the
    // window UI is shut down.
    if (main_gl_context && window_exists(main_window)) make_gl_current(main_window, main_gl_context);
    shutdown_window_ui();
    // Here rather than at exit, while the display connection surely exists.
    delete_main_gl_context();
}

// True only when this process is the first instance under instance_lock_name; raise_main_window is
// passed along with the name.
bool check_single_instance() {
    return check_single_instance(instance_lock_name, raise_main_window) == instance_check::first_instance;
}

// Does nothing when the main window is gone; otherwise restores it and raises it.
void raise_main_window() {
    window_handle window = main_window;
    if (!window_exists(window)) return;
    show_window(window, show_command::restore);
    raise_window(window);
}

// Without a thread pool, sky_work stays null and the atmosphere layer is given null.
void create_sky_work() {
    if (thread_pool_available)
        sky_work = create_thread_pool_work(atmosphere_work_callback, atmosphere_work_context());
    set_atmosphere_work(sky_work);
}

// Without a thread pool, galaxy_work stays null and the galaxy layer is given null.
void create_galaxy_work() {
    if (thread_pool_available)
        galaxy_work = create_thread_pool_work(galaxy_work_callback, galaxy_work_context());
    set_galaxy_work(galaxy_work);
}
