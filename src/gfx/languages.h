#pragma once
// The languages of the user interface, from "languages.dat" and one definition file per language in
// the locale directory (script/language_switch.h switches between them). The list is changed only
// under the scene lock.
#include <map>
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
    // Each file name above, with where it was first named: "locale/english.lang:5: FONT". Not sent
    // to display machines.
    std::map<std::string, std::string> named_at;
};

// Where `lang` named `file_name`, for the line that names a file of it that does not open: its
// entry in named_at, else "the language \"<name>\"".
std::string where_named(const language& lang, const std::string& file_name);

// Replaces the list from "languages.dat" (one definition file per line, "%" lines are comments).
// A missing "languages.dat" leaves the list as it was.
void load_languages(directory_slot locale);
// Appends one language; false when the file does not open, with `why` saying why, or defines no
// language, with `why` empty.
bool load_language_def(const directory_slot& directory, std::string_view file_name, std::string& why);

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
