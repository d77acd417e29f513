/*
 * Reads the input through read_settings as a scratch file named kovalu.ini.
 */
#include "formats/settings_file.h"
#include "fuzz_input.h"

KVL_FUZZ_PATH_TARGET("kovalu.ini", read_settings(path))
