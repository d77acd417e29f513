/*
 * Reads the input as an English string table into a table that is then dropped.
 */
#include "fuzz_input.h"
#include "gfx/ui_strings.h"

KVL_FUZZ_STREAM_TARGET("rt", unicode_string_table table; read_string_table_file(table, stream, "en"))
