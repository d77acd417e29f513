#include "formats/selection_files.h"
#include "fuzz_input.h"
#include "script/selection.h"

KVL_FUZZ_STREAM_TARGET("rt", read_selection_file(stream); clear_selection())
