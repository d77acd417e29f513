#pragma once
// Programs: the shows Kovalu can present, listed in "programs.dat" of the programs directory, each
// described by a definition file with one group per language id. The list is read in the current
// language and read again after a language change; it is changed only under the scene lock.
#include <string>
#include <string_view>
#include <vector>

#include "formats/paths.h"

struct kvl_program {
    std::string title;
    std::string sub_title;
    std::string menu_title;               // the text of program_menu_key(n)
    std::vector<std::string> menu_files;  // paths joined to the programs directory
    std::string root_menu;
    std::vector<std::string> command_def_files;
    std::vector<std::string> selection_files;
    std::vector<std::string> location_files;
    std::string initial_landing_site;
};

// Replaces the programs and the definition-file names from "programs.dat" ("%" lines are comments).
// A "programs.dat" that does not open or is refused changes nothing and gives false, with `why`
// saying why (as open_named_file does).
bool read_programs_dat(directory_slot programs, const std::string& lang_id, std::string* why = nullptr);
// Appends the program of one definition file, read in the group `lang_id`; false when the file does
// not open, with `why` saying why, and false with a line on stderr when it sets none of the program
// keys in that group.
bool load_program_definition(const directory_slot& directory, std::string_view file_name,
                             std::string_view lang_id, std::string& why);
// The programs read again from the definition-file names in another language.
// An empty list, and names that do not open, get one line on stderr, with why the first did not.
void reload_program_definitions(const directory_slot& programs, const std::string& lang_id);

// The program at `index` clamped to the list; an empty record when there is none.
kvl_program get_program(int index);
int program_count();
// "MENU_PROGRAM_" and the index.
std::string program_menu_key(int index);
// Read-only; the caller holds the scene lock.
const std::vector<kvl_program>& program_list();
// The names as listed, those that did not open included. Read-only; the caller holds the scene lock.
const std::vector<std::string>& program_definition_files();
// A display machine takes the controller's list.
void replace_program_list(std::vector<kvl_program> programs);
