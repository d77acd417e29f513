#pragma once
// Snapshot records of the shell's and the engine's tables: UI strings (tag 1), selection (2), user
// and system key groups (3, 4), programs (5), languages with the current language (8) and colours
// (10). Each writer writes its tag and body; each reader takes the body (after the tag) whole and
// returns the step that applies it, or throws archive_underflow for a record cut short.
#include <vector>

#include "formats/programs.h"
#include "gfx/languages.h"
#include "net/snapshot_io.h"

bool write_ui_strings_record(kvl_archive& record);
bool write_selection_record(kvl_archive& record);
bool write_user_key_groups_record(kvl_archive& record);
bool write_system_key_groups_record(kvl_archive& record);
bool write_programs_record(kvl_archive& record);
bool write_languages_record(kvl_archive& record);
bool write_colors_record(kvl_archive& record);

// Each "KEY:TEXT" split at its first colon, the text kept as it stands.
record_apply read_ui_strings_record(kvl_archive& archive);
record_apply read_selection_record(kvl_archive& archive);
record_apply read_user_key_groups_record(kvl_archive& archive);
record_apply read_system_key_groups_record(kvl_archive& archive);
record_apply read_programs_record(kvl_archive& archive);
// The LANGUAGE mode takes the value when both the list held before and the list received hold it.
record_apply read_languages_record(kvl_archive& archive);
// Applied only while [Network] SyncColors is on; read whole either way.
record_apply read_colors_record(kvl_archive& archive);
// The lists of the programs and the languages records, as their readers take them.
std::vector<kvl_program> read_program_list(kvl_archive& archive);
std::vector<language> read_language_list(kvl_archive& archive);

void archive_string_table();
void archive_selection();
void archive_user_key_groups();
void archive_program_list();
void archive_language_list();
void archive_color_table();
