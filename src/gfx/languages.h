#pragma once
// The languages of the user interface, from "languages.dat" and one definition file per language in
// the locale directory (script/language_switch.h switches between them). The list is changed only
// under the scene lock.
#include <string>
#include <string_view>
#include <vector>

#include "formats/paths.h"

struct language {
    std::string name;
    std::string name_key;  // UI text key of the name in the language menus
    std::string iso639;    // compared with the settings' Language value
    std::string lang_id;   // group name in language-dependent files; the ISO 639 code unless given
    std::vector<std::string> string_tables;  // locale directory, read in order
    std::vector<std::string> fonts;          // priority order; the fallback font always last
    std::string caution_text;
    std::string title_image;
    std::string end_credits;
};

// Replaces the list from "languages.dat" (one definition file per line, "%" lines are comments).
// A missing "languages.dat" leaves the list as it was.
void load_languages(directory_slot locale);
// Appends one language; false when the file does not open.
bool load_language_def(const directory_slot& directory, std::string_view file_name);

// "" when the list is empty.
std::string current_lang_id();
int current_language_index();
int language_count();
// "" for an index outside the list.
std::string language_lang_id(int index);
std::string language_name_key(int index);
// Read-only; the caller holds the scene lock.
const std::vector<language>& language_list();
// A display machine takes the controller's list.
void replace_language_list(std::vector<language> languages);
