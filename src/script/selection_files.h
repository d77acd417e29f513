#pragma once
// Selection files: the object keys a program offers for selection, one per line, "//" starting a
// comment. They fill the selection set when a program starts; the flag tells the
// engine that the object records must read their selected state again.
#include <cstdio>
#include <string>

#include "formats/paths.h"

struct kvl_program;

// Each line cut at "//" outside quotes and trimmed; what is left is one key (blanks inside kept, a
// group name not expanded); a line that is not text is dropped and counted. True when it gave a key.
bool read_selection_file(FILE* stream);
// False when the file does not open. A file that does not open, holds lines that are not text or
// names no object gets one line.
bool read_selection_file_path(const std::string& path);
// The program's selection files in order (missing ones skipped), or "selection.dat" of the
// programs directory when it lists none.
void load_selection_files(const kvl_program& program, const directory_slot& programs);

void clear_selection_changed();
void mark_selection_changed();
bool selection_changed();
// The flag's state, left clear.
bool take_selection_changed();
