#pragma once
// What the modes, the sub-modes and the program change do beyond the command engine: the window and
// the menus of the shell and the interaction, the bodies, the network. Those subsystems sit above
// this one, so the calls go through this table, bound at start-up (app/joints.cpp); a test replaces
// entries for its own duration with seam_guard (core/seam.h).
#include <string>

struct state_effect_services {
    // Modes.
    // Body magnifications and positions for the new ZOOM value.
    void (*apply_zoom_mode)() = nullptr;
    // Every topography sphere takes this relief factor.
    void (*set_topography_relief)(float factor) = nullptr;
    void (*mark_milkyway_textures_stale)() = nullptr;
    // The main window follows the FULL_SCREEN mode. Main thread only.
    void (*set_full_screen)() = nullptr;
    // The current program loaded again: without "INIT" in the new language, with it after a change.
    void (*reload_program_for_language)() = nullptr;
    void (*change_program)() = nullptr;
    // Stand-alone: the menus destroyed, the menu bar built again and attached unless full screen.
    void (*rebuild_menu_bar)() = nullptr;
    // The key of the on-screen menu open on top ("" for none), and the path to it opened again.
    std::string (*current_menu_key)() = nullptr;
    void (*open_menu_by_key)(const std::string& key) = nullptr;
    // Controller: the state snapshots of a program or language change queued for the displays.
    void (*queue_program_snapshots)() = nullptr;
    // Sub-modes: what entering and leaving them start and end.
    void (*start_menu_submode)() = nullptr;
    void (*clear_menu_state_stack)() = nullptr;
    void (*video_release)() = nullptr;
    void (*clear_video_playing)() = nullptr;
};

extern state_effect_services state_effect_calls;
