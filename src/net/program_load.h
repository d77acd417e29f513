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

// The current program (mode PROGRAM) in the current language. reload_definitions: the program
// definitions are read again first; run_init: the set "INIT" runs (state file slot first) after the
// selection and the landing site are in force and before the menus are built; with no program, or no
// "INIT" in either slot, one line on stderr and the built-in default view (ui/default_view.h) instead.
// keep_landing_site: the site, location, time zone and skylines in force stay (only the site's name
// changes language); otherwise the program's INITIAL_LANDING_SITE is landed at.
void load_program(bool reload_definitions, bool run_init, bool keep_landing_site = false);
// At start-up, on a stand-alone machine or the controller.
void start_program();
// When the PROGRAM mode took a new value.
void change_program();
// When the LANGUAGE mode took a new value: everything again but "INIT" and the landing, and the
// captions the program's sets wrote given their texts in the new language
// (guides/subtitle_language.h): a change of language changes words only.
void reload_program_for_language();

// The names of every definition file that "spacecraft.dat" of the spacecraft directory lists ("%"
// lines are comments), in the language lang_id; nothing when the list does not open.
void load_spacecraft_names_all(const std::string& lang_id);
