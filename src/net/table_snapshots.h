#pragma once
// Snapshot records of the shell's and the engine's tables: UI strings (tag 1), selection (2), user
// and system key groups (3, 4), programs (5), languages with the current language (8) and colours
// (10). Each writer writes its tag and body; each reader takes the body (after the tag) whole and
// returns the step that applies it, or throws archive_underflow for a record cut short.
#include <vector>

#include "formats/programs.h"
#include "gfx/languages.h"
#include "net/snapshot_io.h"
#include "net/staged_tables.h"

bool write_ui_strings_record(kvl_archive& record);
bool write_selection_record(kvl_archive& record);
bool write_user_key_groups_record(kvl_archive& record);
bool write_system_key_groups_record(kvl_archive& record);
bool write_programs_record(kvl_archive& record);
bool write_languages_record(kvl_archive& record);
bool write_colors_record(kvl_archive& record);

// The readers of the tables a show runs on stage them as they will stand (staged_tables.h).
// Each "KEY:TEXT" read as string_table_of_items reads it.
record_apply read_ui_strings_record(kvl_archive& archive, staged_tables& staged);
record_apply read_selection_record(kvl_archive& archive);
record_apply read_user_key_groups_record(kvl_archive& archive);
record_apply read_system_key_groups_record(kvl_archive& archive);
record_apply read_programs_record(kvl_archive& archive, staged_tables& staged);
// The LANGUAGE mode takes the value when both the list held before and the list received hold it.
record_apply read_languages_record(kvl_archive& archive, staged_tables& staged);
// Applied only while [Network] SyncColors is on; read whole either way.
record_apply read_colors_record(kvl_archive& archive);

void archive_string_table();
void archive_selection();
void archive_user_key_groups();
void archive_program_list();
void archive_language_list();
void archive_color_table();
