/*
 * Reads the input as a selection file from a text stream, then clears the selection so runs share
 * none of it.
 */
#include "fuzz_input.h"
#include "script/selection.h"
#include "script/selection_files.h"

KVL_FUZZ_STREAM_TARGET("rt", read_selection_file(stream); clear_selection())
