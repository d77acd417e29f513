/*
 * Reads one key-value group from the input, opened as text, in language "en".
 */
#include "formats/key_value_groups.h"
#include "fuzz_input.h"

KVL_FUZZ_STREAM_TARGET("rt", std::vector<key_value> lines; read_key_value_group(stream, "en", lines))
