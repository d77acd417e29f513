/*
 * Reads the whole input, opened as text, into one key_value_groups collection.
 */
#include "formats/key_value_groups.h"
#include "fuzz_input.h"

KVL_FUZZ_STREAM_TARGET("rt", key_value_groups groups; read_key_value_groups(stream, groups))
