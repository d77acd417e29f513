#pragma once
// Loading a program: its language-dependent names, command sets, selection, landing sites, menus,
// labels and orbit curves brought into force, and its "INIT" set run. One routine serves the start,
// a change of program and a change of language; display machines never load one (they receive it).
//
// The load holds the sequence lock, the command-table lock and the scene lock, in that order, from
// its first step to its last, so that no frame, menu or sequence sees half a program; it never waits
// for the main thread meanwhile.
#include <string>

#include "formats/paths.h"

// What the load calls of the subsystems that own the data it refreshes. Bound at start-up
// (app/joints.cpp); a test replaces entries for its own duration with seam_guard (core/seam.h).
struct program_load_services {
    // The names of one spacecraft definition file, in the language `lang_id`.
    void (*load_spacecraft_names)(const directory_slot& directory, const std::string& file_name,
                                  const std::string& lang_id) = nullptr;
    void (*reset_skyline_slots)() = nullptr;
    // The program's location files add up: the first that reads replaces the previous program's.
    void (*start_location_files)() = nullptr;
    void (*load_location_file)(const std::string& path, const std::string& lang_id) = nullptr;
    // An unknown key keeps the current site.
    void (*set_landing_site)(const std::string& key) = nullptr;
    // Controller: the programs and landing sites queued for the display machines.
    void (*archive_programs_and_locations)() = nullptr;
    void (*build_onscreen_menus)(const std::string& lang_id) = nullptr;
};
extern program_load_services program_load_calls;

// The current program (mode PROGRAM) in the current language. reload_definitions: the program
// definitions are read again first; run_init: the set "INIT" runs (state file slot first) after the
// selection and the landing site are in force and before the menus are built.
void load_program(bool reload_definitions, bool run_init);
// At start-up, on a stand-alone machine or the controller.
void start_program();
// When the PROGRAM mode took a new value.
void change_program();
// When the LANGUAGE mode took a new value: everything again but "INIT".
void reload_program_for_language();

// Every definition file that "spacecraft.dat" of the spacecraft directory lists ("%" lines are
// comments) handed to load_spacecraft_names; nothing when the list does not open.
void load_spacecraft_names_all(const std::string& lang_id);
